#include "account.h"

#include "abo_format.h"

#include <algorithm>
#include <string>

namespace halvek {

namespace {

bool JenCislice(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CisliceNejvyse(std::string_view s, std::size_t nejvyse) {
    return s.size() <= nejvyse && JenCislice(s);
}

template <std::size_t N>
bool VazenySoucetDelitelny(std::string_view cislice, const int (&vahy)[N]) {
    int soucet = 0;
    for (std::size_t i = 0; i < N; ++i) {
        soucet += (cislice[i] - '0') * vahy[i];
    }
    return soucet % 11 == 0;
}

} // namespace

bool JePlatnyUcet(std::string_view ucet) {
    ucet = ucet.substr(0, ucet.find('/'));
    const auto pomlcka = ucet.find('-');
    if (pomlcka == std::string_view::npos) {
        return !ucet.empty() && CisliceNejvyse(ucet, 16);
    }
    const std::string_view cislo = ucet.substr(pomlcka + 1);
    return CisliceNejvyse(ucet.substr(0, pomlcka), 6) && !cislo.empty() &&
           CisliceNejvyse(cislo, 10);
}

bool KodZaLomitkemSouhlasi(std::string_view ucet, std::string_view kod) {
    const auto lomitko = ucet.find('/');
    if (lomitko == std::string_view::npos) {
        return true;
    }
    const std::string_view zaLomitkem = ucet.substr(lomitko + 1);
    return !zaLomitkem.empty() && CisliceNejvyse(zaLomitkem, 4) &&
           DoplnNulamiVlevo(zaLomitkem, 4) == DoplnNulamiVlevo(kod, 4);
}

bool KontrolniSoucetUctuSedi(std::string_view ucet) {
    if (!JePlatnyUcet(ucet)) {
        return false;
    }
    // The writer's form: six digits of prefix, "-", ten digits of number.
    const std::string f = FormatujUcet(ucet);
    const std::string_view predcisli = std::string_view(f).substr(0, 6);
    const std::string_view cislo = std::string_view(f).substr(7, 10);
    static const int vahyPredcisli[6] = {10, 5, 8, 4, 2, 1};
    static const int vahyCisla[10] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    return std::count_if(cislo.begin(), cislo.end(), [](char c) { return c != '0'; }) >= 2 &&
           VazenySoucetDelitelny(predcisli, vahyPredcisli) &&
           VazenySoucetDelitelny(cislo, vahyCisla);
}

} // namespace halvek
