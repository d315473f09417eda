#include "error.h"
#include "test_support.h"
#include "xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace halvek;
using halvek::test::RadkyJakoText;
using V = std::vector<std::string>;

namespace {

const std::string Data = HALVEK_TEST_DATA "/xml/";

V Nacti(const std::string& soubor) {
    test::SFormatem f(test::CeskyFormat);
    TabulkaPrikazu t;
    NactiXML(t, Data + soubor);
    return RadkyJakoText(t);
}

TEST(NactiXML, OrdersAreTheZaznamChildrenOfTheRoot) {
    EXPECT_EQ(Nacti("zaznamy.xml"), (V{
                                        "19-1122334455|0800|150,50|2025001|0308|12|Nájem (červen)",
                                        "123||1234,50||||",
                                        "||||||",
                                        "||0,00||||",
                                        "\n      35-987654321\n    ||||||",
                                        "||||||ab <c> & &Čvnořený",
                                        "||1,00||||",
                                        "výchozí jmenný prostor||||||",
                                    }));
    EXPECT_EQ(Nacti("koren-zaznam.xml"), V{});
    EXPECT_EQ(Nacti("bez-zaznamu.xml"), V{});
}

TEST(NactiXML, EveryEncodingGivesTheSameRows) {
    const V ocekavano{"1||||||Nájem, café, Größe"};
    for (const char* soubor :
         {"kodovani-utf8.xml", "kodovani-utf16le.xml", "kodovani-utf16be.xml",
          "kodovani-iso-8859-1.xml", "kodovani-latin1.xml", "kodovani-cp1250.xml"}) {
        EXPECT_EQ(Nacti(soubor), ocekavano) << soubor;
    }
}

TEST(NactiXML, MalformedFilesFailBeforeAnyRow) {
    const std::pair<std::string, std::string> pripady[] = {
        {"spatny-konec.xml", "řádek 3"},  {"dva-koreny.xml", "řádek 2"},
        {"prazdny.xml", "prázdný"},       {"nezname-kodovani.xml", "x-nezname"},
        {"neexistuje.xml", "neexistuje"},
    };
    for (const auto& [soubor, vZprave] : pripady) {
        TabulkaPrikazu t;
        try {
            NactiXML(t, Data + soubor);
            ADD_FAILURE() << soubor << " was read";
        } catch (const Chyba& e) {
            const std::string zprava = e.what();
            EXPECT_NE(zprava.find("„" + Data + soubor + "“"), std::string::npos) << zprava;
            EXPECT_NE(zprava.find(vZprave), std::string::npos) << zprava;
        }
        EXPECT_TRUE(t.JePrazdna()) << soubor;
    }
}

TEST(NactiXML, ExternalEntitiesAreNeverRead) {
    test::DocasnaSlozka d;
    test::Zapis(d.Cesta("tajne.txt"), "TAJNE");
    // A file URL: file:///tmp/... here, file:///C:/Users/... on Windows.
    std::string url = d.Cesta("tajne.txt");
    std::replace(url.begin(), url.end(), '\\', '/');
    if (url.front() != '/') {
        url = "/" + url;
    }
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE p [\n"
        "  <!ENTITY soubor SYSTEM \"file://" +
        url +
        "\">\n"
        "  <!ENTITY relativni SYSTEM \"tajne.txt\">\n"
        "  <!ENTITY % parametr SYSTEM \"tajne.txt\">\n"
        "  %parametr;\n"
        "  <!ENTITY vnitrni \"uvnitř\">\n"
        "  <!ENTITY dvakrat \"&vnitrni;<i>&vnitrni;</i>\">\n"
        "]>\n"
        "<p><zaznam><Zprava>[&soubor;|&relativni;|&dvakrat;]</Zprava></zaznam></p>\n";
    test::Zapis(d.Cesta("xxe.xml"), xml);
    TabulkaPrikazu t;
    NactiXML(t, d.Cesta("xxe.xml"));
    EXPECT_EQ(RadkyJakoText(t), V{"||||||[||uvnitřuvnitř]"});
}

TEST(NactiXML, EntityExpansionIsBounded) {
    // Ten levels of ten references each: far more text than any order could hold.
    std::string xml = "<!DOCTYPE p [\n<!ENTITY e0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i <= 9; ++i) {
        xml += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) {
            xml += "&e" + std::to_string(i - 1) + ";";
        }
        xml += "\">\n";
    }
    xml += "]>\n<p><zaznam><Zprava>&e9;</Zprava></zaznam></p>\n";
    TabulkaPrikazu t;
    EXPECT_THROW(NactiXMLZBajtu(t, xml, "bomba.xml"), Chyba);
}

TEST(NactiXML, ParserErrorsInCzechWithThePlaceAndTheDetail) {
    const std::pair<std::string, std::string> pripady[] = {
        {"<p/>\n<q/>", "řádek 2, sloupec 1: za koncem dokumentu následuje další obsah (Extra "
                       "content at the end of the document)"},
        {"<p>\n<a></b></p>",
         "řádek 2, sloupec 8: počáteční a koncová značka elementu si neodpovídají"},
        {"<p>&neni;</p>", "odkaz na nedefinovanou entitu (Entity 'neni' not defined)"},
        {"", "je prázdný"},
    };
    for (const auto& [xml, vZprave] : pripady) {
        TabulkaPrikazu t;
        try {
            NactiXMLZBajtu(t, xml, "x.xml");
            ADD_FAILURE() << xml << " was read";
        } catch (const Chyba& e) {
            const std::string zprava = e.what();
            EXPECT_EQ(zprava.rfind("Soubor „x.xml“ není platný dokument XML", 0), 0u) << zprava;
            EXPECT_NE(zprava.find(vZprave), std::string::npos) << zprava;
            EXPECT_NE(zprava.find(". Opravte soubor, nebo vyberte jiný."), std::string::npos);
        }
    }
}

TEST(NactiXML, Utf16WithoutAByteOrderMark) {
    // "<p><zaznam><Zprava>ř</Zprava></zaznam></p>" in UTF-16, both byte orders, no mark.
    const std::string text = "<p><zaznam><Zprava>\x01\x59</Zprava></zaznam></p>";
    for (const bool bigEndian : {true, false}) {
        std::string bajty;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool rr = text[i] == '\x01';
            const char hi = rr ? '\x01' : '\0';
            const char lo = rr ? '\x59' : text[i];
            bajty += bigEndian ? hi : lo;
            bajty += bigEndian ? lo : hi;
            i += rr ? 1 : 0;
        }
        TabulkaPrikazu t;
        NactiXMLZBajtu(t, bajty, "x.xml");
        EXPECT_EQ(test::RadkyJakoText(t), std::vector<std::string>{"||||||ř"}) << bigEndian;
    }
}

} // namespace
