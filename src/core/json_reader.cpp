#include "json_reader.h"

#include "amount.h"
#include "error.h"
#include "files.h"
#include "message_text.h"
#include "tab_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace halvek {

namespace {

using json = nlohmann::json;

constexpr std::array<std::string_view, PocetPoli> KlicePoli = {
    "CisloUctu",        "SmerovyKod",       "Castka", "VariabilniSymbol",
    "KonstantniSymbol", "SpecifickySymbol", "Zprava",
};

enum class Druh : unsigned char { Zadna, Text, Cislo, Logicka, Null, Objekt, Pole };

// What the parse leaves of each element of the root array: its fields already as the table's
// texts (in `radky`), and the kind of each value, so the rules can be applied afterwards.
struct Prvek {
    bool jeObjekt = false;
    std::array<Druh, PocetPoli> druhy{};
};

// Streams the parser's events, keeping just the root array's elements and their fields, and
// refusing an object (at any depth) that carries a key twice.
class Sber final : public nlohmann::json_sax<json> {
public:
    bool korenJePole = false;
    std::vector<Prvek> prvky;
    TabulkaPrikazu radky;
    std::string chyba;

    bool null() override { return Skalar(Druh::Null, {}); }
    bool boolean(bool v) override { return Skalar(Druh::Logicka, v ? "True" : "False"); }
    bool number_integer(number_integer_t v) override {
        return Skalar(Druh::Cislo, std::to_string(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        return Skalar(Druh::Cislo, std::to_string(v));
    }
    bool number_float(number_float_t v, const string_t&) override {
        return Skalar(Druh::Cislo, ObecnyFormat(v));
    }
    bool string(string_t& v) override { return Skalar(Druh::Text, std::move(v)); }
    bool binary(binary_t&) override { return Skalar(Druh::Null, {}); }

    bool start_object(std::size_t) override {
        Zacni(Druh::Objekt, {});
        return Vnor(true);
    }
    bool key(string_t& klic) override {
        Uroven& u = zasobnik_[hloubka_ - 1];
        if (!u.PridejKlic(klic)) {
            chyba = "klíč „" + TextDoZpravy(klic) + "“ je v jednom objektu dvakrát";
            return false;
        }
        u.pole = -1;
        if (hloubka_ == 2 && korenJePole) {
            for (std::size_t i = 0; i < KlicePoli.size(); ++i) {
                if (KlicePoli[i] == klic) {
                    u.pole = static_cast<int>(i);
                }
            }
        }
        return true;
    }
    bool end_object() override {
        --hloubka_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (hloubka_ == 0) {
            korenJePole = true;
        } else {
            Zacni(Druh::Pole, {});
        }
        return Vnor(false);
    }
    bool end_array() override {
        --hloubka_;
        return true;
    }
    bool parse_error(std::size_t pozice, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        std::string detail = e.what();
        if (const auto konec = detail.find("] ");
            detail.rfind("[json.", 0) == 0 && konec != std::string::npos) {
            detail.erase(0, konec + 2);
        }
        std::string kde = "bajt " + std::to_string(pozice);
        const std::string uvod = "parse error at line ";
        int radek = 0;
        int sloupec = 0;
        int precteno = 0;
        if (detail.rfind(uvod, 0) == 0 &&
            std::sscanf(detail.c_str() + uvod.size(), "%d, column %d: %n", &radek, &sloupec,
                        &precteno) == 2 &&
            precteno > 0) {
            kde = "řádek " + std::to_string(radek) + ", sloupec " + std::to_string(sloupec);
            detail.erase(0, uvod.size() + static_cast<std::size_t>(precteno));
        }
        // The common faults in Czech; the library's own words follow in brackets.
        const char* popis = "chyba syntaxe";
        if (e.id == 406) {
            popis = "číslo je mimo rozsah";
        } else if (detail.find("unexpected end of input") != std::string::npos) {
            popis = "soubor nečekaně končí";
        } else if (detail.find("UTF-8") != std::string::npos) {
            popis = "text není platné UTF-8";
        } else if (detail.find("control character") != std::string::npos) {
            popis = "řídicí znak uvnitř textu";
        } else if (detail.find("expected end of input") != std::string::npos) {
            popis = "za koncem hodnoty následuje další obsah";
        }
        chyba = kde + ": " + popis + " (" + TextDoZpravy(detail, 200) + ")";
        return false;
    }

private:
    struct Uroven {
        bool objekt = false;
        // An order has a few keys, for which a list is quickest; a set takes over beyond that,
        // so an object of many keys costs no quadratic time.
        std::vector<std::string> klice;
        std::unordered_set<std::string> mnozina;
        int pole = -1; // the field of the member being read, in an element of the root array

        bool PridejKlic(const std::string& klic) {
            constexpr std::size_t NejvyseVSeznamu = 16;
            if (!mnozina.empty()) {
                return mnozina.insert(klic).second;
            }
            if (std::find(klice.begin(), klice.end(), klic) != klice.end()) {
                return false;
            }
            klice.push_back(klic);
            if (klice.size() > NejvyseVSeznamu) {
                mnozina.insert(std::make_move_iterator(klice.begin()),
                               std::make_move_iterator(klice.end()));
                klice.clear();
            }
            return true;
        }
    };

    // Levels are kept and reused, so a deep document costs no allocation per value. An order
    // file is two levels deep; far deeper is no order file, and each level costs memory.
    bool Vnor(bool objekt) {
        if (hloubka_ == NejvetsiHloubka) {
            chyba = "hodnoty jsou vnořeny hlouběji než do " + std::to_string(NejvetsiHloubka) +
                    " úrovní (dávka příkazů má dvě)";
            return false;
        }
        if (hloubka_ == zasobnik_.size()) {
            zasobnik_.emplace_back();
        }
        Uroven& u = zasobnik_[hloubka_++];
        u.objekt = objekt;
        u.klice.clear();
        u.mnozina.clear();
        u.pole = -1;
        return true;
    }

    static constexpr std::size_t NejvetsiHloubka = 64;

    // A value begins: an element of the root array, or a field of such an element.
    void Zacni(Druh druh, std::string&& text) {
        if (!korenJePole) {
            return;
        }
        if (hloubka_ == 1) {
            prvky.emplace_back();
            prvky.back().jeObjekt = druh == Druh::Objekt;
            radky.PridejRadek();
        } else if (hloubka_ == 2 && zasobnik_[1].objekt && zasobnik_[1].pole >= 0) {
            const int pole = zasobnik_[1].pole;
            prvky.back().druhy[static_cast<std::size_t>(pole)] = druh;
            radky.Zapis(radky.PocetRadku() - 1, pole + 1, std::move(text));
        }
    }

    bool Skalar(Druh druh, std::string&& text) {
        Zacni(druh, std::move(text));
        return true;
    }

    std::vector<Uroven> zasobnik_;
    std::size_t hloubka_ = 0;
};

} // namespace

std::optional<std::string> NactiJSONZBajtu(TabulkaPrikazu& tabulka, std::string_view bajty,
                                           const std::string& nazev) {
    if (bajty.substr(0, 3) == "\xEF\xBB\xBF") {
        bajty.remove_prefix(3);
    }
    if (bajty.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return std::string(HlaseniPrazdnySoubor);
    }
    Sber sber;
    if (!json::sax_parse(bajty.begin(), bajty.end(), &sber)) {
        throw Chyba("Soubor „" + nazev + "“ není platný JSON: " + sber.chyba +
                    ". Opravte soubor, nebo vyberte jiný.");
    }
    // The rules by element, in order; an element that breaks one ends the reading with the
    // row and the fields before it in place.
    TabulkaPrikazu& radky = sber.radky;
    for (std::size_t i = 0; i < sber.prvky.size(); ++i) {
        const Prvek& prvek = sber.prvky[i];
        std::string chyba;
        if (!prvek.jeObjekt) {
            chyba = "prvek " + std::to_string(i + 1) + " pole není objekt";
        }
        for (int sloupec = 1; sloupec <= PocetPoli && chyba.empty(); ++sloupec) {
            const Druh druh = prvek.druhy[static_cast<std::size_t>(sloupec - 1)];
            if (druh == Druh::Zadna) {
                continue;
            }
            if (sloupec == PoleCisloUctu) {
                if (druh != Druh::Text) {
                    radky.Zapis(i, sloupec, std::string());
                }
                continue;
            }
            if (druh == Druh::Null || druh == Druh::Objekt || druh == Druh::Pole) {
                const char* nazevDruhu = druh == Druh::Null     ? "null"
                                         : druh == Druh::Objekt ? "objekt"
                                                                : "pole";
                chyba = "prvek " + std::to_string(i + 1) + " má pod klíčem „" +
                        std::string(KlicePoli[static_cast<std::size_t>(sloupec - 1)]) +
                        "“ hodnotu " + nazevDruhu + "; čekal se text, číslo nebo true či false";
                for (int dalsi = sloupec; dalsi <= PocetPoli; ++dalsi) {
                    radky.Zapis(i, dalsi, std::string());
                }
                break;
            }
            if (sloupec == PoleCastka) {
                radky.Zapis(i, sloupec, UpravCastku(radky.Pole(i, sloupec)));
            }
        }
        if (!chyba.empty()) {
            radky.Zkrat(i + 1);
            tabulka.Pripoj(std::move(radky));
            throw Chyba("Chyba v souboru „" + nazev + "“: " + chyba +
                        ". Další záznamy se nenačetly.");
        }
    }
    tabulka.Pripoj(std::move(radky));
    return std::nullopt;
}

std::optional<std::string> NactiJSON(TabulkaPrikazu& tabulka, const std::string& cesta) {
    return NactiJSONZBajtu(tabulka, NactiSoubor(cesta), cesta);
}

} // namespace halvek
