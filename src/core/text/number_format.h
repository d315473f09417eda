#pragma once

#include <string>

namespace halvek {

// The user's number format: two one-byte separators shared by the whole process.
struct FormatCisla {
    char desetinnyOddelovac = ',';
    char oddelovacTisicu = ' ';
};

// Czech by default; the front ends set it from the user's locale.
FormatCisla AktualniFormatCisla();
void NastavFormatCisla(FormatCisla format);

// Reduces the locale's symbols (UTF-8) to one-byte separators: any kind of space becomes " ",
// a symbol that is not one such character falls back to "." and "," respectively.
FormatCisla FormatZeSymbolu(const std::string& desetinnySymbol, const std::string& symbolTisicu);

} // namespace halvek
