// The windows with Qt's own file dialogs and message boxes, answered with keys as a user
// answers them: what the real widgets return is what the program must understand.

#include "gui/exportabo_f.h"
#include "gui/order_model.h"
#include "gui/utils.h"
#include "gui_test_support.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace halvek;
using namespace halvek::gui;
using halvek::test::Klavesa;
using halvek::test::ModalniOkno;
using halvek::test::Napis;
using halvek::test::PrectiSoubor;
using halvek::test::VModalnimOkne;

namespace {

const QString Data = QStringLiteral(HALVEK_TEST_DATA);

const QString DvaPrikazy =
    QStringLiteral("123456788\t0100\t1500,00\t2025001\t0308\t\tFaktura 2025001\n"
                   "35-987654327\t300\t250,50\t77\t\t12\tNájem (červen)\n");

QStringList Polozky(const QComboBox* c) {
    QStringList s;
    for (int i = 0; i < c->count(); ++i) {
        s << c->itemText(i);
    }
    return s;
}

// In an open or save dialog: chooses the filter entry with the keyboard, then types the file
// name (a whole path, or nothing to take what the dialog proposes) and presses Enter.
void VyberSoubor(QWidget* w, int polozka, const QString& nazev) {
    auto* d = qobject_cast<QFileDialog*>(w);
    QVERIFY2(d, qPrintable(QString::fromLatin1(w->metaObject()->className())));
    auto* typ = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* jmeno = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(typ && jmeno);
    if (polozka > 0) {
        typ->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < polozka; ++i) {
            Klavesa(Qt::Key_Down);
        }
        QCOMPARE(typ->currentIndex(), polozka);
    }
    jmeno->setFocus(Qt::TabFocusReason);
    if (!nazev.isEmpty()) {
        jmeno->selectAll();
        Napis(nazev);
    }
    Klavesa(Qt::Key_Return);
}

// Checks that the awaited window came and closed. Without a window manager nobody gives the
// window below the keyboard back: `dalsi` is activated, as the user's desktop would do.
void OcekavejOkno(const std::shared_ptr<ModalniOkno>& o, QWidget* dalsi = nullptr) {
    test::PrestanCekat(o);
    QVERIFY2(o->ukazano, "the window was not shown");
    QVERIFY2(!o->zustalo, qPrintable(o->trida + QStringLiteral(" stayed open")));
    if (dalsi) {
        dalsi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dalsi));
    }
}

} // namespace

class RealDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OknoSDialogy> t_;
    std::unique_ptr<QTemporaryDir> slozka_;

    Thlavni& Okno() { return t_->Okno(); }
    QString Pocitadlo() {
        return Okno().findChild<QLabel*>(QStringLiteral("La_Pocitadlo"))->text();
    }
    QString Celkem() {
        return Okno().findChild<QLabel*>(QStringLiteral("La_CastkaCelkem"))->text();
    }
    QString Bunka(int radek, int pole) {
        return QString::fromStdString(Okno().Model().Tabulka().Pole(radek, pole));
    }

    // The main window shown and active, with the example client's settings and batch date.
    void Priprav() {
        QVERIFY(test::ZapisSoubor(test::SlozkaProgramu() + QStringLiteral("Halvek.ini"),
                                  PrectiSoubor(Data + QStringLiteral("/abo/firma.ini"))));
        Okno().DT_Datum()->setDate(QDate(2025, 6, 10));
        Okno().show();
        Okno().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Okno()));
    }

    // Opens a file through Ctrl+O and the open dialog, with the given filter entry.
    std::shared_ptr<ModalniOkno> Otevri(int polozka, const QString& soubor) {
        auto o = VModalnimOkne([=](QWidget* w) { VyberSoubor(w, polozka, soubor); });
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        return o;
    }

    // Types a cell's new text into the grid, as a user does: move there, type, Enter.
    void PrepisBunku(int radek, int sloupec, const QString& text) {
        QTableView* grid = Okno().Grid1();
        grid->setFocus();
        grid->setCurrentIndex(Okno().Model().index(radek, sloupec));
        Napis(text); // the first key opens the editor over the old text
        Klavesa(Qt::Key_Return);
        // The editor closes from the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the export from the menu's action and acts in the preview.
    std::shared_ptr<ModalniOkno> VNahledu(std::function<void(Texportabo&)> akce) {
        auto o = VModalnimOkne([akce](QWidget* w) {
            auto* okno = qobject_cast<Texportabo*>(w);
            QVERIFY2(okno, qPrintable(QString::fromLatin1(w->metaObject()->className())));
            akce(*okno);
        });
        t_->Spust("Akce_ExportABO");
        return o;
    }

    // In the preview: Enter on the focused save button, then the save dialog takes the
    // proposed name, or the typed one, or the user does what `vDialogu` does.
    void UlozVNahledu(Texportabo& okno, const QString& nazev = {},
                      std::function<void(QWidget*)> vDialogu = {}) {
        okno.Tl_UlozitABO->setFocus(Qt::TabFocusReason);
        if (!vDialogu) {
            vDialogu = [nazev](QWidget* w) { VyberSoubor(w, 0, nazev); };
        }
        auto ulozeni = VModalnimOkne(vDialogu);
        Klavesa(Qt::Key_Return);
        OcekavejOkno(ulozeni, &okno);
    }

private slots:
    void initTestCase() {
        test::SkryjVarovaniPlatformy();
        NactiPreklady();
        // The save dialog proposes a bare name: it lands in the current folder.
        slozka_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(slozka_->path()));
    }
    void init() { t_ = std::make_unique<test::OknoSDialogy>(test::OknoSDialogy::Druh::Skutecne); }
    void cleanup() { t_.reset(); }

    void openWithEachEntry_data() {
        QTest::addColumn<int>("polozka");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("pocitadlo");
        QTest::addColumn<QString>("castka");
        QTest::newRow("Dokument XML") << 0 << QStringLiteral("/xml/zaznamy.xml")
                                      << QStringLiteral("1 z 8") << QStringLiteral("150,50");
        QTest::newRow("Dokument JSON") << 1 << QStringLiteral("/json/prikazy.json")
                                       << QStringLiteral("1 z 6") << QStringLiteral("150,50");
        QTest::newRow("Dokument CSV") << 2 << QStringLiteral("/ukazka.csv")
                                      << QStringLiteral("1 z 4") << QStringLiteral("1500,00");
        // The entry picks the reader, not the file's name: a JSON file as tab-separated text.
        QTest::newRow("JSON as CSV") << 2 << QStringLiteral("/json/prazdne-pole.json")
                                     << QStringLiteral("1 z 1") << QString();
        QTest::newRow("Faktura ISDOC") << 3 << QStringLiteral("/isdoc/faktura.isdocx")
                                       << QStringLiteral("1 z 1") << QStringLiteral("12100,50");
        QTest::newRow("Soubor ABO") << 4 << QStringLiteral("/abo/dva.abo")
                                    << QStringLiteral("1 z 2") << QStringLiteral("1500,00");
    }
    void openWithEachEntry() {
        QFETCH(int, polozka);
        QFETCH(QString, soubor);
        QFETCH(QString, pocitadlo);
        QFETCH(QString, castka);
        Priprav();
        t_->Vloz(QStringLiteral("1\t0800\t10\n2\t0800\t20\n"));
        QStringList zobrazeno;
        QString popisek;
        QString otazka;
        std::shared_ptr<ModalniOkno> zahodit;
        auto o = VModalnimOkne([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Vyberte soubor ..."));
            zobrazeno = Polozky(d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")));
            popisek = d->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            // The pasted rows are changes not saved: the box asks; Tab to "Zahodit", Enter.
            zahodit = VModalnimOkne([&](QWidget* box) {
                otazka = qobject_cast<QMessageBox*>(box)->text();
                Klavesa(Qt::Key_Tab);
                Klavesa(Qt::Key_Return);
            });
            VyberSoubor(w, polozka, Data + soubor);
        });
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        OcekavejOkno(o);
        QVERIFY(zahodit);
        OcekavejOkno(zahodit, &Okno());
        QCOMPARE(otazka, QStringLiteral("Tabulka obsahuje neuložené úpravy. Uložit je?"));
        QCOMPARE(zobrazeno,
                 (QStringList{QStringLiteral("Dokument XML"), QStringLiteral("Dokument JSON"),
                              QStringLiteral("Dokument CSV"), QStringLiteral("Faktura ISDOC"),
                              QStringLiteral("Soubor ABO"), QStringLiteral("Faktura PDF")}));
        QCOMPARE(popisek, QStringLiteral("Název &souboru:")); // Qt's own texts in Czech
        QCOMPARE(Pocitadlo(), pocitadlo);
        QCOMPARE(Bunka(0, 3), castka);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Full paths of two invoices typed into the name field, in a folder under the home folder,
    // which the dialog's side panel has listed: both are read, not only the one the dialog's
    // own list kept selected while the names were typed.
    void fullPathsTypedIntoAFolderUnderHome() {
        Priprav();
        QTemporaryDir domov;
        // A month's folder under the home folder; the month's one-digit name makes Qt's list
        // drop the first name on every run (with longer names the same happens only at times).
        const QString doklady = domov.filePath(QStringLiteral("Doklady/2025/6"));
        QVERIFY(QDir().mkpath(doklady));
        QVERIFY(QFile::copy(Data + "/isdoc/faktura_ucet.isdoc", doklady + "/faktura_ucet.isdoc"));
        QVERIFY(QFile::copy(Data + "/isdoc/faktura.isdocx", doklady + "/faktura.isdocx"));
        const QByteArray puvodni = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(domov.path()));
        const auto zpet = qScopeGuard([&] { qputenv("HOME", puvodni); });
        auto o = VModalnimOkne([&](QWidget* w) {
            // The dialog is up and knows the folder before the user types.
            auto* model = w->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QTRY_VERIFY(model->index(doklady).isValid());
            VyberSoubor(
                w, 3,
                QStringLiteral("\"%1/faktura_ucet.isdoc\" \"%1/faktura.isdocx\"").arg(doklady));
        });
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        OcekavejOkno(o);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 24 201,00"));
    }

    // Several invoices chosen at once in the real dialog: an order from each, the overdue ones
    // said in one box. A bank file opened brings its due date and saves back byte for byte.
    void severalInvoicesAndABankFileThroughTheDialog() {
        Priprav();
        Okno().DT_Datum()->setDate(QDate(2025, 6, 20)); // after the invoices' own due date
        QString zprava;
        std::shared_ptr<ModalniOkno> zpravaOkno;
        auto o = VModalnimOkne([&](QWidget* w) {
            zpravaOkno = VModalnimOkne([&](QWidget* box) {
                zprava = qobject_cast<QMessageBox*>(box)->text();
                Klavesa(Qt::Key_Return);
            });
            VyberSoubor(
                w, 3,
                QStringLiteral("\"%1/isdoc/faktura_ucet.isdoc\" \"%1/isdoc/faktura.isdocx\"")
                    .arg(Data));
        });
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        OcekavejOkno(o);
        QVERIFY(zpravaOkno);
        OcekavejOkno(zpravaOkno, &Okno());
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 24 201,00"));
        QVERIFY2(zprava.contains(QStringLiteral("je po splatnosti")), qPrintable(zprava));

        auto abo = VModalnimOkne([&](QWidget* w) { VyberSoubor(w, 4, Data + "/abo/dva.abo"); });
        Okno().DT_Datum()->setDate(QDate(2026, 1, 1));
        Okno().Grid1()->setFocus();
        Klavesa(Qt::Key_O, Qt::ControlModifier);
        OcekavejOkno(abo);
        QCOMPARE(Okno().DT_Datum()->date(), QDate(2025, 6, 10));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        const QString zpet = slozka_->filePath(QStringLiteral("zpet.abo"));
        auto nahled = VNahledu([&](Texportabo& okno) {
            UlozVNahledu(okno, zpet);
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QCOMPARE(PrectiSoubor(zpet), PrectiSoubor(Data + QStringLiteral("/abo/dva.abo")));
    }

    void cancelledOpenKeepsTheTable() {
        Priprav();
        t_->Vloz(QStringLiteral("1\t0800\t10\n2\t0800\t20\n"));
        Okno().findChild<QLabel*>(QStringLiteral("La_Pocitadlo"))->setText(QStringLiteral("?"));
        auto o = VModalnimOkne([](QWidget*) { Klavesa(Qt::Key_Escape); });
        t_->Spust("Akce_Otevrit");
        OcekavejOkno(o);
        QCOMPARE(Okno().Model().rowCount(), 2);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2")); // refreshed all the same
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 30,00"));
    }

    void saveWithTheProposedNameAndTheOverwriteQuestion() {
        Priprav();
        t_->Vloz(DvaPrikazy);
        const QString soubor = QDir::current().filePath(QStringLiteral("2025-06-10.abo"));
        QFile::remove(soubor);
        const QByteArray vzor = PrectiSoubor(Data + QStringLiteral("/abo/dva.abo"));
        QStringList zobrazeno;
        QString navrh;
        QString otazka;
        QString kontrola;
        QString tlacitko;
        QByteArray poNe;
        auto nahled = VNahledu([&](Texportabo& okno) {
            // The save button has the focus first; Enter on it opens the save dialog.
            QCOMPARE(QApplication::focusWidget(), okno.Tl_UlozitABO);
            UlozVNahledu(okno, {}, [&](QWidget* w) {
                auto* d = qobject_cast<QFileDialog*>(w);
                QVERIFY(d);
                zobrazeno = Polozky(d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")));
                navrh = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                VyberSoubor(w, 0, {});
            });
            QCOMPARE(PrectiSoubor(soubor), vzor);

            // Again into the same file: the line added is no line of an ABO file, which the
            // program says first; "Uložit přesto" goes on to the dialog, which asks before it
            // replaces the file; "Ne" keeps the file.
            okno.SynEdit1->setFocus();
            Klavesa(Qt::Key_End, Qt::ControlModifier);
            Napis(QStringLiteral("\npřidaný řádek"));
            std::shared_ptr<ModalniOkno> dialog;
            auto presto = [&](std::function<void(QWidget*)> dale) {
                return [&, dale](QWidget* box) {
                    kontrola = qobject_cast<QMessageBox*>(box)->text();
                    dialog = VModalnimOkne(dale);
                    for (int i = 0;
                         i < 3 && qobject_cast<QPushButton*>(QApplication::focusWidget())->text() !=
                                      QStringLiteral("Uložit přesto");
                         ++i) {
                        Klavesa(Qt::Key_Tab);
                    }
                    Klavesa(Qt::Key_Return);
                };
            };
            UlozVNahledu(okno, {}, presto([&](QWidget* w) {
                             auto ne = VModalnimOkne([&](QWidget* box) {
                                 otazka = qobject_cast<QMessageBox*>(box)->text();
                                 Klavesa(Qt::Key_Return); // its default answer is "Ne"
                             });
                             VyberSoubor(w, 0, {});
                             OcekavejOkno(ne, w);
                             Klavesa(Qt::Key_Escape); // leaves the save dialog
                         }));
            QVERIFY(dialog);
            OcekavejOkno(dialog, &okno);
            poNe = PrectiSoubor(soubor);

            // "Ano", reached with Shift+Tab and pressed with Enter, replaces it.
            UlozVNahledu(
                okno, {}, presto([&](QWidget* w) {
                    auto ano = VModalnimOkne([&](QWidget*) {
                        Klavesa(Qt::Key_Backtab, Qt::ShiftModifier);
                        tlacitko = qobject_cast<QPushButton*>(QApplication::focusWidget())->text();
                        Klavesa(Qt::Key_Return);
                    });
                    VyberSoubor(w, 0, {});
                    OcekavejOkno(ano);
                }));
            QVERIFY(dialog);
            OcekavejOkno(dialog, &okno);
            okno.SynEdit1->setFocus();
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QCOMPARE(zobrazeno, QStringList{QStringLiteral("Příkaz k úhradě (*.abo)")});
        QCOMPARE(navrh, QStringLiteral("2025-06-10.abo"));
        QCOMPARE(otazka,
                 QStringLiteral("Soubor 2025-06-10.abo již existuje.\nChcete jej nahradit?"));
        QCOMPARE(poNe, vzor);
        QCOMPARE(tlacitko, QStringLiteral("&Ano"));
        QVERIFY2(kontrola.contains(QStringLiteral("řádek 8 („přidaný řádek“) není řádek souboru "
                                                  "ABO")),
                 qPrintable(kontrola));
        QCOMPARE(PrectiSoubor(soubor), vzor + "p\xF8idan\xFD \xF8\xE1"
                                              "dek\r\n");
    }

    // A batch over the bank's limit: the question's default splits it, the real save dialog
    // takes the name, and three complete files hold the preview's items in their order.
    void batchOverTheLimitIsSavedAsSeveralFiles() {
        Priprav();
        Okno().nastaveni.MaxPrikazuVSouboru = 200;
        QString davka;
        for (int i = 1; i <= 450; ++i) {
            davka += QStringLiteral("123456788\t0100\t%1,00\t%1\t\t\tFaktura %1\n").arg(i);
        }
        t_->Vloz(davka);
        const QString soubor = slozka_->filePath(QStringLiteral("velka.abo"));
        QString otazka;
        QString vychozi;
        QString titulek;
        QString zprava;
        QStringList polozky;
        auto nahled = VNahledu([&](Texportabo& okno) {
            const QStringList radky = okno.SynEdit1->text().split(QLatin1Char('\n'));
            polozky = radky.mid(3, radky.size() - 5);
            okno.Tl_UlozitABO->setFocus(Qt::TabFocusReason);
            // Each window opens once the one before has closed, all within the Enter below.
            std::shared_ptr<ModalniOkno> ulozeni;
            std::shared_ptr<ModalniOkno> hotovo;
            auto box = VModalnimOkne([&](QWidget* w) {
                otazka = qobject_cast<QMessageBox*>(w)->text();
                vychozi = qobject_cast<QPushButton*>(QApplication::focusWidget())->text();
                ulozeni = VModalnimOkne([&](QWidget* d) {
                    titulek = d->windowTitle();
                    hotovo = VModalnimOkne([&](QWidget* b) {
                        zprava = qobject_cast<QMessageBox*>(b)->text();
                        Klavesa(Qt::Key_Return);
                    });
                    VyberSoubor(d, 0, soubor);
                });
                Klavesa(Qt::Key_Return);
            });
            Klavesa(Qt::Key_Return);
            OcekavejOkno(box);
            QVERIFY(ulozeni && hotovo);
            OcekavejOkno(ulozeni);
            OcekavejOkno(hotovo, &okno);
            okno.SynEdit1->setFocus();
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QCOMPARE(otazka, QStringLiteral("Dávka má 450 příkazů, banka jich v jednom souboru přijme "
                                        "nejvýše 200.\n\nUložit ji jako 3 úplné soubory "
                                        "(NÁZEV-1.abo až NÁZEV-3.abo), každý se svým součtem, "
                                        "příkazy v pořadí tabulky?\n\nNÁZEV-1.abo: 200 příkazů, "
                                        "20 100,00 Kč\nNÁZEV-2.abo: 200 příkazů, 60 100,00 Kč\n"
                                        "NÁZEV-3.abo: 50 příkazů, 21 275,00 Kč"));
        QCOMPARE(vychozi, QStringLiteral("Rozdělit do 3 souborů"));
        QCOMPARE(titulek, QStringLiteral("Uložit soubory ABO (k názvu se přidá -1, -2, …)"));
        QCOMPARE(zprava, QStringLiteral("Dávka je uložená do 3 souborů: „%1“ až „%2“.")
                             .arg(slozka_->filePath(QStringLiteral("velka-1.abo")),
                                  slozka_->filePath(QStringLiteral("velka-3.abo"))));
        QVERIFY(!QFile::exists(soubor));
        QCOMPARE(polozky.size(), 450);
        QStringList zeSouboru;
        const int pocty[] = {200, 200, 50};
        for (int i = 1; i <= 3; ++i) {
            const QByteArray obsah =
                PrectiSoubor(slozka_->filePath(QStringLiteral("velka-%1.abo").arg(i)));
            QVERIFY(obsah.endsWith("3 +\r\n5 +\r\n"));
            const QStringList radky = QString::fromLatin1(obsah).split(QStringLiteral("\r\n"));
            QCOMPARE(radky.size() - 6, pocty[i - 1]);
            // The group's total is the sum of its own items: 1 + … + 200 crowns, and so on.
            const qint64 od = (i - 1) * 200 + 1;
            const qint64 po = od + pocty[i - 1] - 1;
            QCOMPARE(radky[2].mid(20, 14).toLongLong(), (od + po) * (po - od + 1) / 2 * 100);
            zeSouboru += radky.mid(3, pocty[i - 1]);
        }
        QCOMPARE(zeSouboru, polozky);
    }

    void messageBoxes() {
        Priprav();
        // A plain box, titled with the program's name.
        QString titulek;
        QString text;
        auto zprava = VModalnimOkne([&](QWidget* w) {
            titulek = w->windowTitle();
            text = qobject_cast<QMessageBox*>(w)->text();
            Klavesa(Qt::Key_Return);
        });
        t_->Spust("Akce_ExportABO");
        OcekavejOkno(zprava);
        QCOMPARE(titulek, QStringLiteral("Halvek"));
        QCOMPARE(text, QStringLiteral("Tabulka neobsahuje ani jeden záznam. Není co exportovat."));

        // The warning box with its own title.
        t_->Vloz(QStringLiteral("1\t0800\t0\n"));
        QMessageBox::Icon ikona = QMessageBox::NoIcon;
        auto varovani = VModalnimOkne([&](QWidget* w) {
            titulek = w->windowTitle();
            text = qobject_cast<QMessageBox*>(w)->text();
            ikona = qobject_cast<QMessageBox*>(w)->icon();
            Klavesa(Qt::Key_Escape);
        });
        t_->Spust("Akce_ExportABO");
        OcekavejOkno(varovani);
        QCOMPARE(titulek, QStringLiteral("Pozor"));
        QCOMPARE(text, QStringLiteral("V záznamu 1 je chybně uvedená částka!"));
        QCOMPARE(ikona, QMessageBox::Warning);
    }

    // Paste, correct an amount the way people type it, export, save: the bank's bytes.
    void roadFromTheClipboard() {
        Priprav();
        QGuiApplication::clipboard()->setText(DvaPrikazy);
        Okno().findChild<QWidget*>(QStringLiteral("Tl_VlozitZeSchranky"))->setFocus();
        Klavesa(Qt::Key_Space);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        PrepisBunku(1, 2, QStringLiteral("250.5"));
        QCOMPARE(Bunka(1, 3), QStringLiteral("250,50")); // shown as read, once left
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 1 750,50"));

        const QString soubor = slozka_->filePath(QStringLiteral("schranka.abo"));
        auto nahled = VNahledu([&](Texportabo& okno) {
            UlozVNahledu(okno, soubor);
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QCOMPARE(PrectiSoubor(soubor), PrectiSoubor(Data + QStringLiteral("/abo/dva.abo")));
        // The status bar says where the file went, with the count and the total.
        QCOMPARE(Okno().statusBar()->currentMessage(),
                 QStringLiteral("Uloženo: %1, 2 příkazy, 1 750,50 Kč")
                     .arg(QDir::toNativeSeparators(soubor)));
    }

    // The ABO file may not replace the file the table was opened from: after the dialog's own
    // question, a message says why, the file stays and the preview stays open.
    void saveOverTheOpenedFileIsRefused() {
        Priprav();
        const QString zdroj = slozka_->filePath(QStringLiteral("prikazy.abo"));
        const QByteArray obsah = PrectiSoubor(Data + QStringLiteral("/ukazka.csv"));
        QVERIFY(test::ZapisSoubor(zdroj, obsah));
        OcekavejOkno(Otevri(2, zdroj), &Okno());
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 4"));
        QString zprava;
        bool otevreny = false;
        std::shared_ptr<ModalniOkno> odmitnuti;
        auto nahled = VNahledu([&](Texportabo& okno) {
            UlozVNahledu(okno, zdroj, [&](QWidget* w) {
                auto ano = VModalnimOkne([&](QWidget*) {
                    odmitnuti = VModalnimOkne([&](QWidget* box) {
                        zprava = qobject_cast<QMessageBox*>(box)->text();
                        Klavesa(Qt::Key_Return);
                    });
                    Klavesa(Qt::Key_Backtab, Qt::ShiftModifier); // "Ano"
                    Klavesa(Qt::Key_Return);
                });
                VyberSoubor(w, 0, zdroj);
                OcekavejOkno(ano);
            });
            QVERIFY2(odmitnuti, "the dialog did not ask before replacing");
            OcekavejOkno(odmitnuti, &okno);
            otevreny = okno.isVisible();
            okno.SynEdit1->setFocus();
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QVERIFY(otevreny);
        QVERIFY2(zprava.contains(QStringLiteral("je zároveň souborem, ze kterého jsou příkazy")),
                 qPrintable(zprava));
        QCOMPARE(PrectiSoubor(zdroj), obsah);
    }

    // Open a file, correct a message, export, save.
    void roadFromAFile() {
        Priprav();
        OcekavejOkno(Otevri(2, Data + QStringLiteral("/ukazka.csv")), &Okno());
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 4"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 15 076,10"));
        PrepisBunku(3, 6, QStringLiteral("Členský příspěvek 2026"));
        QCOMPARE(Bunka(3, 7), QStringLiteral("Členský příspěvek 2026"));

        const QString soubor = slozka_->filePath(QStringLiteral("ukazka"));
        auto nahled = VNahledu([&](Texportabo& okno) {
            UlozVNahledu(okno, soubor); // without an extension: ".abo" is added
            Klavesa(Qt::Key_Escape);
        });
        OcekavejOkno(nahled);
        QCOMPARE(PrectiSoubor(soubor + QStringLiteral(".abo")),
                 PrectiSoubor(Data + QStringLiteral("/abo/ukazka.abo")));
    }
};

QTEST_MAIN(RealDialogsTest)
#include "real_dialogs_test.moc"
