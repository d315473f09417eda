#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace halvek {

// The seven fields of an order, numbered as the table's columns.
enum Pole : int {
    PoleCisloUctu = 1,
    PoleSmerovyKod = 2,
    PoleCastka = 3,
    PoleVariabilniSymbol = 4,
    PoleKonstantniSymbol = 5,
    PoleSpecifickySymbol = 6,
    PoleZprava = 7,
};
inline constexpr int PocetPoli = 7;

using RadekPrikazu = std::array<std::string, PocetPoli>;

// The orders as data: rows of seven texts. Rows are numbered from 0 here; the user sees
// the row number + 1. Appending adds an empty row whose fields are then written one by one.
class TabulkaPrikazu {
public:
    std::size_t PocetRadku() const { return radky_.size(); }
    bool JePrazdna() const { return radky_.empty(); }

    void Vycisti() { radky_.clear(); }

    // Appends an empty row and returns its index.
    std::size_t PridejRadek();

    // Writes column 1 to 7 of a row; any other column or row is an out-of-range error
    // (ChybaRozsahu) that leaves everything written before it in place.
    void Zapis(std::size_t radek, int sloupec, std::string text);

    const std::string& Pole(std::size_t radek, int sloupec) const;
    const RadekPrikazu& Radek(std::size_t radek) const { return radky_.at(radek); }
    const std::vector<RadekPrikazu>& Radky() const { return radky_; }

    void Rezervuj(std::size_t pocet) { radky_.reserve(pocet); }

    // Keeps the first `pocet` rows.
    void Zkrat(std::size_t pocet) {
        if (pocet < radky_.size()) {
            radky_.resize(pocet);
        }
    }

    // Moves all rows of another table to the end of this one.
    void Pripoj(TabulkaPrikazu&& jina);

private:
    std::vector<RadekPrikazu> radky_;
};

} // namespace halvek
