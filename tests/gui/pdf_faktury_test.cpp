// PDF invoices and payment codes through the window: chosen in the real file dialog, dropped as
// a folder, pasted as a picture or as the code's text with Ctrl+V; several PDFs read with the
// progress box up and the window alive.

#include "gui/order_model.h"
#include "gui_test_support.h"
#include "pdf_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

using namespace halvek;
using namespace halvek::gui;
using halvek::test::Klavesa;
using halvek::test::ModalniOkno;
using halvek::test::VModalnimOkne;

namespace {

const std::string Kod = "SPD*1.0*ACC:CZ6508000000192000145399*AM:12100.50*CC:CZK*X-VS:20250147*"
                        "DT:20250610*MSG:Faktura FV2025-0147*RN:Kovárna Šťastný s.r.o.";
const std::string DruhyKod = "SPD*1.0*ACC:CZ5508000000001234567899*AM:1.00*X-VS:7";

// A picture of the code as a screenshot holds it: four pixels a module, a white margin.
QImage ObrazekKodu(const std::vector<std::string>& moduly) {
    constexpr int Bod = 4;
    constexpr int Okraj = 4 * Bod;
    const int n = static_cast<int>(moduly.size());
    QImage obrazek(n * Bod + 2 * Okraj, n * Bod + 2 * Okraj, QImage::Format_RGB888);
    obrazek.fill(Qt::white);
    QPainter p(&obrazek);
    for (int r = 0; r < n; ++r) {
        for (int s = 0; s < static_cast<int>(moduly[static_cast<std::size_t>(r)].size()); ++s) {
            if (moduly[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)] == '#') {
                p.fillRect(Okraj + s * Bod, Okraj + r * Bod, Bod, Bod, Qt::black);
            }
        }
    }
    return obrazek;
}

} // namespace

class PdfFakturyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OknoSDialogy> o_;
    std::unique_ptr<QTemporaryDir> slozka_;
    std::vector<std::string> moduly_;      // of Kod
    std::vector<std::string> druheModuly_; // of DruhyKod

    Thlavni& Okno() { return o_->Okno(); }
    QString Bunka(int radek, int pole) {
        return QString::fromStdString(Okno().Model().Tabulka().Pole(radek, pole));
    }
    QString Pocitadlo() {
        return Okno().findChild<QLabel*>(QStringLiteral("La_Pocitadlo"))->text();
    }
    QString Cesta(const QString& nazev) const { return slozka_->filePath(nazev); }

    // The first invoice's code as a picture on page 1; the second's drawn as rectangles, turned,
    // on page 2 beside a code that is no payment.
    void ZapisPDF(const QString& nazev, bool druhy = false) {
        const std::string pdf =
            druhy ? test::PDF({{},
                               {595,
                                842,
                                {{druheModuly_, 300, 500, 113, 30, false},
                                 {test::QRModuly("https://example.com/faktura",
                                                 Cesta(QStringLiteral("jiny.txt")).toStdString()),
                                  50, 100, 113, 0, true}}}})
                  : test::PDF({{595, 842, {{moduly_, 50, 600, 113, 0, true}}}});
        QVERIFY(test::ZapisSoubor(Cesta(nazev), QByteArray::fromStdString(pdf)));
    }

    // The main window shown and active, with the batch's date on the first invoice's due date.
    void Priprav() {
        Okno().DT_Datum()->setDate(QDate(2025, 6, 10));
        Okno().show();
        Okno().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Okno()));
    }

    bool Pust(QMimeData& data) { return test::Pust(Okno().Grid1()->viewport(), data); }

private slots:
    void initTestCase() {
        test::SkryjVarovaniPlatformy();
        slozka_ = std::make_unique<QTemporaryDir>();
        moduly_ = test::QRModuly(Kod, Cesta(QStringLiteral("kod.txt")).toStdString());
        druheModuly_ = test::QRModuly(DruhyKod, Cesta(QStringLiteral("kod2.txt")).toStdString());
    }
    void init() {
        if (moduly_.empty() || druheModuly_.empty()) {
            QSKIP("qrencode tu nelze spustit (Linux: scripts/deps)");
        }
    }
    void cleanup() { o_.reset(); }

    // Three PDFs typed into the real dialog under "Faktura PDF": an order from each that has
    // a code, the one without named in one box, the other orders kept.
    void severalPdfsThroughTheRealDialog() {
        o_ = std::make_unique<test::OknoSDialogy>(test::OknoSDialogy::Druh::Skutecne);
        Okno().prodlevaPrubehu = 60000; // the box below is the message's, not the progress's
        Priprav();
        ZapisPDF(QStringLiteral("a.pdf"));
        ZapisPDF(QStringLiteral("b.pdf"), true);
        QVERIFY(test::ZapisSoubor(Cesta(QStringLiteral("prazdna.pdf")),
                                  QByteArray::fromStdString(test::PDF({{}}))));
        QStringList polozky;
        QString zprava;
        std::shared_ptr<ModalniOkno> zpravaOkno;
        auto o = VModalnimOkne([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            QVERIFY(d);
            auto* typ = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* jmeno = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(typ && jmeno);
            for (int i = 0; i < typ->count(); ++i) {
                polozky << typ->itemText(i);
            }
            zpravaOkno = VModalnimOkne([&](QWidget* box) {
                zprava = qobject_cast<QMessageBox*>(box)->text();
                Klavesa(Qt::Key_Return);
            });
            typ->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 5; ++i) {
                Klavesa(Qt::Key_Down);
            }
            QVERIFY2(typ->currentText().startsWith(QStringLiteral("Faktura PDF")),
                     qPrintable(typ->currentText()));
            jmeno->setFocus(Qt::TabFocusReason);
            test::Napis(QStringLiteral("\"%1/a.pdf\" \"%1/prazdna.pdf\" \"%1/b.pdf\"")
                            .arg(slozka_->path()));
            Klavesa(Qt::Key_Return);
        });
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        test::PrestanCekat(o);
        QVERIFY(o->ukazano);
        QVERIFY(zpravaOkno);
        test::PrestanCekat(zpravaOkno);
        QVERIFY(zpravaOkno->ukazano);
        QCOMPARE(polozky.size(), 6);
        // Qt 6.4 hides the patterns; the entries keep their places, the PDF one last.
        QVERIFY2(polozky[4].startsWith(QStringLiteral("Soubor ABO")), qPrintable(polozky[4]));
        QVERIFY2(polozky[5].startsWith(QStringLiteral("Faktura PDF")), qPrintable(polozky[5]));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Bunka(0, PoleCisloUctu), QStringLiteral("19-2000145399"));
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("12100,50"));
        QCOMPARE(Bunka(0, PoleVariabilniSymbol), QStringLiteral("20250147"));
        QCOMPARE(Bunka(1, PoleCisloUctu), QStringLiteral("1234567899"));
        QCOMPARE(Bunka(1, PoleCastka), QStringLiteral("1,00"));
        QVERIFY2(zprava.startsWith(QStringLiteral("Tyto faktury příkaz nedaly:\n")) &&
                     zprava.contains(QStringLiteral(
                         "prazdna.pdf“: v souboru nebyl nalezen QR kód platby ani ISDOC.")),
                 qPrintable(zprava));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Invoices typed into the real dialog left on its first entry (XML) are read as invoices;
    // several files that are not all invoices keep the message.
    void invoicesChosenUnderAnotherEntry() {
        o_ = std::make_unique<test::OknoSDialogy>(test::OknoSDialogy::Druh::Skutecne);
        Priprav();
        ZapisPDF(QStringLiteral("c.pdf"));
        ZapisPDF(QStringLiteral("d.pdf"), true);
        QVERIFY(test::ZapisSoubor(Cesta(QStringLiteral("davka.csv")), QByteArray("1\t0800\t1\n")));
        QString zprava;
        std::shared_ptr<ModalniOkno> box;
        // The box a choice may bring is watched for once the file dialog is up.
        auto vyber = [&](const QString& soubory, bool sezpravou) {
            auto o = VModalnimOkne([&, soubory, sezpravou](QWidget* w) {
                auto* jmeno = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(jmeno);
                if (sezpravou) {
                    box = VModalnimOkne([&](QWidget* b) {
                        zprava = qobject_cast<QMessageBox*>(b)->text();
                        Klavesa(Qt::Key_Return);
                    });
                }
                jmeno->setFocus(Qt::TabFocusReason);
                test::Napis(soubory.arg(slozka_->path()));
                Klavesa(Qt::Key_Return);
            });
            Okno().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&Okno()));
            Okno().Grid1()->setFocus();
            Klavesa(Qt::Key_O, Qt::ControlModifier);
            test::PrestanCekat(o);
            QVERIFY(o->ukazano);
        };
        vyber(QStringLiteral("\"%1/c.pdf\" \"%1/d.pdf\""), false);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Bunka(1, PoleCisloUctu), QStringLiteral("1234567899"));

        vyber(QStringLiteral("\"%1/c.pdf\" \"%1/davka.csv\""), true);
        QVERIFY(box);
        test::PrestanCekat(box);
        QVERIFY2(zprava.startsWith(QStringLiteral("Víc souborů najednou lze otevřít jen u faktur")),
                 qPrintable(zprava));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2")); // the table as it was
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A folder of PDFs dropped: an order from each, a damaged one named; a single PDF dropped
    // replaces the table with its order.
    void droppedFolderAndPdf() {
        o_ = std::make_unique<test::OknoSDialogy>();
        Okno().prodlevaPrubehu = 60000;
        Priprav();
        const QString faktury = Cesta(QStringLiteral("slozka"));
        QVERIFY(QDir().mkpath(faktury));
        ZapisPDF(QStringLiteral("slozka/1.pdf"));
        ZapisPDF(QStringLiteral("slozka/2.PDF"), true);
        QVERIFY(test::ZapisSoubor(Cesta(QStringLiteral("slozka/3.pdf")),
                                  QByteArray::fromStdString(test::PDF({{}})).left(200)));
        QMimeData slozka;
        slozka.setUrls({QUrl::fromLocalFile(faktury)});
        QVERIFY(Pust(slozka));
        QCOMPARE(Okno().Model().rowCount(), 2);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("12100,50"));
        QCOMPARE(Bunka(1, PoleCastka), QStringLiteral("1,00"));
        QCOMPARE(o_->dialogy->zpravy.size(), 1);
        QVERIFY2(o_->dialogy->zpravy[0].contains(QStringLiteral("3.pdf")),
                 qPrintable(o_->dialogy->zpravy[0]));

        o_->dialogy->zpravy.clear();
        o_->dialogy->volby.push_back(1); // the table read is not saved: "Zahodit"
        QMimeData jeden;
        jeden.setUrls({QUrl::fromLocalFile(Cesta(QStringLiteral("slozka/2.PDF")))});
        QVERIFY(Pust(jeden));
        QCOMPARE(Okno().Model().rowCount(), 1);
        QCOMPARE(Bunka(0, PoleVariabilniSymbol), QStringLiteral("7"));
        QVERIFY(o_->dialogy->zpravy.isEmpty());

        // A PDF opened under another entry is offered as "Faktura PDF", and read as one.
        o_->dialogy->volby = {0};
        o_->dialogy->otazky.clear();
        Okno().NactiSoubor(Cesta(QStringLiteral("slozka/1.pdf")), 0);
        QCOMPARE(o_->dialogy->otazky.size(), 1);
        QVERIFY2(o_->dialogy->otazky[0].contains(
                     QStringLiteral("Načíst soubor jako Faktura PDF? | Načíst jako Faktura PDF")),
                 qPrintable(o_->dialogy->otazky[0]));
        QCOMPARE(Okno().Model().rowCount(), 1);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("12100,50"));
    }

    // Ctrl+V with a picture of a code, the code's text, a picture without one, a broken code
    // and rows of text: an order each for the codes, one step to undo, a clear word for the
    // rest, and rows pasted as before.
    void pastedPictureAndCodeText() {
        o_ = std::make_unique<test::OknoSDialogy>();
        Priprav();
        const auto vloz = [&](Qt::KeyboardModifiers klavesy = Qt::ControlModifier) {
            Okno().Grid1()->setFocus();
            Klavesa(Qt::Key_V, klavesy);
        };
        QGuiApplication::clipboard()->setImage(ObrazekKodu(moduly_));
        vloz();
        QCOMPARE(Okno().Model().rowCount(), 1);
        QCOMPARE(Bunka(0, PoleCisloUctu), QStringLiteral("19-2000145399"));
        QCOMPARE(Bunka(0, PoleSmerovyKod), QStringLiteral("0800"));
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("12100,50"));
        QCOMPARE(Bunka(0, PoleVariabilniSymbol), QStringLiteral("20250147"));
        QVERIFY(o_->dialogy->zpravy.isEmpty());
        QCOMPARE(Okno().statusBar()->currentMessage(),
                 QStringLiteral("Vložen příkaz z QR kódu platby."));
        // Its invoice's due date is kept: overdue on a later batch date.
        Okno().DT_Datum()->setDate(QDate(2025, 6, 20));
        QVERIFY(Okno().Model().PoSplatnosti(0).has_value());

        // The code's text at the current row, the first: before the picture's order.
        QGuiApplication::clipboard()->setText(QString::fromStdString(DruhyKod));
        Okno().Grid1()->setCurrentIndex(Okno().Model().index(0, PoleCastka - 1));
        vloz();
        QCOMPARE(Okno().Model().rowCount(), 2);
        QCOMPARE(Bunka(0, PoleCisloUctu), QStringLiteral("1234567899"));
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("1,00"));
        QCOMPARE(Bunka(1, PoleCastka), QStringLiteral("12100,50"));
        QCOMPARE(Okno().Historie().undoText(), QStringLiteral("Vložení QR platby"));
        Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Okno().Model().rowCount(), 1);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("12100,50"));

        // Ctrl+Shift+V appends a picture's order: dark modules on a transparent ground, as a
        // web page gives a code.
        QImage pruhledny = ObrazekKodu(druheModuly_).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pruhledny.height(); ++y) {
            for (int x = 0; x < pruhledny.width(); ++x) {
                if (pruhledny.pixelColor(x, y) == Qt::white) {
                    pruhledny.setPixelColor(x, y, Qt::transparent);
                }
            }
        }
        QGuiApplication::clipboard()->setImage(pruhledny);
        vloz(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Okno().Model().rowCount(), 2);
        QCOMPARE(Bunka(1, PoleVariabilniSymbol), QStringLiteral("7"));

        // A picture without a code, and a code another currency: said, nothing added.
        QImage prazdny(200, 200, QImage::Format_ARGB32);
        prazdny.fill(Qt::white);
        QGuiApplication::clipboard()->setImage(prazdny);
        vloz();
        QGuiApplication::clipboard()->setText(
            QStringLiteral("SPD*1.0*ACC:CZ5508000000001234567899*AM:1.00*CC:EUR"));
        vloz();
        QCOMPARE(Okno().Model().rowCount(), 2);
        QCOMPARE(o_->dialogy->zpravy.size(), 2);
        QCOMPARE(o_->dialogy->zpravy[0],
                 QStringLiteral("Obrázek ve schránce: nebyl nalezen QR kód platby. Tabulka "
                                "zůstala beze změny."));
        QVERIFY2(o_->dialogy->zpravy[1].startsWith(QStringLiteral("QR kód ve schránce")) &&
                     o_->dialogy->zpravy[1].contains(QStringLiteral("EUR")),
                 qPrintable(o_->dialogy->zpravy[1]));

        // Other text is pasted as before: rows of orders at the current row.
        o_->dialogy->zpravy.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("2000145399\t0800\t7\n"));
        Okno().Grid1()->setCurrentIndex(Okno().Model().index(1, 0));
        vloz();
        QCOMPARE(Okno().Model().rowCount(), 3);
        QCOMPARE(Bunka(1, PoleCastka), QStringLiteral("7,00"));
        QVERIFY(o_->dialogy->zpravy.isEmpty());
    }

    // Many PDFs: the progress box comes up while the worker reads, the window's events go on,
    // and "Zastavit" stops the reading before the next file with the table as it was. Let be,
    // the same files give their orders.
    void progressShowsAndStops() {
        o_ = std::make_unique<test::OknoSDialogy>();
        Okno().prodlevaPrubehu = 0;
        Priprav();
        const QString faktury = Cesta(QStringLiteral("mnoho"));
        QVERIFY(QDir().mkpath(faktury));
        for (int i = 0; i < 12; ++i) {
            ZapisPDF(QStringLiteral("mnoho/%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        }
        o_->Vloz(QStringLiteral("2000145399\t0800\t7\n"));
        o_->dialogy->volby.push_back(1); // "Zahodit"
        QString popisek;
        auto o = VModalnimOkne([&](QWidget* w) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->objectName(), QStringLiteral("Prubeh_Faktury"));
            popisek = d->labelText();
            auto* zastavit = d->findChild<QPushButton*>();
            QVERIFY(zastavit);
            QCOMPARE(zastavit->text(), QStringLiteral("Zastavit"));
            zastavit->setFocus();
            Klavesa(Qt::Key_Space);
        });
        Okno().NactiFaktury({faktury});
        test::PrestanCekat(o);
        QVERIFY(o->ukazano);
        QVERIFY(!o->zustalo);
        QVERIFY2(popisek.startsWith(QStringLiteral("Načítají se faktury…")), qPrintable(popisek));
        QCOMPARE(Okno().Model().rowCount(), 1);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("7,00"));
        QCOMPARE(Okno().statusBar()->currentMessage(),
                 QStringLiteral("Načítání faktur bylo zastaveno; tabulka zůstala beze změny."));
        QVERIFY(!QApplication::activeModalWidget());

        o_->dialogy->volby.push_back(1);
        auto nechat = VModalnimOkne([](QWidget*) {});
        Okno().NactiFaktury({faktury});
        test::PrestanCekat(nechat);
        QVERIFY(nechat->ukazano);
        QVERIFY(!nechat->zustalo);
        QCOMPARE(Okno().Model().rowCount(), 12);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(PdfFakturyTest)
#include "pdf_faktury_test.moc"
