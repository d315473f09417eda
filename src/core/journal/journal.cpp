#include "core/journal/journal.h"

#include "core/checks/account.h"
#include "core/files/files.h"
#include "core/journal/journal_schema.h"
#include "core/journal/order_filter.h"
#include "core/journal/order_keys.h"
#include "core/journal/sqlite_db.h"
#include "core/text/amount_hellers.h"
#include "core/text/working_days.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

namespace halvek {

namespace {

// An order's keys as the bank compares them, and the filter's fingerprints of its payment and
// its invoice (0 when it names none).
struct KliceRadku {
    std::string ucet;
    std::string banka;
    std::string vs;
    std::uint64_t platba = 0;
    std::uint64_t faktura = 0;
};

KliceRadku Klice(const PrikazDeniku& p) {
    KliceRadku k{KlicUctu(p.ucet), KlicBanky(p.kodBanky), KlicSymbolu(p.vs)};
    k.platba = OtiskKlicuPlatby(k.ucet, k.banka, k.vs, p.halere);
    k.faktura = OtiskFaktury(p.faktura, p.dodavatel);
    return k;
}

// The payment's fingerprint of an order given as texts.
std::uint64_t OtiskPlatby(const DenikDavek::KlicKontroly& p) {
    MistoKlice u;
    MistoKlice b;
    return OtiskKlicuPlatby(KlicUctu(p.ucet, u), KlicBanky(p.kodBanky, b), KlicSymboluV(p.vs),
                            p.halere);
}

// Each invoice's fingerprint (none where an order names no invoice), four at a time: their
// multiplications overlap in the processor.
template <class Kazdy> void OtiskyFaktur(const DenikDavek::ZdrojKlicu& prikazy, Kazdy&& kazdy) {
    std::string texty[4]; // their memory serves every group
    std::size_t cisla[4];
    int v = 0;
    const auto skupina = [&] {
        std::string_view klice[4];
        std::uint64_t otisky[4];
        for (int k = 0; k < 4; ++k) {
            klice[k] = texty[k];
        }
        FiltrPrikazu::Otisky4(klice, otisky);
        for (int k = 0; k < v; ++k) {
            kazdy(cisla[k], NenulovyOtisk(otisky[k]));
        }
        v = 0;
    };
    for (std::size_t i = 0; i < prikazy.Pocet(); ++i) {
        const DenikDavek::KlicKontroly p = prikazy.Klic(i);
        if (p.faktura.empty() || p.dodavatel.empty()) {
            continue;
        }
        KlicFaktury(texty[v], p.faktura, p.dodavatel);
        cisla[v++] = i;
        if (v == 4) {
            skupina();
        }
    }
    if (v > 0) {
        skupina();
    }
}

std::string Ted() {
    const std::time_t ted = std::time(nullptr);
    // std::localtime shares one buffer; the program asks for the time from one thread only.
    const std::tm mistni = *std::localtime(&ted);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &mistni);
    return text;
}

// The day of a time written as Ted writes it.
std::optional<Datum> DenCasu(std::string_view cas) {
    if (cas.size() != 19 || (cas[10] != 'T' && cas[10] != ' ')) {
        return std::nullopt;
    }
    return CtiDatumIso(cas.substr(0, 10));
}

std::string JmenoSouboru(const std::string& cesta) {
    const auto lomitko = cesta.find_last_of("/\\");
    return lomitko == std::string::npos ? cesta : cesta.substr(lomitko + 1);
}

std::string DenZCasu(const std::string& cas) {
    const auto den = DenCasu(cas);
    return den ? CeskeDatum(*den) : cas;
}

ChybaDeniku Poskozeny(const std::string& cesta, const std::string& co) {
    return ChybaDeniku(ChybaDeniku::Druh::Poskozeny, "Deník dávek „" + cesta +
                                                         "“ nelze přečíst: soubor je poškozený (" +
                                                         co + ").");
}

ChybaDeniku PoskozenyFiltr(const std::string& cesta) {
    return Poskozeny(cesta, "filtr příkazů");
}

} // namespace

DenikDavek::DenikDavek(const std::string& cesta, MoznostiDeniku moznosti) : cesta_(cesta) {
    const std::string uvod = "Deník dávek „" + cesta_ + "“ nelze otevřít";
    Chranene(uvod, [&] {
        db_ = std::make_unique<SpojeniSQLite>(cesta_, moznosti.cekaniMs);
        FunkceDeniku(*db_);
        // Rollback journal, not WAL: it works on network drives, and a read-only copy can be
        // read. Every commit is on the disk before the call returns.
        db_->Proved("PRAGMA synchronous = FULL");
        PrikazSQL znacka(*db_, "PRAGMA application_id");
        const std::int64_t id = znacka.Krok() ? znacka.Cislo(0) : 0;
        if (id != ZnackaDeniku) {
            PrikazSQL tabulky(*db_, "SELECT count(*) FROM sqlite_schema");
            const bool prazdny = tabulky.Krok() && tabulky.Cislo(0) == 0;
            if (id != 0 || !prazdny || VerzeSchematu(*db_) != 0) {
                throw ChybaDeniku(ChybaDeniku::Druh::CiziSoubor,
                                  uvod + ": není to deník dávek programu Halvek, ale jiná "
                                         "databáze. Zvolte jiný soubor; tento zůstává, jak je.");
            }
        }
    });
    PrevedSchema(*db_, cesta_, KrokySchematuDeniku());
}

DenikDavek::~DenikDavek() = default;

bool DenikDavek::JenProCteni() const {
    return db_->JenProCteni();
}

// Long on purpose: one transaction writes the batch, its files and its orders together.
// NOLINTNEXTLINE(readability-function-size)
std::int64_t DenikDavek::Zaznamenej(const NovaDavka& davka) {
    const std::string cas = davka.cas.empty() ? Ted() : davka.cas;
    const auto den = DenCasu(cas);
    if (!den || !JePlatneDatum(davka.splatnost)) {
        throw Chyba("Dávku nelze zapsat do deníku: chybné datum („" + cas + "“, splatnost " +
                    DatumIso(davka.splatnost) + ").");
    }
    std::int64_t celkem = 0;
    for (const auto& p : davka.prikazy) {
        if (p.halere < 0 || p.halere > std::numeric_limits<std::int64_t>::max() - celkem) {
            throw Chyba("Dávku nelze zapsat do deníku: částka " + std::to_string(p.halere) +
                        " haléřů je záporná nebo součet přetekl.");
        }
        celkem += p.halere;
    }
    ZapomenFiltr();
    return Chranene("Dávku nelze zapsat do deníku dávek „" + cesta_ + "“", [&] {
        TransakceSQL t(*db_);
        PrikazSQL hlava(*db_, "INSERT INTO davka (cas, den, ucet_klienta, banka_klienta, druh, "
                              "splatnost, pocet, celkem) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        hlava.Vaz(1, cas)
            .Vaz(2, DatumIso(*den))
            .Vaz(3, davka.ucetKlienta)
            .Vaz(4, davka.kodBankyKlienta)
            .Vaz(5, static_cast<std::int64_t>(davka.druh))
            .Vaz(6, DatumIso(davka.splatnost))
            .Vaz(7, static_cast<std::int64_t>(davka.prikazy.size()))
            .Vaz(8, celkem)
            .Proved();
        const std::int64_t id = db_->PosledniRadek();
        PrikazSQL soubor(*db_, "INSERT INTO soubor (davka, poradi, cesta, sha256) "
                               "VALUES (?1, ?2, ?3, ?4)");
        std::int64_t poradi = 0;
        for (const auto& s : davka.soubory) {
            soubor.Znovu();
            soubor.Vaz(1, id).Vaz(2, ++poradi).Vaz(3, s.cesta).Vaz(4, s.sha256).Proved();
        }
        PrikazSQL prikaz(*db_, "INSERT INTO prikaz (davka, poradi, ucet, kod_banky, halere, vs, "
                               "ks, ss, zprava, zdroj, faktura, dodavatel, ucet_klic, "
                               "banka_klic, vs_klic) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                               "?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        std::vector<std::uint64_t> otisky[2]; // of the payments, of the invoices
        otisky[0].reserve(davka.prikazy.size());
        poradi = 0;
        for (const auto& p : davka.prikazy) {
            const KliceRadku k = Klice(p);
            otisky[0].push_back(k.platba);
            if (k.faktura != 0) {
                otisky[1].push_back(k.faktura);
            }
            prikaz.Znovu();
            prikaz.Vaz(1, id)
                .Vaz(2, ++poradi)
                .Vaz(3, p.ucet)
                .Vaz(4, p.kodBanky)
                .Vaz(5, p.halere)
                .Vaz(6, p.vs)
                .Vaz(7, p.ks)
                .Vaz(8, p.ss)
                .Vaz(9, p.zprava)
                .Vaz(10, p.zdroj)
                .Vaz(11, p.faktura)
                .Vaz(12, p.dodavatel)
                .Vaz(13, k.ucet)
                .Vaz(14, k.banka)
                .Vaz(15, k.vs)
                .Proved();
        }
        for (int druh = 0; druh < 2; ++druh) {
            if (!otisky[druh].empty()) {
                ZapisDoFiltru(druh, otisky[druh]);
            }
        }
        t.Potvrd();
        return id;
    });
}

namespace {

// The first file of a batch; the columns after those of the query.
constexpr const char* DrivejsiSloupce =
    "SELECT d.id, d.cas, p.halere, (SELECT s.cesta FROM soubor s WHERE s.davka = d.id "
    "ORDER BY s.poradi LIMIT 1) FROM prikaz p JOIN davka d ON d.id = p.davka ";

std::optional<DrivejsiExport> Nejnovejsi(PrikazSQL& dotaz) {
    std::optional<DrivejsiExport> v;
    if (dotaz.Krok()) {
        v = DrivejsiExport{dotaz.Cislo(0), dotaz.Text(1), dotaz.Text(3), dotaz.Cislo(2)};
    }
    dotaz.Znovu();
    return v;
}

} // namespace

std::vector<ZaplacenoDrive> DenikDavek::ZaplacenoDrivePro(const std::vector<PrikazDeniku>& prikazy,
                                                          const Datum& den, int dni) {
    std::vector<KlicKontroly> klice(prikazy.size());
    for (std::size_t i = 0; i < prikazy.size(); ++i) {
        const PrikazDeniku& p = prikazy[i];
        klice[i] = {p.ucet, p.kodBanky, p.vs, p.halere, p.faktura, p.dodavatel};
    }
    return ZaplacenoDrivePro(klice, den, dni);
}

std::vector<ZaplacenoDrive> DenikDavek::ZaplacenoDrivePro(const std::vector<KlicKontroly>& prikazy,
                                                          const Datum& den, int dni) {
    std::vector<ZaplacenoDrive> vysledek(prikazy.size());
    for (auto& [i, z] : NalezyZaplacenoDrive(prikazy, den, dni)) {
        vysledek[i] = std::move(z);
    }
    return vysledek;
}

std::vector<std::pair<std::size_t, ZaplacenoDrive>>
DenikDavek::NalezyZaplacenoDrive(const std::vector<KlicKontroly>& prikazy, const Datum& den,
                                 int dni) {
    class ZeSeznamu final : public ZdrojKlicu {
    public:
        explicit ZeSeznamu(const std::vector<KlicKontroly>& k) : k_(k) {}
        std::size_t Pocet() const override { return k_.size(); }
        KlicKontroly Klic(std::size_t i) const override { return k_[i]; }

    private:
        const std::vector<KlicKontroly>& k_;
    };
    return NalezyZaplacenoDrive(ZeSeznamu(prikazy), den, dni);
}

// Long on purpose: the filter's pass over the keys and the answer for those it lets through.
std::vector<std::pair<std::size_t, ZaplacenoDrive>>
// NOLINTNEXTLINE(readability-function-size)
DenikDavek::NalezyZaplacenoDrive(const ZdrojKlicu& prikazy, const Datum& den, int dni) {
    if (!JePlatneDatum(den)) {
        throw Chyba("Deník dávek nelze prohledat: chybné datum " + DatumIso(den) + ".");
    }
    return Chranene("Deník dávek „" + cesta_ + "“ nelze přečíst", [&] {
        TransakceSQL cteni(*db_, TransakceSQL::Druh::Cteni);
        const std::string do_ = DatumIso(den);
        // A window of more than a century is the whole journal.
        const std::string od = DatumIso(PridejDny(den, -std::clamp(dni, 0, 36525)));
        PrikazSQL platba(*db_, (std::string(DrivejsiSloupce) +
                                "WHERE p.vs_klic = ?1 AND p.halere = ?2 AND p.ucet_klic = ?3 AND "
                                "p.banka_klic = ?4 AND d.den BETWEEN ?5 AND ?6 "
                                "ORDER BY d.cas DESC, d.id DESC LIMIT 1")
                                   .c_str());
        PrikazSQL faktura(*db_, (std::string(DrivejsiSloupce) +
                                 "WHERE p.faktura = ?1 AND p.dodavatel = ?2 AND p.faktura <> '' "
                                 "AND d.den <= ?3 ORDER BY d.cas DESC, d.id DESC LIMIT 1")
                                    .c_str());
        // What the filters may hold: the payment of order i as 2 i, its invoice as 2 i + 1.
        // The filters from memory while the journal is unchanged: a check asked again (the
        // window checks on every edit) reads nothing but the few orders they may hold.
        const std::size_t pocet = prikazy.Pocet();
        std::vector<std::uint32_t> dotazat;
        if (const unsigned char* filtr = pocet > 0 ? Filtr(0) : nullptr) {
            // A group of fingerprints at a time, each block asked of memory ahead of its turn.
            constexpr std::size_t Skupina = 512;
            constexpr std::size_t Predem = 16;
            std::uint64_t otisky[Skupina];
            const auto blok = [filtr](std::uint64_t o) {
                return FiltrPrikazu::BlokOtisku(filtr, o);
            };
            for (std::size_t od = 0; od < pocet; od += Skupina) {
                const std::size_t n = std::min(Skupina, pocet - od);
                if (prikazy.MaOtisky()) {
                    prikazy.Otisky(od, n, otisky);
                } else {
                    for (std::size_t k = 0; k < n; ++k) {
                        otisky[k] = OtiskPlatby(prikazy.Klic(od + k));
                    }
                }
                for (std::size_t k = 0; k < n; ++k) {
#if defined(__GNUC__) || defined(__clang__)
                    if (k + Predem < n) {
                        __builtin_prefetch(blok(otisky[k + Predem]));
                    }
#endif
                    if (FiltrPrikazu::Ma(blok(otisky[k]), otisky[k])) {
                        dotazat.push_back(static_cast<std::uint32_t>(2 * (od + k)));
                    }
                }
            }
        }
        if (const unsigned char* filtr = prikazy.MaFaktury() && pocet > 0 ? Filtr(1) : nullptr) {
            OtiskyFaktur(prikazy, [&](std::size_t i, std::uint64_t o) {
                if (FiltrPrikazu::Ma(FiltrPrikazu::BlokOtisku(filtr, o), o)) {
                    dotazat.push_back(static_cast<std::uint32_t>(2 * i + 1));
                }
            });
        }
        std::sort(dotazat.begin(), dotazat.end());
        std::vector<std::pair<std::size_t, ZaplacenoDrive>> vysledek;
        for (const std::uint32_t j : dotazat) {
            const std::size_t ip = j / 2;
            const KlicKontroly p = prikazy.Klic(ip);
            std::optional<DrivejsiExport> nalez;
            if (j % 2 == 0) {
                MistoKlice mu;
                MistoKlice mb;
                platba.Vaz(1, KlicSymboluV(p.vs))
                    .Vaz(2, p.halere)
                    .Vaz(3, KlicUctu(p.ucet, mu))
                    .Vaz(4, KlicBanky(p.kodBanky, mb))
                    .Vaz(5, od)
                    .Vaz(6, do_);
                nalez = Nejnovejsi(platba);
            } else {
                faktura.Vaz(1, p.faktura).Vaz(2, p.dodavatel).Vaz(3, do_);
                nalez = Nejnovejsi(faktura);
            }
            if (!nalez) {
                continue;
            }
            if (vysledek.empty() || vysledek.back().first != ip) {
                vysledek.emplace_back(ip, ZaplacenoDrive{});
            }
            (j % 2 == 0 ? vysledek.back().second.stejnyPrikaz
                        : vysledek.back().second.stejnaFaktura) = std::move(nalez);
        }
        cteni.Potvrd();
        return vysledek;
    });
}

namespace {

// Whether the filter's blob is there; anything else there is damage.
bool JeFiltr(SpojeniSQLite& db, int druh, const std::string& cesta) {
    // Its type alone: asked its length beside it, SQLite reads the whole blob to answer.
    PrikazSQL typ(db, "SELECT typeof(bity) FROM otisky WHERE druh = ?1");
    if (!typ.Vaz(1, druh).Krok()) {
        return false;
    }
    if (typ.Text(0) != "blob") {
        throw PoskozenyFiltr(cesta);
    }
    return true;
}

// The filter's blob, of its length or damaged.
std::unique_ptr<BlobSQL> OtevriFiltr(SpojeniSQLite& db, int druh, bool zapis,
                                     const std::string& cesta) {
    auto blob = std::make_unique<BlobSQL>(db, "otisky", "bity", druh, zapis);
    if (blob->Velikost() != FiltrPrikazu::Bajtu) {
        throw PoskozenyFiltr(cesta);
    }
    return blob;
}

} // namespace

const unsigned char* DenikDavek::Filtr(int druh) {
    std::int64_t verze = 0;
    {
        PrikazSQL v(*db_, "PRAGMA data_version");
        if (v.Krok()) {
            verze = v.Cislo(0);
        }
    }
    NactenyFiltr& f = filtry_[druh];
    if (verze == f.verze) {
        return f.bity.get();
    }
    f.verze = -1;
    if (!JeFiltr(*db_, druh, cesta_)) {
        // None is right only while no order has such a key; otherwise it was lost.
        PrikazSQL je(*db_, druh == 0 ? "SELECT EXISTS (SELECT 1 FROM prikaz)"
                                     : "SELECT EXISTS (SELECT 1 FROM prikaz WHERE faktura <> '' "
                                       "AND dodavatel <> '')");
        if (je.Krok() && je.Cislo(0) != 0) {
            throw PoskozenyFiltr(cesta_);
        }
        f.bity.reset();
        f.verze = verze;
        return nullptr;
    }
    // Read in one call into memory not cleared first (it is all overwritten), kept for the next
    // read.
    if (!f.bity) {
        f.bity.reset(new unsigned char[FiltrPrikazu::Bajtu]);
    }
    OtevriFiltr(*db_, druh, false, cesta_)->Cti(f.bity.get(), FiltrPrikazu::Bajtu, 0);
    f.verze = verze;
    return f.bity.get();
}

void DenikDavek::ZapisDoFiltru(int druh, const std::vector<std::uint64_t>& otisky) {
    if (!JeFiltr(*db_, druh, cesta_)) {
        PrikazSQL novy(*db_, "INSERT INTO otisky (druh, bity) VALUES (?1, zeroblob(?2))");
        novy.Vaz(1, druh).Vaz(2, static_cast<std::int64_t>(FiltrPrikazu::Bajtu)).Proved();
    }
    const auto blob = OtevriFiltr(*db_, druh, true, cesta_);
    std::unique_ptr<unsigned char[]> bity(new unsigned char[FiltrPrikazu::Bajtu]);
    blob->Cti(bity.get(), FiltrPrikazu::Bajtu, 0);
    std::vector<bool> zmeneny(FiltrPrikazu::PocetBloku);
    for (const std::uint64_t o : otisky) {
        const std::size_t b = FiltrPrikazu::Blok(o);
        unsigned char* blok = bity.get() + b * FiltrPrikazu::BajtuBloku;
        if (!FiltrPrikazu::Ma(blok, o)) {
            FiltrPrikazu::Nastav(blok, o);
            zmeneny[b] = true;
        }
    }
    // Only the blocks changed, each run of them at once: a small batch changes a few pages of
    // the file, not the whole filter.
    for (std::size_t b = 0; b < FiltrPrikazu::PocetBloku;) {
        if (!zmeneny[b]) {
            ++b;
            continue;
        }
        std::size_t konec = b + 1;
        while (konec < FiltrPrikazu::PocetBloku && zmeneny[konec]) {
            ++konec;
        }
        const std::size_t od = b * FiltrPrikazu::BajtuBloku;
        blob->Zapis(bity.get() + od, (konec - b) * FiltrPrikazu::BajtuBloku, od);
        b = konec;
    }
}

std::string_view TextyKlice::Ucet(const KlicPrikazu& k) {
    char* const konec = ucet + sizeof ucet;
    char* z = std::to_chars(ucet, konec, k.ucet.predcisli).ptr;
    *z++ = '-';
    z = std::to_chars(z, konec, k.ucet.cislo).ptr;
    return std::string_view(ucet, static_cast<std::size_t>(z - ucet));
}

std::string_view TextyKlice::Banka(const KlicPrikazu& k) {
    unsigned kod = k.kod % 10000;
    for (int i = 3; i >= 0; --i) {
        banka[i] = static_cast<char>('0' + kod % 10);
        kod /= 10;
    }
    return std::string_view(banka, 4);
}

std::string_view TextyKlice::Vs(const KlicPrikazu& k) {
    if (k.variabilniSymbol == 0) {
        return {};
    }
    const char* z = std::to_chars(vs, vs + sizeof vs, k.variabilniSymbol).ptr;
    return std::string_view(vs, static_cast<std::size_t>(z - vs));
}

std::uint64_t OtiskPlatby(const KlicPrikazu& klic, std::int64_t halere) {
    // What OtiskKlicuPlatby gives of the texts TextyKlice writes of the key.
    return FiltrPrikazu::OtiskPlatby(klic.ucet.predcisli, klic.ucet.cislo, klic.kod % 10000,
                                     klic.variabilniSymbol, halere);
}

std::vector<ZaznamDavky> DenikDavek::Davky() {
    return Chranene("Deník dávek „" + cesta_ + "“ nelze přečíst", [&] {
        TransakceSQL cteni(*db_, TransakceSQL::Druh::Cteni);
        std::vector<ZaznamDavky> davky;
        std::map<std::int64_t, std::size_t> poloha;
        PrikazSQL d(*db_, "SELECT id, cas, ucet_klienta, banka_klienta, druh, splatnost, pocet, "
                          "celkem, stav, zaplaceno, nezaplaceno, dvakrat, jina_castka, parovano "
                          "FROM davka ORDER BY cas DESC, id DESC");
        while (d.Krok()) {
            ZaznamDavky z;
            z.id = d.Cislo(0);
            z.cas = d.Text(1);
            z.ucetKlienta = d.Text(2);
            z.kodBankyKlienta = d.Text(3);
            z.druh = d.Cislo(4) == 1 ? DruhDavky::Inkasa : DruhDavky::Platby;
            const auto splatnost = CtiDatumIso(d.Text(5));
            if (!splatnost || d.Cislo(8) < 0 || d.Cislo(8) > 3) {
                throw Poskozeny(cesta_, "dávka " + std::to_string(z.id));
            }
            z.splatnost = *splatnost;
            z.pocet = d.Cislo(6);
            z.celkem = d.Cislo(7);
            z.stav = static_cast<StavDavky>(d.Cislo(8));
            z.zaplaceno = d.Cislo(9);
            z.nezaplaceno = d.Cislo(10);
            z.dvakrat = d.Cislo(11);
            z.jinaCastka = d.Cislo(12);
            z.parovano = d.Text(13);
            poloha[z.id] = davky.size();
            davky.push_back(std::move(z));
        }
        PrikazSQL s(*db_, "SELECT davka, cesta, sha256 FROM soubor ORDER BY davka, poradi");
        while (s.Krok()) {
            const auto i = poloha.find(s.Cislo(0));
            if (i != poloha.end()) {
                davky[i->second].soubory.push_back({s.Text(1), s.Text(2)});
            }
        }
        cteni.Potvrd();
        return davky;
    });
}

std::optional<std::vector<PrikazDeniku>> DenikDavek::PrikazyDavky(std::int64_t davka) {
    return Chranene("Deník dávek „" + cesta_ + "“ nelze přečíst", [&] {
        TransakceSQL cteni(*db_, TransakceSQL::Druh::Cteni);
        std::optional<std::vector<PrikazDeniku>> vysledek;
        PrikazSQL je(*db_, "SELECT 1 FROM davka WHERE id = ?1");
        if (!je.Vaz(1, davka).Krok()) {
            return vysledek;
        }
        vysledek.emplace();
        PrikazSQL p(*db_, "SELECT ucet, kod_banky, halere, vs, ks, ss, zprava, zdroj, faktura, "
                          "dodavatel FROM prikaz WHERE davka = ?1 ORDER BY poradi");
        p.Vaz(1, davka);
        while (p.Krok()) {
            vysledek->push_back({p.Text(0), p.Text(1), p.Cislo(2), p.Text(3), p.Text(4), p.Text(5),
                                 p.Text(6), p.Text(7), p.Text(8), p.Text(9)});
        }
        return vysledek;
    });
}

std::optional<std::vector<StavPrikazu>> DenikDavek::StavyPrikazu(std::int64_t davka) {
    return Chranene("Deník dávek „" + cesta_ + "“ nelze přečíst", [&] {
        TransakceSQL cteni(*db_, TransakceSQL::Druh::Cteni);
        std::optional<std::vector<StavPrikazu>> vysledek;
        PrikazSQL je(*db_, "SELECT 1 FROM davka WHERE id = ?1");
        if (!je.Vaz(1, davka).Krok()) {
            return vysledek;
        }
        vysledek.emplace();
        PrikazSQL p(*db_, "SELECT stav FROM prikaz WHERE davka = ?1 ORDER BY poradi");
        p.Vaz(1, davka);
        while (p.Krok()) {
            const std::int64_t stav = p.Cislo(0);
            if (stav < 0 || stav > 4) {
                throw Poskozeny(cesta_, "stav příkazu dávky " + std::to_string(davka));
            }
            vysledek->push_back(static_cast<StavPrikazu>(stav));
        }
        return vysledek;
    });
}

bool DenikDavek::OdstranDavku(std::int64_t davka) {
    return Chranene("Záznam dávky nelze z deníku „" + cesta_ + "“ odstranit", [&] {
        TransakceSQL t(*db_);
        for (const char* sql :
             {"DELETE FROM uhrada WHERE davka = ?1", "DELETE FROM prikaz WHERE davka = ?1",
              "DELETE FROM soubor WHERE davka = ?1"}) {
            PrikazSQL(*db_, sql).Vaz(1, davka).Proved();
        }
        PrikazSQL hlava(*db_, "DELETE FROM davka WHERE id = ?1");
        hlava.Vaz(1, davka).Proved();
        PrikazSQL zmeny(*db_, "SELECT changes()");
        const bool byla = zmeny.Krok() && zmeny.Cislo(0) > 0;
        t.Potvrd();
        return byla;
    });
}

const char* NazevStavu(StavDavky stav) {
    switch (stav) {
    case StavDavky::Exportovana:
        return "exportována";
    case StavDavky::Zaplacena:
        return "zaplacena";
    case StavDavky::Nezaplacena:
        return "nezaplacena";
    case StavDavky::Nesrovnalosti:
        return "zaplacena s nesrovnalostmi";
    }
    return "";
}

const char* NazevStavu(StavPrikazu stav) {
    switch (stav) {
    case StavPrikazu::Exportovany:
        return "exportován";
    case StavPrikazu::Zaplaceny:
        return "zaplacen";
    case StavPrikazu::Nezaplaceny:
        return "nezaplacen";
    case StavPrikazu::ZaplacenyDvakrat:
        return "zaplacen dvakrát";
    case StavPrikazu::JinaCastka:
        return "zaplacen jinou částkou";
    }
    return "";
}

std::string CestaDeniku(const std::string& slozkaNastaveni) {
    return slozkaNastaveni + NazevSouboruDeniku;
}

std::string PopisStejnehoPrikazu(const DrivejsiExport& drive) {
    return "zaplaceno už " + DenZCasu(drive.cas) + " v dávce " + JmenoSouboru(drive.soubor);
}

std::string PopisStejneFaktury(const PrikazDeniku& prikaz, const DrivejsiExport& drive) {
    return "faktura " + prikaz.faktura + " od " + prikaz.dodavatel + " zaplacena už " +
           DenZCasu(drive.cas) + " v dávce " + JmenoSouboru(drive.soubor) + " (" +
           CastkaZHaleru(drive.halere) + ")";
}

std::string OdlozDenik(const std::string& cesta, const Datum& dnes) {
    const std::string pripona = ".sqlite";
    const bool sPriponou =
        cesta.size() > pripona.size() &&
        cesta.compare(cesta.size() - pripona.size(), pripona.size(), pripona) == 0;
    const std::string zaklad =
        (sPriponou ? cesta.substr(0, cesta.size() - pripona.size()) : cesta) + "-poskozeny-" +
        DatumIso(dnes);
    for (int i = 1; i < 1000; ++i) {
        std::string nova = zaklad + (i > 1 ? "-" + std::to_string(i) : "") + pripona;
        if (SouborExistuje(nova) || SouborExistuje(nova + "-journal")) {
            continue;
        }
        int cislo = 0;
        if (!PrejmenujBezNahrazeni(cesta, nova, &cislo)) {
            if (SouborExistuje(nova)) {
                continue; // taken meanwhile
            }
            throw Chyba("Poškozený deník „" + cesta +
                        "“ nelze odložit: " + PopisSystemoveChyby(cislo) + ".");
        }
        // Its rollback journal belongs to it: left here, it would be played into a new journal.
        if (SouborExistuje(cesta + "-journal") &&
            !PrejmenujBezNahrazeni(cesta + "-journal", nova + "-journal", &cislo)) {
            throw Chyba("Poškozený deník byl odložen jako „" + nova + "“, jeho soubor „" + cesta +
                        "-journal“ ale ne: " + PopisSystemoveChyby(cislo) +
                        ". Přesuňte ho k němu ručně.");
        }
        return nova;
    }
    throw Chyba("Poškozený deník „" + cesta + "“ nelze odložit: příliš mnoho odložených deníků.");
}

} // namespace halvek
