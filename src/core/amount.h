#pragma once

#include <string>
#include <string_view>

namespace halvek {

// Amounts are held as text. All of these use the process-wide number format.

// Any incoming amount to Amount text ("-", digits, decimal separator, two decimals). Never fails.
std::string UpravCastku(std::string_view text);

// Lenient reading of any cell text; unreadable text gives 0.
double TextNaCislo(std::string_view text);

// Strict reading; throws ChybaPrevodu for text that is not a number.
double PrevedNaCislo(std::string_view text);

// Writing with the patterns "0.00" and "#,##0.00".
std::string FormatujCastku(double x);
std::string FormatujSoucet(double x);

// General form with 15 significant digits; an exponent from 10^15 on ("1E17", "1,5E17").
std::string ObecnyFormat(double x);

} // namespace halvek
