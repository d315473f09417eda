#include "abo_format.h"

#include "amount.h"
#include "cp1250.h"
#include "number_format.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace halvek {

namespace {

constexpr std::size_t DelkaZpravy = 35;

bool JenCislice(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr bool ZakazanyVeZprave(char32_t c) {
    switch (c) {
    case 0x02D8:
    case 0x02D9:
    case 0x00B0:
    case 0x0060:
    case 0x00A8:
    case 0x007B:
    case 0x007C:
    case 0x0027:
    case 0x003C:
    case 0x02DD:
    case 0x0040:
    case 0x003E:
    case 0x0023:
    case 0x003B:
    case 0x00B4:
    case 0x0021:
    case 0x0025:
    case 0x00A7:
    case 0x003A:
    case 0x0026:
    case 0x002A:
    case 0x003D:
    case 0x002B:
    case 0x0022:
    case 0x02C7:
    case 0x003F:
    case 0x0028:
    case 0x0029:
    case 0x005B:
    case 0x005D:
        return true;
    default:
        return false;
    }
}

// An ASCII character of a message as the file gets it: filtered and control characters
// become spaces.
constexpr auto AsciiVeZprave = [] {
    std::array<char, 128> t{};
    for (char32_t c = 0; c < 128; ++c) {
        t[c] = ZakazanyVeZprave(c) || c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    return t;
}();

std::string ZpravaPolozky(const TINI& ini, const TPolozka& p) {
    if (!ini.ZpravaProPrijemce && !ini.ZpravaProOdesilatele) {
        return {};
    }
    const std::string m = PrvnichZnaku(FiltrujZpravu(p.Zprava), DelkaZpravy);
    if (ini.ZpravaProPrijemce && ini.ZpravaProOdesilatele) {
        return m + "|" + m;
    }
    return ini.ZpravaProPrijemce ? m : "|" + m;
}

// Appends s cut or padded to the width, counted in characters.
void PridejNulyVlevo(std::string& cil, std::string_view s, std::size_t sirka) {
    const std::size_t delka = PocetZnaku(s);
    if (delka > sirka) {
        cil += PrvnichZnaku(s, sirka);
    } else {
        cil.append(sirka - delka, '0');
        cil += s;
    }
}

void PridejRadekPolozky(std::string& r, const TINI& ini, const TPolozka& p) {
    r += FormatujUcet(p.CisloUctu);
    r += ' ';
    PridejNulyVlevo(r, CastkaNaHalere(p.Castka), 12);
    r += ' ';
    PridejNulyVlevo(r, p.VariabilniSymbol, 10);
    r += " 00";
    PridejNulyVlevo(r, p.SmerovyKod, 4);
    PridejNulyVlevo(r, p.KonstantniSymbol, 4);
    r += ' ';
    PridejNulyVlevo(r, p.SpecifickySymbol, 10);
    r += ' ';
    r += ZpravaPolozky(ini, p);
}

std::string RadekPolozky(const TINI& ini, const TPolozka& p) {
    std::string r;
    r.reserve(64 + 2 * p.Zprava.size() + 2);
    PridejRadekPolozky(r, ini, p);
    return r;
}

// ASCII without control characters: each byte goes to the file as it is.
bool JenTisknutelneAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) - 0x20u >= 0x5Fu) {
            return false;
        }
    }
    return true;
}

// For text of one byte a character: s cut or padded on the left with "0".
char* NulyVlevo(char* p, std::string_view s, std::size_t sirka) {
    if (s.size() >= sirka) {
        return std::copy_n(s.data(), sirka, p);
    }
    p = std::fill_n(p, sirka - s.size(), '0');
    return std::copy(s.begin(), s.end(), p);
}

// FormatujUcet for text of one byte a character.
char* UcetAscii(char* p, std::string_view ucet) {
    ucet = ucet.substr(0, ucet.find('/'));
    const auto pomlcka = ucet.find('-');
    if (pomlcka != std::string_view::npos) {
        p = NulyVlevo(p, ucet.substr(0, pomlcka), 6);
        *p++ = '-';
        return NulyVlevo(p, ucet.substr(pomlcka + 1), 10);
    }
    if (ucet.size() > 10 && ucet.size() <= 16 && JenCislice(ucet)) {
        const std::size_t deleni = ucet.size() - 10;
        p = NulyVlevo(p, ucet.substr(0, deleni), 6);
        *p++ = '-';
        return std::copy(ucet.begin() + static_cast<std::ptrdiff_t>(deleni), ucet.end(), p);
    }
    p = NulyVlevo(p, ucet, 17);
    p[-11] = '-';
    return p;
}

// The message field in code page 1250: the message filtered, cut to 35 characters and encoded
// in one walk. Each byte the decoder cannot read stays one character, "?" in the file.
char* ZpravaCp1250(char* p, const TINI& ini, std::string_view zprava) {
    if (!ini.ZpravaProPrijemce && !ini.ZpravaProOdesilatele) {
        return p;
    }
    if (!ini.ZpravaProPrijemce) {
        *p++ = '|';
    }
    char* const zacatek = p;
    std::size_t pos = 0;
    for (std::size_t znaku = 0; znaku < DelkaZpravy && pos < zprava.size(); ++znaku) {
        const auto b = static_cast<unsigned char>(zprava[pos]);
        if (b < 0x80) {
            *p++ = AsciiVeZprave[b];
            ++pos;
            continue;
        }
        char32_t c;
        pos += CtiZnak(zprava, pos, c);
        *p++ = ZakazanyVeZprave(c) ? ' ' : ZnakCp1250(c);
    }
    if (ini.ZpravaProPrijemce && ini.ZpravaProOdesilatele) {
        const std::ptrdiff_t delka = p - zacatek;
        *p++ = '|';
        p = std::copy_n(zacatek, delka, p);
    }
    return p;
}

std::string CelkemVHalerich(double celkem) {
    return DoplnNulamiVlevo(ObecnyFormat(celkem * 100), 14);
}

void Hlavicky(const Datum& datum, const TINI& ini, std::vector<std::string>& radky) {
    radky.clear();
    radky.push_back("UHL1" + DatumABO(datum) + DoplnMezeramiVpravo(ini.NazevKlienta, 20) +
                    DoplnNulamiVlevo(ini.CisloKlienta, 10) + "001001" + OpakujZnak('0', 12));
    radky.push_back("1 " + std::to_string(1501 + static_cast<long long>(ini.DruhDat)) +
                    " 001001 0800");
}

void Konce(std::vector<std::string>& radky) {
    radky.emplace_back("3 +");
    radky.emplace_back("5 +");
    // One character for one, so every field keeps its width.
    for (std::string& r : radky) {
        NahradRidiciZnaky(r);
    }
}

} // namespace

std::string OpakujZnak(char znak, int pocet) {
    return pocet > 0 ? std::string(static_cast<std::size_t>(pocet), znak) : std::string();
}

std::string DoplnMezeramiVpravo(std::string_view s, int sirka) {
    const auto n = static_cast<std::size_t>(std::max(sirka, 0));
    const std::size_t delka = PocetZnaku(s);
    if (delka > n) {
        return PrvnichZnaku(s, n);
    }
    return std::string(s) + std::string(n - delka, ' ');
}

std::string DoplnNulamiVlevo(std::string_view s, int sirka) {
    std::string vysledek;
    PridejNulyVlevo(vysledek, s, static_cast<std::size_t>(std::max(sirka, 0)));
    return vysledek;
}

std::string CastkaNaHalere(std::string_view castka) {
    std::string vysledek(castka);
    const auto oddelovac = vysledek.find(AktualniFormatCisla().desetinnyOddelovac);
    if (oddelovac != std::string::npos) {
        vysledek.erase(oddelovac, 1);
    }
    return vysledek;
}

std::string FormatujUcet(std::string_view ucet) {
    ucet = ucet.substr(0, ucet.find('/'));
    const auto pomlcka = ucet.find('-');
    if (pomlcka != std::string_view::npos) {
        return DoplnNulamiVlevo(ucet.substr(0, pomlcka), 6) + "-" +
               DoplnNulamiVlevo(ucet.substr(pomlcka + 1), 10);
    }
    if (ucet.size() > 10 && ucet.size() <= 16 && JenCislice(ucet)) {
        const std::size_t deleni = ucet.size() - 10;
        return DoplnNulamiVlevo(ucet.substr(0, deleni), 6) + "-" + std::string(ucet.substr(deleni));
    }
    std::string vysledek = DoplnNulamiVlevo(ucet, 17);
    // The seventh character is a byte here only when the six before it are one byte each.
    const std::string sest = PrvnichZnaku(vysledek, 6);
    char32_t sedmy;
    const std::size_t delkaSedmeho = CtiZnak(vysledek, sest.size(), sedmy);
    vysledek.replace(sest.size(), delkaSedmeho, 1, '-');
    return vysledek;
}

std::string FiltrujZpravu(std::string_view zprava) {
    std::string vysledek;
    vysledek.reserve(zprava.size());
    for (std::size_t pos = 0; pos < zprava.size();) {
        char32_t c;
        const std::size_t n = CtiZnak(zprava, pos, c);
        if (ZakazanyVeZprave(c)) {
            vysledek += ' ';
        } else {
            vysledek.append(zprava.substr(pos, n));
        }
        pos += n;
    }
    return vysledek;
}

void NahradRidiciZnaky(std::string& radek) {
    for (char& c : radek) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
}

std::string DatumABO(const Datum& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.den % 100, d.mesic % 100, d.rok % 100);
    return buf;
}

void PridejRadekPolozkyCp1250(std::string& cil, const TINI& ini, const TPolozka& p) {
    const std::string_view pevna[] = {p.CisloUctu,        p.SmerovyKod,       p.Castka,
                                      p.VariabilniSymbol, p.KonstantniSymbol, p.SpecifickySymbol};
    if (p.Castka.size() > 64 ||
        !std::all_of(std::begin(pevna), std::end(pevna), JenTisknutelneAscii)) {
        std::string r = RadekPolozky(ini, p);
        NahradRidiciZnaky(r);
        PridejCp1250(cil, r);
        cil += "\r\n";
        return;
    }
    // 64 bytes of fixed fields, a message of at most 71 and the line end.
    const std::size_t od = cil.size();
    cil.resize(od + 64 + 71 + 2);
    char* q = UcetAscii(cil.data() + od, p.CisloUctu);
    *q++ = ' ';
    const std::size_t oddelovac = p.Castka.find(AktualniFormatCisla().desetinnyOddelovac);
    if (oddelovac == std::string_view::npos) {
        q = NulyVlevo(q, p.Castka, 12);
    } else {
        char halere[64];
        const std::string_view castka = p.Castka.substr(0, sizeof halere);
        std::copy(castka.begin(), castka.end(), halere);
        std::copy(castka.begin() + static_cast<std::ptrdiff_t>(oddelovac) + 1, castka.end(),
                  halere + oddelovac);
        q = NulyVlevo(q, std::string_view(halere, castka.size() - 1), 12);
    }
    *q++ = ' ';
    q = NulyVlevo(q, p.VariabilniSymbol, 10);
    *q++ = ' ';
    *q++ = '0';
    *q++ = '0';
    q = NulyVlevo(q, p.SmerovyKod, 4);
    q = NulyVlevo(q, p.KonstantniSymbol, 4);
    *q++ = ' ';
    q = NulyVlevo(q, p.SpecifickySymbol, 10);
    *q++ = ' ';
    q = ZpravaCp1250(q, ini, p.Zprava);
    *q++ = '\r';
    *q++ = '\n';
    cil.resize(static_cast<std::size_t>(q - cil.data()));
}

void VytvorABOVicePolozek(const Datum& datum, const TINI& ini, const std::vector<TPolozka>& polozky,
                          double celkem, std::vector<std::string>& radky) {
    Hlavicky(datum, ini, radky);
    radky.push_back("2 " + FormatujUcet(ini.CisloUctu) + " " + CelkemVHalerich(celkem) + " " +
                    DatumABO(datum));
    radky.reserve(radky.size() + polozky.size() + 2);
    for (const TPolozka& p : polozky) {
        radky.push_back(RadekPolozky(ini, p));
    }
    Konce(radky);
}

void VytvorABOJednaPolozka(const Datum& datum, const TINI& ini,
                           const std::vector<TPolozka>& polozky, double celkem,
                           std::vector<std::string>& radky) {
    Hlavicky(datum, ini, radky);
    radky.push_back("2  " + CelkemVHalerich(celkem) + " " + DatumABO(datum));
    if (!polozky.empty()) {
        std::string r = FormatujUcet(ini.CisloUctu) + " ";
        PridejRadekPolozky(r, ini, polozky.front());
        radky.push_back(std::move(r));
    }
    Konce(radky);
}

} // namespace halvek
