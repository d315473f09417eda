#pragma once

// An ABO file read back the way a bank reads it, written from the banks' own descriptions and
// from nothing in the writer, so that a test compares the file with the orders through a second,
// independent road. Bytes in code page 1250 with a table of its own; anything a bank would not
// take is a ChybaCteniABO naming the line, never a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvek::test {

class ChybaCteniABO : public std::runtime_error {
public:
    ChybaCteniABO(std::size_t radek, const std::string& proc)
        : std::runtime_error("řádek " + std::to_string(radek) + ": " + proc), radek_(radek) {}
    std::size_t Radek() const { return radek_; }

private:
    std::size_t radek_;
};

// An account as the numbers it stands for: the file's zeros on the left do not count.
struct UcetABO {
    std::uint64_t predcisli = 0;
    std::uint64_t cislo = 0;
    bool operator==(const UcetABO&) const = default;
};

struct PolozkaABO {
    std::optional<UcetABO> ucetKlienta; // only when the group line names no account
    UcetABO ucet;                       // the payee's
    std::int64_t halere = 0;
    std::uint64_t variabilni = 0;
    std::string kodBanky; // the payee's, 4 digits
    std::uint64_t konstantni = 0;
    std::uint64_t specificky = 0;
    std::string poleZpravy; // UTF-8, as it stands in the line
    // By the rules of the client's bank: after "AV:" for ČSOB and Fio, which know no message for
    // the sender; before and after the first "|" for the others.
    std::string zpravaProPrijemce;
    std::string zpravaProOdesilatele;
};

struct SouborABO {
    std::string datumSouboru; // ddmmyy
    std::string nazevKlienta; // all 20 characters, UTF-8
    std::string cisloKlienta; // 10 digits
    int druh = 0;             // 1501 payments, 1502 collections
    std::string cisloSouboru; // 6 digits: the file's number and three after it
    std::string kodBankyKlienta;
    std::optional<UcetABO> ucetSkupiny; // none: each item names the client's account
    std::int64_t celkemHaleru = 0;
    std::string datumSplatnosti; // ddmmyy
    std::vector<PolozkaABO> polozky;
};

namespace ctenar_abo {

// Code page 1250 from 0x80 on; empty where the code page has no character.
inline constexpr std::string_view HorniPolovina[128] = {
    "€",      "",  "‚", "",  "„", "…", "†", "‡", "",  "‰", "Š", "‹", "Ś", "Ť",      "Ž", "Ź",
    "",       "‘", "’", "“", "”", "•", "–", "—", "",  "™", "š", "›", "ś", "ť",      "ž", "ź",
    "\u00A0", "ˇ", "˘", "Ł", "¤", "Ą", "¦", "§", "¨", "©", "Ş", "«", "¬", "\u00AD", "®", "Ż",
    "°",      "±", "˛", "ł", "´", "µ", "¶", "·", "¸", "ą", "ş", "»", "Ľ", "˝",      "ľ", "ż",
    "Ŕ",      "Á", "Â", "Ă", "Ä", "Ĺ", "Ć", "Ç", "Č", "É", "Ę", "Ë", "Ě", "Í",      "Î", "Ď",
    "Đ",      "Ń", "Ň", "Ó", "Ô", "Ő", "Ö", "×", "Ř", "Ů", "Ú", "Ű", "Ü", "Ý",      "Ţ", "ß",
    "ŕ",      "á", "â", "ă", "ä", "ĺ", "ć", "ç", "č", "é", "ę", "ë", "ě", "í",      "î", "ď",
    "đ",      "ń", "ň", "ó", "ô", "ő", "ö", "÷", "ř", "ů", "ú", "ű", "ü", "ý",      "ţ", "˙",
};

// Beyond the printable ASCII characters other than < and >, the clearing carries these.
inline constexpr std::string_view PismenaClearingu[] = {
    "ü", "é", "ä", "ů", "Ä", "É", "Ĺ", "ĺ", "ô", "ö", "Ľ", "ľ", "Ö", "Ü", "Ť",
    "ť", "č", "á", "í", "ó", "ú", "Ž", "ž", "Č", "§", "Á", "Ě", "Ď", "ď", "Ň",
    "Í", "ě", "Ů", "Ó", "Ô", "ň", "Š", "š", "Ŕ", "Ú", "ŕ", "ý", "Ý", "Ř", "ř",
};

inline std::string Bajt(unsigned char b) {
    static const char* const hex = "0123456789ABCDEF";
    return std::string("0x") + hex[b >> 4] + hex[b & 15];
}

class Radek {
public:
    Radek(std::string_view bajty, std::size_t cislo) : b_(bajty), n_(cislo) {}
    std::string_view Bajty() const { return b_; }
    std::size_t Delka() const { return b_.size(); }

    [[noreturn]] void Chyba(const std::string& proc) const { throw ChybaCteniABO(n_, proc); }
    [[noreturn]] void Chyba(std::size_t od, const std::string& proc) const {
        throw ChybaCteniABO(n_, "sloupec " + std::to_string(od + 1) + ": " + proc);
    }

    void Text(std::size_t od, std::string_view ocekavany, const char* co) const {
        if (b_.substr(od, ocekavany.size()) != ocekavany) {
            Chyba(od, std::string(co) + ": čekám „" + std::string(ocekavany) + "“, je tu „" +
                          Dekoduj(b_.substr(od, ocekavany.size())) + "“");
        }
    }
    void Mezera(std::size_t od) const { Text(od, " ", "oddělovač"); }

    std::string Cislice(std::size_t od, std::size_t sirka, const char* co) const {
        const std::string_view pole = b_.substr(od, sirka);
        if (pole.size() != sirka || pole.find_first_not_of("0123456789") != pole.npos) {
            Chyba(od, std::string(co) + ": čekám " + std::to_string(sirka) + " číslic, je tu „" +
                          Dekoduj(pole) + "“");
        }
        return std::string(pole);
    }
    std::uint64_t Cislo(std::size_t od, std::size_t sirka, const char* co) const {
        std::uint64_t v = 0;
        for (char c : Cislice(od, sirka, co)) {
            v = v * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return v;
    }

    // Six digits of the prefix, "-", ten of the number.
    UcetABO Ucet(std::size_t od, const char* co) const {
        UcetABO u;
        u.predcisli = Cislo(od, 6, co);
        Text(od + 6, "-", co);
        u.cislo = Cislo(od + 7, 10, co);
        return u;
    }

    std::string Datum(std::size_t od, const char* co) const {
        const std::string d = Cislice(od, 6, co);
        const int den = std::stoi(d.substr(0, 2));
        const int mesic = std::stoi(d.substr(2, 2));
        const int rok = 2000 + std::stoi(d.substr(4, 2));
        static const int dnu[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool prestupny = rok % 4 == 0 && (rok % 100 != 0 || rok % 400 == 0);
        if (mesic < 1 || mesic > 12 || den < 1 ||
            den > dnu[mesic - 1] + (mesic == 2 && prestupny ? 1 : 0)) {
            Chyba(od, std::string(co) + ": „" + d + "“ není den ve tvaru ddmmrr");
        }
        return d;
    }

    // Text the clearing has to carry: every character one of its set.
    std::string TextClearingu(std::string_view bajty, std::size_t od, const char* co) const {
        for (std::size_t i = 0; i < bajty.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bajty[i]);
            const std::string znak = Dekoduj(bajty.substr(i, 1));
            if (!JeVClearingu(znak)) {
                Chyba(od + i, std::string(co) + ": znak „" + znak + "“ (" + Bajt(c) +
                                  ") clearing ČNB nepřenese");
            }
        }
        return Dekoduj(bajty);
    }

    static std::string Dekoduj(std::string_view bajty) {
        std::string v;
        for (char c : bajty) {
            const unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                v += c;
            } else {
                v += HorniPolovina[b - 0x80];
            }
        }
        return v;
    }

    static bool JeVClearingu(std::string_view znak) {
        if (znak.size() == 1) {
            const char c = znak[0];
            return c >= 0x20 && c <= 0x7E && c != '<' && c != '>';
        }
        for (std::string_view p : PismenaClearingu) {
            if (p == znak) {
                return true;
            }
        }
        return false;
    }

private:
    std::string_view b_;
    std::size_t n_;
};

// Lines as the banks take them: CR LF after every one, the last included; no control
// characters, only bytes code page 1250 has a character for.
inline std::vector<Radek> RozdelNaRadky(std::string_view bajty) {
    std::vector<Radek> radky;
    if (bajty.empty()) {
        throw ChybaCteniABO(1, "soubor je prázdný");
    }
    if (bajty.substr(0, 3) == "\xEF\xBB\xBF") {
        throw ChybaCteniABO(1,
                            "soubor začíná znakem BOM (UTF-8), banky chtějí kódovou stránku 1250");
    }
    std::size_t od = 0;
    for (std::size_t i = 0; i < bajty.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bajty[i]);
        const std::size_t cislo = radky.size() + 1;
        if (c == '\r') {
            if (i + 1 >= bajty.size() || bajty[i + 1] != '\n') {
                throw ChybaCteniABO(cislo, "CR bez LF");
            }
            radky.emplace_back(bajty.substr(od, i - od), cislo);
            od = i + 2;
            ++i;
        } else if (c == '\n') {
            throw ChybaCteniABO(cislo, "LF bez CR před ním");
        } else if (c < 0x20 || c == 0x7F) {
            throw ChybaCteniABO(cislo, "sloupec " + std::to_string(i - od + 1) + ": řídicí znak " +
                                           Bajt(c));
        } else if (c >= 0x80 && HorniPolovina[c - 0x80].empty()) {
            throw ChybaCteniABO(cislo, "sloupec " + std::to_string(i - od + 1) + ": bajt " +
                                           Bajt(c) + " nemá v kódové stránce 1250 znak");
        }
    }
    if (od != bajty.size()) {
        throw ChybaCteniABO(radky.size() + 1, "poslední řádek nekončí CR LF");
    }
    return radky;
}

// ČSOB (0300) and Fio (2010, 8330 for the former branch's accounts) take the message for the
// payee after "AV:"; the others read "|" as the start of the message for the sender.
inline bool ZpravaSAV(std::string_view kodBanky) {
    return kodBanky == "0300" || kodBanky == "2010" || kodBanky == "8330";
}

inline constexpr std::size_t NejdelsiZprava = 35;

inline void ZpravaPodleBanky(const Radek& r, std::size_t od, std::string_view pole, bool sAV,
                             PolozkaABO& p) {
    const auto cast = [&](std::string_view bajty, std::size_t zacatek, const char* co) {
        if (bajty.size() > NejdelsiZprava) {
            r.Chyba(zacatek, std::string(co) + " má " + std::to_string(bajty.size()) +
                                 " znaků, nejvýše " + std::to_string(NejdelsiZprava));
        }
        return r.TextClearingu(bajty, zacatek, co);
    };
    if (sAV) {
        if (pole.empty()) {
            return;
        }
        if (pole.substr(0, 3) != "AV:") {
            r.Chyba(od, "zpráva pro tuto banku musí začínat „AV:“");
        }
        // Up to four lines of 35, each after a "|".
        std::size_t zacatek = 3;
        for (int i = 0;; ++i) {
            const std::size_t konec = std::min(pole.find('|', zacatek), pole.size());
            if (i == 4) {
                r.Chyba(od + zacatek, "zpráva pro příjemce má víc než 4 části");
            }
            cast(pole.substr(zacatek, konec - zacatek), od + zacatek, "část zprávy pro příjemce");
            if (konec == pole.size()) {
                break;
            }
            zacatek = konec + 1;
        }
        p.zpravaProPrijemce = Radek::Dekoduj(pole.substr(3));
        return;
    }
    const std::size_t svislice = pole.find('|');
    p.zpravaProPrijemce = cast(pole.substr(0, svislice), od, "zpráva pro příjemce");
    if (svislice != pole.npos) {
        p.zpravaProOdesilatele =
            cast(pole.substr(svislice + 1), od + svislice + 1, "zpráva pro odesílatele");
    }
}

inline PolozkaABO CtiPolozku(const Radek& r, bool sUctemKlienta, bool sAV) {
    PolozkaABO p;
    std::size_t o = 0;
    if (sUctemKlienta) {
        if (r.Delka() < 18) {
            r.Chyba("položka bez účtu klienta (skupina jej neuvádí)");
        }
        p.ucetKlienta = r.Ucet(0, "účet klienta");
        r.Mezera(17);
        o = 18;
    }
    if (r.Delka() < o + 64) {
        r.Chyba("položka má " + std::to_string(r.Delka()) + " znaků, čekám aspoň " +
                std::to_string(o + 64));
    }
    p.ucet = r.Ucet(o, "účet příjemce");
    r.Mezera(o + 17);
    p.halere = static_cast<std::int64_t>(r.Cislo(o + 18, 12, "částka"));
    if (p.halere == 0) {
        r.Chyba(o + 18, "částka je nulová");
    }
    r.Mezera(o + 30);
    p.variabilni = r.Cislo(o + 31, 10, "variabilní symbol");
    r.Mezera(o + 41);
    r.Text(o + 42, "00", "začátek pole kódu banky a konstantního symbolu");
    p.kodBanky = r.Cislice(o + 44, 4, "kód banky příjemce");
    p.konstantni = r.Cislo(o + 48, 4, "konstantní symbol");
    r.Mezera(o + 52);
    p.specificky = r.Cislo(o + 53, 10, "specifický symbol");
    r.Mezera(o + 63);
    const std::string_view pole = r.Bajty().substr(o + 64);
    p.poleZpravy = Radek::Dekoduj(pole);
    ZpravaPodleBanky(r, o + 64, pole, sAV, p);
    return p;
}

} // namespace ctenar_abo

// Reads one accounting file of one group: UHL1, "1 …", "2 …", the items, "3 +", "5 +".
inline SouborABO CtiABO(std::string_view bajty) {
    using ctenar_abo::Radek;
    const std::vector<Radek> radky = ctenar_abo::RozdelNaRadky(bajty);
    const std::size_t pocet = radky.size();
    if (pocet < 5) {
        throw ChybaCteniABO(pocet + 1, "soubor má řádků jen " + std::to_string(pocet) +
                                           "; chybí některý z UHL1, 1, 2, 3 +, 5 +");
    }
    SouborABO s;

    const Radek& uhl = radky[0];
    uhl.Text(0, "UHL1", "hlavička souboru");
    if (uhl.Delka() != 58) {
        uhl.Chyba("hlavička má " + std::to_string(uhl.Delka()) + " znaků, čekám 58");
    }
    s.datumSouboru = uhl.Datum(4, "datum souboru");
    s.nazevKlienta = uhl.TextClearingu(uhl.Bajty().substr(10, 20), 10, "název klienta");
    s.cisloKlienta = uhl.Cislice(30, 10, "číslo klienta");
    uhl.Cislice(40, 6, "interval");
    uhl.Cislice(46, 12, "konec hlavičky");

    const Radek& ucetni = radky[1];
    ucetni.Text(0, "1 ", "hlavička účetního souboru");
    if (ucetni.Delka() != 18) {
        ucetni.Chyba("hlavička účetního souboru má " + std::to_string(ucetni.Delka()) +
                     " znaků, čekám 18");
    }
    s.druh = static_cast<int>(ucetni.Cislo(2, 4, "druh dat"));
    if (s.druh != 1501 && s.druh != 1502) {
        ucetni.Chyba(2, "druh dat " + std::to_string(s.druh) + ", čekám 1501 nebo 1502");
    }
    ucetni.Mezera(6);
    s.cisloSouboru = ucetni.Cislice(7, 6, "číslo souboru");
    ucetni.Mezera(13);
    s.kodBankyKlienta = ucetni.Cislice(14, 4, "kód banky klienta");

    const Radek& skupina = radky[2];
    skupina.Text(0, "2 ", "hlavička skupiny");
    std::size_t o = 0;
    if (skupina.Delka() == 41) {
        s.ucetSkupiny = skupina.Ucet(2, "účet klienta");
        skupina.Mezera(19);
        o = 20;
    } else if (skupina.Delka() == 24) {
        skupina.Mezera(2);
        o = 3;
    } else if (skupina.Delka() == 23 && s.kodBankyKlienta == "0300") {
        o = 2; // ČSOB's single orders: "2 SUMA DDMMRR"
    } else {
        skupina.Chyba("hlavička skupiny má " + std::to_string(skupina.Delka()) +
                      " znaků, čekám 41 (s účtem klienta) nebo 24 (bez něj)");
    }
    s.celkemHaleru = static_cast<std::int64_t>(skupina.Cislo(o, 14, "celkem"));
    skupina.Mezera(o + 14);
    s.datumSplatnosti = skupina.Datum(o + 15, "datum splatnosti");

    const bool sAV = ctenar_abo::ZpravaSAV(s.kodBankyKlienta);
    for (std::size_t i = 3; i + 2 < pocet; ++i) {
        const Radek& r = radky[i];
        if (r.Bajty() == "3 +" || r.Bajty() == "5 +" || r.Bajty().substr(0, 2) == "2 ") {
            r.Chyba("skupina nebo soubor končí před koncem souboru; čtu jednu skupinu");
        }
        s.polozky.push_back(ctenar_abo::CtiPolozku(r, !s.ucetSkupiny, sAV));
    }
    radky[pocet - 2].Text(0, "3 +", "konec skupiny");
    if (radky[pocet - 2].Delka() != 3) {
        radky[pocet - 2].Chyba(3, "za „3 +“ nic být nemá");
    }
    radky[pocet - 1].Text(0, "5 +", "konec účetního souboru");
    if (radky[pocet - 1].Delka() != 3) {
        radky[pocet - 1].Chyba(3, "za „5 +“ nic být nemá");
    }
    return s;
}

// The same, the error as text: empty when the file reads.
inline std::string ChybaABO(std::string_view bajty) {
    try {
        CtiABO(bajty);
    } catch (const ChybaCteniABO& e) {
        return e.what();
    }
    return {};
}

} // namespace halvek::test
