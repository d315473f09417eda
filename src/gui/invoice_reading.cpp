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

} // namespace

NacteneFaktury NactiFakturyVPozadi(QWidget* rodic, std::vector<std::string> vstupy,
                                   std::optional<std::string> ucetKlienta, Datum splatnost,
                                   int prodleva) {
    NacteneFaktury v;
    std::atomic<std::size_t> hotovo{0};
    std::atomic<std::size_t> celkem{0};
    std::atomic<bool> zastavit{false};
    // Everything the worker uses is its own or atomic until the window waits for its end.
    auto vlakno = std::make_unique<Vlakno>([&] {
        try {
            const PrubehFaktur prubeh = [&](std::size_t h, std::size_t c) {
                celkem = c;
                hotovo = h;
                return !zastavit.load();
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
    });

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
                zastavit = true; // closed another way than by its button
            }
            const std::size_t c = celkem;
            okno->setMaximum(static_cast<int>(c));
            okno->setValue(static_cast<int>(hotovo.load()));
            if (!zastavit) {
                okno->setLabelText(TextPrubehu(hotovo, c));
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
            okno.emplace(TextPrubehu(hotovo, celkem), QStringLiteral("Zastavit"), 0,
                         static_cast<int>(celkem.load()), rodic);
            okno->setObjectName(QStringLiteral("Prubeh_Faktury"));
            okno->setWindowTitle(QStringLiteral("Načítání faktur"));
            okno->setWindowModality(Qt::WindowModal);
            okno->setAutoClose(false);
            okno->setAutoReset(false);
            okno->setMinimumDuration(0);
            // The box stays until the worker has finished the file it is in: the window waits.
            QObject::disconnect(&*okno, &QProgressDialog::canceled, &*okno,
                                &QProgressDialog::cancel);
            QObject::connect(&*okno, &QProgressDialog::canceled, &*okno, [&] {
                zastavit = true;
                okno->setLabelText(QStringLiteral("Načítání se zastavuje po tomto souboru…"));
            });
            okno->show();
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
