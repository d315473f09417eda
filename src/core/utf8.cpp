#include "utf8.h"

namespace halvek {

std::size_t CtiZnak(std::string_view s, std::size_t pos, char32_t& znak) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        znak = b0;
        return 1;
    }
    std::size_t delka;
    char32_t cp;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        delka = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        delka = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        delka = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        znak = NahradniZnak;
        return 1;
    }
    if (pos + delka > s.size()) {
        znak = NahradniZnak;
        return 1;
    }
    for (std::size_t i = 1; i < delka; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            znak = NahradniZnak;
            return 1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        znak = NahradniZnak;
        return 1;
    }
    znak = cp;
    return delka;
}

bool JePlatneUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t c;
        std::size_t n = CtiZnak(s, pos, c);
        if (n == 1) {
            return false;
        }
        pos += n;
    }
    return true;
}

namespace {

bool JePokracovani(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void KontrolaUtf8::Pridej(std::string_view kus) {
    // The character the previous piece cut ends before the next byte that is no continuation,
    // or after four bytes; further continuation bytes are found invalid below.
    while (platne_ && !rozpracovany_.empty() && !kus.empty()) {
        if (!JePokracovani(kus.front()) || rozpracovany_.size() == 4) {
            platne_ = JePlatneUtf8(rozpracovany_);
            rozpracovany_.clear();
            break;
        }
        rozpracovany_ += kus.front();
        kus.remove_prefix(1);
    }
    if (!platne_ || kus.empty()) {
        return;
    }
    // The last character, when it starts among the last four bytes, may go on in the next
    // piece; no valid character spans the place where it starts.
    std::size_t konec = kus.size();
    for (std::size_t i = kus.size(); i > 0 && kus.size() - i < 4; --i) {
        if (!JePokracovani(kus[i - 1])) {
            konec = i - 1;
            break;
        }
    }
    platne_ = JePlatneUtf8(kus.substr(0, konec));
    rozpracovany_.assign(kus.substr(konec));
}

void PridejUtf8(std::string& cil, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = NahradniZnak;
    }
    if (c < 0x80) {
        cil += static_cast<char>(c);
    } else if (c < 0x800) {
        cil += static_cast<char>(0xC0 | (c >> 6));
        cil += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        cil += static_cast<char>(0xE0 | (c >> 12));
        cil += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        cil += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        cil += static_cast<char>(0xF0 | (c >> 18));
        cil += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        cil += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        cil += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string DekodujUtf8(std::string_view s) {
    std::u32string vysledek;
    vysledek.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        char32_t c;
        pos += CtiZnak(s, pos, c);
        vysledek += c;
    }
    return vysledek;
}

std::size_t PocetZnaku(std::string_view s) {
    std::size_t pocet = 0;
    for (std::size_t pos = 0; pos < s.size(); ++pocet) {
        char32_t c;
        pos += CtiZnak(s, pos, c);
    }
    return pocet;
}

std::string PrvnichZnaku(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) {
        char32_t c;
        pos += CtiZnak(s, pos, c);
    }
    return std::string(s.substr(0, pos));
}

} // namespace halvek
