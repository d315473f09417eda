#pragma once

#include "core/checks/account.h"
#include "core/checks/bank_codes.h"
#include "core/files/settings.h"
#include "core/model/order_table.h"
#include "core/text/date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
    bool zakladni = false;  // one of the three checks every order must pass first
};

// "záznam 12, číslo účtu: …", "nastavení: …" or "datum splatnosti: …", one line.
std::string PopisNalezu(const Nalez& n);

// The field's name as the messages use it ("číslo účtu", "částka", …).
const char* NazevPole(int pole);

// The three checks every order must pass first: an account, a bank code, an amount above 0.
// Returns the refusal of the first that fails.
std::optional<Nalez> PrvniZakladniChyba(const PohledRadku& r, std::size_t zaznam);

// The sum of the batch in hellers must fit its field.
std::optional<Nalez> ChybaSouctu(std::int64_t celkemHaleru);

// The value of the settings a finding is about.
enum class PoleNastaveni {
    NazevKlienta,
    CisloKlienta,
    CisloUctu,
    SmerovyKod,
    DruhDat,
    MaxPrikazuVSouboru
};
struct NalezNastaveni {
    PoleNastaveni pole;
    Nalez nalez;
};

// Every problem of the settings, each with its value, for the settings dialog to mark: the
// refusals in the order the export reports them, then the warnings (a client account that fails
// the checksum, a client name the header carries otherwise than typed, cut at its 20 characters
// or with lower-case letters or "@", which Česká spořitelna does not take there; a client
// number other than zeros for a bank that assigns none).
std::vector<NalezNastaveni> ZkontrolujNastaveni(const Nastaveni& n);

// Settings the file cannot carry: the first refusal of ZkontrolujNastaveni.
std::optional<Nalez> ChybaNastaveni(const Nastaveni& n);

// A due date the file cannot carry: it holds the year in two digits, so only 2000 to 2099.
std::optional<Nalez> ChybaSplatnosti(const Datum& splatnost);

// Two orders with the same key and the same amount pay the same: account, bank code and
// variable symbol as the writer writes them (zeros on the left are padding).
struct KlicPrikazu {
    CastiUctu ucet;
    std::uint32_t kod = 0;
    std::uint64_t variabilniSymbol = 0;
    auto operator<=>(const KlicPrikazu&) const = default;
};

// What the checks of one row found besides the findings.
struct VysledekRadku {
    bool bezChyby = false;       // the export refuses nothing of the row
    std::int64_t halere = 0;     // its amount for the file, when bezChyby
    KlicPrikazu klic;            // its payment's key, when bezChyby
    bool zpravaBezZtrat = false; // its message keeps every character (only the clearing's)
};

// Every problem of one row, field by field: refusals (the three first checks marked `zakladni`)
// and warnings, appended to `nalezy`; each field is read once. Without `sTexty` the warnings
// come without their words (the many a batch may have cost time), for a caller that needs only
// their fields and severity.
VysledekRadku ZkontrolujRadek(const PohledRadku& r, std::size_t zaznam, const SeznamBank& banky,
                              std::vector<Nalez>& nalezy, bool sTexty = true);

// A warning of a row whose payment an earlier row makes already.
Nalez NalezDuplicity(std::size_t zaznam, std::size_t jinyZaznam);

// The rows that pay the same: the same key and amount, compared exactly. Keeps 24 bytes a row
// and a table of hashes over the payments, each payment's rows linked from its earliest, so rows
// can be added and taken away in any order (the window's edits) and each asked at once for the
// earliest row that pays what it pays, however many do.
class RejstrikPlateb {
public:
    struct Pridani {
        std::optional<std::size_t> prvniStejna; // the earliest row before it paying the same
        std::optional<std::size_t> bylPrvni;    // the earliest row paying the same until it came
    };
    // A row the export refuses nothing of; rows count from 0.
    Pridani Pridej(std::size_t radek, const KlicPrikazu& klic, std::int64_t halere);
    // When the row was the earliest of several, returns the earliest of the rest.
    std::optional<std::size_t> Odeber(std::size_t radek);
    // Asks the processor for the place of this payment ahead of adding it: a caller that checks
    // the next row meanwhile does not wait for memory.
    void Predcti(const KlicPrikazu& klic, std::int64_t halere) const;
    void Vycisti();

    // The earliest row before `radek` that pays what it pays.
    std::optional<std::size_t> PrvniStejna(std::size_t radek) const;

private:
    struct Zaznam {
        std::uint64_t ucet = Zadny; // prefix and number, 16 digits; Zadny: no row here
        std::uint64_t zbytek = 0;   // variable symbol and bank code, 14 digits; the amount's top
        std::uint32_t halere = 0;   // the amount's low 32 bits
        std::uint32_t dalsi = 0;    // the next row (+ 1) paying the same, 0 for none
        bool StejnaPlatba(const Zaznam& z) const {
            return ucet == z.ucet && zbytek == z.zbytek && halere == z.halere;
        }
    };
    static constexpr std::uint64_t Zadny = ~std::uint64_t{0};
    static constexpr std::uint32_t Prazdny = 0;
    static constexpr std::uint32_t Smazany = ~std::uint32_t{0};
    // Small enough that the last block, zeroed whole, costs few pages beyond the rows in it.
    static constexpr std::size_t VelikostBloku = std::size_t{1} << 12;

    // Each payment's earliest row (+ 1), with the top half of its hash: that half chooses the
    // place and tells nearly all payments apart without reading their rows.
    struct Slot {
        std::uint32_t znacka = 0;
        std::uint32_t radek = Prazdny;
    };

    static std::uint64_t Otisk(const Zaznam& z);
    static Zaznam ZaznamPlatby(const KlicPrikazu& klic, std::int64_t halere);
    bool Ma(std::size_t radek) const {
        return radek / VelikostBloku < bloky_.size() && Z(radek).ucet != Zadny;
    }
    const Zaznam& Z(std::size_t radek) const {
        return bloky_[radek / VelikostBloku][radek % VelikostBloku];
    }
    Zaznam& Z(std::size_t radek) { return bloky_[radek / VelikostBloku][radek % VelikostBloku]; }
    // The slot of the payment's earliest row, or the free slot where it would go.
    std::size_t Najdi(const Zaznam& z, std::uint64_t otisk) const;
    void Vloz(Slot s);
    void Zvetsi(std::size_t pocet);

    // Per row, in blocks: growing never copies what is kept.
    std::vector<std::vector<Zaznam>> bloky_;
    // At most half full, the deleted ones counted.
    std::vector<Slot> sloty_;
    std::size_t pocet_ = 0;
    std::size_t obsazeno_ = 0;
};

// The checks of a batch a row at a time, as the check, the export and the window's first reading
// of a table all make them: each row's findings field by field, then an earlier row that pays the
// same, and the sum of the rows without an error.
class KontrolaDavky {
public:
    // Checks the next row (the first is record 1): its findings appended to `nalezy`, words
    // only with `sTexty` (an earlier row paying the same always with them).
    VysledekRadku Radek(const PohledRadku& r, const SeznamBank& banky, std::vector<Nalez>& nalezy,
                        bool sTexty = true);
    std::size_t PocetRadku() const { return pocet_; }
    // In hellers, of the rows without an error; past the file's limit only past it.
    std::int64_t Celkem() const { return celkem_; }
    // The refusal of a sum the file cannot hold.
    std::optional<Nalez> ChybaCelkem() const { return ChybaSouctu(celkem_); }

private:
    std::size_t pocet_ = 0;
    std::int64_t celkem_ = 0;
    RejstrikPlateb platby_;
};

// Warnings about the batch rather than one row. Those of the settings only when the settings
// have no refusal.
std::vector<Nalez> UpozorneniNastaveni(const Nastaveni& n);
// The due date in the past, on a weekend or a public holiday, or further ahead than banks take
// it: a year for payments, a month for collections (`druhDat` 1).
std::vector<Nalez> UpozorneniSplatnosti(const Datum& splatnost, const Datum& dnes, int druhDat = 0);
// More orders than the client's bank takes in one file.
std::optional<Nalez> UpozorneniPoctu(const Nastaveni& nastaveni, std::size_t pocetPrikazu);
// All of these, in the order the user reads them, after the rows'.
std::vector<Nalez> UpozorneniDavky(const Nastaveni& nastaveni, const Datum& splatnost,
                                   const Datum& dnes, std::size_t pocetPrikazu);

// Every problem of the batch in the order the user reads them: each row's in the order of its
// fields and then an earlier row that pays the same; then the sum, the settings and the due date,
// and the warnings about them.
// `poRadku`, when given, is told what the check read of each row (its key and amount), for a
// caller that asks more of the rows without reading them again (the journal).
std::vector<Nalez>
ZkontrolujDavku(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& splatnost,
                const Datum& dnes, const SeznamBank& banky,
                const std::function<void(std::size_t radek, const VysledekRadku& v)>& poRadku = {});

} // namespace halvek
