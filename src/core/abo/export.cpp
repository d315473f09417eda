#include "core/abo/export.h"

#include "core/abo/abo_format.h"
#include "core/checks/checks.h"
#include "core/checks/iban.h"
#include "core/files/files.h"
#include "core/text/amount.h"
#include "core/text/amount_hellers.h"
#include "core/text/cp1250.h"
#include "core/text/lines.h"
#include "core/text/number_format.h"
#include "core/text/text_trim.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace halvek {

bool KontrolaExportu::Radek(const PohledRadku& r, const SeznamBank& banky,
                            std::vector<Nalez>& upozorneni, VysledekRadku& v, bool sTexty) {
    const std::size_t zaznam = ++pocet_;
    upozorneni.clear();
    if (zakladni_) {
        return false;
    }
    if (chybaPoli_) {
        // Only a later row failing one of the three first checks comes before it.
        zakladni_ = PrvniZakladniChyba(r, zaznam);
        return false;
    }
    v = davka_.Radek(r, banky, upozorneni, sTexty);
    if (!v.bezChyby) {
        const Nalez* prvni = nullptr;
        for (const Nalez& n : upozorneni) {
            if (n.zavaznost == Zavaznost::Chyba && (!prvni || (n.zakladni && !prvni->zakladni))) {
                prvni = &n;
            }
        }
        if (prvni->zakladni) {
            zakladni_ = *prvni;
        } else {
            chybaPoli_ = ChybaExportu{ChybaExportu::Druh::Zaznam, prvni->zaznam, prvni->veta};
        }
        upozorneni.clear();
        return false;
    }
    if (auto n = davka_.ChybaCelkem()) {
        chybaPoli_ = ChybaExportu{ChybaExportu::Druh::Celkem, n->zaznam, std::move(n->veta)};
        upozorneni.clear();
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

namespace {

// What a row's item needs kept while it is written.
struct TextyPolozky {
    std::string castka;
    std::optional<UcetZIbanu> iban;
};

// A row's texts as the writer takes them: the amount as Amount text, an IBAN as the account and
// bank code it carries (the checks have verified it).
TPolozka PolozkaRadku(const PohledRadku& r, TextyPolozky& t, std::optional<std::int64_t> halere) {
    // The hellers alone, no separator, are what the item's amount field takes.
    t.castka = halere ? std::to_string(*halere) : UpravCastku(r[PoleCastka - 1]);
    TPolozka p{r[0], r[1], t.castka, r[3], r[4], r[5], r[6]};
    std::string chyba;
    CtiIbanRadku(p.CisloUctu, p.SmerovyKod, t.iban, chyba);
    return p;
}

void PridejRadek(std::string& bajty, std::string_view radek) {
    const std::size_t od = bajty.size();
    PridejCp1250(bajty, radek);
    // Code page 1250 has the control characters where UTF-8 has them, a byte each.
    NahradRidiciZnaky(bajty.data() + od, bajty.data() + bajty.size());
    bajty += "\r\n";
}

} // namespace

void PridejPolozkuABO(std::string& cil, const Nastaveni& nastaveni, const PohledRadku& r,
                      const VysledekRadku& v) {
    TextyPolozky t;
    TPolozka p = PolozkaRadku(r, t, v.halere);
    p.ZpravaVClearingu = v.zpravaBezZtrat;
    PridejRadekPolozkyCp1250(cil, nastaveni, p);
}

std::string BajtyJednohoPrikazu(const Nastaveni& nastaveni, const Datum& datum,
                                const PohledRadku& r) {
    TextyPolozky t;
    const std::vector<TPolozka> polozky{PolozkaRadku(r, t, std::nullopt)};
    std::vector<std::string> radky;
    VytvorABOJednaPolozka(datum, nastaveni, polozky,
                          static_cast<double>(HalereProSoubor(t.castka)) / 100, radky);
    std::string bajty;
    for (const std::string& radek : radky) {
        PridejRadek(bajty, radek);
    }
    return bajty;
}

std::string RamecABO(const Nastaveni& nastaveni, const Datum& datum, std::int64_t halere,
                     bool hlavicka) {
    std::string bajty;
    for (const std::string& radek :
         hlavicka ? RadkyPredPolozkami(datum, nastaveni, static_cast<double>(halere) / 100)
                  : RadkyZaPolozkami()) {
        PridejRadek(bajty, radek);
    }
    return bajty;
}

std::string BajtySouboruABO(std::string_view text) {
    // The code page first, in place (it takes no more bytes than UTF-8); its control
    // characters are where UTF-8 has them.
    std::string cp(text);
    cp.resize(static_cast<std::size_t>(ZapisCp1250(cp.data(), cp) - cp.data()));
    // Then the lines: any line end becomes CR LF, one after the last line too, and any other
    // control character a space, as in every line of the file (lines edited in the preview come
    // here as well).
    const auto konce =
        std::count(cp.begin(), cp.end(), '\n') + std::count(cp.begin(), cp.end(), '\r');
    std::string bajty(cp.size() + static_cast<std::size_t>(konce) + 2, '\0');
    char* q = bajty.data();
    for (std::size_t i = 0; i < cp.size(); ++i) {
        const char c = cp[i];
        const auto b = static_cast<unsigned char>(c);
        if (!RidiciZnak(b)) {
            *q++ = c;
        } else if (c == '\r' || c == '\n') {
            *q++ = '\r';
            *q++ = '\n';
            i += c == '\r' && i + 1 < cp.size() && cp[i + 1] == '\n' ? 1 : 0;
        } else {
            *q++ = ' ';
        }
    }
    *q++ = '\r';
    *q++ = '\n';
    bajty.resize(static_cast<std::size_t>(q - bajty.data()));
    return bajty;
}

void UlozSouborABO(const std::string& cesta, std::string_view text) {
    ZapisSouborAtomicky(cesta, BajtySouboruABO(text));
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
