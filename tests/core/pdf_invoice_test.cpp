#include "core/error.h"
#include "core/orders/invoice_file.h"
#include "core/orders/isdoc_batch.h"
#include "core/orders/pdf_invoice.h"
#include "core/orders/qr_image.h"
#include "core/orders/readers.h"
#include "pdf_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#ifndef _WIN32
#include <zlib.h>
#endif

using namespace halvek;

namespace {

const std::string Isdoc = HALVEK_TEST_DATA "/isdoc/";

// The invoice faktura_ucet.isdoc as its QR code says it.
const std::string Kod = "SPD*1.0*ACC:CZ6508000000192000145399*AM:12100.50*CC:CZK*X-VS:20250147*"
                        "DT:20250610*MSG:Faktura FV2025-0147*RN:Kovárna Šťastný s.r.o.";
const std::string RadekKodu = "19-2000145399|0800|12100,50|20250147|||Faktura FV2025-0147";
const std::string RadekIsdoc =
    "19-2000145399|0800|12100,50|20250147|0308|77|Faktura FV2025-0147, Kovárna";

std::string Radek(const RadekPrikazu& r) {
    std::string s;
    for (const std::string& pole : r) {
        s += (s.empty() ? "" : "|") + pole;
    }
    return s;
}

class FakturaPDF : public ::testing::Test {
protected:
    void SetUp() override {
        if (Moduly("SPD*1.0*").empty()) {
            GTEST_SKIP() << "qrencode tu nelze spustit (Linux: scripts/deps)";
        }
    }

    std::vector<std::string> Moduly(const std::string& text) {
        return test::QRModuly(text, slozka_.Cesta("kod.txt"));
    }

    std::string Soubor(const std::string& nazev, const std::string& obsah) {
        const std::string cesta = slozka_.Cesta(nazev);
        test::Zapis(cesta, obsah);
        return cesta;
    }

    // A one-page PDF with the code of the text drawn as told.
    std::string SKodem(const std::string& nazev, test::KodNaStrane kod,
                       const std::string& text = Kod) {
        kod.moduly = Moduly(text);
        return Soubor(nazev, test::PDF({{595, 842, {kod}}}));
    }

    // The PDF with the invoice attached by poppler-utils.
    std::string SPrilohou(const std::string& pdf, const std::string& priloha,
                          const std::string& nazev) {
        const std::string cesta = slozka_.Cesta(nazev);
        std::filesystem::remove(test::CestaZUtf8(cesta)); // pdfattach writes no file over another
        if (!test::Spust("pdfattach '" + pdf + "' '" + priloha + "' '" + cesta + "'")) {
            ADD_FAILURE() << "pdfattach selhal (poppler-utils)";
        }
        return cesta;
    }

    // The orders' rows, or the refusal's message.
    static std::string Vysledek(const std::string& cesta, const MezePDF& meze = {}) {
        try {
            const FakturaISDOC f = CtiFakturuPDF(cesta, meze);
            std::string s;
            for (const PrikazFaktury& p : f.prikazy) {
                s += (s.empty() ? "" : "\n") + Radek(p.radek);
            }
            return s;
        } catch (const Chyba& e) {
            return e.what();
        }
    }

    test::DocasnaSlozka slozka_;
};

TEST_F(FakturaPDF, TheCodeIsFoundHoweverItIsDrawn) {
    struct Pripad {
        const char* co;
        test::KodNaStrane kod;
    };
    const Pripad pripady[] = {
        {"a picture", {{}, 50, 650, 113, 0, true}},
        {"rectangles", {{}, 400, 50, 113, 0, false}},
        {"rectangles turned by 30 degrees", {{}, 300, 300, 113, 30, false}},
        {"a picture upside down", {{}, 300, 300, 113, 180, true}},
        {"a picture turned a quarter", {{}, 300, 300, 113, 90, true}},
        {"rectangles turned by 45 degrees", {{}, 300, 300, 113, 45, false}},
        {"small: 1.5 cm", {{}, 500, 760, 42, 0, false}},
        {"large: 15 cm", {{}, 80, 200, 425, 0, false}},
        {"in the page's corner", {{}, 6, 6, 113, 0, true}},
        {"light grey", {{}, 300, 300, 113, 0, true, 0.6}},
        {"grey rectangles turned by 45 degrees", {{}, 300, 300, 113, 45, false, 0.4}},
    };
    for (const Pripad& p : pripady) {
        const std::string cesta = SKodem("f.pdf", p.kod);
        EXPECT_EQ(Vysledek(cesta), RadekKodu) << p.co;
    }
    const FakturaISDOC f = CtiFakturuPDF(SKodem("f.pdf", {}));
    ASSERT_EQ(f.prikazy.size(), 1u);
    ASSERT_TRUE(f.prikazy[0].splatnost);
    EXPECT_EQ(DatumIso(*f.prikazy[0].splatnost), "2025-06-10");
    EXPECT_EQ(f.prikazy[0].prijemce, "Kovárna Šťastný s.r.o.");
}

TEST_F(FakturaPDF, ACodeOnPageTwoBesideAnotherCode) {
    test::KodNaStrane adresa{
        Moduly("https://example.cz/faktura/FV2025-0147"), 50, 600, 113, 0, true};
    test::KodNaStrane platba{Moduly(Kod), 300, 600, 113, 0, true};
    const std::string cesta =
        Soubor("dve_strany.pdf", test::PDF({{595, 842, {adresa}}, {595, 842, {adresa, platba}}}));
    EXPECT_EQ(Vysledek(cesta), RadekKodu);

    // Two payment codes that differ: which one is meant is not for the program to guess, however
    // close they are and however they differ in size and angle.
    struct Pripad {
        const char* co;
        test::KodNaStrane jina;
    };
    const Pripad pripady[] = {
        {"far apart", {{}, 50, 50, 113, 0, true}},
        {"side by side, a quiet zone apart", {{}, 425, 600, 113, 0, true}},
        {"a small one beside", {{}, 425, 620, 42, 0, false}},
        {"a smaller one turned, beneath", {{}, 360, 440, 80, 30, false}},
        {"a light grey one, far apart", {{}, 50, 50, 113, 0, true, 0.6}},
        {"light grey rectangles, beneath", {{}, 300, 300, 113, 0, false, 0.7}},
    };
    for (Pripad p : pripady) {
        p.jina.moduly = Moduly(Kod + "*X-SS:1");
        const std::string dve = Soubor("dve.pdf", test::PDF({{595, 842, {platba, p.jina}}}));
        EXPECT_NE(Vysledek(dve).find("2 různé QR kódy platby"), std::string::npos)
            << p.co << ": " << Vysledek(dve);
    }
}

TEST_F(FakturaPDF, TheAttachedIsdocIsReadWithItsRules) {
    const std::string prazdne = Soubor("prazdne.pdf", test::PDF({{}}));
    EXPECT_EQ(Vysledek(SPrilohou(prazdne, Isdoc + "faktura_ucet.isdoc", "isdoc.pdf")), RadekIsdoc);
    EXPECT_EQ(Vysledek(SPrilohou(prazdne, Isdoc + "faktura.isdocx", "isdocx.pdf")), RadekIsdoc);

    // Two invoices in one PDF: which one is meant is not for the program to guess.
    const std::string dve =
        Vysledek(SPrilohou(SPrilohou(prazdne, Isdoc + "faktura_ucet.isdoc", "jedna.pdf"),
                           Isdoc + "faktura_iban.isdoc", "dve.pdf"));
    EXPECT_NE(dve.find("má přiloženy 2 dokumenty ISDOC"), std::string::npos) << dve;

    const std::string eur = Vysledek(SPrilohou(prazdne, Isdoc + "eur.isdoc", "eur.pdf"));
    EXPECT_NE(eur.find("eur.pdf“, přiložená faktura „eur.isdoc“"), std::string::npos) << eur;
    EXPECT_NE(eur.find("je v měně EUR"), std::string::npos) << eur;
}

TEST_F(FakturaPDF, TheCodeAndTheAttachedIsdocMustAgree) {
    struct Pripad {
        const char* co;
        std::string kod;
        std::string ocekavano;
    };
    const Pripad pripady[] = {
        {"the same payment", Kod, RadekIsdoc},
        {"the code leaves the amount out", "SPD*1.0*ACC:CZ6508000000192000145399*X-VS:20250147",
         RadekIsdoc},
        {"another amount", "SPD*1.0*ACC:CZ6508000000192000145399*AM:12000*X-VS:20250147",
         "se neshodují: částka 12000,00 Kč v QR kódu, 12100,50 Kč ve faktuře ISDOC"},
        {"another account", "SPD*1.0*ACC:CZ5508000000001234567899*AM:12100.50*X-VS:20250147",
         "se neshodují: účet 1234567899/0800 v QR kódu, 19-2000145399/0800 ve faktuře ISDOC"},
        {"another variable symbol",
         "SPD*1.0*ACC:CZ6508000000192000145399*AM:12100.50*X-VS:20250148",
         "se neshodují: variabilní symbol 20250148 v QR kódu, 20250147 ve faktuře ISDOC"},
    };
    for (const Pripad& p : pripady) {
        const std::string sKodem = SKodem("kod.pdf", {}, p.kod);
        const std::string vysledek =
            Vysledek(SPrilohou(sKodem, Isdoc + "faktura_ucet.isdoc", "oba.pdf"));
        EXPECT_NE(vysledek.find(p.ocekavano), std::string::npos) << p.co << ": " << vysledek;
    }
}

TEST_F(FakturaPDF, FilesThatGiveNoOrderSaySo) {
    const std::string pdf = test::PDF({{595, 842, {{Moduly(Kod), 50, 50, 113, 0, true}}}});
    struct Pripad {
        const char* co;
        std::string obsah;
        std::string ocekavano;
    };
    const Pripad pripady[] = {
        {"neither", test::PDF({{595, 842, {{Moduly("https://example.cz"), 50, 50, 113, 0, true}}}}),
         "Soubor „" + slozka_.Cesta("f.pdf") +
             "“: v souboru nebyl nalezen QR kód platby ani ISDOC."},
        {"damaged", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\ntrailer <<>>\n",
         "je poškozený"},
        {"cut in half", pdf.substr(0, 200), "je poškozený"},
        {"not a PDF", "<html></html>", "není dokument PDF"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_NE(Vysledek(Soubor("f.pdf", p.obsah)).find(p.ocekavano), std::string::npos)
            << p.co << ": " << Vysledek(slozka_.Cesta("f.pdf"));
    }
}

TEST_F(FakturaPDF, EncryptedFiles) {
    const std::string otevrene = SKodem("otevrene.pdf", {});
    const std::string heslo = slozka_.Cesta("heslo.pdf");
    const std::string vlastnik = slozka_.Cesta("vlastnik.pdf");
    ASSERT_TRUE(test::Spust("qpdf --encrypt tajne tajne 256 -- '" + otevrene + "' '" + heslo + "'"))
        << "qpdf";
    ASSERT_TRUE(
        test::Spust("qpdf --encrypt '' vlastnik 256 -- '" + otevrene + "' '" + vlastnik + "'"));
    EXPECT_NE(Vysledek(heslo).find("je zašifrovaný heslem"), std::string::npos) << Vysledek(heslo);
    // Only the owner's password: anyone may open and print it, and so may the program.
    EXPECT_EQ(Vysledek(vlastnik), RadekKodu);
}

TEST_F(FakturaPDF, Bounds) {
    // The pages searched: the first few only.
    std::vector<test::StranaPDF> strany(12);
    strany.back().kody.push_back({Moduly(Kod), 50, 50, 113, 0, true});
    const std::string dlouhy = Soubor("dlouhy.pdf", test::PDF(strany));
    MezePDF meze;
    meze.stran = 10;
    EXPECT_NE(Vysledek(dlouhy, meze).find("ani ISDOC (prohledáno prvních 10 stran z 12)"),
              std::string::npos)
        << Vysledek(dlouhy, meze);

    MezePDF bezCasu;
    bezCasu.sekund = 0;
    EXPECT_NE(Vysledek(dlouhy, bezCasu).find("se vykreslovaly déle než 0 s (strana 1)"),
              std::string::npos);

    MezePDF malySoubor;
    malySoubor.soubor = 1000;
    EXPECT_NE(Vysledek(dlouhy, malySoubor).find("je větší než"), std::string::npos);

    const std::string velka = Soubor("velka.isdoc", test::Precti(Isdoc + "faktura_ucet.isdoc") +
                                                        "<!--" + std::string(2 << 20, ' ') + "-->");
    MezePDF malaPriloha;
    malaPriloha.priloha = 1 << 20;
    const std::string sVelkou = SPrilohou(Soubor("p.pdf", test::PDF({{}})), velka, "velka.pdf");
    EXPECT_NE(Vysledek(sVelkou, malaPriloha).find("„velka.isdoc“ je po rozbalení větší než 1 MB"),
              std::string::npos)
        << Vysledek(sVelkou, malaPriloha);
    EXPECT_EQ(Vysledek(sVelkou), RadekIsdoc);
}

#ifndef _WIN32
std::string Zabal(const std::string& data) {
    uLongf delka = compressBound(static_cast<uLong>(data.size()));
    std::string z(delka, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &delka,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    z.resize(delka);
    return z;
}

// Small files that would unpack or render into gigabytes cost a bounded few hundred MB.
TEST_F(FakturaPDF, HostileFilesCostLittle) {
    const std::string bomba = Zabal(std::string(std::size_t{400} << 20, '\0'));
    std::string obdelniky;
    while (obdelniky.size() < (std::size_t{9} << 20)) {
        obdelniky += "1 1 1 1 re\n";
    }
    const std::string cesty = Zabal(obdelniky + "f\n");
    struct Pripad {
        const char* co;
        std::vector<std::string> objekty;
        std::string ocekavano;
    };
    const std::string strany = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const Pripad pripady[] = {
        {"a page of 5 by 5 metres",
         {"<< /Type /Catalog /Pages 2 0 R >>", strany,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] /Contents 4 0 R >>",
          "<< /Length 30 >>\nstream\n0 g 0 0 14400 14400 re f    \nendstream"},
         "nebyl nalezen QR kód platby ani ISDOC"},
        {"a picture of 20000 by 20000 points packed into 400 kB",
         {"<< /Type /Catalog /Pages 2 0 R >>", strany,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << "
          "/XObject << /B 5 0 R >> >> >>",
          "<< /Length 32 >>\nstream\nq 595 0 0 842 0 0 cm /B Do Q   \nendstream",
          "<< /Type /XObject /Subtype /Image /Width 20000 /Height 20000 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 /Filter /FlateDecode /Length " +
              std::to_string(bomba.size()) + " >>\nstream\n" + bomba + "\nendstream"},
         "nebyl nalezen QR kód platby ani ISDOC"},
        {"a picture of 2 by 2 pixels drawn over 500 metres",
         {"<< /Type /Catalog /Pages 2 0 R >>", strany,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << "
          "/XObject << /B 5 0 R >> >> >>",
          "<< /Length 44 >>\nstream\nq 1500000 0 0 1500000 -9000 -9000 cm /B Do Q\nendstream",
          "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 /Length 4 >>\nstream\n\x00\xFF\xFF\x00\nendstream"},
         "nebyl nalezen QR kód platby ani ISDOC"},
        {"9 MB of rectangles to fill, packed into 30 kB",
         {"<< /Type /Catalog /Pages 2 0 R >>", strany,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
          "<< /Filter /FlateDecode /Length " + std::to_string(cesty.size()) + " >>\nstream\n" +
              cesty + "\nendstream"},
         "strana 1 má obsah větší než 8 MB"},
        {"an attachment of 400 MB packed into 400 kB",
         {"<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(bomba.isdoc) 5 0 "
          "R] >> >> >>",
          strany, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>", "<< >>",
          "<< /Type /Filespec /F (bomba.isdoc) /EF << /F 6 0 R >> >>",
          "<< /Type /EmbeddedFile /Filter /FlateDecode /Length " + std::to_string(bomba.size()) +
              " >>\nstream\n" + bomba + "\nendstream"},
         "„bomba.isdoc“ je po rozbalení větší než 32 MB"},
    };
    for (const Pripad& p : pripady) {
        const std::string cesta = Soubor("zly.pdf", test::PDFZObjektu(p.objekty));
        const auto v =
            test::SOmezenimZdroju(std::size_t{400} << 20, 60, [&] { return Vysledek(cesta); });
        EXPECT_TRUE(v.dobehl) << p.co << ": " << v.jak << " " << v.vystup;
        EXPECT_NE(v.vystup.find(p.ocekavano), std::string::npos) << p.co << ": " << v.vystup;
    }
}
#endif

TEST_F(FakturaPDF, AFolderOfInvoicesIsReadFileByFile) {
    test::DocasnaSlozka slozka;
    test::Zapis(slozka.Cesta("1.pdf"),
                test::PDF({{595, 842, {{Moduly(Kod), 50, 50, 113, 0, true}}}}));
    test::Zapis(slozka.Cesta("2.PDF"), test::PDF({{}}));
    test::Zapis(slozka.Cesta("3.spayd"), "SPD*1.0*ACC:CZ5508000000001234567899*AM:1.00\n");
    test::Zapis(slozka.Cesta("4.isdoc"), test::Precti(Isdoc + "faktura_ucet.isdoc"));
    test::Zapis(slozka.Cesta("poznamka.txt"), Kod);
    TabulkaPrikazu t;
    RadkyDoTabulky prijemce(t);
    const DavkaFaktur d = CtiFaktury(SouboryFaktur({slozka.Slozka()}), {2025, 6, 10}, prijemce);
    EXPECT_EQ(test::RadkyJakoText(t),
              (std::vector<std::string>{RadekKodu, "1234567899|0800|1,00||||", RadekIsdoc}));
    ASSERT_EQ(d.odmitnute.size(), 1u);
    EXPECT_NE(d.odmitnute[0].find("2.PDF“: v souboru nebyl nalezen QR kód platby ani ISDOC"),
              std::string::npos)
        << d.odmitnute[0];
    ASSERT_EQ(d.faktury.size(), 3u);
    EXPECT_EQ(d.faktury[0].prijemce, "Kovárna Šťastný s.r.o.");
    // The readers' interface and the choice by content take a PDF as an invoice.
    EXPECT_EQ(FormatPodlePripony("f.Pdf"), FormatVstupu::Isdoc);
    EXPECT_EQ(FormatPodleObsahu(slozka.Cesta("2.PDF")), FormatVstupu::Isdoc);
    EXPECT_EQ(FormatPodleObsahu(slozka.Cesta("poznamka.txt")), FormatVstupu::Isdoc);

    // The window hears how far the reading got; stopped after the first file, it reads no
    // other and says it was stopped.
    std::vector<std::pair<std::size_t, std::size_t>> kroky;
    TabulkaPrikazu vse;
    RadkyDoTabulky doVse(vse);
    const DavkaFaktur cela = CtiFaktury(SouboryFaktur({slozka.Slozka()}), {2025, 6, 10}, doVse,
                                        [&](std::size_t h, std::size_t c) {
                                            kroky.emplace_back(h, c);
                                            return true;
                                        });
    EXPECT_FALSE(cela.zastaveno);
    EXPECT_EQ(kroky, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    TabulkaPrikazu cast;
    RadkyDoTabulky doCasti(cast);
    const DavkaFaktur zastavena =
        CtiFaktury(SouboryFaktur({slozka.Slozka()}), {2025, 6, 10}, doCasti,
                   [](std::size_t h, std::size_t) { return h < 1; });
    EXPECT_TRUE(zastavena.zastaveno);
    EXPECT_EQ(test::RadkyJakoText(cast), std::vector<std::string>{RadekKodu});
}

TEST_F(FakturaPDF, APicturePastedInAnyLayout) {
    // A screenshot: the code's modules 4 pixels wide, in the layouts a clipboard gives.
    const std::vector<std::string> m = Moduly(Kod);
    const int n = static_cast<int>(m.size()), okraj = 16, bod = 4, strana = n * bod + 2 * okraj;
    for (const Obrazek::Format f :
         {Obrazek::Format::Sedy, Obrazek::Format::Rgb, Obrazek::Format::Bgr, Obrazek::Format::Rgbx,
          Obrazek::Format::Bgrx}) {
        const int bajtu = f == Obrazek::Format::Sedy                                 ? 1
                          : (f == Obrazek::Format::Rgb || f == Obrazek::Format::Bgr) ? 3
                                                                                     : 4;
        const int radek = strana * bajtu + 8; // rows padded, as a QImage's are
        std::vector<std::uint8_t> data(static_cast<std::size_t>(radek * strana), 0xFF);
        for (int y = 0; y < n * bod; ++y) {
            for (int x = 0; x < n * bod; ++x) {
                if (m[static_cast<std::size_t>(y / bod)][static_cast<std::size_t>(x / bod)] ==
                    '#') {
                    for (int b = 0; b < bajtu; ++b) {
                        data[static_cast<std::size_t>((y + okraj) * radek + (x + okraj) * bajtu +
                                                      b)] = 0;
                    }
                }
            }
        }
        const Obrazek o{data.data(), strana, strana, f, radek};
        EXPECT_EQ(Radek(QRPlatbaZObrazku(o, "Obrázek ze schránky").prikaz.radek), RadekKodu);
    }
    std::vector<std::uint8_t> bily(100 * 100, 0xFF);
    try {
        QRPlatbaZObrazku({bily.data(), 100, 100, Obrazek::Format::Sedy, 0}, "Obrázek ze schránky");
        ADD_FAILURE() << "bez kódu přečteno";
    } catch (const Chyba& e) {
        EXPECT_STREQ(e.what(), "Obrázek ze schránky: nebyl nalezen QR kód platby.");
    }
}

} // namespace
