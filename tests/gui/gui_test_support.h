#pragma once

#include "dialogs.h"
#include "hlavni_f.h"
#include "test_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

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

// A main window in the test program's folder, without settings files unless a test writes
// them, and with the dialogs answered by the test.
class OknoSDialogy {
public:
    OknoSDialogy() {
        UklidNastaveni();
        auto d = std::make_unique<TestDialogy>();
        dialogy = d.get();
        puvodni_ = gui::NastavDialogy(std::move(d));
    }
    ~OknoSDialogy() {
        okno_.reset();
        gui::NastavDialogy(std::move(puvodni_));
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
