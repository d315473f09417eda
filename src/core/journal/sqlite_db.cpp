#include "core/journal/sqlite_db.h"

#include "core/files/files.h"

#include <sqlite3.h>

#include <limits>

namespace halvek {

namespace {

std::string Duvod(int kod, [[maybe_unused]] int systemova) {
    switch (kod & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "soubor právě používá jiný program";
    case SQLITE_READONLY:
        return "soubor nebo jeho složka je jen pro čtení";
    case SQLITE_FULL:
        return "na disku není dost místa";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "soubor je poškozený nebo to není databáze";
    case SQLITE_NOMEM:
        return "nedostatek paměti";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "přístup odepřen";
    case SQLITE_TOOBIG:
        return "záznam je příliš velký";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
#ifndef _WIN32 // elsewhere the number is not errno
        if (systemova != 0) {
            return PopisSystemoveChyby(systemova);
        }
#endif
        return (kod & 0xff) == SQLITE_CANTOPEN ? "soubor nelze otevřít" : "chyba vstupu a výstupu";
    default:
        return std::string("chyba databáze (") + sqlite3_errstr(kod) + ")";
    }
}

int CtiZamek(sqlite3* db) {
    return db ? sqlite3_system_errno(db) : 0;
}

} // namespace

SpojeniSQLite::SpojeniSQLite(const std::string& cesta, int cekaniMs) {
    // No URI parsing: a path is a path, whatever characters it holds.
    const int kod = sqlite3_open_v2(cesta.c_str(), &db_,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                        SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                    nullptr);
    if (kod != SQLITE_OK) {
        const int systemova = CtiZamek(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw ChybaSQLite(kod, systemova, Duvod(kod, systemova));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, cekaniMs);
}

SpojeniSQLite::~SpojeniSQLite() {
    // Every statement is finalised by its own object first, so the close cannot be refused.
    sqlite3_close(db_);
}

void SpojeniSQLite::Selhalo(int kod) const {
    const int systemova = CtiZamek(db_);
    throw ChybaSQLite(kod, systemova, Duvod(kod, systemova));
}

void SpojeniSQLite::Proved(const char* sql) {
    const int kod = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (kod != SQLITE_OK) {
        Selhalo(sqlite3_extended_errcode(db_));
    }
}

bool SpojeniSQLite::JenProCteni() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

std::int64_t SpojeniSQLite::PosledniRadek() const {
    return sqlite3_last_insert_rowid(db_);
}

PrikazSQL::PrikazSQL(SpojeniSQLite& spojeni, const char* sql) : spojeni_(spojeni) {
    const int kod = sqlite3_prepare_v2(spojeni_.Db(), sql, -1, &prikaz_, nullptr);
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
}

PrikazSQL::~PrikazSQL() {
    sqlite3_finalize(prikaz_);
}

PrikazSQL& PrikazSQL::Vaz(int i, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        spojeni_.Selhalo(SQLITE_TOOBIG);
    }
    // Copied by SQLite, so the text need not outlive the call. An empty view may point nowhere,
    // which SQLite would bind as NULL: an empty text is equal to nothing then, not to ''.
    const int kod = sqlite3_bind_text(prikaz_, i, text.data() ? text.data() : "",
                                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
    return *this;
}

PrikazSQL& PrikazSQL::VazBajty(int i, std::string_view bajty) {
    if (bajty.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        spojeni_.Selhalo(SQLITE_TOOBIG);
    }
    const int kod = sqlite3_bind_blob(prikaz_, i, bajty.data(), static_cast<int>(bajty.size()),
                                      SQLITE_TRANSIENT);
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
    return *this;
}

PrikazSQL& PrikazSQL::Vaz(int i, std::int64_t cislo) {
    const int kod = sqlite3_bind_int64(prikaz_, i, cislo);
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
    return *this;
}

bool PrikazSQL::Krok() {
    const int kod = sqlite3_step(prikaz_);
    if (kod == SQLITE_ROW) {
        return true;
    }
    if (kod == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(prikaz_);
    spojeni_.Selhalo(kod);
}

void PrikazSQL::Znovu() {
    sqlite3_reset(prikaz_);
    sqlite3_clear_bindings(prikaz_);
}

std::int64_t PrikazSQL::Cislo(int sloupec) const {
    return sqlite3_column_int64(prikaz_, sloupec);
}

std::string PrikazSQL::Text(int sloupec) const {
    const auto* text = sqlite3_column_text(prikaz_, sloupec);
    const int delka = sqlite3_column_bytes(prikaz_, sloupec);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(delka))
                : std::string();
}

std::string_view PrikazSQL::Bajty(int sloupec) const {
    const void* bajty = sqlite3_column_blob(prikaz_, sloupec);
    const int delka = sqlite3_column_bytes(prikaz_, sloupec);
    return bajty
               ? std::string_view(static_cast<const char*>(bajty), static_cast<std::size_t>(delka))
               : std::string_view();
}

BlobSQL::BlobSQL(SpojeniSQLite& spojeni, const char* tabulka, const char* sloupec,
                 std::int64_t radek, bool zapis)
    : spojeni_(spojeni) {
    const int kod =
        sqlite3_blob_open(spojeni_.Db(), "main", tabulka, sloupec, radek, zapis ? 1 : 0, &blob_);
    if (kod != SQLITE_OK) {
        sqlite3_blob_close(blob_);
        blob_ = nullptr;
        spojeni_.Selhalo(sqlite3_extended_errcode(spojeni_.Db()));
    }
}

BlobSQL::~BlobSQL() {
    sqlite3_blob_close(blob_);
}

std::size_t BlobSQL::Velikost() const {
    return static_cast<std::size_t>(sqlite3_blob_bytes(blob_));
}

void BlobSQL::Cti(void* kam, std::size_t pocet, std::size_t od) {
    if (pocet > Velikost() || od > Velikost() - pocet) {
        spojeni_.Selhalo(SQLITE_CORRUPT);
    }
    const int kod = sqlite3_blob_read(blob_, kam, static_cast<int>(pocet), static_cast<int>(od));
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
}

void BlobSQL::Zapis(const void* co, std::size_t pocet, std::size_t od) {
    if (pocet > Velikost() || od > Velikost() - pocet) {
        spojeni_.Selhalo(SQLITE_CORRUPT);
    }
    const int kod = sqlite3_blob_write(blob_, co, static_cast<int>(pocet), static_cast<int>(od));
    if (kod != SQLITE_OK) {
        spojeni_.Selhalo(kod);
    }
}

TransakceSQL::TransakceSQL(SpojeniSQLite& spojeni, Druh druh) : spojeni_(spojeni) {
    spojeni_.Proved(druh == Druh::Zapis ? "BEGIN IMMEDIATE" : "BEGIN");
}

TransakceSQL::~TransakceSQL() {
    if (!hotovo_ && sqlite3_get_autocommit(spojeni_.Db()) == 0) {
        // A failed rollback leaves the rollback journal beside the file; the next open puts the
        // file back from it.
        sqlite3_exec(spojeni_.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void TransakceSQL::Potvrd() {
    spojeni_.Proved("COMMIT");
    hotovo_ = true;
}

} // namespace halvek
