#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halvek {

inline constexpr char32_t NahradniZnak = 0xFFFD;

// Reads the character at pos; returns its length in bytes. A byte that does not start a
// well-formed sequence counts as one character, reported as U+FFFD.
std::size_t CtiZnak(std::string_view s, std::size_t pos, char32_t& znak);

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

} // namespace halvek
