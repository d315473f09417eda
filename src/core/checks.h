#pragma once

#include "account.h"
#include "bank_codes.h"
#include "date.h"
#include "order_table.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvek {

enum class Zavaznost {
    Chyba,      // the export refuses the batch
    Upozorneni, // the bank may refuse it; the export goes on
};

inline constexpr const char* ZpravaPrazdneTabulky =
    "Tabulka neobsahuje ani jeden záznam. Není co exportovat.";

// One problem of a batch.
struct Nalez {
    Zavaznost zavaznost = Zavaznost::Chyba;
    std::size_t zaznam = 0; // the row as the user sees it; 0 for the settings or the batch
    int pole = 0;           // the field 1 to 7; 0 when the problem is not one field's
    std::string duvod;      // Czech, without the row and the field
    std::string veta;       // the whole sentence the export shows when it refuses
};

// "záznam 12, číslo účtu: …", "nastavení: …" or "datum splatnosti: …", one line.
std::string PopisNalezu(const Nalez& n);

// The field's name as the messages use it ("číslo účtu", "částka", …).
const char* NazevPole(int pole);

// Amount text as normalised for the file, in hellers; -1 when it does not fit the file's field.
std::int64_t HalereProSoubor(const std::string& upravenaCastka);

// HalereProSoubor(UpravCastku(castka)), a plain amount read once.
std::int64_t HalereCastky(std::string_view castka);

// The three checks every order must pass first: an account, a bank code, an amount above 0.
// Returns the refusal of the first that fails.
std::optional<Nalez> PrvniZakladniChyba(const RadekPrikazu& r, std::size_t zaznam);

// Whether the row's fields fit the file as they are; on success `halere` is the amount.
// Returns the refusal of the first field that does not fit.
std::optional<Nalez> PrvniChybaPoli(const RadekPrikazu& r, std::size_t zaznam,
                                    std::int64_t& halere);

// The sum of the batch in hellers must fit its field.
std::optional<Nalez> ChybaSouctu(std::int64_t celkemHaleru);

// Settings the file cannot carry.
std::optional<Nalez> ChybaNastaveni(const Nastaveni& n);

// A due date the file cannot carry: it holds the year in two digits, so only 2000 to 2099.
std::optional<Nalez> ChybaSplatnosti(const Datum& splatnost);

// Every problem of one row, field by field: refusals and warnings. Appends to `nalezy`;
// true when the export refuses nothing of the row, and then `halere` is its amount. Without
// `sTexty` the warnings come without their words (the many a batch may have cost time), for a
// caller that needs only their fields and severity.
bool ZkontrolujRadekVse(const RadekPrikazu& r, std::size_t zaznam, const SeznamBank& banky,
                        std::vector<Nalez>& nalezy, std::int64_t& halere, bool sTexty = true);

// Two orders with the same key and the same amount pay the same: account, bank code and
// variable symbol as the writer writes them (zeros on the left are padding).
struct KlicPrikazu {
    CastiUctu ucet;
    std::uint32_t kod = 0;
    std::uint64_t variabilniSymbol = 0;
    auto operator<=>(const KlicPrikazu&) const = default;
};
// Only for a row the export refuses nothing of.
KlicPrikazu KlicDuplicity(const RadekPrikazu& r);

// A hash of the key and the amount in hellers, for finding the same payment among many rows.
std::uint64_t OtiskPlatby(const KlicPrikazu& klic, std::int64_t halere);

// A warning of a row whose payment an earlier row makes already.
Nalez NalezDuplicity(std::size_t zaznam, std::size_t jinyZaznam);

// Finds the rows that pay what an earlier row pays: the same key and amount. Keeps 24 bytes a
// row, not the rows, and compares them exactly.
class HledaniDuplicit {
public:
    // For rows the export refuses nothing of.
    void Pridej(const KlicPrikazu& klic, std::int64_t halere, std::size_t zaznam);
    // Each row (as the user numbers them) that pays what an earlier one does, with the first
    // such row; in the order of the rows.
    std::vector<std::pair<std::size_t, std::size_t>> Duplicity();

    struct Zaznam {
        std::uint64_t ucet;   // prefix and number, 16 digits
        std::uint64_t zbytek; // variable symbol and bank code, 14 digits; the amount's top bits
        std::uint32_t halere; // the amount's low 32 bits
        std::uint32_t radek;
    };

private:
    static constexpr std::size_t VelikostBloku = std::size_t{1} << 16;
    // In blocks: growing never copies what is kept.
    std::vector<std::vector<Zaznam>> bloky_;
};

// The warnings of one row the export refuses nothing of, field by field; returns its key.
KlicPrikazu UpozorneniRadku(const RadekPrikazu& r, std::size_t zaznam, const SeznamBank& banky,
                            std::vector<Nalez>& nalezy);

// Warnings about the batch rather than one row.
std::vector<Nalez> UpozorneniNastaveni(const Nastaveni& n);
std::vector<Nalez> UpozorneniSplatnosti(const Datum& splatnost, const Datum& dnes);

// The warnings of a batch the export refuses nothing of, in the order of ZkontrolujDavku.
std::vector<Nalez> UpozorneniDavky(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                   const Datum& splatnost, const Datum& dnes,
                                   const SeznamBank& banky);

// Every problem of the batch in the order the user reads them: rows first, then the sum, the
// settings and the due date.
std::vector<Nalez> ZkontrolujDavku(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                   const Datum& splatnost, const Datum& dnes,
                                   const SeznamBank& banky);

} // namespace halvek
