#pragma once

#include <string>
#include <vector>

namespace halvek::cli {

// The command line's arguments after the program's name, as UTF-8. Also sets the standard
// streams up: messages in UTF-8 and bytes passed through unchanged, so an ABO file written
// to standard output keeps its CR LF. On Linux the process may first start itself once more,
// with huge pages for malloc.
std::vector<std::string> PripravKonzoli(int argc, char** argv);

} // namespace halvek::cli
