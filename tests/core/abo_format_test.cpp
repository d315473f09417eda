#include "abo_format.h"
#include "test_support.h"
#include "utf8.h"

#include <gtest/gtest.h>

using namespace halvek;

namespace {

TEST(FormatujUcet, PrefixAndNumber) {
    const std::pair<std::string, std::string> pripady[] = {
        {"19-1122334455", "000019-1122334455"},
        {"1122334455", "000000-1122334455"},
        {"", "000000-0000000000"},
        {"-123", "000000-0000000123"},
        {"123-", "000123-0000000000"},
        {"1234567-12345678901", "123456-1234567890"},
        {"19-1122334455/0800", "000019-1122334455"},
        {"19-123/0800", "000019-0000000123"},
        {"123/0100", "000000-0000000123"},
        // 11 to 16 digits without "-": the last ten are the number
        {"191122334455", "000019-1122334455"},
        {"1234561234567890", "123456-1234567890"},
        // Anything else keeps the plain rule: a dash in the seventh place
        {"12345678901234567", "123456-8901234567"},
        {"12 3456789012", "000012-3456789012"},
    };
    for (const auto& [ucet, text] : pripady) {
        EXPECT_EQ(FormatujUcet(ucet), text) << ucet;
    }
}

TEST(Doplneni, CountsCharactersNotBytes) {
    EXPECT_EQ(DoplnMezeramiVpravo("ČÁP", 20), "ČÁP" + std::string(17, ' '));
    EXPECT_EQ(DoplnMezeramiVpravo("Příliš žluťoučký kůň úpěl", 20), "Příliš žluťoučký kůň");
    EXPECT_EQ(DoplnMezeramiVpravo("", 3), "   ");
    EXPECT_EQ(DoplnNulamiVlevo("12345678901", 10), "1234567890");
    EXPECT_EQ(DoplnNulamiVlevo("", 10), "0000000000");
    EXPECT_EQ(DoplnNulamiVlevo("308", 4), "0308");
    EXPECT_EQ(DoplnNulamiVlevo("ž", 3), "00ž");
    EXPECT_EQ(OpakujZnak('0', 12), "000000000000");
    EXPECT_EQ(OpakujZnak('0', -1), "");
}

TEST(CastkaNaHalere, DropsTheFirstDecimalSeparator) {
    test::SFormatem f(test::CeskyFormat);
    EXPECT_EQ(CastkaNaHalere("1234,50"), "123450");
    EXPECT_EQ(CastkaNaHalere("1234"), "1234");
    EXPECT_EQ(CastkaNaHalere("1,2,3"), "12,3");
}

TEST(FiltrujZpravu, ReplacesTheThirtyCharactersBySpaces) {
    EXPECT_EQ(FiltrujZpravu("Faktura (červen) #12"), "Faktura  červen   12");
    const std::string zakazane = "˘˙°`¨{|'<˝@>#;´!%§:&*=+\"ˇ?()[]";
    EXPECT_EQ(FiltrujZpravu(zakazane), std::string(30, ' '));
    EXPECT_EQ(FiltrujZpravu("Žluťoučký kůň, 1/2 - _ $ \\ ~"), "Žluťoučký kůň, 1/2 - _ $ \\ ~");
}

class AboWriter : public ::testing::Test {
protected:
    test::SFormatem format_{test::CeskyFormat};
    Datum datum_{2025, 6, 10};
    TINI ini_ = [] {
        TINI i;
        i.NazevKlienta = "FIRMA S.R.O.";
        i.CisloKlienta = "1234567890";
        i.CisloUctu = "19-1122334455";
        i.ZpravaProPrijemce = true;
        i.ZpravaProOdesilatele = false;
        return i;
    }();
    TPolozka prvni_{"123456789", "0100", "1500,00", "2025001", "0308", "", "Faktura 2025001"};
    TPolozka druha_{"35-987654321", "300", "250,50", "77", "", "12", "Nájem (červen)"};

    std::vector<std::string> Vice(const std::vector<TPolozka>& p, double celkem) {
        std::vector<std::string> radky{"stary obsah"};
        VytvorABOVicePolozek(datum_, ini_, p, celkem, radky);
        return radky;
    }
};

TEST_F(AboWriter, SeveralOrders) {
    EXPECT_EQ(Vice({prvni_, druha_}, 1750.50),
              (std::vector<std::string>{
                  "UHL1100625FIRMA S.R.O.        1234567890001001000000000000",
                  "1 1501 001001 0800",
                  "2 000019-1122334455 00000000175050 100625",
                  "000000-0123456789 000000150000 0002025001 0001000308 0000000000 Faktura 2025001",
                  "000035-0987654321 000000025050 0000000077 0003000000 0000000012 Nájem  červen ",
                  "3 +",
                  "5 +",
              }));
}

TEST_F(AboWriter, OneOrder) {
    std::vector<std::string> radky;
    VytvorABOJednaPolozka(datum_, ini_, {prvni_, druha_}, 1500, radky);
    EXPECT_EQ(radky, (std::vector<std::string>{
                         "UHL1100625FIRMA S.R.O.        1234567890001001000000000000",
                         "1 1501 001001 0800",
                         "2  00000000150000 100625",
                         "000019-1122334455 000000-0123456789 000000150000 0002025001 "
                         "0001000308 0000000000 Faktura 2025001",
                         "3 +",
                         "5 +",
                     }));
}

TEST_F(AboWriter, NoOrdersGiveFiveLines) {
    const auto radky = Vice({}, 0);
    ASSERT_EQ(radky.size(), 5u);
    EXPECT_EQ(radky[2], "2 000019-1122334455 00000000000000 100625");
}

TEST_F(AboWriter, HeaderFields) {
    ini_.NazevKlienta = "ČÁP";
    ini_.DruhDat = 1;
    datum_ = Datum{2025, 3, 5};
    auto radky = Vice({}, 0.1 + 0.2);
    EXPECT_EQ(radky[0], "UHL1050325ČÁP                 1234567890001001000000000000");
    EXPECT_EQ(radky[1], "1 1502 001001 0800");
    EXPECT_EQ(radky[2], "2 000019-1122334455 00000000000030 050325");
    ini_.NazevKlienta = "Jméno klienta, které je delší";
    EXPECT_EQ(Vice({}, 0)[0].substr(10, 32), "Jméno klienta, které1234567890");
}

TEST_F(AboWriter, ItemFields) {
    TPolozka p{"1", "800", "1,00", "12345678901", "", "", ""};
    ini_.ZpravaProPrijemce = false;
    EXPECT_EQ(Vice({p}, 0)[3], "000000-0000000001 000000000100 1234567890 0008000000 0000000000 ");
}

TEST_F(AboWriter, MessageField) {
    const std::string dlouha = "Zpráva s diakritikou, která má padesát šest znaků celkem";
    ASSERT_EQ(PocetZnaku(dlouha), 56u);
    const std::string prvnich35 = PrvnichZnaku(dlouha, 35);
    const struct {
        bool prijemce, odesilatel;
        std::string zprava, pole;
    } pripady[] = {
        {true, false, "Faktura (červen) #12", "Faktura  červen   12"},
        {false, true, "Nájem", "|Nájem"},
        {true, true, dlouha, prvnich35 + "|" + prvnich35},
        {false, false, "Nájem", ""},
        {true, true, "", "|"},
    };
    for (const auto& p : pripady) {
        ini_.ZpravaProPrijemce = p.prijemce;
        ini_.ZpravaProOdesilatele = p.odesilatel;
        prvni_.Zprava = p.zprava;
        const std::string radek = Vice({prvni_}, 0)[3];
        EXPECT_EQ(radek.substr(64), p.pole) << p.zprava;
    }
}

} // namespace
