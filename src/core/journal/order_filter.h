#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvek {

// What the journal may hold, in a few megabytes: a Bloom filter of the keys of every order ever
// recorded, one for the payments and one for the invoices. "No" is certain, so a batch being
// checked asks the database only for the few orders the filter may hold; a million past orders
// then cost a check little. Each is one blob of the table `otisky`, written in the same
// transaction as the orders, so it never misses one; a removed batch's keys stay, which only costs
// a question more. A batch without invoices reads the payments' filter alone.
class FiltrPrikazu {
public:
    // 16 bits a key at a million orders, eight of them set: about 0.1 % false "maybe" (measured
    // in the benchmark). Smaller costs more questions than it saves reading.
    static constexpr std::size_t BajtuBloku = 64; // one cache line holds a key's bits
    static constexpr std::size_t PocetBloku = std::size_t{1} << 15;
    static constexpr std::size_t Bajtu = PocetBloku * BajtuBloku; // 2 MiB
    static constexpr int BituKlice = 8;

    // A stable 64-bit fingerprint of a key, the same on every platform and in every version
    // (the journal keeps what it gives).
    static std::uint64_t Otisk(std::string_view klic);
    // The same of a key given in pieces, without joining them: FNV-1a over the bytes, then
    // SplitMix64's finaliser to spread short keys over all bits.
    class Proud {
    public:
        Proud& operator<<(std::string_view kus) {
            for (const char c : kus) {
                h_ ^= static_cast<unsigned char>(c);
                h_ *= 1099511628211ull;
            }
            return *this;
        }
        std::uint64_t Konec() const { return Smichej(h_); }

    private:
        std::uint64_t h_ = 14695981039346656037ull;
    };

    // Otisk of four keys at once: their four chains of multiplications overlap in the processor
    // instead of each waiting for the last (a batch of invoices fingerprints each of them).
    static void Otisky4(const std::string_view (&klice)[4], std::uint64_t (&otisky)[4]);

    // A payment's fingerprint from its numbers: an account's prefix and number, a bank code, a
    // variable symbol (0: none) and the amount in hellers. Stable as Otisk, and a few
    // multiplications instead of one for each byte of the key's text.
    static std::uint64_t OtiskPlatby(std::uint64_t predcisli, std::uint64_t cislo,
                                     std::uint32_t kod, std::uint64_t vs, std::int64_t halere) {
        std::uint64_t h = Smichej(predcisli ^ 0x5061796d656e7431ull);
        h = Smichej(h ^ cislo);
        h = Smichej(h ^ vs ^ (std::uint64_t{kod} << 48));
        return Smichej(h ^ static_cast<std::uint64_t>(halere));
    }

    static std::size_t Blok(std::uint64_t otisk) { return static_cast<std::size_t>(otisk >> 49); }
    // The key's block in a whole filter of Bajtu.
    template <class Bajt> static Bajt* BlokOtisku(Bajt* filtr, std::uint64_t otisk) {
        return filtr + Blok(otisk) * BajtuBloku;
    }
    static void Nastav(unsigned char* blok, std::uint64_t otisk);
    static bool Ma(const unsigned char* blok, std::uint64_t otisk);

    // SplitMix64's finaliser.
    static std::uint64_t Smichej(std::uint64_t h) {
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 31;
        return h;
    }
};

// A payment's fingerprint from its keys as the journal keeps them (order_keys.h): keys of
// numbers as the writer writes them ("19-2000145399", "0800", "1200") by their numbers (so that a
// check's key read as numbers gives the same without its text), any other text by its bytes.
std::uint64_t OtiskKlicuPlatby(std::string_view ucet, std::string_view banka, std::string_view vs,
                               std::int64_t halere);
// An invoice's (its number and supplier); 0 when the order names none.
std::uint64_t OtiskFaktury(std::string_view faktura, std::string_view dodavatel);
// What OtiskFaktury fingerprints of an invoice that names both, written into `misto`, for who
// fingerprints several at once (FiltrPrikazu::Otisky4); then NenulovyOtisk of each.
std::string_view KlicFaktury(std::string& misto, std::string_view faktura,
                             std::string_view dodavatel);
// 0 says "none": an invoice whose fingerprint it would be takes 1.
inline std::uint64_t NenulovyOtisk(std::uint64_t otisk) {
    return otisk != 0 ? otisk : 1;
}

} // namespace halvek
