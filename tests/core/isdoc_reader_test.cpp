#include "error.h"
#include "iban.h"
#include "isdoc_reader.h"
#include "readers.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace halvek;
using halvek::test::RadkyJakoText;
using V = std::vector<std::string>;

namespace {

const std::string Data = HALVEK_TEST_DATA "/isdoc/";

std::string Radek(const RadekPrikazu& r) {
    std::string s;
    for (const std::string& pole : r) {
        s += (s.empty() ? "" : "|") + pole;
    }
    return s;
}

// The message of the refusal, or what was read instead.
std::string Odmitnuti(const std::string& soubor) {
    try {
        const FakturaISDOC f = CtiFakturuISDOC(Data + soubor);
        return "přečteno: " + (f.radek ? Radek(*f.radek) : "bez příkazu");
    } catch (const Chyba& e) {
        return e.what();
    }
}

std::string OdmitnutiZBajtu(const std::string& bajty) {
    try {
        const FakturaISDOC f = testovaci::FakturaISDOCZBajtu(bajty, "f.isdoc");
        return "přečteno: " + (f.radek ? Radek(*f.radek) : "bez příkazu");
    } catch (const Chyba& e) {
        return e.what();
    }
}

TEST(UcetZIban, CzechIbanGivesAccountAndBankCode) {
    struct Pripad {
        const char* iban;
        const char* ucet;
        const char* kod;
    };
    const Pripad pripady[] = {
        {"CZ65 0800 0000 1920 0014 5399", "19-2000145399", "0800"},
        {"CZ6508000000192000145399", "19-2000145399", "0800"},
        {"cz65 0800 000019 2000145399", "19-2000145399", "0800"},
        // No prefix: the account is the number alone, without its zeros on the left.
        {"CZ30 0800 0000 0000 0012 3457", "123457", "0800"},
        {"CZ19 0710 0000 1000 0000 0123", "10-123", "0710"},
    };
    for (const auto& p : pripady) {
        const UcetZIbanu u = UcetZIban(p.iban);
        EXPECT_EQ(u.ucet, p.ucet) << p.iban;
        EXPECT_EQ(u.kodBanky, p.kod) << p.iban;
    }
}

TEST(UcetZIban, RefusesWhatIsNoCzechIbanSayingWhy) {
    const std::pair<const char*, const char*> pripady[] = {
        {"CZ65 0800 0000 1920 0014 5398", "kontrolní číslice"},
        {"CZ56 0800 0000 1920 0014 5399", "kontrolní číslice"},
        {"DE89 3704 0044 0532 0130 00", "ABO nese jen tuzemské platby"},
        {"SK31 1200 0000 1987 4263 7541", "ABO nese jen tuzemské platby"},
        {"CZ65 0800 0000 1920 0014 539", "má 23 znaků"},
        {"CZ65 0800 0000 1920 0014 53990", "má 25 znaků"},
        {"CZ65 0800 0000 1920 0014 539X", "jiné znaky než číslice"},
        {"CZ65-0800-0000-1920-0014-5399", "jiné znaky"},
        {"192000145399/0800", "nezačíná kódem země"},
        {"", "prázdný"},
    };
    for (const auto& [iban, duvod] : pripady) {
        try {
            UcetZIban(iban);
            ADD_FAILURE() << iban << " was read";
        } catch (const Chyba& e) {
            EXPECT_NE(std::string(e.what()).find(duvod), std::string::npos)
                << iban << ": " << e.what();
        }
    }
    EXPECT_TRUE(VypadaJakoIban("CZ65 0800"));
    EXPECT_TRUE(VypadaJakoIban("de89370400440532013000"));
    EXPECT_FALSE(VypadaJakoIban("19-2000145399"));
    EXPECT_FALSE(VypadaJakoIban("CZ"));
}

TEST(CtiFakturuISDOC, InvoiceGivesOneOrderWithItsDueDate) {
    test::SFormatem f(test::CeskyFormat);
    const FakturaISDOC s = CtiFakturuISDOC(Data + "faktura_ucet.isdoc");
    ASSERT_TRUE(s.radek);
    // Account and bank code as written; the amount to pay in Amount text; the name on a line.
    EXPECT_EQ(Radek(*s.radek), "19-2000145399|0800|12100,50|20250147|0308|77|"
                               "Faktura FV2025-0147, Kovárna Šťastný s.r.o.");
    EXPECT_EQ(s.splatnost, (Datum{2025, 6, 10}));
    EXPECT_TRUE(s.upozorneni.empty());

    // The account from the IBAN, the first transfer among the payments, the date with its
    // time zone; the transfer's own amount differs from the amount to pay, which is taken.
    const FakturaISDOC i = CtiFakturuISDOC(Data + "faktura_iban.isdoc");
    ASSERT_TRUE(i.radek);
    EXPECT_EQ(Radek(*i.radek), "19-2000145399|0800|12100,50|20250147|0308|77|"
                               "Faktura FV2025-0147, Kovárna Šťastný s.r.o.");
    EXPECT_EQ(i.splatnost, (Datum{2025, 6, 10}));
    ASSERT_EQ(i.upozorneni.size(), 1u);
    EXPECT_NE(i.upozorneni[0].find("12000,50"), std::string::npos) << i.upozorneni[0];

    // The same invoice packed with its attachments; a document in a subfolder is one of them.
    const FakturaISDOC x = CtiFakturuISDOC(Data + "faktura.isdocx");
    ASSERT_TRUE(x.radek);
    EXPECT_EQ(*x.radek, *s.radek);
    EXPECT_EQ(x.splatnost, s.splatnost);
}

TEST(CtiFakturuISDOC, PaidInvoiceIsAWarningWithoutOrder) {
    const FakturaISDOC z = CtiFakturuISDOC(Data + "zaplacena.isdoc");
    EXPECT_FALSE(z.radek);
    ASSERT_EQ(z.upozorneni.size(), 1u);
    EXPECT_NE(z.upozorneni[0].find("FV2025-0147 je už zaplacena"), std::string::npos)
        << z.upozorneni[0];

    // Through the readers' interface: no row, the warning as the message.
    TabulkaPrikazu t;
    const auto hlaseni = NactiVstup(FormatVstupu::Isdoc, Data + "zaplacena.isdoc", t);
    EXPECT_TRUE(t.JePrazdna());
    ASSERT_TRUE(hlaseni);
    EXPECT_NE(hlaseni->find("zaplacena.isdoc"), std::string::npos) << *hlaseni;
}

TEST(CtiFakturuISDOC, RefusesWhatCannotBePaidByADomesticOrderNamingTheFile) {
    const std::pair<const char*, const char*> pripady[] = {
        {"dobropis.isdoc",
         "je doklad ISDOC typu „2“, opravný daňový doklad (dobropis), ne faktura"},
        {"eur.isdoc", "faktura FV2025-0147 je v měně EUR; ABO nese jen platby v korunách"},
        {"bez_uctu.isdoc", "neuvádí platbu převodem na bankovní účet"},
        {"iban_zahranicni.isdoc", "ABO nese jen tuzemské platby"},
        {"iban_chybny.isdoc", "chybné kontrolní číslice"},
        {"poskozena.isdoc", "není platný dokument XML, řádek 119"},
        {"neexistuje.isdoc", "neexistuje.isdoc"},
        {"dve_faktury.isdocx", "obsahuje 2 dokumenty ISDOC"},
        {"poskozeny.isdocx", "archiv je poškozený"},
        {"useknuty.isdocx", "není platný archiv ISDOCX"},
        {"bomba.isdocx", "je zabalen víc než 100krát"},
    };
    for (const auto& [soubor, duvod] : pripady) {
        const std::string zprava = Odmitnuti(soubor);
        EXPECT_NE(zprava.find(duvod), std::string::npos) << soubor << ": " << zprava;
        EXPECT_NE(zprava.find(std::string("„") + Data + soubor + "“"), std::string::npos) << zprava;
    }
    // A direct debit is collected by the payee: no order, and the message says why.
    EXPECT_NE(Odmitnuti("bez_uctu.isdoc").find("; platí se inkasem:"), std::string::npos);
}

TEST(CtiFakturuISDOC, ArchiveMemberIsBoundedInSize) {
    const std::size_t puvodni = testovaci::NejvetsiDokument;
    testovaci::NejvetsiDokument = 1000;
    const std::string zprava = Odmitnuti("faktura.isdocx");
    testovaci::NejvetsiDokument = puvodni;
    EXPECT_NE(zprava.find("dokument „FV2025-0147.ISDOC“ je po rozbalení větší než"),
              std::string::npos)
        << zprava;
}

// The parser never meets what would cost it time or memory out of proportion to the file.
TEST(CtiFakturuISDOC, HostileDocumentsAreRefusedBeforeParsing) {
    const std::string faktura = test::Precti(Data + "faktura_ucet.isdoc");
    const std::string smichy = "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [\n"
                               "<!ENTITY a \"aaaaaaaaaa\">\n"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
                               "<Invoice xmlns=\"http://isdoc.cz/namespace/2013\">&c;</Invoice>";
    std::string atributy = "<Invoice xmlns=\"http://isdoc.cz/namespace/2013\"\n";
    for (int i = 0; i < 5000; ++i) {
        atributy += " a" + std::to_string(i) + "='x'";
    }
    atributy += "/>";
    std::string prostory;
    for (int i = 0; i < 101; ++i) {
        prostory += "<p" + std::to_string(i) + ":a xmlns:p" + std::to_string(i) +
                    "='urn:" + std::to_string(i) + "'>";
    }
    std::string dlouhy = faktura;
    dlouhy.replace(dlouhy.find("FV2025-0147"), 11, std::string(100000, '7'));
    const std::pair<std::string, const char*> pripady[] = {
        {smichy, "definici typu dokumentu"},
        {atributy, "element s víc než 1000 atributy"},
        {"<Invoice xmlns=\"http://isdoc.cz/namespace/2013\">" + prostory,
         "deklaruje víc než 100 jmenných prostorů"},
        {dlouhy, "údaj na řádku 4 je delší než 64 kB"},
        {std::string("<\0I\0", 4), "nulové bajty"},
        {"", "je prázdný"},
        {"  \n", "je prázdný"},
        {"Faktura", "nezačíná značkou XML"},
        {"<Invoice xmlns=\"urn:jina\"/>", "kořenový element je „{urn:jina}Invoice“"},
        {"<faktura/>", "kořenový element je „faktura“"},
        {"<Invoice xmlns=\"http://isdoc.cz/namespace/2013\"><ID>&nic;</ID></Invoice>",
         "není platný dokument XML, řádek 1"},
    };
    for (const auto& [bajty, duvod] : pripady) {
        const std::string zprava = OdmitnutiZBajtu(bajty);
        EXPECT_NE(zprava.find(duvod), std::string::npos) << zprava;
        EXPECT_EQ(zprava.rfind("Soubor „f.isdoc“", 0), 0u) << zprava;
    }
}

TEST(CtiFakturuISDOC, AmountToPayIsReadAsADecimal) {
    const std::string faktura = test::Precti(Data + "faktura_ucet.isdoc");
    auto sCastkou = [&](const std::string& castka) {
        std::string s = faktura;
        const std::string co = "<PayableAmount>12100.5</PayableAmount>";
        s.replace(s.find(co), co.size(), "<PayableAmount>" + castka + "</PayableAmount>");
        return s;
    };
    test::SFormatem f(test::CeskyFormat);
    const std::pair<const char*, const char*> pripady[] = {
        {" 7 ", "7,00"},
        {"0.5", "0,50"},
        {".05", "0,05"},
        {"+12.30000", "12,30"},
        {"999999999999.99", "999999999999,99"},
    };
    for (const auto& [castka, text] : pripady) {
        const FakturaISDOC r = testovaci::FakturaISDOCZBajtu(sCastkou(castka), "f.isdoc");
        ASSERT_TRUE(r.radek) << castka;
        EXPECT_EQ((*r.radek)[PoleCastka - 1], text) << castka;
    }
    for (const char* castka : {"12,50", "1 000", "12.345", "abc", "", "1e3", "-"}) {
        const std::string zprava = OdmitnutiZBajtu(sCastkou(castka));
        EXPECT_NE(zprava.find("není číslo s nejvýše dvěma desetinnými místy"), std::string::npos)
            << castka << ": " << zprava;
    }
    // Less than nothing to pay: overpaid, no order either.
    const FakturaISDOC z = testovaci::FakturaISDOCZBajtu(sCastkou("-10.00"), "f.isdoc");
    EXPECT_FALSE(z.radek);
    EXPECT_EQ(z.upozorneni.size(), 1u);
}

TEST(FormatPodlePripony, IsdocAndIsdocxAreInvoices) {
    EXPECT_EQ(FormatPodlePripony("a/Faktura.ISDOC"), FormatVstupu::Isdoc);
    EXPECT_EQ(FormatPodlePripony("faktura.isdocx"), FormatVstupu::Isdoc);
    EXPECT_EQ(FormatPodlePripony("faktura.isdoc.txt"), FormatVstupu::Csv);

    test::SFormatem f(test::CeskyFormat);
    for (const char* soubor : {"faktura_ucet.isdoc", "faktura.isdocx"}) {
        TabulkaPrikazu t;
        EXPECT_FALSE(NactiVstup(FormatVstupu::Isdoc, Data + soubor, t)) << soubor;
        EXPECT_EQ(RadkyJakoText(t), V{"19-2000145399|0800|12100,50|20250147|0308|77|"
                                      "Faktura FV2025-0147, Kovárna Šťastný s.r.o."});
    }
}

} // namespace

// The documents that ask for a payment give an order; those that ask for none are refused,
// named by their kind.
TEST(CtiFakturuISDOC, DocumentsThatAskForAPaymentGiveAnOrder) {
    const std::string faktura = test::Precti(Data + "faktura_ucet.isdoc");
    const std::pair<const char*, const char*> pripady[] = {
        {"1", nullptr},
        {"3", nullptr}, // a debit note asks for more
        {"4", nullptr}, // a proforma invoice asks for the advance
        {"7", nullptr}, // a simplified invoice
        {"5", "daňový doklad při přijetí platby"},
        {"6", "dobropis daňového zálohového listu"},
        {"9", "typu „9“, ne faktura k zaplacení"},
    };
    for (const auto& [typ, odmitnuti] : pripady) {
        std::string s = faktura;
        s.replace(s.find("<DocumentType>1<"), 16, std::string("<DocumentType>") + typ + "<");
        try {
            const FakturaISDOC f = testovaci::FakturaISDOCZBajtu(s, "f.isdoc");
            EXPECT_FALSE(odmitnuti) << typ;
            EXPECT_TRUE(f.radek) << typ;
        } catch (const Chyba& e) {
            ASSERT_TRUE(odmitnuti) << typ << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(odmitnuti), std::string::npos) << e.what();
        }
    }
}
