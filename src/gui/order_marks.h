#pragma once

#include "bank_codes.h"
#include "order_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvek::gui {

enum class Znacka : std::uint8_t { Zadna = 0, Upozorneni = 1, Chyba = 2 };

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
    // One row changed. Returns the first and last row whose marks may have changed.
    std::pair<std::size_t, std::size_t> Zmena(const TabulkaPrikazu& tabulka, std::size_t radek);

    Znacka ZnackaBunky(std::size_t radek, int pole) const;
    // The cell's messages, one a line; for a bank code also the bank's name. Empty when none.
    std::string PopisBunky(const TabulkaPrikazu& tabulka, std::size_t radek, int pole) const;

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
        std::uint64_t otisk = 0;
    };

    void Oznac(const TabulkaPrikazu& tabulka, std::size_t radek);
    void Zapocti(const Radek& r, int znamenko);
    // Sets `duplicita` of every row with this hash; returns the range of those rows.
    std::pair<std::size_t, std::size_t> OznacDuplicity(const TabulkaPrikazu& tabulka,
                                                       std::uint64_t otisk);
    bool StejnaPlatba(const TabulkaPrikazu& tabulka, std::size_t a, std::size_t b) const;
    long PrvniStejna(const TabulkaPrikazu& tabulka, std::size_t radek) const;

    std::vector<Radek> radky_;
    std::unordered_multimap<std::uint64_t, std::size_t> podleOtisku_;
    std::size_t chyby_ = 0;
    std::size_t upozorneni_ = 0;
    const SeznamBank* banky_ = &SeznamBank::Vestaveny();
};

// "2 chyby, 1 upozornění"
std::string PopisPoctu(std::size_t chyby, std::size_t upozorneni);

} // namespace halvek::gui
