#pragma once

#include "core/checks/checks.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/files/settings.h"
#include "core/journal/journal.h"
#include "core/model/order_table.h"
#include "core/text/date.h"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The journal as the batch layer uses it: its settings, the orders of a table as the journal
// keeps them, a saved batch recorded without ever costing its files, and the paid-before
// warnings of a batch being checked.

class IniSoubor;

// The journal's settings, in their own section of the settings file.
inline constexpr const char* SekceDeniku = "Denik";
struct NastaveniDeniku {
    std::string soubor; // empty: NazevSouboruDeniku beside the settings file
    std::int32_t dnuZaplacenoDrive = VychoziDnuZaplacenoDrive;
};
// A missing or unreadable value gives the default; a window of days outside 1 to 3650 too.
NastaveniDeniku CtiNastaveniDeniku(const IniSoubor& ini);
void ZapisNastaveniDeniku(IniSoubor& ini, const NastaveniDeniku& n);
// The journal's file: the one set, or the default beside the settings file `cestaNastaveni`.
std::string CestaDenikuPro(const NastaveniDeniku& n, const std::string& cestaNastaveni);

// Where an order came from, where the batch layer knows it.
struct ZdrojPrikazu {
    std::string soubor;
    std::string faktura;
    std::string dodavatel;
};

// The table's orders as the journal keeps them: the texts as the cells hold them, the amount in
// hellers as the export reads it (-1 when it cannot: such an order is never equal to one paid),
// an account given as an IBAN as its account and bank code. `zdroje` by row, shorter or empty
// where unknown.
std::vector<PrikazDeniku> PrikazyDeniku(const TabulkaPrikazu& tabulka,
                                        const std::vector<ZdrojPrikazu>& zdroje = {});
// One row so, with its source where known.
PrikazDeniku PrikazZRadku(const PohledRadku& r, const ZdrojPrikazu* zdroj = nullptr);

// The batch as saved into `soubory` (already on disk: each file's SHA-256 is read back from it).
// Throws Chyba naming a file that cannot be read.
NovaDavka DavkaKZaznamu(const std::vector<std::string>& soubory, const Nastaveni& nastaveni,
                        const Datum& splatnost, std::vector<PrikazDeniku> prikazy);

// What became of recording a saved batch. The files are written whatever it says.
struct ZaznamExportu {
    std::optional<std::int64_t> davka; // its id, when recorded
    // For the user, when something is to be said: why the batch was not recorded, or that a
    // damaged journal was set aside and a new one started.
    std::optional<std::string> zprava;
};

// Records a batch whose files are safely on disk, in one transaction; never throws. A damaged
// journal is moved aside (never overwritten) and the batch recorded into a new one; a locked, a
// read-only or a newer journal, a full disk, a file that cannot be read: not recorded, and said
// why.
ZaznamExportu ZaznamenejUlozenouDavku(const std::string& cestaDeniku,
                                      const std::vector<std::string>& soubory,
                                      const Nastaveni& nastaveni, const Datum& splatnost,
                                      const std::vector<PrikazDeniku>& prikazy,
                                      const Datum& dnes = Dnes());

// The paid-before warnings of a batch being checked, as the checks' findings (warnings of the
// row, in the order of the rows): an order equal to one exported within `dni` days before
// `dnes` ("zaplaceno už 3. 12. 2026 v dávce davka.abo"), an invoice (number and supplier)
// exported before with whatever amount. Throws ChybaDeniku.
std::vector<Nalez> UpozorneniZaplacenoDrive(DenikDavek& denik,
                                            const std::vector<PrikazDeniku>& prikazy,
                                            const Datum& dnes, int dni = VychoziDnuZaplacenoDrive);

// The same for the table being checked, its rows read where they lie (no copy of a large batch's
// texts), with their sources by row as PrikazyDeniku takes them.
std::vector<Nalez> UpozorneniZaplacenoDrive(DenikDavek& denik, const TabulkaPrikazu& tabulka,
                                            const std::vector<ZdrojPrikazu>& zdroje,
                                            const Datum& dnes, int dni = VychoziDnuZaplacenoDrive);

// The same for orders handed over as a source of keys (the export's, read from the check's keys).
std::vector<Nalez> UpozorneniZaplacenoDrive(DenikDavek& denik, const DenikDavek::ZdrojKlicu& zdroj,
                                            const Datum& dnes, int dni = VychoziDnuZaplacenoDrive);

// The same from the journal's file; never throws: when the journal cannot be read, no warnings
// and `poznamka` says why (the check goes on without it). A journal not yet made has nothing.
std::vector<Nalez> UpozorneniZaplacenoDrive(const std::string& cestaDeniku,
                                            const std::vector<PrikazDeniku>& prikazy,
                                            const Datum& dnes, int dni,
                                            std::optional<std::string>& poznamka);
std::vector<Nalez> UpozorneniZaplacenoDrive(const std::string& cestaDeniku,
                                            const TabulkaPrikazu& tabulka,
                                            const std::vector<ZdrojPrikazu>& zdroje,
                                            const Datum& dnes, int dni,
                                            std::optional<std::string>& poznamka);

// A batch of the history as one line, its columns separated by tabs: the id, when, the files'
// names, the kind, the due date, the count, the total and the state ("12\t2026-12-03 14:05\t
// davka.abo\tplatby\t4. 12. 2026\t3 příkazy\t1234,50 Kč\tzaplacena").
std::string RadekHistorie(const ZaznamDavky& davka);

// The journal's findings `krok` gives; never throws: a journal that cannot be asked is said in
// `poznamka` (cleared first), and nothing is returned, so the check goes on without it.
template <class Krok>
std::vector<Nalez> NalezyDenikuBezVyjimky(std::optional<std::string>& poznamka, Krok&& krok) {
    poznamka.reset();
    try {
        return krok();
    } catch (const std::bad_alloc&) {
        poznamka = "Deník dávek nelze prohledat: nedostatek paměti. Dřívější platby nejsou "
                   "zkontrolovány.";
    } catch (const std::exception& e) {
        poznamka = TextChyby(e) + " Dřívější platby nejsou zkontrolovány.";
    }
    return {};
}

// `krok` run with the journal at `cestaDeniku` opened, when there is one, as above.
template <class Krok>
std::vector<Nalez> SDenikemBezVyjimky(const std::string& cestaDeniku,
                                      std::optional<std::string>& poznamka, Krok&& krok) {
    poznamka.reset();
    if (!SouborExistuje(cestaDeniku)) {
        return {};
    }
    return NalezyDenikuBezVyjimky(poznamka, [&] {
        DenikDavek denik(cestaDeniku);
        return krok(denik);
    });
}

} // namespace halvek
