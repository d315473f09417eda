#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvek {

// Amounts are held as text. All of these use the process-wide number format.

// Any incoming amount to Amount text ("-", digits, decimal separator, two decimals). Never fails.
std::string UpravCastku(std::string_view text);

// The value in hundredths of an amount in the plain form (an optional "-", at most 12 integer
// digits, "." or "," and at most two decimals, blanks around), which UpravCastku keeps as it
// is; nullopt for any other text, which only the general rule reads.
std::optional<std::int64_t> SetinyProsteCastky(std::string_view text);

// Lenient reading of any cell text; unreadable text gives 0.
double TextNaCislo(std::string_view text);

// Strict reading; throws ChybaPrevodu for text that is not a number.
double PrevedNaCislo(std::string_view text);

// Writing with the patterns "0.00" and "#,##0.00".
std::string FormatujCastku(double x);
std::string FormatujSoucet(double x);

// General form with 15 significant digits; an exponent from 10^15 on ("1E17", "1,5E17").
std::string ObecnyFormat(double x);

namespace testovaci {
// The general rule alone, to hold the quick way to it.
std::string UpravCastkuObecne(std::string_view text);
double TextNaCisloObecne(std::string_view text);
} // namespace testovaci

} // namespace halvek
