#include "core/orders/isdoc_reader.h"

#include "core/checks/account.h"
#include "core/checks/iban.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/xml_decoding.h"
#include "core/orders/xml_sax.h"
#include "core/text/amount_hellers.h"
#include "core/text/clearing_set.h"
#include "core/text/digits.h"
#include "core/text/message_text.h"
#include "core/text/number_format.h"
#include "core/text/text_trim.h"
#include "core/text/utf8.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace halvek {

std::size_t testovaci::NejvetsiDokument = std::size_t{64} << 20;

namespace {

constexpr std::string_view JmennyProstor = "http://isdoc.cz/namespace/2013";

// An archive holds the invoice and its attachments; larger than this it is no invoice.
constexpr std::size_t NejvetsiArchiv = std::size_t{128} << 20;
// XML and its kin pack tens of times smaller; a hundred times and more over a megabyte is
// what a zip bomb is made of.
constexpr std::uint64_t NejvetsiPomerKomprese = 100;
constexpr std::uint64_t PomerOd = std::uint64_t{1} << 20;
constexpr std::size_t NejviceClenu = 100000;
// The library checks each attribute of a start tag against all the others before it (see
// xml_reader.cpp): a tag of many of them costs quadratic time. No element of an invoice has
// more than a few.
constexpr std::size_t NejviceAtributu = 1000;
// Each prefixed name is looked up through all the namespaces in scope; an invoice declares a few.
constexpr std::size_t NejviceProstoru = 100;
// No value an order takes from an invoice is longer.
constexpr std::size_t NejdelsiUdaj = std::size_t{64} << 10;
// Payments of one invoice kept; more are not read.
constexpr std::size_t NejvicePlateb = 100;

std::string VMegabajtech(std::size_t bajtu) {
    return std::to_string(bajtu >> 20) + " MB";
}

bool ZacinaNa(std::string_view s, std::string_view zacatek) {
    return s.substr(0, zacatek.size()) == zacatek;
}

// The first line of the bytes before `pozice`, counted from 1.
int RadekNa(std::string_view d, std::size_t pozice) {
    return 1 + static_cast<int>(std::count(
                   d.begin(), d.begin() + static_cast<std::ptrdiff_t>(std::min(pozice, d.size())),
                   '\n'));
}

// Whether the attribute whose "=" is at `rovnitko` declares a namespace ("xmlns", "xmlns:p").
// Walks back over its name only, so every byte is walked back at most once.
bool JeDeklaraceProstoru(std::string_view d, std::size_t rovnitko) {
    std::size_t konec = rovnitko;
    while (konec > 0 && JePrazdnyZnak(d[konec - 1])) {
        --konec;
    }
    std::size_t zacatek = konec;
    while (zacatek > 0 && !JePrazdnyZnak(d[zacatek - 1]) && d[zacatek - 1] != '"' &&
           d[zacatek - 1] != '\'' && d[zacatek - 1] != '<') {
        --zacatek;
    }
    const std::string_view jmeno = d.substr(zacatek, konec - zacatek);
    return jmeno == "xmlns" || ZacinaNa(jmeno, "xmlns:");
}

// What the parser would take too long or too much memory for, found by walking the bytes once
// before it starts: a document type declaration (its entities can grow a small file into
// gigabytes; an invoice never has one), a start tag of too many attributes, and too many
// namespaces (each prefixed name is looked up through all those in scope). `d` is the document
// in UTF-8. The reason, or empty.
std::string ProcOdmitnout(std::string_view d) {
    std::size_t i = ZacinaNa(d, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < d.size() && JePrazdnyZnak(d[i])) {
        ++i;
    }
    if (i == d.size()) {
        return "je prázdný";
    }
    if (d[i] != '<') {
        return "nezačíná značkou XML";
    }
    std::size_t deklaraci = 0;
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
            return "obsahuje na řádku " + std::to_string(RadekNa(d, i)) +
                   " definici typu dokumentu (<!DOCTYPE …>), kterou faktura ISDOC nemá";
        } else if (ZacinaNa(zbytek, "</")) {
            i += 2;
        } else {
            const std::size_t zacatek = i++;
            std::size_t atributu = 0;
            while (i < d.size() && d[i] != '>' && d[i] != '<') {
                const char c = d[i++];
                if (c == '"' || c == '\'') {
                    preskoc(std::string_view(&c, 1));
                } else if (c == '=') {
                    if (++atributu > NejviceAtributu) {
                        return "má na řádku " + std::to_string(RadekNa(d, zacatek)) +
                               " element s víc než " + std::to_string(NejviceAtributu) +
                               " atributy";
                    }
                    if (JeDeklaraceProstoru(d, i - 1) && ++deklaraci > NejviceProstoru) {
                        return "deklaruje víc než " + std::to_string(NejviceProstoru) +
                               " jmenných prostorů (řádek " + std::to_string(RadekNa(d, i)) + ")";
                    }
                }
            }
        }
    }
    return {};
}

// Where a value the order needs lies, under the root element Invoice.
enum Udaj : int {
    TypDokladu,
    CisloFaktury,
    MistniMena,
    CiziMena,
    Dodavatel,
    KZaplaceni,
    PocetUdaju,
};

// The same under each PaymentMeans/Payment.
enum UdajPlatby : int {
    Castka,
    Zpusob,
    Splatnost,
    Ucet,
    KodBanky,
    Iban,
    Vs,
    Ks,
    Ss,
    PocetUdajuPlatby,
};

struct Cesta {
    std::string_view cesta;
    bool platby;
    int udaj;
};

const Cesta Cesty[] = {
    {"DocumentType", false, TypDokladu},
    {"ID", false, CisloFaktury},
    {"LocalCurrencyCode", false, MistniMena},
    {"ForeignCurrencyCode", false, CiziMena},
    {"AccountingSupplierParty/Party/PartyName/Name", false, Dodavatel},
    {"LegalMonetaryTotal/PayableAmount", false, KZaplaceni},
    {"PaymentMeans/Payment/PaidAmount", true, Castka},
    {"PaymentMeans/Payment/PaymentMeansCode", true, Zpusob},
    {"PaymentMeans/Payment/Details/PaymentDueDate", true, Splatnost},
    {"PaymentMeans/Payment/Details/ID", true, Ucet},
    {"PaymentMeans/Payment/Details/BankCode", true, KodBanky},
    {"PaymentMeans/Payment/Details/IBAN", true, Iban},
    {"PaymentMeans/Payment/Details/VariableSymbol", true, Vs},
    {"PaymentMeans/Payment/Details/ConstantSymbol", true, Ks},
    {"PaymentMeans/Payment/Details/SpecificSymbol", true, Ss},
};
constexpr int NejhlubsiCesta = 5; // Invoice and four below it

struct Platba {
    std::array<std::string, PocetUdajuPlatby> udaje;
    std::array<bool, PocetUdajuPlatby> nalezeno{};
};

// Follows the parser's events and keeps only the values above, each the first of its place.
struct Sber {
    std::array<std::string, PocetUdaju> udaje;
    std::array<bool, PocetUdaju> nalezeno{};
    std::vector<Platba> platby;
    std::size_t videnoPlateb = 0;

    std::string koren; // the root element as found, when it is not an ISDOC invoice
    std::string prekroceno;
    ChybaParseru chyba;

    int hloubka = 0;
    std::array<std::string_view, NejhlubsiCesta + 1> jmena; // of the ISDOC elements above
    std::string* cil = nullptr;                             // the value whose element is open
    int hloubkaCile = 0;

    void Zacatek(xmlParserCtxtPtr k, std::string_view jmeno, std::string_view prostor) {
        ++hloubka;
        if (hloubka == 1) {
            if (jmeno != "Invoice" || prostor != JmennyProstor) {
                koren = prostor.empty() ? std::string(jmeno)
                                        : "{" + std::string(prostor) + "}" + std::string(jmeno);
                xmlStopParser(k);
            }
            return;
        }
        if (hloubka > NejhlubsiCesta || cil) {
            return;
        }
        // Names live in the parser's dictionary as long as the parser does.
        jmena[static_cast<std::size_t>(hloubka)] = prostor == JmennyProstor ? jmeno : "";
        std::string cesta;
        for (int i = 2; i <= hloubka; ++i) {
            const std::string_view j = jmena[static_cast<std::size_t>(i)];
            if (j.empty()) {
                return; // under an element of another namespace (Extensions, a signature)
            }
            if (i > 2) {
                cesta += '/';
            }
            cesta += j;
        }
        if (cesta == "PaymentMeans/Payment") {
            if (++videnoPlateb <= NejvicePlateb) {
                platby.emplace_back();
            }
            return;
        }
        for (const Cesta& c : Cesty) {
            if (c.cesta != cesta) {
                continue;
            }
            const auto u = static_cast<std::size_t>(c.udaj);
            if (!c.platby && !nalezeno[u]) {
                nalezeno[u] = true;
                cil = &udaje[u];
            } else if (c.platby && videnoPlateb <= NejvicePlateb && !platby.empty() &&
                       !platby.back().nalezeno[u]) {
                platby.back().nalezeno[u] = true;
                cil = &platby.back().udaje[u];
            }
            hloubkaCile = hloubka;
            break;
        }
    }

    void Konec() {
        if (cil && hloubka == hloubkaCile) {
            cil = nullptr;
        }
        --hloubka;
    }

    void Text(xmlParserCtxtPtr k, std::string_view text) {
        if (!cil || hloubka != hloubkaCile) {
            return;
        }
        if (cil->size() + text.size() > NejdelsiUdaj) {
            prekroceno = "údaj na řádku " + std::to_string(k->input ? k->input->line : 0) +
                         " je delší než " + std::to_string(NejdelsiUdaj >> 10) + " kB";
            xmlStopParser(k);
            return;
        }
        cil->append(text);
    }
};

Sber& Stav(void* k) {
    return *static_cast<Sber*>(static_cast<xmlParserCtxtPtr>(k)->_private);
}

std::string_view Text(const xmlChar* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

void ZacatekElementu(void* k, const xmlChar* jmeno, const xmlChar*, const xmlChar* prostor, int,
                     const xmlChar**, int, int, const xmlChar**) {
    Stav(k).Zacatek(static_cast<xmlParserCtxtPtr>(k), Text(jmeno), Text(prostor));
}

void KonecElementu(void* k, const xmlChar*, const xmlChar*, const xmlChar*) {
    Stav(k).Konec();
}

void Znaky(void* k, const xmlChar* znaky, int delka) {
    Stav(k).Text(static_cast<xmlParserCtxtPtr>(k),
                 std::string_view(reinterpret_cast<const char*>(znaky),
                                  static_cast<std::size_t>(std::max(delka, 0))));
}

void ZachytChybu(void* k, xmlErrorPtr e) {
    Stav(k).chyba.Zachyt(e);
}

// The values of the invoice; throws Chyba beginning with `kdo` for what is no ISDOC invoice.
Sber CtiDokument(std::string_view bajty, const std::string& kdo) {
    if (bajty.find('\0') != std::string_view::npos) {
        throw Chyba(kdo + " není faktura ISDOC: není text v kódování UTF-8 (obsahuje nulové "
                          "bajty).");
    }
    // The walk below and the parser read the same text, whatever the document's encoding: in
    // EBCDIC its tags and a type declaration would pass a walk over its bytes unseen.
    const std::string text = XMLDoUtf8(bajty, kdo);
    const std::string_view d = text;
    if (const std::string proc = ProcOdmitnout(d); !proc.empty()) {
        throw Chyba(kdo + " není faktura ISDOC: " + proc + ".");
    }
    PripravKnihovnuXML();
    KontextXML k(xmlNewParserCtxt());
    if (!k || d.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw Chyba(kdo + " nelze načíst: nedostatek paměti.");
    }
    JenUdalosti(*k, ZacatekElementu, KonecElementu, Znaky, ZachytChybu);
    Sber sber;
    k->_private = &sber;
    xmlCtxtReadMemory(k.get(), d.data(), static_cast<int>(d.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                          XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    if (!sber.koren.empty()) {
        throw Chyba(kdo + " není faktura ISDOC: jeho kořenový element je „" +
                    TextDoZpravy(sber.koren) + "“, ne Invoice ze jmenného prostoru " +
                    std::string(JmennyProstor) + ".");
    }
    if (!sber.prekroceno.empty()) {
        throw Chyba(kdo + " nelze načíst: " + sber.prekroceno + ".");
    }
    if (!k->wellFormed || sber.chyba.nastala) {
        std::string kde;
        if (sber.chyba.radek > 0) {
            kde = ", řádek " + std::to_string(sber.chyba.radek);
            if (sber.chyba.sloupec > 0) {
                kde += ", sloupec " + std::to_string(sber.chyba.sloupec);
            }
        }
        throw Chyba(kdo + " není platný dokument XML" + kde + ": chyba syntaxe (" +
                    TextDoZpravy(sber.chyba.nastala ? sber.chyba.zprava : "neznámá chyba", 200) +
                    "). Opravte soubor, nebo vyberte jiný.");
    }
    return sber;
}

// xs:decimal ("-1234.5", blanks around) in hellers; nullopt for anything else, more than two
// decimals other than zeros, or more than 15 integer digits.
std::optional<std::int64_t> Halere(std::string_view text) {
    text = Orizni(text);
    bool zaporne = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        zaporne = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t tecka = text.find('.');
    const std::string_view cela = text.substr(0, tecka);
    std::string_view desetiny =
        tecka == std::string_view::npos ? std::string_view() : text.substr(tecka + 1);
    while (desetiny.size() > 2 && desetiny.back() == '0') {
        desetiny.remove_suffix(1);
    }
    if ((cela.empty() && desetiny.empty()) || !JenCislice(cela) || !JenCislice(desetiny) ||
        desetiny.size() > 2 || cela.size() > 15) {
        return std::nullopt;
    }
    const std::int64_t h = HalereZCislic(cela, desetiny);
    return zaporne ? -h : h;
}

const char* NazevTypu(std::string_view typ) {
    static const std::pair<std::string_view, const char*> nazvy[] = {
        {"2", "opravný daňový doklad (dobropis)"},
        {"3", "opravný daňový doklad (vrubopis)"},
        {"4", "zálohová faktura (nedaňový zálohový list)"},
        {"5", "daňový doklad při přijetí platby (daňový zálohový list)"},
        {"6", "dobropis daňového zálohového listu"},
        {"7", "zjednodušený daňový doklad"},
    };
    for (const auto& [kod, nazev] : nazvy) {
        if (kod == typ) {
            return nazev;
        }
    }
    return nullptr;
}

const char* NazevZpusobu(std::string_view kod) {
    static const std::pair<std::string_view, const char*> nazvy[] = {
        {"10", "v hotovosti"}, {"20", "šekem"},   {"31", "převodem"}, {"42", "převodem"},
        {"48", "kartou"},      {"49", "inkasem"}, {"50", "dobírkou"}, {"97", "zápočtem"},
    };
    for (const auto& [k, nazev] : nazvy) {
        if (k == kod) {
            return nazev;
        }
    }
    return nullptr;
}

// The codes of the ways to pay (ISDOC 6.0.2): 42 is a transfer to the account, still to be
// made; 31 ("uskutečněná kreditní transakce") a credit transfer already made.
constexpr std::string_view PrevodNaUcet = "42";
constexpr std::string_view UskutecnenyPrevod = "31";

bool MaUcet(const Platba& p) {
    return (!Orizni(p.udaje[Ucet]).empty() && !Orizni(p.udaje[KodBanky]).empty()) ||
           !Orizni(p.udaje[Iban]).empty();
}

std::optional<Datum> CtiSplatnost(std::string_view text) {
    // xs:date may carry a time zone after the day ("2025-06-10+02:00", "2025-06-10Z").
    text = Orizni(text);
    return CtiDatumIso(text.substr(0, 10));
}

// The account a transfer goes to: its number and bank code, or the Czech IBAN. When both are
// given they must be the same account; a payment to one or the other is for the supplier to
// settle, not for the program to choose.
std::pair<std::string, std::string> UcetPlatby(const Platba& p, const std::string& faktura) {
    const std::string_view ucet = Orizni(p.udaje[Ucet]);
    const std::string_view kod = Orizni(p.udaje[KodBanky]);
    const std::string_view iban = Orizni(p.udaje[Iban]);
    if (iban.empty()) {
        return {std::string(ucet), std::string(kod)};
    }
    std::string chyba;
    const std::optional<UcetZIbanu> zIbanu = UcetZIban(iban, chyba);
    const std::string oba =
        (ucet.empty() ? std::string()
                      : "číslo účtu „" + TextDoZpravy(ucet) +
                            (kod.empty() ? "" : "/" + TextDoZpravy(kod)) + "“ a ");
    if (!zIbanu) {
        throw Chyba(faktura + ": " + (ucet.empty() ? "" : oba) + chyba + ".");
    }
    if (ucet.empty()) {
        return {zIbanu->ucet, zIbanu->kodBanky};
    }
    const std::optional<CastiUctu> casti = RozlozUcet(ucet);
    const bool souhlasi = casti && casti == RozlozUcet(zIbanu->ucet) &&
                          (kod.empty() || (CisliceNejvyse(kod, 4) &&
                                           HodnotaCislic(kod) == HodnotaCislic(zIbanu->kodBanky)));
    if (!souhlasi) {
        throw Chyba(faktura + ": " + oba + "IBAN „" + TextDoZpravy(iban) +
                    "“ platby se neshodují (IBAN je účet " + zIbanu->ucet + "/" + zIbanu->kodBanky +
                    "). Ověřte u dodavatele, na který účet platit.");
    }
    return {std::string(ucet), kod.empty() ? zIbanu->kodBanky : std::string(kod)};
}

// Text as the message field carries it, on one line without runs of spaces.
std::string DoZpravy(std::string_view text) {
    return JednimRadkem(ZnakyZpravy(text));
}

} // namespace

std::string ZpravaFaktury(std::string_view cisloFaktury, std::string_view jmeno) {
    const std::string cislo = DoZpravy(cisloFaktury);
    std::string zprava = cislo.empty() ? std::string("Faktura") : "Faktura " + cislo;
    if (PocetZnaku(zprava) > DelkaZpravy && !cislo.empty()) {
        zprava = cislo; // the number is what the supplier looks for
    }
    const std::string dodavatel = DoZpravy(jmeno);
    std::string_view zbytek = dodavatel;
    std::string oddelovac = ", ";
    while (!zbytek.empty()) {
        const std::size_t mezera = zbytek.find(' ');
        const std::string_view slovo = zbytek.substr(0, mezera);
        if (PocetZnaku(zprava) + PocetZnaku(oddelovac) + PocetZnaku(slovo) > DelkaZpravy) {
            break;
        }
        zprava += oddelovac;
        zprava += slovo;
        oddelovac = " ";
        zbytek = mezera == std::string_view::npos ? std::string_view() : zbytek.substr(mezera + 1);
    }
    return zprava;
}

namespace {

// Long on purpose: the invoice's elements in the document's order, each rule beside its element.
// NOLINTNEXTLINE(readability-function-size)
FakturaISDOC FakturaZDokumentu(std::string_view d, const std::string& kdo) {
    const Sber s = CtiDokument(d, kdo);
    const std::string cislo = JednimRadkem(s.udaje[CisloFaktury]);
    const std::string faktura =
        kdo + ": faktura" + (cislo.empty() ? "" : " " + TextDoZpravy(cislo));

    const std::string_view typ = Orizni(s.udaje[TypDokladu]);
    if (typ.empty()) {
        throw Chyba(kdo + " není faktura ISDOC: neuvádí typ dokladu (DocumentType).");
    }
    // Documents that ask for a payment: an invoice, a debit note, a proforma invoice and a
    // simplified invoice. A credit note and the documents of a payment received ask for none.
    if (typ != "1" && typ != "3" && typ != "4" && typ != "7") {
        const char* nazev = NazevTypu(typ);
        throw Chyba(kdo + " je doklad ISDOC typu „" + TextDoZpravy(typ) + "“" +
                    (nazev ? ", " + std::string(nazev) : std::string()) +
                    ", ne faktura k zaplacení: příkaz k úhradě z něj nevznikne.");
    }
    const std::string_view mena = Orizni(s.udaje[MistniMena]);
    const std::string_view ciziMena = Orizni(s.udaje[CiziMena]);
    if (mena != "CZK" || !ciziMena.empty()) {
        throw Chyba(
            faktura + " je v měně " +
            TextDoZpravy(ciziMena.empty() ? (mena.empty() ? "(neuvedena)" : mena) : ciziMena) +
            "; ABO nese jen platby v korunách (CZK).");
    }
    if (!s.nalezeno[KZaplaceni]) {
        throw Chyba(faktura + " neuvádí částku k zaplacení (LegalMonetaryTotal/PayableAmount).");
    }
    const std::optional<std::int64_t> halere = Halere(s.udaje[KZaplaceni]);
    if (!halere) {
        throw Chyba(faktura + ": částka k zaplacení „" + TextDoZpravy(Orizni(s.udaje[KZaplaceni])) +
                    "“ není číslo s nejvýše dvěma desetinnými místy.");
    }

    FakturaISDOC vysledek;
    if (*halere <= 0) {
        vysledek.upozorneni.push_back(faktura + " je už zaplacena (k zaplacení " +
                                      CastkaZHaleru(*halere) + " Kč): příkaz z ní nevznikl.");
        return vysledek;
    }
    const bool jedinaPlatba = s.platby.size() == 1;
    std::int64_t prevodem = 0; // of the orders
    std::int64_t vsech = 0;    // of all the payments that state their amount
    bool castkyVsech = true;
    bool uskutecneny = false;
    std::string jinak;
    const std::string zprava = ZpravaFaktury(cislo, JednimRadkem(s.udaje[Dodavatel]));
    for (const Platba& p : s.platby) {
        const std::string_view zpusob = Orizni(p.udaje[Zpusob]);
        const std::optional<std::int64_t> castka = Halere(p.udaje[Castka]);
        if (castka) {
            vsech += *castka;
        } else {
            castkyVsech = false;
        }
        if (zpusob == UskutecnenyPrevod) {
            uskutecneny = true;
            vysledek.upozorneni.push_back(
                faktura + ": platba" +
                (castka ? " " + CastkaZHaleru(*castka) + " Kč" : std::string()) +
                " je převod už uskutečněný (PaymentMeansCode 31): příkaz z ní nevznikl.");
            continue;
        }
        if (zpusob != PrevodNaUcet || !MaUcet(p)) {
            // A transfer without an account is what is missing, not another way to pay.
            const char* nazev = NazevZpusobu(zpusob);
            if (nazev && zpusob != PrevodNaUcet && jinak.find(nazev) == std::string::npos) {
                jinak += (jinak.empty() ? "" : ", ") + std::string(nazev);
            }
            continue;
        }
        std::int64_t halerePlatby = 0;
        if (castka) {
            halerePlatby = *castka;
        } else if (jedinaPlatba) {
            halerePlatby = *halere; // the one payment is the amount to pay
        } else {
            throw Chyba(faktura + ": platba převodem neuvádí svou částku (PaidAmount) jako číslo "
                                  "s nejvýše dvěma desetinnými místy.");
        }
        if (halerePlatby <= 0) {
            vysledek.upozorneni.push_back(faktura + ": platba převodem je na " +
                                          CastkaZHaleru(halerePlatby) +
                                          " Kč: příkaz z ní nevznikl.");
            continue;
        }
        PrikazFaktury prikaz;
        RadekPrikazu& radek = prikaz.radek;
        const auto [ucet, kod] = UcetPlatby(p, faktura);
        radek[PoleCisloUctu - 1] = ucet;
        radek[PoleSmerovyKod - 1] = kod;
        radek[PoleCastka - 1] = CastkaZHaleru(halerePlatby);
        radek[PoleVariabilniSymbol - 1] = Orizni(p.udaje[Vs]);
        radek[PoleKonstantniSymbol - 1] = Orizni(p.udaje[Ks]);
        radek[PoleSpecifickySymbol - 1] = Orizni(p.udaje[Ss]);
        radek[PoleZprava - 1] = zprava;
        prikaz.splatnost = CtiSplatnost(p.udaje[Splatnost]);
        prikaz.prijemce = JednimRadkem(s.udaje[Dodavatel]);
        prikaz.cislo = cislo;
        prevodem += halerePlatby;
        vysledek.prikazy.push_back(std::move(prikaz));
    }
    if (vysledek.prikazy.empty()) {
        if (uskutecneny) {
            return vysledek; // paid by the transfer made, as its warning says
        }
        throw Chyba(faktura + " neuvádí platbu převodem na bankovní účet (PaymentMeans/Payment " +
                    "s číslem účtu nebo IBAN)" + (jinak.empty() ? "" : "; platí se " + jinak) +
                    ": příkaz k úhradě z ní nevznikne.");
    }
    // Never more than the invoice asks for, whatever its payments say.
    if (prevodem > *halere) {
        throw Chyba(faktura + ": platby převodem jsou dohromady na " + CastkaZHaleru(prevodem) +
                    " Kč, víc, než je k zaplacení (" + CastkaZHaleru(*halere) +
                    " Kč). Ověřte fakturu u dodavatele.");
    }
    if (!(castkyVsech && vsech == *halere) && !(jedinaPlatba && !castkyVsech)) {
        vysledek.upozorneni.push_back(
            faktura + ": k zaplacení je " + CastkaZHaleru(*halere) + " Kč, platby faktury " +
            (castkyVsech ? "jsou dohromady na " + CastkaZHaleru(vsech) + " Kč"
                         : "neuvádějí všechny svou částku") +
            "; " +
            (vysledek.prikazy.size() == 1 ? "příkaz je na částku platby převodem ("
                                          : "příkazy jsou na částky plateb převodem (") +
            CastkaZHaleru(prevodem) + " Kč).");
    }
    return vysledek;
}

// The archive in memory, as minizip reads a file.
struct ArchivVPameti {
    std::string_view data;
    std::uint64_t pozice = 0;
};

voidpf ZCALLBACK Otevri(voidpf archiv, const void*, int) {
    return archiv;
}

uLong ZCALLBACK Cti(voidpf, voidpf proud, void* buf, uLong kolik) {
    auto* a = static_cast<ArchivVPameti*>(proud);
    const std::uint64_t zbyva = a->data.size() - a->pozice;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kolik, zbyva));
    std::memcpy(buf, a->data.data() + a->pozice, n);
    a->pozice += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK Zapis(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK Kde(voidpf, voidpf proud) {
    return static_cast<ArchivVPameti*>(proud)->pozice;
}

long ZCALLBACK Posun(voidpf, voidpf proud, ZPOS64_T kam, int odkud) {
    auto* a = static_cast<ArchivVPameti*>(proud);
    std::uint64_t zaklad = 0;
    switch (odkud) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        zaklad = a->pozice;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        zaklad = a->data.size();
        break;
    default:
        break;
    }
    if (kam > a->data.size() || zaklad + kam > a->data.size()) {
        return -1;
    }
    a->pozice = zaklad + kam;
    return 0;
}

int ZCALLBACK Zavri(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK Chybovost(voidpf, voidpf) {
    return 0;
}

struct ZavriArchiv {
    void operator()(void* a) const { unzClose(a); }
};

bool KonciNaIsdoc(std::string_view jmeno) {
    constexpr std::string_view pripona = ".isdoc";
    if (jmeno.size() < pripona.size()) {
        return false;
    }
    jmeno.remove_prefix(jmeno.size() - pripona.size());
    return std::equal(jmeno.begin(), jmeno.end(), pripona.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The invoice of an .isdocx: the one .isdoc document in the archive's root (or, when none is
// there, the one anywhere in it) unpacked, within the bounds above; its name and its content.
// Long on purpose: the archive's bounds in the order unpacking meets them.
// NOLINTNEXTLINE(readability-function-size)
std::pair<std::string, std::string> DokumentZArchivu(std::string_view data,
                                                     const std::string& kdo) {
    ArchivVPameti archiv{data, 0};
    zlib_filefunc64_def funkce{};
    funkce.zopen64_file = Otevri;
    funkce.zread_file = Cti;
    funkce.zwrite_file = Zapis;
    funkce.ztell64_file = Kde;
    funkce.zseek64_file = Posun;
    funkce.zclose_file = Zavri;
    funkce.zerror_file = Chybovost;
    funkce.opaque = &archiv;
    const std::string poskozeny = kdo + " není platný archiv ISDOCX (ZIP)";
    std::unique_ptr<void, ZavriArchiv> a(unzOpen2_64("", &funkce));
    if (!a) {
        throw Chyba(poskozeny + ": nelze přečíst jeho obsah. Opravte soubor, nebo vyberte jiný.");
    }
    struct Clen {
        std::string jmeno;
        unz64_file_pos pozice;
    };
    std::vector<Clen> vKoreni, jinde;
    std::size_t clenu = 0;
    for (int r = unzGoToFirstFile(a.get()); r == UNZ_OK; r = unzGoToNextFile(a.get())) {
        if (++clenu > NejviceClenu) {
            throw Chyba(poskozeny + ": má víc než " + std::to_string(NejviceClenu) + " souborů.");
        }
        unz_file_info64 info{};
        char jmeno[1024];
        if (unzGetCurrentFileInfo64(a.get(), &info, jmeno, sizeof jmeno, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            info.size_filename >= sizeof jmeno) {
            continue;
        }
        const std::string_view j(jmeno, info.size_filename);
        if (!KonciNaIsdoc(j)) {
            continue;
        }
        Clen c{std::string(j), {}};
        unzGetFilePos64(a.get(), &c.pozice);
        (j.find('/') == std::string_view::npos ? vKoreni : jinde).push_back(std::move(c));
    }
    const std::vector<Clen>& kandidati = vKoreni.empty() ? jinde : vKoreni;
    if (kandidati.empty()) {
        throw Chyba(kdo + " neobsahuje dokument ISDOC (soubor s příponou .isdoc).");
    }
    if (kandidati.size() > 1) {
        throw Chyba(kdo + " obsahuje " + std::to_string(kandidati.size()) + " dokumenty ISDOC („" +
                    TextDoZpravy(kandidati[0].jmeno) + "“, „" + TextDoZpravy(kandidati[1].jmeno) +
                    "“…); převést lze archiv s jednou fakturou.");
    }
    const Clen& clen = kandidati.front();
    unz64_file_pos pozice = clen.pozice;
    unz_file_info64 info{};
    if (unzGoToFilePos64(a.get(), &pozice) != UNZ_OK ||
        unzGetCurrentFileInfo64(a.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        throw Chyba(poskozeny + ". Opravte soubor, nebo vyberte jiný.");
    }
    const std::string uvod = kdo + ": dokument „" + TextDoZpravy(clen.jmeno) + "“";
    if (info.flag & 1) {
        throw Chyba(uvod + " je zašifrovaný.");
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        throw Chyba(uvod + " je zabalen metodou, kterou program nezná (" +
                    std::to_string(info.compression_method) + ").");
    }
    if (info.uncompressed_size > testovaci::NejvetsiDokument) {
        throw Chyba(uvod + " je po rozbalení větší než " +
                    VMegabajtech(testovaci::NejvetsiDokument) + "; faktura tak velká není.");
    }
    if (info.uncompressed_size > PomerOd &&
        info.uncompressed_size / NejvetsiPomerKomprese > info.compressed_size) {
        throw Chyba(uvod + " je zabalen víc než " + std::to_string(NejvetsiPomerKomprese) +
                    "krát (z " + std::to_string(info.compressed_size) + " bajtů na " +
                    std::to_string(info.uncompressed_size) +
                    "); tak se zmenšuje jen podvržený obsah, ne faktura.");
    }
    if (unzOpenCurrentFile(a.get()) != UNZ_OK) {
        throw Chyba(uvod + " nelze rozbalit: archiv je poškozený.");
    }
    // The library never gives more than the size the archive states, checked above.
    std::string obsah;
    obsah.reserve(static_cast<std::size_t>(info.uncompressed_size));
    char buf[64 << 10];
    int n = 0;
    while ((n = unzReadCurrentFile(a.get(), buf, sizeof buf)) > 0) {
        obsah.append(buf, static_cast<std::size_t>(n));
        if (obsah.size() > testovaci::NejvetsiDokument) {
            break;
        }
    }
    const int zavreni = unzCloseCurrentFile(a.get());
    if (n < 0 || zavreni != UNZ_OK || obsah.size() != info.uncompressed_size) {
        throw Chyba(uvod + " nelze rozbalit: archiv je poškozený" +
                    (zavreni == UNZ_CRCERROR ? " (nesouhlasí kontrolní součet)" : "") +
                    ". Opravte soubor, nebo vyberte jiný.");
    }
    return {clen.jmeno, std::move(obsah)};
}

std::string Kdo(const std::string& nazev) {
    return "Soubor „" + nazev + "“";
}

std::optional<std::string> Zprava(const FakturaISDOC& f) {
    if (f.upozorneni.empty()) {
        return std::nullopt;
    }
    std::string s;
    for (const std::string& u : f.upozorneni) {
        s += (s.empty() ? "" : "\n") + u;
    }
    return s;
}

} // namespace

FakturaISDOC testovaci::FakturaISDOCZBajtu(std::string_view bajty, const std::string& nazev) {
    const std::string kdo = Kdo(nazev);
    if (ZacinaNa(bajty, "PK\x03\x04") || ZacinaNa(bajty, "PK\x05\x06")) {
        const auto [jmeno, obsah] = DokumentZArchivu(bajty, kdo);
        return FakturaZDokumentu(obsah, "Dokument „" + TextDoZpravy(jmeno) + "“ v archivu „" +
                                            nazev + "“");
    }
    if (bajty.size() > testovaci::NejvetsiDokument) {
        throw Chyba(kdo + " je větší než " + VMegabajtech(testovaci::NejvetsiDokument) +
                    "; faktura tak velká není.");
    }
    return FakturaZDokumentu(bajty, kdo);
}

FakturaISDOC CtiFakturuISDOCVPameti(std::string_view bajty, const std::string& kdo) {
    if (ZacinaNa(bajty, "PK\x03\x04") || ZacinaNa(bajty, "PK\x05\x06")) {
        const auto [jmeno, obsah] = DokumentZArchivu(bajty, kdo);
        return FakturaZDokumentu(obsah, kdo + ", dokument „" + TextDoZpravy(jmeno) + "“");
    }
    if (bajty.size() > testovaci::NejvetsiDokument) {
        throw Chyba(kdo + " je větší než " + VMegabajtech(testovaci::NejvetsiDokument) +
                    "; faktura tak velká není.");
    }
    return FakturaZDokumentu(bajty, kdo);
}

FakturaISDOC CtiFakturuISDOC(const std::string& cesta) {
    const std::string obsah = NactiMalySoubor(cesta, "soubor „" + cesta + "“", NejvetsiArchiv);
    return testovaci::FakturaISDOCZBajtu(obsah, cesta);
}

std::optional<std::string> PridejFakturu(TabulkaPrikazu& tabulka, const FakturaISDOC& f) {
    for (const PrikazFaktury& p : f.prikazy) {
        tabulka.PridejRadek(Pohled(p.radek));
    }
    return Zprava(f);
}

std::optional<std::string> PredejFakturu(PrijemceRadku& prijemce, FakturaISDOC& f) {
    for (PrikazFaktury& p : f.prikazy) {
        prijemce.Radek(p.radek);
    }
    return Zprava(f);
}

std::optional<std::string> NactiISDOC(TabulkaPrikazu& tabulka, const std::string& cesta) {
    return PridejFakturu(tabulka, CtiFakturuISDOC(cesta));
}

std::optional<std::string> CtiISDOC(PrijemceRadku& prijemce, const std::string& cesta) {
    FakturaISDOC f = CtiFakturuISDOC(cesta);
    return PredejFakturu(prijemce, f);
}

} // namespace halvek
