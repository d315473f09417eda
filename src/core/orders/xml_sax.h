#pragma once

#include <libxml/parser.h>

#include <memory>
#include <string>

namespace halvek {

// The first fatal error of a parse, as the readers report it: the rest follow from it.
struct ChybaParseru {
    bool nastala = false;
    int kod = 0;
    std::string zprava;
    int radek = 0;
    int sloupec = 0;

    // Keeps the error when it is the first fatal one.
    void Zachyt(const xmlError* e);
};

// A parser context, freed with any document it built.
struct UvolniKontext {
    void operator()(xmlParserCtxt* k) const;
};
using KontextXML = std::unique_ptr<xmlParserCtxt, UvolniKontext>;

// The context's handler made to call only these: no document is built, memory holds what the
// reader keeps.
void JenUdalosti(xmlParserCtxt& k, startElementNsSAX2Func zacatek, endElementNsSAX2Func konec,
                 charactersSAXFunc znaky, xmlStructuredErrorFunc chyba);

} // namespace halvek
