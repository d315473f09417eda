#include "error.h"
#include "tab_text.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvek::TabulkaPrikazu tabulka;
    try {
        halvek::NactiCSVZTextu(tabulka, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const halvek::ChybaRozsahu&) {
        // more than seven fields on a line
    }
    return 0;
}
