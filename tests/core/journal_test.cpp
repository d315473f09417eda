// The journal of exported batches: what it records and gives back, the questions a new batch
// asks of it, and how it fails.

#include "core/files/files.h"
#include "core/journal/journal.h"
#include "core/journal/journal_schema.h"
#include "core/journal/order_filter.h"
#include "core/journal/sha256.h"
#include "core/journal/sqlite_db.h"
#include "full_disk_vfs.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace halvek {
namespace {

using test::DocasnaSlozka;
using test::Precti;
using test::Zapis;

// Fills in just the account, bank code, amount in hellers (123450 is 1234,50) and variable symbol.
// The invoice and supplier stay empty, so a test that wants an invoice match must set both itself.
PrikazDeniku Prikaz(std::string ucet, std::string banka, std::int64_t halere, std::string vs) {
    PrikazDeniku p;
    p.ucet = std::move(ucet);
    p.kodBanky = std::move(banka);
    p.halere = halere;
    p.vs = std::move(vs);
    return p;
}

// The digest is that of a fixed text, so the named file need not exist on disk. The client's
// account, bank and due date are the same for every batch built here; tests that care about
// another kind or a second file change the result before recording it. An empty `cas` is allowed
// and makes the journal take the present time.
NovaDavka Davka(std::string cas, std::string soubor, std::vector<PrikazDeniku> prikazy) {
    NovaDavka d;
    d.cas = std::move(cas);
    d.soubory = {{std::move(soubor), Sha256("obsah")}};
    d.ucetKlienta = "19-1122334455";
    d.kodBankyKlienta = "0800";
    d.splatnost = {2026, 12, 4};
    d.prikazy = std::move(prikazy);
    return d;
}

// The journal's error of a step, or nullopt when the step went through.
std::optional<ChybaDeniku> Selhani(const std::function<void()>& krok) {
    // Only the journal's own error is turned into a value. Another exception passes through and
    // fails the test, so a wrong error type cannot look like an expected refusal.
    try {
        krok();
    } catch (const ChybaDeniku& e) {
        return e;
    }
    return std::nullopt;
}

bool Obsahuje(const std::string& text, const std::string& cast) {
    return text.find(cast) != std::string::npos;
}

// SQL on the file, as another program would run it.
class CiziSpojeni {
public:
    // A missing file is created, which lets a test build a foreign database from nothing as well
    // as meddle with an existing journal.
    explicit CiziSpojeni(const std::string& cesta) {
        sqlite3_open_v2(cesta.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~CiziSpojeni() { sqlite3_close(db_); }
    // A copy would close the same SQLite handle twice.
    CiziSpojeni(const CiziSpojeni&) = delete;
    CiziSpojeni& operator=(const CiziSpojeni&) = delete;
    // Gives back SQLite's result code instead of throwing, so a test can assert that its own
    // preparation worked. The text may hold several statements; they run in order and stop at the
    // first that fails.
    int Proved(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The first column of the first row as text. An empty string means that the query could not be
    // prepared or gave no row, for example because the table is locked; the test that kills a
    // recording program relies on this to keep waiting.
    std::string Hodnota(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string v;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        // Runs on the failing path too: finalizing a null statement does nothing, while a
        // statement left open would keep the destructor's `sqlite3_close` from closing the
        // connection.
        sqlite3_finalize(s);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

// The digest of a text and that of a file with the same bytes must agree. The empty input is
// padding alone, and a million bytes are exactly 15625 blocks of 64, so the padding there takes a
// block of its own.
TEST(Sha256, ZnameHodnoty) {
    const struct {
        std::string vstup;
        const char* otisk;
    } pripady[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    DocasnaSlozka slozka;
    for (const auto& p : pripady) {
        EXPECT_EQ(Sha256(p.vstup), p.otisk);
        Zapis(slozka.Cesta("soubor.abo"), p.vstup);
        EXPECT_EQ(Sha256Souboru(slozka.Cesta("soubor.abo")), p.otisk);
    }
    // A file that cannot be read must throw with its path in the message, not give the digest of
    // empty input. `FAIL()` is reached only when nothing was thrown.
    try {
        Sha256Souboru(slozka.Cesta("chybi.abo"));
        FAIL();
    } catch (const Chyba& e) {
        EXPECT_TRUE(Obsahuje(e.what(), slozka.Cesta("chybi.abo"))) << e.what();
    }
}

// The orders must come back as they were given, not in the form used for comparing them: the zeros
// in "0012" and "000019-2000145399" stay, though an equal payment is found without regard to such
// zeros.
TEST(Denik, ZaznamenanaDavkaSeVratiBezeZmeny) {
    DocasnaSlozka slozka;
    std::vector<PrikazDeniku> prikazy = {Prikaz("19-2000145399", "0800", 123450, "1200"),
                                         Prikaz("2000145399", "0100", 1, "0012"),
                                         Prikaz("000019-2000145399", "0800", 99, "")};
    prikazy[0].ks = "0308";
    prikazy[0].ss = "0000012300";
    prikazy[0].zprava = "Faktura č. 12 – žluťoučký kůň";
    prikazy[0].zdroj = "C:\\Účty\\faktury.xml";
    prikazy[0].faktura = "FV-2026/0012";
    prikazy[0].dodavatel = "Dodavatel s.r.o.";
    // The length is given because the text has a zero byte inside: 4 bytes of "nula", the zero,
    // and 10 bytes of "uprostřed", where ř takes two. Storing it as a C string would cut it after
    // the fourth byte.
    prikazy[1].zprava = std::string("nula\0uprostřed", 15);
    NovaDavka d = Davka("2026-12-03T14:05:09", slozka.Cesta("davka.abo"), prikazy);
    d.soubory.push_back({slozka.Cesta("davka-2.abo"), Sha256("druhý")});
    d.druh = DruhDavky::Inkasa;

    // Kept outside the block, whose end closes the first journal. What is checked below is
    // therefore read by a second journal from the file, not from the memory of the one that
    // recorded it.
    std::int64_t id = 0;
    {
        DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
        id = denik.Zaznamenej(d);
    }
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    const auto davky = denik.Davky();
    ASSERT_EQ(davky.size(), 1u);
    const ZaznamDavky& z = davky[0];
    EXPECT_EQ(z.id, id);
    EXPECT_EQ(z.cas, "2026-12-03T14:05:09");
    ASSERT_EQ(z.soubory.size(), 2u);
    EXPECT_EQ(z.soubory[0].cesta, slozka.Cesta("davka.abo"));
    EXPECT_EQ(z.soubory[0].sha256, Sha256("obsah"));
    EXPECT_EQ(z.soubory[1].cesta, slozka.Cesta("davka-2.abo"));
    EXPECT_EQ(z.ucetKlienta, "19-1122334455");
    EXPECT_EQ(z.kodBankyKlienta, "0800");
    EXPECT_EQ(z.druh, DruhDavky::Inkasa);
    EXPECT_EQ(z.splatnost, (Datum{2026, 12, 4}));
    EXPECT_EQ(z.pocet, 3);
    EXPECT_EQ(z.celkem, 123450 + 1 + 99);
    EXPECT_EQ(z.stav, StavDavky::Exportovana);
    EXPECT_EQ(denik.PrikazyDavky(id), prikazy);
    // A batch that does not exist gives nullopt, which a caller can tell from a batch with an
    // empty list of orders.
    EXPECT_EQ(denik.PrikazyDavky(id + 1), std::nullopt);
}

TEST(Denik, BezCasuZaznamenaTed) {
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    denik.Zaznamenej(Davka("", "davka.abo", {Prikaz("2000145399", "0800", 100, "1")}));
    const auto davky = denik.Davky();
    ASSERT_EQ(davky.size(), 1u);
    EXPECT_EQ(davky[0].cas.substr(0, 10), DatumIso(Dnes()));
    // Ten characters of date, the T and eight of time, the same form the other tests pass in, such
    // as 2026-12-03T10:00:00.
    EXPECT_EQ(davky[0].cas.size(), 19u);
}

// One order exported on 3. 12. 2026, and orders of a new batch checked against it.
TEST(Denik, StejnyPrikazZaplacenyDrive) {
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    denik.Zaznamenej(Davka("2026-12-03T10:00:00", "/data/platby/davka.abo",
                           {Prikaz("19-2000145399", "0800", 100000, "1200")}));
    const Datum den{2026, 12, 10};
    // The window counts days back from `den`, both ends included. From 3. 12. 2026 to 2. 4. 2027
    // is 28 + 31 + 28 + 31 + 2 = 120 days, so that day still warns with a window of 120, and 3. 4.
    // needs 121.
    const struct {
        const char* co;
        PrikazDeniku prikaz;
        Datum den;
        int dni;
        bool zaplaceno;
    } pripady[] = {
        {"the same order", Prikaz("19-2000145399", "0800", 100000, "1200"), den, 120, true},
        {"zeros before the symbol, as the file writes it",
         Prikaz("19-2000145399", "0800", 100000, "001200"), den, 120, true},
        {"zeros before the prefix and the number",
         Prikaz("000019-2000145399", "0800", 100000, "1200"), den, 120, true},
        {"trailing zeros are part of the symbol", Prikaz("19-2000145399", "0800", 100000, "12"),
         den, 120, false},
        {"another symbol with the same digits", Prikaz("19-2000145399", "0800", 100000, "12000"),
         den, 120, false},
        {"the same number at another bank", Prikaz("19-2000145399", "0100", 100000, "1200"), den,
         120, false},
        {"without the prefix", Prikaz("2000145399", "0800", 100000, "1200"), den, 120, false},
        {"a heller more", Prikaz("19-2000145399", "0800", 100001, "1200"), den, 120, false},
        {"the last day of the window",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2027, 4, 2},
         120,
         true},
        {"a day past the window",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2027, 4, 3},
         120,
         false},
        {"a window of its own",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2027, 4, 3},
         121,
         true},
        {"the same day, no window",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2026, 12, 3},
         0,
         true},
        {"a window longer than any journal",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2126, 12, 3},
         std::numeric_limits<int>::max(),
         true},
        {"a negative window is that day alone",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2026, 12, 3},
         -5,
         true},
        {"before it was exported",
         Prikaz("19-2000145399", "0800", 100000, "1200"),
         {2026, 12, 2},
         120,
         false},
    };
    for (const auto& p : pripady) {
        const auto v = denik.ZaplacenoDrivePro({p.prikaz}, p.den, p.dni);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].stejnyPrikaz.has_value(), p.zaplaceno) << p.co;
        // The orders here carry no invoice, so the invoice question must stay silent even when the
        // payment itself is found.
        EXPECT_FALSE(v[0].stejnaFaktura) << p.co;
        if (v[0].stejnyPrikaz) {
            // The sentence names the file alone; the folder /data/platby/ it was recorded with is
            // left out.
            EXPECT_EQ(PopisStejnehoPrikazu(*v[0].stejnyPrikaz),
                      "zaplaceno už 3. 12. 2026 v dávce davka.abo")
                << p.co;
        }
    }
}

TEST(Denik, HlasiPosledniZNekolikaDavek) {
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    const auto p = Prikaz("2000145399", "0800", 5000, "77");
    // The recorded paths use backslashes, and the sentence expected below is just "nova.abo": the
    // file name must be cut out of a Windows path on other systems too.
    denik.Zaznamenej(Davka("2026-11-20T09:00:00", "C:\\Platby\\stara.abo", {p}));
    const auto id = denik.Zaznamenej(Davka("2026-12-01T09:00:00", "C:\\Platby\\nova.abo", {p}));
    // Recorded after the day asked about, 10. 12., so it must not be reported although it is the
    // newest. The latest one not after that day is the batch of 1. 12.
    denik.Zaznamenej(Davka("2026-12-20T09:00:00", "pozdejsi.abo", {p}));
    const auto ostatni = Prikaz("2000145399", "0800", 5000, "78");
    // The answers stand at the positions of the questions. The order paid before is put between
    // two unpaid ones, so a result that left out the unpaid ones or shifted would show.
    const auto v = denik.ZaplacenoDrivePro({ostatni, p, ostatni}, {2026, 12, 10});
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FALSE(v[0].stejnyPrikaz);
    ASSERT_TRUE(v[1].stejnyPrikaz);
    EXPECT_EQ(v[1].stejnyPrikaz->davka, id);
    EXPECT_EQ(PopisStejnehoPrikazu(*v[1].stejnyPrikaz),
              "zaplaceno už 1. 12. 2026 v dávce nova.abo");
    EXPECT_FALSE(v[2].stejnyPrikaz);
}

TEST(Denik, StejnaFakturaIJinouCastkou) {
    // The amount at the end of the invoice sentence is written in the set number format; with
    // another decimal separator 123450 would not read 1234,50.
    test::SFormatem cesky(test::CeskyFormat);
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    auto drive = Prikaz("2000145399", "0800", 123450, "2026012");
    drive.faktura = "2026012";
    drive.dodavatel = "Dodavatel s.r.o.";
    // 694 days before the day asked about below, so none of the three orders can be found as an
    // equal payment and only the invoice question is left to answer.
    denik.Zaznamenej(Davka("2025-01-15T08:00:00", "leden.abo", {drive}));

    auto jinaCastka = drive;
    jinaCastka.halere = 100000;
    auto jinyDodavatel = drive;
    jinyDodavatel.dodavatel = "Jiný s.r.o.";
    // An invoice is recognised by its number together with its supplier. Two suppliers may use the
    // same number, so an order without a supplier must not match on the number alone.
    auto bezDodavatele = drive;
    bezDodavatele.dodavatel.clear();
    const auto v =
        denik.ZaplacenoDrivePro({jinaCastka, jinyDodavatel, bezDodavatele}, {2026, 12, 10});
    ASSERT_EQ(v.size(), 3u);
    // Long past the window of equal orders; an invoice is paid once, whenever.
    EXPECT_FALSE(v[0].stejnyPrikaz);
    ASSERT_TRUE(v[0].stejnaFaktura);
    EXPECT_EQ(v[0].stejnaFaktura->halere, 123450);
    EXPECT_EQ(PopisStejneFaktury(jinaCastka, *v[0].stejnaFaktura),
              "faktura 2026012 od Dodavatel s.r.o. zaplacena už 15. 1. 2025 v dávce leden.abo "
              "(1234,50)");
    EXPECT_FALSE(v[1].stejnaFaktura);
    EXPECT_FALSE(v[2].stejnaFaktura);
    // Not before it was exported.
    EXPECT_FALSE(denik.ZaplacenoDrivePro({jinaCastka}, {2025, 1, 14})[0].stejnaFaktura);
}

// The filter in front of the database may say "maybe" wrongly, never "no": every order of two
// large batches recorded one after the other is found, and the orders of a third are not.
TEST(Denik, KazdyZaznamenanyPrikazSeNajde) {
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    // Gives orders whose keys follow from `i`, so ranges that do not overlap share no payment and
    // no invoice. For i = 100 it is account 3-2000000100 at 0100, 200 hellers, symbol 1000,
    // invoice F100 from D2. The symbols end in zero, which must count as part of them.
    const auto rada = [](int od, int pocet) {
        std::vector<PrikazDeniku> v;
        for (int i = od; i < od + pocet; ++i) {
            auto p = Prikaz(std::to_string(i % 97) + "-" + std::to_string(2000000000 + i),
                            i % 2 ? "0800" : "0100", 100 + i, std::to_string(i * 10));
            p.faktura = "F" + std::to_string(i);
            p.dodavatel = "D" + std::to_string(i % 7);
            v.push_back(p);
        }
        return v;
    };
    denik.Zaznamenej(Davka("2026-12-01T09:00:00", "prvni.abo", rada(0, 3000)));
    // Recording a second batch adds to a filter that already holds the first one's 3000 orders;
    // the loop below would miss some of those if they were lost on the way.
    denik.Zaznamenej(Davka("2026-12-02T09:00:00", "druha.abo", rada(3000, 3000)));
    const auto vse = rada(0, 6000);
    const auto v = denik.ZaplacenoDrivePro(vse, {2026, 12, 10});
    ASSERT_EQ(v.size(), vse.size());
    // Stops at the first order not found and prints its index, which also tells the batch: below
    // 3000 it is the first.
    for (std::size_t i = 0; i < v.size(); ++i) {
        ASSERT_TRUE(v[i].stejnyPrikaz) << i;
        ASSERT_TRUE(v[i].stejnaFaktura) << i;
        EXPECT_EQ(v[i].stejnyPrikaz->soubor, i < 3000 ? "prvni.abo" : "druha.abo");
    }
    // Where the filter wrongly says "maybe", the database must still answer no, so none of these
    // unrecorded orders may come out as paid.
    for (const auto& z : denik.ZaplacenoDrivePro(rada(6000, 2000), {2026, 12, 10})) {
        ASSERT_FALSE(z.stejnyPrikaz);
        ASSERT_FALSE(z.stejnaFaktura);
    }
}

// The journal keeps the filter's fingerprints: they may never change between versions.
TEST(Denik, OtiskyFiltruJsouStale) {
    // Written out as constants, because comparing the function with itself would not notice a
    // change. With other values the fingerprints already stored in users' journals would no longer
    // match, and orders paid before would go unnoticed.
    EXPECT_EQ(FiltrPrikazu::Otisk(""), 0xf52a15e9a9b5e89bull);
    // The literal is split after each \x1f because a hex escape takes in all hex digits that
    // follow: "\x1f0800" would be read as one oversized character, not a separator and a bank
    // code.
    EXPECT_EQ(FiltrPrikazu::Otisk("P19-2000145399\x1f"
                                  "0800\x1f"
                                  "1200\x1f"
                                  "100000"),
              0x32c5e27c5523dddfull);
    // Four at once, of different lengths, give what each gives alone.
    const std::string_view ctyri[4] = {"",
                                       "P1\x1f"
                                       "0800",
                                       "P19-2000145399\x1f"
                                       "0800\x1f"
                                       "1200\x1f"
                                       "100000",
                                       "abc"};
    std::uint64_t otisky[4];
    // The four texts are 0, 7, 31 and 3 bytes long, so texts that end early are hashed beside a
    // longer one and must not be affected by it.
    FiltrPrikazu::Otisky4(ctyri, otisky);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(otisky[i], FiltrPrikazu::Otisk(ctyri[i])) << i;
    }
}

// A payment's fingerprint of its numbers, as a check reads them, is the one of its keys' texts, as
// the journal keeps them: else an order paid before would pass the filter unseen.
TEST(Denik, OtiskCiselKliceJeOtiskJehoTextu) {
    // The arguments are prefix, number, bank code, variable symbol and amount. The bank code 800
    // is the number of the text 0800. This value is pinned for the same reason as the ones of the
    // test above.
    EXPECT_EQ(FiltrPrikazu::OtiskPlatby(19, 2000145399, 800, 1200, 100000), 0x4e9e8270fcc3a3efull);
    const struct {
        CastiUctu ucet;
        std::uint32_t kod;
        std::uint64_t vs;
        std::int64_t halere;
    } klice[] = {
        {{19, 2000145399}, 800, 1200, 100000}, // a variable symbol with zeros after it
        {{19, 2000145399}, 800, 12000, 100000},
        {{19, 2000145399}, 100, 1200, 100000}, // the same account at another bank
        {{0, 2000145399}, 800, 1200, 100001},  // no prefix, a heller more
        {{0, 1000000005}, 10, 0, 1},           // no variable symbol, a code with zeros before it
        {{999993, 9999999999}, 9999, 9999999999, 9999999999},
        {{0, 0}, 0, 0, 0},
        {{19, 2000145399},
         10800,
         1200,
         100000}, // a code past four digits: its last four, as its text
        {{0, 2000145399}, 800, 1, -1},
    };
    // Each key is fingerprinted twice, once from its numbers and once from the texts `TextyKlice`
    // makes of it, and both must agree. The bank code 10 has to be hashed as the text 0010, and
    // 10800 as 0800.
    for (const auto& k : klice) {
        const KlicPrikazu klic{k.ucet, k.kod, k.vs};
        TextyKlice t;
        const auto ucet = t.Ucet(klic);
        const auto banka = t.Banka(klic);
        const auto vs = t.Vs(klic);
        EXPECT_EQ(OtiskPlatby(klic, k.halere), OtiskKlicuPlatby(ucet, banka, vs, k.halere))
            << ucet << "/" << banka << " " << vs << " " << k.halere;
    }
    // Keys the writer would not write are fingerprinted by their text, each its own.
    const std::uint64_t jine[] = {
        OtiskKlicuPlatby("19-2000145399", "0800", "1200", 100000),
        OtiskKlicuPlatby("19-02000145399", "0800", "1200", 100000),
        OtiskKlicuPlatby("19-2000145399", "800", "1200", 100000),
        OtiskKlicuPlatby("19-2000145399", "0800", "01200", 100000),
        OtiskKlicuPlatby("19-2000145399", "0800", "12a", 100000),
        OtiskKlicuPlatby("2000145399", "0800", "1200", 100000),
    };
    // All 15 pairs of the six are compared. Five of them differ from the first in one key, such as
    // a zero before the account number or a bank code of three digits: the function does not tidy
    // its texts, so callers must bring keys already in their normal form.
    for (std::size_t i = 0; i < std::size(jine); ++i) {
        for (std::size_t j = i + 1; j < std::size(jine); ++j) {
            EXPECT_NE(jine[i], jine[j]) << i << " " << j;
        }
    }
}

TEST(Denik, HistorieAOdstraneniZaznamu) {
    DocasnaSlozka slozka;
    DenikDavek denik(slozka.Cesta(NazevSouboruDeniku));
    EXPECT_TRUE(denik.Davky().empty());
    const auto p = Prikaz("2000145399", "0800", 5000, "77");
    // The same order twice in one batch is two payments: it is not merged, and the batch counts 2
    // orders and 10000 hellers in total.
    const auto prvni = denik.Zaznamenej(Davka("2026-11-20T09:00:00", "prvni.abo", {p, p}));
    const auto druha = denik.Zaznamenej(Davka("2026-12-01T09:00:00", "druha.abo", {p}));
    auto davky = denik.Davky();
    ASSERT_EQ(davky.size(), 2u);
    // The newest batch comes first in the history, the reverse of the order of recording.
    EXPECT_EQ(davky[0].id, druha);
    EXPECT_EQ(davky[1].id, prvni);
    EXPECT_EQ(davky[1].pocet, 2);
    EXPECT_EQ(davky[1].celkem, 10000);

    EXPECT_TRUE(denik.OdstranDavku(druha));
    // The second removal finds nothing and says so by returning false instead of throwing.
    EXPECT_FALSE(denik.OdstranDavku(druha));
    davky = denik.Davky();
    ASSERT_EQ(davky.size(), 1u);
    EXPECT_EQ(davky[0].id, prvni);
    EXPECT_EQ(denik.PrikazyDavky(druha), std::nullopt);
    // Its orders went with it: only the first batch is found now.
    const auto v = denik.ZaplacenoDrivePro({p}, {2026, 12, 10});
    ASSERT_TRUE(v[0].stejnyPrikaz);
    EXPECT_EQ(v[0].stejnyPrikaz->davka, prvni);
    // Looks into the file from outside, because orders or files left behind without their batch
    // would not show in the answers of the journal itself.
    CiziSpojeni db(slozka.Cesta(NazevSouboruDeniku));
    EXPECT_EQ(db.Hodnota("SELECT count(*) FROM prikaz WHERE davka = " + std::to_string(druha)),
              "0");
    EXPECT_EQ(db.Hodnota("SELECT count(*) FROM soubor WHERE davka = " + std::to_string(druha)),
              "0");
}

TEST(Denik, NovyDenikMaPosledniVerziAOtevreniNicNemeni) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    { DenikDavek denik(cesta); }
    // Read after the block has closed the journal, so the bytes are complete. Opening a journal
    // that is already of the last version must not write, or a mere look at the history would
    // change the file.
    const std::string obsah = Precti(cesta);
    {
        SpojeniSQLite db(cesta, 0);
        // A file's version is the number of steps applied to it, so a new step at the end of the
        // list raises the version by one.
        EXPECT_EQ(VerzeSchematu(db), static_cast<int>(KrokySchematuDeniku().size()));
    }
    { DenikDavek denik(cesta); }
    EXPECT_TRUE(Precti(cesta) == obsah); // bytes, too many to print
}

// The steps of a journal that grew: version 2 adds a column to what version 1 made.
constexpr const char* const KrokyTestu[] = {
    "CREATE TABLE davka (id INTEGER PRIMARY KEY, cas TEXT NOT NULL);",
    "ALTER TABLE davka ADD COLUMN stav INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX davka_stav ON davka (stav);",
};

TEST(SchemaDeniku, StarsiSouborSePrevede) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta("denik.sqlite");
    {
        SpojeniSQLite db(cesta, 0);
        // Only the first step is applied, which makes the file one that an older program would
        // have left, with a row already in it.
        PrevedSchema(db, cesta, std::span(KrokyTestu).first(1));
        db.Proved("INSERT INTO davka (cas) VALUES ('2026-12-03T10:00:00')");
    }
    SpojeniSQLite db(cesta, 0);
    EXPECT_EQ(VerzeSchematu(db), 1);
    // The whole list is given, yet only the steps past the file's version may run: the first one
    // again would fail, since the table `davka` exists.
    PrevedSchema(db, cesta, KrokyTestu);
    EXPECT_EQ(VerzeSchematu(db), 2);
    PrikazSQL p(db, "SELECT cas, stav FROM davka");
    ASSERT_TRUE(p.Krok());
    EXPECT_EQ(p.Text(0), "2026-12-03T10:00:00");
    // The row from version 1 has no value of its own in the new column and takes its default of 0.
    EXPECT_EQ(p.Cislo(1), 0);
}

// A journal of version 2 keeps a filter of other fingerprints: it is never trusted (here it
// holds nothing, which would hide every order), but made anew from the orders.
TEST(SchemaDeniku, StaryFiltrSeNahradiFiltremZPrikazu) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    {
        SpojeniSQLite db(cesta, 0);
        // Stops at version 2, the last with the old filter table, so that opening the journal
        // below has to convert it.
        PrevedSchema(db, cesta, KrokySchematuDeniku().first(2));
        // The second order has the bank code 100 as typed but 0100 as its key, and the third an
        // account that is no number. A filter rebuilt from the keys has to find them both.
        db.Proved(R"(
INSERT INTO davka (id, cas, den, ucet_klienta, banka_klienta, druh, splatnost, pocet, celkem)
    VALUES (1, '2026-12-01T09:00:00', '2026-12-01', '19-1122334455', '0800', 0, '2026-12-02', 3,
            301101);
INSERT INTO soubor VALUES (1, 1, 'stara.abo', '');
INSERT INTO prikaz (davka, poradi, ucet, kod_banky, halere, vs, ks, ss, zprava, zdroj, faktura,
                    dodavatel, ucet_klic, banka_klic, vs_klic) VALUES
    (1, 1, '19-2000145399', '0800', 100000, '001200', '', '', '', '', '', '', '19-2000145399',
     '0800', '1200'),
    (1, 2, '2000145399', '100', 1101, '', '', '', '', 'f.xml', 'FV-7', 'Dodavatel',
     '0-2000145399', '0100', ''),
    (1, 3, 'účet?', '0800', 200000, '7', '', '', '', '', '', '', 'účet?', '0800', '7');
INSERT INTO filtr (kus, bity) VALUES (0, zeroblob(2048));
)");
    }
    DenikDavek denik(cesta);
    // The amount 999 differs from the 1101 recorded, so this order can be found by its invoice
    // only, which proves that the rebuilt filter holds invoices as well as payments.
    auto faktura = Prikaz("2000145399", "0100", 999, "");
    faktura.faktura = "FV-7";
    faktura.dodavatel = "Dodavatel";
    // Each question is written differently from the record: 1200 for 001200, a prefix of zeros for
    // none, 007 for 7. They meet only if both sides are brought to the same keys.
    const auto v = denik.ZaplacenoDrivePro({Prikaz("19-2000145399", "0800", 100000, "1200"),
                                            Prikaz("000000-2000145399", "0100", 1101, ""),
                                            Prikaz("účet?", "0800", 200000, "007"), faktura},
                                           {2026, 12, 10});
    EXPECT_TRUE(v[0].stejnyPrikaz);
    EXPECT_TRUE(v[1].stejnyPrikaz);
    EXPECT_TRUE(v[2].stejnyPrikaz);
    EXPECT_TRUE(v[3].stejnaFaktura);
    CiziSpojeni db(cesta);
    EXPECT_EQ(db.Hodnota("PRAGMA user_version"), std::to_string(KrokySchematuDeniku().size()));
    EXPECT_EQ(db.Hodnota("SELECT count(*) FROM sqlite_schema WHERE name = 'filtr'"), "0");
}

TEST(SchemaDeniku, NepovedenyKrokNechaSouborVPredchoziVerzi) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta("denik.sqlite");
    SpojeniSQLite db(cesta, 0);
    PrevedSchema(db, cesta, std::span(KrokyTestu).first(1));
    // The first statement of the second step is valid and the next one fails on a table that does
    // not exist, so the step breaks in the middle, after the column was already added.
    const char* const vadne[] = {
        KrokyTestu[0],
        "ALTER TABLE davka ADD COLUMN stav INTEGER; CREATE INDEX x ON neni_tabulka (y);",
    };
    const auto chyba = Selhani([&] { PrevedSchema(db, cesta, vadne); });
    ASSERT_TRUE(chyba);
    EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
    EXPECT_EQ(VerzeSchematu(db), 1);
    // The step's first statement went back with the rest.
    PrikazSQL sloupce(db, "SELECT count(*) FROM pragma_table_info('davka')");
    ASSERT_TRUE(sloupce.Krok());
    // The columns are `id` and `cas`. Three would mean that `stav` stayed although the version did
    // not move, and the repaired step would then fail on a column that already exists.
    EXPECT_EQ(sloupce.Cislo(0), 2);
}

TEST(SchemaDeniku, NovejsiVerzeSeOdmitneANezmeni) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    {
        DenikDavek denik(cesta);
        denik.Zaznamenej(
            Davka("2026-12-03T10:00:00", "davka.abo", {Prikaz("2000145399", "0800", 100, "1")}));
    }
    {
        CiziSpojeni db(cesta);
        db.Proved("PRAGMA user_version = " + std::to_string(KrokySchematuDeniku().size() + 1));
    }
    const std::string obsah = Precti(cesta);
    // The refusal has to come from opening itself: a later call might already have written into
    // tables whose meaning this program does not know.
    const auto chyba = Selhani([&] { DenikDavek denik(cesta); });
    ASSERT_TRUE(chyba);
    EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::NovejsiVerze);
    EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
    EXPECT_TRUE(Obsahuje(chyba->what(), "novější verze programu")) << chyba->what();
    EXPECT_TRUE(Precti(cesta) == obsah); // bytes, too many to print
}

TEST(ChybyDeniku, PoskozenyNeboCiziSouborZustaneJakJe) {
    DocasnaSlozka slozka;
    // A real journal, cut after its first page: the header is whole, the tables are not.
    const auto dobra = slozka.Cesta("dobry.sqlite");
    {
        DenikDavek denik(dobra);
        // Five hundred orders spread the journal over many pages, so that both cutting it to a
        // third and overwriting it past the first 4096 bytes hit real content while the header
        // stays readable.
        std::vector<PrikazDeniku> mnoho(500, Prikaz("2000145399", "0800", 100, "1"));
        denik.Zaznamenej(Davka("2026-12-03T10:00:00", "davka.abo", mnoho));
    }
    const std::string cely = Precti(dobra);
    const auto cizi = slozka.Cesta("cizi.sqlite");
    {
        CiziSpojeni db(cizi);
        db.Proved("CREATE TABLE zakaznik (jmeno TEXT)");
    }
    const struct {
        const char* co;
        std::string obsah;
        ChybaDeniku::Druh druh;
    } pripady[] = {
        {"not a database", std::string(5000, 'x'), ChybaDeniku::Druh::Poskozeny},
        {"a journal cut short", cely.substr(0, cely.size() / 3), ChybaDeniku::Druh::Poskozeny},
        {"a journal with its tables overwritten",
         cely.substr(0, 4096) + std::string(cely.size() - 4096, '\x5a'),
         ChybaDeniku::Druh::Poskozeny},
        {"another program's database", Precti(cizi), ChybaDeniku::Druh::CiziSoubor},
    };
    for (const auto& p : pripady) {
        const auto cesta = slozka.Cesta("Halvek-denik.sqlite");
        Zapis(cesta, p.obsah);
        // Damage may show on opening or only when a certain table is read, so the steps run
        // together and the first to fail gives the error. The last step would write, and even so
        // the file must stay byte for byte.
        const auto chyba = Selhani([&] {
            DenikDavek denik(cesta);
            denik.ZaplacenoDrivePro({Prikaz("2000145399", "0800", 100, "1")}, {2026, 12, 10});
            denik.Davky();
            denik.Zaznamenej(Davka("2026-12-10T10:00:00", "dalsi.abo",
                                   {Prikaz("2000145399", "0800", 100, "1")}));
        });
        ASSERT_TRUE(chyba) << p.co;
        EXPECT_EQ(chyba->Duvod(), p.druh) << p.co << ": " << chyba->what();
        EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
        EXPECT_TRUE(Precti(cesta) == p.obsah) << p.co;
    }
}

// A damaged filter could hide an order paid before: it is reported, never passed over.
TEST(ChybyDeniku, PoskozenyFiltr) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    const auto p = Prikaz("2000145399", "0800", 100, "1");
    { DenikDavek(cesta).Zaznamenej(Davka("2026-12-03T10:00:00", "davka.abo", {p})); }
    {
        CiziSpojeni db(cesta);
        ASSERT_EQ(db.Proved("UPDATE otisky SET bity = x'00'"), SQLITE_OK);
    }
    // Opened outside `Selhani`, so this has to succeed: a damaged filter does not make the rest of
    // the journal unreadable, and the error comes only from the steps that need the filter.
    DenikDavek denik(cesta);
    for (const auto& krok : std::vector<std::function<void()>>{
             [&] {
                 denik.ZaplacenoDrivePro({p}, {2026, 12, 10});
             },
             [&] { denik.Zaznamenej(Davka("2026-12-10T10:00:00", "nova.abo", {p})); }}) {
        const auto chyba = Selhani(krok);
        ASSERT_TRUE(chyba);
        EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::Poskozeny);
        EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
    }
    // The history does not depend on the filter and still works. The count of one also shows that
    // the refused batch left nothing behind.
    EXPECT_EQ(denik.Davky().size(), 1u);
}

TEST(ChybyDeniku, PoskozenyDenikSeOdlozi) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    Zapis(cesta, "poškozený");
    // SQLite's rollback journal belongs to the database by name. Left behind, it could be played
    // back into the new journal created under the old name, so it has to move along with the
    // damaged file.
    Zapis(cesta + "-journal", "jeho žurnál");
    const Datum dnes{2026, 12, 10};
    const auto odlozeny = OdlozDenik(cesta, dnes);
    EXPECT_EQ(odlozeny, slozka.Cesta("Halvek-denik-poskozeny-2026-12-10.sqlite"));
    EXPECT_EQ(Precti(odlozeny), "poškozený");
    EXPECT_EQ(Precti(odlozeny + "-journal"), "jeho žurnál");
    EXPECT_FALSE(SouborExistuje(cesta + "-journal"));
    {
        DenikDavek novy(cesta);
        EXPECT_TRUE(novy.Davky().empty());
    }
    Zapis(cesta, "znovu poškozený");
    // A second damaged journal on the same day gets the suffix -2; the one set aside earlier must
    // not be overwritten, as the next check confirms.
    EXPECT_EQ(OdlozDenik(cesta, dnes), slozka.Cesta("Halvek-denik-poskozeny-2026-12-10-2.sqlite"));
    EXPECT_EQ(Precti(odlozeny), "poškozený");
}

TEST(ChybyDeniku, ZamcenyJinymProgramem) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    const auto p = Prikaz("2000145399", "0800", 100, "1");
    { DenikDavek(cesta).Zaznamenej(Davka("2026-12-03T10:00:00", "davka.abo", {p})); }
    const MoznostiDeniku kratce{50};
    CiziSpojeni jiny(cesta);

    // Another program writes: it may be read meanwhile, not written.
    ASSERT_EQ(jiny.Proved("BEGIN IMMEDIATE; INSERT INTO davka (cas, den, ucet_klienta, "
                          "banka_klienta, druh, splatnost, pocet, celkem) VALUES ('x', 'x', '', "
                          "'', 0, 'x', 0, 0)"),
              SQLITE_OK);
    DenikDavek denik(cesta, kratce);
    // The other program's open transaction has already inserted a batch, but it is not committed,
    // so the history still holds just one.
    EXPECT_EQ(denik.Davky().size(), 1u);
    auto chyba = Selhani([&] { denik.Zaznamenej(Davka("2026-12-10T10:00:00", "nova.abo", {p})); });
    ASSERT_TRUE(chyba);
    EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::Zamceny);
    EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
    EXPECT_TRUE(Obsahuje(chyba->what(), "jiný program")) << chyba->what();
    ASSERT_EQ(jiny.Proved("ROLLBACK"), SQLITE_OK);
    // The same journal object is used after its failed attempt: once the lock is gone it must
    // record normally, with no transaction left hanging from before.
    denik.Zaznamenej(Davka("2026-12-10T10:00:00", "nova.abo", {p}));
    EXPECT_EQ(denik.Davky().size(), 2u);

    // Another program holds it whole: not even opened.
    ASSERT_EQ(jiny.Proved("BEGIN EXCLUSIVE"), SQLITE_OK);
    // An exclusive lock shuts out readers too, so the error may come from opening or from the
    // query; both are inside the step.
    chyba = Selhani([&] { DenikDavek(cesta, kratce).Davky(); });
    ASSERT_TRUE(chyba);
    EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::Zamceny);
    EXPECT_TRUE(Obsahuje(chyba->what(), cesta)) << chyba->what();
    ASSERT_EQ(jiny.Proved("ROLLBACK"), SQLITE_OK);
}

// Runs `krok` on a file that may only be read, and gives back what it returns. Root may write
// anything, so for root it runs as "nobody".
std::string SouborJenProCteni(const std::string& cesta, const std::function<std::string()>& krok) {
    namespace fs = std::filesystem;
    const auto cestaFs = test::CestaZUtf8(cesta);
    fs::permissions(cestaFs,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string vysledek;
#ifndef _WIN32
    if (::geteuid() == 0) {
        // The user "nobody" must be able to pass through the test's folder to reach the file,
        // otherwise the step would fail on the path and not on the missing right to write.
        fs::permissions(cestaFs.parent_path(), fs::perms::others_exec, fs::perm_options::add);
        // The change of user is done in a child process because a process that gives up root
        // cannot take it back. The result crosses over as text, which is why `krok` returns a
        // string.
        vysledek = test::VPodprocesu(
                       [] {
                           // The group has to be changed first: after `setuid` the process no
                           // longer has the right to change it.
                           if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                               throw std::runtime_error("setuid");
                           }
                       },
                       krok)
                       .vystup;
    } else {
        vysledek = krok();
    }
#else
    vysledek = krok();
#endif
    // The right to write is returned to the owner so that the temporary folder can be cleaned up;
    // Windows does not delete a read-only file.
    fs::permissions(cestaFs, fs::perms::owner_write, fs::perm_options::add);
    return vysledek;
}

TEST(ChybyDeniku, JenProCteniSeCteAleNezapise) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    const auto p = Prikaz("2000145399", "0800", 100, "1");
    { DenikDavek(cesta).Zaznamenej(Davka("2026-12-03T10:00:00", "davka.abo", {p})); }
    const std::string obsah = Precti(cesta);
    // The step may run in another process, where a failed expectation would not reach this test.
    // It therefore writes down what it saw, and the text is compared here.
    const std::string vysledek = SouborJenProCteni(cesta, [&]() -> std::string {
        DenikDavek denik(cesta);
        std::string v = denik.JenProCteni() ? "jen pro čtení;" : "zapisovatelný;";
        v += std::to_string(denik.Davky().size()) + ";";
        v += denik.ZaplacenoDrivePro({p}, {2026, 12, 10})[0].stejnyPrikaz ? "nalezen;"
                                                                          : "nenalezen;";
        const auto chyba =
            Selhani([&] { denik.Zaznamenej(Davka("2026-12-10T10:00:00", "nova.abo", {p})); });
        if (chyba && chyba->Duvod() == ChybaDeniku::Druh::JenProCteni) {
            v += chyba->what();
        }
        return v;
    });
#ifdef _WIN32
    if (vysledek.starts_with("zapisovatelný;")) {
        GTEST_SKIP() << "this system lets the user write a read-only file (Wine run as root)";
    }
#endif
    EXPECT_TRUE(Obsahuje(vysledek, "jen pro čtení;1;nalezen;Dávku nelze zapsat do deníku dávek „" +
                                       cesta + "“: soubor nebo jeho složka je jen pro čtení."))
        << vysledek;
    EXPECT_TRUE(Precti(cesta) == obsah); // bytes, too many to print
}

TEST(ChybyDeniku, SlozkaKteraNeni) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta("neni/" + std::string(NazevSouboruDeniku));
    // The journal creates its file but not the folder for it; a wrong path in the settings must
    // end in an error that names it.
    const auto chyba = Selhani([&] { DenikDavek denik(cesta); });
    ASSERT_TRUE(chyba);
    EXPECT_TRUE(Obsahuje(chyba->what(), "Deník dávek „" + cesta + "“ nelze otevřít: "))
        << chyba->what();
}

// The disk fills up after every number of writes in turn: the batch is recorded whole or the
// journal is as it was, and the error names the file.
TEST(ChybyDeniku, PlnyDiskNenechaPulZaznamu) {
    DocasnaSlozka slozka;
    const auto vzor = slozka.Cesta("vzor.sqlite");
    const auto p = Prikaz("2000145399", "0800", 100, "1");
    { DenikDavek(vzor).Zaznamenej(Davka("2026-12-03T10:00:00", "davka.abo", {p})); }
    const std::string puvodni = Precti(vzor);
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    // Large enough to need many writes, so that the disk can run out at many different points of
    // one recording.
    std::vector<PrikazDeniku> velka(3000, Prikaz("19-2000145399", "0100", 2500, "2026"));
    bool zapsano = false;
    int pokusu = 0;
    // The limit rises by one up to 8 and then by growing steps (8, 10, 12, 14, 16, 19), which
    // tests the early writes one by one without repeating thousands of attempts. The loop ends
    // with the first limit that lets the batch through.
    for (long zapisu = 0; !zapsano && zapisu < 2000; zapisu += 1 + zapisu / 8, ++pokusu) {
        Zapis(cesta, puvodni);
        std::optional<ChybaDeniku> chyba;
        {
            // The limit holds only in this block. The checks after it open the journal with a
            // working disk, as SQLite may have to write to roll back what the failed attempt left.
            test::PlnyDisk disk(zapisu);
            chyba = Selhani([&] {
                DenikDavek denik(cesta);
                denik.Zaznamenej(Davka("2026-12-10T10:00:00", "velka.abo", velka));
            });
        }
        zapsano = !chyba;
        if (chyba) {
            EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::PlnyDisk) << zapisu << chyba->what();
            EXPECT_TRUE(Obsahuje(chyba->what(), "„" + cesta + "“: na disku není dost místa."))
                << chyba->what();
        }
        DenikDavek denik(cesta);
        const auto davky = denik.Davky();
        ASSERT_EQ(davky.size(), zapsano ? 2u : 1u) << zapisu;
        for (const auto& d : davky) {
            // Compares the number of orders stored with the count kept in the batch's own row, so
            // a batch with some of its orders missing would be noticed.
            EXPECT_EQ(denik.PrikazyDavky(d.id)->size(), static_cast<std::size_t>(d.pocet));
        }
        CiziSpojeni db(cesta);
        EXPECT_EQ(db.Hodnota("PRAGMA integrity_check"), "ok") << zapisu;
    }
    EXPECT_TRUE(zapsano);
    // At least six attempts, of which all but the last failed. Fewer would mean that the limit
    // hardly interrupted the recording and the test proved little.
    EXPECT_GT(pokusu, 5);
}

TEST(ChybyDeniku, PlnyDiskPriZalozeni) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    {
        test::PlnyDisk disk(0);
        const auto chyba = Selhani([&] { DenikDavek denik(cesta); });
        ASSERT_TRUE(chyba);
        EXPECT_EQ(chyba->Duvod(), ChybaDeniku::Druh::PlnyDisk) << chyba->what();
    }
    // What the failed attempt left on disk, if anything, must not stand in the way: the same path
    // opens as an empty journal once there is room.
    DenikDavek denik(cesta);
    EXPECT_TRUE(denik.Davky().empty());
}

#ifndef _WIN32
// A program killed while it records: the journal holds whole batches only, every time.
TEST(ChybyDeniku, ZabityProgramNenechaPulZaznamu) {
    DocasnaSlozka slozka;
    const auto cesta = slozka.Cesta(NazevSouboruDeniku);
    { DenikDavek denik(cesta); }
    const std::vector<PrikazDeniku> prikazy(2000, Prikaz("19-2000145399", "0100", 2500, "2026"));
    // The file is kept between rounds, so the numbers count batches from the start of the test,
    // and each round begins on a journal whose writer was killed.
    for (const int poZaznamech : {1, 3, 6}) {
        // No journal is open in this process at this point, because an SQLite connection must not
        // be carried over a fork. The child opens its own.
        const pid_t dite = ::fork();
        if (dite == 0) {
            // Whatever is thrown, the child goes on to `_exit` and does not return into the test:
            // it would otherwise run the remaining tests a second time and delete the parent's
            // temporary folder.
            try {
                DenikDavek denik(cesta);
                for (;;) {
                    denik.Zaznamenej(Davka("2026-12-10T10:00:00", "davka.abo", prikazy));
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        // Killed in the middle of a later batch, once some are in.
        for (int i = 0; i < 3000; ++i) {
            CiziSpojeni db(cesta);
            const std::string pocet = db.Hodnota("SELECT count(*) FROM davka");
            // The value is empty while the child holds the file locked, and `std::stoi` would
            // throw on that, so it is tested first. With 3000 tries 10 ms apart the wait ends
            // after about half a minute.
            if (!pocet.empty() && std::stoi(pocet) >= poZaznamech) {
                break;
            }
            ::usleep(10000);
        }
        ::usleep(static_cast<useconds_t>(7000 * poZaznamech));
        ::kill(dite, SIGKILL);
        int stav = 0;
        ::waitpid(dite, &stav, 0);
        // An ordinary exit would mean that the child ran into an error of its own, and then
        // nothing was interrupted in the middle of a recording.
        ASSERT_TRUE(WIFSIGNALED(stav)) << "the child ended by itself";

        DenikDavek denik(cesta);
        const auto davky = denik.Davky();
        // The child goes on recording between the last count and the kill, so there may be more
        // batches than were waited for, but not fewer: a batch once committed must survive.
        EXPECT_GE(davky.size(), static_cast<std::size_t>(poZaznamech));
        for (const auto& d : davky) {
            ASSERT_EQ(d.pocet, 2000);
            EXPECT_EQ(denik.PrikazyDavky(d.id)->size(), 2000u);
        }
        CiziSpojeni db(cesta);
        EXPECT_EQ(db.Hodnota("PRAGMA integrity_check"), "ok");
    }
}
#endif

} // namespace
} // namespace halvek
