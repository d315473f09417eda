#include "core/journal/journal_schema.h"

#include "core/journal/journal.h"
#include "core/journal/order_filter.h"
#include "core/journal/sqlite_db.h"

#include <sqlite3.h>

#include <cstring>
#include <string_view>

namespace halvek {

namespace {

// Version 1: the batches, their files and their orders, and the filter of the orders' keys
// (order_filter.h). The keys are what the bank compares:
// an account as the numbers the writer pads, a bank code of four digits, a variable symbol
// without the zeros the file puts before it ("0012" is "12", "1200" stays "1200").
constexpr const char* Verze1 = R"(
CREATE TABLE davka (
    id INTEGER PRIMARY KEY,
    cas TEXT NOT NULL,
    den TEXT NOT NULL,
    ucet_klienta TEXT NOT NULL,
    banka_klienta TEXT NOT NULL,
    druh INTEGER NOT NULL CHECK (druh IN (0, 1)),
    splatnost TEXT NOT NULL,
    pocet INTEGER NOT NULL,
    celkem INTEGER NOT NULL,
    stav INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX davka_den ON davka (den);
CREATE TABLE soubor (
    davka INTEGER NOT NULL REFERENCES davka (id),
    poradi INTEGER NOT NULL,
    cesta TEXT NOT NULL,
    sha256 TEXT NOT NULL,
    PRIMARY KEY (davka, poradi)
) WITHOUT ROWID;
CREATE TABLE prikaz (
    davka INTEGER NOT NULL REFERENCES davka (id),
    poradi INTEGER NOT NULL,
    ucet TEXT NOT NULL,
    kod_banky TEXT NOT NULL,
    halere INTEGER NOT NULL,
    vs TEXT NOT NULL,
    ks TEXT NOT NULL,
    ss TEXT NOT NULL,
    zprava TEXT NOT NULL,
    zdroj TEXT NOT NULL,
    faktura TEXT NOT NULL,
    dodavatel TEXT NOT NULL,
    ucet_klic TEXT NOT NULL,
    banka_klic TEXT NOT NULL,
    vs_klic TEXT NOT NULL,
    PRIMARY KEY (davka, poradi)
) WITHOUT ROWID;
CREATE INDEX prikaz_platba ON prikaz (vs_klic, halere, ucet_klic, banka_klic);
CREATE INDEX prikaz_faktura ON prikaz (faktura, dodavatel) WHERE faktura <> '';
CREATE TABLE filtr (
    kus INTEGER PRIMARY KEY,
    bity BLOB NOT NULL
);
PRAGMA application_id = 1212238934;
)";
static_assert(ZnackaDeniku == 1212238934);

// Version 2: what the bank's statements said. Each payment found on a statement for an order is
// kept (`uhrada`, by the movement's identity, so the same statement matched again or two that
// overlap count it once); the orders' and the batches' states follow from them.
constexpr const char* Verze2 = R"(
ALTER TABLE prikaz ADD COLUMN stav INTEGER NOT NULL DEFAULT 0;
ALTER TABLE davka ADD COLUMN zaplaceno INTEGER NOT NULL DEFAULT 0;
ALTER TABLE davka ADD COLUMN nezaplaceno INTEGER NOT NULL DEFAULT 0;
ALTER TABLE davka ADD COLUMN dvakrat INTEGER NOT NULL DEFAULT 0;
ALTER TABLE davka ADD COLUMN jina_castka INTEGER NOT NULL DEFAULT 0;
ALTER TABLE davka ADD COLUMN parovano TEXT NOT NULL DEFAULT '';
CREATE TABLE uhrada (
    davka INTEGER NOT NULL REFERENCES davka (id),
    poradi INTEGER NOT NULL,
    pohyb TEXT NOT NULL,
    den TEXT NOT NULL,
    halere INTEGER NOT NULL,
    jina_castka INTEGER NOT NULL,
    vypis TEXT NOT NULL,
    PRIMARY KEY (davka, poradi, pohyb)
) WITHOUT ROWID;
)";

// Version 3: the filter as two blobs of FiltrPrikazu::Bajtu, the payments' (0) and the
// invoices' (1), each read whole in one call and written a block at a time; a payment's
// fingerprint from its numbers. The old filter is of other fingerprints: it is dropped and the
// new one made from the orders' keys, never carried over. A filter is missing while no order
// has such a key.
constexpr const char* Verze3 = R"(
CREATE TABLE otisky (
    druh INTEGER PRIMARY KEY,
    bity BLOB NOT NULL
);
INSERT INTO otisky (druh, bity)
    SELECT 0, f FROM (SELECT halvek_filtr(halvek_otisk_platby(ucet_klic, banka_klic, vs_klic,
                                                              halere)) AS f, count(*) AS n
                      FROM prikaz) WHERE n > 0;
INSERT INTO otisky (druh, bity)
    SELECT 1, f FROM (SELECT halvek_filtr(halvek_otisk_faktury(faktura, dodavatel)) AS f,
                             count(*) AS n
                      FROM prikaz WHERE faktura <> '' AND dodavatel <> '') WHERE n > 0;
DROP TABLE filtr;
)";

constexpr const char* const Kroky[] = {Verze1, Verze2, Verze3};

std::string_view TextArgumentu(sqlite3_value* v) {
    const auto* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t),
                                static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

void SqlOtiskPlatby(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(OtiskKlicuPlatby(
                                  TextArgumentu(a[0]), TextArgumentu(a[1]), TextArgumentu(a[2]),
                                  sqlite3_value_int64(a[3]))));
}

void SqlOtiskFaktury(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int64(
        ctx, static_cast<sqlite3_int64>(OtiskFaktury(TextArgumentu(a[0]), TextArgumentu(a[1]))));
}

// The filter of the fingerprints given (0: none), as the blob the journal keeps.
unsigned char** FiltrAgregace(sqlite3_context* ctx, bool vytvor) {
    return static_cast<unsigned char**>(
        sqlite3_aggregate_context(ctx, vytvor ? static_cast<int>(sizeof(unsigned char*)) : 0));
}

void SqlFiltrKrok(sqlite3_context* ctx, int, sqlite3_value** a) {
    unsigned char** filtr = FiltrAgregace(ctx, true);
    if (!filtr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*filtr) {
        *filtr = static_cast<unsigned char*>(sqlite3_malloc64(FiltrPrikazu::Bajtu));
        if (!*filtr) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        std::memset(*filtr, 0, FiltrPrikazu::Bajtu);
    }
    const auto otisk = static_cast<std::uint64_t>(sqlite3_value_int64(a[0]));
    if (otisk != 0) {
        FiltrPrikazu::Nastav(FiltrPrikazu::BlokOtisku(*filtr, otisk), otisk);
    }
}

void SqlFiltrKonec(sqlite3_context* ctx) {
    unsigned char** filtr = FiltrAgregace(ctx, false);
    if (!filtr || !*filtr) {
        sqlite3_result_zeroblob64(ctx, FiltrPrikazu::Bajtu);
        return;
    }
    sqlite3_result_blob64(ctx, *filtr, FiltrPrikazu::Bajtu, sqlite3_free);
    *filtr = nullptr;
}

} // namespace

std::span<const char* const> KrokySchematuDeniku() {
    return Kroky;
}

void FunkceDeniku(SpojeniSQLite& db) {
    constexpr int Druh = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    sqlite3* d = db.Db();
    for (const int kod : {sqlite3_create_function_v2(d, "halvek_otisk_platby", 4, Druh, nullptr,
                                                     SqlOtiskPlatby, nullptr, nullptr, nullptr),
                          sqlite3_create_function_v2(d, "halvek_otisk_faktury", 2, Druh, nullptr,
                                                     SqlOtiskFaktury, nullptr, nullptr, nullptr),
                          sqlite3_create_function_v2(d, "halvek_filtr", 1, Druh, nullptr, nullptr,
                                                     SqlFiltrKrok, SqlFiltrKonec, nullptr)}) {
        if (kod != SQLITE_OK) {
            db.Selhalo(kod);
        }
    }
}

int VerzeSchematu(SpojeniSQLite& db) {
    PrikazSQL p(db, "PRAGMA user_version");
    return p.Krok() ? static_cast<int>(p.Cislo(0)) : 0;
}

ChybaDeniku ChybaDenikuZ(const ChybaSQLite& chyba, const std::string& uvod) {
    using D = ChybaDeniku::Druh;
    D druh = D::Jina;
    std::string rada;
    switch (chyba.ZakladniKod()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        druh = D::Zamceny;
        rada = " Zavřete druhý program, nebo to zkuste znovu za chvíli.";
        break;
    case SQLITE_READONLY:
        druh = D::JenProCteni;
        break;
    case SQLITE_FULL:
        druh = D::PlnyDisk;
        rada = " Uvolněte místo na disku.";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        druh = D::Poskozeny;
        break;
    default:
        break;
    }
    return ChybaDeniku(druh, uvod + ": " + chyba.what() + "." + rada);
}

void PrevedSchema(SpojeniSQLite& db, const std::string& cesta, std::span<const char* const> kroky) {
    const int posledni = static_cast<int>(kroky.size());
    const auto novejsi = [&](int verze) {
        return ChybaDeniku(ChybaDeniku::Druh::NovejsiVerze,
                           "Deník dávek „" + cesta + "“ zapsala novější verze programu Halvek " +
                               "(verze deníku " + std::to_string(verze) +
                               ", tato verze programu zná nejvýše " + std::to_string(posledni) +
                               "). Deník zůstává, jak je; otevřete ho novější verzí programu.");
    };
    const std::string uvod = "Deník dávek „" + cesta + "“ nelze převést na novou verzi";
    try {
        int verze = VerzeSchematu(db);
        if (verze > posledni) {
            throw novejsi(verze);
        }
        while (verze < posledni) {
            if (db.JenProCteni()) {
                throw ChybaDeniku(ChybaDeniku::Druh::JenProCteni,
                                  uvod + ": soubor nebo jeho složka je jen pro čtení.");
            }
            TransakceSQL t(db);
            // Another program may have taken a step while this one waited for the file.
            verze = VerzeSchematu(db);
            if (verze > posledni) {
                throw novejsi(verze);
            }
            if (verze == posledni) {
                break;
            }
            db.Proved(kroky[static_cast<std::size_t>(verze)]);
            db.Proved(("PRAGMA user_version = " + std::to_string(verze + 1)).c_str());
            t.Potvrd();
            ++verze;
        }
    } catch (const ChybaSQLite& e) {
        throw ChybaDenikuZ(e, uvod);
    }
}

} // namespace halvek
