#include "readers.h"

#include "abo_file_reader.h"
#include "isdoc_reader.h"
#include "json_reader.h"
#include "tab_text.h"
#include "xml_reader.h"

#include <cstddef>

namespace halvek {

namespace {

struct Ctecka {
    std::optional<std::string> (*nacti)(TabulkaPrikazu&, const std::string&);
    std::optional<std::string> (*cti)(PrijemceRadku&, const std::string&);
};

// In the order of FormatVstupu.
const Ctecka Ctecky[] = {
    {[](TabulkaPrikazu& t, const std::string& c) -> std::optional<std::string> {
         NactiXML(t, c);
         return std::nullopt;
     },
     [](PrijemceRadku& p, const std::string& c) -> std::optional<std::string> {
         CtiXML(p, c);
         return std::nullopt;
     }},
    {NactiJSON, CtiJSON},
    {NactiCSV, CtiCSV},
    {NactiISDOC, CtiISDOC},
    {NactiABO, CtiABOJakoVstup},
};

const Ctecka& CteckaFormatu(FormatVstupu format) {
    return Ctecky[static_cast<std::size_t>(format)];
}

bool KonciNa(std::string_view s, std::string_view konec) {
    if (s.size() < konec.size()) {
        return false;
    }
    s.remove_prefix(s.size() - konec.size());
    for (std::size_t i = 0; i < konec.size(); ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (c != konec[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

FormatVstupu FormatPodlePripony(std::string_view cesta) {
    if (KonciNa(cesta, ".xml")) {
        return FormatVstupu::Xml;
    }
    if (KonciNa(cesta, ".json")) {
        return FormatVstupu::Json;
    }
    if (KonciNa(cesta, ".isdoc") || KonciNa(cesta, ".isdocx")) {
        return FormatVstupu::Isdoc;
    }
    if (KonciNa(cesta, ".abo") || KonciNa(cesta, ".kpc")) {
        return FormatVstupu::Abo;
    }
    return FormatVstupu::Csv;
}

std::optional<std::string> NactiVstup(FormatVstupu format, const std::string& cesta,
                                      TabulkaPrikazu& tabulka) {
    return CteckaFormatu(format).nacti(tabulka, cesta);
}

std::optional<std::string> CtiVstup(FormatVstupu format, const std::string& cesta,
                                    PrijemceRadku& prijemce) {
    return CteckaFormatu(format).cti(prijemce, cesta);
}

} // namespace halvek
