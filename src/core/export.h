#pragma once

#include "checks.h"
#include "date.h"
#include "order_table.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

struct ChybaExportu {
    enum class Druh {
        PrazdnaTabulka, // a plain message
        Zaznam,         // an order row; `radek` is its number as the user sees it
        Celkem,         // the sum of the orders
        Nastaveni,      // the user's settings
        Splatnost,      // the due date
    };
    Druh druh;
    std::size_t radek = 0;
    std::string zprava;
};

// The checks before export, a row at a time, in their order of precedence: the three checks
// every order must pass, over all rows, come before any field that does not fit or the sum;
// the settings and the due date come last.
class KontrolaExportu {
public:
    // True when this row and every row before it pass; then `halere` is the row's amount.
    bool Radek(const RadekPrikazu& r, std::int64_t& halere);
    // Once every row was given: the refusal, if any.
    std::optional<ChybaExportu> Odmitnuti(const Nastaveni& nastaveni, const Datum& splatnost) const;
    std::size_t PocetRadku() const { return pocet_; }
    // In hellers, of the rows that passed.
    std::int64_t Celkem() const { return celkem_; }

private:
    std::size_t pocet_ = 0;
    std::optional<Nalez> zakladni_;         // the first of the three checks that failed
    std::optional<ChybaExportu> chybaPoli_; // the first field that does not fit, or the sum
    std::int64_t celkem_ = 0;
};

// The checks before export over the whole table; the first failing one is returned.
std::optional<ChybaExportu> ZkontrolujExport(const TabulkaPrikazu& tabulka,
                                             const Nastaveni& nastaveni, const Datum& splatnost);

// The ABO lines for rows that passed the checks, each amount normalised to Amount text first.
std::vector<std::string> VytvorRadkyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                        const Datum& datum);

// The file's bytes: code page 1250 ("?" for what it cannot hold), CR LF after every line,
// no byte-order mark.
std::string BajtySouboruABO(const std::vector<std::string>& radky);

// The file's bytes for rows that passed the checks, written in one pass: the same bytes as
// BajtySouboruABO(VytvorRadkyABO(...)).
std::string BajtyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& datum);

// The item line of a row that passed the checks, as BajtyABO writes it.
void PridejPolozkuABO(std::string& cil, const Nastaveni& nastaveni, const RadekPrikazu& r);

// The bytes of the lines before the items (`hlavicka`) or after them, in a batch of several
// orders whose amounts make `halere`. The lines before have the same length for every total that
// fits the file.
std::string RamecABO(const Nastaveni& nastaveni, const Datum& datum, std::int64_t halere,
                     bool hlavicka);

// Writes those bytes atomically; throws Chyba naming the file and the reason.
void UlozSouborABO(const std::string& cesta, const std::vector<std::string>& radky);

// A file the program reads, which the ABO file may not replace: the orders' own file, the
// settings, the bank list. `jimJe` says what it is, as in "je zároveň vstupním souborem".
struct CtenyNeprepsat {
    std::string cesta;
    const char* jimJe;
};

// The message when `cil` is one of `ctene` (whatever links or names lead to it); else nullopt.
std::optional<std::string> CilJeCtenySoubor(const std::string& cil,
                                            const std::vector<CtenyNeprepsat>& ctene);

} // namespace halvek
