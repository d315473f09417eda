#include "core/orders/json_reader.h"

#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/json_element.h"
#include "core/orders/json_quick.h"
#include "core/orders/tab_text.h"
#include "core/text/amount.h"
#include "core/text/message_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace halvek {

namespace {

// The parser collects each string (and number) whole before it hands it over, and its raw bytes
// once more: a text of hundreds of megabytes would cost gigabytes. It collects into this,
// which refuses to grow past the cap of a field.
struct PrilisDlouhyText {};

class OmezenyText : public std::string {
public:
    using std::string::string;
    using std::string::operator=;
    OmezenyText() = default;
    OmezenyText(std::string text) : std::string(std::move(text)) {} // the library's own texts
    void push_back(char c) {
        if (size() >= NejdelsiPole) {
            throw PrilisDlouhyText{};
        }
        std::string::push_back(c);
    }
};

using json = nlohmann::basic_json<std::map, std::vector, OmezenyText>;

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

// The LFs of a text, eight bytes at a time: each piece of the input is counted.
std::size_t PocetLF(std::string_view text) {
    constexpr std::uint64_t Jednicky = 0x0101010101010101ull;
    constexpr std::uint64_t Dolni = 0x7F7F7F7F7F7F7F7Full;
    std::size_t pocet = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, sizeof w);
        const std::uint64_t x = w ^ (Jednicky * '\n'); // a zero byte for each LF
        // The top bit of a byte set when the byte is not zero; no carry crosses bytes.
        const std::uint64_t nenulove = ((x & Dolni) + Dolni) | x;
        // One for each LF in each byte, summed into the top byte.
        pocet += static_cast<std::size_t>((((~nenulove & ~Dolni) >> 7) * Jednicky) >> 56);
    }
    for (; i < text.size(); ++i) {
        pocet += text[i] == '\n' ? 1 : 0;
    }
    return pocet;
}

// The input as nlohmann's parser reads it: a character at a time from pieces, which arrive
// only as they are needed. It also says where the parser is, for the messages that the parser
// itself does not word: the lines of each piece are counted once it has been read.
class Kusy {
public:
    explicit Kusy(std::function<std::string_view()> dalsi) : dalsi_(std::move(dalsi)) {}

    // What precedes the pieces: the start already read.
    void Predem(std::string zacatek) {
        predem_ = std::move(zacatek);
        p_ = predem_.data();
        e_ = p_ + predem_.size();
        kus_ = p_;
    }

    bool Konec() {
        while (p_ == e_) {
            // Counted before the next piece is asked for: a file's pieces share one buffer.
            const std::size_t radku = radku_;
            const std::size_t sloupec = sloupec_;
            Spocitej(kus_, e_);
            const std::string_view kus = dalsi_();
            if (kus.empty()) {
                radku_ = radku; // the last piece stays the one being read
                sloupec_ = sloupec;
                return true;
            }
            p_ = kus.data();
            e_ = p_ + kus.size();
            kus_ = p_;
        }
        return false;
    }

    // The line and column of the last byte the parser took, counted as the parser counts them
    // (lines at LF, bytes since the last LF): "řádek 2, sloupec 5".
    std::string Kde() const {
        const auto [radek, sloupec] = Pozice();
        return "řádek " + std::to_string(radek) + ", sloupec " + std::to_string(sloupec);
    }
    std::size_t Radek() const { return Pozice().first; }

    // Whether the last byte the parser took is a NUL, which it takes for the end of the input.
    bool PosledniNul() const { return p_ != kus_ && p_[-1] == '\0'; }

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
    std::pair<std::size_t, std::size_t> Pozice() const {
        std::size_t radek = radku_;
        std::size_t sloupec = sloupec_;
        PrictiRadky(kus_, p_, radek, sloupec);
        return {radek + 1, sloupec};
    }

    static void PrictiRadky(const char* od, const char* po, std::size_t& radek,
                            std::size_t& sloupec) {
        const std::string_view text(od, static_cast<std::size_t>(po - od));
        const std::size_t lf = text.rfind('\n');
        if (lf == std::string_view::npos) {
            sloupec += text.size();
            return;
        }
        radek += PocetLF(text);
        sloupec = text.size() - lf - 1;
    }

    void Spocitej(const char* od, const char* po) { PrictiRadky(od, po, radku_, sloupec_); }

    std::function<std::string_view()> dalsi_;
    std::string predem_;
    const char* p_ = nullptr;
    const char* e_ = nullptr;
    const char* kus_ = nullptr; // where the piece being read starts
    std::size_t radku_ = 0;     // LFs before it
    std::size_t sloupec_ = 0;   // bytes after the last of them, before it
};

// Streams the parser's events, keeping just the root array's elements and their fields, and
// refusing an object (at any depth) that carries a key twice. Each element is handed over as
// it ends; one that breaks a rule is handed over with the fields before the fault, and no
// further element is.
class Sber final : public nlohmann::json_sax<json> {
public:
    Sber(Pravidla& pravidla, const Kusy& kusy) : pravidla_(pravidla), kusy_(kusy) {}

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
        cekaHodnotu_ = hloubka_ == 2;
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
        if (kusy_.PosledniNul() && detail.find("control character") == std::string::npos) {
            // Not the end of the input that the parser takes it for.
            chyba = kde + ": nulový bajt (NUL)";
            return false;
        }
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
            chyba = kusy_.Kde() + ": hodnoty jsou vnořeny hlouběji než do " +
                    std::to_string(NejvetsiHloubka) + " úrovní (dávka příkazů má dvě)";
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
        if (hloubka_ == 2) {
            cekaHodnotu_ = false;
        }
        if (hloubka_ == 1) {
            ++prvku_;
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
    // What the parser was reading when it met a text or number over the cap.
    std::string DlouhyText() const {
        if (!korenJePole || hloubka_ == 0) {
            return "text nebo číslo";
        }
        if (hloubka_ == 1) {
            return "prvek " + std::to_string(prvku_ + 1);
        }
        const std::string prvek = "prvku " + std::to_string(prvku_);
        if (hloubka_ == 2 && zasobnik_[1].objekt && zasobnik_[1].pole >= 0 && cekaHodnotu_) {
            return "pole " + std::string(KlicePoli[static_cast<std::size_t>(zasobnik_[1].pole)]) +
                   " " + prvek;
        }
        return "text nebo číslo v " + prvek;
    }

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
    const Kusy& kusy_;
    std::size_t prvku_ = 0;    // elements of the root array begun
    bool cekaHodnotu_ = false; // a key of an element was read, its value not yet
    PrvekJSON prvek_;
    bool rozpracovany_ = false;
};

bool JeBily(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the text stops being what lies between the elements of a plain file: white space,
// commas and the brackets of the root array.
std::size_t ZaVyplni(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() &&
           (JeBily(text[i]) || text[i] == ',' || text[i] == '[' || text[i] == ']')) {
        ++i;
    }
    return i;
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
// Long on purpose: the choice of road and the fall back to the full parser share their state.
// NOLINTNEXTLINE(readability-function-size)
std::optional<std::string> Cti(PrijemceRadku& prijemce, const std::function<Zdroj()>& otevri,
                               const std::string& nazev, std::string& chybaPrvku) {
    const auto neplatny = [&nazev](const std::string& proc) {
        return Chyba("Soubor „" + nazev + "“ není platný JSON: " + proc +
                     ". Opravte soubor, nebo vyberte jiný.");
    };
    Zdroj zdroj = otevri();
    std::string zacatek = Zacatek(zdroj.dalsi);
    if (zacatek.empty()) {
        return std::string(HlaseniPrazdnySoubor);
    }
    // The parser would skip a second mark as it skips a first.
    if (zacatek.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        throw neplatny("řádek 1, sloupec 1: značka pořadí bajtů (BOM) je na začátku dvakrát");
    }
    if (zdroj.opakovatelny && JeRychlyJSON() && !testovaci::BezRychleCesty) {
        // The quick road collects an element whole, keys and values it does not need too: an
        // element longer than a field may be is left to the full parser, which says what is
        // wrong with it. The input goes in slices; bytes are counted from the slice in which
        // an element ended, but for slices of nothing but white space, commas and brackets
        // before the next "{", which the quick road passes over.
        struct DlouhyPrvek {};
        constexpr std::size_t Platek = std::size_t{64} << 10;
        std::string_view zbyva = zacatek; // of the piece being sliced
        std::size_t platek = 0;           // the size of the slice the quick road is in
        bool vPrvku = false;              // counting: past the filler after an element
        std::size_t odPrvku = 0;          // bytes counted
        std::size_t mezery = 0;           // slices of filler passed over since then
        const std::function<std::string_view()> dalsi = [&] {
            if (zbyva.empty()) {
                zbyva = zdroj.dalsi();
            }
            const std::string_view kus = zbyva.substr(0, Platek);
            zbyva.remove_prefix(kus.size());
            platek = kus.size();
            if (vPrvku) {
                odPrvku += kus.size();
            } else if (const std::size_t i = ZaVyplni(kus); i == kus.size()) {
                mezery += kus.size();
            } else {
                vPrvku = true;
                odPrvku += kus[i] == '{' ? kus.size() - i : mezery + kus.size();
            }
            if (odPrvku > NejdelsiPole - Platek) {
                throw DlouhyPrvek{};
            }
            return kus;
        };
        Pravidla pravidla(prijemce);
        bool prosty = false;
        try {
            prosty = CtiProstyJSON({}, dalsi, [&](PrvekJSON& prvek) {
                for (const std::string& pole : prvek.radek) {
                    if (pole.size() > NejdelsiPole) {
                        throw DlouhyPrvek{};
                    }
                }
                vPrvku = false;
                odPrvku = platek; // the next element may start in this slice
                mezery = 0;
                pravidla.Prvek(prvek);
            });
        } catch (const DlouhyPrvek&) {
        }
        if (prosty) {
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
    Sber sber(pravidla, kusy);
    bool platny = false;
    try {
        platny = json::sax_parse(Kusy::Iterator(&kusy), Kusy::Iterator(), &sber);
    } catch (const PrilisDlouhyText&) {
        throw Chyba("Soubor „" + nazev + "“ nelze načíst: " + sber.DlouhyText() + " na řádku " +
                    std::to_string(kusy.Radek()) + " je delší než " +
                    std::to_string(NejdelsiPole >> 20) +
                    " MB. Zkontrolujte, že jde o soubor s příkazy.");
    }
    if (!platny) {
        throw neplatny(sber.chyba);
    }
    if (kusy.PosledniNul()) {
        throw neplatny(kusy.Kde() + ": nulový bajt (NUL)");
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

std::optional<std::string> testovaci::NactiJSONZBajtu(TabulkaPrikazu& tabulka,
                                                      std::string_view bajty,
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
