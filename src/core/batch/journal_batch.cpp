#include "core/batch/journal_batch.h"

#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/model/order_sink.h"
#include "core/orders/abo_file_reader.h"
#include "core/statements/statement.h"
#include "core/text/amount_hellers.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string_view>

namespace halvek {

std::vector<ZdrojPrikazu> ZdrojeFaktur(const DavkaFaktur& davka) {
    std::vector<ZdrojPrikazu> zdroje;
    zdroje.reserve(davka.faktury.size());
    for (const DavkaFaktur::Faktura& f : davka.faktury) {
        zdroje.push_back({f.soubor, f.cislo, f.prijemce});
    }
    return zdroje;
}

VolbyDeniku DenikPodleNastaveni(const std::string& cestaNastaveni) {
    NastaveniDeniku n;
    try {
        n = CtiNastaveniDeniku(IniSoubor::Otevri(cestaNastaveni));
    } catch (const Chyba&) {
        // The settings' own reading says what is wrong with them; the journal takes defaults.
    }
    VolbyDeniku v;
    v.cesta = CestaDenikuPro(n, cestaNastaveni);
    v.dni = n.dnuZaplacenoDrive;
    return v;
}

std::optional<VolbyDeniku> DenikBehu(const std::string& cestaNastaveni) {
    const char* prostredi = std::getenv("HALVEK_DENIK");
    if (prostredi && std::string_view(prostredi) == "-") {
        return std::nullopt;
    }
    VolbyDeniku denik = DenikPodleNastaveni(cestaNastaveni);
    if (prostredi && *prostredi) {
        denik.cesta = prostredi;
    }
    return denik;
}

void KliceKontroly::Pridej(std::size_t radek, const VysledekRadku& v) {
    if (!v.bezChyby) {
        return;
    }
    klice_.push_back({v.klic, v.halere, radek});
    faktury_ = faktury_ || (radek < zdroje_.size() && !zdroje_[radek].faktura.empty());
}

void KliceKontroly::Vycisti() {
    klice_.clear();
    faktury_ = false;
}

DenikDavek::KlicKontroly KliceKontroly::Klic(std::size_t i) const {
    const KlicRadku& k = klice_[i];
    DenikDavek::KlicKontroly v;
    v.ucet = texty_.Ucet(k.klic);
    v.kodBanky = texty_.Banka(k.klic);
    v.vs = texty_.Vs(k.klic);
    v.halere = k.halere;
    if (k.radek < zdroje_.size()) {
        v.faktura = zdroje_[k.radek].faktura;
        v.dodavatel = zdroje_[k.radek].dodavatel;
    }
    return v;
}

void KliceKontroly::Otisky(std::size_t od, std::size_t pocet, std::uint64_t* otisky) const {
    for (std::size_t i = 0; i < pocet; ++i) {
        otisky[i] = OtiskPlatby(klice_[od + i].klic, klice_[od + i].halere);
    }
}

std::vector<Nalez> ZaplacenoDriveKlicu(DenikDavek& denik, const KliceKontroly& klice,
                                       const Datum& dnes, int dni) {
    std::vector<Nalez> v = UpozorneniZaplacenoDrive(denik, klice, dnes, dni);
    for (Nalez& n : v) {
        n.zaznam = klice.Radek(n.zaznam - 1) + 1;
        n.veta = PopisNalezu(n);
    }
    return v;
}

std::vector<Nalez> ZaplacenoDriveTabulky(DenikDavek& denik, const TabulkaPrikazu& tabulka,
                                         const std::vector<ZdrojPrikazu>& zdroje, const Datum& dnes,
                                         int dni) {
    return UpozorneniZaplacenoDrive(denik, tabulka, zdroje, dnes, dni);
}

namespace {

// The check, each row's key kept, then `ptej` asked of the keys; its warnings among the rows'.
template <class Ptej>
KontrolaSDenikem SDenikem(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                          const Datum& splatnost, const Datum& dnes, const SeznamBank& banky,
                          const std::vector<ZdrojPrikazu>& zdroje, Ptej&& ptej) {
    KontrolaSDenikem k;
    KliceKontroly klice(zdroje);
    klice.Rezervuj(tabulka.PocetRadku());
    std::vector<Nalez> nalezy =
        ZkontrolujDavku(tabulka, nastaveni, splatnost, dnes, banky,
                        [&klice](std::size_t i, const VysledekRadku& v) { klice.Pridej(i, v); });
    std::vector<Nalez> drive;
    if (klice.Pocet() > 0) {
        try {
            drive = ptej(klice);
        } catch (const std::bad_alloc&) {
            k.poznamka = "Deník dávek nelze prohledat: nedostatek paměti. Dřívější platby nejsou "
                         "zkontrolovány.";
        } catch (const std::exception& e) {
            k.poznamka = std::string(e.what()) + " Dřívější platby nejsou zkontrolovány.";
        }
    }
    k.zaplacenoDrive = drive.size();
    // Each among its row's findings, after them; the batch's own (record 0) stay last.
    k.nalezy.reserve(nalezy.size() + drive.size());
    auto d = drive.begin();
    for (Nalez& n : nalezy) {
        while (d != drive.end() && (n.zaznam == 0 || d->zaznam < n.zaznam)) {
            k.nalezy.push_back(std::move(*d++));
        }
        k.nalezy.push_back(std::move(n));
    }
    std::move(d, drive.end(), std::back_inserter(k.nalezy));
    return k;
}

} // namespace

KontrolaSDenikem ZkontrolujDavkuSDenikem(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                         const Datum& splatnost, const Datum& dnes,
                                         const SeznamBank& banky, const VolbyDeniku& denik,
                                         const std::vector<ZdrojPrikazu>& zdroje) {
    return SDenikem(tabulka, nastaveni, splatnost, dnes, banky, zdroje,
                    [&](const KliceKontroly& klice) -> std::vector<Nalez> {
                        if (!SouborExistuje(denik.cesta)) {
                            return {}; // a journal not yet made has nothing, and is not made
                        }
                        DenikDavek d(denik.cesta);
                        return ZaplacenoDriveKlicu(d, klice, dnes, denik.dni);
                    });
}

KontrolaSDenikem ZkontrolujDavkuSDenikem(DenikDavek& denik, int dni, const TabulkaPrikazu& tabulka,
                                         const Nastaveni& nastaveni, const Datum& splatnost,
                                         const Datum& dnes, const SeznamBank& banky,
                                         const std::vector<ZdrojPrikazu>& zdroje) {
    return SDenikem(
        tabulka, nastaveni, splatnost, dnes, banky, zdroje,
        [&](const KliceKontroly& klice) { return ZaplacenoDriveKlicu(denik, klice, dnes, dni); });
}

std::vector<ZaznamDavky> HistorieDavek(const std::string& cestaDeniku) {
    if (!SouborExistuje(cestaDeniku)) {
        return {};
    }
    DenikDavek denik(cestaDeniku);
    return denik.Davky();
}

ParovaniVypisu SparujVypis(const std::string& cestaDeniku, const std::string& cestaVypisu) {
    ParovaniVypisu p;
    p.vypis = CtiVypis(cestaVypisu);
    if (!SouborExistuje(cestaDeniku)) {
        throw ChybaDeniku(ChybaDeniku::Druh::Jina,
                          "Deník dávek „" + cestaDeniku +
                              "“ neexistuje: výpis není s čím spárovat. Dávky se do deníku "
                              "zapisují při uložení souboru ABO.");
    }
    DenikDavek denik(cestaDeniku);
    p.vysledek = SparujSVypisem(denik, p.vypis);
    for (const VysledekDavky& d : p.vysledek.davky) {
        p.prikazy.push_back(denik.PrikazyDavky(d.davka.id).value_or(std::vector<PrikazDeniku>()));
    }
    return p;
}

ZaznamExportu ZaznamenejSouboryABO(const std::string& cestaDeniku,
                                   const std::vector<std::string>& soubory,
                                   const Nastaveni& nastaveni, const Datum& splatnost,
                                   const Datum& dnes) {
    TabulkaPrikazu tabulka;
    try {
        for (const std::string& s : soubory) {
            RadkyDoTabulky radky(tabulka);
            CtiABO(radky, s);
        }
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "Soubor ABO je uložen, ale dávka nebyla zapsána do deníku dávek: "
                              "nedostatek paměti."};
    } catch (const std::exception& e) {
        return {std::nullopt,
                std::string("Soubor ABO je uložen, ale dávka nebyla zapsána do deníku dávek: ") +
                    e.what()};
    }
    return ZaznamenejUlozenouDavku(cestaDeniku, soubory, nastaveni, splatnost,
                                   PrikazyDeniku(tabulka), dnes);
}

std::optional<PrikazyZDeniku> PrikazyDavky(const std::string& cestaDeniku, std::int64_t davka) {
    if (!SouborExistuje(cestaDeniku)) {
        return std::nullopt;
    }
    DenikDavek denik(cestaDeniku);
    const auto prikazy = denik.PrikazyDavky(davka);
    if (!prikazy) {
        return std::nullopt;
    }
    PrikazyZDeniku v;
    for (const PrikazDeniku& p : *prikazy) {
        RadekPrikazu r;
        r[PoleCisloUctu - 1] = p.ucet;
        r[PoleSmerovyKod - 1] = p.kodBanky;
        // An amount the export could not read was kept as -1: the row comes back without one.
        r[PoleCastka - 1] = p.halere >= 0 ? CastkaZHaleru(p.halere) : std::string();
        r[PoleVariabilniSymbol - 1] = p.vs;
        r[PoleKonstantniSymbol - 1] = p.ks;
        r[PoleSpecifickySymbol - 1] = p.ss;
        r[PoleZprava - 1] = p.zprava;
        v.tabulka.PridejRadek(Pohled(r));
        v.zdroje.push_back({p.zdroj, p.faktura, p.dodavatel});
    }
    return v;
}

bool OdstranZaznamDavky(const std::string& cestaDeniku, std::int64_t davka) {
    if (!SouborExistuje(cestaDeniku)) {
        return false;
    }
    DenikDavek denik(cestaDeniku);
    return denik.OdstranDavku(davka);
}

} // namespace halvek
