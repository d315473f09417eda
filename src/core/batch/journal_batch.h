#pragma once

#include "core/checks/bank_codes.h"
#include "core/checks/checks.h"
#include "core/files/settings.h"
#include "core/journal/journal.h"
#include "core/journal/journal_export.h"
#include "core/journal/reconcile.h"
#include "core/model/order_table.h"
#include "core/orders/isdoc_batch.h"
#include "core/text/date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The journal of exported batches as the window and the converter meet it: where it lives, the
// batch's check with the orders paid before, the history, a statement matched back. The export
// records a saved batch itself (VolbyExportu::denik).

struct VolbyDeniku {
    std::string cesta; // the journal's file
    int dni = VychoziDnuZaplacenoDrive;
    // False: the batch is checked against the journal, but a saved one is not recorded.
    bool zaznamenat = true;
};

// The journal the settings file names in [Denik] (Soubor, DnuZaplacenoDrive), or the default
// beside it. Never throws: settings that cannot be read give the defaults.
VolbyDeniku DenikPodleNastaveni(const std::string& cestaNastaveni);

// Each invoice order's source as the journal keeps it: the file, the invoice's number and who
// issued it, so the same invoice paid again is found even with another amount.
std::vector<ZdrojPrikazu> ZdrojeFaktur(const DavkaFaktur& davka);

// The journal of this run: the one the settings name, or the file the environment's HALVEK_DENIK
// names; "-" there: none (nothing checked against it, nothing recorded), for runs that must not
// remember. The window's and the converter's.
std::optional<VolbyDeniku> DenikBehu(const std::string& cestaNastaveni);

// The rows' keys as their check read them (a few dozen bytes a row), for the journal's question
// without reading the rows' texts again: the export's and the check's.
class KliceKontroly final : public DenikDavek::ZdrojKlicu {
public:
    explicit KliceKontroly(const std::vector<ZdrojPrikazu>& zdroje) : zdroje_(zdroje) {}
    // A row the check refuses nothing of (rows count from 0).
    void Pridej(std::size_t radek, const VysledekRadku& v);
    // Room for the keys of so many rows, made once instead of growing the list as it fills.
    void Rezervuj(std::size_t radku) { klice_.reserve(radku); }
    void Vycisti();
    // The row of the i-th key.
    std::size_t Radek(std::size_t i) const { return klice_[i].radek; }

    std::size_t Pocet() const override { return klice_.size(); }
    DenikDavek::KlicKontroly Klic(std::size_t i) const override;
    bool MaOtisky() const override { return true; }
    void Otisky(std::size_t od, std::size_t pocet, std::uint64_t* otisky) const override;
    bool MaFaktury() const override { return faktury_; }

private:
    struct KlicRadku {
        KlicPrikazu klic;
        std::int64_t halere = 0;
        std::size_t radek = 0;
    };
    const std::vector<ZdrojPrikazu>& zdroje_;
    std::vector<KlicRadku> klice_;
    bool faktury_ = false;
    mutable TextyKlice texty_; // what Klic hands out lives here until the next call
};

// The paid-before warnings of the rows whose keys these are, each naming its row. Throws
// ChybaDeniku.
std::vector<Nalez> ZaplacenoDriveKlicu(DenikDavek& denik, const KliceKontroly& klice,
                                       const Datum& dnes, int dni);

// The batch's check with the journal's word: every finding of ZkontrolujDavku, each order found
// paid before warned of among its row's findings.
struct KontrolaSDenikem {
    std::vector<Nalez> nalezy;
    std::size_t zaplacenoDrive = 0; // the warnings of the journal among them
    // When the journal could not be read: why (the check went on without it).
    std::optional<std::string> poznamka;
};
KontrolaSDenikem ZkontrolujDavkuSDenikem(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                         const Datum& splatnost, const Datum& dnes,
                                         const SeznamBank& banky, const VolbyDeniku& denik,
                                         const std::vector<ZdrojPrikazu>& zdroje = {});

// The same with a journal the caller keeps open between checks (the window checks on every
// edit): its filter of past orders stays in memory while the file is unchanged.
KontrolaSDenikem ZkontrolujDavkuSDenikem(DenikDavek& denik, int dni, const TabulkaPrikazu& tabulka,
                                         const Nastaveni& nastaveni, const Datum& splatnost,
                                         const Datum& dnes, const SeznamBank& banky,
                                         const std::vector<ZdrojPrikazu>& zdroje = {});

// The paid-before warnings of a table alone, read from its texts (no check run). Throws
// ChybaDeniku.
std::vector<Nalez> ZaplacenoDriveTabulky(DenikDavek& denik, const TabulkaPrikazu& tabulka,
                                         const std::vector<ZdrojPrikazu>& zdroje, const Datum& dnes,
                                         int dni);

// The batches recorded, the latest first; none when the journal does not exist yet (it is not
// made by asking). Throws ChybaDeniku.
std::vector<ZaznamDavky> HistorieDavek(const std::string& cestaDeniku);

// The statement in `cestaVypisu` matched with the journal's batches, the result kept in the
// journal. Throws Chyba naming the statement, ChybaDeniku.
struct ParovaniVypisu {
    VypisUctu vypis;
    VysledekParovani vysledek;
    // Each batch's orders, in the order of vysledek.davky (their states are there).
    std::vector<std::vector<PrikazDeniku>> prikazy;
};
ParovaniVypisu SparujVypis(const std::string& cestaDeniku, const std::string& cestaVypisu);

// A batch saved as bank files already on disk, recorded with the orders read back from the files:
// what the window records when the user changed the file's lines before saving it. Never throws
// (as ZaznamenejUlozenouDavku).
ZaznamExportu ZaznamenejSouboryABO(const std::string& cestaDeniku,
                                   const std::vector<std::string>& soubory,
                                   const Nastaveni& nastaveni, const Datum& splatnost,
                                   const Datum& dnes = Dnes());

// A recorded batch's orders as the rows of a table, as the user would type them (the amount
// "1234,50"), with where each came from; nullopt when there is no such batch (or no journal).
// Throws ChybaDeniku.
struct PrikazyZDeniku {
    TabulkaPrikazu tabulka;
    std::vector<ZdrojPrikazu> zdroje;
};
std::optional<PrikazyZDeniku> PrikazyDavky(const std::string& cestaDeniku, std::int64_t davka);

// Removes a batch's record, never its files; false when there was none. Throws ChybaDeniku.
bool OdstranZaznamDavky(const std::string& cestaDeniku, std::int64_t davka);

} // namespace halvek
