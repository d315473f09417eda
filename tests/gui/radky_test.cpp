#include "gui/order_model.h"
#include "gui_test_support.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <memory>

using namespace halvek;
using namespace halvek::gui;

namespace {

// 2000145399 passes the account checksum; rows told apart by their amounts.
QString Radek(int castka, const QString& ucet = QStringLiteral("2000145399")) {
    return ucet + QStringLiteral("\t0800\t") + QString::number(castka) + QStringLiteral("\t7\n");
}

QString Radky(std::initializer_list<int> castky) {
    QString s;
    for (const int c : castky) {
        s += Radek(c);
    }
    return s;
}

// What the window shows after a step: the amounts row by row, the total, the count of marks.
struct Stav {
    QString castky;
    QString celkem;
    QString kontroly;
    bool operator==(const Stav&) const = default;
};

} // namespace

namespace QTest {
template <> inline char* toString(const Stav& s) {
    return qstrdup(
        (s.castky + QStringLiteral(" | ") + s.celkem + QStringLiteral(" | ") + s.kontroly)
            .toUtf8()
            .constData());
}
} // namespace QTest

class RadkyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OknoSDialogy> o_;

    Thlavni& Okno() { return o_->Okno(); }
    QTableView* Grid() { return Okno().Grid1(); }
    QAction* Akce(const char* jmeno) {
        auto* a = Okno().findChild<QAction*>(QString::fromLatin1(jmeno));
        if (!a) {
            qFatal("missing %s", jmeno);
        }
        return a;
    }
    QString Popisek(const char* jmeno) {
        return Okno().findChild<QLabel*>(QString::fromLatin1(jmeno))->text();
    }
    QString Bunka(int radek, int pole) {
        return QString::fromStdString(Okno().Model().Tabulka().Pole(radek, pole));
    }
    Stav Ted() {
        QStringList castky;
        for (int r = 0; r < Okno().Model().rowCount(); ++r) {
            castky << Bunka(r, PoleCastka);
        }
        return {castky.join(QLatin1Char(' ')), Popisek("La_CastkaCelkem"), Popisek("La_Kontroly")};
    }
    int RadekKurzoru() { return Grid()->currentIndex().row(); }

    // The window shown and active, the grid with the focus, as a user finds it.
    void Zobraz() {
        Thlavni& o = Okno();
        o.show();
        o.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&o));
        Grid()->setFocus();
    }
    void NaBunku(int radek, int sloupec) {
        Grid()->scrollTo(Okno().Model().index(radek, sloupec));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          StredBunky(radek, sloupec));
        QCOMPARE(Grid()->currentIndex(), Okno().Model().index(radek, sloupec));
    }
    QPoint StredBunky(int radek, int sloupec) {
        return Grid()->visualRect(Okno().Model().index(radek, sloupec)).center();
    }
    // A click on a row's number at the left, with the keys held.
    void KlikNaCisloRadku(int radek, Qt::KeyboardModifiers klavesy = Qt::NoModifier) {
        QHeaderView* cisla = Grid()->verticalHeader();
        const QPoint kde(cisla->width() / 2,
                         cisla->sectionViewportPosition(radek) + cisla->sectionSize(radek) / 2);
        QTest::mouseClick(cisla->viewport(), Qt::LeftButton, klavesy, kde);
    }
    // Types into a cell through its editor and ends with Enter, as a user does.
    void Napis(int radek, int sloupec, const QString& text) {
        NaBunku(radek, sloupec);
        QTest::keyClick(Grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        test::Napis(text);
        test::Klavesa(Qt::Key_Return);
        ZavriEditor();
    }
    // The editor closes from the event loop once it has taken Return or Escape.
    void ZavriEditor() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::focusWidget(), Grid());
    }
    // A right click on the widget, then the item of the menu it opens.
    void VMenu(QWidget* kde, const QPoint& pozice, const char* akce) {
        QTest::mouseClick(kde, Qt::RightButton, Qt::NoModifier, pozice);
        bool vybrano = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QStringLiteral("Menu_Tabulka"));
            QAction* a = Akce(akce);
            QVERIFY(menu->actions().contains(a));
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(a).center());
            vybrano = true;
        });
        QContextMenuEvent udalost(QContextMenuEvent::Mouse, pozice, kde->mapToGlobal(pozice));
        QApplication::sendEvent(kde, &udalost);
        QVERIFY(vybrano);
        QVERIFY(!QApplication::activePopupWidget());
        // The offscreen platform leaves no window active once the menu is gone; a desktop gives
        // the focus back to the grid.
        Okno().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Okno()));
        QCOMPARE(QApplication::focusWidget(), Grid());
    }
    bool Pust(const QString& text) {
        QMimeData data;
        data.setText(text);
        return test::Pust(Grid()->viewport(), data);
    }

private slots:
    void initTestCase() { test::SkryjVarovaniPlatformy(); }
    void init() {
        // A client's sound settings: the counts of marks are the rows' alone.
        o_ = std::make_unique<test::OknoSDialogy>();
        QVERIFY(test::ZapisSoubor(
            test::SlozkaProgramu() + QStringLiteral("Halvek.ini"),
            QStringLiteral(
                "[Konfigurace]\r\nNazevKlienta=FIRMA S.R.O.\r\nCisloKlienta=1234567890\r\n"
                "CisloUctu=19-2000145399\r\nSmerovyKod=0800\r\n")
                .toUtf8()));
    }
    void cleanup() { o_.reset(); }

    void actionsAndTheEditMenu() {
        const struct {
            const char* jmeno;
            const char* text;
            const char* klavesy;
        } akce[] = {
            {"Akce_Zpet", "Zpět", "Ctrl+Z"},
            {"Akce_Znovu", "Znovu", "Ctrl+Y"},
            {"Akce_PridatRadek", "Přidat řádek", "Ctrl+Ins"},
            {"Akce_OdebratRadky", "Odebrat řádky", "Del"},
            {"Akce_Kopirovat", "Kopírovat", "Ctrl+C"},
            {"Akce_VlozitDoTabulky", "Vložit", "Ctrl+V"},
        };
        for (const auto& a : akce) {
            QCOMPARE(Akce(a.jmeno)->text(), QString::fromUtf8(a.text));
            QCOMPARE(Akce(a.jmeno)->shortcut(), QKeySequence(QString::fromLatin1(a.klavesy)));
        }
        // Those of the cells act only in the grid, so the date's editor keeps its own keys.
        for (const char* jmeno : {"Akce_OdebratRadky", "Akce_Kopirovat", "Akce_VlozitDoTabulky"}) {
            QCOMPARE(Akce(jmeno)->shortcutContext(), Qt::WidgetWithChildrenShortcut);
            QVERIFY(Grid()->actions().contains(Akce(jmeno)));
        }
        QStringList polozky;
        auto* menu = Okno().findChild<QMenu*>(QStringLiteral("HMenu_Upravy"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Úp&ravy"));
        for (QAction* a : menu->actions()) {
            polozky << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral("(x)"));
        }
        // Nothing to undo yet.
        QCOMPARE(polozky.join(QLatin1Char(' ')),
                 QStringLiteral("HMenu_Zpet(x) HMenu_Znovu(x) Separator6 HMenu_PridatRadek "
                                "HMenu_OdebratRadky(x)"));
        o_->Vloz(Radky({10}));
        QVERIFY(menu->actions()[0]->isEnabled());
        QVERIFY(!menu->actions()[1]->isEnabled());
        QVERIFY(menu->actions()[4]->isEnabled());
    }

    // Delete and the grid's menu take out the rows of the cells chosen. The
    // counter, the total and the count of marks follow each removal and its undoing.
    void removeRowsByKeyAndByTheMenu() {
        Zobraz();
        o_->Vloz(Radky({10, 20, 30, 40, 50}) + Radek(60, QStringLiteral("x")));
        const Stav puvodni = Ted();
        QCOMPARE(puvodni, (Stav{QStringLiteral("10,00 20,00 30,00 40,00 50,00 60,00"),
                                QStringLiteral("Částka celkem: 210,00"),
                                QStringLiteral("1 chyba, 0 upozornění")}));

        // On a cell, Delete takes out its row, as the menu's item does.
        NaBunku(1, 2);
        test::Klavesa(Qt::Key_Delete);
        QCOMPARE(Ted().castky, QStringLiteral("10,00 30,00 40,00 50,00 60,00"));
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Ted(), puvodni);
        Grid()->clearSelection();

        const struct {
            const char* jak;
            std::function<void()> vyber;
            std::function<void()> odeber;
            const char* castky;
            const char* celkem;
            const char* kontroly;
            const char* pocitadlo;
        } pripady[] = {
            {"two rows by their numbers, Delete",
             [&] {
                 KlikNaCisloRadku(1);
                 KlikNaCisloRadku(2, Qt::ShiftModifier);
             },
             [&] { test::Klavesa(Qt::Key_Delete); }, "10,00 40,00 50,00 60,00", "160,00",
             "1 chyba, 0 upozornění", "2 z 4"},
            {"rows apart, the last among them, Delete",
             [&] {
                 KlikNaCisloRadku(0);
                 KlikNaCisloRadku(5, Qt::ControlModifier);
             },
             [&] { test::Klavesa(Qt::Key_Delete); }, "20,00 30,00 40,00 50,00", "140,00",
             "Bez chyb a upozornění", "1 z 4"},
            {"a cell's row from the grid's menu", [&] {},
             [&] { VMenu(Grid()->viewport(), StredBunky(3, 4), "Akce_OdebratRadky"); },
             "10,00 20,00 30,00 50,00 60,00", "170,00", "1 chyba, 0 upozornění", "4 z 5"},
            {"cells of three rows, from the menu of Úpravy",
             [&] {
                 NaBunku(2, 1);
                 QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                                   StredBunky(4, 3));
             },
             [&] { Okno().findChild<QAction*>(QStringLiteral("HMenu_OdebratRadky"))->trigger(); },
             "10,00 20,00 60,00", "90,00", "1 chyba, 0 upozornění", "3 z 3"},
            {"a row's number from its menu", [&] {},
             [&] {
                 QHeaderView* cisla = Grid()->verticalHeader();
                 VMenu(cisla->viewport(),
                       QPoint(cisla->width() / 2, cisla->sectionViewportPosition(5) + 3),
                       "Akce_OdebratRadky");
             },
             "10,00 20,00 30,00 40,00 50,00", "150,00", "Bez chyb a upozornění", "5 z 5"},
        };
        for (const auto& p : pripady) {
            p.vyber();
            p.odeber();
            QCOMPARE(Ted(), (Stav{QString::fromLatin1(p.castky),
                                  QStringLiteral("Částka celkem: ") + QLatin1String(p.celkem),
                                  QString::fromUtf8(p.kontroly)}));
            QVERIFY2(Popisek("La_Pocitadlo") == QLatin1String(p.pocitadlo), p.jak);
            test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(Ted() == puvodni, p.jak);
            QCOMPARE(Popisek("La_Pocitadlo").section(QLatin1Char(' '), 2), QStringLiteral("6"));
            Grid()->clearSelection();
        }
        // All of them, and the table is empty.
        Grid()->selectAll();
        test::Klavesa(Qt::Key_Delete);
        QCOMPARE(Popisek("La_Pocitadlo"), QStringLiteral("0 z 0"));
        QCOMPARE(Popisek("La_CastkaCelkem"), QStringLiteral("Částka celkem: 0,00"));
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Ted(), puvodni);
    }

    // A new row comes below the current one with the cursor in its first cell as shown, ready
    // for typing; in an empty table it is the first.
    void addRowBelowTheCurrent() {
        Zobraz();
        Okno().findChild<QAction*>(QStringLiteral("HMenu_PridatRadek"))->trigger();
        QCOMPARE(Popisek("La_Pocitadlo"), QStringLiteral("1 z 1"));
        QCOMPARE(Grid()->currentIndex().column(), 0);
        o_->Vloz(Radky({10, 20}));
        Okno().Model().ZapisBunku(0, PoleCastka, "5");
        const QString kontroly = Popisek("La_Kontroly");

        Grid()->horizontalHeader()->moveSection(2, 0); // the amount shown first
        NaBunku(1, 4);
        test::Klavesa(Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(Okno().Model().rowCount(), 4);
        QCOMPARE(Grid()->currentIndex(), Okno().Model().index(2, 2));
        QCOMPARE(Popisek("La_Pocitadlo"), QStringLiteral("3 z 4"));
        QVERIFY(Popisek("La_Kontroly") != kontroly); // an empty order is refused
        test::Napis(QStringLiteral("7\n"));
        ZavriEditor();
        QCOMPARE(Ted().castky, QStringLiteral("5 10,00 7,00 20,00")); // typed, shown as read
        QCOMPARE(Popisek("La_CastkaCelkem"), QStringLiteral("Částka celkem: 42,00"));
        // Undone: first the typing, then the row.
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Ted().castky, QStringLiteral("5 10,00  20,00"));
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Ted().castky, QStringLiteral("5 10,00 20,00"));
        QCOMPARE(Popisek("La_Kontroly"), kontroly);
    }

    // Every kind of step, each through the keys or the controls a user has, then all of them
    // undone one by one and done again: the table, the total and the count of marks are at each
    // step what they were.
    void undoAndRedoEveryKindOfStep() {
        Zobraz();
        QAbstractItemModelTester tester(&Okno().Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const struct {
            const char* krok;
            std::function<void()> proved;
            const char* castky;
        } kroky[] = {
            {"paste by the button",
             [&] {
                 o_->Vloz(Radky({10, 20, 30}));
             },
             "10,00 20,00 30,00"},
            {"a cell typed", [&] { Napis(1, 2, QStringLiteral("25")); }, "10,00 25,00 30,00"},
            {"Ctrl+V of a block at a row",
             [&] {
                 QGuiApplication::clipboard()->setText(Radek(1) + Radek(2) + Radek(3));
                 NaBunku(1, 0);
                 test::Klavesa(Qt::Key_V, Qt::ControlModifier);
             },
             "10,00 1,00 2,00 3,00 25,00 30,00"},
            {"Ctrl+V of one value into a cell",
             [&] {
                 QGuiApplication::clipboard()->setText(QStringLiteral("1 234,5\r\n"));
                 NaBunku(0, 2);
                 test::Klavesa(Qt::Key_V, Qt::ControlModifier);
             },
             "1234,50 1,00 2,00 3,00 25,00 30,00"},
            {"whole rows removed",
             [&] {
                 KlikNaCisloRadku(2);
                 KlikNaCisloRadku(4, Qt::ShiftModifier);
                 test::Klavesa(Qt::Key_Delete);
             },
             "1234,50 1,00 30,00"},
            {"a row added", [&] { test::Klavesa(Qt::Key_Insert, Qt::ControlModifier); },
             "1234,50 1,00 30,00 "},
            {"text dropped", [&] { QVERIFY(Pust(Radky({40}))); }, "1234,50 1,00 30,00  40,00"},
            {"a cell typed again", [&] { Napis(3, 2, QStringLiteral("-1")); },
             "1234,50 1,00 30,00 -1 40,00"},
        };
        QList<Stav> stavy{Ted()};
        for (const auto& k : kroky) {
            k.proved();
            QVERIFY2(Ted().castky == QLatin1String(k.castky),
                     qPrintable(QString::fromLatin1(k.krok) + QStringLiteral(": ") + Ted().castky));
            stavy << Ted();
        }
        QCOMPARE(Okno().Historie().count(), static_cast<int>(std::size(kroky)));
        for (qsizetype i = stavy.size() - 2; i >= 0; --i) {
            test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Ted(), stavy[i]);
        }
        QVERIFY(!Akce("Akce_Zpet")->isEnabled());
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier); // nothing left: nothing happens
        QCOMPARE(Ted(), stavy[0]);
        for (qsizetype i = 1; i < stavy.size(); ++i) {
            test::Klavesa(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(Ted(), stavy[i]);
        }
        QVERIFY(!Akce("Akce_Znovu")->isEnabled());
        // A new step after undoing drops what could be redone.
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        Napis(0, 6, QStringLiteral("zpráva"));
        QVERIFY(!Akce("Akce_Znovu")->isEnabled());
    }

    // The keystrokes of one editing are one step; Escape leaves none; while the editor is open,
    // Ctrl+Z, Ctrl+C and Ctrl+V are the editor's.
    void anEditingIsOneStepAndTheEditorKeepsItsKeys() {
        Zobraz();
        o_->Vloz(Radky({10, 20}));
        const int kroku = Okno().Historie().count();
        NaBunku(0, 2);
        test::Napis(QStringLiteral("123"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("123"));
        // The history's Ctrl+Z would take the pasted rows away.
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("10,00"));
        QCOMPARE(Okno().Model().rowCount(), 2);
        editor->selectAll();
        test::Napis(QStringLiteral("12"));
        // The grid's Ctrl+C would copy the whole cell.
        editor->setSelection(0, 1);
        test::Klavesa(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1"));
        test::Klavesa(Qt::Key_End);
        test::Klavesa(Qt::Key_V, Qt::ControlModifier);
        test::Klavesa(Qt::Key_Left);
        test::Klavesa(Qt::Key_Delete); // a character, not a row
        QCOMPARE(editor->text(), QStringLiteral("12"));
        test::Klavesa(Qt::Key_Home);
        test::Klavesa(Qt::Key_Delete);
        QCOMPARE(Okno().Model().rowCount(), 2);
        test::Klavesa(Qt::Key_Return);
        ZavriEditor();
        // All of it one step.
        QCOMPARE(Okno().Historie().count(), kroku + 1);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("2,00"));
        QCOMPARE(Popisek("La_CastkaCelkem"), QStringLiteral("Částka celkem: 22,00"));

        // Typed and taken back by Escape: no step.
        NaBunku(1, 2);
        test::Napis(QStringLiteral("99"));
        test::Klavesa(Qt::Key_Escape);
        ZavriEditor();
        QCOMPARE(Okno().Historie().count(), kroku + 1);
        // The same cell edited again later is a step of its own.
        Napis(0, 2, QStringLiteral("5"));
        QCOMPARE(Okno().Historie().count(), kroku + 2);
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("2,00"));
        QCOMPARE(Grid()->currentIndex(), Okno().Model().index(0, 2));
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bunka(0, PoleCastka), QStringLiteral("10,00"));
        QCOMPARE(Popisek("La_CastkaCelkem"), QStringLiteral("Částka celkem: 30,00"));
    }

    // A block of cells copied from a spreadsheet goes in as whole orders at the current row, or
    // at the end of a table without one; its amounts read as every import reads them.
    void ctrlVOfABlock() {
        Zobraz();
        const QString blok = QStringLiteral("1\t0100\t1 000,5\t11\t0308\t21\tprvní\r\n"
                                            "2\t0300\t2.25\t12\t0308\t22\tdruhá\r\n"
                                            "3\t0600\t3\t13\t0308\t23\ttřetí\r\n");
        const struct {
            const char* kde;
            const char* pred; // the amounts of the rows there before
            int radek;        // the current row, -1 for none
            const char* po;
            int kurzor;
        } pripady[] = {
            {"into a middle row", "10 20 30", 1, "10,00 1000,50 2,25 3,00 20,00 30,00", 1},
            {"into the first row", "10 20", 0, "1000,50 2,25 3,00 10,00 20,00", 0},
            {"into the last row", "10 20", 1, "10,00 1000,50 2,25 3,00 20,00", 1},
            {"past the end of an empty table", "", -1, "1000,50 2,25 3,00", 0},
        };
        for (const auto& p : pripady) {
            Okno().Model().Vycisti();
            Okno().Historie().clear();
            QString pred;
            for (const QString& c :
                 QString::fromLatin1(p.pred).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                pred += Radek(c.toInt());
            }
            if (!pred.isEmpty()) {
                o_->Vloz(pred);
                NaBunku(p.radek, 3);
            }
            QGuiApplication::clipboard()->setText(blok);
            test::Klavesa(Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(Ted().castky == QString::fromUtf8(p.po),
                     qPrintable(QLatin1String(p.kde) + QStringLiteral(": ") + Ted().castky));
            QCOMPARE(RadekKurzoru(), p.kurzor);
            const int prvni = p.kurzor;
            QCOMPARE(Bunka(prvni + 2, PoleZprava), QStringLiteral("třetí"));
            QCOMPARE(Bunka(prvni + 1, PoleSpecifickySymbol), QStringLiteral("22"));
            // One step: one undo takes the three rows back.
            test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Okno().Model().rowCount(), static_cast<int>(pred.count(QLatin1Char('\n'))));
        }
        QVERIFY(o_->dialogy->zpravy.isEmpty());

        // A line of eight fields: the rows before it go in, and the user is told.
        o_->Vloz(Radky({10}));
        NaBunku(0, 0);
        QGuiApplication::clipboard()->setText(Radek(1) +
                                              QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\n"));
        test::Klavesa(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Ted().castky, QStringLiteral("1,00 3,00 10,00"));
        QCOMPARE(o_->dialogy->zpravy.size(), 1);
        QVERIFY(o_->dialogy->zpravy[0].contains(QStringLiteral("Řádek 2")));
        // No text: told, nothing changes.
        QGuiApplication::clipboard()->setText(QString());
        test::Klavesa(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(o_->dialogy->zpravy.size(), 2);
        QCOMPARE(Okno().Model().rowCount(), 3);
    }

    // Ctrl+C gives the selected cells as a spreadsheet takes them, in the fields' order.
    void ctrlCCopiesTheSelectionAsTabSeparatedText() {
        Zobraz();
        o_->Vloz(QStringLiteral("1\t0100\t10\t11\n2\t0300\t20\t12\t\t\tzpráva\n3\t0600\t30\t13\n"));
        const struct {
            std::function<void()> vyber;
            const char* text;
        } pripady[] = {
            {[&] { NaBunku(1, 2); }, "20,00"},
            {[&] {
                 NaBunku(0, 1);
                 QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                                   StredBunky(1, 2));
             },
             "0100\t10,00\n0300\t20,00\n"},
            {[&] { KlikNaCisloRadku(1); }, "2\t0300\t20,00\t12\t\t\tzpráva\n"},
            // Cells apart: those between them left empty.
            {[&] {
                 NaBunku(0, 0);
                 QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                   StredBunky(2, 3));
             },
             "1\t\n\t13\n"},
        };
        for (const auto& p : pripady) {
            p.vyber();
            QGuiApplication::clipboard()->clear();
            test::Klavesa(Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(p.text));
        }
        // Copied whole rows paste back as the same orders.
        KlikNaCisloRadku(0);
        KlikNaCisloRadku(1, Qt::ShiftModifier);
        test::Klavesa(Qt::Key_C, Qt::ControlModifier);
        NaBunku(2, 0);
        test::Klavesa(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Ted().castky, QStringLiteral("10,00 20,00 10,00 20,00 30,00"));
        QCOMPARE(Bunka(3, PoleZprava), QStringLiteral("zpráva"));
    }

    // An opened file is where the history starts; an entry no reader knows keeps both.
    void openingAFileStartsANewHistory() {
        Zobraz();
        o_->Vloz(Radky({10, 20}));
        Napis(0, 2, QStringLiteral("15"));
        o_->dialogy->odpovedi.push_back(VybranySoubor{QString(), 5});
        o_->Spust("Akce_Otevrit");
        QCOMPARE(Okno().Historie().count(), 2);
        o_->dialogy->odpovedi.push_back(
            VybranySoubor{QStringLiteral(HALVEK_TEST_DATA "/json/prikazy.json"), 1});
        o_->dialogy->volby.push_back(1); // "Zahodit"
        o_->Spust("Akce_Otevrit");
        QCOMPARE(Okno().Model().rowCount(), 6);
        QCOMPARE(Okno().Historie().count(), 0);
        QVERIFY(!Akce("Akce_Zpet")->isEnabled());
        const Stav otevreno = Ted();
        Grid()->setFocus();
        test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Ted(), otevreno);
    }

    // Rows paying the same are marked by their places: after rows are taken out or put in
    // anywhere, and after those steps are undone and redone, the marks, their count and the
    // total are what a window that opened the same rows afresh shows.
    void marksAfterRowStepsAsIfOpenedAfresh() {
        Zobraz();
        ModelTabulky& m = Okno().Model();
        std::uint32_t nahoda = 4321;
        auto dalsi = [&nahoda](int n) {
            nahoda = nahoda * 1103515245u + 12345u;
            return static_cast<int>((nahoda >> 16) % static_cast<std::uint32_t>(n));
        };
        // Few values, so that many rows pay the same.
        auto radek = [&] {
            return Radek(10 * (1 + dalsi(3)), dalsi(5) == 0 ? QStringLiteral("1122334455")
                                                            : QStringLiteral("2000145399"));
        };
        QString davka;
        for (int i = 0; i < 30; ++i) {
            davka += radek();
        }
        o_->Vloz(davka);
        for (int krok = 0; krok < 150; ++krok) {
            const int pocet = m.rowCount();
            switch (pocet == 0 ? 1 : dalsi(5)) {
            case 0: {
                KlikNaCisloRadku(dalsi(pocet));
                KlikNaCisloRadku(dalsi(pocet), Qt::ShiftModifier);
                if (dalsi(2) == 0) {
                    KlikNaCisloRadku(dalsi(pocet), Qt::ControlModifier); // runs apart
                }
                test::Klavesa(Qt::Key_Delete);
                break;
            }
            case 1: {
                QGuiApplication::clipboard()->setText(radek() + radek());
                if (pocet > 0) {
                    NaBunku(dalsi(pocet), 0);
                }
                test::Klavesa(Qt::Key_V, Qt::ControlModifier);
                break;
            }
            case 2:
                test::Klavesa(Qt::Key_Z, Qt::ControlModifier);
                break;
            case 3:
                test::Klavesa(Qt::Key_Y, Qt::ControlModifier);
                break;
            default:
                m.setData(m.index(dalsi(pocet), 2), QString::number(10 * (1 + dalsi(3))),
                          Qt::EditRole);
                break;
            }
            test::ShodaSNovymCtenim(m, Okno().SeznamKoduBank());
            if (QTest::currentTestFailed()) {
                return;
            }
            QCOMPARE(Popisek("La_Pocitadlo").section(QLatin1Char(' '), 2),
                     QString::number(m.rowCount()));
        }
    }
};

QTEST_MAIN(RadkyTest)
#include "radky_test.moc"
