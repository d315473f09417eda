#pragma once

#include <cstdio>

namespace halvek {

// A scratch file nobody else sees, gone when it is closed or the program ends: for what a long
// run would otherwise keep in memory. nullptr when the system gives none.
std::FILE* OtevriOdkladaciSoubor();

} // namespace halvek
