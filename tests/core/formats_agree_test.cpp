// One batch written as XML, JSON and tab-separated text gives the same table from each reader,
// read from files large enough to reach the readers in several pieces.

#include "json_reader.h"
#include "order_generator.h"
#include "tab_text.h"
#include "test_support.h"
#include "xml_reader.h"

#include <gtest/gtest.h>

using namespace halvek;

TEST(Formaty, OneBatchGivesTheSameRowsFromEachReader) {
    test::SFormatem f(test::CeskyFormat);
    test::DocasnaSlozka d;
    constexpr long Pocet = 20000; // about 5 MB of XML
    std::vector<std::vector<std::string>> tabulky;
    for (const char* format : {"csv", "xml", "json"}) {
        const std::string cesta = d.Cesta(std::string("davka.") + format);
        test::Zapis(cesta, bench::VytvorDavku(format, Pocet));
        TabulkaPrikazu t;
        if (std::string(format) == "xml") {
            NactiXML(t, cesta);
        } else if (std::string(format) == "json") {
            NactiJSON(t, cesta);
        } else {
            NactiCSV(t, cesta);
        }
        ASSERT_EQ(t.PocetRadku(), static_cast<std::size_t>(Pocet)) << format;
        tabulky.push_back(test::RadkyJakoText(t));
    }
    EXPECT_EQ(tabulky[1], tabulky[0]) << "XML";
    EXPECT_EQ(tabulky[2], tabulky[0]) << "JSON";
}
