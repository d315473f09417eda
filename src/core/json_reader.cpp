#include "json_reader.h"

#include "amount.h"
#include "error.h"
#include "files.h"
#include "json_element.h"
#include "json_quick.h"
#include "message_text.h"
#include "tab_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

namespace halvek {

namespace {

using json = nlohmann::json;

using Druh = DruhJSON;
constexpr const auto& KlicePoli = KlicePoliJSON;

// The rules of the elements, in order: each is handed over, unless an earlier one broke a
// rule; one that breaks a rule is handed over with the fields before the fault.
class Pravidla {
public:
    explicit Pravidla(PrijemceRadku& prijemce) : prijemce_(prijemce) {}

    std::string chybaPrvku; // the rule the first faulty element broke

    void Prvek(PrvekJSON& prvek) {
        if (!chybaPrvku.empty()) {
            return;
        }
        ++pocet_;
        RadekPrikazu& radek = prvek.radek;
        if (!prvek.jeObjekt) {
            chybaPrvku = "prvek " + std::to_string(pocet_) + " pole není objekt";
        }
        for (std::size_t i = 0; i < PocetPoli && chybaPrvku.empty(); ++i) {
            const Druh druh = prvek.druhy[i];
            if (druh == Druh::Zadna) {
                continue;
            }
            if (i == PoleCisloUctu - 1) {
                if (druh != Druh::Text) {
                    radek[i].clear();
                }
                continue;
            }
            if (druh == Druh::Null || druh == Druh::Objekt || druh == Druh::Pole) {
                const char* nazevDruhu = druh == Druh::Null     ? "null"
                                         : druh == Druh::Objekt ? "objekt"
                                                                : "pole";
                chybaPrvku = "prvek " + std::to_string(pocet_) + " má pod klíčem „" +
                             std::string(KlicePoli[i]) + "“ hodnotu " + nazevDruhu +
                             "; čekal se text, číslo nebo true či false";
                for (std::size_t dalsi = i; dalsi < PocetPoli; ++dalsi) {
                    radek[dalsi].clear();
                }
                break;
            }
            if (i == PoleCastka - 1) {
                radek[i] = UpravCastkuZeZdroje(radek[i]);
            }
        }
        prijemce_.Radek(radek);
    }

private:
    PrijemceRadku& prijemce_;
    std::size_t pocet_ = 0; // elements handed over
};

// Streams the parser's events, keeping just the root array's elements and their fields, and
// refusing an object (at any depth) that carries a key twice. Each element is handed over as
// it ends; one that breaks a rule is handed over with the fields before the fault, and no
// further element is.
class Sber final : public nlohmann::json_sax<json> {
public:
    explicit Sber(Pravidla& pravidla) : pravidla_(pravidla) {}

    bool korenJePole = false;
    std::string chyba; // why the parse failed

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
    bool string(string_t& v) override { return Skalar(Druh::Text, v); }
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
        if (hloubka_ == 1 && korenJePole) {
            DokonciPrvek();
        }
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
        std::vector<std::string> klice; // the first `pocetKlicu`; the others keep their memory
        std::size_t pocetKlicu = 0;
        std::unordered_set<std::string> mnozina;
        int pole = -1; // the field of the member being read, in an element of the root array

        bool PridejKlic(const std::string& klic) {
            constexpr std::size_t NejvyseVSeznamu = 16;
            if (!mnozina.empty()) {
                return mnozina.insert(klic).second;
            }
            const auto konec = klice.begin() + static_cast<std::ptrdiff_t>(pocetKlicu);
            if (std::find(klice.begin(), konec, klic) != konec) {
                return false;
            }
            if (pocetKlicu < klice.size()) {
                klice[pocetKlicu] = klic;
            } else {
                klice.push_back(klic);
            }
            if (++pocetKlicu > NejvyseVSeznamu) {
                mnozina.insert(klice.begin(),
                               klice.begin() + static_cast<std::ptrdiff_t>(pocetKlicu));
                pocetKlicu = 0;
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
        u.pocetKlicu = 0;
        if (!u.mnozina.empty()) {
            u.mnozina.clear();
        }
        u.pole = -1;
        return true;
    }

    static constexpr std::size_t NejvetsiHloubka = 64;

    // A value begins: an element of the root array, or a field of such an element.
    void Zacni(Druh druh, std::string_view text) {
        if (!korenJePole) {
            return;
        }
        if (hloubka_ == 1) {
            DokonciPrvek();
            rozpracovany_ = true;
            prvek_.jeObjekt = druh == Druh::Objekt;
            prvek_.druhy.fill(Druh::Zadna);
            for (std::string& pole : prvek_.radek) {
                pole.clear();
            }
        } else if (hloubka_ == 2 && zasobnik_[1].objekt && zasobnik_[1].pole >= 0) {
            const auto pole = static_cast<std::size_t>(zasobnik_[1].pole);
            prvek_.druhy[pole] = druh;
            prvek_.radek[pole].assign(text); // into memory kept from the row before
        }
    }

public:
    // The element being read, if any, to the rules.
    void DokonciPrvek() {
        if (rozpracovany_) {
            rozpracovany_ = false;
            pravidla_.Prvek(prvek_);
        }
    }

private:
    bool Skalar(Druh druh, std::string_view text) {
        Zacni(druh, text);
        return true;
    }

    std::vector<Uroven> zasobnik_;
    std::size_t hloubka_ = 0;
    Pravidla& pravidla_;
    PrvekJSON prvek_;
    bool rozpracovany_ = false;
};

// The input as nlohmann's parser reads it: a character at a time from pieces, which arrive
// only as they are needed.
class Kusy {
public:
    explicit Kusy(std::function<std::string_view()> dalsi) : dalsi_(std::move(dalsi)) {}

    // What precedes the pieces: the start already read.
    void Predem(std::string zacatek) {
        predem_ = std::move(zacatek);
        p_ = predem_.data();
        e_ = p_ + predem_.size();
    }

    bool Konec() {
        while (p_ == e_) {
            const std::string_view kus = dalsi_();
            if (kus.empty()) {
                return true;
            }
            p_ = kus.data();
            e_ = p_ + kus.size();
        }
        return false;
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator() = default;
        explicit Iterator(Kusy* k) : k_(k) {}
        reference operator*() const { return *k_->p_; }
        Iterator& operator++() {
            ++k_->p_;
            return *this;
        }
        // Only ever compared with the end.
        bool operator==(const Iterator& o) const {
            const bool a = k_ == nullptr || (k_->p_ == k_->e_ && k_->Konec());
            const bool b = o.k_ == nullptr || (o.k_->p_ == o.k_->e_ && o.k_->Konec());
            return a == b;
        }

    private:
        Kusy* k_ = nullptr;
    };

private:
    std::function<std::string_view()> dalsi_;
    std::string predem_;
    const char* p_ = nullptr;
    const char* e_ = nullptr;
};

bool JeBily(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An input read piece by piece; `opakovatelny` when it can be opened again from the start.
struct Zdroj {
    std::function<std::string_view()> dalsi;
    bool opakovatelny = false;
};

// The start of the input, up to the first character that is not white space: a byte-order mark
// is dropped; empty when there is nothing but white space.
std::string Zacatek(const std::function<std::string_view()>& dalsi) {
    std::string zacatek;
    std::size_t bily = 0;
    for (;;) {
        const std::string_view kus = dalsi();
        if (kus.empty()) {
            break;
        }
        zacatek.append(kus);
        const std::size_t od =
            zacatek.size() >= 3 && zacatek.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        bily = std::max(bily, od);
        while (bily < zacatek.size() && JeBily(zacatek[bily])) {
            ++bily;
        }
        if (bily < zacatek.size() && zacatek.size() >= 3) {
            break;
        }
    }
    if (zacatek.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        zacatek.erase(0, 3);
    }
    if (zacatek.find_first_not_of(" \t\r\n") == std::string::npos) {
        zacatek.clear();
    }
    return zacatek;
}

// Parses the input `otevri` gives; `nazev` names it in messages. Returns the message for the
// user when there is nothing but white space; throws Chyba for invalid JSON. The rule an
// element broke is left in `chybaPrvku`. A plain file takes the quick road; anything else, or
// an input that cannot be read twice, the full parser (after the quick road, from the start,
// with the rows handed over so far forgotten).
std::optional<std::string> Cti(PrijemceRadku& prijemce, const std::function<Zdroj()>& otevri,
                               const std::string& nazev, std::string& chybaPrvku) {
    Zdroj zdroj = otevri();
    std::string zacatek = Zacatek(zdroj.dalsi);
    if (zacatek.empty()) {
        return std::string(HlaseniPrazdnySoubor);
    }
    if (zdroj.opakovatelny && JeRychlyJSON() && !testovaci::BezRychleCesty) {
        Pravidla pravidla(prijemce);
        if (CtiProstyJSON(zacatek, zdroj.dalsi,
                          [&pravidla](PrvekJSON& prvek) { pravidla.Prvek(prvek); })) {
            chybaPrvku = pravidla.chybaPrvku;
            return std::nullopt;
        }
        prijemce.Znovu();
        zdroj = otevri();
        zacatek = Zacatek(zdroj.dalsi);
    }
    Kusy kusy(zdroj.dalsi);
    kusy.Predem(std::move(zacatek));
    Pravidla pravidla(prijemce);
    Sber sber(pravidla);
    if (!json::sax_parse(Kusy::Iterator(&kusy), Kusy::Iterator(), &sber)) {
        throw Chyba("Soubor „" + nazev + "“ není platný JSON: " + sber.chyba +
                    ". Opravte soubor, nebo vyberte jiný.");
    }
    sber.DokonciPrvek();
    chybaPrvku = pravidla.chybaPrvku;
    return std::nullopt;
}

[[noreturn]] void ChybaPrvku(const std::string& nazev, const std::string& chyba) {
    throw Chyba("Chyba v souboru „" + nazev + "“: " + chyba + ". Další záznamy se nenačetly.");
}

// Rows reach the table only once the whole text has proved valid JSON; those before a faulty
// element do, and the faulty one with the fields before the fault.
std::optional<std::string> DoTabulky(TabulkaPrikazu& tabulka, const std::function<Zdroj()>& otevri,
                                     const std::string& nazev) {
    TabulkaPrikazu nove;
    RadkyDoTabulky prijemce(nove);
    std::string chyba;
    auto hlaseni = Cti(prijemce, otevri, nazev, chyba);
    tabulka.Pripoj(std::move(nove));
    if (!chyba.empty()) {
        ChybaPrvku(nazev, chyba);
    }
    return hlaseni;
}

std::function<Zdroj()> ZBajtu(std::string_view bajty) {
    return [bajty] {
        return Zdroj{[bajty]() mutable {
                         const std::string_view kus = bajty;
                         bajty = {};
                         return kus;
                     },
                     true};
    };
}

std::function<Zdroj()> ZeSouboru(const std::string& cesta) {
    return [&cesta] {
        auto soubor = std::make_shared<CtenySoubor>(cesta);
        const bool opakovatelny = soubor->Bezny();
        return Zdroj{[soubor] { return soubor->Dalsi(); }, opakovatelny};
    };
}

} // namespace

namespace testovaci {
bool BezRychleCesty = false;
} // namespace testovaci

std::optional<std::string> NactiJSONZBajtu(TabulkaPrikazu& tabulka, std::string_view bajty,
                                           const std::string& nazev) {
    return DoTabulky(tabulka, ZBajtu(bajty), nazev);
}

std::optional<std::string> NactiJSON(TabulkaPrikazu& tabulka, const std::string& cesta) {
    return DoTabulky(tabulka, ZeSouboru(cesta), cesta);
}

std::optional<std::string> CtiJSON(PrijemceRadku& prijemce, const std::string& cesta) {
    std::string chyba;
    auto hlaseni = Cti(prijemce, ZeSouboru(cesta), cesta, chyba);
    if (!chyba.empty()) {
        ChybaPrvku(cesta, chyba);
    }
    return hlaseni;
}

} // namespace halvek
