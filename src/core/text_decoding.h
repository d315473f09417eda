#pragma once

#include <string>
#include <string_view>

namespace halvek {

enum class Kodovani { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// Decodes by the byte-order mark (UTF-16 LE, UTF-16 BE, UTF-8, tested in this order) and drops
// the mark. Text without a mark is taken as UTF-8 byte for byte.
std::string DekodujPodleBom(std::string_view bajty, Kodovani* kodovani = nullptr);

// As above, but text without a mark that is not valid UTF-8 is read as code page 1250,
// which is what Czech spreadsheets save.
std::string DekodujText(std::string bajty);

// UTF-8 back into the given encoding, with its mark.
std::string Zakoduj(std::string_view utf8, Kodovani kodovani);

} // namespace halvek
