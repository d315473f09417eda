#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

// A message field of the bank file holds this many characters.
inline constexpr std::size_t DelkaZpravy = 35;

// The characters the interbank clearing (ČNB) carries in a text field: a-z, A-Z, 0-9, the space,
// ASCII punctuation but "<" and ">", and the Czech and Slovak letters of the set. A bank may
// replace any other by a space or refuse the file.
bool JeZnakClearingu(char32_t znak);

// Whether the text holds only those (control characters pass: they become spaces later).
bool JenZnakyClearingu(std::string_view text);

// The text in those characters only. A letter written as its base letter and a combining accent
// is the set's letter it composes to (as Unicode's NFC composes it); a letter with a diacritic
// outside the set becomes its base letter (ł l, ő o, ñ n, à a; æ ae, ß ss); typographic quotes,
// dashes and spaces their plain forms (" ' - and the space), "…" "...", a combining mark or a
// character of no width nothing, anything else a space; never "?".
std::string ZnakyClearingu(std::string_view text);

// The characters no message field takes (Česká spořitelna's list: a bank may drop them, replace
// them or refuse the file); the writer writes each as a space.
constexpr bool ZnakMimoZpravu(char32_t c) {
    switch (c) {
    case 0x02D8:
    case 0x02D9:
    case 0x00B0:
    case 0x0060:
    case 0x00A8:
    case 0x007B:
    case 0x007C:
    case 0x0027:
    case 0x003C:
    case 0x02DD:
    case 0x0040:
    case 0x003E:
    case 0x0023:
    case 0x003B:
    case 0x00B4:
    case 0x0021:
    case 0x0025:
    case 0x00A7:
    case 0x003A:
    case 0x0026:
    case 0x002A:
    case 0x003D:
    case 0x002B:
    case 0x0022:
    case 0x02C7:
    case 0x003F:
    case 0x0028:
    case 0x0029:
    case 0x005B:
    case 0x005D:
        return true;
    default:
        return false;
    }
}

// A message as the bank reads it, before the cut to its field: in the clearing's characters,
// and those no message takes written as spaces. Control characters stay (the writer makes them
// spaces).
std::string ZnakyZpravy(std::string_view text);

// What a message loses on its way into the file: the characters (each once, as the text has
// them, in the order met) dropped, written as a space or as a letter without its accent. A
// character written in its plain form keeps its meaning and is no loss: a typographic dash,
// quote or space, "…" as "...", a decomposed letter composed, a tab or a line break as a space.
struct ZtratyZpravy {
    std::vector<std::string> mimoClearing; // what the clearing cannot carry
    std::vector<std::string> mimoZpravu;   // what it carries, but no message takes
    std::size_t znaku = 0; // the characters it has once in the clearing's, before the cut
    bool Zadne() const { return mimoClearing.empty() && mimoZpravu.empty(); }
};
ZtratyZpravy NajdiZtratyZpravy(std::string_view text);

// Whether the message loses nothing, the quick way most messages take: only characters the
// clearing carries and a message takes (and a tab or a line break), so it is written as it
// stands, but for the cut.
bool ZpravaBezZtrat(std::string_view text);

} // namespace halvek
