#pragma once

#include <string>

namespace halvek {

// The reason of a failed system call, in Czech.
std::string PopisSystemoveChyby(int cisloChyby);

// Reads the whole file; throws Chyba naming the file and the reason.
std::string NactiSoubor(const std::string& cesta);

// Replaces the file through a temporary file beside it and a rename, so the old file stays
// whole when anything fails; throws Chyba naming the file and the reason.
void ZapisSouborAtomicky(const std::string& cesta, const std::string& obsah);

bool SouborExistuje(const std::string& cesta);

// Renames without replacing an existing target; false when nothing was renamed.
bool PrejmenujBezNahrazeni(const std::string& z, const std::string& na);

} // namespace halvek
