#include "core/text/lines.h"

#include <cstring>

namespace halvek {

bool CteckaRadku::Dalsi(std::string_view& radek) {
    if (pozice_ >= text_.size()) {
        return false;
    }
    const std::size_t zacatek = pozice_;
    // The line ends at its first LF or CR; the library's search goes many bytes a step.
    const char* od = text_.data() + zacatek;
    std::size_t delka = text_.size() - zacatek;
    if (const void* lf = std::memchr(od, '\n', delka)) {
        delka = static_cast<std::size_t>(static_cast<const char*>(lf) - od);
    }
    if (const void* cr = std::memchr(od, '\r', delka)) {
        delka = static_cast<std::size_t>(static_cast<const char*>(cr) - od);
    }
    std::size_t i = zacatek + delka;
    radek = text_.substr(zacatek, delka);
    if (i < text_.size()) {
        i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
    }
    pozice_ = i;
    return true;
}

std::vector<std::string_view> RozdelNaRadky(std::string_view text) {
    std::vector<std::string_view> radky;
    CteckaRadku ctecka(text);
    for (std::string_view radek; ctecka.Dalsi(radek);) {
        radky.push_back(radek);
    }
    return radky;
}

} // namespace halvek
