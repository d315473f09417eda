// Reading in pieces gives what reading the whole text gives, and the export row by row gives what
// the batch's full check and the writer's own lines give: the same refusal, the same warnings,
// the same bytes.

#include "core/abo/export.h"
#include "core/abo/stream_export.h"
#include "core/checks/checks.h"
#include "core/error.h"
#include "core/orders/json_reader.h"
#include "core/orders/tab_text.h"
#include "core/orders/xml_reader.h"
#include "export_support.h"
#include "order_generator.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace halvek;

namespace {

constexpr std::size_t Kus = std::size_t{64} << 10; // the readers' piece

Nastaveni Firma() {
    Nastaveni n;
    n.NazevKlienta = "Čáp a syn";
    n.CisloKlienta = "1234567890";
    n.CisloUctu = "19-2000145399";
    return n;
}

struct Vysledek {
    std::optional<std::string> odmitnuti;
    std::string upozorneni;
    std::string bajty;
};

Vysledek Prubezne(const TabulkaPrikazu& t, const Nastaveni& n, const std::string& cesta) {
    PrubeznyExport e(n, {2030, 1, 2}, SeznamBank::Vestaveny(), cesta);
    for (RadekPrikazu r : test::Radky(t)) {
        e.Radek(r);
    }
    Vysledek v;
    if (auto o = e.Odmitnuti()) {
        v.odmitnuti = o->zprava;
        return v;
    }
    const std::size_t pocet = e.Upozorneni({2025, 6, 10}, [&v](std::string_view r) {
        v.upozorneni += r;
        v.upozorneni += '\n';
    });
    EXPECT_EQ(pocet,
              static_cast<std::size_t>(std::count(v.upozorneni.begin(), v.upozorneni.end(), '\n')));
    v.bajty = e.Dokonci();
    if (!cesta.empty()) {
        v.bajty = test::Precti(cesta);
    }
    return v;
}

Vysledek Najednou(const TabulkaPrikazu& t, const Nastaveni& n) {
    const test::VysledekExportu o = test::OdkazovyExport(t, n, {2030, 1, 2});
    Vysledek v;
    if (o.odmitnuti) {
        v.odmitnuti = o.odmitnuti->zprava;
        return v;
    }
    for (const std::string& u : o.upozorneni) {
        v.upozorneni += u + '\n';
    }
    v.bajty = o.bajty;
    return v;
}

} // namespace

TEST(Prubezne, ExportRowByRowAgreesWithTheWholeTable) {
    test::SFormatem f(test::CeskyFormat);
    test::DocasnaSlozka d;
    TabulkaPrikazu velka;
    NactiCSVZTextu(velka, bench::VytvorDavku("csv", 6000)); // past the first flush to the file
    const std::string ok = "2000145399\t0800\t10\t7";
    const struct {
        const char* nazev;
        std::string text;
    } pripady[] = {
        {"one order", ok},
        {"two orders", ok + "\n19-2000145399\t0100\t1,5\t8\t0308\t\tZpráva"},
        {"warnings and duplicates",
         ok + "\n19-1122334455\t0999\t20\t8\n" + ok +
             "\n2000145399\t800\t10,00\t007\n19-1122334455\t0999\t20\t8"},
        // The three basic checks over every row come before any other refusal.
        {"field error before a basic error", "2000145399\t0800\t10\tABC\n1\t\t5"},
        {"field error only", ok + "\n2000145399\t0800\t10\tABC\n" + ok},
        {"sum too large",
         "1\t0100\t9999999999\n1\t0100\t9999999999\n1\t0100\t9999999999\n1\t0100\t9999999999\n1\t01"
         "00\t9999999999\n1\t0100\t9999999999\n1\t0100\t9999999999\n1\t0100\t9999999999\n1\t0100\t9"
         "999999999\n1\t0100\t9999999999\n1\t0100\t9999999999"},
        {"empty", ""},
    };
    for (const auto& p : pripady) {
        TabulkaPrikazu t;
        NactiCSVZTextu(t, p.text);
        const Vysledek a = Najednou(t, Firma());
        for (const std::string& cesta : {std::string(), d.Cesta("ven.abo")}) {
            std::filesystem::remove(d.Cesta("ven.abo"));
            const Vysledek b = Prubezne(t, Firma(), cesta);
            EXPECT_EQ(b.odmitnuti, a.odmitnuti) << p.nazev;
            EXPECT_EQ(b.upozorneni, a.upozorneni) << p.nazev;
            EXPECT_EQ(b.bajty, a.bajty) << p.nazev << (cesta.empty() ? " in memory" : " in a file");
            EXPECT_EQ(std::filesystem::exists(d.Cesta("ven.abo")), !cesta.empty() && !a.odmitnuti)
                << p.nazev;
        }
    }
    // A batch past the first piece written to the file; and settings the file cannot carry.
    const Vysledek a = Najednou(velka, Firma());
    ASSERT_FALSE(a.odmitnuti);
    EXPECT_EQ(Prubezne(velka, Firma(), d.Cesta("ven.abo")).bajty, a.bajty);
    Nastaveni bezUctu = Firma();
    bezUctu.CisloUctu.clear();
    EXPECT_EQ(Prubezne(velka, bezUctu, d.Cesta("jiny.abo")).odmitnuti,
              Najednou(velka, bezUctu).odmitnuti);
    EXPECT_FALSE(std::filesystem::exists(d.Cesta("jiny.abo")));
}

TEST(Prubezne, RefusedBatchLeavesTheOldFileAndNoTemporaryFile) {
    test::DocasnaSlozka d;
    test::Zapis(d.Cesta("ven.abo"), "puvodni");
    TabulkaPrikazu t;
    NactiCSVZTextu(t, bench::VytvorDavku("csv", 6000) + "1\t\t5\n");
    {
        const Vysledek v = Prubezne(t, Firma(), d.Cesta("ven.abo"));
        EXPECT_TRUE(v.odmitnuti);
    }
    EXPECT_EQ(test::Precti(d.Cesta("ven.abo")), "puvodni");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.Slozka()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Prubezne, TextFileReadInPiecesAgreesWithTheWholeText) {
    test::DocasnaSlozka d;
    const std::string radek = "2000145399\t0800\t10\t7\t\t\tZpráva\r\n";
    // A line end split across two pieces (the first cut falls after the second) stays one line end:
    // the line numbers in the message of a line with too many fields count it once. Also the line
    // end just before and just after the pieces' border.
    for (const std::size_t posun : {0, 1, 2}) {
        const std::string zacatek = radek + radek;
        std::string obsah = zacatek + std::string(2 * Kus - posun - zacatek.size(), ' ') + "\r\n" +
                            radek + "a\tb\tc\td\te\tf\tg\th\r\n" + radek;
        ASSERT_EQ(obsah.substr(2 * Kus - posun, 2), "\r\n");
        test::Zapis(d.Cesta("p.txt"), obsah);
        TabulkaPrikazu zeSouboru;
        TabulkaPrikazu zTextu;
        std::string chybaSouboru;
        std::string chybaTextu;
        try {
            NactiCSV(zeSouboru, d.Cesta("p.txt"));
        } catch (const Chyba& e) {
            chybaSouboru = e.what();
        }
        try {
            NactiCSVZTextu(zTextu, obsah);
        } catch (const Chyba& e) {
            chybaTextu = e.what();
        }
        EXPECT_EQ(test::RadkyJakoText(zeSouboru), test::RadkyJakoText(zTextu));
        EXPECT_EQ(zeSouboru.PocetRadku(), 4u); // the line with too many fields keeps seven
        EXPECT_NE(chybaSouboru.find(chybaTextu), std::string::npos) << chybaSouboru;
        EXPECT_NE(chybaSouboru.find("Řádek 5 má víc než 7 polí"), std::string::npos)
            << chybaSouboru;
    }

    // Without a byte-order mark the whole file decides: a byte that is no UTF-8 in the second
    // piece makes the first piece code page 1250 too ("\xC3\xA1" is "Ăˇ" there, not "á").
    std::string cp1250 = "1\t0100\t5\t\t\t\t\xC3\xA1\n";
    cp1250 += std::string(Kus + 10, '\n') + "2\t0100\t5\t\t\t\t\x9A\n";
    test::Zapis(d.Cesta("cp.txt"), cp1250);
    TabulkaPrikazu t;
    NactiCSV(t, d.Cesta("cp.txt"));
    ASSERT_EQ(t.PocetRadku(), 2u);
    EXPECT_EQ(t.Pole(0, PoleZprava), "Ăˇ");
    EXPECT_EQ(t.Pole(1, PoleZprava), "š");
}

TEST(Prubezne, JsonAndXmlFilesReadInPiecesAgreeWithTheWholeText) {
    test::DocasnaSlozka d;
    // A string split across two pieces, and an error past the third piece (the pieces share
    // one buffer): the same rows, the same message with its line and column.
    std::string json = "\xEF\xBB\xBF[" + std::string(3 * Kus - 20, ' ') +
                       "{\"CisloUctu\": \"1234567890\", \"Zprava\": \"Příliš žluťoučký kůň\"},\n";
    const std::string platny = json + "{\"Castka\": 12.5}]";
    const std::string neplatny = json + "{\"Castka\": 12.5,}]";
    // Places the parser does not word itself are counted piece by piece alike.
    const std::string hluboky = json + "{\"x\":\n" + std::string(70, '[');
    const std::string nul = json + "{}]\n" + std::string(1, '\0');
    for (const std::string& obsah : {platny, neplatny, hluboky, nul}) {
        test::Zapis(d.Cesta("p.json"), obsah);
        TabulkaPrikazu a;
        TabulkaPrikazu b;
        std::string chybaA;
        std::string chybaB;
        try {
            NactiJSON(a, d.Cesta("p.json"));
        } catch (const Chyba& e) {
            chybaA = e.what();
        }
        try {
            testovaci::NactiJSONZBajtu(b, obsah, d.Cesta("p.json"));
        } catch (const Chyba& e) {
            chybaB = e.what();
        }
        EXPECT_EQ(test::RadkyJakoText(a), test::RadkyJakoText(b));
        EXPECT_EQ(chybaA, chybaB);
        EXPECT_EQ(a.PocetRadku(), obsah == platny ? 2u : 0u);
        if (obsah == hluboky || obsah == nul) {
            EXPECT_NE(chybaA.find(obsah == nul ? "řádek 3, sloupec 1: nulový bajt"
                                               : "řádek 3, sloupec 63: hodnoty jsou vnořeny"),
                      std::string::npos)
                << chybaA;
        }
    }
    // A mark and white space alone are no document, however long.
    test::Zapis(d.Cesta("prazdny.json"), "\xEF\xBB\xBF" + std::string(Kus + 5, ' '));
    TabulkaPrikazu t;
    EXPECT_EQ(NactiJSON(t, d.Cesta("prazdny.json")), std::string(HlaseniPrazdnySoubor));

    // XML rows reach the table only when the whole document is well-formed, even when rows
    // were handed over before the error.
    const std::string zaznam = "<zaznam><CisloUctu>1</CisloUctu></zaznam>";
    std::string xml = "<davka>";
    while (xml.size() < Kus + 100) {
        xml += zaznam;
    }
    test::Zapis(d.Cesta("p.xml"), xml + "</davka>");
    NactiXML(t, d.Cesta("p.xml"));
    EXPECT_EQ(t.PocetRadku(), (xml.size() - 7) / zaznam.size());
    test::Zapis(d.Cesta("p.xml"), xml + "</jina>");
    TabulkaPrikazu u;
    EXPECT_THROW(NactiXML(u, d.Cesta("p.xml")), Chyba);
    EXPECT_EQ(u.PocetRadku(), 0u);
}
