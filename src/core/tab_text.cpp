#include "tab_text.h"

#include "amount.h"
#include "cp1250.h"
#include "error.h"
#include "files.h"
#include "text_decoding.h"
#include "text_trim.h"
#include "utf8.h"

#include <algorithm>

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

// One line as a new row; `i` counts the lines from 0, for the message. A line of more than
// seven fields hands over its first seven and then stops the reading.
void VlozRadek(PrijemceRadku& prijemce, RadekPrikazu& r, std::size_t i, std::string_view syrovy) {
    const std::string_view radek = Orizni(syrovy);
    if (radek.empty()) {
        return;
    }
    int sloupec = 1;
    std::size_t zacatek = 0;
    for (;;) {
        const std::size_t tab = radek.find('\t', zacatek);
        const std::string_view pole = radek.substr(
            zacatek, tab == std::string_view::npos ? std::string_view::npos : tab - zacatek);
        if (sloupec > PocetPoli) {
            prijemce.Radek(r);
            throw ChybaRozsahu("Řádek " + std::to_string(i + 1) + " má víc než " +
                               std::to_string(PocetPoli) +
                               " polí oddělených tabulátorem; další řádky se nenačetly.");
        }
        std::string& cil = r[static_cast<std::size_t>(sloupec - 1)];
        if (sloupec == PoleCastka) {
            cil = UpravCastkuZeZdroje(pole);
        } else {
            cil.assign(pole);
        }
        if (tab == std::string_view::npos) {
            break;
        }
        zacatek = tab + 1;
        ++sloupec;
    }
    for (int dalsi = sloupec + 1; dalsi <= PocetPoli; ++dalsi) {
        r[static_cast<std::size_t>(dalsi - 1)].clear();
    }
    prijemce.Radek(r);
}

// Lines handed over in pieces; counts them across the pieces.
class VkladaniRadku {
public:
    explicit VkladaniRadku(PrijemceRadku& prijemce) : prijemce_(prijemce) {}

    void Text(std::string_view text) {
        CteckaRadku ctecka(text);
        for (std::string_view radek; ctecka.Dalsi(radek); ++i_) {
            if (i_ > 0 || !JeZahlavi(radek)) {
                VlozRadek(prijemce_, radek_, i_, radek);
            }
        }
    }

private:
    PrijemceRadku& prijemce_;
    RadekPrikazu radek_;
    std::size_t i_ = 0;
};

// Hands the file's bytes on in pieces of whole lines (the last piece is what follows the last
// line end); a line end is never split, so "\r\n" stays one.
template <typename Zpracuj>
void PoCelychRadcich(CtenySoubor& soubor, std::string_view zacatek, Zpracuj zpracuj) {
    std::string zbytek(zacatek);
    for (std::string_view kus = soubor.Dalsi(); !kus.empty(); kus = soubor.Dalsi()) {
        std::string_view data = kus;
        if (!zbytek.empty()) {
            zbytek.append(kus);
            data = zbytek;
        }
        std::size_t rez = data.find_last_of("\r\n");
        if (rez != std::string_view::npos && data[rez] == '\r' && rez + 1 == data.size()) {
            rez = rez == 0 ? std::string_view::npos : data.find_last_of("\r\n", rez - 1);
        }
        const std::size_t delka = rez == std::string_view::npos ? 0 : rez + 1;
        zpracuj(data.substr(0, delka));
        std::string novy(data.substr(delka));
        zbytek.swap(novy);
    }
    zpracuj(std::string_view(zbytek));
}

} // namespace

void VlozRadky(TabulkaPrikazu& tabulka, const std::vector<std::string_view>& radky) {
    RadkyDoTabulky prijemce(tabulka);
    RadekPrikazu r;
    const std::size_t start = (!radky.empty() && JeZahlavi(radky[0])) ? 1 : 0;
    for (std::size_t i = start; i < radky.size(); ++i) {
        VlozRadek(prijemce, r, i, radky[i]);
    }
}

void VlozText(TabulkaPrikazu& tabulka, std::string_view text) {
    RadkyDoTabulky prijemce(tabulka);
    VkladaniRadku(prijemce).Text(text);
}

std::optional<std::string> CtiCSVZTextu(PrijemceRadku& prijemce, std::string bajty) {
    const std::string text = DekodujText(std::move(bajty));
    if (text.empty()) {
        return std::string(HlaseniPrazdnySoubor);
    }
    // Lines are walked, not gathered: a file of empty lines costs no memory per line.
    VkladaniRadku(prijemce).Text(text);
    return std::nullopt;
}

std::optional<std::string> NactiCSVZTextu(TabulkaPrikazu& tabulka, std::string bajty) {
    RadkyDoTabulky prijemce(tabulka);
    return CtiCSVZTextu(prijemce, std::move(bajty));
}

namespace {

std::optional<std::string> CtiCSVPoCastech(PrijemceRadku& prijemce, const std::string& cesta) {
    CtenySoubor prvniCteni(cesta);
    std::string zacatek;
    while (zacatek.size() < 3) {
        const std::string_view kus = prvniCteni.Dalsi();
        if (kus.empty()) {
            break;
        }
        zacatek.append(kus);
    }
    const std::string_view z = zacatek;
    if (!prvniCteni.Bezny() || z.substr(0, 2) == "\xFF\xFE" || z.substr(0, 2) == "\xFE\xFF") {
        // A pipe cannot be read twice, and UTF-16 is rare in such files: read whole.
        for (std::string_view kus = prvniCteni.Dalsi(); !kus.empty(); kus = prvniCteni.Dalsi()) {
            zacatek.append(kus);
        }
        return CtiCSVZTextu(prijemce, std::move(zacatek));
    }
    // Without a mark, the whole file decides between UTF-8 and code page 1250: the first pass
    // goes on to learn which, a second reads. Pieces end at line ends, which no UTF-8
    // character spans.
    const bool bom = z.substr(0, 3) == "\xEF\xBB\xBF";
    bool utf8 = true;
    if (!bom) {
        PoCelychRadcich(prvniCteni, zacatek,
                        [&](std::string_view kus) { utf8 = utf8 && JePlatneUtf8(kus); });
    }
    CtenySoubor soubor(cesta);
    std::string_view prvni = soubor.Dalsi();
    if (bom) {
        prvni.remove_prefix(std::min<std::size_t>(3, prvni.size()));
    }
    bool prazdny = true;
    VkladaniRadku vkladani(prijemce);
    PoCelychRadcich(soubor, prvni, [&](std::string_view kus) {
        prazdny = prazdny && kus.empty();
        if (utf8) {
            vkladani.Text(kus);
        } else {
            vkladani.Text(DekodujCp1250(kus));
        }
    });
    if (prazdny) {
        return std::string(HlaseniPrazdnySoubor);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CtiCSV(PrijemceRadku& prijemce, const std::string& cesta) {
    try {
        return CtiCSVPoCastech(prijemce, cesta);
    } catch (const ChybaRozsahu& e) {
        throw ChybaRozsahu("Chyba v souboru „" + cesta + "“: " + e.what());
    }
}

std::optional<std::string> NactiCSV(TabulkaPrikazu& tabulka, const std::string& cesta) {
    RadkyDoTabulky prijemce(tabulka);
    return CtiCSV(prijemce, cesta);
}

} // namespace halvek
