#include "error.h"
#include "order_table.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace halvek;

namespace {

// Every cell of the table as a plain list of rows would hold it.
void OcekavejStejne(const TabulkaPrikazu& t, const std::vector<RadekPrikazu>& vzor,
                    const std::string& krok) {
    ASSERT_EQ(t.PocetRadku(), vzor.size()) << krok;
    for (std::size_t i = 0; i < vzor.size(); ++i) {
        for (int c = 1; c <= PocetPoli; ++c) {
            ASSERT_EQ(t.Pole(i, c), vzor[i][static_cast<std::size_t>(c - 1)])
                << krok << ", řádek " << i << ", pole " << c;
        }
    }
}

} // namespace

// Fields written longer, shorter and empty, on the last row and on earlier ones, rows appended
// after edits, tables cut and joined: the texts stay exactly what was last written.
TEST(TabulkaPrikazu, KazdaZmenaPoliJakoVSeznamuRadku) {
    std::mt19937 nahoda(12345);
    auto cislo = [&](std::size_t od, std::size_t po) {
        return std::uniform_int_distribution<std::size_t>(od, po)(nahoda);
    };
    auto text = [&] {
        // Empty, short, and now and then longer than a whole first block.
        const std::size_t delka = cislo(0, 9) == 0 ? 0 : (cislo(0, 50) == 0 ? 5000 : cislo(1, 40));
        std::string s(delka, 'a');
        for (char& z : s) {
            z = static_cast<char>('a' + cislo(0, 25));
        }
        return s;
    };
    TabulkaPrikazu t;
    std::vector<RadekPrikazu> vzor;
    for (int krok = 0; krok < 20000; ++krok) {
        const std::size_t akce = cislo(0, 99);
        if (akce < 20 || vzor.empty()) {
            EXPECT_EQ(t.PridejRadek(), vzor.size());
            vzor.emplace_back();
        } else if (akce < 30) {
            // A whole row at once, as the readers append, then edited like any other.
            RadekPrikazu r;
            for (std::string& pole : r) {
                pole = text();
            }
            EXPECT_EQ(t.PridejRadek(Pohled(r)), vzor.size());
            vzor.push_back(r);
        } else if (akce < 95) {
            // Most writes go to the last rows, as the readers write; some anywhere.
            const std::size_t r =
                akce < 70 ? vzor.size() - 1 - cislo(0, std::min<std::size_t>(vzor.size() - 1, 2))
                          : cislo(0, vzor.size() - 1);
            const int c = static_cast<int>(cislo(1, PocetPoli));
            const std::string s = text();
            t.Zapis(r, c, s);
            vzor[r][static_cast<std::size_t>(c - 1)] = s;
        } else if (akce < 97) {
            const std::size_t n = cislo(0, vzor.size());
            t.Zkrat(n);
            vzor.resize(std::min(n, vzor.size()));
        } else {
            // Joined with a table of its own blocks, some of its rows empty.
            TabulkaPrikazu jina;
            for (std::size_t i = cislo(0, 5); i > 0; --i) {
                const std::size_t r = jina.PridejRadek();
                RadekPrikazu radek;
                if (cislo(0, 1) == 0) {
                    radek[static_cast<std::size_t>(cislo(0, PocetPoli - 1))] = text();
                }
                for (int c = 1; c <= PocetPoli; ++c) {
                    jina.Zapis(r, c, radek[static_cast<std::size_t>(c - 1)]);
                }
                vzor.push_back(radek);
            }
            t.Pripoj(std::move(jina));
            EXPECT_TRUE(jina.JePrazdna());
        }
        if (krok % 1000 == 0) {
            OcekavejStejne(t, vzor, "krok " + std::to_string(krok));
            ASSERT_EQ(test::Radky(t), vzor) << "krok " << krok;
            for (std::size_t i = 0; i < vzor.size(); ++i) {
                ASSERT_EQ(t.Pohled(i), Pohled(vzor[i])) << "krok " << krok << ", řádek " << i;
            }
        }
    }
    OcekavejStejne(t, vzor, "na konci");
    EXPECT_EQ(test::Radky(t), vzor);
    // A copy is a table of its own.
    TabulkaPrikazu kopie = t;
    t.Zapis(0, PoleZprava, "jen v originálu");
    EXPECT_EQ(test::Radky(kopie), vzor);
    EXPECT_EQ(t.Pole(0, PoleZprava), "jen v originálu");
}

// Rows beyond the first batches of row places and text blocks, and a text of megabytes.
TEST(TabulkaPrikazu, MnohoRadkuAVelkyText) {
    TabulkaPrikazu t;
    const std::size_t pocet = 70000;
    const std::string velky(std::size_t{6} << 20, 'x');
    for (std::size_t i = 0; i < pocet; ++i) {
        const std::size_t r = t.PridejRadek();
        t.Zapis(r, PoleCisloUctu, std::to_string(1000000000 + i));
        t.Zapis(r, PoleCastka, std::to_string(i % 1000) + ",00");
        if (i == 5000) {
            t.Zapis(r, PoleZprava, velky);
        }
    }
    for (std::size_t i : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, std::size_t{5000},
                          std::size_t{8191}, std::size_t{8192}, std::size_t{65535},
                          std::size_t{65536}, pocet - 1}) {
        EXPECT_EQ(t.Pole(i, PoleCisloUctu), std::to_string(1000000000 + i)) << i;
        EXPECT_EQ(t.Pole(i, PoleCastka), std::to_string(i % 1000) + ",00") << i;
        EXPECT_EQ(t.Pole(i, PoleZprava).size(), i == 5000 ? velky.size() : 0u) << i;
    }
    // The big text made shorter in place, and the next rows untouched.
    t.Zapis(5000, PoleZprava, "krátká");
    EXPECT_EQ(t.Pole(5000, PoleZprava), "krátká");
    EXPECT_EQ(t.Pole(5001, PoleCisloUctu), "1000005001");
}

// A row read where it lies shows each change made before it is read; a row of empty fields, or
// one past the end, too.
TEST(TabulkaPrikazu, RadekNaMisteAPoZmene) {
    TabulkaPrikazu t = test::Tabulka({{"1", "0800", "10,00"}, {"2", "0100", "20,00"}});
    EXPECT_EQ(t.Pohled(1)[PoleCastka - 1], "20,00");
    t.Zapis(1, PoleCastka, "21,00");
    EXPECT_EQ(t.Pohled(1)[PoleCastka - 1], "21,00");
    EXPECT_EQ(t.Radek(1)[PoleCastka - 1], "21,00");
    TabulkaPrikazu prazdne;
    prazdne.PridejRadek();
    EXPECT_EQ(prazdne.Pohled(0), PohledRadku{});
    t.Zkrat(1);
    EXPECT_EQ(test::Radky(t), (std::vector<RadekPrikazu>{{"1", "0800", "10,00"}}));
    EXPECT_THROW(static_cast<void>(t.Pohled(1)), ChybaRozsahu);
}

// A field outside the seven, or a row that is not there: an error, and nothing else changes.
TEST(TabulkaPrikazu, ZapisMimoTabulkuJeChyba) {
    TabulkaPrikazu t = test::Tabulka({{"1", "0800", "10,00"}});
    EXPECT_THROW(t.Zapis(0, 8, "x"), ChybaRozsahu);
    EXPECT_THROW(t.Zapis(0, 0, "x"), ChybaRozsahu);
    EXPECT_THROW(t.Zapis(1, 1, "x"), ChybaRozsahu);
    EXPECT_THROW(static_cast<void>(t.Pole(1, 1)), ChybaRozsahu);
    EXPECT_EQ(test::Radky(t), (std::vector<RadekPrikazu>{{"1", "0800", "10,00"}}));
}
