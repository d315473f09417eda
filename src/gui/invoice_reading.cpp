#include "gui/invoice_reading.h"

#include "core/batch/open_batch.h"
#include "core/error.h"
#include "gui/utils.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace halvek::gui {

namespace {

// A thread of one job (QThread::create is there only where Qt was built with std::future).
class Vlakno : public QThread {
public:
    explicit Vlakno(std::function<void()> prace) : prace_(std::move(prace)) {}

protected:
    void run() override { prace_(); }

private:
    std::function<void()> prace_;
};

QString TextPrubehu(std::size_t hotovo, std::size_t celkem) {
    return QStringLiteral("Načítají se faktury… (%1 z %2)").arg(hotovo).arg(celkem);
}

// How far the worker got, and the window's word to stop it: atomic, for both threads.
struct Stav {
    std::atomic<std::size_t> hotovo{0};
    std::atomic<std::size_t> celkem{0};
    std::atomic<bool> zastavit{false};
};

// The worker's job: the batch layer's reading, whatever it throws kept as the message.
void CtiVeVlakne(NacteneFaktury& v, std::vector<std::string> vstupy,
                 const std::optional<std::string>& ucetKlienta, const Datum& splatnost,
                 Stav& stav) {
    try {
        const PrubehFaktur prubeh = [&stav](std::size_t h, std::size_t c) {
            stav.celkem = c;
            stav.hotovo = h;
            return !stav.zastavit.load();
        };
        NactenaDavka n = NactiDavku({std::move(vstupy), FormatVstupu::Isdoc, std::nullopt},
                                    ucetKlienta, splatnost, v.nove, prubeh);
        v.soubory = std::move(n.soubory);
        if (n.faktury) {
            v.davka = std::move(*n.faktury);
        }
    } catch (const std::exception& e) {
        v.chyba = TextChyby(e);
    } catch (...) {
        v.chyba = "Při načítání faktur nastala neočekávaná chyba.";
    }
}

// The progress box, window-modal; its button asks the worker to stop after the file it is in,
// and the box stays until it has: the window waits.
void UkazPrubeh(std::optional<QProgressDialog>& okno, QWidget* rodic, Stav& stav) {
    okno.emplace(TextPrubehu(stav.hotovo, stav.celkem), QStringLiteral("Zastavit"), 0,
                 static_cast<int>(stav.celkem.load()), rodic);
    okno->setObjectName(QStringLiteral("Prubeh_Faktury"));
    okno->setWindowTitle(QStringLiteral("Načítání faktur"));
    okno->setWindowModality(Qt::WindowModal);
    okno->setAutoClose(false);
    okno->setAutoReset(false);
    okno->setMinimumDuration(0);
    QObject::disconnect(&*okno, &QProgressDialog::canceled, &*okno, &QProgressDialog::cancel);
    QObject::connect(&*okno, &QProgressDialog::canceled, &*okno, [&okno, &stav] {
        stav.zastavit = true;
        okno->setLabelText(QStringLiteral("Načítání se zastavuje po tomto souboru…"));
    });
    okno->show();
}

} // namespace

NacteneFaktury NactiFakturyVPozadi(QWidget* rodic, std::vector<std::string> vstupy,
                                   std::optional<std::string> ucetKlienta, Datum splatnost,
                                   int prodleva) {
    NacteneFaktury v;
    Stav stav;
    // Until the window has waited for the worker's end, it touches only `stav`.
    auto vlakno = std::make_unique<Vlakno>(
        [&] { CtiVeVlakne(v, std::move(vstupy), ucetKlienta, splatnost, stav); });
    // The readers elsewhere run on a main thread (8 MB of stack on Linux): the worker gets as
    // much, not the 1 MB a thread gets on Windows.
    vlakno->setStackSize(8u << 20);

    std::optional<CekaciKurzor> kurzor;
    kurzor.emplace();
    std::optional<QProgressDialog> okno;
    QEventLoop smycka;
    QElapsedTimer cas;
    QTimer tik;
    tik.setInterval(50);
    QObject::connect(&tik, &QTimer::timeout, &smycka, [&] {
        if (vlakno->isFinished() || (!okno && cas.elapsed() >= prodleva)) {
            smycka.quit();
            return;
        }
        if (okno) {
            if (!okno->isVisible()) {
                stav.zastavit = true; // closed another way than by its button
            }
            const std::size_t c = stav.celkem;
            okno->setMaximum(static_cast<int>(c));
            okno->setValue(static_cast<int>(stav.hotovo.load()));
            if (!stav.zastavit) {
                okno->setLabelText(TextPrubehu(stav.hotovo, c));
            }
        }
    });
    QObject::connect(vlakno.get(), &QThread::finished, &smycka, &QEventLoop::quit);
    cas.start();
    vlakno->start();
    tik.start();
    while (!vlakno->isFinished()) {
        if (!okno && cas.elapsed() >= prodleva) {
            kurzor.reset(); // the box's button is there to be pressed
            UkazPrubeh(okno, rodic, stav);
        }
        // Until the box is up, the user's input waits for the reading, as it did when the
        // window read the files itself.
        smycka.exec(okno && okno->isVisible() ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
    }
    vlakno->wait();
    return v;
}

} // namespace halvek::gui
