#pragma once

#include <string>

namespace halvek {

// The folder of the running program, ending with its separator; empty when it is unknown.
std::string SlozkaProgramu();

// The folder that holds "Halvek.ini", ending with its separator: the program's folder. On
// Windows, when the program's folder cannot be written (Program Files), it is
// %APPDATA%\Halvek\ instead, created when missing; a settings file found beside the program
// is copied there the first time, so its values are kept.
std::string SlozkaNastaveni();

// The same for a program in `slozkaProgramu` (ending with its separator).
std::string SlozkaNastaveniPro(const std::string& slozkaProgramu);

} // namespace halvek
