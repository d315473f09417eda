#pragma once

#include "date.h"
#include "order_table.h"
#include "settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

struct ChybaExportu {
    enum class Druh {
        PrazdnaTabulka, // a plain message
        Zaznam,         // an order row; `radek` is its number as the user sees it
        Celkem,         // the sum of the orders
        Nastaveni,      // the user's settings
    };
    Druh druh;
    std::size_t radek = 0;
    std::string zprava;
};

// The checks before export, in their order; the first failing one is returned.
std::optional<ChybaExportu> ZkontrolujExport(const TabulkaPrikazu& tabulka,
                                             const Nastaveni& nastaveni);

// The ABO lines for rows that passed the checks, each amount normalised to Amount text first.
std::vector<std::string> VytvorRadkyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                        const Datum& datum);

// The file's bytes: code page 1250 ("?" for what it cannot hold), CR LF after every line,
// no byte-order mark.
std::string BajtySouboruABO(const std::vector<std::string>& radky);

// The file's bytes for rows that passed the checks, written in one pass: the same bytes as
// BajtySouboruABO(VytvorRadkyABO(...)).
std::string BajtyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& datum);

// The item line of a row that passed the checks, as BajtyABO writes it.
void PridejPolozkuABO(std::string& cil, const Nastaveni& nastaveni, const RadekPrikazu& r);

// The bytes of the lines before the items (`hlavicka`) or after them, in a batch of several
// orders whose amounts make `halere`. The lines before have the same length for every total that
// fits the file.
std::string RamecABO(const Nastaveni& nastaveni, const Datum& datum, std::int64_t halere,
                     bool hlavicka);

// Writes those bytes atomically; throws Chyba naming the file and the reason.
void UlozSouborABO(const std::string& cesta, const std::vector<std::string>& radky);

} // namespace halvek
