// The journal of exported batches through the converter: what a saved file records, the orders
// paid before in the next batch, the history and a statement matched back.

#include "converter_run.h"
#include "core/text/working_days.h"
#include "statement_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

using halvek::test::DocasnaSlozka;
using halvek::test::Precti;
using halvek::test::Vysledek;
using halvek::test::Zapis;

namespace {

const halvek::Datum Splatnost = halvek::DalsiPracovniDen(halvek::PridejDny(halvek::Dnes(), 7));
const std::string ZaTyden = halvek::DatumIso(Splatnost);

class DenikPrevodniku : public ::testing::Test {
protected:
    DocasnaSlozka slozka_;

    // The journal as a user has it: beside the settings (the tests' runs have it off).
    void SetUp() override {
        if (const char* h = std::getenv("HALVEK_DENIK")) {
            puvodni_ = h;
        }
        NastavProstredi("");
        Zapis(slozka_.Cesta("klient.ini"), "[Konfigurace]\n"
                                           "NazevKlienta=FIRMA\n"
                                           "CisloKlienta=1234567890\n"
                                           "CisloUctu=19-2000145399\n"
                                           "SmerovyKod=0800\n");
        Zapis(slozka_.Cesta("p.txt"), "2000145399\t0800\t10\t7\n"
                                      "123457\t0100\t250,50\t0012300\n");
    }
    void TearDown() override { NastavProstredi(puvodni_.value_or("")); }
    static void NastavProstredi(const std::string& hodnota) {
#ifdef _WIN32
        _putenv(("HALVEK_DENIK=" + hodnota).c_str()); // empty: removed
#else
        if (hodnota.empty()) {
            unsetenv("HALVEK_DENIK");
        } else {
            setenv("HALVEK_DENIK", hodnota.c_str(), 1);
        }
#endif
    }
    std::optional<std::string> puvodni_;

    Vysledek Spust(const std::vector<std::string>& argumenty) {
        return halvek::test::SpustPrevodnik(slozka_, argumenty);
    }
    std::string Denik() const {
        return slozka_.Cesta("Halvek-denik.sqlite");
    }
};

TEST_F(DenikPrevodniku, SavedBatchIsRecordedAndTheNextOnePaysNothingTwice) {
    // Nothing recorded yet: the history says so and makes no journal.
    auto v = Spust({"-s", "klient.ini", "--history"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.chyby.find("zatím neobsahuje žádnou dávku"), std::string::npos) << v.chyby;
    EXPECT_FALSE(std::filesystem::exists(Denik()));

    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "davka.abo", "p.txt"});
    ASSERT_EQ(v.kod, 0) << v.chyby;
    EXPECT_EQ(v.chyby, "");
    ASSERT_TRUE(std::filesystem::exists(Denik()));

    v = Spust({"-s", "klient.ini", "--history"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.vystup.find("\tdavka.abo\tplatby\t"), std::string::npos) << v.vystup;
    EXPECT_NE(v.vystup.find("\t2 příkazy\t260,50 Kč\texportována\n"), std::string::npos)
        << v.vystup;

    // The same orders again: each a warning naming the batch, counted by --check, refused by
    // --strict; written without it.
    const std::string zaplaceno =
        "zaplaceno už " + halvek::CeskeDatum(halvek::Dnes()) + " v dávce davka.abo";
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "--check", "p.txt"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.chyby.find("záznam 1"), std::string::npos) << v.chyby;
    EXPECT_NE(v.chyby.find("záznam 2"), std::string::npos) << v.chyby;
    EXPECT_NE(v.chyby.find(zaplaceno), std::string::npos) << v.chyby;
    EXPECT_NE(v.chyby.find("2 upozornění na dřívější platbu"), std::string::npos) << v.chyby;

    Zapis(slozka_.Cesta("znovu.abo"), "puvodni");
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "znovu.abo", "--strict", "p.txt"});
    EXPECT_EQ(v.kod, 1) << v.chyby;
    EXPECT_NE(v.chyby.find(zaplaceno), std::string::npos) << v.chyby;
    EXPECT_EQ(Precti(slozka_.Cesta("znovu.abo")), "puvodni");

    // Another amount is another payment; the same amount with the VS's leading zeros dropped is
    // the same one.
    Zapis(slozka_.Cesta("jine.txt"), "2000145399\t0800\t11\t7\n"
                                     "123457\t0100\t250,50\t12300\n");
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "--check", "jine.txt"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_EQ(v.chyby.find("záznam 1"), std::string::npos) << v.chyby;
    EXPECT_NE(v.chyby.find("záznam 2: " + zaplaceno), std::string::npos) << v.chyby;

    // Written without --strict; --no-record keeps it out of the history.
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "znovu.abo", "--no-record", "p.txt"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.chyby.find("Upozornění: záznam 1: " + zaplaceno), std::string::npos) << v.chyby;
    EXPECT_NE(Precti(slozka_.Cesta("znovu.abo")), "puvodni");
    v = Spust({"-s", "klient.ini", "--history"});
    EXPECT_EQ(std::count(v.vystup.begin(), v.vystup.end(), '\n'), 1) << v.vystup;
}

TEST_F(DenikPrevodniku, JournalThatCannotBeWrittenNeverCostsTheFile) {
    // A folder where the journal should be: it cannot be opened.
    std::filesystem::create_directory(Denik());
    const auto v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "davka.abo", "p.txt"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_TRUE(std::filesystem::exists(slozka_.Cesta("davka.abo")));
    EXPECT_NE(v.chyby.find("Soubor ABO je uložen, ale dávka nebyla zapsána do deníku dávek"),
              std::string::npos)
        << v.chyby;
}

TEST_F(DenikPrevodniku, OptionsOfTheJournal) {
    struct Pripad {
        std::vector<std::string> argumenty;
        const char* hlaseni;
    };
    const Pripad pripady[] = {
        {{"--history", "p.txt"}, "pracuje jen s deníkem dávek"},
        {{"--reconcile", "v.gpc", "-o", "x.abo"}, "pracuje jen s deníkem dávek"},
        {{"--history", "--reconcile", "v.gpc"}, "nelze použít současně"},
        {{"--reconcile"}, "potřebuje hodnotu"},
        {{"--no-record", "--check", "p.txt"}, "--no-record patří k zápisu"},
    };
    for (const auto& p : pripady) {
        const auto v = Spust(p.argumenty);
        EXPECT_EQ(v.kod, 2) << p.hlaseni;
        EXPECT_NE(v.chyby.find(p.hlaseni), std::string::npos) << v.chyby;
    }
}

TEST_F(DenikPrevodniku, StatementMatchedBack) {
    ASSERT_EQ(Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "davka.abo", "p.txt"}).kod, 0);
    halvek::test::VypisTestu vypis;
    vypis.ucet = "19-2000145399";
    const halvek::test::Den den{Splatnost.rok, Splatnost.mesic, Splatnost.den};
    const halvek::Datum po = halvek::PridejDny(Splatnost, 3);
    vypis.od = den;
    vypis.do_ = {po.rok, po.mesic, po.den};
    halvek::test::PohybTestu prvni;
    prvni.protiucet = "2000145399";
    prvni.banka = "0800";
    prvni.halere = 1000;
    prvni.vs = "7";
    prvni.zauctovano = den;
    prvni.doklad = "1";
    vypis.pohyby.push_back(prvni);

    // One order paid, the other not: listed, and the exit code says so.
    Zapis(slozka_.Cesta("vypis.gpc"), halvek::test::VypisGPC(vypis));
    auto v = Spust({"-s", "klient.ini", "--reconcile", "vypis.gpc"});
    EXPECT_EQ(v.kod, 1) << v.chyby << v.vystup;
    EXPECT_NE(v.vystup.find("davka.abo"), std::string::npos) << v.vystup;

    // Both paid, the VS with its zeros as the statement gives it.
    halvek::test::PohybTestu druhy = prvni;
    druhy.protiucet = "123457";
    druhy.banka = "0100";
    druhy.halere = 25050;
    druhy.vs = "12300";
    druhy.doklad = "2";
    vypis.pohyby.push_back(druhy);
    Zapis(slozka_.Cesta("vypis.gpc"), halvek::test::VypisGPC(vypis));
    v = Spust({"-s", "klient.ini", "--reconcile", "vypis.gpc"});
    EXPECT_EQ(v.kod, 0) << v.chyby << v.vystup;
    v = Spust({"-s", "klient.ini", "--history"});
    EXPECT_NE(v.vystup.find("\tzaplacena\n"), std::string::npos) << v.vystup;

    // A statement that is none: said, exit 3.
    Zapis(slozka_.Cesta("zly.gpc"), "nic\n");
    v = Spust({"-s", "klient.ini", "--reconcile", "zly.gpc"});
    EXPECT_EQ(v.kod, 3);
    EXPECT_NE(v.chyby.find("zly.gpc"), std::string::npos) << v.chyby;
}

} // namespace

// The same invoice (its number and who issued it) exported before is a warning even when its
// amount changed since; the orders' own comparison would not find it.
TEST_F(DenikPrevodniku, SameInvoiceWithAnotherAmountIsWarned) {
    std::string faktura = Precti(HALVEK_TEST_DATA "/isdoc/faktura_ucet.isdoc");
    Zapis(slozka_.Cesta("f.isdoc"), faktura);
    auto v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "davka.abo", "f.isdoc"});
    ASSERT_EQ(v.kod, 0) << v.chyby;

    for (const char* castka : {"<PayableAmount>12100.5<", "<PaidAmount>12100.5<"}) {
        const auto kde = faktura.find(castka);
        ASSERT_NE(kde, std::string::npos) << castka;
        faktura.replace(faktura.find("12100.5", kde), 7, "12000.0");
    }
    Zapis(slozka_.Cesta("f2.isdoc"), faktura);
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "--check", "f2.isdoc"});
    EXPECT_EQ(v.kod, 0) << v.chyby;
    EXPECT_NE(v.chyby.find("faktura FV2025-0147 od Kovárna"), std::string::npos) << v.chyby;
    EXPECT_NE(
        v.chyby.find("zaplacena už " + halvek::CeskeDatum(halvek::Dnes()) + " v dávce davka.abo"),
        std::string::npos)
        << v.chyby;
    v = Spust({"-s", "klient.ini", "-d", ZaTyden, "-o", "znovu.abo", "--strict", "f2.isdoc"});
    EXPECT_EQ(v.kod, 1) << v.chyby;
}
