#include "core/orders/isdoc_batch.h"

#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/invoice_file.h"
#include "core/orders/readers.h"

#include <algorithm>
#include <optional>

namespace halvek {

namespace {

// Why an entry named as an invoice is not read; nullopt for a file.
std::optional<std::string> ProcNenacteno(const PolozkaSlozky& p) {
    using Druh = PolozkaSlozky::Druh;
    switch (p.druh) {
    case Druh::Soubor:
        return std::nullopt;
    case Druh::Slozka:
        return "je to složka";
    case Druh::Roura:
        return "je to roura, ne soubor na disku";
    case Druh::Zarizeni:
        return "je to zařízení, ne soubor na disku";
    case Druh::Jiny:
        return "není to běžný soubor";
    case Druh::Chybi:
        return "je to odkaz na soubor, který neexistuje";
    case Druh::Nezjisten:
        break;
    }
    return PopisSystemoveChyby(p.cisloChyby);
}

} // namespace

VyberFaktur SouboryFaktur(const std::vector<std::string>& vstupy) {
    VyberFaktur vyber;
    for (const std::string& vstup : vstupy) {
        if (!JeSlozka(vstup)) {
            vyber.soubory.push_back(vstup);
            continue;
        }
        std::vector<PolozkaSlozky> polozky = PolozkySlozky(vstup);
        std::erase_if(polozky, [](const PolozkaSlozky& p) {
            return FormatPodlePripony(p.jmeno) != FormatVstupu::Isdoc;
        });
        std::sort(polozky.begin(), polozky.end(),
                  [](const PolozkaSlozky& a, const PolozkaSlozky& b) { return a.jmeno < b.jmeno; });
        const char posledni = vstup.empty() ? '/' : vstup.back();
        const std::string zaklad = posledni == '/' || posledni == '\\' ? vstup : vstup + "/";
        for (const PolozkaSlozky& p : polozky) {
            if (const auto proc = ProcNenacteno(p)) {
                vyber.nenactene.push_back("Soubor „" + zaklad + p.jmeno +
                                          "“ se nenačetl: " + *proc + ".");
            } else {
                vyber.soubory.push_back(zaklad + p.jmeno);
            }
        }
    }
    return vyber;
}

DavkaFaktur CtiFaktury(const VyberFaktur& vyber, const Datum& splatnost, PrijemceRadku& prijemce,
                       const PrubehFaktur& prubeh) {
    DavkaFaktur davka;
    davka.odmitnute = vyber.nenactene;
    std::size_t hotovo = 0;
    for (const std::string& soubor : vyber.soubory) {
        if (prubeh && !prubeh(hotovo++, vyber.soubory.size())) {
            davka.zastaveno = true;
            return davka;
        }
        FakturaISDOC f;
        try {
            f = CtiFakturu(soubor);
        } catch (const Chyba& e) {
            davka.odmitnute.emplace_back(e.what());
            continue;
        }
        for (std::string& u : f.upozorneni) {
            davka.upozorneni.push_back(std::move(u));
        }
        for (PrikazFaktury& p : f.prikazy) {
            // An instalment due after the batch's date would be paid early with it.
            if (f.prikazy.size() > 1 && p.splatnost && *p.splatnost > splatnost) {
                davka.upozorneni.push_back(
                    "Faktura „" + soubor + "“: platba s variabilním symbolem " +
                    p.radek[PoleVariabilniSymbol - 1] + " je splatná až " +
                    CeskeDatum(*p.splatnost) + ", dávka má datum " + CeskeDatum(splatnost) +
                    "; zaplatí se dřív. Splátku, která ještě není na řadě, z dávky odeberte.");
            }
            if (p.splatnost && *p.splatnost < splatnost) {
                davka.upozorneni.push_back(
                    "Faktura „" + soubor + "“ je po splatnosti: " +
                    (f.prikazy.size() > 1 ? "platba s variabilním symbolem " +
                                                p.radek[PoleVariabilniSymbol - 1] + " byla splatná "
                                          : std::string("byla splatná ")) +
                    CeskeDatum(*p.splatnost) + ", dávka má datum " + CeskeDatum(splatnost) + ".");
            }
            prijemce.Radek(p.radek);
            ++davka.prikazu;
            davka.faktury.push_back(
                {soubor, p.splatnost, std::move(p.prijemce), std::move(p.cislo)});
        }
    }
    if (prubeh) {
        prubeh(hotovo, vyber.soubory.size());
    }
    return davka;
}

} // namespace halvek
