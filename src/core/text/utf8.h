#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halvek {

inline constexpr char32_t NahradniZnak = 0xFFFD;

// Reads the character at pos; returns its length in bytes. A byte that does not start a
// well-formed sequence counts as one character, reported as U+FFFD. Inline: every walk over
// text calls it for each character.
inline std::size_t CtiZnak(std::string_view s, std::size_t pos, char32_t& znak) {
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

bool JePlatneUtf8(std::string_view s);

// The same for a text handed over in pieces, which may cut a character anywhere: only the
// start of a cut character waits for the next piece, so memory holds no more than that.
class KontrolaUtf8 {
public:
    void Pridej(std::string_view kus);
    // Still valid so far: once false, the rest need not be handed over.
    bool ZatimPlatne() const { return platne_; }
    // After the last piece: a character cut at the end is not valid.
    bool Platne() const { return platne_ && JePlatneUtf8(rozpracovany_); }

private:
    bool platne_ = true;
    std::string rozpracovany_; // at most the four bytes of one character
};
void PridejUtf8(std::string& cil, char32_t znak);
std::u32string DekodujUtf8(std::string_view s);

// Widths count characters, not bytes.
std::size_t PocetZnaku(std::string_view s);
std::string PrvnichZnaku(std::string_view s, std::size_t n);
// The bytes of the first n characters.
std::size_t BajtuPrvnichZnaku(std::string_view s, std::size_t n);

} // namespace halvek
