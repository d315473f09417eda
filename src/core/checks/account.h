#pragma once

// Before <compare>, which Qt's moc cannot read first.
#include <cstddef>

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace halvek {

// Account rules shared by the export's refusals and its warnings. A bank code after "/" is
// not part of the account here.

// Fits the file's field as it is: up to 16 digits, or a prefix of up to 6 digits, "-" and a
// number of up to 10 digits.
bool JePlatnyUcet(std::string_view ucet);

// A bank code written after "/" in the account must be the order's own bank code.
bool KodZaLomitkemSouhlasi(std::string_view ucet, std::string_view kod);

// An account that fits the file, as the numbers the writer pads: zeros on the left do not
// matter, and an account of 11 to 16 digits without "-" is prefix and the last ten digits.
struct CastiUctu {
    std::uint64_t predcisli = 0;
    std::uint64_t cislo = 0;
    auto operator<=>(const CastiUctu&) const = default;
};
std::optional<CastiUctu> RozlozUcet(std::string_view ucet);

// The mod-11 check of Czech account numbers, for an account that fits the file: the prefix
// (weights 10 5 8 4 2 1) and the number (6 3 7 9 10 5 8 4 2 1) must each sum to a multiple of
// 11, and the number needs at least two digits other than zero.
bool KontrolniSoucetUctuSedi(std::string_view ucet);
bool KontrolniSoucetUctuSedi(const CastiUctu& ucet);

} // namespace halvek
