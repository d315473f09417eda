#include "core/journal/order_filter.h"

#include <algorithm>
#include <charconv>

namespace halvek {

std::uint64_t FiltrPrikazu::Otisk(std::string_view klic) {
    return (Proud() << klic).Konec();
}

void FiltrPrikazu::Otisky4(const std::string_view (&klice)[4], std::uint64_t (&otisky)[4]) {
    std::size_t spolecne = klice[0].size();
    for (const auto& k : klice) {
        spolecne = std::min(spolecne, k.size());
    }
    std::uint64_t h[4] = {14695981039346656037ull, 14695981039346656037ull, 14695981039346656037ull,
                          14695981039346656037ull};
    for (std::size_t j = 0; j < spolecne; ++j) {
        for (int k = 0; k < 4; ++k) {
            h[k] ^= static_cast<unsigned char>(klice[k][j]);
            h[k] *= 1099511628211ull;
        }
    }
    for (int k = 0; k < 4; ++k) {
        for (std::size_t j = spolecne; j < klice[k].size(); ++j) {
            h[k] ^= static_cast<unsigned char>(klice[k][j]);
            h[k] *= 1099511628211ull;
        }
        otisky[k] = Smichej(h[k]);
    }
}

namespace {

// The key's bits in its block: nine bits each from two products of the fingerprint (its top
// bits chose the block), a step apart (double hashing).
struct Bity {
    explicit Bity(std::uint64_t otisk)
        : a(otisk * 0x9e3779b97f4a7c15ull), b((otisk * 0xc2b2ae3d27d4eb4full) | 1) {}
    unsigned operator[](int i) const {
        return static_cast<unsigned>((a + static_cast<std::uint64_t>(i) * b) >> 55);
    }
    std::uint64_t a;
    std::uint64_t b;
};

} // namespace

void FiltrPrikazu::Nastav(unsigned char* blok, std::uint64_t otisk) {
    const Bity bity(otisk);
    for (int i = 0; i < BituKlice; ++i) {
        const unsigned bit = bity[i];
        blok[bit >> 3] = static_cast<unsigned char>(blok[bit >> 3] | (1u << (bit & 7)));
    }
}

bool FiltrPrikazu::Ma(const unsigned char* blok, std::uint64_t otisk) {
    const Bity bity(otisk);
    for (int i = 0; i < BituKlice; ++i) {
        const unsigned bit = bity[i];
        if ((blok[bit >> 3] & (1u << (bit & 7))) == 0) {
            return false;
        }
    }
    return true;
}

namespace {

// A number as std::to_chars writes it: digits, no zero before them unless it is 0 alone.
bool CtiCislo(std::string_view s, std::uint64_t& cislo) {
    if (s.empty() || (s.size() > 1 && s[0] == '0')) {
        return false;
    }
    const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), cislo);
    return chyba == std::errc() && konec == s.data() + s.size();
}

} // namespace

std::uint64_t OtiskKlicuPlatby(std::string_view ucet, std::string_view banka, std::string_view vs,
                               std::int64_t halere) {
    const auto pomlcka = ucet.find('-');
    std::uint64_t predcisli = 0;
    std::uint64_t cislo = 0;
    std::uint64_t kod = 0;
    std::uint64_t symbol = 0;
    // A variable symbol of none is the empty text ("0" is no key a check reads of its number).
    if (pomlcka != std::string_view::npos && CtiCislo(ucet.substr(0, pomlcka), predcisli) &&
        CtiCislo(ucet.substr(pomlcka + 1), cislo) && banka.size() == 4 &&
        std::all_of(banka.begin(), banka.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::from_chars(banka.data(), banka.data() + 4, kod).ec == std::errc() &&
        (vs.empty() || (CtiCislo(vs, symbol) && symbol != 0))) {
        return FiltrPrikazu::OtiskPlatby(predcisli, cislo, static_cast<std::uint32_t>(kod), symbol,
                                         halere);
    }
    constexpr std::string_view odd = "\x1f";
    char text[24];
    const auto konec = std::to_chars(text, text + sizeof text, halere).ptr;
    return (FiltrPrikazu::Proud() << "P" << ucet << odd << banka << odd << vs << odd
                                  << std::string_view(text, static_cast<std::size_t>(konec - text)))
        .Konec();
}

std::string_view KlicFaktury(std::string& misto, std::string_view faktura,
                             std::string_view dodavatel) {
    misto.assign("F").append(faktura).append("\x1f").append(dodavatel);
    return misto;
}

std::uint64_t OtiskFaktury(std::string_view faktura, std::string_view dodavatel) {
    if (faktura.empty() || dodavatel.empty()) {
        return 0;
    }
    std::string klic;
    return NenulovyOtisk(FiltrPrikazu::Otisk(KlicFaktury(klic, faktura, dodavatel)));
}

} // namespace halvek
