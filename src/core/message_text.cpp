#include "message_text.h"

#include "utf8.h"

#include <cstdio>

namespace halvek {

std::string TextDoZpravy(std::string_view text, std::size_t nejvyse) {
    const bool dlouhy = PocetZnaku(text.substr(0, nejvyse * 4 + 4)) > nejvyse;
    const std::string zacatek = PrvnichZnaku(text.substr(0, nejvyse * 4), nejvyse);
    std::string vysledek;
    vysledek.reserve(zacatek.size() + 4);
    for (char c : zacatek) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\x%02X", b);
            vysledek += kod;
        } else {
            vysledek += c;
        }
    }
    if (dlouhy) {
        vysledek += "…";
    }
    return vysledek;
}

} // namespace halvek
