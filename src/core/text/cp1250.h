#pragma once

#include <string>
#include <string_view>

namespace halvek {

// UTF-8 to code page 1250; a character the code page cannot hold becomes "?".
std::string ZakodujCp1250(std::string_view utf8);
// `utf8` must not lie in `cil`.
void PridejCp1250(std::string& cil, std::string_view utf8);
// The same from `cil` on; returns where it ends. It never writes more bytes than it has read, so
// `cil` may be `utf8.data()` itself: the text is then turned in place.
char* ZapisCp1250(char* cil, std::string_view utf8);

// One character; "?" for one the code page cannot hold.
char ZnakCp1250(char32_t znak);

// Code page 1250 to UTF-8; its five unassigned bytes become U+FFFD.
std::string DekodujCp1250(std::string_view bajty);

} // namespace halvek
