/*
 * Turns a batch's source into rows and a NactenaDavka saying what was read. Both NactiDavku
 * overloads first ask NactiCele, which takes invoices and bank files; when it declines with
 * nullopt, the given text or the one file goes to a row reader. JsouFaktury decides what counts as
 * invoices and refuses a mixed choice of inputs before a row is handed on. The overloads differ in
 * where the rows go, a receiver or a table.
 */
#include "core/batch/open_batch.h"

#include "core/files/files.h"
#include "core/orders/tab_text.h"

#include <utility>

namespace halvek {

namespace {

// Looks only at the first input's extension, so with several inputs or a folder JsouFaktury has to
// be asked first.
FormatVstupu FormatZdroje(const ZdrojDavky& zdroj) {
    if (zdroj.format) {
        return *zdroj.format;
    }
    return zdroj.vstupy.empty() ? FormatVstupu::Csv : FormatPodlePripony(zdroj.vstupy.front());
}

// Inputs read whole before a row is handed on: invoices one by one, so that each one that cannot
// be paid is named, and a bank file, whose due date and findings come with it. nullopt for the
// other formats.
std::optional<NactenaDavka> NactiCele(const ZdrojDavky& zdroj,
                                      const std::optional<std::string>& ucetKlienta,
                                      const Datum& splatnost, PrijemceRadku& prijemce,
                                      const PrubehFaktur& prubeh) {
    NactenaDavka d;
    // Given text is left to the caller's tab-separated reading, even when a format was chosen with
    // it.
    if (zdroj.text) {
        return std::nullopt;
    }
    if (JsouFaktury(zdroj)) {
        const VyberFaktur vyber = SouboryFaktur(zdroj.vstupy);
        d.format = FormatVstupu::Isdoc;
        d.soubory = vyber.soubory;
        d.faktury = CtiFaktury(vyber, splatnost, prijemce, prubeh);
        return d;
    }
    d.format = FormatZdroje(zdroj);
    if (d.format != FormatVstupu::Abo) {
        return std::nullopt;
    }
    SouborABO soubor = CtiABO(prijemce, zdroj.vstupy.front());
    if (ucetKlienta) {
        PorovnejUcetKlienta(soubor, *ucetKlienta);
    }
    // The due date and the findings are taken out before the file itself is moved into the result.
    d.splatnost = soubor.splatnost;
    d.hlaseni = HlaseniSouboruABO(soubor);
    d.souborABO = std::move(soubor);
    d.soubory = zdroj.vstupy;
    return d;
}

} // namespace

bool JsouFaktury(const ZdrojDavky& zdroj) {
    if (zdroj.text || zdroj.vstupy.empty()) {
        return false;
    }
    if (zdroj.vstupy.size() == 1) {
        return FormatZdroje(zdroj) == FormatVstupu::Isdoc || JeSlozka(zdroj.vstupy.front());
    }
    // Names matter only while no format was chosen; with one, several inputs count as invoices
    // whatever their extensions.
    for (const std::string& vstup : zdroj.vstupy) {
        if (!zdroj.format && !JeSlozka(vstup) && FormatPodlePripony(vstup) != FormatVstupu::Isdoc) {
            throw ChybaVyberu(
                "Víc vstupů najednou lze zadat jen u faktur (.isdoc, .isdocx, .pdf, .spayd) "
                "a složek s nimi; „" +
                vstup + "“ mezi ně nepatří.");
        }
    }
    return true;
}

NactenaDavka NactiDavku(const ZdrojDavky& zdroj, const std::optional<std::string>& ucetKlienta,
                        const Datum& splatnost, PrijemceRadku& prijemce,
                        const PrubehFaktur& prubeh) {
    if (auto cele = NactiCele(zdroj, ucetKlienta, splatnost, prijemce, prubeh)) {
        return std::move(*cele);
    }
    NactenaDavka d;
    d.format = FormatZdroje(zdroj);
    if (zdroj.text) {
        d.hlaseni = CtiCSVZTextu(prijemce, *zdroj.text);
        return d;
    }
    d.soubory = zdroj.vstupy;
    d.hlaseni = CtiVstup(d.format, zdroj.vstupy.front(), prijemce);
    return d;
}

NactenaDavka NactiDavku(const ZdrojDavky& zdroj, const std::optional<std::string>& ucetKlienta,
                        const Datum& splatnost, TabulkaPrikazu& tabulka,
                        const PrubehFaktur& prubeh) {
    // Invoices and bank files reach the table through this receiver; the other formats have
    // readers that take the table itself.
    RadkyDoTabulky prijemce(tabulka);
    if (auto cele = NactiCele(zdroj, ucetKlienta, splatnost, prijemce, prubeh)) {
        return std::move(*cele);
    }
    NactenaDavka d;
    d.format = FormatZdroje(zdroj);
    if (zdroj.text) {
        d.hlaseni = NactiCSVZTextu(tabulka, *zdroj.text);
        return d;
    }
    d.soubory = zdroj.vstupy;
    d.hlaseni = NactiVstup(d.format, zdroj.vstupy.front(), tabulka);
    return d;
}

} // namespace halvek
