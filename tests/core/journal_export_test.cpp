// The journal as the batch layer uses it: a saved batch recorded without ever costing its files,
// the table's orders as the journal keeps them, the paid-before warnings, the settings.

#include "core/batch/export_batch.h"
#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/journal/journal_export.h"
#include "core/journal/journal_schema.h"
#include "core/journal/sha256.h"
#include "core/text/working_days.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace halvek {
namespace {

using test::DocasnaSlozka;
using test::Precti;
using test::Zapis;

bool Obsahuje(const std::string& text, const std::string& cast) {
    return text.find(cast) != std::string::npos;
}

Nastaveni Klient() {
    Nastaveni n;
    n.CisloUctu = "19-1122334455";
    n.SmerovyKod = "0800";
    return n;
}

TEST(DenikExportu, PrikazyTabulkyJakJeCteExport) {
    test::SFormatem cesky(test::CeskyFormat);
    const TabulkaPrikazu t = test::Tabulka({
        {"19-2000145399/0800", "0800", "1 234,50", "001200", "0308", "", "Faktura 1"},
        {"CZ6508000000192000145399", "", "150,5", "7", "", "12", ""},
        {"2000145399", "0100", "1e3", "", "", "", ""},
        {"2000145399", "0100", "abc", "", "", "", ""},
    });
    const auto p = PrikazyDeniku(t, {{"faktury.xml", "FV-1", "Dodavatel s.r.o."}});
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].ucet, "19-2000145399/0800");
    EXPECT_EQ(p[0].halere, 123450);
    EXPECT_EQ(p[0].vs, "001200");
    EXPECT_EQ(p[0].ks, "0308");
    EXPECT_EQ(p[0].zprava, "Faktura 1");
    EXPECT_EQ(p[0].zdroj, "faktury.xml");
    EXPECT_EQ(p[0].faktura, "FV-1");
    EXPECT_EQ(p[0].dodavatel, "Dodavatel s.r.o.");
    EXPECT_EQ(p[1].ucet, "19-2000145399");
    EXPECT_EQ(p[1].kodBanky, "0800");
    EXPECT_EQ(p[1].halere, 15050);
    EXPECT_EQ(p[1].zdroj, "");
    EXPECT_EQ(p[2].halere, 100000);
    EXPECT_EQ(p[3].halere, -1);
}

// The batch is recorded once its file is on disk, with the file's SHA-256 as the disk has it,
// and warns the next batch that pays the same.
TEST(DenikExportu, UlozenaDavkaSeZaznamenaAVaruje) {
    DocasnaSlozka slozka;
    const std::string abo = slozka.Cesta("davka.abo");
    Zapis(abo, "UHL1...");
    const std::string denik = slozka.Cesta(NazevSouboruDeniku);
    auto prikazy = PrikazyDeniku(test::Tabulka({
        {"19-2000145399", "0800", "1000,00", "1200", "", "", ""},
        {"2000145399", "0100", "500,00", "77", "", "", ""},
    }));
    prikazy[1].faktura = "FV-7";
    prikazy[1].dodavatel = "Dodavatel s.r.o.";
    const ZaznamExportu z =
        ZaznamenejUlozenouDavku(denik, {abo}, Klient(), {2026, 12, 3}, prikazy, {2026, 12, 3});
    ASSERT_TRUE(z.davka) << z.zprava.value_or("");
    EXPECT_FALSE(z.zprava);
    {
        DenikDavek d(denik);
        const auto davky = d.Davky();
        ASSERT_EQ(davky.size(), 1u);
        EXPECT_EQ(davky[0].soubory[0].sha256, Sha256("UHL1..."));
        EXPECT_EQ(davky[0].celkem, 150000);
        EXPECT_EQ(davky[0].druh, DruhDavky::Platby);
        const std::string radek = RadekHistorie(davky[0]);
        EXPECT_EQ(radek.substr(radek.find("\tdavka.abo")),
                  "\tdavka.abo\tplatby\t3. 12. 2026\t2 příkazy\t1500,00 Kč\texportována");
    }
    // A week later: the same first order, the same invoice for another amount, a new order.
    auto dalsi = prikazy;
    dalsi[1].halere = 45000;
    dalsi.push_back(
        PrikazyDeniku(test::Tabulka({{"2000145399", "0100", "1,00", "", "", "", ""}}))[0]);
    std::optional<std::string> poznamka;
    const auto nalezy = UpozorneniZaplacenoDrive(denik, dalsi, PridejDny(Dnes(), 7), 120, poznamka);
    EXPECT_FALSE(poznamka);
    ASSERT_EQ(nalezy.size(), 2u);
    EXPECT_EQ(nalezy[0].zavaznost, Zavaznost::Upozorneni);
    EXPECT_EQ(nalezy[0].zaznam, 1u);
    EXPECT_EQ(nalezy[0].duvod, "zaplaceno už " + CeskeDatum(Dnes()) + " v dávce davka.abo");
    EXPECT_EQ(nalezy[0].veta, "záznam 1: " + nalezy[0].duvod);
    EXPECT_EQ(nalezy[1].zaznam, 2u);
    EXPECT_TRUE(Obsahuje(nalezy[1].duvod, "faktura FV-7 od Dodavatel s.r.o. zaplacena už"))
        << nalezy[1].duvod;
    // The same asked of the table, the invoice given as the row's source.
    const TabulkaPrikazu tabulka = test::Tabulka({
        {"19-2000145399", "0800", "1000", "001200", "", "", ""},
        {"2000145399", "100", "450,00", "77", "", "", ""},
        {"2000145399", "0100", "1,00", "", "", "", ""},
    });
    const auto zTabulky =
        UpozorneniZaplacenoDrive(denik, tabulka, {{}, {"f.isdoc", "FV-7", "Dodavatel s.r.o."}},
                                 PridejDny(Dnes(), 7), 120, poznamka);
    ASSERT_EQ(zTabulky.size(), 2u);
    EXPECT_EQ(zTabulky[0].veta, nalezy[0].veta);
    EXPECT_EQ(zTabulky[1].veta, nalezy[1].veta);
    // Outside the window of days, the equal order is no warning; the invoice still is.
    EXPECT_EQ(UpozorneniZaplacenoDrive(denik, dalsi, PridejDny(Dnes(), 121), 120, poznamka).size(),
              1u);
}

// The export records the saved batch and warns of what it paid before, reading each row's key
// as its check did: an account with a prefix, one given as an IBAN, a variable symbol with zeros
// before it, a bank code without them and an order without a variable symbol are the same
// payments the table's texts make.
TEST(DenikExportu, ExportZaznamenaAZnaZaplacenePredtim) {
    DocasnaSlozka slozka;
    Nastaveni klient = Klient();
    klient.NazevKlienta = "FIRMA";
    klient.CisloKlienta = "1234567890";
    klient.CisloUctu = "19-2000145399";
    const TabulkaPrikazu tabulka = test::Tabulka({
        {"19-2000145399", "0800", "1000,00", "001200", "", "", ""},
        {"CZ6508000000192000145399", "", "150,50", "7", "", "", ""},
        {"2000145399", "100", "2,00", "", "", "", ""},
    });
    const Datum dnes = Dnes();
    const Datum splatnost = DalsiPracovniDen(PridejDny(dnes, 7));
    VolbyExportu volby;
    volby.cesta = slozka.Cesta("davka.abo");
    volby.denik = VolbyDeniku{slozka.Cesta(NazevSouboruDeniku)};
    auto v = ExportujDavku(RadkyTabulky(tabulka), klient, splatnost, dnes, SeznamBank::Vestaveny(),
                           volby);
    ASSERT_FALSE(v.odmitnuti) << v.odmitnuti->zprava;
    EXPECT_EQ(v.zaplacenoDrive, 0u);
    ASSERT_TRUE(v.zaznam && v.zaznam->davka) << (v.zaznam ? v.zaznam->zprava.value_or("") : "");
    {
        DenikDavek d(volby.denik->cesta);
        ASSERT_EQ(d.Davky().size(), 1u);
        EXPECT_EQ(d.Davky()[0].soubory[0].sha256, Sha256Souboru(volby.cesta));
        EXPECT_EQ(d.Davky()[0].celkem, 115250);
    }

    // Again, without recording: every row paid before, as the table's own check says, listed
    // with the warnings and counted; the journal keeps one batch.
    volby.cesta = slozka.Cesta("znovu.abo");
    volby.denik->zaznamenat = false;
    v = ExportujDavku(RadkyTabulky(tabulka), klient, splatnost, dnes, SeznamBank::Vestaveny(),
                      volby);
    ASSERT_FALSE(v.odmitnuti);
    EXPECT_EQ(v.zaplacenoDrive, 3u);
    EXPECT_FALSE(v.zaznam);
    std::optional<std::string> poznamka;
    const auto zTabulky =
        UpozorneniZaplacenoDrive(volby.denik->cesta, tabulka, {}, dnes, 120, poznamka);
    ASSERT_EQ(zTabulky.size(), 3u);
    for (const Nalez& n : zTabulky) {
        EXPECT_NE(std::find(v.upozorneni.begin(), v.upozorneni.end(), n.veta), v.upozorneni.end())
            << n.veta;
    }
    EXPECT_EQ(HistorieDavek(volby.denik->cesta).size(), 1u);

    // The check with the journal: each warning after its row's own findings.
    const auto k = ZkontrolujDavkuSDenikem(tabulka, klient, splatnost, dnes,
                                           SeznamBank::Vestaveny(), *volby.denik);
    EXPECT_EQ(k.zaplacenoDrive, 3u);
    std::size_t predchozi = 0;
    for (const Nalez& n : k.nalezy) {
        if (n.zaznam != 0) {
            EXPECT_GE(n.zaznam, predchozi) << n.veta;
            predchozi = n.zaznam;
        }
    }
}

// No order paid before passes the journal's filter unseen, whichever way its key is read: as
// numbers by the batch's check, from the table's texts, from the journal's own orders. Keys a
// digit, a bank or a heller away from one recorded are not taken for it.
TEST(DenikExportu, FiltrNepropustiNicZaplacenehoPredtim) {
    DocasnaSlozka slozka;
    const std::string cesta = slozka.Cesta(NazevSouboruDeniku);
    const TabulkaPrikazu zaplacene = test::Tabulka({
        {"19-2000145399", "0800", "1000,00", "1200", "", "", ""}, // zeros after the symbol
        {"19-2000145399", "0800", "1000,00", "12000", "", "", ""},
        {"19-2000145399", "0100", "1000,00", "1200", "", "", ""}, // the same account, another bank
        {"2000145399", "0800", "1000,01", "1200", "", "", ""},    // a heller apart
        {"2000145399", "0800", "1000,02", "1200", "", "", ""},
        {"000000-1000000005", "800", "0,01", "", "", "", ""}, // no symbol, the least amount
        {"999993-9999999999", "0300", "99999,99", "9999999999", "", "", ""},
        {"CZ6508000000192000145399", "", "150,50", "0000000007", "", "", ""},
    });
    const TabulkaPrikazu jine = test::Tabulka({
        {"19-2000145399", "0800", "1000,00", "120", "", "", ""},
        {"19-2000145399", "0800", "1000,00", "120000", "", "", ""},
        {"19-2000145399", "0300", "1000,00", "1200", "", "", ""},
        {"2000145399", "0800", "1000,03", "1200", "", "", ""},
        {"2000145399", "0800", "999,99", "1200", "", "", ""},
        {"1000000005", "0800", "0,02", "", "", "", ""},
        {"999993-9999999999", "0300", "99999,98", "9999999999", "", "", ""},
        {"19-2000145399", "0800", "150,50", "70", "", "", ""},
    });
    {
        DenikDavek d(cesta);
        NovaDavka n;
        n.soubory = {{"davka.abo", Sha256("x")}};
        n.splatnost = Dnes();
        n.prikazy = PrikazyDeniku(zaplacene);
        d.Zaznamenej(n);
    }
    Nastaveni klient = Klient();
    klient.NazevKlienta = "FIRMA";
    klient.CisloKlienta = "1234567890";
    const Datum dnes = Dnes();
    const Datum splatnost = DalsiPracovniDen(PridejDny(dnes, 7));
    const struct {
        const TabulkaPrikazu* tabulka;
        std::size_t zaplaceno;
    } pripady[] = {{&zaplacene, zaplacene.PocetRadku()}, {&jine, 0}};
    for (const auto& p : pripady) {
        const auto k = ZkontrolujDavkuSDenikem(*p.tabulka, klient, splatnost, dnes,
                                               SeznamBank::Vestaveny(), VolbyDeniku{cesta});
        EXPECT_FALSE(k.poznamka) << *k.poznamka;
        EXPECT_EQ(k.zaplacenoDrive, p.zaplaceno);
        std::optional<std::string> poznamka;
        EXPECT_EQ(UpozorneniZaplacenoDrive(cesta, *p.tabulka, {}, dnes, 120, poznamka).size(),
                  p.zaplaceno);
        DenikDavek d(cesta);
        const auto v = d.ZaplacenoDrivePro(PrikazyDeniku(*p.tabulka), dnes);
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                      v.begin(), v.end(), [](const ZaplacenoDrive& z) { return z.stejnyPrikaz; })),
                  p.zaplaceno);
    }
}

// The filter stays in memory between checks and is read again once another program records a
// batch.
TEST(DenikExportu, FiltrVPametiZnaZapisJinehoProgramu) {
    DocasnaSlozka slozka;
    const std::string cesta = slozka.Cesta(NazevSouboruDeniku);
    const TabulkaPrikazu tabulka =
        test::Tabulka({{"2000145399", "0800", "10,00", "7", "", "", ""}});
    DenikDavek otevreny(cesta);
    EXPECT_TRUE(ZaplacenoDriveTabulky(otevreny, tabulka, {}, Dnes(), 120).empty());
    {
        DenikDavek jiny(cesta);
        NovaDavka d;
        d.soubory = {{"davka.abo", Sha256("x")}};
        d.splatnost = Dnes();
        d.prikazy = PrikazyDeniku(tabulka);
        jiny.Zaznamenej(d);
    }
    EXPECT_EQ(ZaplacenoDriveTabulky(otevreny, tabulka, {}, Dnes(), 120).size(), 1u);
}

// Whatever the journal does, the file stays and the user is told why the batch was not recorded.
TEST(DenikExportu, DenikNikdyNestojiSoubor) {
    DocasnaSlozka slozka;
    const std::string abo = slozka.Cesta("davka.abo");
    Zapis(abo, "UHL1...");
    const auto prikazy =
        PrikazyDeniku(test::Tabulka({{"2000145399", "0800", "1,00", "", "", "", ""}}));

    // Damaged: set aside, never overwritten, and the batch recorded into a new journal.
    const std::string poskozeny = slozka.Cesta("poskozeny.sqlite");
    const std::string smeti = "SQLite format 3" + std::string(5000, 'x');
    Zapis(poskozeny, smeti);
    const ZaznamExportu a =
        ZaznamenejUlozenouDavku(poskozeny, {abo}, Klient(), {2026, 12, 3}, prikazy, {2026, 12, 3});
    EXPECT_TRUE(a.davka);
    ASSERT_TRUE(a.zprava);
    EXPECT_TRUE(Obsahuje(*a.zprava, "poškozený")) << *a.zprava;
    EXPECT_TRUE(Obsahuje(*a.zprava, "poskozeny-poskozeny-2026-12-03.sqlite")) << *a.zprava;
    EXPECT_EQ(Precti(slozka.Cesta("poskozeny-poskozeny-2026-12-03.sqlite")), smeti);
    EXPECT_EQ(DenikDavek(poskozeny).Davky().size(), 1u);

    // Newer: refused and left as it is.
    const std::string novejsi = slozka.Cesta("novejsi.sqlite");
    { DenikDavek d(novejsi); }
    {
        sqlite3* db = nullptr;
        sqlite3_open(novejsi.c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string pred = Precti(novejsi);
    const ZaznamExportu b =
        ZaznamenejUlozenouDavku(novejsi, {abo}, Klient(), {2026, 12, 3}, prikazy, {2026, 12, 3});
    EXPECT_FALSE(b.davka);
    ASSERT_TRUE(b.zprava);
    EXPECT_TRUE(Obsahuje(*b.zprava, "Soubor ABO je uložen, ale dávka nebyla zapsána")) << *b.zprava;
    EXPECT_TRUE(Obsahuje(*b.zprava, "novější verze")) << *b.zprava;
    EXPECT_EQ(Precti(novejsi), pred);

    // A folder that is not there, and a file that is not there to hash.
    const ZaznamExportu c = ZaznamenejUlozenouDavku(slozka.Cesta("neni/denik.sqlite"), {abo},
                                                    Klient(), {2026, 12, 3}, prikazy);
    EXPECT_FALSE(c.davka);
    EXPECT_TRUE(c.zprava);
    const ZaznamExportu d =
        ZaznamenejUlozenouDavku(slozka.Cesta("denik.sqlite"), {slozka.Cesta("chybi.abo")}, Klient(),
                                {2026, 12, 3}, prikazy);
    EXPECT_FALSE(d.davka);
    ASSERT_TRUE(d.zprava);
    EXPECT_TRUE(Obsahuje(*d.zprava, "chybi.abo")) << *d.zprava;
}

TEST(DenikExportu, KontrolaBezDenikuHoNezalozi) {
    DocasnaSlozka slozka;
    std::optional<std::string> poznamka;
    const auto prikazy =
        PrikazyDeniku(test::Tabulka({{"2000145399", "0800", "1,00", "", "", "", ""}}));
    EXPECT_TRUE(UpozorneniZaplacenoDrive(slozka.Cesta("denik.sqlite"), prikazy, {2026, 12, 3}, 120,
                                         poznamka)
                    .empty());
    EXPECT_FALSE(poznamka);
    EXPECT_FALSE(SouborExistuje(slozka.Cesta("denik.sqlite")));
    Zapis(slozka.Cesta("jiny.sqlite"), "toto není databáze, ale text delší než hlavička SQLite, "
                                       "aby ji knihovna četla celou a odmítla");
    EXPECT_TRUE(
        UpozorneniZaplacenoDrive(slozka.Cesta("jiny.sqlite"), prikazy, {2026, 12, 3}, 120, poznamka)
            .empty());
    ASSERT_TRUE(poznamka);
    EXPECT_TRUE(Obsahuje(*poznamka, "Dřívější platby nejsou zkontrolovány.")) << *poznamka;
}

// A batch's record back as the rows of a table (the window opens it so), its removal; the file
// saved from edited lines recorded as it reads back; nothing asked of a journal not yet made
// makes one.
TEST(DenikExportu, DavkaZpetDoTabulkyOdstraneniAUpravenySoubor) {
    test::SFormatem cesky(test::CeskyFormat);
    DocasnaSlozka slozka;
    const std::string denik = slozka.Cesta(NazevSouboruDeniku);
    EXPECT_FALSE(PrikazyDavky(denik, 1));
    EXPECT_FALSE(OdstranZaznamDavky(denik, 1));
    EXPECT_FALSE(SouborExistuje(denik));

    Nastaveni klient = Klient();
    klient.NazevKlienta = "FIRMA";
    klient.CisloKlienta = "1234567890";
    const TabulkaPrikazu tabulka = test::Tabulka({
        {"19-2000145399", "0800", "1000,00", "001200", "0308", "", "Faktura 1"},
        {"2000145399", "0100", "150,50", "7", "", "12", ""},
    });
    const Datum splatnost = DalsiPracovniDen(PridejDny(Dnes(), 7));
    VolbyExportu volby;
    volby.cesta = slozka.Cesta("davka.abo");
    volby.denik = VolbyDeniku{denik};
    volby.zdroje = {{"f.isdoc", "FV-1", "Dodavatel s.r.o."}};
    const auto v = ExportujDavku(RadkyTabulky(tabulka), klient, splatnost, Dnes(),
                                 SeznamBank::Vestaveny(), volby);
    ASSERT_TRUE(v.zaznam && v.zaznam->davka);
    const auto zpet = PrikazyDavky(denik, *v.zaznam->davka);
    ASSERT_TRUE(zpet);
    ASSERT_EQ(zpet->tabulka.PocetRadku(), 2u);
    EXPECT_EQ(zpet->tabulka.Radek(0), (RadekPrikazu{"19-2000145399", "0800", "1000,00", "001200",
                                                    "0308", "", "Faktura 1"}));
    EXPECT_EQ(zpet->tabulka.Radek(1),
              (RadekPrikazu{"2000145399", "0100", "150,50", "7", "", "12", ""}));
    ASSERT_EQ(zpet->zdroje.size(), 2u);
    EXPECT_EQ(zpet->zdroje[0].faktura, "FV-1");
    // Exported again, the rows are the same orders.
    DenikDavek d(denik);
    EXPECT_EQ(PrikazyDeniku(zpet->tabulka, zpet->zdroje), *d.PrikazyDavky(*v.zaznam->davka));
    EXPECT_FALSE(PrikazyDavky(denik, *v.zaznam->davka + 1));

    // The file's lines as saved, not the table's: the amount of the second order edited.
    std::string abo = Precti(volby.cesta);
    const auto kde = abo.find("000000015050");
    ASSERT_NE(kde, std::string::npos) << abo;
    abo.replace(kde, 12, "000000015060");
    const std::string upraveny = slozka.Cesta("upraveny.abo");
    Zapis(upraveny, abo);
    const ZaznamExportu z = ZaznamenejSouboryABO(denik, {upraveny}, klient, splatnost);
    ASSERT_TRUE(z.davka) << z.zprava.value_or("");
    const auto prikazy = *d.PrikazyDavky(*z.davka);
    ASSERT_EQ(prikazy.size(), 2u);
    EXPECT_EQ(prikazy[1].halere, 15060);
    EXPECT_EQ(prikazy[0].vs, "1200"); // the file's field carries no zeros on the left
    EXPECT_EQ(d.Davky().size(), 2u);
    // A file that does not read as a bank file is not recorded, and the user hears why.
    Zapis(slozka.Cesta("jiny.abo"), "toto není soubor ABO");
    const ZaznamExportu nic =
        ZaznamenejSouboryABO(denik, {slozka.Cesta("jiny.abo")}, klient, splatnost);
    EXPECT_FALSE(nic.davka);
    ASSERT_TRUE(nic.zprava);
    EXPECT_TRUE(Obsahuje(*nic.zprava, "dávka nebyla zapsána do deníku dávek")) << *nic.zprava;

    EXPECT_TRUE(OdstranZaznamDavky(denik, *v.zaznam->davka));
    EXPECT_FALSE(OdstranZaznamDavky(denik, *v.zaznam->davka));
    EXPECT_FALSE(PrikazyDavky(denik, *v.zaznam->davka));
    EXPECT_EQ(d.Davky().size(), 1u);
    EXPECT_TRUE(SouborExistuje(volby.cesta)); // the files stay
}

TEST(DenikExportu, Nastaveni) {
    struct Pripad {
        const char* ini;
        std::string soubor;
        int dni;
    } pripady[] = {
        {"", "", 120},
        {"[Denik]\r\nSoubor= D:\\Účetnictví\\denik.sqlite \r\nDnuZaplacenoDrive=30\r\n",
         "D:\\Účetnictví\\denik.sqlite", 30},
        {"[Denik]\r\nDnuZaplacenoDrive=0\r\n", "", 120},
        {"[Denik]\r\nDnuZaplacenoDrive=abc\r\n", "", 120},
        {"[Denik]\r\nDnuZaplacenoDrive=3651\r\n", "", 120},
    };
    for (const auto& p : pripady) {
        const NastaveniDeniku n = CtiNastaveniDeniku(IniSoubor::ZBajtu(p.ini));
        EXPECT_EQ(n.soubor, p.soubor) << p.ini;
        EXPECT_EQ(n.dnuZaplacenoDrive, p.dni) << p.ini;
    }
    IniSoubor ini = IniSoubor::ZBajtu("[Konfigurace]\r\nCisloUctu=1\r\n");
    ZapisNastaveniDeniku(ini, {"denik.sqlite", 45});
    const NastaveniDeniku zpet = CtiNastaveniDeniku(IniSoubor::ZBajtu(ini.Bajty()));
    EXPECT_EQ(zpet.soubor, "denik.sqlite");
    EXPECT_EQ(zpet.dnuZaplacenoDrive, 45);
    EXPECT_TRUE(Obsahuje(ini.Bajty(), "CisloUctu=1"));
    EXPECT_EQ(CestaDenikuPro({}, "C:\\Program\\Halvek.ini"), "C:\\Program\\Halvek-denik.sqlite");
    EXPECT_EQ(CestaDenikuPro({}, "/home/u/Halvek.ini"), "/home/u/Halvek-denik.sqlite");
    EXPECT_EQ(CestaDenikuPro({"x.sqlite", 120}, "/home/u/Halvek.ini"), "x.sqlite");
}

} // namespace
} // namespace halvek
