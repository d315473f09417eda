#pragma once

#include "core/error.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

namespace halvek {

// A failed call of SQLite: its result code (extended) and the system's error number behind it,
// with a short Czech reason. The journal says which file and what was being done.
class ChybaSQLite : public Chyba {
public:
    ChybaSQLite(int kod, int systemovaChyba, const std::string& duvod)
        : Chyba(duvod), kod_(kod), systemovaChyba_(systemovaChyba) {}
    int Kod() const { return kod_; }                       // extended result code
    int ZakladniKod() const { return kod_ & 0xff; }        // its primary part
    int SystemovaChyba() const { return systemovaChyba_; } // errno or GetLastError, or 0

private:
    int kod_;
    int systemovaChyba_;
};

// A connection to one database file, closed with the object. Every failure throws
// ChybaSQLite.
class SpojeniSQLite {
public:
    // Opens the file for reading and writing, creating it when missing; a file the user may
    // only read is opened for reading (JenProCteni). `cekaniMs`: how long a call waits for
    // another program's lock before it gives up.
    SpojeniSQLite(const std::string& cesta, int cekaniMs);
    ~SpojeniSQLite();
    SpojeniSQLite(const SpojeniSQLite&) = delete;
    SpojeniSQLite& operator=(const SpojeniSQLite&) = delete;

    // Runs statements that return no rows.
    void Proved(const char* sql);
    bool JenProCteni() const;
    std::int64_t PosledniRadek() const;
    sqlite3* Db() const { return db_; }
    // Throws ChybaSQLite for a result code of this connection.
    [[noreturn]] void Selhalo(int kod) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement: parameters bound from 1, columns read from 0.
class PrikazSQL {
public:
    PrikazSQL(SpojeniSQLite& spojeni, const char* sql);
    ~PrikazSQL();
    PrikazSQL(const PrikazSQL&) = delete;
    PrikazSQL& operator=(const PrikazSQL&) = delete;

    PrikazSQL& Vaz(int i, std::string_view text);
    PrikazSQL& Vaz(int i, std::int64_t cislo);
    PrikazSQL& VazBajty(int i, std::string_view bajty);
    // Runs to the next row: true while there is one.
    bool Krok();
    // Runs a statement that returns no rows.
    void Proved() {
        while (Krok()) {
        }
    }
    // Ready to be run again with new parameters.
    void Znovu();

    std::int64_t Cislo(int sloupec) const;
    std::string Text(int sloupec) const;
    // A blob's bytes, valid until the next step.
    std::string_view Bajty(int sloupec) const;

private:
    SpojeniSQLite& spojeni_;
    sqlite3_stmt* prikaz_ = nullptr;
};

// A blob of one row read or written in place, without copying it into a statement's row first:
// a large blob is read straight into `kam` and a few bytes of it written without the rest.
class BlobSQL {
public:
    BlobSQL(SpojeniSQLite& spojeni, const char* tabulka, const char* sloupec, std::int64_t radek,
            bool zapis);
    ~BlobSQL();
    BlobSQL(const BlobSQL&) = delete;
    BlobSQL& operator=(const BlobSQL&) = delete;

    std::size_t Velikost() const;
    void Cti(void* kam, std::size_t pocet, std::size_t od);
    void Zapis(const void* co, std::size_t pocet, std::size_t od);

private:
    SpojeniSQLite& spojeni_;
    sqlite3_blob* blob_ = nullptr;
};

// A transaction, rolled back unless Potvrd was called. One to write is taken at once (so a
// second writer waits at its start, not halfway); one to read sees a single state of the file
// and takes the file's lock once for all its statements, not once for each.
class TransakceSQL {
public:
    enum class Druh { Zapis, Cteni };
    explicit TransakceSQL(SpojeniSQLite& spojeni, Druh druh = Druh::Zapis);
    ~TransakceSQL();
    TransakceSQL(const TransakceSQL&) = delete;
    TransakceSQL& operator=(const TransakceSQL&) = delete;
    void Potvrd();

private:
    SpojeniSQLite& spojeni_;
    bool hotovo_ = false;
};

} // namespace halvek
