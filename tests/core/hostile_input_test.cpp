// Huge and hostile inputs: a clear error or a correct result, never a crash.

#include "error.h"
#include "json_reader.h"
#include "order_generator.h"
#include "tab_text.h"
#include "xml_reader.h"

#include <gtest/gtest.h>

#include <random>

using namespace halvek;

namespace {

TEST(NepratelskyVstup, HundredMegabyteLine) {
    std::string radek(100u << 20, 'x');
    radek[10] = '\t';
    radek[20] = '\t';
    TabulkaPrikazu t;
    NactiCSVZTextu(t, radek + "\r\n");
    ASSERT_EQ(t.PocetRadku(), 1u);
    EXPECT_EQ(t.Pole(0, 3), "0,00");
    EXPECT_EQ(t.Pole(0, 1).size(), 10u);
}

TEST(NepratelskyVstup, DeeplyNestedXml) {
    // Read as a stream of events, with no recursion: a correct result, the one order.
    std::string xml = "<p><zaznam><CisloUctu>1</CisloUctu></zaznam>";
    for (int i = 0; i < 10000; ++i) {
        xml += "<zaznam>";
    }
    for (int i = 0; i < 10000; ++i) {
        xml += "</zaznam>";
    }
    xml += "</p>";
    TabulkaPrikazu t;
    NactiXMLZBajtu(t, xml, "hluboky.xml");
    ASSERT_EQ(t.PocetRadku(), 2u);
    EXPECT_EQ(t.Pole(0, 1), "1");
    EXPECT_EQ(t.Pole(1, 1), ""); // the second child of the root, empty of fields
}

TEST(NepratelskyVstup, DeeplyNestedJson) {
    const std::string json = std::string(100000, '[') + std::string(100000, ']');
    TabulkaPrikazu t;
    try {
        NactiJSONZBajtu(t, json, "hluboky.json");
        FAIL();
    } catch (const Chyba& e) {
        EXPECT_NE(std::string(e.what()).find("není objekt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.PocetRadku(), 1u); // the one element, which is no object
}

TEST(NepratelskyVstup, BinaryGarbage) {
    std::mt19937 nahoda(12345);
    for (int pokus = 0; pokus < 20; ++pokus) {
        std::string data(1u << 16, '\0');
        for (char& c : data) {
            c = static_cast<char>(nahoda());
        }
        TabulkaPrikazu t;
        try {
            NactiCSVZTextu(t, data);
        } catch (const Chyba&) {
        }
        TabulkaPrikazu x;
        EXPECT_THROW(NactiXMLZBajtu(x, data, "smeti.xml"), Chyba);
        EXPECT_TRUE(x.JePrazdna());
        TabulkaPrikazu j;
        EXPECT_THROW(NactiJSONZBajtu(j, data, "smeti.json"), Chyba);
        EXPECT_TRUE(j.JePrazdna());
    }
}

TEST(NepratelskyVstup, MillionOrders) {
    TabulkaPrikazu t;
    EXPECT_EQ(NactiCSVZTextu(t, bench::VytvorDavku("csv", 1000000)), std::nullopt);
    ASSERT_EQ(t.PocetRadku(), 1000000u);
    EXPECT_FALSE(t.Pole(999999, 1).empty());
}

} // namespace
