#include "core/abo/export.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/files/interrupt.h"
#include "core/files/settings.h"
#include "core/orders/isdoc_batch.h"
#include "core/orders/tab_text.h"
#include "core/orders/xml_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace halvek;
using halvek::test::DocasnaSlozka;
using halvek::test::Precti;

namespace {

const std::string Radky = "UHL1 nový\n5 +";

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
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: folder permissions; Windows has ACLs, see the read-only file case";
#else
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
#endif
}

TEST(Zapis, FullDevice) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: /dev/full has no Windows counterpart";
#else
    const char* duvody[] = {"na disku není dost místa", "není to běžný soubor"};
    for (std::size_t i = 0; i < std::size(Ukladani_); ++i) {
        // The settings are read before they are written, and a device is no settings file.
        OcekavejChybu([&] { Ukladani_[i].uloz("/dev/full"); }, "/dev/full", duvody[i]);
        struct stat info {};
        ASSERT_EQ(::stat("/dev/full", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must stay a device";
    }
#endif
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
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: /dev/zero and mkfifo; Windows devices are checked in their own case";
#else
    OcekavejChybu([] { PrectiSoubor("/dev/zero"); }, "/dev/zero", "není to běžný soubor");
    DocasnaSlozka d;
    const std::string roura = d.Cesta("roura");
    ASSERT_EQ(::mkfifo(roura.c_str(), 0600), 0);
    std::thread pisar([&] { test::Zapis(roura, "1\t0800\t5\n"); });
    EXPECT_EQ(PrectiSoubor(roura), "1\t0800\t5\n");
    pisar.join();
#endif
}

// A pipe past the limit (lowered here from 2 GiB) is refused once the limit is passed, holding
// no more than the limit: a buffer grown by doubling would hold half as much again.
TEST(Cteni, PipesPastTheLimitAreRefusedHoldingNoMore) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: limits the memory of a forked child with setrlimit";
#else
    constexpr std::size_t Mez = 32u << 20;
    DocasnaSlozka d;
    const std::string roura = d.Cesta("roura");
    ASSERT_EQ(::mkfifo(roura.c_str(), 0600), 0);
    const struct {
        const char* nazev;
        bool zeVstupu;
        std::function<std::size_t()> cti;
    } pripady[] = {
        {"standardní vstup", true, [] { return NactiStandardniVstup().size(); }},
        {"PrectiSoubor", false, [&] { return PrectiSoubor(roura).size(); }},
        {"NactiCSV", false,
         [&] {
             TabulkaPrikazu t;
             NactiCSV(t, roura);
             return t.PocetRadku();
         }},
    };
    for (const auto& p : pripady) {
        const auto v = test::VPodprocesu(
            [&] {
                // The writer is a process of its own, outside the limit.
                int konce[2] = {-1, -1};
                if (p.zeVstupu && ::pipe(konce) != 0) {
                    throw std::runtime_error("pipe");
                }
                if (::fork() == 0) {
                    // Only its end of the pipe stays open, so that it ends when the reader does;
                    // closed before the FIFO's open, which waits for the reader: meanwhile it
                    // must not hold the test's own pipes. It gives up after a while in any case.
                    ::alarm(60);
                    for (int jiny = 3; jiny < 1024; ++jiny) {
                        if (!p.zeVstupu || jiny != konce[1]) {
                            ::close(jiny);
                        }
                    }
                    const int fd = p.zeVstupu ? konce[1] : ::open(roura.c_str(), O_WRONLY);
                    const std::string kus(1u << 20, '\n');
                    for (std::size_t n = 0; n < Mez + (8u << 20); n += kus.size()) {
                        if (::write(fd, kus.data(), kus.size()) < 0) {
                            break;
                        }
                    }
                    ::_exit(0);
                }
                if (p.zeVstupu) {
                    ::dup2(konce[0], STDIN_FILENO);
                    ::close(konce[0]);
                    ::close(konce[1]);
                }
                testovaci::NejvetsiVstup = Mez;
                std::ifstream statm("/proc/self/statm");
                std::size_t stranek = 0;
                statm >> stranek;
                const auto mez = static_cast<rlim_t>(
                    stranek * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + Mez +
                    (12u << 20));
                rlimit pamet{mez, mez};
                ::setrlimit(RLIMIT_AS, &pamet);
            },
            [&] {
                try {
                    return "přečteno " + std::to_string(p.cti());
                } catch (const Chyba& e) {
                    return std::string(e.what());
                }
            });
        EXPECT_TRUE(v.dobehl) << p.nazev << ": " << v.jak << " " << v.vystup;
        EXPECT_NE(v.vystup.find("je větší než"), std::string::npos) << p.nazev << ": " << v.vystup;
    }
    // Under the limit the whole input is read. A FIFO of its own: a writer of the cases above may
    // outlive its reader for a moment, and would be read here in place of this one's.
    const std::string druha = d.Cesta("roura2");
    ASSERT_EQ(::mkfifo(druha.c_str(), 0600), 0);
    std::thread pisar([&] { test::Zapis(druha, std::string(5u << 20, 'x') + "\t0800\t5\n"); });
    const std::string precteno = PrectiSoubor(druha);
    pisar.join();
    EXPECT_EQ(precteno.size(), (5u << 20) + 8);
    EXPECT_EQ(precteno.substr(precteno.size() - 10), "xx\t0800\t5\n");
#endif
}

TEST(Zapis, ReplacesTheFileALinkNamesAndKeepsItsMode) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: symlinks need a privilege on Windows and modes do not exist there";
#else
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
#endif
}

// Cases a Windows user meets; they hold on every platform unless said otherwise.

TEST(Soubory, FolderWithCzechLetters) {
    DocasnaSlozka d;
    const std::string slozka = d.Cesta("Účetnictví/Dávky/");
    std::filesystem::create_directories(test::CestaZUtf8(slozka));

    UlozSouborABO(slozka + "2025-06-10 červen.abo", Radky);
    EXPECT_EQ(Precti(slozka + "2025-06-10 červen.abo"), "UHL1 nov\xFD\r\n5 +\r\n");
    Nastaveni n;
    n.NazevKlienta = "ŽLUŤOUČKÝ KŮŇ";
    UlozNastaveni(slozka + "Halvek.ini", n);
    EXPECT_EQ(NactiNastaveni(slozka + "Halvek.ini").NazevKlienta, "ŽLUŤOUČKÝ KŮŇ");

    test::Zapis(slozka + "příkazy.txt", "1\t0800\t5\n");
    test::Zapis(slozka + "příkazy.xml", "<p><zaznam><CisloUctu>2</CisloUctu></zaznam></p>");
    TabulkaPrikazu t;
    NactiCSV(t, slozka + "příkazy.txt");
    NactiXML(t, slozka + "příkazy.xml");
    EXPECT_EQ(t.PocetRadku(), 2u);
    OcekavejChybu([&] { NactiXML(t, slozka + "chybí.xml"); }, slozka + "chybí.xml",
                  "soubor nebo složka neexistuje");
}

TEST(Soubory, ReadOnlyFileAsOutputStaysAsItWas) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows: on POSIX the folder's permission decides, not the file's mode";
#else
    DocasnaSlozka d;
    for (const auto& u : Ukladani_) {
        const std::string cesta = d.Cesta(std::string("jen-cteni-") + u.nazev);
        const std::string pred = "[Konfigurace]\r\nNazevKlienta=PŮVODNÍ\r\n";
        test::Zapis(cesta, pred);
        std::filesystem::permissions(cesta,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        OcekavejChybu([&] { u.uloz(cesta); }, cesta, "přístup odepřen");
        EXPECT_EQ(Precti(cesta), pred) << u.nazev;
        std::filesystem::permissions(cesta, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    EXPECT_EQ(PocetSouboru(d.Slozka()), 2u); // no temporary file stays behind
#endif
}

TEST(Soubory, ReplaceOfAFileAnotherProgramHasOpen) {
    DocasnaSlozka d;
    const std::string cesta = d.Cesta("otevreny.abo");
    test::Zapis(cesta, "stary");
    const std::string novy = "UHL1 nov\xFD\r\n5 +\r\n";
    {
        // Opened as most programs open a file: others may read and write it, not delete it.
        std::ifstream otevreny(test::CestaZUtf8(cesta), std::ios::binary);
        ASSERT_TRUE(otevreny.is_open());
        try {
            UlozSouborABO(cesta, Radky);
            EXPECT_EQ(Precti(cesta), novy); // POSIX, and Windows when sharing allows it
        } catch (const Chyba& e) {
            EXPECT_NE(std::string(e.what()).find("„" + cesta + "“"), std::string::npos);
            EXPECT_EQ(Precti(cesta), "stary"); // refused: whole and unchanged
        }
        EXPECT_EQ(PocetSouboru(d.Slozka()), 1u);
    }
    UlozSouborABO(cesta, Radky);
    EXPECT_EQ(Precti(cesta), novy);
}

TEST(Cteni, WindowsDevicesAreRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows: its device names; POSIX devices are checked in their own case";
#else
    OcekavejChybu([] { PrectiSoubor("NUL"); }, "NUL", "není to běžný soubor");
#endif
}

TEST(Zapis, DanglingLinkStaysALinkAndALoopIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: symlinks need a privilege on Windows";
#else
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
#endif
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
    // Another writer is still at work on its own temporary file: it holds the lock (POSIX)
    // or has the file open (Windows).
#ifdef _WIN32
    std::ifstream pisar(test::CestaZUtf8(rozepsany));
    ASSERT_TRUE(pisar.is_open());
#else
    const int pisar = ::open(rozepsany.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(pisar, LOCK_EX), 0);
#endif
    UlozSouborABO(d.Cesta("ven.abo"), Radky);
    EXPECT_FALSE(std::filesystem::exists(opusteny));
    EXPECT_TRUE(std::filesystem::exists(rozepsany));
    EXPECT_TRUE(std::filesystem::exists(cizi));
#ifndef _WIN32
    ::close(pisar);
#endif
}

// A folder of invoices names every entry called as an invoice that is no file to read, and why,
// without waiting on a pipe or reading a device; other entries are not its business.
TEST(Soubory, FolderOfInvoicesNamesWhatItDoesNotRead) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: pipes, devices and symlinks";
#else
    DocasnaSlozka d;
    const std::string f = d.Cesta("f");
    std::filesystem::create_directories(f + "/4.isdoc");
    test::Zapis(f + "/1.isdoc", "<x/>");
    test::Zapis(f + "/poznamka.txt", "x");
    ASSERT_EQ(::mkfifo((f + "/2.isdoc").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", f + "/3.isdocx");
    std::filesystem::create_symlink("neni.isdoc", f + "/6.isdoc");
    std::filesystem::create_symlink("7.isdoc", f + "/7.isdoc");
    std::filesystem::create_symlink("1.isdoc", f + "/8.ISDOC");
    const VyberFaktur v = SouboryFaktur({f, d.Cesta("jinde.isdoc")});
    EXPECT_EQ(v.soubory,
              (std::vector<std::string>{f + "/1.isdoc", f + "/8.ISDOC", d.Cesta("jinde.isdoc")}));
    EXPECT_EQ(
        v.nenactene,
        (std::vector<std::string>{
            "Soubor „" + f + "/2.isdoc“ se nenačetl: je to roura, ne soubor na disku.",
            "Soubor „" + f + "/3.isdocx“ se nenačetl: je to zařízení, ne soubor na disku.",
            "Soubor „" + f + "/4.isdoc“ se nenačetl: je to složka.",
            "Soubor „" + f + "/6.isdoc“ se nenačetl: je to odkaz na soubor, který neexistuje.",
            "Soubor „" + f + "/7.isdoc“ se nenačetl: je to odkaz na soubor, který neexistuje.",
        }));
#endif
}

TEST(Zapis, InterruptionDuringTheWriteRemovesTheTemporaryFile) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX: signals in a forked child; Windows has no fork and Ctrl+C reaches a "
                    "console handler instead";
#else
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
#endif
}

} // namespace
