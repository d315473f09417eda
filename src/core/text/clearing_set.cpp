#include "core/text/clearing_set.h"

#include "core/text/utf8.h"

#include <algorithm>
#include <array>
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

// What becomes of a character: kept, written in a plain form of the same meaning, or lost (dropped,
// a space, a letter without its accent).
enum class Osud { Stejny, Prosty, Ztraceny };

struct Nahrazeni {
    std::string_view text;
    Osud osud;
};

// The letters of the set written as a base letter and one combining accent, which is how each
// of them decomposes (Unicode's canonical decomposition), and the letter they compose to.
struct Slozeni {
    char zaklad;
    char32_t znamenko;
    const char* pismeno;
};
constexpr Slozeni SlozenaPismena[] = {
    {'A', 0x0301, "Á"}, {'E', 0x0301, "É"}, {'I', 0x0301, "Í"}, {'L', 0x0301, "Ĺ"},
    {'O', 0x0301, "Ó"}, {'R', 0x0301, "Ŕ"}, {'U', 0x0301, "Ú"}, {'Y', 0x0301, "Ý"},
    {'a', 0x0301, "á"}, {'e', 0x0301, "é"}, {'i', 0x0301, "í"}, {'l', 0x0301, "ĺ"},
    {'o', 0x0301, "ó"}, {'r', 0x0301, "ŕ"}, {'u', 0x0301, "ú"}, {'y', 0x0301, "ý"},
    {'O', 0x0302, "Ô"}, {'o', 0x0302, "ô"}, {'A', 0x0308, "Ä"}, {'O', 0x0308, "Ö"},
    {'U', 0x0308, "Ü"}, {'a', 0x0308, "ä"}, {'o', 0x0308, "ö"}, {'u', 0x0308, "ü"},
    {'U', 0x030A, "Ů"}, {'u', 0x030A, "ů"}, {'C', 0x030C, "Č"}, {'D', 0x030C, "Ď"},
    {'E', 0x030C, "Ě"}, {'L', 0x030C, "Ľ"}, {'N', 0x030C, "Ň"}, {'R', 0x030C, "Ř"},
    {'S', 0x030C, "Š"}, {'T', 0x030C, "Ť"}, {'Z', 0x030C, "Ž"}, {'c', 0x030C, "č"},
    {'d', 0x030C, "ď"}, {'e', 0x030C, "ě"}, {'l', 0x030C, "ľ"}, {'n', 0x030C, "ň"},
    {'r', 0x030C, "ř"}, {'s', 0x030C, "š"}, {'t', 0x030C, "ť"}, {'z', 0x030C, "ž"},
};

constexpr bool JeKombinujici(char32_t c) {
    return c >= 0x0300 && c < 0x0370;
}

// The set's letter that `zaklad` and the combining mark at `pos` compose to, or null. Only the
// letters of the set matter: any other composition is written as its base letter, which is
// what dropping the mark leaves.
const char* Slozene(char zaklad, std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size() || (text[pos] != '\xCC' && text[pos] != '\xCD')) {
        return nullptr;
    }
    char32_t znamenko;
    if (CtiZnak(text, pos, znamenko) != 2 || !JeKombinujici(znamenko)) {
        return nullptr;
    }
    for (const Slozeni& s : SlozenaPismena) {
        if (s.zaklad == zaklad && s.znamenko == znamenko) {
            return s.pismeno;
        }
    }
    return nullptr;
}

// What a character outside the set becomes.
Nahrazeni Nahrada(char32_t c) {
    if (c >= 0xC0 && c < 0x180 && *ZakladniPismena[c - 0xC0] != '\0') {
        return {ZakladniPismena[c - 0xC0], Osud::Ztraceny};
    }
    switch (c) {
    case 0x2010: // hyphens and dashes
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: // minus
        return {"-", Osud::Prosty};
    case 0x2026:
        return {"...", Osud::Prosty};
    case 0x00AB: // quotes
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
        return {"\"", Osud::Prosty};
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2039:
    case 0x203A:
        return {"'", Osud::Prosty};
    case 0x00A0: // spaces
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return {" ", Osud::Prosty};
    case 0x200B: // spaces of no width
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return {"", Osud::Prosty};
    default:
        break;
    }
    if (c >= 0x2000 && c <= 0x200A) {
        return {" ", Osud::Prosty};
    }
    if (JeKombinujici(c)) {
        return {"", Osud::Ztraceny}; // the letter before it stays
    }
    return {" ", Osud::Ztraceny};
}

// Walks the text a character at a time (a letter with the accent it composes to: both), calling
// `f(puvodni, zapsany, osud)` with its bytes, what it becomes and how.
template <class F> void Projdi(std::string_view text, F&& f) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char b = text[pos];
        if (static_cast<unsigned char>(b) < 0x80) {
            if (const char* pismeno = Slozene(b, text, pos + 1)) {
                f(text.substr(pos, 3), std::string_view(pismeno), Osud::Stejny);
                pos += 3;
            } else if (b == '<' || b == '>') {
                f(text.substr(pos, 1), std::string_view(" "), Osud::Ztraceny);
                ++pos;
            } else {
                f(text.substr(pos, 1), text.substr(pos, 1), Osud::Stejny);
                ++pos;
            }
            continue;
        }
        char32_t c;
        const std::size_t n = CtiZnak(text, pos, c);
        if (n > 1 && JeZnakClearingu(c)) {
            f(text.substr(pos, n), text.substr(pos, n), Osud::Stejny);
        } else if (n == 1) {
            // A byte that is no UTF-8 is no character of the set either.
            f(text.substr(pos, 1), std::string_view(" "), Osud::Ztraceny);
        } else {
            const Nahrazeni r = Nahrada(c);
            f(text.substr(pos, n), r.text, r.osud);
        }
        pos += n;
    }
}

// Adds the character to the list once; a few are enough to show.
void PridejJednou(std::vector<std::string>& seznam, std::string_view znak) {
    constexpr std::size_t Nejvice = 10;
    if (seznam.size() < Nejvice && std::find(seznam.begin(), seznam.end(), znak) == seznam.end()) {
        seznam.emplace_back(znak);
    }
}

} // namespace

bool JeZnakClearingu(char32_t c) {
    if (c < 0x80) {
        return c != '<' && c != '>';
    }
    // Every message's letters pass here: a table, not a search of the list.
    static constexpr auto Tabulka = [] {
        std::array<bool, 0x180> t{};
        for (const char32_t p : PismenaClearingu) {
            t[p] = true;
        }
        return t;
    }();
    return c < Tabulka.size() && Tabulka[c];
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
    Projdi(text, [&](std::string_view, std::string_view zapsany, Osud) { vysledek += zapsany; });
    return vysledek;
}

std::string ZnakyZpravy(std::string_view text) {
    const std::string vClearingu =
        JenZnakyClearingu(text) ? std::string(text) : ZnakyClearingu(text);
    std::string vysledek;
    vysledek.reserve(vClearingu.size());
    for (std::size_t i = 0; i < vClearingu.size(); ++i) {
        const auto b = static_cast<unsigned char>(vClearingu[i]);
        // "§" is the only character of the set beyond ASCII that no message takes.
        if (b == 0xC2 && i + 1 < vClearingu.size() && vClearingu[i + 1] == '\xA7') {
            vysledek += ' ';
            ++i;
        } else {
            vysledek += b < 0x80 && ZnakMimoZpravu(b) ? ' ' : vClearingu[i];
        }
    }
    return vysledek;
}

bool ZpravaBezZtrat(std::string_view text) {
    // The ASCII a message keeps as it is, looked up: every byte of every message comes here.
    static constexpr auto Ascii = [] {
        std::array<bool, 0x80> t{};
        for (char32_t b = 0; b < 0x80; ++b) {
            t[b] = (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') && b != 0x7F && b != '<' &&
                   b != '>' && !ZnakMimoZpravu(b);
        }
        return t;
    }();
    for (std::size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (!Ascii[b]) {
                return false;
            }
            ++pos;
            continue;
        }
        char32_t c;
        const std::size_t n = CtiZnak(text, pos, c);
        if (n == 1 || !JeZnakClearingu(c) || ZnakMimoZpravu(c)) {
            return false;
        }
        pos += n;
    }
    return true;
}

ZtratyZpravy NajdiZtratyZpravy(std::string_view text) {
    ZtratyZpravy z;
    if (ZpravaBezZtrat(text)) {
        z.znaku = PocetZnaku(text);
        return z;
    }
    // One walk gives the losses and the length the cut meets.
    Projdi(text, [&](std::string_view puvodni, std::string_view zapsany, Osud osud) {
        // What is written is one character or a few of well-formed UTF-8: its lead bytes.
        for (const char c : zapsany) {
            z.znaku += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        if (osud == Osud::Ztraceny) {
            PridejJednou(z.mimoClearing, puvodni);
            return;
        }
        bool mimo = zapsany == "§";
        for (char c : zapsany) {
            const auto b = static_cast<unsigned char>(c);
            mimo = mimo || (b < 0x80 && ZnakMimoZpravu(b)) ||
                   (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
        }
        if (mimo) {
            PridejJednou(z.mimoZpravu, puvodni);
        }
    });
    return z;
}

} // namespace halvek
