// Any bytes read as an ISDOC invoice (XML, or a ZIP archive holding it) are refused with a
// message, or give at most one order whose account fits the file and whose amount is Amount
// text, without costing more than the input's size many times over.

#include "account.h"
#include "amount_hellers.h"
#include "digits.h"
#include "error.h"
#include "isdoc_reader.h"
#include "order_table.h"

#include <cstdint>
#include <string>

namespace {

void Over(bool podminka) {
    if (!podminka) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace halvek;
    const std::string_view vstup(reinterpret_cast<const char*>(data), size);
    FakturaISDOC faktura;
    try {
        faktura = testovaci::FakturaISDOCZBajtu(vstup, "fuzz.isdoc");
    } catch (const Chyba&) {
        return 0;
    }
    if (faktura.radek) {
        const RadekPrikazu& r = *faktura.radek;
        Over(RozlozUcet(r[PoleCisloUctu - 1]).has_value());
        Over(r[PoleSmerovyKod - 1].size() == 4 && JenCislice(r[PoleSmerovyKod - 1]));
        Over(HalereCastky(r[PoleCastka - 1]).has_value());
    } else {
        Over(!faktura.upozorneni.empty());
    }
    return 0;
}
