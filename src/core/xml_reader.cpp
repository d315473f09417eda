#include "xml_reader.h"

#include "amount.h"
#include "error.h"
#include "files.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace halvek {

namespace {

// Field elements in the order of the table's columns.
constexpr const char* NazvyPoli[PocetPoli] = {
    "CisloUctu",        "SmerovyKod",       "Castka", "VariabilniSymbol",
    "KonstantniSymbol", "SpecifickySymbol", "Zprava",
};

// Text gathered through internal entities is bounded, so a document of nested entities
// cannot grow without limit here.
constexpr std::size_t NejvyseUzluZEntit = 10'000'000;

xmlParserInputPtr ZadneExterniEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

// The qualified name: a prefixed "x:zaznam" is not "zaznam".
bool MaJmeno(const xmlNode* uzel, const char* jmeno) {
    return uzel->type == XML_ELEMENT_NODE && (uzel->ns == nullptr || uzel->ns->prefix == nullptr) &&
           std::strcmp(reinterpret_cast<const char*>(uzel->name), jmeno) == 0;
}

bool JenBileZnaky(const xmlChar* text) {
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
            return false;
        }
    }
    return true;
}

class SberTextu {
public:
    SberTextu(xmlDoc* dokument, const std::string& nazev) : dokument_(dokument), nazev_(nazev) {}

    void NastavDokument(xmlDoc* dokument) { dokument_ = dokument; }

    // Descendant text and CDATA in document order, through elements and internal entities;
    // runs of white space only between markup are left out, as are comments and PIs.
    void Sber(const xmlNode* rodic, std::string& text, int hloubkaEntit = 0) {
        for (const xmlNode* n = rodic->children; n; n = n->next) {
            switch (n->type) {
            case XML_TEXT_NODE:
                if (n->content && !JenBileZnaky(n->content)) {
                    text += reinterpret_cast<const char*>(n->content);
                }
                break;
            case XML_CDATA_SECTION_NODE:
                if (n->content) {
                    text += reinterpret_cast<const char*>(n->content);
                }
                break;
            case XML_ELEMENT_NODE:
                Sber(n, text, hloubkaEntit);
                break;
            case XML_ENTITY_REF_NODE:
                SberEntitu(n, text, hloubkaEntit);
                break;
            default:
                break;
            }
        }
    }

private:
    void SberEntitu(const xmlNode* odkaz, std::string& text, int hloubkaEntit) {
        xmlEntity* entita = xmlGetDocEntity(dokument_, odkaz->name);
        if (!entita || entita->etype != XML_INTERNAL_GENERAL_ENTITY || hloubkaEntit > 40) {
            return; // external entities are never read
        }
        if (++uzlyZEntit_ > NejvyseUzluZEntit) {
            throw Chyba("Soubor „" + nazev_ +
                        "“ nelze načíst: jeho entity se rozvíjejí do nepřiměřené velikosti.");
        }
        Sber(reinterpret_cast<const xmlNode*>(entita), text, hloubkaEntit + 1);
    }

    xmlDoc* dokument_;
    const std::string& nazev_;
    std::size_t uzlyZEntit_ = 0;
};

// The first error the parser reports, with its place.
struct ChybaParseru {
    bool nastala = false;
    int kod = 0;
    std::string zprava;
    int radek = 0;
    int sloupec = 0;
};

void ZachytChybu(void* data, xmlErrorPtr e) {
    auto* chyba = static_cast<ChybaParseru*>(data);
    if (chyba->nastala || !e || e->level < XML_ERR_ERROR) {
        return;
    }
    chyba->nastala = true;
    chyba->kod = e->code;
    chyba->zprava = e->message ? e->message : "neznámá chyba";
    while (!chyba->zprava.empty() &&
           (chyba->zprava.back() == '\n' || chyba->zprava.back() == ' ')) {
        chyba->zprava.pop_back();
    }
    chyba->radek = e->line;
    chyba->sloupec = e->int2;
}

struct UvolniCtecku {
    void operator()(xmlTextReader* c) const { xmlFreeTextReader(c); }
};

// Once asked for, the reader's document is ours to free, after the reader.
struct UvolniDokument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

[[noreturn]] void Neplatny(const std::string& nazev, const ChybaParseru& chyba) {
    if (chyba.kod == XML_ERR_DOCUMENT_EMPTY) {
        throw Chyba("Soubor „" + nazev + "“ není platný dokument XML: je prázdný.");
    }
    std::string kde;
    if (chyba.radek > 0) {
        kde = ", řádek " + std::to_string(chyba.radek);
        if (chyba.sloupec > 0) {
            kde += ", sloupec " + std::to_string(chyba.sloupec);
        }
    }
    throw Chyba("Soubor „" + nazev + "“ není platný dokument XML" + kde + ": " +
                (chyba.nastala ? chyba.zprava : std::string("neznámá chyba")));
}

} // namespace

void NactiXMLZBajtu(TabulkaPrikazu& tabulka, std::string_view bajty, const std::string& nazev) {
    static std::once_flag nastaveno;
    std::call_once(nastaveno, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(ZadneExterniEntity);
    });
    if (bajty.size() > static_cast<std::size_t>(INT_MAX)) {
        throw Chyba("Soubor „" + nazev + "“ je příliš velký.");
    }
    if (bajty.empty()) {
        throw Chyba("Soubor „" + nazev + "“ není platný dokument XML: je prázdný.");
    }
    // Streamed one order at a time, so memory holds the rows, not the document. Entities are
    // not substituted by the parser, so nothing outside the file is ever loaded.
    const int volby = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, UvolniDokument> dokument;
    std::unique_ptr<xmlTextReader, UvolniCtecku> ctecka(xmlReaderForMemory(
        bajty.data(), static_cast<int>(bajty.size()), nazev.c_str(), nullptr, volby));
    if (!ctecka) {
        throw Chyba("Soubor „" + nazev + "“ nelze načíst: nedostatek paměti.");
    }
    ChybaParseru chyba;
    xmlTextReaderSetStructuredErrorHandler(ctecka.get(), ZachytChybu, &chyba);

    // Rows reach the table only once the whole document has proved well-formed.
    TabulkaPrikazu nove;
    SberTextu sber(nullptr, nazev);
    int stav = xmlTextReaderRead(ctecka.get());
    while (stav == 1) {
        const bool zaznam =
            xmlTextReaderDepth(ctecka.get()) == 1 &&
            xmlTextReaderNodeType(ctecka.get()) == XML_READER_TYPE_ELEMENT &&
            std::strcmp(reinterpret_cast<const char*>(xmlTextReaderConstName(ctecka.get())),
                        "zaznam") == 0;
        if (!zaznam) {
            stav = xmlTextReaderRead(ctecka.get());
            continue;
        }
        const xmlNode* uzel = xmlTextReaderExpand(ctecka.get());
        if (!uzel) {
            stav = -1;
            break;
        }
        if (!dokument) {
            dokument.reset(xmlTextReaderCurrentDoc(ctecka.get()));
            sber.NastavDokument(dokument.get());
        }
        const std::size_t radek = nove.PridejRadek();
        for (int sloupec = 1; sloupec <= PocetPoli; ++sloupec) {
            const char* jmeno = NazvyPoli[sloupec - 1];
            for (const xmlNode* pole = uzel->children; pole; pole = pole->next) {
                if (!MaJmeno(pole, jmeno)) {
                    continue;
                }
                std::string text;
                sber.Sber(pole, text);
                nove.Zapis(radek, sloupec, sloupec == PoleCastka ? UpravCastku(text) : text);
                break;
            }
        }
        stav = xmlTextReaderNext(ctecka.get());
    }
    if (stav != 0 || chyba.nastala) {
        Neplatny(nazev, chyba);
    }
    tabulka.Pripoj(std::move(nove));
}

void NactiXML(TabulkaPrikazu& tabulka, const std::string& cesta) {
    NactiXMLZBajtu(tabulka, NactiSoubor(cesta), cesta);
}

} // namespace halvek
