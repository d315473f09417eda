#pragma once

#include "number_format.h"
#include "order_table.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace halvek::test {

// The program's paths are UTF-8; std::filesystem on Windows would read a narrow string in the
// ANSI code page instead.
inline std::filesystem::path CestaZUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8(const std::filesystem::path& cesta) {
    const std::u8string u8 = cesta.u8string();
    return std::string(u8.begin(), u8.end());
}

// A fresh folder, removed with everything in it at the end of the test.
class DocasnaSlozka {
public:
    DocasnaSlozka() {
        std::random_device r;
        cesta_ = std::filesystem::temp_directory_path() /
                 ("halvek-test-" + std::to_string(r()) + std::to_string(r()));
        std::filesystem::create_directories(cesta_);
    }
    ~DocasnaSlozka() {
        std::error_code ec;
        std::filesystem::remove_all(cesta_, ec);
    }
    DocasnaSlozka(const DocasnaSlozka&) = delete;
    DocasnaSlozka& operator=(const DocasnaSlozka&) = delete;

    std::string Slozka() const { return Utf8(cesta_) + "/"; }
    std::string Cesta(const std::string& nazev) const { return Slozka() + nazev; }

private:
    std::filesystem::path cesta_;
};

inline std::string Precti(const std::string& cesta) {
    std::ifstream f(CestaZUtf8(cesta), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Zapis(const std::string& cesta, const std::string& obsah) {
    std::ofstream f(CestaZUtf8(cesta), std::ios::binary | std::ios::trunc);
    f << obsah;
}

// Sets a number format for one test and puts the previous one back.
class SFormatem {
public:
    explicit SFormatem(FormatCisla format) : puvodni_(AktualniFormatCisla()) {
        NastavFormatCisla(format);
    }
    ~SFormatem() { NastavFormatCisla(puvodni_); }
    SFormatem(const SFormatem&) = delete;
    SFormatem& operator=(const SFormatem&) = delete;

private:
    FormatCisla puvodni_;
};

// Rows as "field|field|...", so an expectation reads at a glance.
inline std::vector<std::string> RadkyJakoText(const TabulkaPrikazu& t) {
    std::vector<std::string> vysledek;
    for (const auto& r : t.Radky()) {
        std::string s;
        for (std::size_t i = 0; i < r.size(); ++i) {
            s += (i ? "|" : "") + r[i];
        }
        vysledek.push_back(s);
    }
    return vysledek;
}

// The ten lines of a settings file written from scratch with the defaults.
inline const char* const CerstvySouborNastaveni =
    "[Konfigurace]\r\n"
    "NazevBanky=Česká spořitelna, a.s., Praha 1, Na Příkopě 29\r\n"
    "Adresa=\r\n"
    "NazevKlienta=\r\n"
    "CisloKlienta=\r\n"
    "CisloUctu=\r\n"
    "SmerovyKod=0800\r\n"
    "DruhDat=0\r\n"
    "ZpravaProPrijemce=1\r\n"
    "ZpravaProOdesilatele=1\r\n";

inline const FormatCisla CeskyFormat{',', ' '};
inline const FormatCisla AnglickyFormat{'.', ','};

} // namespace halvek::test
