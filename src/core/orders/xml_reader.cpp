#include "core/orders/xml_reader.h"

#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/xml_decoding.h"
#include "core/orders/xml_sax.h"
#include "core/text/amount.h"
#include "core/text/message_text.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>

namespace halvek {

namespace {

bool JenBileZnaky(const std::string& text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// The first fatal error the parser reports, with its place.
// The library checks each attribute of a start tag against all the others before it, so a
// tag of many attributes costs quadratic time (a minute for 400,000 of them), and so do the
// defaults a document type declares for an element. An order element has no attribute at all.
constexpr std::size_t NejviceAtributu = 1000;
constexpr std::size_t NejdelsiHodnota = std::size_t{1} << 20;
constexpr std::size_t NejdelsiZnacka = std::size_t{2} << 20;

std::string VMegabajtech(std::size_t bajtu) {
    return std::to_string(bajtu >> 20) + " MB";
}

// Walks a start tag from its "<", in pieces as they come, counting its attributes (an "=" is
// outside a quoted value only between a name and its value) and measuring it and its values.
// Every byte is walked once, however many times the tag is shown as it grows.
struct CteniZnacky {
    enum Prekroceni { Zadne, Atributy, Hodnota, Znacka };

    std::size_t precteno = 1; // bytes walked, from the "<"
    std::size_t atributu = 0;
    char uvozovka = 0;         // of the value being walked
    std::size_t hodnotaOd = 0; // where that value starts
    bool konec = false;        // the ">" was found

    // `znacka` is the tag so far from its "<" (or with more after its ">").
    Prekroceni Dal(std::string_view znacka) {
        std::size_t i = precteno;
        while (i < znacka.size() && !konec) {
            if (uvozovka) {
                const void* z = std::memchr(znacka.data() + i, uvozovka, znacka.size() - i);
                const std::size_t j =
                    z ? static_cast<std::size_t>(static_cast<const char*>(z) - znacka.data())
                      : znacka.size();
                if (j - hodnotaOd > NejdelsiHodnota) {
                    return Hodnota;
                }
                i = z ? j + 1 : j;
                uvozovka = z ? 0 : uvozovka;
                continue;
            }
            const char c = znacka[i++];
            if (c == '>') {
                konec = true;
            } else if (c == '=' && ++atributu > NejviceAtributu) {
                return Atributy;
            } else if (c == '"' || c == '\'') {
                uvozovka = c;
                hodnotaOd = i;
            }
        }
        precteno = i;
        return (konec ? precteno : znacka.size()) > NejdelsiZnacka ? Znacka : Zadne;
    }
};

// Why a start tag on line `radek` is refused, for the message.
std::string PrilisVelkaZnacka(CteniZnacky::Prekroceni proc, int radek) {
    const std::string kde = " na řádku " + std::to_string(radek);
    switch (proc) {
    case CteniZnacky::Atributy:
        return "element" + kde + " má víc než " + std::to_string(NejviceAtributu) + " atributů";
    case CteniZnacky::Hodnota:
        return "hodnota atributu" + kde + " je delší než " + VMegabajtech(NejdelsiHodnota);
    default:
        return "počáteční značka elementu" + kde + " je delší než " + VMegabajtech(NejdelsiZnacka);
    }
}

// Follows the parser's events and keeps only what the table needs: for every "zaznam" child
// of the root, the text of the first direct child of each field name.
struct Sber {
    PrijemceRadku* prijemce = nullptr;
    std::size_t pocet = 0;      // rows handed over
    std::exception_ptr vyjimka; // what the receiver threw; it may not cross the library
    ChybaParseru chyba;
    std::string prekroceno; // why the reading was stopped, when it was
    std::size_t deklarovanychAtributu = 0;

    static int Radek(void* k) { return static_cast<xmlParserCtxtPtr>(k)->input->line; }

    // Stops the reading, for the reason given.
    void Zastav(void* k, std::string proc) {
        if (prekroceno.empty()) {
            prekroceno = std::move(proc);
        }
        xmlStopParser(static_cast<xmlParserCtxtPtr>(k));
    }

    int hloubka = 0; // of the element being read; the root is 1
    bool vZaznamu = false;
    RadekPrikazu pole;
    std::array<bool, PocetPoli> nalezeno{};
    int ctenePole = -1; // the field whose element is open, or -1
    std::string text;   // its text so far
    std::string useky;  // the run of character data since the last markup

    // Markup ends a run of character data: a run of white space only contributes nothing.
    void UkonciUsek() {
        if (!useky.empty()) {
            if (JenBileZnaky(useky)) {
                useky.clear();
            } else if (text.empty()) {
                text.swap(useky); // the usual case, one run of text: no copy
                useky.clear();
            } else {
                text += useky;
                useky.clear();
            }
        }
    }

    void Zacatek(const xmlChar* jmeno, const xmlChar* predpona) {
        ++hloubka;
        if (ctenePole >= 0) {
            UkonciUsek();
            return;
        }
        // Names are compared whole: a prefixed "x:zaznam" is not "zaznam".
        const char* j = reinterpret_cast<const char*>(jmeno);
        if (hloubka == 2 && !predpona && std::strcmp(j, "zaznam") == 0) {
            vZaznamu = true;
            nalezeno.fill(false);
            for (auto& p : pole) {
                p.clear();
            }
            return;
        }
        if (vZaznamu && hloubka == 3 && !predpona) {
            for (int i = 0; i < PocetPoli; ++i) {
                if (!nalezeno[static_cast<std::size_t>(i)] &&
                    std::strcmp(j, NazvyPoli[i].data()) == 0) {
                    ctenePole = i;
                    text.clear();
                    useky.clear();
                    break;
                }
            }
        }
    }

    void Konec() {
        if (ctenePole >= 0) {
            UkonciUsek();
            if (hloubka == 3) {
                const auto i = static_cast<std::size_t>(ctenePole);
                pole[i].swap(text); // the buffers go round, not to the allocator
                text.clear();
                nalezeno[i] = true;
                ctenePole = -1;
            }
        } else if (vZaznamu && hloubka == 2) {
            vZaznamu = false;
            for (std::size_t i = 0; i < PocetPoli; ++i) {
                if (!nalezeno[i]) {
                    pole[i].clear();
                } else if (i == PoleCastka - 1) {
                    pole[i] = UpravCastkuZeZdroje(pole[i]);
                }
            }
            ++pocet;
            prijemce->Radek(pole);
        }
        --hloubka;
    }
};

Sber& Stav(void* kontext) {
    return *static_cast<Sber*>(static_cast<xmlParserCtxtPtr>(kontext)->_private);
}

void ZacatekElementu(void* k, const xmlChar* jmeno, const xmlChar* predpona, const xmlChar*, int,
                     const xmlChar**, int, int, const xmlChar**) {
    Stav(k).Zacatek(jmeno, predpona);
}

void KonecElementu(void* k, const xmlChar*, const xmlChar*, const xmlChar*) {
    try {
        Stav(k).Konec();
    } catch (...) {
        Stav(k).vyjimka = std::current_exception();
        xmlStopParser(static_cast<xmlParserCtxtPtr>(k));
    }
}

// False, with the parser stopped, when a field has grown past its bound.
bool VMezich(void* k, std::size_t delka) {
    Sber& s = Stav(k);
    if (!s.prekroceno.empty()) {
        return false;
    }
    if (s.ctenePole >= 0 && s.text.size() + s.useky.size() + delka > NejdelsiPole) {
        s.Zastav(k, "pole " + std::string(NazvyPoli[static_cast<std::size_t>(s.ctenePole)]) +
                        " záznamu " + std::to_string(s.pocet + 1) + " je delší než " +
                        VMegabajtech(NejdelsiPole));
        return false;
    }
    return true;
}

// No entity a document type declares is ever expanded: one small file can grow into gigabytes
// of text or a field the user never sees (an amount from a declaration). A batch has none, so
// a declaration refuses the file at its line.
void DeklaraceEntity(void* k, const xmlChar* jmeno, int, const xmlChar*, const xmlChar*, xmlChar*) {
    Stav(k).Zastav(k, "definice typu dokumentu (DTD) na řádku " + std::to_string(Sber::Radek(k)) +
                          " deklaruje entitu „" +
                          TextDoZpravy(reinterpret_cast<const char*>(jmeno)) +
                          "“; entity program nerozvíjí a dávka příkazů je nemá");
}

void DeklaraceNeparsovaneEntity(void* k, const xmlChar* jmeno, const xmlChar* a, const xmlChar* b,
                                const xmlChar*) {
    DeklaraceEntity(k, jmeno, 0, a, b, nullptr);
}

// Each attribute a document type declares with a default is added to every start tag of its
// element, and checked there against the others like the tag's own; all declarations count.
void DeklaraceAtributu(void* k, const xmlChar* element, const xmlChar* jmeno, int typ, int vychozi,
                       const xmlChar* hodnota, xmlEnumerationPtr vycet) {
    Sber& s = Stav(k);
    if (++s.deklarovanychAtributu > NejviceAtributu) {
        s.Zastav(k, "definice typu dokumentu (DTD) na řádku " + std::to_string(s.Radek(k)) +
                        " deklaruje víc než " + std::to_string(NejviceAtributu) + " atributů");
    }
    xmlSAX2AttributeDecl(k, element, jmeno, typ, vychozi, hodnota, vycet);
}

void Znaky(void* k, const xmlChar* znaky, int delka) {
    Sber& s = Stav(k);
    if (!VMezich(k, static_cast<std::size_t>(delka))) {
        return;
    }
    if (s.ctenePole >= 0) {
        s.useky.append(reinterpret_cast<const char*>(znaky), static_cast<std::size_t>(delka));
    }
}

void Cdata(void* k, const xmlChar* znaky, int delka) {
    Sber& s = Stav(k);
    if (!VMezich(k, static_cast<std::size_t>(delka))) {
        return;
    }
    if (s.ctenePole >= 0) {
        s.UkonciUsek();
        s.text.append(reinterpret_cast<const char*>(znaky), static_cast<std::size_t>(delka));
    }
}

void Komentar(void* k, const xmlChar*) {
    Stav(k).UkonciUsek();
}

void Instrukce(void* k, const xmlChar*, const xmlChar*) {
    Stav(k).UkonciUsek();
}

void ZachytChybu(void* k, xmlErrorPtr e) {
    Stav(k).chyba.Zachyt(e);
}

// The common faults in Czech; the library's own words follow in brackets.
const char* PopisChyby(int kod) {
    switch (kod) {
    case XML_ERR_DOCUMENT_END:
        return "za koncem dokumentu následuje další obsah";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "počáteční a koncová značka elementu si neodpovídají";
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
        return "element není ukončen";
    case XML_ERR_DOCUMENT_START:
        return "dokument nezačíná elementem";
    case XML_ERR_UNDECLARED_ENTITY:
        return "odkaz na nedefinovanou entitu";
    case XML_ERR_ENTITY_LOOP:
        return "entity se odkazují samy na sebe nebo se rozvinou do nepřiměřené délky";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_CHARREF:
        return "neplatný znak";
    case XML_ERR_INVALID_ENCODING:
        return "text neodpovídá kódování dokumentu";
    case XML_ERR_UNSUPPORTED_ENCODING:
        return "neznámé kódování";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "atribut je u elementu dvakrát";
    case XML_ERR_NO_MEMORY:
        return "nedostatek paměti";
    default:
        return "chyba syntaxe";
    }
}

// Where the first character other than a blank or a byte-order mark stands, if anywhere.
struct PrvniZnak {
    bool nalezen = false;
    char znak = 0;
    std::size_t radek = 1;
    std::size_t sloupec = 1;

    void Dal(std::string_view cast) {
        for (std::size_t i = 0; i < cast.size() && !nalezen; ++i) {
            const auto b = static_cast<unsigned char>(cast[i]);
            if (b == '\n') {
                ++radek;
                sloupec = 1;
            } else if (b == ' ' || b == '\t' || b == '\r' || b == 0 || b == 0xEF || b == 0xBB ||
                       b == 0xBF || b == 0xFE || b == 0xFF) {
                ++sloupec;
            } else {
                nalezen = true;
                znak = cast[i];
            }
        }
    }
};

[[noreturn]] void Neplatny(const std::string& nazev, const ChybaParseru& chyba,
                           const PrvniZnak& prvni = {}) {
    const std::string uvod = "Soubor „" + nazev + "“ není platný dokument XML";
    const std::string rada = " Opravte soubor, nebo vyberte jiný.";
    // Text that does not start with a markup is no XML at all; the library calls it empty, or
    // content after the end.
    if (prvni.nalezen && prvni.znak != '<') {
        throw Chyba("Soubor „" + nazev + "“ není dokument XML: na řádku " +
                    std::to_string(prvni.radek) + ", sloupci " + std::to_string(prvni.sloupec) +
                    " nezačíná značkou „<“." + rada);
    }
    if (chyba.kod == XML_ERR_DOCUMENT_EMPTY) {
        throw Chyba(uvod + ": je prázdný." + rada);
    }
    std::string kde;
    if (chyba.radek > 0) {
        kde = ", řádek " + std::to_string(chyba.radek);
        if (chyba.sloupec > 0) {
            kde += ", sloupec " + std::to_string(chyba.sloupec);
        }
    }
    const std::string popis = chyba.nastala ? std::string(PopisChyby(chyba.kod)) + " (" +
                                                  TextDoZpravy(chyba.zprava, 200) + ")"
                                            : std::string("neznámá chyba");
    throw Chyba(uvod + kde + ": " + popis + "." + rada);
}

// Parses a document handed over in pieces, handing each row over at the end of its element.
class Parser {
public:
    Parser(const std::string& nazev, PrijemceRadku& prijemce)
        : nazev_(nazev), prevod_("Soubor „" + nazev + "“") {
        sber_.prijemce = &prijemce;
        PripravKnihovnuXML();
    }

    void Cast(std::string_view bajty) { Utf8(prevod_.Dal(bajty)); }

    void Dokonci() {
        Utf8(prevod_.Konec());
        if (!kontext_) {
            Neplatny(nazev_, ChybaParseru{true, XML_ERR_DOCUMENT_EMPTY, {}, 0, 0}, prvni_);
        }
        Posli(nullptr, 0, true);
        ZkontrolujMeze();
        if (!kontext_->wellFormed || sber_.chyba.nastala) {
            Neplatny(nazev_, sber_.chyba, prvni_);
        }
    }

private:
    // The document in UTF-8, whatever its own encoding, so the bounds hold for what the
    // library reads. The library parses a start tag only once its ">" has come. A tag still
    // waiting for it after a piece of 4 KB is measured once it has 512 bytes, and then the rest
    // of it goes to the library a byte at a time, measured after each: nothing past a bound is
    // parsed. A tag of more attributes than allowed (five bytes each at least) cannot start and
    // end within those 512 bytes and the next piece.
    void Utf8(std::string_view cast) {
        prvni_.Dal(cast);
        while (!cast.empty()) {
            std::string_view blok = cast.substr(0, std::size_t{1} << 20);
            cast.remove_prefix(blok.size());
            while (!blok.empty()) {
                const std::size_t kus =
                    std::min<std::size_t>(blok.size(), dlouhaZnacka_ ? 1 : 4096);
                Posli(blok.data(), kus, false);
                blok.remove_prefix(kus);
                ZkontrolujMeze();
                dlouhaZnacka_ = ZkontrolujZnacku();
            }
        }
    }

    // Measures a start tag waiting for its end, when it is longer than a common tag; whether
    // one does.
    bool ZkontrolujZnacku() {
        const xmlParserCtxtPtr k = kontext_.get();
        if (!k || k->instate != XML_PARSER_START_TAG || k->inputNr != 1 || !k->input) {
            return false;
        }
        const xmlParserInputPtr vstup = k->input;
        const auto delka = static_cast<std::size_t>(vstup->end - vstup->cur);
        if (delka < 512) {
            return false;
        }
        const auto od = static_cast<std::size_t>(vstup->consumed) +
                        static_cast<std::size_t>(vstup->cur - vstup->base);
        if (od != znackaOd_) {
            znackaOd_ = od;
            znacka_ = CteniZnacky{};
        }
        const auto proc =
            znacka_.Dal(std::string_view(reinterpret_cast<const char*>(vstup->cur), delka));
        if (proc != CteniZnacky::Zadne) {
            sber_.Zastav(k, PrilisVelkaZnacka(proc, vstup->line));
            ZkontrolujMeze();
        }
        return true;
    }

    void ZkontrolujMeze() const {
        if (!sber_.prekroceno.empty()) {
            throw Chyba("Soubor „" + nazev_ + "“ nelze načíst: " + sber_.prekroceno +
                        ". Zkontrolujte, že jde o soubor s příkazy.");
        }
    }

    void Posli(const char* data, std::size_t delka, bool konec) {
        if (!kontext_) {
            Zacni(data, delka);
            return;
        }
        xmlParseChunk(kontext_.get(), data, static_cast<int>(delka), konec ? 1 : 0);
        if (sber_.vyjimka) {
            std::rethrow_exception(sber_.vyjimka);
        }
    }

    // The first piece, in UTF-8, starts the parser.
    void Zacni(const char* data, std::size_t delka) {
        // The context takes the four bytes that tell the encoding; what follows is parsed as
        // any other piece.
        const std::size_t zacatek = std::min<std::size_t>(delka, 4);
        kontext_.reset(xmlCreatePushParserCtxt(nullptr, nullptr, data, static_cast<int>(zacatek),
                                               nazev_.c_str()));
        if (!kontext_) {
            throw Chyba("Soubor „" + nazev_ + "“ nelze načíst: nedostatek paměti.");
        }
        // The events stream by, so memory holds the rows, not the document. The document
        // type declaration is read by the library's own handlers but for its entities.
        xmlSAXHandler* obsluha = kontext_->sax;
        obsluha->startElementNs = ZacatekElementu;
        obsluha->endElementNs = KonecElementu;
        obsluha->characters = Znaky;
        obsluha->ignorableWhitespace = Znaky;
        obsluha->cdataBlock = Cdata;
        obsluha->comment = Komentar;
        obsluha->processingInstruction = Instrukce;
        obsluha->reference = nullptr;
        obsluha->entityDecl = DeklaraceEntity;
        obsluha->unparsedEntityDecl = DeklaraceNeparsovaneEntity;
        obsluha->attributeDecl = DeklaraceAtributu;
        obsluha->serror = ZachytChybu;
        kontext_->_private = &sber_;
        // The text is UTF-8 already: the encoding the declaration names is not the text's.
        xmlCtxtUseOptions(kontext_.get(), XML_PARSE_NONET | XML_PARSE_NOERROR |
                                              XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
        if (delka > zacatek) {
            Posli(data + zacatek, delka - zacatek, false);
        }
    }

    const std::string& nazev_;
    PrevodXMLDoUtf8 prevod_;
    Sber sber_;
    KontextXML kontext_;
    std::size_t znackaOd_ = static_cast<std::size_t>(-1); // where the tag measured starts
    CteniZnacky znacka_;
    bool dlouhaZnacka_ = false; // waits for its end: goes to the library a byte at a time
    PrvniZnak prvni_;
};

} // namespace

void CtiXML(PrijemceRadku& prijemce, const std::string& cesta) {
    Parser parser(cesta, prijemce);
    CtiPoCastech(cesta, [&](std::string_view cast) { parser.Cast(cast); });
    parser.Dokonci();
}

// Rows reach the table only once the whole document has proved well-formed.
void testovaci::NactiXMLZBajtu(TabulkaPrikazu& tabulka, std::string_view bajty,
                               const std::string& nazev) {
    TabulkaPrikazu nove;
    RadkyDoTabulky prijemce(nove);
    Parser parser(nazev, prijemce);
    parser.Cast(bajty);
    parser.Dokonci();
    tabulka.Pripoj(std::move(nove));
}

void NactiXML(TabulkaPrikazu& tabulka, const std::string& cesta) {
    TabulkaPrikazu nove;
    RadkyDoTabulky prijemce(nove);
    CtiXML(prijemce, cesta);
    tabulka.Pripoj(std::move(nove));
}

} // namespace halvek
