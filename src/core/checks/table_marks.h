#pragma once

#include "core/checks/bank_codes.h"
#include "core/checks/checks.h"
#include "core/model/order_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// ZaplacenoDrive is never a check's: the window gives it to an order the journal of exported
// batches knows as paid before.
enum class Znacka : std::uint8_t { Zadna = 0, Upozorneni = 1, Chyba = 2, ZaplacenoDrive = 3 };

// The marks of the order table's cells: what the export would refuse (errors) and what the
// bank may refuse (warnings). They follow the table row by row, so an edit costs one row and
// the few rows that pay the same.
class ZnackyTabulky {
public:
    // The list of bank codes to check against; the built-in one until this is called.
    void NastavSeznamBank(const SeznamBank& banky) { banky_ = &banky; }
    const SeznamBank& Banky() const { return *banky_; }

    // The whole table anew.
    void Prepocitej(const TabulkaPrikazu& tabulka);
    // Rows appended from `od` on.
    void Pridej(const TabulkaPrikazu& tabulka, std::size_t od);
    // The rows from `od` on were taken away. The rows before them keep their marks: none of
    // them paid the same as an earlier row because of a later one.
    void OdeberKonec(std::size_t od);
    // Rows `od` to `od + pocet - 1` were taken away, or are new in the table. The other rows
    // keep what their checks found; which rows pay the same is known again only after
    // PreradPlatby.
    void Odeber(std::size_t od, std::size_t pocet);
    void Vloz(const TabulkaPrikazu& tabulka, std::size_t od, std::size_t pocet);
    // Every row's payment put in its place anew, after rows moved: a row pays the same as an
    // earlier one by their places. Cheaper than checking every row again.
    void PreradPlatby();
    // One row changed. Returns the first and last row whose marks may have changed.
    std::pair<std::size_t, std::size_t> Zmena(const TabulkaPrikazu& tabulka, std::size_t radek);

    Znacka ZnackaBunky(std::size_t radek, int pole) const;
    // The cell's messages, one a line; for a bank code also the bank's name. Empty when none.
    std::string PopisBunky(const TabulkaPrikazu& tabulka, std::size_t radek, int pole) const;

    // The row's amount in hellers as the export writes it; false when the export refuses
    // something of the row, and then the amount is not known here.
    bool Halere(std::size_t radek, std::int64_t& halere) const {
        if (radek >= radky_.size() || !radky_[radek].porovnatelny) {
            return false;
        }
        halere = radky_[radek].halere;
        return true;
    }

    std::size_t PocetChyb() const { return chyby_; }
    std::size_t PocetUpozorneni() const { return upozorneni_; }

    // The first marked row after `radek`, from the top again after the last; -1 when none.
    long DalsiOznaceny(long radek) const;

private:
    struct Radek {
        std::uint16_t pole = 0;    // two bits a field: its Znacka
        bool porovnatelny = false; // the export refuses nothing of it
        bool duplicita = false;    // an earlier row pays the same
        std::int64_t halere = 0;
    };

    // The row's marks and its payment's key, not yet among the payments.
    Radek Zkontroluj(const TabulkaPrikazu& tabulka, std::size_t radek, KlicPrikazu& klic) const;
    // Puts the row's marks and payment in place. Returns the row that stopped being the
    // earliest to pay what this one pays.
    std::optional<std::size_t> Zarad(std::size_t radek, Radek z, const KlicPrikazu& klic);
    std::optional<std::size_t> Oznac(const TabulkaPrikazu& tabulka, std::size_t radek);
    void Zapocti(const Radek& r, int znamenko);
    // Whether an earlier row pays what this one does may have changed.
    void ObnovDuplicitu(std::size_t radek);

    std::vector<Radek> radky_;
    // Each row's payment, for the rows the export takes (porovnatelny), so that the payments
    // can be put in place again without checking the rows.
    std::vector<KlicPrikazu> klice_;
    RejstrikPlateb platby_;
    std::size_t chyby_ = 0;
    std::size_t upozorneni_ = 0;
    const SeznamBank* banky_ = &SeznamBank::Vestaveny();
};

// "2 chyby, 1 upozornění"
std::string PopisPoctu(std::size_t chyby, std::size_t upozorneni);

} // namespace halvek
