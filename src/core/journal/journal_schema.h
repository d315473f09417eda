#pragma once

#include "core/journal/journal.h"
#include "core/journal/sqlite_db.h"

#include <span>
#include <string>

namespace halvek {

// The file's mark in its header, so that another program's database is never taken for a
// journal.
inline constexpr int ZnackaDeniku = 0x48414c56; // "HALV"

// The journal's schema as the steps that built it, oldest first: step i brings a file of
// version i to version i + 1 (version 0 is an empty file). A new version only adds a step.
std::span<const char* const> KrokySchematuDeniku();

// The functions the steps call (a new filter made from the orders' keys): on every connection
// that may bring a journal to this version, before PrevedSchema.
void FunkceDeniku(SpojeniSQLite& db);

// The version the file is at (SQLite's user_version).
int VerzeSchematu(SpojeniSQLite& db);

// Brings the file to the version of the last step, each step in a transaction of its own with
// the new version number, so a failed step leaves the file at the version before it. A file of
// a newer version than the steps know is refused (ChybaDeniku), never changed. `cesta` names
// the file in the messages.
void PrevedSchema(SpojeniSQLite& db, const std::string& cesta, std::span<const char* const> kroky);

// The journal's error for a failed SQLite call: `uvod` says what failed and names the file
// ("Deník dávek „…“ nelze otevřít"), the reason follows.
ChybaDeniku ChybaDenikuZ(const ChybaSQLite& chyba, const std::string& uvod);

// Runs a step of the journal; a failure of SQLite becomes the journal's error, `uvod` first.
template <class Krok> auto Chranene(const std::string& uvod, Krok&& krok) {
    try {
        return krok();
    } catch (const ChybaSQLite& e) {
        throw ChybaDenikuZ(e, uvod);
    }
}

} // namespace halvek
