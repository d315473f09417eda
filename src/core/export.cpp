#include "export.h"

#include "abo_format.h"
#include "amount.h"
#include "checks.h"
#include "cp1250.h"
#include "files.h"
#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace halvek {

bool KontrolaExportu::Radek(const RadekPrikazu& r, std::int64_t& halere) {
    const std::size_t zaznam = ++pocet_;
    if (zakladni_) {
        return false;
    }
    zakladni_ = PrvniZakladniChyba(r, zaznam);
    if (zakladni_ || chybaPoli_) {
        return false;
    }
    if (auto n = PrvniChybaPoli(r, zaznam, halere)) {
        chybaPoli_ = ChybaExportu{ChybaExportu::Druh::Zaznam, n->zaznam, std::move(n->veta)};
        return false;
    }
    celkem_ += halere;
    if (auto n = ChybaSouctu(celkem_)) {
        chybaPoli_ = ChybaExportu{ChybaExportu::Druh::Celkem, n->zaznam, std::move(n->veta)};
        return false;
    }
    return true;
}

std::optional<ChybaExportu> KontrolaExportu::Odmitnuti(const Nastaveni& nastaveni,
                                                       const Datum& splatnost) const {
    if (pocet_ == 0) {
        return ChybaExportu{ChybaExportu::Druh::PrazdnaTabulka, 0, ZpravaPrazdneTabulky};
    }
    if (zakladni_) {
        return ChybaExportu{ChybaExportu::Druh::Zaznam, zakladni_->zaznam, zakladni_->veta};
    }
    if (chybaPoli_) {
        return chybaPoli_;
    }
    if (auto n = ChybaNastaveni(nastaveni)) {
        return ChybaExportu{ChybaExportu::Druh::Nastaveni, n->zaznam, std::move(n->veta)};
    }
    if (auto n = ChybaSplatnosti(splatnost)) {
        return ChybaExportu{ChybaExportu::Druh::Splatnost, n->zaznam, std::move(n->veta)};
    }
    return std::nullopt;
}

std::optional<ChybaExportu> ZkontrolujExport(const TabulkaPrikazu& tabulka,
                                             const Nastaveni& nastaveni, const Datum& splatnost) {
    KontrolaExportu kontrola;
    for (const RadekPrikazu& r : tabulka.Radky()) {
        std::int64_t halere = 0;
        kontrola.Radek(r, halere);
    }
    return kontrola.Odmitnuti(nastaveni, splatnost);
}

std::vector<std::string> VytvorRadkyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                        const Datum& datum) {
    const auto& radky = tabulka.Radky();
    std::vector<std::string> castky;
    castky.reserve(radky.size());
    std::int64_t halere = 0;
    for (const RadekPrikazu& r : radky) {
        castky.push_back(UpravCastku(r[PoleCastka - 1]));
        halere += std::max<std::int64_t>(HalereProSoubor(castky.back()), 0);
    }
    std::vector<TPolozka> polozky;
    polozky.reserve(radky.size());
    for (std::size_t i = 0; i < radky.size(); ++i) {
        const RadekPrikazu& r = radky[i];
        polozky.push_back(TPolozka{r[0], r[1], castky[i], r[3], r[4], r[5], r[6]});
    }
    // Summed in whole hellers, so no rounding of a long sum can change a digit.
    const double celkem = static_cast<double>(halere) / 100;
    std::vector<std::string> vysledek;
    if (polozky.size() == 1) {
        VytvorABOJednaPolozka(datum, nastaveni, polozky, celkem, vysledek);
    } else {
        VytvorABOVicePolozek(datum, nastaveni, polozky, celkem, vysledek);
    }
    return vysledek;
}

void PridejPolozkuABO(std::string& cil, const Nastaveni& nastaveni, const RadekPrikazu& r) {
    // Amount text of a plain amount written straight from its hundredths.
    char text[32];
    std::string_view castka;
    std::string obecna;
    if (const auto setiny = SetinyProsteCastky(r[PoleCastka - 1])) {
        char* p = text;
        if (*setiny < 0) {
            *p++ = '-';
        }
        const std::int64_t s = *setiny < 0 ? -*setiny : *setiny;
        p = std::to_chars(p, text + sizeof text, s / 100).ptr;
        *p++ = AktualniFormatCisla().desetinnyOddelovac;
        *p++ = static_cast<char>('0' + s / 10 % 10);
        *p++ = static_cast<char>('0' + s % 10);
        castka = std::string_view(text, static_cast<std::size_t>(p - text));
    } else {
        obecna = UpravCastku(r[PoleCastka - 1]);
        castka = obecna;
    }
    PridejRadekPolozkyCp1250(cil, nastaveni, TPolozka{r[0], r[1], castka, r[3], r[4], r[5], r[6]});
}

std::string RamecABO(const Nastaveni& nastaveni, const Datum& datum, std::int64_t halere,
                     bool hlavicka) {
    // The lines around the items are those of an empty batch with this total.
    std::vector<std::string> ramec;
    VytvorABOVicePolozek(datum, nastaveni, {}, static_cast<double>(halere) / 100, ramec);
    std::string bajty;
    for (std::size_t i = hlavicka ? 0 : 3; i < (hlavicka ? 3 : 5); ++i) {
        PridejCp1250(bajty, ramec[i]);
        bajty += "\r\n";
    }
    return bajty;
}

std::string BajtyABO(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                     const Datum& datum) {
    const auto& radky = tabulka.Radky();
    if (radky.size() == 1) {
        return BajtySouboruABO(VytvorRadkyABO(tabulka, nastaveni, datum));
    }
    std::int64_t halere = 0;
    for (const RadekPrikazu& r : radky) {
        halere += std::max<std::int64_t>(HalereCastky(r[PoleCastka - 1]), 0);
    }
    std::string bajty;
    bajty.reserve(radky.size() * 110 + 256);
    bajty += RamecABO(nastaveni, datum, halere, true);
    for (const RadekPrikazu& r : radky) {
        PridejPolozkuABO(bajty, nastaveni, r);
    }
    bajty += RamecABO(nastaveni, datum, halere, false);
    return bajty;
}

std::string BajtySouboruABO(const std::vector<std::string>& radky) {
    std::size_t delka = 0;
    for (const std::string& r : radky) {
        delka += r.size() + 2;
    }
    std::string bajty;
    bajty.reserve(delka);
    std::string radek;
    for (const std::string& r : radky) {
        // Lines edited in the preview come here too.
        radek = r;
        NahradRidiciZnaky(radek);
        PridejCp1250(bajty, radek);
        bajty += "\r\n";
    }
    return bajty;
}

void UlozSouborABO(const std::string& cesta, const std::vector<std::string>& radky) {
    ZapisSouborAtomicky(cesta, BajtySouboruABO(radky));
}

std::optional<std::string> CilJeCtenySoubor(const std::string& cil,
                                            const std::vector<CtenyNeprepsat>& ctene) {
    for (const CtenyNeprepsat& c : ctene) {
        if (!c.cesta.empty() && StejnySoubor(cil, c.cesta)) {
            return "Soubor „" + cil + "“ je zároveň " + c.jimJe +
                   "; zápis souboru ABO by jej nahradil. Zvolte pro soubor ABO jiný název.";
        }
    }
    return std::nullopt;
}

} // namespace halvek
