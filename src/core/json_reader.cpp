#include "json_reader.h"

#include "amount.h"
#include "error.h"
#include "files.h"
#include "tab_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <set>
#include <vector>

namespace halvek {

namespace {

using json = nlohmann::json;

constexpr std::array<std::string_view, PocetPoli> KlicePoli = {
    "CisloUctu",        "SmerovyKod",       "Castka", "VariabilniSymbol",
    "KonstantniSymbol", "SpecifickySymbol", "Zprava",
};

struct Hodnota {
    enum class Druh { Zadna, Text, Cislo, Logicka, Null, Objekt, Pole };
    Druh druh = Druh::Zadna;
    std::string text; // strings, numbers and literals already as the table's text
};

// An element of the root array: only its seven fields are kept.
struct Prvek {
    bool jeObjekt = false;
    std::array<Hodnota, PocetPoli> pole;
};

std::string CeleCislo(auto hodnota) {
    return std::to_string(hodnota);
}

// Streams the parser's events, keeping just the root array's elements and their fields, and
// refusing an object (at any depth) that carries a key twice.
class Sber final : public nlohmann::json_sax<json> {
public:
    bool korenJePole = false;
    std::vector<Prvek> prvky;
    std::string chyba;

    bool null() override { return Skalar(Hodnota::Druh::Null, {}); }
    bool boolean(bool v) override { return Skalar(Hodnota::Druh::Logicka, v ? "True" : "False"); }
    bool number_integer(number_integer_t v) override {
        return Skalar(Hodnota::Druh::Cislo, CeleCislo(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        return Skalar(Hodnota::Druh::Cislo, CeleCislo(v));
    }
    bool number_float(number_float_t v, const string_t&) override {
        return Skalar(Hodnota::Druh::Cislo, ObecnyFormat(v));
    }
    bool string(string_t& v) override { return Skalar(Hodnota::Druh::Text, std::move(v)); }
    bool binary(binary_t&) override { return Skalar(Hodnota::Druh::Null, {}); }

    bool start_object(std::size_t) override {
        Zacni(Hodnota::Druh::Objekt);
        zasobnik_.push_back(Uroven{true, {}, -1});
        return true;
    }
    bool key(string_t& klic) override {
        Uroven& u = zasobnik_.back();
        if (!u.klice.insert(klic).second) {
            chyba = "klíč „" + klic + "“ je v jednom objektu dvakrát";
            return false;
        }
        u.pole = -1;
        if (zasobnik_.size() == 2 && korenJePole) {
            for (std::size_t i = 0; i < KlicePoli.size(); ++i) {
                if (KlicePoli[i] == klic) {
                    u.pole = static_cast<int>(i);
                }
            }
        }
        return true;
    }
    bool end_object() override {
        zasobnik_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (zasobnik_.empty()) {
            korenJePole = true;
        } else {
            Zacni(Hodnota::Druh::Pole);
        }
        zasobnik_.push_back(Uroven{false, {}, -1});
        return true;
    }
    bool end_array() override {
        zasobnik_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        chyba = e.what();
        const std::string uvod = "parse error at line ";
        const auto zacatek = chyba.find(uvod);
        int radek = 0;
        int sloupec = 0;
        int precteno = 0;
        if (zacatek != std::string::npos &&
            std::sscanf(chyba.c_str() + zacatek + uvod.size(), "%d, column %d: %n", &radek,
                        &sloupec, &precteno) == 2 &&
            precteno > 0) {
            chyba = "řádek " + std::to_string(radek) + ", sloupec " + std::to_string(sloupec) +
                    ": " + chyba.substr(zacatek + uvod.size() + static_cast<std::size_t>(precteno));
        }
        return false;
    }

private:
    struct Uroven {
        bool objekt;
        std::set<std::string> klice;
        int pole; // the field of the member being read, in an element of the root array
    };

    // A value begins: an element of the root array, or a field of such an element.
    void Zacni(Hodnota::Druh druh, std::string text = {}) {
        if (!korenJePole) {
            return;
        }
        if (zasobnik_.size() == 1) {
            prvky.emplace_back();
            prvky.back().jeObjekt = druh == Hodnota::Druh::Objekt;
        } else if (zasobnik_.size() == 2 && zasobnik_.back().objekt && zasobnik_.back().pole >= 0) {
            prvky.back().pole[static_cast<std::size_t>(zasobnik_.back().pole)] =
                Hodnota{druh, std::move(text)};
        }
    }

    bool Skalar(Hodnota::Druh druh, std::string text) {
        Zacni(druh, std::move(text));
        return true;
    }

    std::vector<Uroven> zasobnik_;
};

std::string TextPole(const Hodnota& h, int sloupec, std::size_t prvek, const std::string& nazev) {
    using D = Hodnota::Druh;
    if (sloupec == PoleCisloUctu) {
        return h.druh == D::Text ? h.text : std::string();
    }
    if (h.druh == D::Null || h.druh == D::Objekt || h.druh == D::Pole) {
        const char* druh = h.druh == D::Null ? "null" : h.druh == D::Objekt ? "objekt" : "pole";
        throw Chyba("Chyba v souboru „" + nazev + "“: prvek " + std::to_string(prvek + 1) +
                    " má pod klíčem „" +
                    std::string(KlicePoli[static_cast<std::size_t>(sloupec - 1)]) + "“ hodnotu " +
                    druh +
                    "; čekal se text, číslo nebo true či false. Další "
                    "záznamy se nenačetly.");
    }
    return h.text;
}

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
        throw Chyba("Soubor „" + nazev + "“ není platný JSON: " + sber.chyba);
    }
    tabulka.Rezervuj(tabulka.PocetRadku() + sber.prvky.size());
    for (std::size_t i = 0; i < sber.prvky.size(); ++i) {
        const Prvek& prvek = sber.prvky[i];
        const std::size_t radek = tabulka.PridejRadek();
        if (!prvek.jeObjekt) {
            throw Chyba("Chyba v souboru „" + nazev + "“: prvek " + std::to_string(i + 1) +
                        " pole není objekt. Další záznamy se nenačetly.");
        }
        for (int sloupec = 1; sloupec <= PocetPoli; ++sloupec) {
            const Hodnota& h = prvek.pole[static_cast<std::size_t>(sloupec - 1)];
            if (h.druh == Hodnota::Druh::Zadna) {
                continue;
            }
            const std::string text = TextPole(h, sloupec, i, nazev);
            tabulka.Zapis(radek, sloupec, sloupec == PoleCastka ? UpravCastku(text) : text);
        }
    }
    return std::nullopt;
}

std::optional<std::string> NactiJSON(TabulkaPrikazu& tabulka, const std::string& cesta) {
    return NactiJSONZBajtu(tabulka, NactiSoubor(cesta), cesta);
}

} // namespace halvek
