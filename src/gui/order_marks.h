#pragma once

#include "bank_codes.h"
#include "big_memory.h"
#include "order_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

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
    // Rows by the hash of their payment, several rows to a hash: open addressing in one array,
    // so a million rows take no node each.
    class RadkyPodleOtisku {
    public:
        void Vycisti();
        // Room for this many rows in all, so that adding them moves nothing.
        void Rezervuj(std::size_t pocet);
        void Pridej(std::uint64_t otisk, std::size_t radek);
        void Odeber(std::uint64_t otisk, std::size_t radek);
        // Asks the processor for the slot of this hash ahead of its use.
        void Predcti(std::uint64_t otisk) const {
            if (!polozky_.empty()) {
                const Polozka* p = &polozky_[Znacka(otisk) & (polozky_.size() - 1)];
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
                // GCC drops __builtin_prefetch here.
                asm volatile("prefetcht0 %0" : : "m"(*p));
#elif defined(__GNUC__) || defined(__clang__)
                __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
                _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
                static_cast<void>(p);
#endif
            }
        }
        // Calls f(row) for each row with this hash, and for the rare row whose hash only
        // shares its top 32 bits.
        template <class F> void ProKazdy(std::uint64_t otisk, F f) const {
            if (polozky_.empty()) {
                return;
            }
            const std::size_t maska = polozky_.size() - 1;
            const std::uint32_t znacka = Znacka(otisk);
            for (std::size_t i = znacka & maska; polozky_[i].radek != Prazdna;
                 i = (i + 1) & maska) {
                if (polozky_[i].znacka == znacka && polozky_[i].radek != Smazana) {
                    f(static_cast<std::size_t>(polozky_[i].radek));
                }
            }
        }

    private:
        static constexpr std::uint32_t Prazdna = 0xFFFFFFFF;
        static constexpr std::uint32_t Smazana = 0xFFFFFFFE;
        // The top 32 bits of the hash choose the slot and tell nearly all rows apart.
        static std::uint32_t Znacka(std::uint64_t otisk) {
            return static_cast<std::uint32_t>(otisk >> 32);
        }
        struct Polozka {
            std::uint32_t znacka = 0;
            std::uint32_t radek = Prazdna;
        };
        void Zvetsi(std::size_t pocet);
        void Vloz(Polozka p);

        std::vector<Polozka, AlokatorVelkych<Polozka>> polozky_;
        std::size_t pocet_ = 0;
        std::size_t obsazeno_ = 0; // with the deleted ones, which end no search
    };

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

    std::vector<Radek, AlokatorVelkych<Radek>> radky_;
    RadkyPodleOtisku podleOtisku_;
    // Rows copied out of the table for the checks, kept so their strings keep their memory.
    mutable RadekPrikazu prvni_;
    mutable RadekPrikazu druhy_;
    std::size_t chyby_ = 0;
    std::size_t upozorneni_ = 0;
    const SeznamBank* banky_ = &SeznamBank::Vestaveny();
};

// "2 chyby, 1 upozornění"
std::string PopisPoctu(std::size_t chyby, std::size_t upozorneni);

} // namespace halvek::gui
