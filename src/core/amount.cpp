#include "amount.h"

#include "error.h"
#include "number_format.h"
#include "text_trim.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace halvek {

namespace {

bool JeCislice(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void NeniCislo(std::string_view text) {
    throw ChybaPrevodu("\"" + std::string(text) + "\" is an invalid float");
}

// Rounds |x| to hundredths on its 17-digit decimal, the third decimal deciding (ties away
// from zero). Returns the integer digits and the two decimals.
void NaSetiny(double x, std::string& cela, std::string& setiny) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(x));
    std::string cislice;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (JeCislice(*p)) {
            cislice += *p;
        }
    }
    const int exponent = std::atoi(p + 1);
    // The decimal point stands after (exponent + 1) digits of cislice.
    const int bod = exponent + 1;
    std::string celaCast;
    std::string zlomek;
    if (bod <= 0) {
        celaCast = "0";
        zlomek = std::string(static_cast<std::size_t>(-bod), '0') + cislice;
    } else if (bod >= static_cast<int>(cislice.size())) {
        celaCast = cislice + std::string(static_cast<std::size_t>(bod) - cislice.size(), '0');
    } else {
        celaCast = cislice.substr(0, static_cast<std::size_t>(bod));
        zlomek = cislice.substr(static_cast<std::size_t>(bod));
    }
    zlomek.resize(std::max<std::size_t>(zlomek.size(), 3), '0');
    std::string cislo = celaCast + zlomek.substr(0, 2);
    if (zlomek[2] >= '5') {
        int i = static_cast<int>(cislo.size()) - 1;
        for (; i >= 0 && cislo[static_cast<std::size_t>(i)] == '9'; --i) {
            cislo[static_cast<std::size_t>(i)] = '0';
        }
        if (i < 0) {
            cislo.insert(cislo.begin(), '1');
        } else {
            ++cislo[static_cast<std::size_t>(i)];
        }
    }
    cela = cislo.substr(0, cislo.size() - 2);
    setiny = cislo.substr(cislo.size() - 2);
    const auto nenula = cela.find_first_not_of('0');
    cela = nenula == std::string::npos ? "0" : cela.substr(nenula);
}

std::string Formatuj(double x, bool seskupit) {
    if (!std::isfinite(x)) {
        return ObecnyFormat(x);
    }
    std::string cela;
    std::string setiny;
    NaSetiny(x, cela, setiny);
    if (cela.size() > 17) {
        return ObecnyFormat(x);
    }
    const FormatCisla f = AktualniFormatCisla();
    std::string text;
    if (x < 0) {
        text += '-';
    }
    if (seskupit && f.oddelovacTisicu != '\0') {
        for (std::size_t i = 0; i < cela.size(); ++i) {
            if (i > 0 && (cela.size() - i) % 3 == 0) {
                text += f.oddelovacTisicu;
            }
            text += cela[i];
        }
    } else {
        text += cela;
    }
    text += f.desetinnyOddelovac;
    text += setiny;
    return text;
}

} // namespace

std::string UpravCastku(std::string_view vstup) {
    const char desetinny = AktualniFormatCisla().desetinnyOddelovac;
    std::string_view orez = Orizni(vstup);
    if (orez.empty()) {
        return std::string("0") + desetinny + "00";
    }
    std::string t;
    t.reserve(orez.size());
    for (char c : orez) {
        if (c == ' ') {
            continue;
        }
        // Both marks are read as the decimal mark, so an amount keeps its value in any format.
        t += (c == '.' || c == ',') ? desetinny : c;
    }
    return FormatujCastku(TextNaCislo(t));
}

double TextNaCislo(std::string_view t) {
    if (t.empty() || t == "0") {
        return 0;
    }
    const char desetinny = AktualniFormatCisla().desetinnyOddelovac;
    std::string ponechane;
    ponechane.reserve(t.size());
    for (char c : t) {
        if (c == '-' || JeCislice(c) || c == desetinny) {
            ponechane += c;
        }
    }
    try {
        return PrevedNaCislo(ponechane);
    } catch (const ChybaPrevodu&) {
        return 0;
    }
}

double PrevedNaCislo(std::string_view text) {
    const FormatCisla f = AktualniFormatCisla();
    if (f.oddelovacTisicu != f.desetinnyOddelovac && f.oddelovacTisicu != '\0' &&
        text.find(f.oddelovacTisicu) != std::string_view::npos) {
        NeniCislo(text);
    }
    if (f.desetinnyOddelovac != '.' && text.find('.') != std::string_view::npos) {
        NeniCislo(text);
    }
    if (text.size() >= 256) {
        NeniCislo(text);
    }
    const std::string_view t = Orizni(text);
    std::size_t i = 0;
    bool zaporne = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        zaporne = t[i] == '-';
        ++i;
    }
    std::string mantisaCela;
    std::string mantisaZlomek;
    while (i < t.size() && JeCislice(t[i])) {
        mantisaCela += t[i++];
    }
    if (i < t.size() && t[i] == f.desetinnyOddelovac) {
        ++i;
        while (i < t.size() && JeCislice(t[i])) {
            mantisaZlomek += t[i++];
        }
    }
    if (mantisaCela.empty() && mantisaZlomek.empty()) {
        NeniCislo(text);
    }
    std::string exponent;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            exponent += t[i++];
        }
        std::size_t zacatek = i;
        while (i < t.size() && JeCislice(t[i])) {
            exponent += t[i++];
        }
        if (i == zacatek) {
            NeniCislo(text);
        }
    }
    if (i != t.size()) {
        NeniCislo(text);
    }
    std::string normal = (mantisaCela.empty() ? "0" : mantisaCela) + "." +
                         (mantisaZlomek.empty() ? "0" : mantisaZlomek);
    if (!exponent.empty()) {
        normal += "e" + exponent;
    }
    double hodnota = 0;
    auto [konec, chyba] = std::from_chars(normal.data(), normal.data() + normal.size(), hodnota);
    if (chyba != std::errc() || konec != normal.data() + normal.size()) {
        NeniCislo(text);
    }
    return zaporne ? -hodnota : hodnota;
}

std::string FormatujCastku(double x) {
    return Formatuj(x, false);
}

std::string FormatujSoucet(double x) {
    return Formatuj(x, true);
}

std::string ObecnyFormat(double x) {
    if (std::isnan(x)) {
        return "NAN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-INF" : "INF";
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    const char desetinny = AktualniFormatCisla().desetinnyOddelovac;
    std::string text;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            text += desetinny;
        } else if (*p == 'e') {
            text += 'E';
            ++p;
            if (*p == '-') {
                text += '-';
            }
            ++p;
            while (*p == '0' && p[1] != '\0') {
                ++p;
            }
            text += p;
            break;
        } else {
            text += *p;
        }
    }
    return text;
}

} // namespace halvek
