#pragma once

// Before <compare>, which Qt's moc cannot read first.
#include <cstddef>

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace halvek {

struct Datum {
    int rok = 2000;
    int mesic = 1;
    int den = 1;
    // Earlier dates first.
    auto operator<=>(const Datum&) const = default;
};

bool JePlatneDatum(const Datum& d);

// "YYYY-MM-DD" exactly; nullopt for anything else or a day that does not exist.
std::optional<Datum> CtiDatumIso(std::string_view text);
std::string DatumIso(const Datum& d);
// "5. 3. 2025", as the messages write a date.
std::string CeskeDatum(const Datum& d);

// Today in local time.
Datum Dnes();

} // namespace halvek
