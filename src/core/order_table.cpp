#include "order_table.h"

#include "error.h"

#include <iterator>

namespace halvek {

namespace {

[[noreturn]] void MimoRozsah(std::size_t radek, int sloupec) {
    throw ChybaRozsahu("Záznam " + std::to_string(radek + 1) + " má víc polí, než má tabulka " +
                       "sloupců: pole " + std::to_string(sloupec) + " nemá kam zapsat (nejvýše " +
                       std::to_string(PocetPoli) + " polí).");
}

} // namespace

std::size_t TabulkaPrikazu::PridejRadek() {
    radky_.emplace_back();
    return radky_.size() - 1;
}

void TabulkaPrikazu::Zapis(std::size_t radek, int sloupec, std::string text) {
    if (radek >= radky_.size() || sloupec < 1 || sloupec > PocetPoli) {
        MimoRozsah(radek, sloupec);
    }
    radky_[radek][static_cast<std::size_t>(sloupec - 1)] = std::move(text);
}

void TabulkaPrikazu::Pripoj(TabulkaPrikazu&& jina) {
    if (radky_.empty()) {
        radky_ = std::move(jina.radky_);
    } else {
        radky_.insert(radky_.end(), std::make_move_iterator(jina.radky_.begin()),
                      std::make_move_iterator(jina.radky_.end()));
    }
    jina.radky_.clear();
}

const std::string& TabulkaPrikazu::Pole(std::size_t radek, int sloupec) const {
    if (radek >= radky_.size() || sloupec < 1 || sloupec > PocetPoli) {
        MimoRozsah(radek, sloupec);
    }
    return radky_[radek][static_cast<std::size_t>(sloupec - 1)];
}

} // namespace halvek
