#include "core/statements/statement.h"

#include "core/checks/iban.h"
#include "core/error.h"
#include "core/orders/xml_decoding.h"
#include "core/orders/xml_sax.h"
#include "core/text/digits.h"
#include "core/text/message_text.h"
#include "core/text/text_trim.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace halvek {

namespace {

// The Czech Banking Association's XML statement is ISO 20022 camt.053 (Bank to Customer
// Statement): Document/BkToCstmrStmt/Stmt per account, with Acct/Id (IBAN or Othr/Id), the
// period FrToDt, and an Ntry per booked movement: Amt with its currency, CdtDbtInd (DBIT or
// CRDT), RvslInd for a movement taken back, Sts (BOOK), BookgDt, the bank's references, and
// NtryDtls/TxDtls with Refs (EndToEndId carries the symbols, "/VS123/SS456/KS0308"), the
// related parties and their accounts (RltdPties), their banks (RltdAgts) and RmtInf. An entry
// of several TxDtls, each with its own amount, is a movement per TxDtls.

constexpr std::string_view ProstorCamt053 = "urn:iso:std:iso:20022:tech:xsd:camt.053.";
constexpr std::size_t NejvicePohybu = 1'000'000;
constexpr std::size_t NejdelsiUdaj = 4096;
constexpr std::size_t NejviceAtributu = 100;
constexpr std::size_t NejviceTransakci = 10'000; // of one entry

enum UdajUctu : int { UcetIban, UcetJiny, Od, Do, PocetUdajuUctu };
enum UdajPohybu : int {
    Castka,
    Mena,
    Smer,
    Storno,
    Stav,
    Zauctovano,
    ZauctovanoCas,
    Valuta,
    Reference,
    ReferenceBanky,
    PocetUdajuPohybu
};
enum UdajTransakce : int {
    TxCastka,
    EndToEnd,
    Instrukce,
    ReferenceVeritele,
    Zprava,
    VeritelIban,
    VeritelUcet,
    VeritelBanka,
    VeritelBankaClen,
    VeritelJmeno,
    DluznikIban,
    DluznikUcet,
    DluznikBanka,
    DluznikBankaClen,
    DluznikJmeno,
    PocetUdajuTransakce
};

struct Misto {
    std::string_view cesta; // below Stmt
    int uroven;             // 0 Stmt, 1 Ntry, 2 TxDtls
    int udaj;
};

const Misto Mista[] = {
    {"Acct/Id/IBAN", 0, UcetIban},
    {"Acct/Id/Othr/Id", 0, UcetJiny},
    {"FrToDt/FrDtTm", 0, Od},
    {"FrToDt/ToDtTm", 0, Do},
    {"Ntry/Amt", 1, Castka},
    {"Ntry/CdtDbtInd", 1, Smer},
    {"Ntry/RvslInd", 1, Storno},
    {"Ntry/Sts", 1, Stav},
    {"Ntry/Sts/Cd", 1, Stav},
    {"Ntry/BookgDt/Dt", 1, Zauctovano},
    {"Ntry/BookgDt/DtTm", 1, ZauctovanoCas},
    {"Ntry/ValDt/Dt", 1, Valuta},
    {"Ntry/NtryRef", 1, Reference},
    {"Ntry/AcctSvcrRef", 1, ReferenceBanky},
    {"Ntry/NtryDtls/TxDtls/AmtDtls/TxAmt/Amt", 2, TxCastka},
    {"Ntry/NtryDtls/TxDtls/Amt", 2, TxCastka},
    {"Ntry/NtryDtls/TxDtls/Refs/EndToEndId", 2, EndToEnd},
    {"Ntry/NtryDtls/TxDtls/Refs/InstrId", 2, Instrukce},
    {"Ntry/NtryDtls/TxDtls/RmtInf/Strd/CdtrRefInf/Ref", 2, ReferenceVeritele},
    {"Ntry/NtryDtls/TxDtls/RmtInf/Ustrd", 2, Zprava},
    {"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/IBAN", 2, VeritelIban},
    {"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/Othr/Id", 2, VeritelUcet},
    {"Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Nm", 2, VeritelJmeno},
    {"Ntry/NtryDtls/TxDtls/RltdAgts/CdtrAgt/FinInstnId/Othr/Id", 2, VeritelBanka},
    {"Ntry/NtryDtls/TxDtls/RltdAgts/CdtrAgt/FinInstnId/ClrSysMmbId/MmbId", 2, VeritelBankaClen},
    {"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/IBAN", 2, DluznikIban},
    {"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/Othr/Id", 2, DluznikUcet},
    {"Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Nm", 2, DluznikJmeno},
    {"Ntry/NtryDtls/TxDtls/RltdAgts/DbtrAgt/FinInstnId/Othr/Id", 2, DluznikBanka},
    {"Ntry/NtryDtls/TxDtls/RltdAgts/DbtrAgt/FinInstnId/ClrSysMmbId/MmbId", 2, DluznikBankaClen},
};

using UdajeUctu = std::array<std::string, PocetUdajuUctu>;
using UdajePohybu = std::array<std::string, PocetUdajuPohybu>;
using UdajeTransakce = std::array<std::string, PocetUdajuTransakce>;

bool PismenoNeboCislice(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool ZacinaNa(std::string_view s, std::string_view z) {
    return s.substr(0, z.size()) == z;
}

// What the parser would take too long for, found by one walk over the text: a document type
// declaration (its entities can grow a small file into gigabytes; a statement has none) and a
// tag of very many attributes. The reason, or empty.
std::string ProcOdmitnout(std::string_view d) {
    std::size_t i = 0;
    auto preskoc = [&](std::string_view konec) {
        const std::size_t j = d.find(konec, i);
        i = j == std::string_view::npos ? d.size() : j + konec.size();
    };
    while ((i = d.find('<', i)) != std::string_view::npos) {
        const std::string_view zbytek = d.substr(i);
        if (ZacinaNa(zbytek, "<!--")) {
            i += 4;
            preskoc("-->");
        } else if (ZacinaNa(zbytek, "<![CDATA[")) {
            i += 9;
            preskoc("]]>");
        } else if (ZacinaNa(zbytek, "<?")) {
            i += 2;
            preskoc("?>");
        } else if (ZacinaNa(zbytek, "<!")) {
            return "obsahuje definici typu dokumentu (<!DOCTYPE …>), kterou výpis nemá";
        } else {
            ++i;
            std::size_t atributu = 0;
            while (i < d.size() && d[i] != '>' && d[i] != '<') {
                const char c = d[i++];
                if (c == '"' || c == '\'') {
                    preskoc(std::string_view(&c, 1));
                } else if (c == '=' && ++atributu > NejviceAtributu) {
                    return "má element s víc než " + std::to_string(NejviceAtributu) + " atributy";
                }
            }
        }
    }
    return {};
}

// A document that is UTF-8 by its own word: no byte-order mark but UTF-8's, no zero byte at its
// start, and a declaration naming UTF-8 or no encoding.
bool JeUtf8Dokument(std::string_view d) {
    if (ZacinaNa(d, "\xEF\xBB\xBF")) {
        d.remove_prefix(3);
    }
    if (d.size() < 2 || d[0] != '<' || d[1] == '\0') {
        return false;
    }
    if (!ZacinaNa(d, "<?xml")) {
        return true;
    }
    const std::string_view deklarace = d.substr(0, d.find("?>"));
    const std::size_t kodovani = deklarace.find("encoding");
    if (kodovani == std::string_view::npos) {
        return true;
    }
    std::size_t i = deklarace.find_first_of("\"'", kodovani);
    if (i == std::string_view::npos) {
        return false;
    }
    const std::string_view nazev = deklarace.substr(i + 1, 5);
    return nazev.size() == 5 && (nazev[0] == 'U' || nazev[0] == 'u') &&
           (nazev[1] == 'T' || nazev[1] == 't') && (nazev[2] == 'F' || nazev[2] == 'f') &&
           nazev[3] == '-' && nazev[4] == '8' && deklarace.size() > i + 6 &&
           deklarace[i + 6] == deklarace[i];
}

// xs:decimal of at most two decimals in hellers, never negative; nullopt for anything else.
std::optional<std::int64_t> Halere(std::string_view text) {
    text = Orizni(text);
    const std::size_t tecka = text.find('.');
    const std::string_view cela = text.substr(0, tecka);
    std::string_view desetiny =
        tecka == std::string_view::npos ? std::string_view() : text.substr(tecka + 1);
    while (desetiny.size() > 2 && desetiny.back() == '0') {
        desetiny.remove_suffix(1);
    }
    if (cela.empty() || !CisliceNejvyse(cela, 15) || !CisliceNejvyse(desetiny, 2)) {
        return std::nullopt;
    }
    auto h = static_cast<std::int64_t>(HodnotaCislic(cela)) * 100;
    if (!desetiny.empty()) {
        h += static_cast<std::int64_t>(HodnotaCislic(desetiny)) * (desetiny.size() == 1 ? 10 : 1);
    }
    return h;
}

// A symbol written after its mark ("VS", "KS", "SS"), as in "/VS0012/SS/KS0308" or
// "VS:0012": its digits, at most ten; empty when the text has none.
std::string Symbol(std::string_view text, std::string_view znacka) {
    for (std::size_t i = text.find(znacka); i != std::string_view::npos;
         i = text.find(znacka, i + 1)) {
        const bool naZacatku = i == 0 || !PismenoNeboCislice(text[i - 1]);
        if (!naZacatku) {
            continue;
        }
        std::size_t j = i + znacka.size();
        while (j < text.size() && (text[j] == ':' || text[j] == ' ')) {
            ++j;
        }
        std::size_t k = j;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            ++k;
        }
        if (k - j <= 10 && (k == text.size() || !PismenoNeboCislice(text[k]))) {
            return std::string(text.substr(j, k - j));
        }
    }
    return {};
}

struct Sber {
    std::string kdo;
    VypisUctu vypis;
    std::string chybaObsahu; // the first fault of the content, with where it is
    std::string koren;       // the root element when it is no statement
    ChybaParseru chyba;

    std::string cesta; // the elements below Stmt, "Ntry/Amt"
    std::vector<std::size_t> delky;
    int hloubka = 0;
    int hloubkaStmt = 0;
    std::string* cil = nullptr;
    int hloubkaCile = 0;

    UdajeUctu ucet;
    std::size_t indexUctu = 0;
    bool vPohybu = false;
    UdajePohybu pohyb;
    std::string menaPohybu;
    std::size_t cisloPohybu = 0;
    int radekPohybu = 0;
    std::vector<UdajeTransakce> transakce;

    void Selhani(xmlParserCtxtPtr k, std::string proc) {
        if (chybaObsahu.empty()) {
            chybaObsahu = std::move(proc);
        }
        xmlStopParser(k);
    }

    // Long on purpose: one case per element of the statement the reader takes.
    // NOLINTNEXTLINE(readability-function-size)
    void Zacatek(xmlParserCtxtPtr k, std::string_view jmeno, std::string_view prostor,
                 std::string_view mena) {
        ++hloubka;
        if (hloubka == 1) {
            if (jmeno != "Document" || !ZacinaNa(prostor, ProstorCamt053)) {
                koren = prostor.empty() ? std::string(jmeno)
                                        : "{" + std::string(prostor) + "}" + std::string(jmeno);
                xmlStopParser(k);
            }
            return;
        }
        if (hloubka == 3 && jmeno == "Stmt" && cesta.empty() && hloubkaStmt == 0) {
            hloubkaStmt = hloubka;
            ucet = {};
            indexUctu = vypis.ucty.size();
            vypis.ucty.emplace_back();
            return;
        }
        if (hloubkaStmt == 0) {
            return;
        }
        delky.push_back(cesta.size());
        if (!cesta.empty()) {
            cesta += '/';
        }
        cesta += jmeno;
        if (cil || delky.size() > 12) {
            return; // inside a value, or deeper than any value read
        }
        if (cesta == "Ntry") {
            vPohybu = true;
            pohyb = {};
            menaPohybu.clear();
            transakce.clear();
            ++cisloPohybu;
            radekPohybu = xmlSAX2GetLineNumber(k);
            return;
        }
        if (cesta == "Ntry/NtryDtls/TxDtls") {
            if (transakce.size() >= NejviceTransakci) {
                Selhani(k, "položka výpisu na řádku " + std::to_string(radekPohybu) +
                               " má víc než " + std::to_string(NejviceTransakci) + " transakcí");
                return;
            }
            transakce.emplace_back();
            return;
        }
        for (const Misto& m : Mista) {
            if (m.cesta != cesta) {
                continue;
            }
            const auto u = static_cast<std::size_t>(m.udaj);
            if (m.uroven == 0) {
                cil = &ucet[u];
            } else if (m.uroven == 1 && vPohybu) {
                cil = &pohyb[u];
                if (u == Castka) {
                    menaPohybu = std::string(mena.substr(0, 8));
                }
            } else if (m.uroven == 2 && vPohybu && !transakce.empty()) {
                cil = &transakce.back()[u];
            }
            if (cil) {
                cil->clear();
                hloubkaCile = hloubka;
            }
            break;
        }
    }

    void Konec(xmlParserCtxtPtr k) {
        if (cil && hloubka == hloubkaCile) {
            cil = nullptr;
        }
        if (hloubkaStmt != 0 && hloubka == hloubkaStmt) {
            KonecUctu(k);
            hloubkaStmt = 0;
        } else if (hloubkaStmt != 0 && hloubka > hloubkaStmt && !delky.empty()) {
            if (cesta == "Ntry") {
                KonecPohybu(k);
                vPohybu = false;
            }
            cesta.resize(delky.back());
            delky.pop_back();
        }
        --hloubka;
    }

    void Text(xmlParserCtxtPtr k, std::string_view text) {
        if (!cil || hloubka != hloubkaCile) {
            return;
        }
        if (cil->size() + text.size() > NejdelsiUdaj) {
            Selhani(k, "údaj na řádku " + std::to_string(xmlSAX2GetLineNumber(k)) +
                           " je delší než " + std::to_string(NejdelsiUdaj) + " znaků");
            return;
        }
        cil->append(text);
    }

    // "2026-12-03" or a time on that day.
    static std::optional<Datum> Den(std::string_view text) {
        text = Orizni(text);
        return CtiDatumIso(text.substr(0, 10));
    }

    void KonecUctu(xmlParserCtxtPtr k) {
        UcetVypisu& u = vypis.ucty[indexUctu];
        std::string chyba;
        if (!Orizni(ucet[UcetIban]).empty()) {
            const auto z = UcetZIban(Orizni(ucet[UcetIban]), chyba);
            if (!z) {
                return Selhani(k, "účet výpisu „" + TextDoZpravy(ucet[UcetIban]) +
                                      "“ není český IBAN: " + chyba);
            }
            u.ucet = z->ucet;
            u.kodBanky = z->kodBanky;
        } else {
            std::string banka;
            u.ucet = Ucet(ucet[UcetJiny], banka).value_or("");
            u.kodBanky = banka;
        }
        if (u.ucet.empty()) {
            return Selhani(k, "výpis neuvádí číslo účtu, nebo ho neuvádí jako český účet");
        }
        u.od = Den(ucet[Od]);
        u.do_ = Den(ucet[Do]);
    }

    // An account as Othr/Id gives it ("19-2000145399", "2000145399/0800", 16 digits); the bank
    // code after "/" into `banka`.
    static std::optional<std::string> Ucet(std::string_view text, std::string& banka) {
        text = Orizni(text);
        if (const auto lomitko = text.find('/'); lomitko != std::string_view::npos) {
            const std::string_view kod = Orizni(text.substr(lomitko + 1));
            if (CisliceNejvyse(kod, 4) && !kod.empty()) {
                banka = std::string(4 - kod.size(), '0') + std::string(kod);
            }
            text = Orizni(text.substr(0, lomitko));
        }
        return KratkyUcet(text);
    }

    static std::string KodBanky(std::string_view a, std::string_view b) {
        for (std::string_view t : {Orizni(a), Orizni(b)}) {
            if (!t.empty() && CisliceNejvyse(t, 4)) {
                return std::string(4 - t.size(), '0') + std::string(t);
            }
        }
        return {};
    }

    // Long on purpose: the items of one transaction checked and kept together.
    // NOLINTNEXTLINE(readability-function-size)
    void KonecPohybu(xmlParserCtxtPtr k) {
        const std::string misto = "položka výpisu na řádku " + std::to_string(radekPohybu);
        const std::string_view stav = Orizni(pohyb[Stav]);
        if (!stav.empty() && stav != "BOOK") {
            return; // not booked: no movement yet
        }
        const std::string_view smer = Orizni(pohyb[Smer]);
        if (smer != "DBIT" && smer != "CRDT") {
            return Selhani(k,
                           misto + ": CdtDbtInd „" + TextDoZpravy(smer) + "“ není DBIT ani CRDT");
        }
        const bool debet = smer == "DBIT";
        const std::string_view storno = Orizni(pohyb[Storno]);
        const bool jeStorno = storno == "true" || storno == "1";
        auto den = Den(pohyb[Zauctovano]);
        if (!den) {
            den = Den(pohyb[ZauctovanoCas]);
        }
        if (!den) {
            den = Den(pohyb[Valuta]);
        }
        if (!den) {
            return Selhani(k, misto + ": chybí datum zaúčtování (BookgDt) nebo není ve tvaru "
                                      "RRRR-MM-DD");
        }
        const auto castka = Halere(pohyb[Castka]);
        if (!castka) {
            return Selhani(k, misto + ": částka „" + TextDoZpravy(pohyb[Castka]) +
                                  "“ není nezáporné číslo se dvěma desetinnými místy");
        }
        if (transakce.empty()) {
            transakce.emplace_back();
        }
        // Several transactions in one entry: each is a movement of its own amount.
        const bool poTransakcich = transakce.size() > 1;
        for (const UdajeTransakce& t : transakce) {
            if (vypis.pohyby.size() >= NejvicePohybu) {
                return Selhani(k, "výpis má víc než " + std::to_string(NejvicePohybu) + " pohybů");
            }
            PohybVypisu p;
            p.ucet = indexUctu;
            p.misto = cisloPohybu;
            p.druh = debet ? (jeStorno ? DruhPohybu::StornoDebetu : DruhPohybu::Debet)
                           : (jeStorno ? DruhPohybu::StornoKreditu : DruhPohybu::Kredit);
            p.halere = *castka;
            if (poTransakcich) {
                const auto c = Halere(t[TxCastka]);
                if (!c) {
                    return Selhani(k, misto + ": transakce nemá částku (TxAmt)");
                }
                p.halere = *c;
            }
            p.zauctovano = *den;
            p.mena = menaPohybu.empty() ? "CZK" : menaPohybu;
            p.reference = std::string(Orizni(
                !Orizni(pohyb[ReferenceBanky]).empty() ? pohyb[ReferenceBanky] : pohyb[Reference]));
            // The counterparty: whom a debit paid, who paid a credit.
            const int iban = debet ? VeritelIban : DluznikIban;
            const int ucetStrany = debet ? VeritelUcet : DluznikUcet;
            std::string banka = debet ? KodBanky(t[VeritelBanka], t[VeritelBankaClen])
                                      : KodBanky(t[DluznikBanka], t[DluznikBankaClen]);
            if (!Orizni(t[iban]).empty()) {
                std::string chyba;
                if (const auto z = UcetZIban(Orizni(t[iban]), chyba)) {
                    p.protiucet = z->ucet;
                    banka = z->kodBanky;
                } else {
                    p.protiucet = std::string(Orizni(t[iban])); // a foreign account
                    banka.clear();
                }
            } else if (!Orizni(t[ucetStrany]).empty()) {
                std::string kod;
                p.protiucet = Ucet(t[ucetStrany], kod).value_or(std::string(Orizni(t[ucetStrany])));
                if (!kod.empty()) {
                    banka = kod;
                }
            }
            p.kodBanky = banka;
            for (const std::string* zdroj : {&t[EndToEnd], &t[Instrukce]}) {
                if (p.vs.empty()) {
                    p.vs = Symbol(*zdroj, "VS");
                }
                if (p.ks.empty()) {
                    p.ks = Symbol(*zdroj, "KS");
                }
                if (p.ss.empty()) {
                    p.ss = Symbol(*zdroj, "SS");
                }
            }
            if (p.vs.empty()) {
                // A creditor's reference of digits alone is the variable symbol.
                std::string_view ref = Orizni(t[ReferenceVeritele]);
                if (ZacinaNa(ref, "VS")) {
                    ref =
                        Orizni(ref.substr(ref.find_first_of("0123456789") == std::string_view::npos
                                              ? ref.size()
                                              : ref.find_first_of("0123456789")));
                }
                if (!ref.empty() && CisliceNejvyse(ref, 10)) {
                    p.vs = std::string(ref);
                }
            }
            p.popis = std::string(Orizni(debet ? t[VeritelJmeno] : t[DluznikJmeno]));
            if (p.popis.empty()) {
                p.popis = std::string(Orizni(t[Zprava]));
            }
            vypis.pohyby.push_back(std::move(p));
        }
    }
};

Sber& Sberac(void* k) {
    return *static_cast<Sber*>(static_cast<xmlParserCtxtPtr>(k)->_private);
}

std::string_view Text(const xmlChar* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

void ZacatekElementu(void* k, const xmlChar* jmeno, const xmlChar*, const xmlChar* prostor, int,
                     const xmlChar**, int pocetAtributu, int, const xmlChar** atributy) {
    // The currency of an amount is its attribute Ccy.
    std::string_view mena;
    for (int i = 0; i < pocetAtributu; ++i) {
        const xmlChar** a = atributy + std::ptrdiff_t{5} * i;
        if (Text(a[0]) == "Ccy" && a[3] && a[4] && a[4] >= a[3]) {
            mena = std::string_view(reinterpret_cast<const char*>(a[3]),
                                    static_cast<std::size_t>(a[4] - a[3]));
        }
    }
    Sberac(k).Zacatek(static_cast<xmlParserCtxtPtr>(k), Text(jmeno), Text(prostor), mena);
}

void KonecElementu(void* k, const xmlChar*, const xmlChar*, const xmlChar*) {
    Sberac(k).Konec(static_cast<xmlParserCtxtPtr>(k));
}

void Znaky(void* k, const xmlChar* znaky, int delka) {
    Sberac(k).Text(static_cast<xmlParserCtxtPtr>(k),
                   std::string_view(reinterpret_cast<const char*>(znaky),
                                    static_cast<std::size_t>(std::max(delka, 0))));
}

void ZachytChybu(void* k, xmlErrorPtr e) {
    Sberac(k).chyba.Zachyt(e);
}

} // namespace

// Long on purpose: the parser's set-up, run and errors share the parser's state.
// NOLINTNEXTLINE(readability-function-size)
VypisUctu VypisXMLZBajtu(std::string_view bajty, const std::string& nazev) {
    const std::string kdo = "Výpis „" + nazev + "“";
    if (bajty.find('\0') != std::string_view::npos && bajty.substr(0, 2) != "\xFF\xFE" &&
        bajty.substr(0, 2) != "\xFE\xFF") {
        throw Chyba(kdo + " není výpis XML: obsahuje nulové bajty.");
    }
    // A document in UTF-8 (as banks write it) goes to the parser as it is; any other encoding is
    // turned into UTF-8 first.
    std::string prevedeny;
    std::string_view text = bajty;
    if (!JeUtf8Dokument(bajty)) {
        prevedeny = XMLDoUtf8(bajty, kdo);
        text = prevedeny;
    } else if (ZacinaNa(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (const std::string proc = ProcOdmitnout(text); !proc.empty()) {
        throw Chyba(kdo + " nelze načíst: " + proc + ".");
    }
    PripravKnihovnuXML();
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw Chyba(kdo + " nelze načíst: nedostatek paměti.");
    }
    // Pushed to the parser in pieces: a document of tens of megabytes given whole is moved
    // within the library's buffer again and again.
    const std::size_t zacatek = std::min<std::size_t>(text.size(), 4);
    KontextXML k(xmlCreatePushParserCtxt(nullptr, nullptr, text.data(), static_cast<int>(zacatek),
                                         nazev.c_str()));
    if (!k) {
        throw Chyba(kdo + " nelze načíst: nedostatek paměti.");
    }
    JenUdalosti(*k, ZacatekElementu, KonecElementu, Znaky, ZachytChybu);
    Sber sber;
    sber.kdo = kdo;
    sber.vypis.soubor = nazev;
    k->_private = &sber;
    // The text is UTF-8 already: the encoding the declaration names is not the text's.
    xmlCtxtUseOptions(k.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                                   XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    constexpr std::size_t Kus = std::size_t{64} << 10;
    for (std::size_t od = zacatek; od < text.size() && !k->disableSAX; od += Kus) {
        const std::size_t n = std::min(Kus, text.size() - od);
        xmlParseChunk(k.get(), text.data() + od, static_cast<int>(n), 0);
    }
    xmlParseChunk(k.get(), nullptr, 0, 1);
    if (!sber.koren.empty()) {
        throw Chyba(kdo +
                    " není výpis ve formátu XML České bankovní asociace: jeho kořenový "
                    "element je „" +
                    TextDoZpravy(sber.koren) + "“, ne Document výpisu camt.053.");
    }
    if (!sber.chybaObsahu.empty()) {
        throw Chyba(kdo + " nelze načíst: " + sber.chybaObsahu + ".");
    }
    if (!k->wellFormed || sber.chyba.nastala) {
        throw Chyba(
            kdo + " není platný dokument XML" +
            (sber.chyba.radek > 0 ? ", řádek " + std::to_string(sber.chyba.radek) : std::string()) +
            ": chyba syntaxe (" +
            TextDoZpravy(sber.chyba.nastala ? sber.chyba.zprava : "neznámá chyba", 200) + ").");
    }
    if (sber.vypis.ucty.empty()) {
        throw Chyba(kdo + " neobsahuje žádný výpis (element Stmt).");
    }
    return std::move(sber.vypis);
}

} // namespace halvek
