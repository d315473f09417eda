// PDF invoices read: 100 one-page invoices (a few lines of text, a table's rules and the QR
// payment code as a picture), each read whole, against the time the renderer alone takes to draw
// their pages and the QR search alone on the drawn pages; and invoices without a code.

#include "core/error.h"
#include "core/orders/pdf_invoice.h"
#include "core/orders/qr_image.h"
#include "pdf_writer.h"

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace halvek;

constexpr int Pocet = 100;

std::vector<std::string> Vytvor(int pocet, bool sKodem) {
    std::vector<std::string> v;
    const std::string docasny =
        (std::filesystem::temp_directory_path() / "halvek-bench-kod.txt").string();
    for (int i = 0; i < pocet; ++i) {
        const std::string vs = std::to_string(20250000 + i);
        test::StranaPDF s;
        s.radky = {"Faktura - danovy doklad c. FV" + vs, "Dodavatel: Kovarna Stastny s.r.o.",
                   "Odberatel: Odberatel a.s.",          "Variabilni symbol: " + vs,
                   "Datum splatnosti: 10. 6. 2025",      "Kovane zabradli 2 ks 12 100,50 Kc"};
        if (sKodem) {
            s.kody.push_back({test::QRModuly("SPD*1.0*ACC:CZ6508000000192000145399*AM:" +
                                                 std::to_string(100 + i) + ".50*CC:CZK*X-VS:" + vs +
                                                 "*DT:20250610",
                                             docasny),
                              440, 640, 113, 0, true});
        }
        v.push_back(test::PDF({s}));
    }
    std::filesystem::remove(docasny);
    return v;
}

const std::vector<std::string>& Faktury() {
    static const std::vector<std::string> faktury = Vytvor(Pocet, true);
    return faktury;
}

// Each invoice read as the program reads it: its page drawn at 150 dpi, the code found and read
// (a page without a code would be drawn again at 300 dpi).
void BM_FakturyPDF(benchmark::State& state) {
    const auto& faktury = Faktury();
    for (auto _ : state) {
        std::size_t prikazu = 0;
        for (const std::string& f : faktury) {
            prikazu += CtiFakturuPDFVPameti(f, "f.pdf").prikazy.size();
        }
        if (prikazu != faktury.size()) {
            state.SkipWithError("QR kód nenalezen");
        }
    }
    state.SetItemsProcessed(state.iterations() * Pocet);
}
BENCHMARK(BM_FakturyPDF)->Unit(benchmark::kMillisecond);

// Invoices without a code, the costliest page: every search up to the whole page at 300 dpi
// before the file says it has none. Ten of them; the rate is the figure to compare.
void BM_FakturyPDFBezKodu(benchmark::State& state) {
    static const std::vector<std::string> faktury = Vytvor(10, false);
    for (auto _ : state) {
        for (const std::string& f : faktury) {
            try {
                CtiFakturuPDFVPameti(f, "f.pdf");
                state.SkipWithError("QR kód nalezen na straně bez kódu");
            } catch (const Chyba&) {
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(faktury.size()));
}
BENCHMARK(BM_FakturyPDFBezKodu)->Unit(benchmark::kMillisecond);

std::unique_ptr<SplashBitmap> Vykresli(const std::string& f) {
    auto* proud = new MemStream(f.data(), 0, static_cast<Goffset>(f.size()), Object(objNull));
    PDFDoc doc(proud);
    SplashColor papir;
    papir[0] = 0xFF;
    SplashOutputDev vystup(splashModeMono8, 1, false, papir);
    vystup.startDoc(&doc);
    doc.displayPage(&vystup, 1, 150, 150, 0, false, true, false);
    return std::unique_ptr<SplashBitmap>(vystup.takeBitmap());
}

// The renderer alone: the same pages drawn at 150 dpi, nothing searched.
void BM_JenVykresleni(benchmark::State& state) {
    const auto& faktury = Faktury();
    if (!globalParams) {
        globalParams = std::make_unique<GlobalParams>();
    }
    for (auto _ : state) {
        for (const std::string& f : faktury) {
            benchmark::DoNotOptimize(Vykresli(f));
        }
    }
    state.SetItemsProcessed(state.iterations() * Pocet);
}
BENCHMARK(BM_JenVykresleni)->Unit(benchmark::kMillisecond);

// The QR search alone, on the pages already drawn.
void BM_JenHledaniKodu(benchmark::State& state) {
    const auto& faktury = Faktury();
    if (!globalParams) {
        globalParams = std::make_unique<GlobalParams>();
    }
    std::vector<std::unique_ptr<SplashBitmap>> strany;
    for (const std::string& f : faktury) {
        strany.push_back(Vykresli(f));
    }
    for (auto _ : state) {
        for (const auto& b : strany) {
            const Obrazek o{b->getDataPtr(), b->getWidth(), b->getHeight(), Obrazek::Format::Sedy,
                            b->getRowSize()};
            benchmark::DoNotOptimize(QRKodyVObrazku(o));
        }
    }
    state.SetItemsProcessed(state.iterations() * Pocet);
}
BENCHMARK(BM_JenHledaniKodu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
