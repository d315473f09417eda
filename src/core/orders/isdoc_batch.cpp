#include "isdoc_batch.h"

#include "error.h"
#include "files.h"
#include "isdoc_reader.h"

#include <algorithm>

namespace halvek {

namespace {

bool JeFaktura(std::string_view jmeno) {
    auto konci = [&](std::string_view pripona) {
        if (jmeno.size() < pripona.size()) {
            return false;
        }
        const std::string_view konec = jmeno.substr(jmeno.size() - pripona.size());
        return std::equal(konec.begin(), konec.end(), pripona.begin(), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        });
    };
    return konci(".isdoc") || konci(".isdocx");
}

std::string DatumProZpravu(const Datum& d) {
    return std::to_string(d.den) + ". " + std::to_string(d.mesic) + ". " + std::to_string(d.rok);
}

} // namespace

std::vector<std::string> SouboryFaktur(const std::vector<std::string>& vstupy) {
    std::vector<std::string> soubory;
    for (const std::string& vstup : vstupy) {
        if (!JeSlozka(vstup)) {
            soubory.push_back(vstup);
            continue;
        }
        std::vector<std::string> jmena = SouboryVeSlozce(vstup);
        std::erase_if(jmena, [](const std::string& j) { return !JeFaktura(j); });
        std::sort(jmena.begin(), jmena.end());
        const char posledni = vstup.empty() ? '/' : vstup.back();
        const std::string zaklad = posledni == '/' || posledni == '\\' ? vstup : vstup + "/";
        for (const std::string& j : jmena) {
            soubory.push_back(zaklad + j);
        }
    }
    return soubory;
}

DavkaFaktur CtiFaktury(const std::vector<std::string>& soubory, const Datum& splatnost,
                       PrijemceRadku& prijemce) {
    DavkaFaktur davka;
    for (const std::string& soubor : soubory) {
        FakturaISDOC f;
        try {
            f = CtiFakturuISDOC(soubor);
        } catch (const Chyba& e) {
            davka.odmitnute.emplace_back(e.what());
            continue;
        }
        for (std::string& u : f.upozorneni) {
            davka.upozorneni.push_back(std::move(u));
        }
        if (!f.radek) {
            continue;
        }
        if (f.splatnost && *f.splatnost < splatnost) {
            davka.upozorneni.push_back("Faktura „" + soubor + "“ je po splatnosti: byla splatná " +
                                       DatumProZpravu(*f.splatnost) + ", dávka má datum " +
                                       DatumProZpravu(splatnost) + ".");
        }
        prijemce.Radek(*f.radek);
        ++davka.prikazu;
    }
    return davka;
}

} // namespace halvek
