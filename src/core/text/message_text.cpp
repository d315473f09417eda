#include "core/text/message_text.h"

#include "core/text/utf8.h"

#include <cstdio>

namespace halvek {

void PridejBezRidicich(std::string& cil, std::string_view text) {
    std::size_t od = 0; // the start of what is copied as it is
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            ++i;
            continue;
        }
        // A letter of two bytes past the C1 controls (U+00C0 to U+07FF): Czech, mostly.
        if (b >= 0xC3 && b <= 0xDF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        char32_t znak = 0;
        const std::size_t delka = b < 0x80 ? 1 : CtiZnak(text, i, znak);
        const bool neplatny = b >= 0x80 && znak == NahradniZnak && delka == 1;
        const bool ridici = b < 0x80 || (znak >= 0x80 && znak <= 0x9F);
        if (!neplatny && !ridici) {
            i += delka;
            continue;
        }
        cil.append(text, od, i - od);
        char kod[8];
        if (b < 0x80 || neplatny) {
            std::snprintf(kod, sizeof kod, "\\x%02X", b);
        } else {
            std::snprintf(kod, sizeof kod, "\\u%04X", static_cast<unsigned>(znak));
        }
        cil += kod;
        i += delka;
        od = i;
    }
    cil.append(text, od);
}

std::string BezRidicichZnaku(std::string_view text) {
    std::string vysledek;
    vysledek.reserve(text.size());
    PridejBezRidicich(vysledek, text);
    return vysledek;
}

std::string TextDoZpravy(std::string_view text, std::size_t nejvyse) {
    const bool dlouhy = PocetZnaku(text.substr(0, nejvyse * 4 + 4)) > nejvyse;
    // A line break or a tab in a quoted text reads as the space it stands for; only the other
    // control characters need their codes.
    std::string bezZlomu(PrvnichZnaku(text.substr(0, nejvyse * 4), nejvyse));
    for (char& c : bezZlomu) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    std::string vysledek = BezRidicichZnaku(bezZlomu);
    if (dlouhy) {
        vysledek += "…";
    }
    return vysledek;
}

} // namespace halvek
