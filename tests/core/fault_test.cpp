#include "error.h"
#include "export.h"
#include "files.h"
#include "interrupt.h"
#include "settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace halvek;
using halvek::test::DocasnaSlozka;
using halvek::test::Precti;

namespace {

const std::vector<std::string> Radky{"UHL1 nový", "5 +"};

// Saves with the ABO writer and the settings save; each must name the file and leave the
// old file byte for byte as it was.
struct Ukladani {
    const char* nazev;
    std::function<void(const std::string&)> uloz;
};

const Ukladani Ukladani_[] = {
    {"ABO", [](const std::string& c) { UlozSouborABO(c, Radky); }},
    {"nastaveni", [](const std::string& c) { UlozNastaveni(c, Nastaveni{}); }},
};

void OcekavejChybu(const std::function<void()>& prikaz, const std::string& cesta,
                   const std::string& duvod) {
    try {
        prikaz();
        ADD_FAILURE() << "no error for " << cesta;
    } catch (const Chyba& e) {
        const std::string zprava = e.what();
        EXPECT_NE(zprava.find("„" + cesta + "“"), std::string::npos) << zprava;
        EXPECT_NE(zprava.find(duvod), std::string::npos) << zprava;
    }
}

std::size_t PocetSouboru(const std::string& slozka) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(slozka),
                                                  std::filesystem::directory_iterator()));
}

TEST(Zapis, FolderThatCannotBeWritten) {
    DocasnaSlozka d;
    for (const auto& u : Ukladani_) {
        std::string cesta;
        std::string duvod = "přístup odepřen";
        if (::geteuid() == 0) {
            cesta = std::string("/sys/halvek-") + u.nazev; // refused even to root
        } else {
            cesta = d.Cesta("jen-cteni/soubor");
            std::filesystem::create_directories(d.Cesta("jen-cteni"));
            test::Zapis(cesta, "[Konfigurace]\r\nstary obsah\r\n");
            ::chmod(d.Cesta("jen-cteni").c_str(), 0555);
        }
        const std::string pred = Precti(cesta);
        OcekavejChybu([&] { u.uloz(cesta); }, cesta, duvod);
        EXPECT_EQ(Precti(cesta), pred) << u.nazev;
        ::chmod(d.Cesta("jen-cteni").c_str(), 0755);
    }
}

TEST(Zapis, FullDevice) {
    const char* duvody[] = {"na disku není dost místa", "není to běžný soubor"};
    for (std::size_t i = 0; i < std::size(Ukladani_); ++i) {
        // The settings are read before they are written, and a device is no settings file.
        OcekavejChybu([&] { Ukladani_[i].uloz("/dev/full"); }, "/dev/full", duvody[i]);
        struct stat info {};
        ASSERT_EQ(::stat("/dev/full", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must stay a device";
    }
}

TEST(Zapis, FailureJustBeforeTheRename) {
    DocasnaSlozka d;
    for (const auto& u : Ukladani_) {
        const std::string cesta = d.Cesta(std::string("puvodni-") + u.nazev);
        const std::string puvodni = "[Konfigurace]\r\nNazevKlienta=PŮVODNÍ\r\n";
        test::Zapis(cesta, puvodni);
        testovaci::PredPrejmenovanim = [] { return EIO; };
        OcekavejChybu([&] { u.uloz(cesta); }, cesta, "chyba vstupu a výstupu");
        testovaci::PredPrejmenovanim = nullptr;
        EXPECT_EQ(Precti(cesta), puvodni) << u.nazev;
    }
    EXPECT_EQ(PocetSouboru(d.Slozka()), 2u); // no temporary file stays behind
}

TEST(Cteni, DevicesAreRefusedAndPipesRead) {
    OcekavejChybu([] { NactiSoubor("/dev/zero"); }, "/dev/zero", "není to běžný soubor");
    DocasnaSlozka d;
    const std::string roura = d.Cesta("roura");
    ASSERT_EQ(::mkfifo(roura.c_str(), 0600), 0);
    std::thread pisar([&] { test::Zapis(roura, "1\t0800\t5\n"); });
    EXPECT_EQ(NactiSoubor(roura), "1\t0800\t5\n");
    pisar.join();
}

TEST(Zapis, ReplacesTheFileALinkNamesAndKeepsItsMode) {
    DocasnaSlozka d;
    const std::string cil = d.Cesta("skutecny.abo");
    test::Zapis(cil, "stary");
    ::chmod(cil.c_str(), 0640);
    std::filesystem::create_symlink(cil, d.Cesta("odkaz.abo"));
    UlozSouborABO(d.Cesta("odkaz.abo"), Radky);
    EXPECT_TRUE(std::filesystem::is_symlink(d.Cesta("odkaz.abo")));
    EXPECT_EQ(Precti(cil), "UHL1 nov\xFD\r\n5 +\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(cil.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(Zapis, DanglingLinkStaysALinkAndALoopIsRefused) {
    DocasnaSlozka d;
    std::filesystem::create_symlink("novy.abo", d.Cesta("odkaz.abo"));
    UlozSouborABO(d.Cesta("odkaz.abo"), Radky);
    EXPECT_TRUE(std::filesystem::is_symlink(d.Cesta("odkaz.abo")));
    EXPECT_EQ(Precti(d.Cesta("novy.abo")), "UHL1 nov\xFD\r\n5 +\r\n");

    std::filesystem::create_symlink("b.abo", d.Cesta("a.abo"));
    std::filesystem::create_symlink("a.abo", d.Cesta("b.abo"));
    OcekavejChybu([&] { UlozSouborABO(d.Cesta("a.abo"), Radky); }, d.Cesta("a.abo"),
                  "ukazuje v kruhu sám na sebe");
    EXPECT_TRUE(std::filesystem::is_symlink(d.Cesta("a.abo")));
    EXPECT_TRUE(std::filesystem::is_symlink(d.Cesta("b.abo")));
    EXPECT_EQ(PocetSouboru(d.Slozka()), 4u);
}

TEST(Zapis, LongestNamesKeepTheTemporaryNameWithinTheLimit) {
    DocasnaSlozka d;
    std::string cesky(120, 'a');
    for (int i = 0; i < 60; ++i) {
        cesky += "ř"; // two bytes each: a cut must not split one
    }
    for (const std::string& nazev : {std::string(251, 'a') + ".abo", cesky + ".abo"}) {
        UlozSouborABO(d.Cesta(nazev), Radky);
        UlozSouborABO(d.Cesta(nazev), Radky); // replacing, too
        EXPECT_EQ(Precti(d.Cesta(nazev)), "UHL1 nov\xFD\r\n5 +\r\n") << nazev.size();
    }
    EXPECT_EQ(PocetSouboru(d.Slozka()), 2u);
}

TEST(Zapis, LeftoversOfAKilledWriteAreRemovedNextTime) {
    DocasnaSlozka d;
    const std::string opusteny = d.Cesta(".ven.abo.halvek-0badf00d.tmp");
    const std::string rozepsany = d.Cesta(".ven.abo.halvek-12345678.tmp");
    const std::string cizi = d.Cesta(".jiny.abo.halvek-0badf00d.tmp");
    for (const auto& c : {opusteny, rozepsany, cizi}) {
        test::Zapis(c, "pul souboru");
    }
    // Another writer is still at work on its own temporary file: it holds the lock.
    const int pisar = ::open(rozepsany.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(pisar, LOCK_EX), 0);
    UlozSouborABO(d.Cesta("ven.abo"), Radky);
    EXPECT_FALSE(std::filesystem::exists(opusteny));
    EXPECT_TRUE(std::filesystem::exists(rozepsany));
    EXPECT_TRUE(std::filesystem::exists(cizi));
    ::close(pisar);
}

TEST(Zapis, InterruptionDuringTheWriteRemovesTheTemporaryFile) {
    DocasnaSlozka d;
    const std::string cesta = d.Cesta("ven.abo");
    test::Zapis(cesta, "puvodni");
    for (int signal : {SIGINT, SIGTERM}) {
        const auto v = test::VPodprocesu([] { SmazRozepsanyPriPreruseni(); },
                                         [&] {
                                             // The signal comes while the file is being written.
                                             static int s;
                                             s = signal;
                                             testovaci::PredPrejmenovanim = [] {
                                                 ::raise(s);
                                                 return 0;
                                             };
                                             UlozSouborABO(cesta, Radky);
                                             return std::string("dopsano");
                                         });
        EXPECT_FALSE(v.dobehl);
        EXPECT_EQ(v.jak, "signál " + std::to_string(signal));
        EXPECT_EQ(Precti(cesta), "puvodni");
        EXPECT_EQ(PocetSouboru(d.Slozka()), 1u) << "the temporary file stays behind";
    }
    // Without a write in progress there is nothing to remove.
    SmazRozepsanySoubor();
    EXPECT_EQ(PocetSouboru(d.Slozka()), 1u);
}

} // namespace
