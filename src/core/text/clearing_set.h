#pragma once

#include <string>
#include <string_view>

namespace halvek {

// The characters the interbank clearing (ČNB) carries in a text field: a-z, A-Z, 0-9, the space,
// ASCII punctuation but "<" and ">", and the Czech and Slovak letters of the set. A bank may
// replace any other by a space or refuse the file.
bool JeZnakClearingu(char32_t znak);

// Whether the text holds only those (control characters pass: they become spaces later).
bool JenZnakyClearingu(std::string_view text);

// The text in those characters only: a letter with a diacritic outside the set becomes its base
// letter (ł l, ő o, ñ n, à a; æ ae, ß ss), typographic quotes and every kind of space a space,
// dashes "-", "…" "...", a combining mark nothing, anything else a space; never "?".
std::string ZnakyClearingu(std::string_view text);

} // namespace halvek
