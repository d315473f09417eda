#include "file_parts.h"

#include "files.h"

namespace halvek {

std::string CestaCasti(const std::string& cesta, std::size_t cislo) {
    const std::size_t lomitko = cesta.find_last_of("/\\");
    const std::size_t jmeno = lomitko == std::string::npos ? 0 : lomitko + 1;
    std::size_t tecka = cesta.rfind('.');
    // A dot that starts the name ("/tmp/.abo") or sits in a folder's name is no extension.
    if (tecka == std::string::npos || tecka <= jmeno) {
        tecka = cesta.size();
    }
    return cesta.substr(0, tecka) + '-' + std::to_string(cislo) + cesta.substr(tecka);
}

std::size_t PocetCasti(std::size_t pocet, std::size_t nejvyse) {
    if (nejvyse == 0 || pocet <= 1) {
        return 1;
    }
    return (pocet + nejvyse - 1) / nejvyse;
}

std::vector<std::string> ZbyleCasti(const std::string& cesta, std::size_t pocet) {
    std::vector<std::string> zbyle;
    for (std::size_t i = pocet + 1;; ++i) {
        std::string dalsi = CestaCasti(cesta, i);
        if (!SouborExistuje(dalsi)) {
            return zbyle;
        }
        zbyle.push_back(std::move(dalsi));
    }
}

std::string ZbylaCast(const std::string& cesta) {
    return "soubor „" + cesta +
           "“ zůstal z dřívější, větší dávky a do této nepatří; smažte ho, ať banka nedostane "
           "jeho příkazy podruhé.";
}

} // namespace halvek
