#include "core/orders/abo_file_reader.h"

#include "core/checks/account.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/tab_text.h"
#include "core/text/amount_hellers.h"
#include "core/text/cp1250.h"
#include "core/text/digits.h"
#include "core/text/message_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace halvek {

namespace {

// No line of an ABO file is near this long (an item with four message lines is under 250).
constexpr std::size_t NejdelsiRadek = 1024;
// The findings kept; the rest are counted.
constexpr std::size_t NejvyseZjisteni = 1000;
// Fifteen digits of hellers: more than any bank's field, less than an int64 can hold.
constexpr std::size_t NejvyseCisliciCastky = 15;

std::vector<std::string_view> RozdelMezerami(std::string_view s) {
    std::vector<std::string_view> casti;
    std::size_t od = 0;
    for (;;) {
        const std::size_t mezera = s.find(' ', od);
        casti.push_back(s.substr(od, mezera == std::string_view::npos ? mezera : mezera - od));
        if (mezera == std::string_view::npos) {
            return casti;
        }
        od = mezera + 1;
    }
}

std::string TextUctu(const CastiUctu& u) {
    return u.predcisli ? std::to_string(u.predcisli) + "-" + std::to_string(u.cislo)
                       : std::to_string(u.cislo);
}

// The symbol's digits without the zeros that pad them; all zeros is no symbol.
std::string BezNulVlevo(std::string_view cislice) {
    const std::size_t prvni = cislice.find_first_not_of('0');
    return prvni == std::string_view::npos ? std::string() : std::string(cislice.substr(prvni));
}

// ddmmyy, or yyyymmdd as ČSOB also takes it.
std::optional<Datum> CtiDatumABO(std::string_view t) {
    if (!JenCislice(t) || (t.size() != 6 && t.size() != 8)) {
        return std::nullopt;
    }
    auto cislo = [&](std::size_t od, std::size_t n) {
        return static_cast<int>(HodnotaCislic(t.substr(od, n)));
    };
    const Datum d = t.size() == 6 ? Datum{2000 + cislo(4, 2), cislo(2, 2), cislo(0, 2)}
                                  : Datum{cislo(0, 4), cislo(4, 2), cislo(6, 2)};
    return JePlatneDatum(d) ? std::optional<Datum>(d) : std::nullopt;
}

// The payee's message of the item's message field: after "AV:" the payee's lines, which "|"
// separates (joined by a space), without a " NP:" part (the payee's name, which the table has
// no field for); without it, the part before "|", or after it when the part before is empty.
std::string ZpravaPrijemce(std::string_view pole) {
    if (pole.substr(0, 3) == "AV:") {
        pole.remove_prefix(3);
        if (const std::size_t np = pole.find(" NP:"); np != std::string_view::npos) {
            pole = pole.substr(0, np);
        }
        std::string zprava(pole);
        for (char& c : zprava) {
            if (c == '|') {
                c = ' ';
            }
        }
        return zprava;
    }
    const std::size_t svislice = pole.find('|');
    if (svislice == std::string_view::npos) {
        return std::string(pole);
    }
    const std::string_view pred = pole.substr(0, svislice);
    return std::string(pred.empty() ? pole.substr(svislice + 1) : pred);
}

class CteniABO {
public:
    CteniABO(PrijemceRadku& prijemce, const std::string& kdo) : prijemce_(prijemce), kdo_(kdo) {
        soubor_.kdo = kdo;
    }

    void Kus(std::string_view kus) {
        for (;;) {
            const std::size_t konec = kus.find('\n');
            if (konec == std::string_view::npos) {
                zbytek_.append(kus);
                if (zbytek_.size() > NejdelsiRadek) {
                    Chybne(radek_ + 1, "je delší než " + std::to_string(NejdelsiRadek) + " znaků");
                }
                return;
            }
            if (zbytek_.empty()) {
                Radek(kus.substr(0, konec));
            } else {
                zbytek_.append(kus.substr(0, konec));
                Radek(zbytek_);
                zbytek_.clear();
            }
            kus.remove_prefix(konec + 1);
        }
    }

    SouborABO Konec() {
        if (!zbytek_.empty()) {
            Radek(zbytek_);
            zbytek_.clear();
        }
        if (stav_ == Stav::Zacatek) {
            throw Chyba(kdo_ + " nelze načíst: není to soubor ABO (nezačíná hlavičkou UHL1).");
        }
        if (stav_ != Stav::Konec) {
            Zjisti(Zavaznost::Chyba, radek_,
                   "soubor končí dřív, než ho ukončí řádky „3 +“ a „5 +“; banka by ho odmítla");
        }
        return std::move(soubor_);
    }

private:
    enum class Stav { Zacatek, Hlavicka, UcetniSoubor, Skupina, MeziSkupinami, Konec };

    [[noreturn]] void Chybne(std::size_t radek, const std::string& proc) {
        throw Chyba(kdo_ + " nelze načíst: řádek " + std::to_string(radek) + " " + proc +
                    ". Zkontrolujte, že jde o soubor ABO s příkazy k úhradě.");
    }
    [[noreturn]] void NeniABO(std::size_t radek, std::string_view text) {
        std::string ukazka = DekodujCp1250(text.substr(0, 40));
        if (text.size() > 40) {
            ukazka += "…";
        }
        Chybne(radek, "(„" + BezRidicichZnaku(ukazka) + "“) není řádek souboru ABO");
    }

    void Zjisti(Zavaznost z, std::size_t radek, std::string text) {
        if (soubor_.zjisteni.size() >= NejvyseZjisteni) {
            ++soubor_.vynechanoZjisteni;
            return;
        }
        soubor_.zjisteni.push_back({z, radek, std::move(text)});
    }

    // The batch is paid from one account: another one in a later group or item would be paid
    // from the settings' account when written again.
    void UcetKlienta(std::string_view ucet) {
        const auto casti = RozlozUcet(ucet);
        if (!casti) {
            NeniABO(radek_, ucet);
        }
        if (soubor_.ucetKlienta.empty()) {
            soubor_.ucetKlienta = TextUctu(*casti);
            soubor_.radekUctuKlienta = radek_;
            ucetKlienta_ = *casti;
            return;
        }
        if (*casti != ucetKlienta_) {
            Zjisti(Zavaznost::Chyba, radek_,
                   "účet klienta " + TextUctu(*casti) + " je jiný než účet klienta " +
                       soubor_.ucetKlienta + " z řádku " +
                       std::to_string(soubor_.radekUctuKlienta) +
                       "; dávka se platí z jednoho účtu, příkazy by se zapsaly z účtu v nastavení");
        }
    }

    void Radek(std::string_view r) {
        ++radek_;
        if (!r.empty() && r.back() == '\r') {
            r.remove_suffix(1);
        }
        if (r.size() > NejdelsiRadek) {
            Chybne(radek_, "je delší než " + std::to_string(NejdelsiRadek) + " znaků");
        }
        if (radek_ == 1 && r.substr(0, 3) == "\xEF\xBB\xBF") {
            r.remove_prefix(3); // a byte-order mark some editors add
        }
        const bool prazdny = r.find_first_not_of(' ') == std::string_view::npos;
        switch (stav_) {
        case Stav::Zacatek:
            if (prazdny) {
                return;
            }
            if (r.substr(0, 4) != "UHL1") {
                throw Chyba(kdo_ + " nelze načíst: není to soubor ABO (nezačíná hlavičkou UHL1).");
            }
            stav_ = Stav::Hlavicka;
            return;
        case Stav::Hlavicka:
            UcetniSoubor(r);
            return;
        case Stav::UcetniSoubor:
        case Stav::MeziSkupinami:
            if (r == "5 +" && stav_ == Stav::MeziSkupinami) {
                stav_ = Stav::Konec;
                return;
            }
            Skupina(r);
            return;
        case Stav::Skupina:
            if (r == "3 +") {
                KonecSkupiny();
                return;
            }
            Polozka(r);
            return;
        case Stav::Konec:
            if (!prazdny) {
                NeniABO(radek_, r); // nothing follows "5 +"
            }
            return;
        }
    }

    void UcetniSoubor(std::string_view r) {
        const auto casti = RozdelMezerami(r);
        if (casti.size() != 4 || casti[0] != "1" || casti[1] < "1501" || casti[1] > "1504" ||
            casti[1].size() != 4 || !JenCislice(casti[3]) || casti[3].size() != 4) {
            NeniABO(radek_, r);
        }
        soubor_.druhDat = casti[1] == "1502" ? 1 : 0;
        soubor_.kodBankyKlienta = std::string(casti[3]);
        stav_ = Stav::UcetniSoubor;
    }

    void Skupina(std::string_view r) {
        if (r.substr(0, 2) != "2 ") {
            NeniABO(radek_, r);
        }
        std::vector<std::string_view> pole;
        for (std::string_view p : RozdelMezerami(r.substr(2))) {
            if (!p.empty()) {
                pole.push_back(p);
            }
        }
        // [client account] total [due date]
        std::optional<Datum> datum;
        if (pole.size() >= 2 && (pole.size() == 3 || CtiDatumABO(pole.back()))) {
            datum = CtiDatumABO(pole.back());
            if (!datum) {
                NeniABO(radek_, r);
            }
            pole.pop_back();
        }
        if (pole.empty() || pole.size() > 2 || !CisliceNejvyse(pole.back(), NejvyseCisliciCastky)) {
            NeniABO(radek_, r);
        }
        ucetVeSkupine_ = pole.size() == 2;
        if (ucetVeSkupine_) {
            UcetKlienta(pole[0]);
        }
        soucetSkupiny_ = static_cast<std::int64_t>(HodnotaCislic(pole.back()));
        polozkySkupiny_ = 0;
        radekSkupiny_ = radek_;
        if (!soubor_.splatnost) {
            soubor_.splatnost = datum;
        } else if (datum && *datum != *soubor_.splatnost) {
            Zjisti(Zavaznost::Upozorneni, radek_,
                   "skupina má datum splatnosti " + CeskeDatum(*datum) + ", jiné než první (" +
                       CeskeDatum(*soubor_.splatnost) +
                       "); dávka v tabulce má jedno datum, při exportu platí pro všechny příkazy");
        }
        stav_ = Stav::Skupina;
    }

    void KonecSkupiny() {
        if (polozkySkupiny_ != soucetSkupiny_) {
            Zjisti(Zavaznost::Chyba, radekSkupiny_,
                   "součet skupiny " + CastkaZHaleru(soucetSkupiny_) +
                       " nesouhlasí se součtem jejích příkazů " + CastkaZHaleru(polozkySkupiny_) +
                       "; banka by soubor odmítla");
        }
        stav_ = Stav::MeziSkupinami;
    }

    // [client account] account amount variable-symbol bank-code+constant-symbol
    // [specific-symbol] [message]
    void Polozka(std::string_view r) {
        const auto pole = RozdelMezerami(r);
        std::size_t i = 0;
        auto dalsi = [&]() -> std::string_view {
            if (i >= pole.size()) {
                NeniABO(radek_, r);
            }
            return pole[i++];
        };
        if (!ucetVeSkupine_) {
            UcetKlienta(dalsi());
        }
        const auto ucet = RozlozUcet(dalsi());
        const std::string_view castka = dalsi();
        const std::string_view vs = dalsi();
        const std::string_view kodKs = dalsi();
        if (!ucet || castka.empty() || !CisliceNejvyse(castka, NejvyseCisliciCastky) ||
            !CisliceNejvyse(vs, 10) || !JenCislice(kodKs) ||
            (kodKs.size() != 8 && kodKs.size() != 10) ||
            (kodKs.size() == 10 && kodKs.substr(0, 2) != "00")) {
            NeniABO(radek_, r);
        }
        std::string_view ss;
        if (i < pole.size() && CisliceNejvyse(pole[i], 10)) {
            ss = pole[i++];
        }
        // The message is the rest of the line, its spaces as they stand.
        std::string_view zprava;
        if (i < pole.size()) {
            zprava = r.substr(static_cast<std::size_t>(pole[i].data() - r.data()));
        }
        const std::uint64_t halere = HodnotaCislic(castka);
        radek_pole_[0] = TextUctu(*ucet);
        radek_pole_[1] = std::string(kodKs.substr(kodKs.size() - 8, 4));
        radek_pole_[2] = CastkaZHaleru(static_cast<std::int64_t>(halere));
        radek_pole_[3] = BezNulVlevo(vs);
        const std::string_view ks = kodKs.substr(kodKs.size() - 4);
        radek_pole_[4] = ks == "0000" ? std::string() : std::string(ks);
        radek_pole_[5] = BezNulVlevo(ss);
        radek_pole_[6] = DekodujCp1250(ZpravaPrijemce(zprava));
        // Held below what adding one more amount could overflow; such a sum is wrong anyway.
        polozkySkupiny_ =
            std::min(polozkySkupiny_ + static_cast<std::int64_t>(halere), std::int64_t{1} << 62);
        ++soubor_.pocetPrikazu;
        prijemce_.Radek(radek_pole_);
    }

    PrijemceRadku& prijemce_;
    const std::string& kdo_;
    SouborABO soubor_;
    Stav stav_ = Stav::Zacatek;
    std::string zbytek_;
    std::size_t radek_ = 0;
    bool ucetVeSkupine_ = false;
    std::int64_t soucetSkupiny_ = 0;
    std::int64_t polozkySkupiny_ = 0;
    std::size_t radekSkupiny_ = 0;
    CastiUctu ucetKlienta_{};
    RadekPrikazu radek_pole_;
};

} // namespace

std::string PopisZjisteni(const SouborABO::Zjisteni& z) {
    return "řádek " + std::to_string(z.radek) + ": " + z.text;
}

SouborABO CtiABOZTextu(PrijemceRadku& prijemce, std::string_view bajty, const std::string& kdo) {
    CteniABO cteni(prijemce, kdo);
    cteni.Kus(bajty);
    return cteni.Konec();
}

SouborABO CtiABO(PrijemceRadku& prijemce, const std::string& cesta) {
    const std::string kdo = "Soubor „" + cesta + "“";
    CtenySoubor soubor(cesta);
    CteniABO cteni(prijemce, kdo);
    for (std::string_view kus = soubor.Dalsi(); !kus.empty(); kus = soubor.Dalsi()) {
        cteni.Kus(kus);
    }
    return cteni.Konec();
}

std::optional<std::string> HlaseniSouboruABO(const SouborABO& soubor) {
    if (soubor.pocetPrikazu == 0) {
        return std::string(HlaseniPrazdnySoubor);
    }
    std::string text;
    for (const auto& z : soubor.zjisteni) {
        if (!text.empty()) {
            text += '\n';
        }
        text += "Soubor ABO, ";
        text += PopisZjisteni(z);
    }
    if (soubor.vynechanoZjisteni > 0) {
        text += "\n… a " + std::to_string(soubor.vynechanoZjisteni) + " dalších.";
    }
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

std::optional<std::string> CtiABOJakoVstup(PrijemceRadku& prijemce, const std::string& cesta) {
    return HlaseniSouboruABO(CtiABO(prijemce, cesta));
}

std::optional<std::string> NactiABO(TabulkaPrikazu& tabulka, const std::string& cesta) {
    RadkyDoTabulky prijemce(tabulka);
    return CtiABOJakoVstup(prijemce, cesta);
}

void PorovnejUcetKlienta(SouborABO& soubor, std::string_view ucetNastaveni) {
    const auto zeSouboru = RozlozUcet(soubor.ucetKlienta);
    const auto nastaveny = RozlozUcet(ucetNastaveni);
    if (!zeSouboru || (nastaveny && *nastaveny == *zeSouboru)) {
        return;
    }
    soubor.zjisteni.push_back({Zavaznost::Upozorneni, soubor.radekUctuKlienta,
                               "účet klienta " + soubor.ucetKlienta + " není účet z nastavení (" +
                                   std::string(ucetNastaveni) +
                                   "); při exportu se příkazy zapíšou z účtu v nastavení"});
}

} // namespace halvek
