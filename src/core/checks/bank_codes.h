#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

inline constexpr const char* NazevSeznamuBank = "kody_bank_CR.csv";

// The Czech bank codes as the national bank lists them: code of four digits and the bank's name.
class SeznamBank {
public:
    // The list the program was built with.
    static const SeznamBank& Vestaveny();

    // The bank's file: one bank a line, fields separated by ";", the code first and the name
    // second; lines whose first field is not four digits are headers. UTF-8 (with or without a
    // mark) or code page 1250. Throws Chyba naming `nazevSouboru` when no line holds a code.
    static SeznamBank ZTextu(std::string bajty, const std::string& nazevSouboru);

    // The bank's name for a code as the writer pads it ("800" is "0800"); nullptr when unknown.
    const std::string* Nazev(std::string_view kod) const;
    std::size_t Pocet() const { return pocet_; }

private:
    // By code: the place of the name in `nazvy_` plus one; 0 for an unknown code. Every order
    // is looked up, so this must be quick.
    std::vector<std::uint16_t> index_ = std::vector<std::uint16_t>(10000);
    std::vector<std::string> nazvy_;
    std::size_t pocet_ = 0;
};

struct NactenySeznamBank {
    SeznamBank seznam;
    // Said once to the user when the file beside the program could not be used.
    std::string poznamka;
};

// A newer copy of the list placed beside the program replaces the built-in one. A copy that
// cannot be read or holds no bank leaves the built-in list in use and says why.
NactenySeznamBank NactiSeznamBank(const std::string& slozkaProgramu);

} // namespace halvek
