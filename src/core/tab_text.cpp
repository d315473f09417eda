#include "tab_text.h"

#include "amount.h"
#include "error.h"
#include "files.h"
#include "text_decoding.h"
#include "text_trim.h"

namespace halvek {

std::vector<std::string_view> RozdelNaRadky(std::string_view text) {
    std::vector<std::string_view> radky;
    std::size_t zacatek = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            radky.push_back(text.substr(zacatek, i - zacatek));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            zacatek = i;
        } else {
            ++i;
        }
    }
    if (zacatek < text.size()) {
        radky.push_back(text.substr(zacatek));
    }
    return radky;
}

void VlozRadky(TabulkaPrikazu& tabulka, const std::vector<std::string_view>& radky) {
    const std::size_t start =
        (!radky.empty() && radky[0].find("CisloUctu") != std::string_view::npos) ? 1 : 0;
    for (std::size_t i = start; i < radky.size(); ++i) {
        const std::string_view radek = Orizni(radky[i]);
        if (radek.empty()) {
            continue;
        }
        const std::size_t r = tabulka.PridejRadek();
        int sloupec = 1;
        std::size_t zacatek = 0;
        for (;;) {
            const std::size_t tab = radek.find('\t', zacatek);
            const std::string_view pole = radek.substr(
                zacatek, tab == std::string_view::npos ? std::string_view::npos : tab - zacatek);
            if (sloupec > PocetPoli) {
                throw ChybaRozsahu("Řádek " + std::to_string(i + 1) + " má víc než " +
                                   std::to_string(PocetPoli) +
                                   " polí oddělených tabulátorem; další řádky se nenačetly.");
            }
            tabulka.Zapis(r, sloupec,
                          sloupec == PoleCastka ? UpravCastku(pole) : std::string(pole));
            if (tab == std::string_view::npos) {
                break;
            }
            zacatek = tab + 1;
            ++sloupec;
        }
    }
}

std::optional<std::string> NactiCSVZTextu(TabulkaPrikazu& tabulka, std::string bajty) {
    const std::string text = DekodujText(std::move(bajty));
    const auto radky = RozdelNaRadky(text);
    if (radky.empty()) {
        return std::string(HlaseniPrazdnySoubor);
    }
    tabulka.Rezervuj(tabulka.PocetRadku() + radky.size());
    VlozRadky(tabulka, radky);
    return std::nullopt;
}

std::optional<std::string> NactiCSV(TabulkaPrikazu& tabulka, const std::string& cesta) {
    std::string bajty = NactiSoubor(cesta);
    try {
        return NactiCSVZTextu(tabulka, std::move(bajty));
    } catch (const ChybaRozsahu& e) {
        throw ChybaRozsahu("Chyba v souboru „" + cesta + "“: " + e.what());
    }
}

} // namespace halvek
