#pragma once

#include "core/checks/checks.h"
#include "core/error.h"
#include "core/text/date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvek {

// The journal of exported batches: every saved ABO file with its orders, so that a later batch
// can be checked against what was already paid. One SQLite file beside the settings file.

inline constexpr const char* NazevSouboruDeniku = "Halvek-denik.sqlite";
// How far back an equal order counts as paid before, in days.
inline constexpr int VychoziDnuZaplacenoDrive = 120;

enum class DruhDavky { Platby = 0, Inkasa = 1 }; // the settings' DruhDat
// What the bank's statements said of a batch, once one was matched with it (reconcile.h).
enum class StavDavky {
    Exportovana = 0,   // no statement matched yet
    Zaplacena = 1,     // every order paid once, with its amount
    Nezaplacena = 2,   // an order not paid (the others as they may be)
    Nesrovnalosti = 3, // every order paid, but one twice or with another amount
};
// The same of one order.
enum class StavPrikazu {
    Exportovany = 0,
    Zaplaceny = 1,
    Nezaplaceny = 2,
    ZaplacenyDvakrat = 3, // paid more than once
    JinaCastka = 4,       // paid, but with another amount
};
// "exportována", "zaplacena", …; "exportován", "zaplacen", …
const char* NazevStavu(StavDavky stav);
const char* NazevStavu(StavPrikazu stav);

// A failure of the journal: a Czech text naming the file, and what kind of failure it is, so
// that the caller can go on without the journal or set a damaged one aside.
class ChybaDeniku : public Chyba {
public:
    enum class Druh {
        Zamceny,      // another program holds it
        JenProCteni,  // the file or its folder may not be written
        PlnyDisk,     // no room left on the disk
        Poskozeny,    // damaged, or not a database at all
        CiziSoubor,   // a database, but not this program's journal
        NovejsiVerze, // written by a newer version of the program
        Jina,
    };
    ChybaDeniku(Druh druh, const std::string& zprava) : Chyba(zprava), druh_(druh) {}
    Druh Duvod() const { return druh_; }

private:
    Druh druh_;
};

struct SouborDavky {
    std::string cesta;  // as saved
    std::string sha256; // 64 hexadecimal digits (Sha256Souboru)
};

// One order as it was exported. Texts are kept as given: a variable symbol stays text, with
// its zeros on either side.
struct PrikazDeniku {
    std::string ucet;     // "19-1122334455", "1122334455"
    std::string kodBanky; // "0800"
    std::int64_t halere = 0;
    std::string vs;
    std::string ks;
    std::string ss;
    std::string zprava;
    // Where the order came from, where known.
    std::string zdroj;     // the file it was read from
    std::string faktura;   // the invoice's number
    std::string dodavatel; // who issued the invoice
    bool operator==(const PrikazDeniku&) const = default;
};

// A recorded batch, without its orders.
struct ZaznamDavky {
    std::int64_t id = 0;
    std::string cas; // local time, "2026-12-03T14:05:09"
    std::vector<SouborDavky> soubory;
    std::string ucetKlienta;
    std::string kodBankyKlienta;
    DruhDavky druh = DruhDavky::Platby;
    Datum splatnost;
    std::int64_t pocet = 0;
    std::int64_t celkem = 0; // hellers
    StavDavky stav = StavDavky::Exportovana;
    // The orders in each state, once a statement was matched with the batch.
    std::int64_t zaplaceno = 0;
    std::int64_t nezaplaceno = 0;
    std::int64_t dvakrat = 0;
    std::int64_t jinaCastka = 0;
    std::string parovano; // when and with which statement, "2026-12-10T09:00:00 vypis.gpc"
};

// A batch to record: the orders as written into the file(s).
struct NovaDavka {
    std::string cas; // empty: now
    std::vector<SouborDavky> soubory;
    std::string ucetKlienta;
    std::string kodBankyKlienta;
    DruhDavky druh = DruhDavky::Platby;
    Datum splatnost;
    std::vector<PrikazDeniku> prikazy;
};

// An earlier export of an order: its batch, when, its first file and the amount then.
struct DrivejsiExport {
    std::int64_t davka = 0;
    std::string cas;
    std::string soubor;
    std::int64_t halere = 0;
};

// What the journal knows of one order of a batch being checked.
struct ZaplacenoDrive {
    // The latest equal order (account, bank code, amount, variable symbol) exported in the
    // window of days.
    std::optional<DrivejsiExport> stejnyPrikaz;
    // The latest order for the same invoice (number and supplier), exported at any time
    // before, whatever its amount.
    std::optional<DrivejsiExport> stejnaFaktura;
};

struct MoznostiDeniku {
    // How long a call waits while another program writes the journal, in milliseconds.
    int cekaniMs = 5000;
};

class SpojeniSQLite;

class DenikDavek {
public:
    // Opens the journal, creating it when missing and bringing an older one to this version.
    // A file the user may only read is opened for reading. Throws ChybaDeniku.
    explicit DenikDavek(const std::string& cesta, MoznostiDeniku moznosti = {});
    ~DenikDavek();
    DenikDavek(const DenikDavek&) = delete;
    DenikDavek& operator=(const DenikDavek&) = delete;

    const std::string& Cesta() const { return cesta_; }
    bool JenProCteni() const;

    // Records the batch whole or not at all; returns its id. Throws ChybaDeniku.
    std::int64_t Zaznamenej(const NovaDavka& davka);

    // For each order, in order: what was paid before `den`, the equal order within `dni` days
    // before it (that day and `dni` days back).
    std::vector<ZaplacenoDrive> ZaplacenoDrivePro(const std::vector<PrikazDeniku>& prikazy,
                                                  const Datum& den,
                                                  int dni = VychoziDnuZaplacenoDrive);
    // The same for orders given as views of the fields it compares (a large batch's check makes
    // no copy of its texts).
    struct KlicKontroly {
        std::string_view ucet;
        std::string_view kodBanky;
        std::string_view vs;
        std::int64_t halere = 0;
        std::string_view faktura;
        std::string_view dodavatel;
    };
    std::vector<ZaplacenoDrive> ZaplacenoDrivePro(const std::vector<KlicKontroly>& prikazy,
                                                  const Datum& den,
                                                  int dni = VychoziDnuZaplacenoDrive);
    // Only the orders paid before: their index and what was found, in their order.
    std::vector<std::pair<std::size_t, ZaplacenoDrive>>
    NalezyZaplacenoDrive(const std::vector<KlicKontroly>& prikazy, const Datum& den,
                         int dni = VychoziDnuZaplacenoDrive);
    // The same for orders handed over one by one (a table read where it lies, no list made).
    class ZdrojKlicu {
    public:
        virtual ~ZdrojKlicu() = default;
        virtual std::size_t Pocet() const = 0;
        // Valid until the next call.
        virtual KlicKontroly Klic(std::size_t i) const = 0;
        // A source that has each order's key as numbers already gives the payments'
        // fingerprints here (OtiskPlatby of the check's key), of the orders from `od` on; Klic is
        // then asked only of the few the filter may hold.
        virtual bool MaOtisky() const { return false; }
        virtual void Otisky(std::size_t /*od*/, std::size_t /*pocet*/,
                            std::uint64_t* /*otisky*/) const {}
        // False when no order names an invoice.
        virtual bool MaFaktury() const { return true; }
    };
    std::vector<std::pair<std::size_t, ZaplacenoDrive>>
    NalezyZaplacenoDrive(const ZdrojKlicu& prikazy, const Datum& den,
                         int dni = VychoziDnuZaplacenoDrive);

    // The batches, the latest first.
    std::vector<ZaznamDavky> Davky();
    // One batch's orders in their order; nullopt when there is no such batch.
    std::optional<std::vector<PrikazDeniku>> PrikazyDavky(std::int64_t davka);
    // The state of each of a batch's orders in their order (Exportovany until a statement was
    // matched with it); nullopt when there is no such batch.
    std::optional<std::vector<StavPrikazu>> StavyPrikazu(std::int64_t davka);
    // Removes a batch's record (never its files); false when there was none.
    bool OdstranDavku(std::int64_t davka);

    // The connection, for the matching with statements (reconcile.h).
    SpojeniSQLite& Spojeni() { return *db_; }

private:
    // The filter of past orders' payments (0) or invoices (1), kept while the file is unchanged:
    // PRAGMA data_version tells another program's write, and this object's own writes forget
    // it. nullptr while no order has such a key.
    const unsigned char* Filtr(int druh);
    // Sets the fingerprints' bits in the filter, inside the caller's transaction.
    void ZapisDoFiltru(int druh, const std::vector<std::uint64_t>& otisky);
    void ZapomenFiltr() {
        filtry_[0].verze = -1;
        filtry_[1].verze = -1;
    }

    std::string cesta_;
    std::unique_ptr<SpojeniSQLite> db_;
    struct NactenyFiltr {
        std::unique_ptr<unsigned char[]> bity; // FiltrPrikazu::Bajtu, or none
        std::int64_t verze = -1;               // the file's data_version it was read at
    };
    NactenyFiltr filtry_[2];
};

// The payment's fingerprint in the journal's filter from the key the batch's check read of a row
// (the same as of the row's texts), without reading the texts again.
std::uint64_t OtiskPlatby(const KlicPrikazu& klic, std::int64_t halere);
// The texts the journal compares, written from such a key into `misto`.
struct TextyKlice {
    char ucet[48];
    char banka[8];
    char vs[24];
    std::string_view Ucet(const KlicPrikazu& k);
    std::string_view Banka(const KlicPrikazu& k);
    std::string_view Vs(const KlicPrikazu& k);
};

// The journal's file in the settings' folder (ending with its separator).
std::string CestaDeniku(const std::string& slozkaNastaveni);

// "zaplaceno už 3. 12. 2026 v dávce davka.abo"
std::string PopisStejnehoPrikazu(const DrivejsiExport& drive);
// "faktura 2026-0117 od Dodavatel s.r.o. zaplacena už 3. 12. 2026 v dávce davka.abo
// (1234,50)"
std::string PopisStejneFaktury(const PrikazDeniku& prikaz, const DrivejsiExport& drive);

// Moves a damaged journal aside (with its rollback journal), so that a new one can start
// without overwriting it; returns the new name. Throws Chyba when it cannot be moved.
std::string OdlozDenik(const std::string& cesta, const Datum& dnes);

} // namespace halvek
