#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvek {

// The one reading of an amount cell in hellers, for the checks, the file and the window's total.

// The value of UpravCastku's Amount text of the cell, in hellers, signed; nullopt when its
// digits do not fit 64 bits (HodnotaCastky then gives the value).
std::optional<std::int64_t> HalereCastky(std::string_view castka);

// The hellers the file's amount field carries: HalereCastky when it is 0 to 12 digits, else -1.
std::int64_t HalereProSoubor(std::string_view castka);
inline std::int64_t HalereProSoubor(std::int64_t halere) {
    // Amount text has no zeros on the left, so 12 digits are the values below 10^12.
    return halere >= 0 && halere < 1'000'000'000'000 ? halere : -1;
}

// Amount text of hellers ("1234,50", with the user's decimal separator), as a reader writes an
// amount it read in hellers and a message shows one.
std::string CastkaZHaleru(std::int64_t halere);

// The value in crowns of any cell, however large; 0 for text that is no number even after
// normalising (the export refuses it).
double HodnotaCastky(std::string_view castka);

// The sum of amount cells, a cell added or taken back at a time: exact in hellers while every
// cell and the sum fit 64 bits.
class SoucetCastek {
public:
    // `halere` as HalereCastky gave it for the cell.
    void Pricti(std::optional<std::int64_t> halere) { Zapocti(halere, +1); }
    void Odecti(std::optional<std::int64_t> halere) { Zapocti(halere, -1); }
    void Vycisti() { *this = SoucetCastek(); }
    // nullopt when a cell or the sum left 64 bits: then only SoucetVsech over the cells can say.
    std::optional<std::int64_t> Halere() const {
        if (!presny_ || mimo_ > 0) {
            return std::nullopt;
        }
        return halere_;
    }

private:
    void Zapocti(std::optional<std::int64_t> halere, int znamenko);

    std::int64_t halere_ = 0;
    std::size_t mimo_ = 0; // cells beyond 64 bits
    bool presny_ = true;   // false once the sum left 64 bits
};

// The sum of cells of any size, read one by one: hellers while they fit, crowns beyond.
class SoucetVsech {
public:
    void Pridej(std::string_view castka);
    double Korun() const { return static_cast<double>(halere_) / 100 + navic_; }

private:
    std::int64_t halere_ = 0;
    double navic_ = 0;
};

} // namespace halvek
