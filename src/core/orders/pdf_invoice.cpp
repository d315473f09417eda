#include "core/orders/pdf_invoice.h"

#include "core/checks/account.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/orders/qr_image.h"
#include "core/orders/spayd.h"
#include "core/text/amount_hellers.h"
#include "core/text/message_text.h"

// Poppler's own interface (not its C++ wrapper): only it bounds an attachment's unpacking and
// stops a page's rendering when time is up.
#include <Catalog.h>
#include <ErrorCodes.h>
#include <FileSpec.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace halvek {

namespace {

using Hodiny = std::chrono::steady_clock;

// Poppler keeps its settings in one global; its complaints about a damaged file are not for the
// user (the file's own message says what matters).
void PripravPoppler() {
    static std::once_flag jednou;
    std::call_once(jednou, [] {
        if (!globalParams) {
            globalParams = std::make_unique<GlobalParams>();
        }
        setErrorCallback([](ErrorCategory, Goffset, const char*) {});
    });
}

std::string Kdo(const std::string& nazev) {
    return "Soubor „" + nazev + "“";
}

bool KonciNa(std::string_view s, std::string_view konec) {
    if (s.size() < konec.size()) {
        return false;
    }
    s.remove_prefix(s.size() - konec.size());
    return std::equal(s.begin(), s.end(), konec.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// A name of the PDF's text type: UTF-16BE after its mark, else PDFDocEncoding, whose printable
// characters below 128 are ASCII's (the others matter for no name we look for).
std::string JmenoPrilohy(const GooString* g) {
    if (!g) {
        return {};
    }
    const std::string s = g->toStr();
    std::string utf8;
    if (s.size() >= 2 && s[0] == '\xFE' && s[1] == '\xFF') {
        for (std::size_t i = 2; i + 1 < s.size(); i += 2) {
            const unsigned z =
                (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
            if (z < 0x80) {
                utf8 += static_cast<char>(z);
            } else if (z < 0x800) {
                utf8 += static_cast<char>(0xC0 | (z >> 6));
                utf8 += static_cast<char>(0x80 | (z & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (z >> 12));
                utf8 += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (z & 0x3F));
            }
        }
        return utf8;
    }
    for (char c : s) {
        utf8 += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    return utf8;
}

struct Priloha {
    std::string jmeno;
    std::string obsah;
};

// The attached ISDOC document (an embedded file named .isdoc or .isdocx), unpacked up to the
// bound: a larger one is refused without being unpacked further, and so is a PDF with several
// (none of them unpacked). None when there is no such attachment.
std::optional<Priloha> PrilohaISDOC(PDFDoc& doc, const std::string& kdo, const MezePDF& meze) {
    Catalog* katalog = doc.getCatalog();
    if (!katalog || !katalog->isOk()) {
        return std::nullopt;
    }
    std::vector<std::unique_ptr<FileSpec>> isdoc;
    std::vector<std::string> jmena;
    const int pocet = std::min(katalog->numEmbeddedFiles(), 1000);
    for (int i = 0; i < pocet; ++i) {
        std::unique_ptr<FileSpec> popis = katalog->embeddedFile(i);
        if (!popis || !popis->isOk()) {
            continue;
        }
        std::string jmeno = JmenoPrilohy(popis->getFileName());
        if (KonciNa(jmeno, ".isdoc") || KonciNa(jmeno, ".isdocx")) {
            isdoc.push_back(std::move(popis));
            jmena.push_back(std::move(jmeno));
        }
    }
    if (isdoc.size() > 1) {
        throw Chyba(kdo + " má přiloženy " + std::to_string(isdoc.size()) + " dokumenty ISDOC („" +
                    TextDoZpravy(jmena[0]) + "“, „" + TextDoZpravy(jmena[1]) +
                    "“…); převést lze PDF s jednou fakturou.");
    }
    if (isdoc.empty()) {
        return std::nullopt;
    }
    EmbFile* soubor = isdoc.front()->getEmbeddedFile();
    Stream* proud = soubor && soubor->isOk() ? soubor->stream() : nullptr;
    if (!proud) {
        throw Chyba(kdo + ": přiložený dokument „" + TextDoZpravy(jmena[0]) +
                    "“ nelze přečíst; soubor je poškozený.");
    }
    Priloha p{std::move(jmena[0]), {}};
    proud->reset();
    unsigned char buf[64 << 10];
    int n = 0;
    while ((n = proud->doGetChars(static_cast<int>(sizeof buf), buf)) > 0) {
        p.obsah.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
        if (p.obsah.size() > meze.priloha) {
            proud->close();
            throw Chyba(kdo + ": přiložený dokument „" + TextDoZpravy(p.jmeno) +
                        "“ je po rozbalení větší než " + std::to_string(meze.priloha >> 20) +
                        " MB; faktura tak velká není.");
        }
    }
    proud->close();
    return p;
}

struct Limit {
    Hodiny::time_point konec;
    bool vyprsel = false;
};

bool Preruseni(void* data) {
    auto* l = static_cast<Limit*>(data);
    if (!l->vyprsel && Hodiny::now() > l->konec) {
        l->vyprsel = true;
    }
    return l->vyprsel;
}

// The size of a page's drawing instructions unpacked, counted up to just over the bound: the
// renderer holds a path of them whole, so a small file of packed rectangles would cost gigabytes.
std::size_t VelikostObsahu(PDFDoc& doc, int strana, std::size_t mez) {
    Page* p = doc.getPage(strana);
    if (!p) {
        return 0;
    }
    const Object obsah = p->getContents();
    std::vector<Object> proudy;
    if (obsah.isArray()) {
        for (int i = 0; i < obsah.arrayGetLength() && i < 10000; ++i) {
            proudy.push_back(obsah.arrayGet(i));
        }
    } else {
        proudy.push_back(obsah.copy());
    }
    std::size_t celkem = 0;
    unsigned char buf[64 << 10];
    for (Object& o : proudy) {
        if (!o.isStream()) {
            continue;
        }
        Stream* s = o.getStream();
        s->reset();
        for (int n = 0;
             celkem <= mez && (n = s->doGetChars(static_cast<int>(sizeof buf), buf)) > 0;) {
            celkem += static_cast<std::size_t>(n);
        }
        s->close();
        if (celkem > mez) {
            break;
        }
    }
    return celkem;
}

// Splash scales a picture to its full size on the page before it clips it: a picture of a few
// pixels drawn thousands of times larger than the page would cost gigabytes and minutes in one
// step, between two of the renderer's questions whether to stop; so would a picture of billions
// of pixels, unpacked from a few kilobytes. Such a picture shows nothing a reader needs and is
// left out (its data passed over, as the renderer's base class does). A page scanned at 600 dpi
// has 35 megapixels.
class OhranicenyVystup final : public SplashOutputDev {
public:
    using SplashOutputDev::SplashOutputDev;

    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImg) override {
        if (Prilis(state, width, height)) {
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): the base passes the data over
            OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors,
                                 inlineImg);
            return;
        }
        SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate,
                                   maskColors, inlineImg);
    }
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                       bool invert, bool interpolate, bool inlineImg) override {
        if (Prilis(state, width, height)) {
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): the base passes the data over
            OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate,
                                     inlineImg);
            return;
        }
        SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate,
                                       inlineImg);
    }
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                         int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override {
        if (Prilis(state, width, height)) {
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): the base passes the data over
            OutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                       maskStr, maskWidth, maskHeight, maskInvert, maskInterpolate);
            return;
        }
        SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                         maskStr, maskWidth, maskHeight, maskInvert,
                                         maskInterpolate);
    }
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                             int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                             bool maskInterpolate) override {
        if (Prilis(state, width, height)) {
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): the base passes the data over
            OutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                           maskStr, maskWidth, maskHeight, maskColorMap,
                                           maskInterpolate);
            return;
        }
        SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                             maskStr, maskWidth, maskHeight, maskColorMap,
                                             maskInterpolate);
    }

private:
    static constexpr std::int64_t NejvicePixeluObrazku = std::int64_t{64} << 20;

    // Whether the picture has more pixels than the bound, or would be larger on the page (the
    // unit square through the current matrix) than four times the page in either direction.
    bool Prilis(GfxState* state, int width, int height) {
        if (std::int64_t{width} * height > NejvicePixeluObrazku) {
            return true;
        }
        const double* m = state->getCTM();
        const double sirka = std::abs(m[0]) + std::abs(m[2]);
        const double vyska = std::abs(m[1]) + std::abs(m[3]);
        const double mez = 4.0 * std::max(getBitmapWidth(), getBitmapHeight());
        return !(sirka <= mez && vyska <= mez);
    }
};

struct NalezeneKody {
    std::vector<std::string> platby; // the payment codes of the first page that has one
    int prohledano = 0;              // pages rendered
};

// The page in grey on white paper, rows packed. The renderer is given no paper: laying its own
// under the drawing costs more than drawing an invoice's page, done here in a loop the compiler
// vectorises.
void NaPapir(const SplashBitmap& b, std::vector<std::uint8_t>& sedy) {
    const int w = b.getWidth(), h = b.getHeight();
    sedy.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* c = b.getDataPtr() + static_cast<std::ptrdiff_t>(y) * b.getRowSize();
        std::uint8_t* cil = sedy.data() + static_cast<std::ptrdiff_t>(y) * w;
        if (!b.getAlphaPtr()) {
            std::copy(c, c + w, cil);
            continue;
        }
        const std::uint8_t* a = b.getAlphaPtr() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // 255 - (255 - c) × a / 255, rounded.
            const unsigned t = (255u - c[x]) * a[x] + 128u;
            cil[x] = static_cast<std::uint8_t>(255u - ((t + (t >> 8)) >> 8));
        }
    }
}

// Renders the first pages until one shows a payment code.
NalezeneKody KodyNaStranach(PDFDoc& doc, const std::string& kdo, const MezePDF& meze) {
    NalezeneKody nalez;
    const int stran = std::min(doc.getNumPages(), meze.stran);
    OhranicenyVystup vystup(splashModeMono8, 1, false, nullptr);
    std::vector<std::uint8_t> sedy;
    vystup.startDoc(&doc);
    Limit limit{Hodiny::now() + std::chrono::duration_cast<Hodiny::duration>(
                                    std::chrono::duration<double>(meze.sekund))};
    for (int strana = 1; strana <= stran; ++strana) {
        ++nalez.prohledano;
        // Points are 1/72 inch; a page larger than the bound is rendered coarser to fit it.
        const double plocha = doc.getPageCropWidth(strana) * doc.getPageCropHeight(strana) / 5184.0;
        if (!(plocha > 0)) {
            continue;
        }
        const double nejvyseDpi = std::sqrt(static_cast<double>(meze.pixeluStrany) / plocha);
        if (VelikostObsahu(doc, strana, meze.obsahStrany) > meze.obsahStrany) {
            throw Chyba(kdo + ": strana " + std::to_string(strana) + " má obsah větší než " +
                        std::to_string(meze.obsahStrany >> 20) +
                        " MB; tak složitá faktura není, soubor je poškozený nebo podvržený.");
        }
        for (const double chtene : {meze.dpi, meze.dpiDruhy}) {
            const double dpi = std::min(chtene, nejvyseDpi);
            // The renderer asks now and then while it draws, and not at all on an empty page.
            if (!Preruseni(&limit)) {
                doc.displayPage(&vystup, strana, dpi, dpi, 0, false, true, false, Preruseni,
                                &limit);
            }
            if (limit.vyprsel) {
                throw Chyba(kdo + ": stránky PDF se vykreslovaly déle než " +
                            std::to_string(static_cast<int>(meze.sekund)) + " s (strana " +
                            std::to_string(strana) + "); soubor je poškozený nebo příliš složitý.");
            }
            SplashBitmap* b = vystup.getBitmap();
            if (b && b->getWidth() > 0 && b->getHeight() > 0) {
                NaPapir(*b, sedy);
                Obrazek o;
                o.data = sedy.data();
                o.sirka = b->getWidth();
                o.vyska = b->getHeight();
                o.format = Obrazek::Format::Sedy;
                for (std::string& t : QRKodyVObrazku(o)) {
                    if (JeQRPlatba(t)) {
                        nalez.platby.push_back(std::move(t));
                    }
                }
            }
            if (!nalez.platby.empty()) {
                return nalez;
            }
            if (dpi >= nejvyseDpi) {
                break; // the page is already as fine as it may be
            }
        }
    }
    return nalez;
}

std::string BezNulVlevo(std::string_view s) {
    const std::size_t i = s.find_first_not_of('0');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string UcetTextem(const RadekPrikazu& r) {
    return r[PoleCisloUctu - 1] + "/" + r[PoleSmerovyKod - 1];
}

bool StejnyUcet(const RadekPrikazu& a, const RadekPrikazu& b) {
    const auto ua = RozlozUcet(a[PoleCisloUctu - 1]);
    return ua && ua == RozlozUcet(b[PoleCisloUctu - 1]) &&
           BezNulVlevo(a[PoleSmerovyKod - 1]) == BezNulVlevo(b[PoleSmerovyKod - 1]);
}

// The code's order against the invoice's: the first of account, amount and variable symbol that
// differs, as "co: v QR kódu …, ve faktuře ISDOC …"; empty when they agree. An amount the code
// leaves out is not compared.
std::string Rozdil(const RadekPrikazu& qr, const RadekPrikazu& isdoc) {
    if (!StejnyUcet(qr, isdoc)) {
        return "účet " + UcetTextem(qr) + " v QR kódu, " + UcetTextem(isdoc) + " ve faktuře ISDOC";
    }
    const std::string& castka = qr[PoleCastka - 1];
    if (!castka.empty() && HalereCastky(castka) != HalereCastky(isdoc[PoleCastka - 1])) {
        return "částka " + castka + " Kč v QR kódu, " + isdoc[PoleCastka - 1] +
               " Kč ve faktuře ISDOC";
    }
    const std::string& vsQr = qr[PoleVariabilniSymbol - 1];
    const std::string& vsIsdoc = isdoc[PoleVariabilniSymbol - 1];
    if (BezNulVlevo(vsQr) != BezNulVlevo(vsIsdoc)) {
        auto ukaz = [](const std::string& vs) { return vs.empty() ? "(žádný)" : TextDoZpravy(vs); };
        return "variabilní symbol " + ukaz(vsQr) + " v QR kódu, " + ukaz(vsIsdoc) +
               " ve faktuře ISDOC";
    }
    return {};
}

} // namespace

bool JePDF(std::string_view zacatek) {
    return zacatek.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

// Long on purpose: the attachment, the pages and their comparison, in the order an invoice is read.
// NOLINTNEXTLINE(readability-function-size)
FakturaISDOC CtiFakturuPDFVPameti(std::string_view bajty, const std::string& nazev,
                                  const MezePDF& meze) {
    const std::string kdo = Kdo(nazev);
    if (bajty.size() > meze.soubor) {
        throw Chyba(kdo + " je větší než " + std::to_string(meze.soubor >> 20) +
                    " MB; faktura tak velká není.");
    }
    if (!JePDF(bajty)) {
        throw Chyba(kdo + " není dokument PDF (nezačíná hlavičkou %PDF-).");
    }
    PripravPoppler();
    // The document reads the bytes in place; it owns only the stream object.
    auto* proud =
        new MemStream(bajty.data(), 0, static_cast<Goffset>(bajty.size()), Object(objNull));
    PDFDoc doc(proud);
    if (!doc.isOk()) {
        if (doc.getErrorCode() == errEncrypted) {
            throw Chyba(kdo + " je zašifrovaný heslem; program ho nepřečte. Uložte fakturu bez "
                              "hesla, nebo zadejte příkaz ručně.");
        }
        throw Chyba(kdo + " je poškozený: není to čitelný dokument PDF. Opravte soubor, nebo "
                          "vyberte jiný.");
    }

    const std::optional<Priloha> priloha = PrilohaISDOC(doc, kdo, meze);
    std::optional<FakturaISDOC> isdoc;
    if (priloha) {
        isdoc = CtiFakturuISDOCVPameti(priloha->obsah, kdo + ", přiložená faktura „" +
                                                           TextDoZpravy(priloha->jmeno) + "“");
    }

    const NalezeneKody kody = KodyNaStranach(doc, kdo, meze);
    if (kody.platby.size() > 1) {
        throw Chyba(kdo + " obsahuje na straně " + std::to_string(kody.prohledano) + " " +
                    std::to_string(kody.platby.size()) +
                    " různé QR kódy platby; nelze poznat, který platí.");
    }
    if (kody.platby.empty()) {
        if (isdoc) {
            return std::move(*isdoc);
        }
        const int vsech = doc.getNumPages();
        throw Chyba(kdo + ": v souboru nebyl nalezen QR kód platby ani ISDOC" +
                    (vsech > kody.prohledano
                         ? " (prohledáno prvních " + std::to_string(kody.prohledano) + " stran z " +
                               std::to_string(vsech) + ")"
                         : std::string()) +
                    ".");
    }
    QRPlatba qr = CtiQRPlatbu(kody.platby.front(), kdo);
    if (isdoc) {
        if (isdoc->prikazy.empty()) {
            return std::move(*isdoc); // paid, as its warning says: the code pays nothing more
        }
        // The invoice's order the code stands for: the one of its variable symbol when there
        // are several payments.
        const PrikazFaktury* protejsek = &isdoc->prikazy.front();
        for (const PrikazFaktury& p : isdoc->prikazy) {
            if (BezNulVlevo(p.radek[PoleVariabilniSymbol - 1]) ==
                BezNulVlevo(qr.prikaz.radek[PoleVariabilniSymbol - 1])) {
                protejsek = &p;
                break;
            }
        }
        if (const std::string rozdil = Rozdil(qr.prikaz.radek, protejsek->radek); !rozdil.empty()) {
            throw Chyba(kdo + ": QR kód platby a přiložená faktura ISDOC se neshodují: " + rozdil +
                        ". Podvržená nebo chybná faktura? Ověřte ji u dodavatele.");
        }
        return std::move(*isdoc);
    }
    FakturaISDOC f;
    if (qr.prikaz.radek[PoleCastka - 1].empty()) {
        f.upozorneni.push_back(kdo + ": QR kód platby neuvádí částku; doplňte ji v tabulce.");
    }
    f.prikazy.push_back(std::move(qr.prikaz));
    return f;
}

FakturaISDOC CtiFakturuPDF(const std::string& cesta, const MezePDF& meze) {
    const std::string obsah = NactiMalySoubor(cesta, "soubor „" + cesta + "“", meze.soubor);
    return CtiFakturuPDFVPameti(obsah, cesta, meze);
}

} // namespace halvek
