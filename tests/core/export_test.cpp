#include "error.h"
#include "export.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace halvek;
using halvek::test::Tabulka;

namespace {

Nastaveni Klient() {
    Nastaveni n;
    n.NazevKlienta = "FIRMA S.R.O.";
    n.CisloKlienta = "1234567890";
    n.CisloUctu = "19-1122334455";
    return n;
}

const RadekPrikazu Dobry{"123456789", "0100", "1500,00", "2025001", "0308", "", "Faktura"};

RadekPrikazu S(int pole, const std::string& text) {
    RadekPrikazu r = Dobry;
    r[static_cast<std::size_t>(pole - 1)] = text;
    return r;
}

std::string Zprava(const std::vector<RadekPrikazu>& radky, const Nastaveni& n = Klient()) {
    test::SFormatem f(test::CeskyFormat);
    const auto chyba = ZkontrolujExport(Tabulka(radky), n, {2025, 6, 10});
    return chyba ? chyba->zprava : "";
}

TEST(ZkontrolujExport, TheThreeChecksInTheirOrder) {
    {
        const auto chyba = ZkontrolujExport(TabulkaPrikazu{}, Klient(), {2025, 6, 10});
        ASSERT_TRUE(chyba);
        EXPECT_EQ(chyba->druh, ChybaExportu::Druh::PrazdnaTabulka);
        EXPECT_EQ(chyba->zprava, "Tabulka neobsahuje ani jeden záznam. Není co exportovat.");
    }
    const struct {
        std::vector<RadekPrikazu> radky;
        std::string zprava;
    } pripady[] = {
        {{Dobry, S(1, "  \t"), S(1, "")}, "V záznamu 2 schází číslo účtu!"},
        {{S(2, " "), S(1, "")}, "V záznamu 1 schází číslo směrový kód!"},
        {{[] {
             RadekPrikazu r = S(2, "");
             r[2] = "";
             return r;
         }()},
         "V záznamu 1 schází číslo směrový kód!"},
        {{S(3, "0,00")}, "V záznamu 1 je chybně uvedená částka!"},
        {{S(3, "-5")}, "V záznamu 1 je chybně uvedená částka!"},
        {{S(3, "")}, "V záznamu 1 je chybně uvedená částka!"},
        {{Dobry, Dobry, S(3, "Kč")}, "V záznamu 3 je chybně uvedená částka!"},
        // The three come before the further checks, whatever the rows.
        {{S(4, "VS 1"), S(1, "")}, "V záznamu 2 schází číslo účtu!"},
    };
    for (const auto& p : pripady) {
        const auto chyba = ZkontrolujExport(Tabulka(p.radky), Klient(), {2025, 6, 10});
        ASSERT_TRUE(chyba) << p.zprava;
        EXPECT_EQ(chyba->zprava, p.zprava);
        EXPECT_EQ(chyba->druh, ChybaExportu::Druh::Zaznam);
    }
    EXPECT_EQ(ZkontrolujExport(Tabulka({S(1, "x")}), Klient(), {2025, 6, 10})->radek, 1u);
}

TEST(ZkontrolujExport, RefusesWhatTheLineCannotHold) {
    const std::string ucet = ": zadejte nejvýše 16 číslic, nebo předčíslí (nejvýše 6 číslic), "
                             "pomlčku a číslo účtu (nejvýše 10 číslic).";
    const struct {
        RadekPrikazu radek;
        std::string zprava;
    } pripady[] = {
        {S(1, "12345678901234567"), "V záznamu 1 je chybné číslo účtu „12345678901234567“" + ucet},
        {S(1, "1234567-1"), "V záznamu 1 je chybné číslo účtu „1234567-1“" + ucet},
        {S(1, "1-12345678901"), "V záznamu 1 je chybné číslo účtu „1-12345678901“" + ucet},
        {S(1, "19-"), "V záznamu 1 je chybné číslo účtu „19-“" + ucet},
        {S(1, " 123"), "V záznamu 1 je chybné číslo účtu „ 123“" + ucet},
        {S(1, "12a"), "V záznamu 1 je chybné číslo účtu „12a“" + ucet},
        {S(1, "1-2-3"), "V záznamu 1 je chybné číslo účtu „1-2-3“" + ucet},
        {S(2, "08000"), "V záznamu 1 je chybný směrový kód „08000“: zadejte nejvýše 4 číslice."},
        {S(2, "KB"), "V záznamu 1 je chybný směrový kód „KB“: zadejte nejvýše 4 číslice."},
        {S(1, "123/0800"), "V záznamu 1 se kód banky za lomítkem v čísle účtu „123/0800“ "
                           "neshoduje se směrovým kódem „0100“."},
        {S(3, "0,001"), "V záznamu 1 je chybně uvedená částka „0,001“: po zaokrouhlení na "
                        "haléře je nulová."},
        {S(3, "1,234.56"), "V záznamu 1 je chybně uvedená částka „1,234.56“: po zaokrouhlení "
                           "na haléře je nulová."},
        {S(3, "10000000000"), "V záznamu 1 je příliš velká částka „10000000000“: do souboru ABO "
                              "se vejde nejvýše 9 999 999 999,99."},
        {S(3, "1e16"), "V záznamu 1 je příliš velká částka „1e16“: do souboru ABO se vejde "
                       "nejvýše 9 999 999 999,99."},
        {S(3, "1,5E20"), "V záznamu 1 je příliš velká částka „1,5E20“: do souboru ABO se vejde "
                         "nejvýše 9 999 999 999,99."},
        {S(3, "1e400"), "V záznamu 1 je příliš velká částka „1e400“: do souboru ABO se vejde "
                        "nejvýše 9 999 999 999,99."},
        {S(4, "12345678901"), "V záznamu 1 je chybný variabilní symbol „12345678901“: zadejte "
                              "nejvýše 10 číslic."},
        {S(4, "VS-1"), "V záznamu 1 je chybný variabilní symbol „VS-1“: zadejte nejvýše 10 "
                       "číslic."},
        {S(5, "03080"), "V záznamu 1 je chybný konstantní symbol „03080“: zadejte nejvýše 4 "
                        "číslice."},
        {S(6, "1 2"), "V záznamu 1 je chybný specifický symbol „1 2“: zadejte nejvýše 10 "
                      "číslic."},
        // A cell's text is shown safely: no line break, no megabyte in a message box.
        {S(4, "1\r\n2"), "V záznamu 1 je chybný variabilní symbol „1\\x0D\\x0A2“: zadejte "
                         "nejvýše 10 číslic."},
        {S(6, std::string(100000, '7')), "V záznamu 1 je chybný specifický symbol „" +
                                             std::string(80, '7') +
                                             "…“: zadejte nejvýše 10 číslic."},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(Zprava({p.radek}), p.zprava);
    }
    // What the writer takes as it is passes.
    for (const RadekPrikazu& r :
         {S(1, "1234567890123456"), S(1, "-123"), S(1, "19-1122334455/0100"), S(1, "123/100"),
          S(2, "100"), S(3, "9999999999,99"), S(3, "1 234,5"), S(3, "9,9E9"), S(3, "0,005"),
          S(4, ""), S(5, "1"), S(7, "Zpráva | s čímkoli 日本")}) {
        EXPECT_EQ(Zprava({r}), "") << r[0] << " " << r[1] << " " << r[2];
    }
}

TEST(ZkontrolujExport, SumAndSettings) {
    EXPECT_EQ(Zprava(std::vector<RadekPrikazu>(101, S(3, "9999999999,99"))),
              "Součet částek je příliš velký pro soubor ABO: vejde se do něj nejvýše "
              "999 999 999 999,99. Rozdělte příkazy do více souborů.");
    EXPECT_EQ(Zprava(std::vector<RadekPrikazu>(100, S(3, "9999999999,99"))), "");

    const auto nastaveni = [](auto zmena) {
        Nastaveni n = Klient();
        zmena(n);
        return n;
    };
    EXPECT_EQ(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.DruhDat = 2; })),
              "V nastavení je neplatný druh dat (2). V okně „Nastavení“ zvolte „Platby 1501“ "
              "nebo „Inkasa 1502“.");
    EXPECT_NE(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.DruhDat = -1; })), "");
    EXPECT_EQ(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.DruhDat = 1; })), "");
    EXPECT_EQ(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.CisloUctu = " "; })),
              "V nastavení chybí číslo účtu klienta. Doplňte je v okně „Nastavení“.");
    EXPECT_NE(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.CisloUctu = "19-11223344556"; }))
                  .find("V nastavení je chybné číslo účtu klienta „19-11223344556“"),
              std::string::npos);
    EXPECT_NE(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.CisloUctu = "19-1/0100"; })), "");
    EXPECT_EQ(Zprava({Dobry}, nastaveni([](Nastaveni& n) { n.CisloUctu = "19-1/800"; })), "");
    // A row check comes before the settings.
    EXPECT_EQ(Zprava({S(1, "")}, nastaveni([](Nastaveni& n) { n.DruhDat = 7; })),
              "V záznamu 1 schází číslo účtu!");

    // The due date comes last; the file holds its year in two digits.
    for (const Datum& d : {Datum{2125, 6, 10}, Datum{1999, 12, 31}}) {
        const auto chyba = ZkontrolujExport(Tabulka({Dobry}), Klient(), d);
        ASSERT_TRUE(chyba);
        EXPECT_EQ(chyba->druh, ChybaExportu::Druh::Splatnost);
        EXPECT_NE(chyba->zprava.find("rok proto musí být 2000 až 2099"), std::string::npos);
    }
    EXPECT_FALSE(ZkontrolujExport(Tabulka({Dobry}), Klient(), {2099, 12, 31}));
    EXPECT_EQ(ZkontrolujExport(Tabulka({Dobry}), nastaveni([](Nastaveni& n) { n.DruhDat = 2; }),
                               {2125, 6, 10})
                  ->druh,
              ChybaExportu::Druh::Nastaveni);
}

TEST(VytvorRadkyABO, AmountsAreNormalisedBeforeTheWriter) {
    test::SFormatem f(test::CeskyFormat);
    const auto radky =
        VytvorRadkyABO(Tabulka({S(3, "150,5"), S(3, "150"), S(3, " 1 234,5 Kč"), S(3, "12.5")}),
                       Klient(), Datum{2025, 6, 10});
    ASSERT_EQ(radky.size(), 9u);
    EXPECT_EQ(radky[2], "2 000019-1122334455 00000000154750 100625");
    EXPECT_EQ(radky[3].substr(18, 12), "000000015050");
    EXPECT_EQ(radky[4].substr(18, 12), "000000015000");
    EXPECT_EQ(radky[5].substr(18, 12), "000000123450");
    EXPECT_EQ(radky[6].substr(18, 12), "000000001250");
}

TEST(VytvorRadkyABO, FormatWithDecimalPointWritesTheSameHellers) {
    test::SFormatem f(test::AnglickyFormat);
    const auto radky =
        VytvorRadkyABO(Tabulka({S(3, "12,50"), S(3, "7.5")}), Klient(), Datum{2025, 6, 10});
    EXPECT_EQ(radky[2], "2 000019-1122334455 00000000002000 100625");
    EXPECT_EQ(radky[3].substr(18, 12), "000000001250");
    EXPECT_EQ(radky[4].substr(18, 12), "000000000750");
}

TEST(VytvorRadkyABO, TheSumOfManyAmountsIsExact) {
    test::SFormatem f(test::CeskyFormat);
    TabulkaPrikazu t = Tabulka(std::vector<RadekPrikazu>(100000, S(3, "0,10")));
    t.Zapis(0, PoleCastka, "9999999999,99");
    const auto radky = VytvorRadkyABO(t, Klient(), Datum{2025, 6, 10});
    // 9 999 999 999,99 + 99 999 × 0,10
    EXPECT_EQ(radky[2], "2 000019-1122334455 01000000999989 100625");
}

TEST(VytvorRadkyABO, OneOrderHasItsOwnLayout) {
    test::SFormatem f(test::CeskyFormat);
    const auto radky = VytvorRadkyABO(Tabulka({Dobry}), Klient(), Datum{2025, 6, 10});
    ASSERT_EQ(radky.size(), 6u);
    EXPECT_EQ(radky[2], "2  00000000150000 100625");
    EXPECT_EQ(radky[3].substr(0, 18), "000019-1122334455 ");
}

TEST(SouborABO, BytesAndAtomicWrite) {
    EXPECT_EQ(BajtySouboruABO({"Nájem 日", "", "5 +"}), "N\xE1jem ?\r\n\r\n5 +\r\n");
    EXPECT_EQ(BajtySouboruABO({}), "");

    test::DocasnaSlozka d;
    const std::string cesta = d.Cesta("2025-06-10.abo");
    test::Zapis(cesta, "stary");
    UlozSouborABO(cesta, {"a", "b"});
    EXPECT_EQ(test::Precti(cesta), "a\r\nb\r\n");

    // Cannot replace a folder: the error names the file, nothing is left behind.
    std::filesystem::create_directories(d.Cesta("slozka.abo/x"));
    try {
        UlozSouborABO(d.Cesta("slozka.abo"), {"a"});
        FAIL();
    } catch (const Chyba& e) {
        EXPECT_NE(std::string(e.what()).find(d.Cesta("slozka.abo")), std::string::npos);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.Slozka()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(VytvorRadkyABO, ControlCharactersNeverSplitOrForgeALine) {
    test::SFormatem f(test::CeskyFormat);
    Nastaveni n = Klient();
    n.NazevKlienta = "FIRMA\r\n2 X";
    RadekPrikazu forged = S(7, std::string("A\r\n2  99999999999999 100625"));
    RadekPrikazu nul = S(7, std::string("x\0y\x1B\x7F\t", 6));
    for (const auto& radky : {VytvorRadkyABO(Tabulka({forged, nul}), n, Datum{2025, 6, 10}),
                              VytvorRadkyABO(Tabulka({forged}), n, Datum{2025, 6, 10})}) {
        for (const std::string& r : radky) {
            for (char c : r) {
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << r;
            }
        }
        EXPECT_EQ(radky.front().substr(10, 20), "FIRMA  2 X          ");
    }
    const auto radky = VytvorRadkyABO(Tabulka({forged, nul}), n, Datum{2025, 6, 10});
    ASSERT_EQ(radky.size(), 7u);
    EXPECT_NE(radky[3].find(" A  2  99999999999999 100625|"), std::string::npos) << radky[3];
    EXPECT_NE(radky[4].find(" x y   |x y   "), std::string::npos) << radky[4];
    // Lines edited in the preview are cleaned on their way into the file as well.
    EXPECT_EQ(BajtySouboruABO({std::string("a\r\nb\0c", 6)}), "a  b c\r\n");
}

} // namespace

namespace {

// Rows of every kind the writer may meet: plain and other amounts, letters the code page holds
// and does not, bytes that are no UTF-8, control and filtered characters, long fields.
std::vector<RadekPrikazu> PestreRadky(std::size_t pocet) {
    const std::vector<std::string> kousky = {"1",
                                             "0",
                                             "9",
                                             "-",
                                             "/",
                                             ",",
                                             ".",
                                             " ",
                                             "\t",
                                             "\n",
                                             "\x7F",
                                             "\x01",
                                             "č",
                                             "Ž",
                                             "€",
                                             "\xE2\x84\xA2",
                                             "\xF0\x9F\x98\x80",
                                             "\xC3",
                                             "\xA1",
                                             "\xE2\x80",
                                             "\xFF",
                                             "(",
                                             "|",
                                             "#",
                                             "ˇ",
                                             "°",
                                             "e",
                                             "12,5",
                                             "1 500",
                                             "19-",
                                             "/0800",
                                             "abc",
                                             "9999999999",
                                             "Nájem"};
    std::vector<RadekPrikazu> radky;
    std::uint64_t stav = 7;
    auto dalsi = [&stav](std::uint64_t n) {
        stav = stav * 6364136223846793005ull + 1442695040888963407ull;
        return (stav >> 33) % n;
    };
    for (std::size_t i = 0; i < pocet; ++i) {
        RadekPrikazu r = Dobry;
        r[6] = "Faktura č. " + std::to_string(i) + " (červen) ";
        for (std::size_t pole = 0; pole < r.size(); ++pole) {
            if (dalsi(3) == 0) {
                std::string text;
                const std::uint64_t delka = dalsi(pole == 6 ? 60 : 20);
                for (std::uint64_t k = 0; k < delka; ++k) {
                    text += kousky[dalsi(kousky.size())];
                }
                r[pole] = text;
            }
        }
        radky.push_back(r);
    }
    return radky;
}

TEST(BajtyABO, OnePassGivesTheBytesOfTheLines) {
    const auto radky = PestreRadky(400);
    for (const FormatCisla format : {test::CeskyFormat, test::AnglickyFormat}) {
        test::SFormatem f(format);
        for (int zpravy = 0; zpravy < 4; ++zpravy) {
            Nastaveni n = Klient();
            n.ZpravaProPrijemce = zpravy & 1;
            n.ZpravaProOdesilatele = zpravy & 2;
            for (std::size_t pocet : {0, 1, 2, 3, 400}) {
                const TabulkaPrikazu t =
                    Tabulka(std::vector<RadekPrikazu>(radky.begin(), radky.begin() + pocet));
                const Datum d{2025, 6, 10};
                EXPECT_EQ(BajtyABO(t, n, d), BajtySouboruABO(VytvorRadkyABO(t, n, d)))
                    << pocet << " rows, messages " << zpravy;
            }
        }
    }
}

} // namespace
