#pragma once
// Runs the converter as a user's shell would, in a folder of its own; shared by the converter's
// tests.

#include "test_support.h"

#include <cstdlib>
#include <string>
#include <vector>
#ifdef _WIN32
#include "core/platform/windows_text.h"
#else
#include <sys/wait.h>
#endif

namespace halvek::test {

#ifdef _WIN32
inline const std::string PriponaProgramu = ".exe";

// For cmd.exe: the tests' arguments hold no quotes.
inline std::string Uvoz(const std::string& s) {
    return "\"" + s + "\"";
}

inline int SpustPrikaz(const std::string& slozka, const std::string& prikaz) {
    // _wsystem, so that Czech letters in an argument reach the program whole.
    const std::wstring uplny = halvek::windows::Siroky("cd /d " + Uvoz(slozka) + " && " + prikaz);
    // -1: cmd.exe itself did not start (Wine under load refused it once); the converter never
    // ends with -1, so the command runs again.
    int kod = ::_wsystem(uplny.c_str());
    for (int pokus = 0; kod == -1 && pokus < 2; ++pokus) {
        kod = ::_wsystem(uplny.c_str());
    }
    return kod;
}
#else
inline const std::string PriponaProgramu;

inline std::string Uvoz(const std::string& s) {
    std::string v = "'";
    for (char c : s) {
        v += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return v + "'";
}

inline int SpustPrikaz(const std::string& slozka, const std::string& prikaz) {
    const int stav = std::system(("cd " + Uvoz(slozka) + " && " + prikaz).c_str());
    return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
}
#endif

struct Vysledek {
    int kod;
    std::string vystup;
    std::string chyby;
};

// The program's outputs are also left in the folder as .stdout and .stderr; `vstup` goes to its
// standard input.
inline Vysledek SpustPrevodnik(const DocasnaSlozka& slozka,
                               const std::vector<std::string>& argumenty,
                               const std::string& vstup = "",
                               const std::string& program = HALVEK_ABO) {
    Zapis(slozka.Cesta(".stdin"), vstup);
    std::string prikaz = Uvoz(program);
    for (const auto& a : argumenty) {
        prikaz += " " + Uvoz(a);
    }
    prikaz += " <.stdin >.stdout 2>.stderr";
    const int kod = SpustPrikaz(slozka.Slozka(), prikaz);
    return {kod, Precti(slozka.Cesta(".stdout")), Precti(slozka.Cesta(".stderr"))};
}

} // namespace halvek::test
