#pragma once

#include "core/files/settings.h"
#include "core/model/abo_fields.h"
#include "core/text/clearing_set.h"
#include "core/text/date.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

// The writer reads the settings record as the settings hold it.
using TINI = Nastaveni;

// One order as handed to the writer: the seven texts of a table row. They are views: the
// caller keeps the texts alive while the writer runs.
struct TPolozka {
    std::string_view CisloUctu;
    std::string_view SmerovyKod;
    std::string_view Castka;
    std::string_view VariabilniSymbol;
    std::string_view KonstantniSymbol;
    std::string_view SpecifickySymbol;
    std::string_view Zprava;
    // Known to hold only what the clearing carries (the check has read it): not looked at again.
    bool ZpravaVClearingu = false;
};

// The fields' rules (FormatujUcet, ZapsanaZprava, …) are those of abo_fields.h.

// The item line of the several-orders layout, appended to `cil` as the file holds it: code page
// 1250, control characters as spaces, CR LF. `p.Castka` is Amount text.
void PridejRadekPolozkyCp1250(std::string& cil, const TINI& ini, const TPolozka& p);

// The date as "ddmmyy".
std::string DatumABO(const Datum& datum);

// The lines of the several-orders layout before its items (header, accounting file, group) and
// after them; without line ends, control characters as spaces. `celkem` is the sum in crowns.
std::vector<std::string> RadkyPredPolozkami(const Datum& datum, const TINI& ini, double celkem);
std::vector<std::string> RadkyZaPolozkami();

// Lines without line ends and without control characters; `radky` is cleared first. `celkem` is the
// sum in crowns.
void VytvorABOVicePolozek(const Datum& datum, const TINI& ini, const std::vector<TPolozka>& polozky,
                          double celkem, std::vector<std::string>& radky);
void VytvorABOJednaPolozka(const Datum& datum, const TINI& ini,
                           const std::vector<TPolozka>& polozky, double celkem,
                           std::vector<std::string>& radky);

} // namespace halvek
