#include "error.h"
#include "json_reader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvek::TabulkaPrikazu tabulka;
    try {
        halvek::NactiJSONZBajtu(
            tabulka, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const halvek::Chyba&) {
    }
    return 0;
}
