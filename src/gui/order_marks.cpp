#include "order_marks.h"

#include "abo_format.h"
#include "checks.h"
#include "czech_plural.h"
#include "text_trim.h"

#include <algorithm>
#include <limits>

namespace halvek::gui {

namespace {

// Kept between calls: a row's findings are looked at once and dropped.
std::vector<Nalez>& Pracovni() {
    static std::vector<Nalez> nalezy;
    nalezy.clear();
    return nalezy;
}

int Uroven(Zavaznost z) {
    return z == Zavaznost::Chyba ? 2 : 1;
}

} // namespace

void ZnackyTabulky::RadkyPodleOtisku::Vycisti() {
    polozky_ = {};
    pocet_ = 0;
    obsazeno_ = 0;
}

void ZnackyTabulky::RadkyPodleOtisku::Rezervuj(std::size_t pocet) {
    if (2 * (obsazeno_ - pocet_ + pocet) > polozky_.size()) {
        Zvetsi(pocet);
    }
}

void ZnackyTabulky::RadkyPodleOtisku::Zvetsi(std::size_t pocet) {
    std::size_t velikost = 64;
    while (velikost < 2 * pocet) {
        velikost *= 2;
    }
    std::vector<Polozka, AlokatorVelkych<Polozka>> stare(velikost);
    stare.swap(polozky_);
    obsazeno_ = 0;
    pocet_ = 0;
    for (const Polozka& p : stare) {
        if (p.radek != Prazdna && p.radek != Smazana) {
            Vloz(p);
        }
    }
}

void ZnackyTabulky::RadkyPodleOtisku::Pridej(std::uint64_t otisk, std::size_t radek) {
    // At most half full, deleted ones counted, so a search ends soon.
    if (2 * (obsazeno_ + 1) > polozky_.size()) {
        Zvetsi(2 * (pocet_ + 1));
    }
    Vloz({Znacka(otisk), static_cast<std::uint32_t>(radek)});
}

void ZnackyTabulky::RadkyPodleOtisku::Vloz(Polozka p) {
    const std::size_t maska = polozky_.size() - 1;
    std::size_t i = p.znacka & maska;
    while (polozky_[i].radek != Prazdna && polozky_[i].radek != Smazana) {
        i = (i + 1) & maska;
    }
    obsazeno_ += polozky_[i].radek == Prazdna ? 1 : 0;
    polozky_[i] = p;
    ++pocet_;
}

void ZnackyTabulky::RadkyPodleOtisku::Odeber(std::uint64_t otisk, std::size_t radek) {
    if (polozky_.empty()) {
        return;
    }
    const std::size_t maska = polozky_.size() - 1;
    const std::uint32_t znacka = Znacka(otisk);
    for (std::size_t i = znacka & maska; polozky_[i].radek != Prazdna; i = (i + 1) & maska) {
        if (polozky_[i].znacka == znacka && polozky_[i].radek == radek) {
            polozky_[i].radek = Smazana;
            --pocet_;
            return;
        }
    }
}

void ZnackyTabulky::Zapocti(const Radek& r, int znamenko) {
    std::size_t chyby = 0;
    std::size_t upozorneni = r.duplicita ? 1 : 0;
    for (int pole = 1; pole <= PocetPoli; ++pole) {
        const int z = (r.pole >> (2 * pole)) & 3;
        chyby += z == 2;
        upozorneni += z == 1;
    }
    if (znamenko > 0) {
        chyby_ += chyby;
        upozorneni_ += upozorneni;
    } else {
        chyby_ -= chyby;
        upozorneni_ -= upozorneni;
    }
}

void ZnackyTabulky::Oznac(const TabulkaPrikazu& tabulka, std::size_t radek) {
    RadekPrikazu& r = prvni_;
    tabulka.NactiRadek(radek, r);
    std::vector<Nalez>& nalezy = Pracovni();
    Radek z;
    // Only where the findings are; their words are made for a tooltip when it is shown.
    z.porovnatelny = ZkontrolujRadekVse(r, radek + 1, *banky_, nalezy, z.halere, false);
    for (const Nalez& n : nalezy) {
        if (n.pole >= 1 && n.pole <= PocetPoli) {
            const int posun = 2 * n.pole;
            const int stavajici = (z.pole >> posun) & 3;
            const int nova = std::max(stavajici, Uroven(n.zavaznost));
            z.pole = static_cast<std::uint16_t>((z.pole & ~(3 << posun)) | (nova << posun));
        }
    }
    if (z.porovnatelny) {
        z.otisk = OtiskPlatby(KlicDuplicity(r), z.halere);
    }
    radky_[radek] = z;
}

bool ZnackyTabulky::StejnaPlatba(const TabulkaPrikazu& tabulka, std::size_t a,
                                 std::size_t b) const {
    if (!radky_[a].porovnatelny || !radky_[b].porovnatelny ||
        radky_[a].halere != radky_[b].halere) {
        return false;
    }
    tabulka.NactiRadek(a, prvni_);
    tabulka.NactiRadek(b, druhy_);
    return KlicDuplicity(prvni_) == KlicDuplicity(druhy_);
}

long ZnackyTabulky::PrvniStejna(const TabulkaPrikazu& tabulka, std::size_t radek) const {
    long prvni = -1;
    const std::uint64_t otisk = radky_[radek].otisk;
    podleOtisku_.ProKazdy(otisk, [&](std::size_t jiny) {
        if (jiny < radek && radky_[jiny].otisk == otisk &&
            (prvni < 0 || jiny < static_cast<std::size_t>(prvni)) &&
            StejnaPlatba(tabulka, jiny, radek)) {
            prvni = static_cast<long>(jiny);
        }
    });
    return prvni;
}

std::pair<std::size_t, std::size_t> ZnackyTabulky::OznacDuplicity(const TabulkaPrikazu& tabulka,
                                                                  std::uint64_t otisk) {
    std::size_t min = std::numeric_limits<std::size_t>::max();
    std::size_t max = 0;
    podleOtisku_.ProKazdy(otisk, [&](std::size_t i) {
        Radek& r = radky_[i];
        if (r.otisk != otisk) {
            return;
        }
        const bool duplicita = PrvniStejna(tabulka, i) >= 0;
        if (duplicita != r.duplicita) {
            Zapocti(r, -1);
            r.duplicita = duplicita;
            Zapocti(r, +1);
        }
        min = std::min(min, i);
        max = std::max(max, i);
    });
    return {min, max};
}

void ZnackyTabulky::Prepocitej(const TabulkaPrikazu& tabulka) {
    radky_.clear();
    podleOtisku_.Vycisti();
    chyby_ = 0;
    upozorneni_ = 0;
    Pridej(tabulka, 0);
}

void ZnackyTabulky::Pridej(const TabulkaPrikazu& tabulka, std::size_t od) {
    radky_.resize(tabulka.PocetRadku());
    podleOtisku_.Rezervuj(radky_.size());
    auto dokonci = [&](std::size_t i) {
        Radek& r = radky_[i];
        if (r.porovnatelny) {
            // Rows come in order, so only an earlier row can make this one a duplicate.
            r.duplicita = PrvniStejna(tabulka, i) >= 0;
            podleOtisku_.Pridej(r.otisk, i);
        }
        Zapocti(r, +1);
    };
    // A row's slot is far off in memory: it is fetched while the next row is checked, and
    // only then looked at.
    for (std::size_t i = od; i < radky_.size(); ++i) {
        Oznac(tabulka, i);
        if (radky_[i].porovnatelny) {
            podleOtisku_.Predcti(radky_[i].otisk);
        }
        if (i > od) {
            dokonci(i - 1);
        }
    }
    if (radky_.size() > od) {
        dokonci(radky_.size() - 1);
    }
}

std::pair<std::size_t, std::size_t> ZnackyTabulky::Zmena(const TabulkaPrikazu& tabulka,
                                                         std::size_t radek) {
    Radek& stary = radky_[radek];
    Zapocti(stary, -1);
    const bool bylPorovnatelny = stary.porovnatelny;
    const std::uint64_t staryOtisk = stary.otisk;
    if (bylPorovnatelny) {
        podleOtisku_.Odeber(staryOtisk, radek);
    }
    Oznac(tabulka, radek);
    Radek& novy = radky_[radek];
    if (novy.porovnatelny) {
        podleOtisku_.Pridej(novy.otisk, radek);
    }
    Zapocti(novy, +1);
    std::pair<std::size_t, std::size_t> rozsah{radek, radek};
    auto rozsir = [&rozsah](std::pair<std::size_t, std::size_t> r) {
        if (r.first <= r.second) {
            rozsah.first = std::min(rozsah.first, r.first);
            rozsah.second = std::max(rozsah.second, r.second);
        }
    };
    if (bylPorovnatelny) {
        rozsir(OznacDuplicity(tabulka, staryOtisk));
    }
    if (novy.porovnatelny && (!bylPorovnatelny || novy.otisk != staryOtisk)) {
        rozsir(OznacDuplicity(tabulka, novy.otisk));
    }
    return rozsah;
}

Znacka ZnackyTabulky::ZnackaBunky(std::size_t radek, int pole) const {
    if (radek >= radky_.size() || pole < 1 || pole > PocetPoli) {
        return Znacka::Zadna;
    }
    const Radek& r = radky_[radek];
    const int z = (r.pole >> (2 * pole)) & 3;
    if (z == 0 && r.duplicita && pole == PoleCastka) {
        return Znacka::Upozorneni;
    }
    return static_cast<Znacka>(z);
}

std::string ZnackyTabulky::PopisBunky(const TabulkaPrikazu& tabulka, std::size_t radek,
                                      int pole) const {
    if (radek >= radky_.size()) {
        return {};
    }
    std::string popis;
    auto pridej = [&popis](const std::string& s) {
        if (!popis.empty()) {
            popis += '\n';
        }
        popis += s;
    };
    RadekPrikazu r;
    tabulka.NactiRadek(radek, r);
    if (pole == PoleSmerovyKod) {
        if (const std::string* banka = banky_->Nazev(r[PoleSmerovyKod - 1])) {
            // The code as the writer pads it: "800" is "0800".
            pridej(DoplnNulamiVlevo(Orizni(r[PoleSmerovyKod - 1]), 4) + " – " + *banka);
        }
    }
    if (radky_[radek].pole == 0 && !radky_[radek].duplicita) {
        return popis;
    }
    std::vector<Nalez>& nalezy = Pracovni();
    std::int64_t halere = 0;
    ZkontrolujRadekVse(r, radek + 1, *banky_, nalezy, halere);
    for (const Nalez& n : nalezy) {
        if (n.pole == pole) {
            pridej(n.duvod);
        }
    }
    if (pole == PoleCastka && radky_[radek].duplicita) {
        const long prvni = PrvniStejna(tabulka, radek);
        if (prvni >= 0) {
            pridej(NalezDuplicity(radek + 1, static_cast<std::size_t>(prvni) + 1).duvod);
        }
    }
    return popis;
}

long ZnackyTabulky::DalsiOznaceny(long radek) const {
    const long pocet = static_cast<long>(radky_.size());
    for (long krok = 1; krok <= pocet; ++krok) {
        const long i = ((radek < 0 ? -1 : radek) + krok) % pocet;
        if (radky_[static_cast<std::size_t>(i)].pole != 0 ||
            radky_[static_cast<std::size_t>(i)].duplicita) {
            return i;
        }
    }
    return -1;
}

std::string PopisPoctu(std::size_t chyby, std::size_t upozorneni) {
    const char* tvar = chyby == 1 ? "chyba" : (chyby >= 2 && chyby <= 4 ? "chyby" : "chyb");
    return std::to_string(chyby) + " " + tvar + ", " + std::to_string(upozorneni) + " upozornění";
}

} // namespace halvek::gui
