#pragma once

#include <string>
#include <vector>

namespace halvek::cli {

// The command line's arguments after the program's name, as UTF-8. On Windows it also sets the
// standard streams up: console output in UTF-8 and bytes passed through unchanged, so an ABO file
// written to standard output keeps its CR LF; POSIX passes the arguments and bytes as they are.
// The heap is prepared apart from it, in the same process (PripravPamet in memory.h).
std::vector<std::string> PripravKonzoli(int argc, char** argv);

} // namespace halvek::cli
