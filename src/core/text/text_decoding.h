#pragma once

#include <string>
#include <string_view>

namespace halvek {

// Cp1250: no mark and not valid UTF-8, as old Windows tools wrote.
enum class Kodovani { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, Cp1250 };

// Decodes by the byte-order mark (UTF-16 LE, UTF-16 BE, UTF-8, tested in this order) and drops
// the mark. Text without a mark is taken as UTF-8 byte for byte.
std::string DekodujPodleBom(std::string_view bajty, Kodovani* kodovani = nullptr);

// As above, but text without a mark that is not valid UTF-8 is read as code page 1250,
// which is what Czech spreadsheets save.
std::string DekodujText(std::string bajty);

// By the mark as DekodujPodleBom; without one, text that is not valid UTF-8 is code page 1250.
std::string DekodujSKodovanim(std::string_view bajty, Kodovani& kodovani);

// UTF-8 back into the given encoding, with its mark.
std::string Zakoduj(std::string_view utf8, Kodovani kodovani);

} // namespace halvek
