#include "core/orders/xml_sax.h"

#include <cstring>

namespace halvek {

void ChybaParseru::Zachyt(const xmlError* e) {
    if (nastala || !e || e->level != XML_ERR_FATAL) {
        return;
    }
    nastala = true;
    kod = e->code;
    zprava = e->message ? e->message : "neznámá chyba";
    while (!zprava.empty() && (zprava.back() == '\n' || zprava.back() == ' ')) {
        zprava.pop_back();
    }
    radek = e->line;
    sloupec = e->int2;
}

void UvolniKontext::operator()(xmlParserCtxt* k) const {
    if (k->myDoc) {
        xmlFreeDoc(k->myDoc);
    }
    xmlFreeParserCtxt(k);
}

void JenUdalosti(xmlParserCtxt& k, startElementNsSAX2Func zacatek, endElementNsSAX2Func konec,
                 charactersSAXFunc znaky, xmlStructuredErrorFunc chyba) {
    xmlSAXHandler* obsluha = k.sax;
    std::memset(obsluha, 0, sizeof *obsluha);
    obsluha->initialized = XML_SAX2_MAGIC;
    obsluha->startElementNs = zacatek;
    obsluha->endElementNs = konec;
    obsluha->characters = znaky;
    obsluha->ignorableWhitespace = znaky;
    obsluha->serror = chyba;
}

} // namespace halvek
