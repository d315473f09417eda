#pragma once

#include "core/checks/bank_codes.h"
#include "core/checks/checks.h"
#include "core/files/settings.h"
#include "core/model/order_table.h"
#include "core/text/date.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

struct ChybaExportu {
    enum class Druh {
        PrazdnaTabulka, // a plain message
        Zaznam,         // an order row; `radek` is its number as the user sees it
        Celkem,         // the sum of the orders
        Nastaveni,      // the user's settings
        Splatnost,      // the due date
        Vstup,          // the bank file the batch was read from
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
    // True when this row and every row before it pass; then `v` has the row's amount and key,
    // and `upozorneni` (cleared first) the row's warnings, field by field, with their words
    // when `sTexty`, and then an earlier row that pays the same.
    bool Radek(const PohledRadku& r, const SeznamBank& banky, std::vector<Nalez>& upozorneni,
               VysledekRadku& v, bool sTexty = true);
    // Once every row was given: the refusal, if any.
    std::optional<ChybaExportu> Odmitnuti(const Nastaveni& nastaveni, const Datum& splatnost) const;
    std::size_t PocetRadku() const { return pocet_; }

private:
    std::size_t pocet_ = 0;
    std::optional<Nalez> zakladni_;         // the first of the three checks that failed
    std::optional<ChybaExportu> chybaPoli_; // the first field that does not fit, or the sum
    // The rows before a refusal, each with its findings and an earlier row paying the same.
    KontrolaDavky davka_;
};

// The file's bytes of text lines as the preview holds them (lines end in CR LF, LF or CR):
// control characters as spaces, code page 1250 ("?" for what it cannot hold), CR LF after
// every line, no byte-order mark.
std::string BajtySouboruABO(std::string_view text);

// The item line of a row that passed the checks, in the file's bytes, with what the check read
// of it: its amount in hellers, so the line carries what the header's total counts, and whether
// its message keeps every character.
void PridejPolozkuABO(std::string& cil, const Nastaveni& nastaveni, const PohledRadku& r,
                      const VysledekRadku& v);

// The file's bytes of a batch of one order, which has a layout of its own.
std::string BajtyJednohoPrikazu(const Nastaveni& nastaveni, const Datum& datum,
                                const PohledRadku& r);

// The bytes of the lines before the items (`hlavicka`) or after them, in a batch of several
// orders whose amounts make `halere`. The lines before have the same length for every total that
// fits the file.
std::string RamecABO(const Nastaveni& nastaveni, const Datum& datum, std::int64_t halere,
                     bool hlavicka);

// Writes the bytes of those lines atomically; throws Chyba naming the file and the reason.
void UlozSouborABO(const std::string& cesta, std::string_view text);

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
