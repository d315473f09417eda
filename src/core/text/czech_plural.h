#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvek {

// The number and the noun in the form Czech takes after it: "1 příkaz", "3 příkazy",
// "0 příkazů", "5 příkazů" (from five on, and for none, the genitive plural).
std::string PocetSlovy(std::uint64_t pocet, std::string_view jeden, std::string_view dva,
                       std::string_view pet);

} // namespace halvek
