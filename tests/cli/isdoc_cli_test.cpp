#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#ifdef _WIN32
#include "platform/windows_text.h"
#else
#include <sys/wait.h>
#endif

using halvek::test::DocasnaSlozka;
using halvek::test::Precti;

namespace {

const std::string Data = HALVEK_TEST_DATA "/";

// Runs the converter in the folder, its outputs into files there; the exit code.
int Prevod(const DocasnaSlozka& slozka, const std::vector<std::string>& argumenty) {
    std::string prikaz = "\"" + std::string(HALVEK_ABO) + "\"";
    for (const auto& a : argumenty) {
        prikaz += " \"" + a + "\""; // the tests' arguments hold no quotes
    }
    prikaz += " >.stdout 2>.stderr";
#ifdef _WIN32
    return ::_wsystem(
        halvek::windows::Siroky("cd /d \"" + slozka.Slozka() + "\" && " + prikaz).c_str());
#else
    const int stav = std::system(("cd \"" + slozka.Slozka() + "\" && " + prikaz).c_str());
    return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
#endif
}

TEST(PrevodFaktury, InvoiceBecomesAnAboFileOfOneOrder) {
    DocasnaSlozka slozka;
    const std::string firma = Data + "abo/firma.ini";
    // By the extension, the archive as the plain document: the same bytes.
    for (const char* faktura : {"faktura_ucet.isdoc", "faktura.isdocx"}) {
        EXPECT_EQ(Prevod(slozka, {"-d", "2025-06-10", "-s", firma, "-o", "f.abo",
                                  Data + "isdoc/" + faktura}),
                  0)
            << Precti(slozka.Cesta(".stderr"));
        EXPECT_EQ(Precti(slozka.Cesta("f.abo")), Precti(Data + "isdoc/faktura.abo")) << faktura;
    }
    // Named by -f, whatever the file is called.
    std::filesystem::copy_file(halvek::test::CestaZUtf8(Data + "isdoc/faktura_ucet.isdoc"),
                               halvek::test::CestaZUtf8(slozka.Cesta("faktura.xml")));
    EXPECT_EQ(Prevod(slozka, {"-f", "isdoc", "--table", "faktura.xml"}), 0);
    EXPECT_EQ(Precti(slozka.Cesta(".stdout")), "19-2000145399\t0800\t12100,50\t20250147\t0308\t77"
                                               "\tFaktura FV2025-0147, Kovárna Šťastný s.r.o.\n");

    // A refused invoice writes nothing and says why, naming the file.
    EXPECT_EQ(Prevod(slozka, {"-d", "2025-06-10", "-s", firma, "-o", "d.abo",
                              Data + "isdoc/dobropis.isdoc"}),
              3);
    EXPECT_FALSE(std::filesystem::exists(halvek::test::CestaZUtf8(slozka.Cesta("d.abo"))));
    EXPECT_NE(Precti(slozka.Cesta(".stderr")).find("dobropis.isdoc“ je doklad ISDOC typu „2“"),
              std::string::npos)
        << Precti(slozka.Cesta(".stderr"));
}

} // namespace
