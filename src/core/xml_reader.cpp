#include "xml_reader.h"

#include "amount.h"
#include "error.h"
#include "files.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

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

struct UvolniDokument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct UvolniKontext {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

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

std::string ZpravaParseru(const xmlParserCtxt* kontext) {
    const xmlError& e = kontext->lastError;
    std::string zprava = e.message ? e.message : "neznámá chyba";
    while (!zprava.empty() && (zprava.back() == '\n' || zprava.back() == ' ')) {
        zprava.pop_back();
    }
    std::string kde;
    if (e.line > 0) {
        kde = ", řádek " + std::to_string(e.line);
        if (e.int2 > 0) {
            kde += ", sloupec " + std::to_string(e.int2);
        }
    }
    return kde + ": " + zprava;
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
    std::unique_ptr<xmlParserCtxt, UvolniKontext> kontext(xmlNewParserCtxt());
    if (!kontext) {
        throw Chyba("Soubor „" + nazev + "“ nelze načíst: nedostatek paměti.");
    }
    // Entities are not substituted by the parser, so nothing outside the file is ever loaded.
    const int volby = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, UvolniDokument> dokument(
        xmlCtxtReadMemory(kontext.get(), bajty.data(), static_cast<int>(bajty.size()),
                          nazev.c_str(), nullptr, volby));
    if (!dokument || !kontext->wellFormed) {
        if (bajty.empty() || kontext->lastError.code == XML_ERR_DOCUMENT_EMPTY) {
            throw Chyba("Soubor „" + nazev + "“ není platný dokument XML: je prázdný.");
        }
        throw Chyba("Soubor „" + nazev + "“ není platný dokument XML" +
                    ZpravaParseru(kontext.get()));
    }
    const xmlNode* koren = xmlDocGetRootElement(dokument.get());
    if (!koren) {
        return;
    }
    SberTextu sber(dokument.get(), nazev);
    for (const xmlNode* zaznam = koren->children; zaznam; zaznam = zaznam->next) {
        if (!MaJmeno(zaznam, "zaznam")) {
            continue;
        }
        const std::size_t radek = tabulka.PridejRadek();
        for (int sloupec = 1; sloupec <= PocetPoli; ++sloupec) {
            const char* jmeno = NazvyPoli[sloupec - 1];
            for (const xmlNode* pole = zaznam->children; pole; pole = pole->next) {
                if (!MaJmeno(pole, jmeno)) {
                    continue;
                }
                std::string text;
                sber.Sber(pole, text);
                tabulka.Zapis(radek, sloupec, sloupec == PoleCastka ? UpravCastku(text) : text);
                break;
            }
        }
    }
}

void NactiXML(TabulkaPrikazu& tabulka, const std::string& cesta) {
    NactiXMLZBajtu(tabulka, NactiSoubor(cesta), cesta);
}

} // namespace halvek
