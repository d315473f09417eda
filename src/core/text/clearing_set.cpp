#include "clearing_set.h"

#include "utf8.h"

#include <cstddef>

namespace halvek {

namespace {

// The letters of the set beyond ASCII, and the section sign.
constexpr std::u32string_view PismenaClearingu = U"üéäůÄÉĹĺôöĽľÖÜŤťčáíóúŽžČ§ÁĚĎďŇÍěŮÓÔňŠšŔÚŕýÝŘř";

// The base letters of U+00C0 to U+017F; empty for no letter.
const char* const ZakladniPismena[] = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",  // U+00C0
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "Th", "ss", // U+00D0
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",  // U+00E0
    "d", "n", "o",  "o",  "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "A", "a", "A",  "a",  "A", "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D",  "d",  // U+0100
    "D", "d", "E",  "e",  "E", "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G",  "g",  // U+0110
    "G", "g", "G",  "g",  "H", "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I",  "i",  // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K",  "k", "k", "L", "l", "L", "l", "L", "l",  "L",  // U+0130
    "l", "L", "l",  "N",  "n", "N", "n",  "N", "n", "n", "N", "n", "O", "o", "O",  "o",  // U+0140
    "O", "o", "OE", "oe", "R", "r", "R",  "r", "R", "r", "S", "s", "S", "s", "S",  "s",  // U+0150
    "S", "s", "T",  "t",  "T", "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U",  "u",  // U+0160
    "U", "u", "U",  "u",  "W", "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z",  "s",  // U+0170
};

// What a character outside the set becomes.
std::string_view Nahrada(char32_t c) {
    if (c >= 0xC0 && c < 0x180 && *ZakladniPismena[c - 0xC0] != '\0') {
        return ZakladniPismena[c - 0xC0];
    }
    switch (c) {
    case 0x2010: // hyphens and dashes
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: // minus
        return "-";
    case 0x2026:
        return "...";
    case 0x200B: // spaces of no width
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return "";
    default:
        break;
    }
    if (c >= 0x0300 && c < 0x0370) {
        return ""; // a combining mark: the letter before it stays
    }
    return " "; // quotes, spaces of every kind, and anything else
}

} // namespace

bool JeZnakClearingu(char32_t c) {
    if (c < 0x80) {
        return c != '<' && c != '>';
    }
    return PismenaClearingu.find(c) != std::u32string_view::npos;
}

bool JenZnakyClearingu(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (b == '<' || b == '>') {
                return false;
            }
            ++pos;
            continue;
        }
        char32_t c;
        const std::size_t n = CtiZnak(text, pos, c);
        if (n == 1 || !JeZnakClearingu(c)) {
            return false;
        }
        pos += n;
    }
    return true;
}

std::string ZnakyClearingu(std::string_view text) {
    std::string vysledek;
    vysledek.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            vysledek += b == '<' || b == '>' ? ' ' : static_cast<char>(b);
            ++pos;
            continue;
        }
        char32_t c;
        const std::size_t n = CtiZnak(text, pos, c);
        if (n > 1 && JeZnakClearingu(c)) {
            vysledek.append(text, pos, n);
        } else {
            // A byte that is no UTF-8 is no character of the set either.
            vysledek += n == 1 ? std::string_view(" ") : Nahrada(c);
        }
        pos += n;
    }
    return vysledek;
}

} // namespace halvek
