#pragma once

#include "number_format.h"
#include "order_table.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvek::test {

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

    std::string Slozka() const { return cesta_.string() + "/"; }
    std::string Cesta(const std::string& nazev) const { return (cesta_ / nazev).string(); }

private:
    std::filesystem::path cesta_;
};

inline std::string Precti(const std::string& cesta) {
    std::ifstream f(cesta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Zapis(const std::string& cesta, const std::string& obsah) {
    std::ofstream f(cesta, std::ios::binary | std::ios::trunc);
    f << obsah;
}

// Runs `krok` where the folder cannot be written and returns what it returns. Root may write
// anywhere, so for root the step runs in a child process as the user "nobody".
inline std::string BezPravaZapisu(const std::string& slozka,
                                  const std::function<std::string()>& krok) {
    ::chmod(slozka.c_str(), 0555);
    std::string vysledek;
    if (::geteuid() != 0) {
        vysledek = krok();
    } else {
        int roura[2];
        if (::pipe(roura) != 0) {
            return "pipe";
        }
        const pid_t dite = ::fork();
        if (dite == 0) {
            ::close(roura[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(1);
            }
            const std::string v = krok();
            const ssize_t zapsano = ::write(roura[1], v.data(), v.size());
            ::_exit(zapsano == static_cast<ssize_t>(v.size()) ? 0 : 1);
        }
        ::close(roura[1]);
        char buf[4096];
        for (ssize_t n; (n = ::read(roura[0], buf, sizeof buf)) > 0;) {
            vysledek.append(buf, static_cast<std::size_t>(n));
        }
        ::close(roura[0]);
        int stav = 0;
        ::waitpid(dite, &stav, 0);
    }
    ::chmod(slozka.c_str(), 0755);
    return vysledek;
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
