#pragma once

#include <string>
#include <string_view>

namespace halvek {

// UTF-8 to code page 1250; a character the code page cannot hold becomes "?".
std::string ZakodujCp1250(std::string_view utf8);
void PridejCp1250(std::string& cil, std::string_view utf8);

// One character; "?" for one the code page cannot hold.
char ZnakCp1250(char32_t znak);

// Code page 1250 to UTF-8; its five unassigned bytes become U+FFFD.
std::string DekodujCp1250(std::string_view bajty);

} // namespace halvek
