#pragma once

#include "gui/dialogs.h"
#include "gui/hlavni_f.h"
#include "gui/order_model.h"
#include "test_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace halvek::test {

inline QString SlozkaProgramu() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

inline bool ZapisSoubor(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(obsah) == obsah.size();
}

inline QByteArray PrectiSoubor(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void UklidNastaveni() {
    QDir(SlozkaProgramu() + QStringLiteral("Halvek.ini")).removeRecursively();
    QFile::remove(SlozkaProgramu() + QStringLiteral("Halvek.ini"));
    QFile::remove(SlozkaProgramu() + QStringLiteral("Trensa.ini"));
}

// The offscreen platform warns of each window feature it lacks (raise, keyboard grab, ...);
// those lines would bury the warnings that matter.
inline void SkryjVarovaniPlatformy() {
    static QtMessageHandler predchozi = nullptr;
    predchozi = qInstallMessageHandler(
        [](QtMsgType typ, const QMessageLogContext& kontext, const QString& zprava) {
            if (typ == QtWarningMsg &&
                zprava.startsWith(QLatin1String("This plugin does not support"))) {
                return;
            }
            predchozi(typ, kontext, zprava);
        });
}

// Data dropped in the middle of the widget as a user's drag brings it; whether the widget took
// both the drag and the drop.
inline bool Pust(QWidget* cil, QMimeData& data) {
    const QPoint kde = cil->rect().center();
    QDragEnterEvent vstup(kde, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cil, &vstup);
    QDropEvent pusteni(QPointF(kde), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cil, &pusteni);
    return vstup.isAccepted() && pusteni.isAccepted();
}

// A key pressed and released in the widget that has the keyboard focus, as a user presses it.
inline void Klavesa(Qt::Key klavesa, Qt::KeyboardModifiers modifikatory = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w, "no widget has the keyboard focus");
    QTest::keyClick(w, klavesa, modifikatory);
}

// Types the text key by key, each key into the widget that has the focus at that moment (the
// first key into a grid opens the cell's editor, which takes the rest). Unlike QTest::keyClicks
// it carries letters outside Latin-1, such as "ř".
inline void Napis(const QString& text) {
    for (const QChar znak : text) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY2(w, "no widget has the keyboard focus");
        if (znak == QLatin1Char('\n')) {
            QTest::keyClick(w, Qt::Key_Return);
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(znak.toUpper().unicode()), QString(znak),
                                Qt::NoModifier);
        }
    }
}

// What happened to a modal window that a test waited for.
struct ModalniOkno {
    bool ukazano = false; // it was shown and the test acted in it
    bool zustalo = false; // it was still open long after the test had acted, and was closed
    QString trida;        // its class, for the failure message
    QPointer<QTimer> cekani;
};

// Stops waiting for a window that did not come, so the wait cannot act in a later test.
inline void PrestanCekat(const std::shared_ptr<ModalniOkno>& o) {
    if (o->cekani) {
        o->cekani->stop();
        o->cekani->deleteLater();
    }
}

// Waits, from the event loop, for the next modal window other than the one active now and acts
// in it as a user would once it shows. A window the action leaves open is closed after a while,
// so a test that fails does not hang in the window's own event loop.
inline std::shared_ptr<ModalniOkno> VModalnimOkne(std::function<void(QWidget*)> akce) {
    auto stav = std::make_shared<ModalniOkno>();
    QPointer<QWidget> predtim = QApplication::activeModalWidget();
    auto* casovac = new QTimer;
    stav->cekani = casovac;
    casovac->setInterval(5);
    const QDeadlineTimer konec(20000);
    QObject::connect(casovac, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == predtim || !w->isVisible()) {
            if (konec.hasExpired()) {
                casovac->stop();
                casovac->deleteLater();
            }
            return;
        }
        casovac->stop();
        casovac->deleteLater();
        stav->ukazano = true;
        stav->trida = QString::fromLatin1(w->metaObject()->className());
        QPointer<QWidget> okno = w;
        QTimer::singleShot(20000, [stav, okno] {
            if (okno && okno->isVisible()) {
                stav->zustalo = true;
                if (auto* d = qobject_cast<QDialog*>(okno.data())) {
                    d->reject();
                } else {
                    okno->close();
                }
            }
        });
        if (!w->isActiveWindow()) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
        akce(w);
    });
    casovac->start();
    return stav;
}

// The marks, counts, total and tooltips of a table kept up to date step by step are those of the
// same rows read anew. The caller checks QTest::currentTestFailed() after it.
inline void ShodaSNovymCtenim(const gui::ModelTabulky& m, const SeznamBank& banky) {
    gui::ModelTabulky znovu;
    znovu.NastavSeznamBank(banky);
    znovu.PripojRadky(TabulkaPrikazu(m.Tabulka()));
    QCOMPARE(m.Znacky().PocetChyb(), znovu.Znacky().PocetChyb());
    QCOMPARE(m.Znacky().PocetUpozorneni(), znovu.Znacky().PocetUpozorneni());
    QCOMPARE(m.Soucet(), znovu.Soucet());
    for (int r = 0; r < m.rowCount(); ++r) {
        for (int p = 1; p <= PocetPoli; ++p) {
            QCOMPARE(m.Znacky().ZnackaBunky(static_cast<std::size_t>(r), p),
                     znovu.Znacky().ZnackaBunky(static_cast<std::size_t>(r), p));
        }
        QCOMPARE(m.index(r, PoleCastka - 1).data(Qt::ToolTipRole),
                 znovu.index(r, PoleCastka - 1).data(Qt::ToolTipRole));
    }
}

// A main window in the test program's folder, without settings files unless a test writes
// them, and with the dialogs answered by the test, or by the user through Qt's own dialogs.
class OknoSDialogy {
public:
    enum class Druh { Zastupne, Skutecne };
    explicit OknoSDialogy(Druh druh = Druh::Zastupne) {
        UklidNastaveni();
        if (druh == Druh::Skutecne) {
            return;
        }
        auto d = std::make_unique<TestDialogy>();
        dialogy = d.get();
        puvodni_ = gui::NastavDialogy(std::move(d));
    }
    ~OknoSDialogy() {
        okno_.reset();
        if (puvodni_) {
            gui::NastavDialogy(std::move(puvodni_));
        }
        UklidNastaveni();
    }
    OknoSDialogy(const OknoSDialogy&) = delete;
    OknoSDialogy& operator=(const OknoSDialogy&) = delete;

    TestDialogy* dialogy = nullptr;

    gui::Thlavni& Okno() {
        if (!okno_) {
            okno_ = std::make_unique<gui::Thlavni>();
        }
        return *okno_;
    }
    void Restart() { okno_.reset(); }
    void Spust(const char* akce) {
        Okno().findChild<QAction*>(QString::fromLatin1(akce))->trigger();
    }
    void Vloz(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Spust("Akce_VlozitZeSchranky");
    }

private:
    std::unique_ptr<gui::Dialogy> puvodni_;
    std::unique_ptr<gui::Thlavni> okno_;
};

} // namespace halvek::test
