#include "tab_text.h"

#include "amount.h"
#include "error.h"
#include "files.h"
#include "text_decoding.h"
#include "text_trim.h"

namespace halvek {

bool CteckaRadku::Dalsi(std::string_view& radek) {
    if (pozice_ >= text_.size()) {
        return false;
    }
    const std::size_t zacatek = pozice_;
    std::size_t i = zacatek;
    while (i < text_.size() && text_[i] != '\r' && text_[i] != '\n') {
        ++i;
    }
    radek = text_.substr(zacatek, i - zacatek);
    if (i < text_.size()) {
        i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
    }
    pozice_ = i;
    return true;
}

std::vector<std::string_view> RozdelNaRadky(std::string_view text) {
    std::vector<std::string_view> radky;
    CteckaRadku ctecka(text);
    for (std::string_view radek; ctecka.Dalsi(radek);) {
        radky.push_back(radek);
    }
    return radky;
}

namespace {

bool JeZahlavi(std::string_view prvniRadek) {
    return prvniRadek.find("CisloUctu") != std::string_view::npos;
}

// One line as a new row; `i` counts the lines from 0, for the message.
void VlozRadek(TabulkaPrikazu& tabulka, std::size_t i, std::string_view syrovy) {
    const std::string_view radek = Orizni(syrovy);
    if (radek.empty()) {
        return;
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
        tabulka.Zapis(r, sloupec, sloupec == PoleCastka ? UpravCastku(pole) : std::string(pole));
        if (tab == std::string_view::npos) {
            break;
        }
        zacatek = tab + 1;
        ++sloupec;
    }
}

} // namespace

void VlozRadky(TabulkaPrikazu& tabulka, const std::vector<std::string_view>& radky) {
    const std::size_t start = (!radky.empty() && JeZahlavi(radky[0])) ? 1 : 0;
    for (std::size_t i = start; i < radky.size(); ++i) {
        VlozRadek(tabulka, i, radky[i]);
    }
}

void VlozText(TabulkaPrikazu& tabulka, std::string_view text) {
    CteckaRadku ctecka(text);
    std::string_view radek;
    for (std::size_t i = 0; ctecka.Dalsi(radek); ++i) {
        if (i > 0 || !JeZahlavi(radek)) {
            VlozRadek(tabulka, i, radek);
        }
    }
}

std::optional<std::string> NactiCSVZTextu(TabulkaPrikazu& tabulka, std::string bajty) {
    const std::string text = DekodujText(std::move(bajty));
    if (text.empty()) {
        return std::string(HlaseniPrazdnySoubor);
    }
    // Lines are walked, not gathered: a file of empty lines costs no memory per line.
    VlozText(tabulka, text);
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
