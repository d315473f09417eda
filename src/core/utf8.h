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
void PridejUtf8(std::string& cil, char32_t znak);
std::u32string DekodujUtf8(std::string_view s);

// Widths count characters, not bytes.
std::size_t PocetZnaku(std::string_view s);
std::string PrvnichZnaku(std::string_view s, std::size_t n);

} // namespace halvek
