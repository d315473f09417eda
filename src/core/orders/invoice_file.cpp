#include "core/orders/invoice_file.h"

#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/pdf_invoice.h"
#include "core/orders/qr_image.h"
#include "core/orders/spayd.h"

namespace halvek {

namespace {

// A code is a few hundred characters; a text file of one is small.
constexpr std::size_t NejvetsiTextKodu = 64 << 10;

FakturaISDOC FakturaZPlatby(QRPlatba qr, const std::string& kdo) {
    FakturaISDOC f;
    if (qr.prikaz.radek[PoleCastka - 1].empty()) {
        f.upozorneni.push_back(kdo + ": QR kód platby neuvádí částku; doplňte ji v tabulce.");
    }
    f.prikazy.push_back(std::move(qr.prikaz));
    return f;
}

} // namespace

FakturaISDOC FakturaZQRPlatby(std::string_view text, const std::string& kdo) {
    return FakturaZPlatby(CtiQRPlatbu(text, kdo), kdo);
}

FakturaISDOC FakturaZObrazku(const Obrazek& obrazek, const std::string& kdo) {
    return FakturaZPlatby(QRPlatbaZObrazku(obrazek, kdo), kdo);
}

FakturaISDOC CtiFakturu(const std::string& cesta) {
    std::string zacatek;
    {
        CtenySoubor soubor(cesta);
        zacatek = soubor.Dalsi().substr(0, 1024);
    }
    if (JePDF(zacatek)) {
        return CtiFakturuPDF(cesta);
    }
    if (JeQRPlatba(zacatek)) {
        const std::string text = NactiMalySoubor(cesta, "soubor „" + cesta + "“", NejvetsiTextKodu);
        return FakturaZQRPlatby(text, "Soubor „" + cesta + "“");
    }
    return CtiFakturuISDOC(cesta);
}

std::optional<std::string> NactiFakturu(TabulkaPrikazu& tabulka, const std::string& cesta) {
    return PridejFakturu(tabulka, CtiFakturu(cesta));
}

std::optional<std::string> CtiFakturuDo(PrijemceRadku& prijemce, const std::string& cesta) {
    FakturaISDOC f = CtiFakturu(cesta);
    return PredejFakturu(prijemce, f);
}

} // namespace halvek
