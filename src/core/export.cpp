#include "export.h"

#include "abo_format.h"
#include "amount.h"
#include "cp1250.h"
#include "files.h"
#include "message_text.h"
#include "text_trim.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace halvek {

namespace {

constexpr std::int64_t NejvyssiCelkem = 99'999'999'999'999; // 14 digits of hellers

bool JenCislice(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CisliceNejvyse(std::string_view s, std::size_t nejvyse) {
    return s.size() <= nejvyse && JenCislice(s);
}

// What the writer takes of an account: an optional bank code after "/" is left out.
bool JePlatnyUcet(std::string_view ucet) {
    ucet = ucet.substr(0, ucet.find('/'));
    const auto pomlcka = ucet.find('-');
    if (pomlcka == std::string_view::npos) {
        return !ucet.empty() && CisliceNejvyse(ucet, 16);
    }
    const std::string_view cislo = ucet.substr(pomlcka + 1);
    return CisliceNejvyse(ucet.substr(0, pomlcka), 6) && !cislo.empty() &&
           CisliceNejvyse(cislo, 10);
}

// A bank code written after "/" in the account must be the order's own bank code.
bool KodZaLomitkemSouhlasi(std::string_view ucet, std::string_view kod) {
    const auto lomitko = ucet.find('/');
    if (lomitko == std::string_view::npos) {
        return true;
    }
    const std::string_view zaLomitkem = ucet.substr(lomitko + 1);
    return !zaLomitkem.empty() && CisliceNejvyse(zaLomitkem, 4) &&
           DoplnNulamiVlevo(zaLomitkem, 4) == DoplnNulamiVlevo(kod, 4);
}

// A cell may hold anything, a line break or a megabyte: the message shows it safely.
std::string Uvozovky(std::string_view s) {
    return "„" + TextDoZpravy(s) + "“";
}

const std::string PopisUctu = "zadejte nejvýše 16 číslic, nebo předčíslí (nejvýše 6 číslic), "
                              "pomlčku a číslo účtu (nejvýše 10 číslic)";

// Amount text in hellers, or -1 when it does not fit the file's field.
std::int64_t Halere(const std::string& castka) {
    const std::string h = CastkaNaHalere(castka);
    if (h.empty() || h.size() > 12 || !JenCislice(h)) {
        return -1;
    }
    std::int64_t hodnota = 0;
    std::from_chars(h.data(), h.data() + h.size(), hodnota);
    return hodnota;
}

// Checks one row; `halere` receives its amount in hellers.
std::optional<ChybaExportu> ZkontrolujRadek(const RadekPrikazu& r, std::size_t n,
                                            std::int64_t& halere) {
    auto chyba = [n](const std::string& text) {
        return ChybaExportu{ChybaExportu::Druh::Zaznam, n,
                            "V záznamu " + std::to_string(n) + " " + text};
    };
    const std::string& ucet = r[PoleCisloUctu - 1];
    const std::string& kod = r[PoleSmerovyKod - 1];
    if (!JePlatnyUcet(ucet)) {
        return chyba("je chybné číslo účtu " + Uvozovky(ucet) + ": " + PopisUctu + ".");
    }
    if (kod.empty() || !CisliceNejvyse(kod, 4)) {
        return chyba("je chybný směrový kód " + Uvozovky(kod) + ": zadejte nejvýše 4 číslice.");
    }
    if (!KodZaLomitkemSouhlasi(ucet, kod)) {
        return chyba("se kód banky za lomítkem v čísle účtu " + Uvozovky(ucet) +
                     " neshoduje se směrovým kódem " + Uvozovky(kod) + ".");
    }
    const std::string& castka = r[PoleCastka - 1];
    halere = Halere(UpravCastku(castka));
    if (halere < 0) {
        return chyba("je příliš velká částka " + Uvozovky(castka) +
                     ": do souboru ABO se vejde nejvýše " + FormatujSoucet(9'999'999'999.99) + ".");
    }
    if (halere == 0) {
        return chyba("je chybně uvedená částka " + Uvozovky(castka) +
                     ": po zaokrouhlení na haléře je nulová.");
    }
    struct Symbol {
        int pole;
        std::size_t nejvyse;
        const char* nazev;
        const char* cislic;
    };
    static const Symbol symboly[] = {
        {PoleVariabilniSymbol, 10, "variabilní symbol", "10 číslic"},
        {PoleKonstantniSymbol, 4, "konstantní symbol", "4 číslice"},
        {PoleSpecifickySymbol, 10, "specifický symbol", "10 číslic"},
    };
    for (const Symbol& s : symboly) {
        const std::string& text = r[static_cast<std::size_t>(s.pole - 1)];
        if (!CisliceNejvyse(text, s.nejvyse)) {
            return chyba("je chybný " + std::string(s.nazev) + " " + Uvozovky(text) +
                         ": zadejte nejvýše " + s.cislic + ".");
        }
    }
    return std::nullopt;
}

std::optional<ChybaExportu> ZkontrolujNastaveni(const Nastaveni& n) {
    auto chyba = [](const std::string& text) {
        return ChybaExportu{ChybaExportu::Druh::Nastaveni, 0, text};
    };
    if (n.DruhDat != 0 && n.DruhDat != 1) {
        return chyba("V nastavení je neplatný druh dat (" + std::to_string(n.DruhDat) +
                     "). V okně „Nastavení“ zvolte „Platby 1501“ nebo „Inkasa 1502“.");
    }
    if (Orizni(n.CisloUctu).empty()) {
        return chyba("V nastavení chybí číslo účtu klienta. Doplňte je v okně „Nastavení“.");
    }
    if (!JePlatnyUcet(n.CisloUctu)) {
        return chyba("V nastavení je chybné číslo účtu klienta " + Uvozovky(n.CisloUctu) + ": " +
                     PopisUctu + ". Opravte je v okně „Nastavení“.");
    }
    if (!KodZaLomitkemSouhlasi(n.CisloUctu, n.SmerovyKod)) {
        return chyba("V nastavení se kód banky za lomítkem v čísle účtu klienta " +
                     Uvozovky(n.CisloUctu) + " neshoduje se směrovým kódem " +
                     Uvozovky(n.SmerovyKod) + ". Opravte je v okně „Nastavení“.");
    }
    return std::nullopt;
}

} // namespace

std::optional<ChybaExportu> ZkontrolujExport(const TabulkaPrikazu& tabulka,
                                             const Nastaveni& nastaveni) {
    if (tabulka.JePrazdna()) {
        return ChybaExportu{ChybaExportu::Druh::PrazdnaTabulka, 0,
                            "Tabulka neobsahuje ani jeden záznam. Není co exportovat."};
    }
    const auto& radky = tabulka.Radky();
    for (std::size_t i = 0; i < radky.size(); ++i) {
        const RadekPrikazu& r = radky[i];
        const std::string n = std::to_string(i + 1);
        auto chyba = [&](const std::string& text) {
            return ChybaExportu{ChybaExportu::Druh::Zaznam, i + 1, text};
        };
        if (Orizni(r[PoleCisloUctu - 1]).empty()) {
            return chyba("V záznamu " + n + " schází číslo účtu!");
        }
        if (Orizni(r[PoleSmerovyKod - 1]).empty()) {
            return chyba("V záznamu " + n + " schází číslo směrový kód!");
        }
        if (!(TextNaCislo(r[PoleCastka - 1]) > 0)) {
            return chyba("V záznamu " + n + " je chybně uvedená částka!");
        }
    }
    std::int64_t celkem = 0;
    for (std::size_t i = 0; i < radky.size(); ++i) {
        std::int64_t halere = 0;
        if (auto chyba = ZkontrolujRadek(radky[i], i + 1, halere)) {
            return chyba;
        }
        celkem += halere;
        if (celkem > NejvyssiCelkem) {
            return ChybaExportu{ChybaExportu::Druh::Celkem, 0,
                                "Součet částek je příliš velký pro soubor ABO: vejde se do něj "
                                "nejvýše " +
                                    FormatujSoucet(static_cast<double>(NejvyssiCelkem) / 100) +
                                    ". Rozdělte příkazy do více souborů."};
        }
    }
    return ZkontrolujNastaveni(nastaveni);
}

std::vector<std::string> VytvorRadkyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                        const Datum& datum) {
    const auto& radky = tabulka.Radky();
    std::vector<std::string> castky;
    castky.reserve(radky.size());
    std::int64_t halere = 0;
    for (const RadekPrikazu& r : radky) {
        castky.push_back(UpravCastku(r[PoleCastka - 1]));
        halere += std::max<std::int64_t>(Halere(castky.back()), 0);
    }
    std::vector<TPolozka> polozky;
    polozky.reserve(radky.size());
    for (std::size_t i = 0; i < radky.size(); ++i) {
        const RadekPrikazu& r = radky[i];
        polozky.push_back(TPolozka{r[0], r[1], castky[i], r[3], r[4], r[5], r[6]});
    }
    // Summed in whole hellers, so no rounding of a long sum can change a digit.
    const double celkem = static_cast<double>(halere) / 100;
    std::vector<std::string> vysledek;
    if (polozky.size() == 1) {
        VytvorABOJednaPolozka(datum, nastaveni, polozky, celkem, vysledek);
    } else {
        VytvorABOVicePolozek(datum, nastaveni, polozky, celkem, vysledek);
    }
    return vysledek;
}

std::string BajtySouboruABO(const std::vector<std::string>& radky) {
    std::size_t delka = 0;
    for (const std::string& r : radky) {
        delka += r.size() + 2;
    }
    std::string bajty;
    bajty.reserve(delka);
    std::string radek;
    for (const std::string& r : radky) {
        // Lines edited in the preview come here too.
        radek = r;
        NahradRidiciZnaky(radek);
        PridejCp1250(bajty, radek);
        bajty += "\r\n";
    }
    return bajty;
}

void UlozSouborABO(const std::string& cesta, const std::vector<std::string>& radky) {
    ZapisSouborAtomicky(cesta, BajtySouboruABO(radky));
}

} // namespace halvek
