/*
 * Drives the main window as a user would, through actions, buttons, keys, drops and the clipboard,
 * and compares the labels, cells, title and files that result with fixed expectations. Before each
 * test, init() clears the settings files and puts a TestDialogy in place of the program's dialogs.
 * A test queues its answers in odpovedi and volby first, triggers an action, then reads what was
 * shown from zpravy, otazky and dotazy. The window is built on the first call of Okno(), so files
 * that start-up should find must be written before it. The clipboard, the installed dialogs and
 * the files beside the executable are shared by the whole process, which is why cleanup() restores
 * the last two after each test.
 */
#include "core/error.h"
#include "gui/about.h"
#include "gui/hlavni_f.h"
#include "gui/order_model.h"
#include "gui/utils.h"
#include "gui_test_support.h"
#include "test_dialogs.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

using namespace halvek;
using namespace halvek::gui;

namespace {

// The macro has to expand to a string literal, as QStringLiteral takes nothing else. The paths
// added to it begin with their own slash.
const QString Data = QStringLiteral(HALVEK_TEST_DATA);

// A function, not a constant, because the path is known only once the application object exists.
// The trailing slash lets callers append a bare file name, and startUp() compares it with the
// window's own folder.
QString Slozka() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// QVERIFY returns only from this helper: after a failed open the calling test is marked as failed
// but still runs on.
void Zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(obsah);
}

// A missing or unreadable file gives the same empty array as an empty one, so comparisons through
// it should expect some content, and absence is checked with QFile::exists().
QByteArray Precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it. dialogy_
// only borrows the object that NastavDialogy() owns, so it is valid from init() until cleanup()
// puts the former dialogs back.
class HlavniTest : public QObject {
    Q_OBJECT

    test::TestDialogy* dialogy_ = nullptr;
    // The dialogs installed before the test, held here so that cleanup() can give them back.
    std::unique_ptr<Dialogy> puvodni_;
    // Empty until a test first asks for the window; cleanup() empties it again, so no window state
    // passes from one test to the next.
    std::unique_ptr<Thlavni> okno_;

    // Both removals of Halvek.ini are needed: one test makes a folder of that name, which
    // QFile::remove() does not delete, while removeRecursively() leaves a plain file alone.
    void UklidNastaveni() {
        QDir(Slozka() + QStringLiteral("Halvek.ini")).removeRecursively();
        QFile::remove(Slozka() + QStringLiteral("Halvek.ini"));
        QFile::remove(Slozka() + QStringLiteral("Trensa.ini"));
    }

    // Building the window is what reads the settings and fills the labels, so the first call in a
    // test is its start-up. Later calls return the same window.
    Thlavni& Okno() {
        if (!okno_) {
            okno_ = std::make_unique<Thlavni>();
        }
        return *okno_;
    }
    // Ends the whole run when the name or the type does not match. QVERIFY cannot be used here, as
    // its plain return does not fit a function with a result, and a null pointer would crash the
    // caller without naming the control.
    template <typename T> T* Prvek(const char* jmeno) {
        auto* p = Okno().findChild<T*>(QString::fromLatin1(jmeno));
        if (!p) {
            qFatal("missing %s", jmeno);
        }
        return p;
    }
    QString Pocitadlo() { return Prvek<QLabel>("La_Pocitadlo")->text(); }
    QString Celkem() { return Prvek<QLabel>("La_CastkaCelkem")->text(); }
    // Enabled states of first, previous, next, last as "1100".
    QString Tlacitka() {
        QString s;
        // The order of the names is the order of the digits: on row 1 of 4 the first two are off
        // and the last two on, giving "0011".
        for (const char* j : {"SB_NaZacatek", "SB_Vzad", "SB_Vpred", "SB_NaKonec"}) {
            s += Prvek<QToolButton>(j)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return s;
    }
    // The action has finished when this returns, so results can be compared on the next line. If
    // it opens a modal window, the call stays inside that window's event loop until it closes.
    void Spust(const char* akce) { Prvek<QAction>(akce)->trigger(); }
    // Overwrites the clipboard and leaves the text there, so a later paste without new text would
    // bring the same rows again.
    void Vloz(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Spust("Akce_VlozitZeSchranky");
    }
    // The answer must be queued before the trigger, because the action asks for the file while it
    // runs. filtr is the zero-based position in the list of file types, for example 0 for XML and
    // 2 for CSV.
    void Otevri(const QString& soubor, int filtr) {
        dialogy_->odpovedi.push_back(VybranySoubor{soubor, filtr});
        Spust("Akce_Otevrit");
    }
    // The row counts from 0 but the field from 1, unlike the model's columns: Bunka(1, 3) is the
    // cell of Model().index(1, 2), the amount in the second row.
    QString Bunka(int radek, int pole) {
        return QString::fromStdString(Okno().Model().Tabulka().Pole(radek, pole));
    }

private slots:
    // Must run once only: the handler keeps the one it replaced, and a second installation would
    // make it forward to itself without end.
    void initTestCase() { test::SkryjVarovaniPlatformy(); }
    // The files go first so that no window can meet settings left by an interrupted run. The raw
    // pointer is taken before the move, since d is empty afterwards.
    void init() {
        UklidNastaveni();
        auto d = std::make_unique<test::TestDialogy>();
        dialogy_ = d.get();
        puvodni_ = NastavDialogy(std::move(d));
    }

    // The order matters: the window goes while the dialogs it may call are still the test's, then
    // the former dialogs return, and the files go last so that nothing left by the window reaches
    // the next test. It also runs after a failed test.
    void cleanup() {
        okno_.reset();
        NastavDialogy(std::move(puvodni_));
        UklidNastaveni();
    }

    // A command's error is shown in Czech whatever it is: ours with its own text, running out
    // of memory and a library's error without the library's English alone.
    void commandErrorsAreShownInCzech() {
        // Each command throws one kind of exception. The library's text is a fixed string thrown
        // here, so the expected message does not depend on the standard library in use.
        const struct {
            std::function<void()> prikaz;
            QString zprava;
        } pripady[] = {
            {[] { throw Chyba("Soubor „x“ nelze načíst."); },
             QStringLiteral("Soubor „x“ nelze načíst.")},
            {[] { throw std::bad_alloc(); },
             QStringLiteral("Nedostatek paměti: rozdělte příkazy do menších souborů, nebo zavřete "
                            "jiné programy. Nic se nezměnilo.")},
            {[] { throw std::length_error("basic_string::_M_create"); },
             QStringLiteral("Vnitřní chyba programu (basic_string::_M_create). Nahlaste prosím "
                            "chybu.")},
        };
        for (const auto& p : pripady) {
            // The comparison below wants exactly one message, so those of the case before must go
            // first.
            dialogy_->zpravy.clear();
            // Has to catch the exception itself; one that got through would leave the test
            // function.
            Bezpecne(&Okno(), p.prikaz);
            QCOMPARE(dialogy_->zpravy, QStringList{p.zprava});
        }
    }

    // The labels below the table keep their places, unless a long counter (seven-digit
    // numbers, or a large font) would run into the total: then the total and the count of
    // marks move right.
    void longCounterPushesTheNextLabelsRight() {
        // One row keeps the counter short, so the three labels stand at their designed places.
        Vloz(QStringLiteral("1\t0100\t5\n"));
        QCOMPARE(Prvek<QLabel>("La_Pocitadlo")->x(), 168);
        QCOMPARE(Prvek<QLabel>("La_CastkaCelkem")->x(), 272);
        QCOMPARE(Prvek<QLabel>("La_Kontroly")->x(), 520);
        // A huge font widens the counter without the million rows that seven-digit numbers would
        // take. Child widgets inherit the window's font.
        QFont pismo = Okno().font();
        pismo.setPointSize(40);
        Okno().setFont(pismo);
        Vloz(QStringLiteral("1\t0100\t5\n").repeated(11));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 12"));
        // Ctrl+End makes the last row current, so both numbers of the counter have two digits and
        // it is at its widest.
        QTest::keyClick(Prvek<QTableView>("Grid1"), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Pocitadlo(), QStringLiteral("12 z 12"));
        const QRect pocitadlo = Prvek<QLabel>("La_Pocitadlo")->geometry();
        const QRect celkem = Prvek<QLabel>("La_CastkaCelkem")->geometry();
        const QRect kontroly = Prvek<QLabel>("La_Kontroly")->geometry();
        // right() is the last pixel inside the rectangle, so a strict comparison means that the
        // labels do not share a pixel.
        QVERIFY(pocitadlo.right() < celkem.left());
        QVERIFY(celkem.right() < kontroly.left());
        // Only the labels after the counter give way; the counter itself stays where it began.
        QCOMPARE(pocitadlo.x(), 168);
    }

    // Start-up with no settings file at all: the built-in bank, an empty table, today's date and
    // no message. The layout, names and texts are pinned here too, so a renamed control or a
    // reordered menu fails in this test.
    void startUp() {
        Thlavni& o = Okno();
        QCOMPARE(o.windowTitle(), QStringLiteral("Halvek"));
        QCOMPARE(o.objectName(), QStringLiteral("hlavni"));
        QCOMPARE(o.SlozkaProgramu, Slozka());
        QCOMPARE(Pocitadlo(), QStringLiteral("0 z 0"));
        QCOMPARE(Tlacitka(), QStringLiteral("0000"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 0,00"));
        QCOMPARE(o.DT_Datum()->date(), QDate::currentDate());
        QCOMPARE(QString::fromStdString(o.nastaveni.NazevBanky),
                 QStringLiteral("Česká spořitelna, a.s., Praha 1, Na Příkopě 29"));
        QCOMPARE(QString::fromStdString(o.nastaveni.SmerovyKod), QStringLiteral("0800"));
        // Starting on the defaults must not write them out as a file.
        QVERIFY(!QFile::exists(Slozka() + QStringLiteral("Halvek.ini")));
        QVERIFY(dialogy_->zpravy.isEmpty());

        // Columns: titles, alignment and widths.
        const char* titulky[] = {"Číslo účtu", "Kód",           "Částka", "Variabilní s.",
                                 "Konst. s.",  "Specifický s.", "Zpráva"};
        const int sirky[] = {140, 50, 80, 80, 50, 80, 200};
        const QHeaderView* h = o.Grid1()->horizontalHeader();
        // The style adds its margin on both sides of a header title, so a title needs its text
        // width plus twice that.
        const int okraje = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < 7; ++c) {
            const QString titulek = QString::fromUtf8(titulky[c]);
            QCOMPARE(o.Model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulek);
            // The designed width, or more where this font needs it: a title is never clipped.
            QVERIFY(o.Grid1()->columnWidth(c) >= sirky[c]);
            QVERIFY2(o.Grid1()->columnWidth(c) >=
                         h->fontMetrics().horizontalAdvance(titulek) + okraje,
                     titulky[c]);
        }
        QVERIFY(o.Grid1()->horizontalHeader()->sectionsMovable());
        QCOMPARE(o.Grid1()->gridStyle(), Qt::DotLine);
        // With this on, Tab would walk through the cells and the keyboard could not leave the
        // table by it.
        QVERIFY(!o.Grid1()->tabKeyNavigation());

        // Every named control and action is there under its name.
        for (const char* jmeno :
             {"PanelHorni", "PanelDolni", "Tl_Otevrit", "Tl_VlozitZeSchranky", "DT_Datum",
              "Tl_ExportABO", "Grid1", "SB_NaZacatek", "SB_Vzad", "SB_Vpred", "SB_NaKonec",
              "La_Pocitadlo", "La_CastkaCelkem", "HMenu"}) {
            // Looking for plain QWidget lets one list hold panels, buttons, labels, the grid and
            // the menu bar alike.
            QVERIFY2(o.findChild<QWidget*>(QString::fromLatin1(jmeno)), jmeno);
        }
        const struct {
            const char* jmeno;
            const char* text;
        } akce[] = {
            {"Akce_Otevrit", "Otevřít soubor"},
            {"Akce_VlozitZeSchranky", "Vložit ze schránky"},
            {"Akce_Konec", "Konec"},
            {"Akce_Nastaveni", "Nastavení"},
            {"Akce_ExportABO", "Export do ABO"},
            {"Akce_DomovskaStranka", "Domovská stránka"},
            {"Akce_OProgramu", "O programu"},
        };
        for (const auto& a : akce) {
            auto* q = Prvek<QAction>(a.jmeno);
            QCOMPARE(q->text(), QString::fromUtf8(a.text));
            QVERIFY2(!q->icon().isNull(), a.jmeno);
        }
        QCOMPARE(Prvek<QAction>("Akce_Otevrit")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+O")));
        // The button shares the menu's action instead of having a handler of its own, so the two
        // cannot drift apart.
        QCOMPARE(Prvek<QToolButton>("Tl_Otevrit")->defaultAction(), Prvek<QAction>("Akce_Otevrit"));
        QCOMPARE(Prvek<QToolButton>("Tl_Otevrit")->geometry(), QRect(8, 8, 115, 30));

        // The menu tree, separators included.
        auto polozky = [&](const char* menu) {
            // Separators are actions too and have names here, so the joined string pins the
            // contents and the order in one comparison.
            QStringList s;
            for (QAction* a : Prvek<QMenu>(menu)->actions()) {
                s << a->objectName();
            }
            return s.join(QLatin1Char(' '));
        };
        QCOMPARE(polozky("HMenu_Soubor"),
                 QStringLiteral("Separator5 HMenu_Otevrit HMenu_VlozitZeSchranky "
                                "HMenu_UlozitTabulku HMenu_UlozitTabulkuJako Separator7 "
                                "HMenu_TiskPrehledu HMenu_PrehledPDF Separator1 HMenu_Konec"));
        QCOMPARE(polozky("HMenu_Upravy"), QStringLiteral("HMenu_Zpet HMenu_Znovu Separator6 "
                                                         "HMenu_PridatRadek HMenu_OdebratRadky"));
        QStringList nabidky;
        for (QAction* a : Prvek<QMenuBar>("HMenu")->actions()) {
            nabidky << a->text();
        }
        // Each with its Alt letter.
        QCOMPARE(nabidky, (QStringList{QStringLiteral("&Soubor"), QStringLiteral("Úp&ravy"),
                                       QStringLiteral("&Nástroje"), QStringLiteral("Ná&pověda")}));
        QCOMPARE(Prvek<QToolButton>("SB_NaZacatek")->toolTip(), QStringLiteral("První záznam"));
        QCOMPARE(Prvek<QToolButton>("SB_NaKonec")->toolTip(), QStringLiteral("Poslední záznam"));
        QCOMPARE(polozky("HMenu_Nastroje"),
                 QStringLiteral("HMenu_Nastaveni Separator4 HMenu_ExportABO Separator8 "
                                "HMenu_HistorieDavek HMenu_SparovatSVypisem"));
        QCOMPARE(polozky("HMenu_NapovedaKolekce"),
                 QStringLiteral("HMenu_DomovskaStranka Separator2 HMenu_OProgramu"));

        // The window never gets smaller than 750 × 500 below its menu.
        o.show();
        // The request is far below the minimum, so the window must hold its own limit. The inner
        // widget is measured because the window's height includes the menu.
        o.resize(100, 100);
        QVERIFY(o.centralWidget()->width() >= 750);
        QVERIFY(o.centralWidget()->height() >= 500);
    }

    void takesOverTheOldSettingsFile() {
        // Written before the first Okno(), since the old file is taken over while the window is
        // being built.
        Zapis(Slozka() + QStringLiteral("Trensa.ini"),
              "[Konfigurace]\r\nNazevKlienta=STARA FIRMA\r\nDruhDat=1\r\n");
        Thlavni& o = Okno();
        QVERIFY(!QFile::exists(Slozka() + QStringLiteral("Trensa.ini")));
        // The bytes must be the same, line ends included: the file is carried over as it was, not
        // written anew with further keys.
        QCOMPARE(Precti(Slozka() + QStringLiteral("Halvek.ini")),
                 QByteArray("[Konfigurace]\r\nNazevKlienta=STARA FIRMA\r\nDruhDat=1\r\n"));
        QCOMPARE(QString::fromStdString(o.nastaveni.NazevKlienta), QStringLiteral("STARA FIRMA"));
        QCOMPARE(o.nastaveni.DruhDat, 1);
    }

    void keepsBothFilesWhenTheNewOneExists() {
        // With both files present the new one is read and the old one stays untouched, so a
        // leftover old file can never replace current settings.
        Zapis(Slozka() + QStringLiteral("Trensa.ini"), "[Konfigurace]\r\nNazevKlienta=STARA\r\n");
        Zapis(Slozka() + QStringLiteral("Halvek.ini"), "[Konfigurace]\r\nNazevKlienta=NOVA\r\n");
        QCOMPARE(QString::fromStdString(Okno().nastaveni.NazevKlienta), QStringLiteral("NOVA"));
        QCOMPARE(Precti(Slozka() + QStringLiteral("Trensa.ini")),
                 QByteArray("[Konfigurace]\r\nNazevKlienta=STARA\r\n"));
    }

    void unreadableSettingsAreReportedAndStartUpGoesOn() {
        // A folder under the file's name cannot be read as a file whatever the account's rights,
        // which makes it a dependable way to cause the error. mkpath() creates it together with a
        // subfolder.
        QDir().mkpath(Slozka() + QStringLiteral("Halvek.ini/x"));
        Thlavni& o = Okno();
        // Exactly one message, and then the default bank code, the counter, the total and the date
        // show that the rest of start-up still ran.
        QCOMPARE(dialogy_->zpravy.size(), 1);
        QVERIFY(dialogy_->zpravy[0].contains(QStringLiteral("Halvek.ini")));
        QCOMPARE(QString::fromStdString(o.nastaveni.SmerovyKod), QStringLiteral("0800"));
        QCOMPARE(Pocitadlo(), QStringLiteral("0 z 0"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 0,00"));
        QCOMPARE(o.DT_Datum()->date(), QDate::currentDate());
    }

    void counterAndButtons() {
        Okno();
        Vloz(QStringLiteral("1\t0800\t10\n"));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 1"));
        // With a single row the first is also the last, so there is nowhere to go and all four
        // buttons are off.
        QCOMPARE(Tlacitka(), QStringLiteral("0000"));

        Vloz(QStringLiteral("2\t0800\t20\n3\t0800\t30\n4\t0800\t40\n"));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 4")); // appending does not move the row
        QCOMPARE(Tlacitka(), QStringLiteral("0011"));

        // The steps depend on each other: each starts on the row where the one before it ended, so
        // they cannot be reordered freely.
        const struct {
            const char* tlacitko;
            const char* pocitadlo;
            const char* stav;
        } kroky[] = {
            {"SB_Vzad", "1 z 4", "0011"}, // nothing before the first
            {"SB_Vpred", "2 z 4", "1111"}, {"SB_NaKonec", "4 z 4", "1100"},
            {"SB_Vzad", "3 z 4", "1111"},  {"SB_NaZacatek", "1 z 4", "0011"},
        };
        for (const auto& k : kroky) {
            // Disabled buttons cannot be clicked; their handlers check the bounds anyway.
            Prvek<QToolButton>(k.tlacitko)->click();
            QCOMPARE(Pocitadlo(), QString::fromLatin1(k.pocitadlo));
            QCOMPARE(Tlacitka(), QString::fromLatin1(k.stav));
        }
        Prvek<QToolButton>("SB_NaKonec")->click();
        // On the last row the button is off and a click would not reach its handler. Switching it
        // on by hand tests the handler's own bound: the counter must stay at 4.
        Prvek<QToolButton>("SB_Vpred")->setEnabled(true);
        Prvek<QToolButton>("SB_Vpred")->click();
        QCOMPARE(Pocitadlo(), QStringLiteral("4 z 4"));

        // The column stays where it was.
        Okno().Grid1()->setCurrentIndex(Okno().Model().index(3, 4));
        // The buttons change only the row; column 4 has to stay current on the way from row 3 to
        // row 0.
        Prvek<QToolButton>("SB_NaZacatek")->click();
        QCOMPARE(Okno().Grid1()->currentIndex(), Okno().Model().index(0, 4));
    }

    void totalOfAllAmounts() {
        Okno();
        // The third decimal is rounded to 1 234 567,89, the negative amount is subtracted and the
        // short line adds nothing: 1 234 567,89 − 1 000 = 1 233 567,89.
        Vloz(QStringLiteral("1\t0800\t1 234 567,891\n"
                            "2\t0800\t-1000\n"
                            "3\t0800\n"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 1 233 567,89"));
        // A field left out of the pasted line stays empty and is not filled in as 0,00.
        QCOMPARE(Bunka(2, 3), QString());
        // Text typed into the table counts by the lenient reading: letters 0, empty skipped.
        Okno().Model().setData(Okno().Model().index(2, 2), QStringLiteral("abc"), Qt::EditRole);
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 1 233 567,89"));
        Okno().Model().setData(Okno().Model().index(0, 2), QStringLiteral("-5000"), Qt::EditRole);
        // −5 000 and −1 000, with the letters in the third row counting as 0.
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: -6 000,00"));
    }

    void totalFollowsEveryKeystrokeAndEscape() {
        Thlavni& o = Okno();
        o.show();
        // The cell's editor is a real child widget that takes keys, so the window has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        Vloz(QStringLiteral("1\t0800\t10\n2\t0800\t5\n"));
        QTableView* grid = o.Grid1();
        const QModelIndex castka = o.Model().index(1, 2);
        grid->setCurrentIndex(castka);
        grid->edit(castka);
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selecting the old text lets the first digit replace it; otherwise the keys would be
        // added to "5,00".
        editor->selectAll();
        // The other row holds 10, so the total goes 10 + 2, 10 + 25, the same again for "25," and
        // then 10 + 25,5.
        const struct {
            char klavesa;
            const char* celkem;
        } kroky[] = {{'2', "12,00"}, {'5', "35,00"}, {',', "35,00"}, {'5', "35,50"}};
        for (const auto& k : kroky) {
            QTest::keyClick(editor, k.klavesa);
            QCOMPARE(Celkem(), QStringLiteral("Částka celkem: ") + QLatin1String(k.celkem));
        }
        // The text reaches the model on each key, before the editor is closed, and is not
        // rewritten as 25,50 under the user's hands.
        QCOMPARE(Bunka(1, 3), QStringLiteral("25,5")); // kept as typed
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape has to bring back the value from before the edit, as the model has already taken
        // the typed text.
        QCOMPARE(Bunka(1, 3), QStringLiteral("5,00"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 15,00"));

        // Typing elsewhere recomputes the same total; Enter keeps the text.
        const QModelIndex zprava = o.Model().index(0, 6);
        grid->setCurrentIndex(zprava);
        // A closed editor is only marked for deletion. Without this, findChild() below could
        // return the old one and the keys would go nowhere.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old editor
        grid->edit(zprava);
        editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Ahoj"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(Bunka(0, 7), QStringLiteral("Ahoj"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 15,00"));
    }

    // What the user types is normalised the way the export will write it, then summed.
    void totalCountsEachAmountAsTheExportWritesIt() {
        Okno();
        Vloz(QStringLiteral("1\t0800\t1\n"));
        // Point and comma both serve as the decimal sign, spaces and a trailing currency are
        // ignored, and 0,125 rounds up to 0,13. "1,234.56" mixes both signs and is not guessed at:
        // it counts as 0.
        const struct {
            const char* bunka;
            const char* celkem;
        } pripady[] = {
            {"12.5", "12,50"},  {"12,5", "12,50"}, {"1 234,5", "1 234,50"},
            {"150", "150,00"},  {"0,125", "0,13"}, {"12,50 Kč", "12,50"},
            {"abc", "0,00"},    {"-5", "-5,00"},   {"1,234.56", "0,00"},
            {"  7.1 ", "7,10"}, {"", "0,00"},
        };
        for (const auto& p : pripady) {
            Okno().Model().setData(Okno().Model().index(0, 2), QString::fromUtf8(p.bunka),
                                   Qt::EditRole);
            QCOMPARE(Celkem(), QStringLiteral("Částka celkem: ") + QString::fromUtf8(p.celkem));
        }
        // A long sum keeps its hellers.
        Okno().Model().Vycisti();
        // A thousand times 9 999 999 999,99 is 9 999 999 999 990,00; the one heller of the last
        // row must still show after it.
        QString radky;
        for (int i = 0; i < 1000; ++i) {
            radky += QStringLiteral("1\t0800\t9999999999,99\n");
        }
        Vloz(radky + QStringLiteral("1\t0800\t0.01\n"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 9 999 999 999 990,01"));
        // Past 64 bits of hellers the sum goes on in floating point, never wraps round.
        Okno().Model().Vycisti();
        // One amount is 10^18 − 1 hellers. Nine of them still fit in a signed 64-bit number, whose
        // limit is about 9.22 × 10^18, and the tenth goes past it, so the total comes out as 1E17
        // and not as a negative number.
        Vloz(QStringLiteral("1\t0800\t9999999999999999,99\n").repeated(10));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 1E17"));
    }

    void twoDigitYearIsTypedAsInWindows() {
        Thlavni& o = Okno();
        o.show();
        o.activateWindow();
        // Focus and typed keys reach a widget only in the active window, so the test waits for
        // that and not just for the window to appear.
        QVERIFY(QTest::qWaitForWindowActive(&o));
        QDateEdit* datum = o.DT_Datum();
        // The Czech order with leading zeros; Windows' Czech format may put spaces after the dots.
        QVERIFY2(QRegularExpression(QStringLiteral("^dd\\. ?MM\\. ?yyyy$"))
                     .match(datum->displayFormat())
                     .hasMatch(),
                 qPrintable(datum->displayFormat()));
        // The cases surround the turn of the century: 40 still gives 2040 while 41 gives 1941. A
        // one-digit year, 7, is read as 2007, and a four-digit year is taken as written.
        const struct {
            const char* napsano;
            QDate datum;
        } pripady[] = {
            {"100625", QDate(2025, 6, 10)},    {"100640", QDate(2040, 6, 10)},
            {"100641", QDate(1941, 6, 10)},    {"1.2.99", QDate(1999, 2, 1)},
            {"1.2.00", QDate(2000, 2, 1)},     {"1.2.7", QDate(2007, 2, 1)},
            {"31122031", QDate(2031, 12, 31)},
        };
        for (const auto& p : pripady) {
            // A known date first, so that input which was ignored cannot pass on the result of the
            // case before.
            datum->setDate(QDate(2020, 1, 1));
            datum->setFocus(Qt::TabFocusReason);
            test::Napis(QString::fromLatin1(p.napsano));
            test::Klavesa(Qt::Key_Tab); // leaves the date
            QCOMPARE(datum->date(), p.datum);
            QVERIFY(!datum->hasFocus());
        }
        // From the day too, in one step, and Shift+Tab back; the arrows go between the parts.
        datum->setFocus(Qt::TabFocusReason);
        // A date field normally uses Tab to step from day to month. Starting on the day shows that
        // here one Tab leaves the whole field.
        datum->setCurrentSection(QDateTimeEdit::DaySection);
        test::Klavesa(Qt::Key_Tab);
        QVERIFY(!datum->hasFocus());
        datum->setFocus(Qt::TabFocusReason);
        // The year is the last part, so a Shift+Tab that stepped through the parts would stop at
        // the month and keep the focus.
        datum->setCurrentSection(QDateTimeEdit::YearSection);
        test::Klavesa(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!datum->hasFocus());
        // A click on a part of the date selects it; typing replaces it.
        datum->setDate(QDate(2020, 1, 15));
        auto* text = datum->findChild<QLineEdit*>();
        // A little past the width of one digit, so the click falls inside the two-digit day.
        const QPoint naDnu(text->fontMetrics().horizontalAdvance(QStringLiteral("1")) + 3,
                           text->height() / 2);
        // The click goes to the line edit inside the date field, which is the widget that lies
        // under the mouse.
        QTest::mouseClick(text, Qt::LeftButton, {}, naDnu);
        QCOMPARE(datum->currentSection(), QDateTimeEdit::DaySection);
        // Had the day not been selected, the digits would be added to "15" instead of replacing
        // it.
        test::Napis(QStringLiteral("10"));
        test::Klavesa(Qt::Key_Return);
        QCOMPARE(datum->date(), QDate(2020, 1, 10));
    }

    void enterOnAFocusedButtonPressesIt() {
        Thlavni& o = Okno();
        o.show();
        o.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&o));
        // Set once for the whole test: each press of the button pastes the same row again, so the
        // counter's second number tells how many presses worked.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t0800\t10\n"));
        auto* vlozit = Prvek<QToolButton>("Tl_VlozitZeSchranky");
        vlozit->setFocus(Qt::TabFocusReason);
        test::Klavesa(Qt::Key_Return);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 1"));
        // The rows came: the keys go on in the grid, not again to the button.
        QCOMPARE(QApplication::focusWidget(), o.Grid1());
        // The focus is set again before each key, because a paste moves it to the grid.
        vlozit->setFocus(Qt::TabFocusReason);
        test::Klavesa(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        vlozit->setFocus(Qt::TabFocusReason);
        test::Klavesa(Qt::Key_Space);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 3"));
        Prvek<QToolButton>("Tl_ExportABO")->setFocus(Qt::TabFocusReason);
        test::Klavesa(Qt::Key_Return);
        // Without settings, the export asks to open them.
        QCOMPARE(dialogy_->zobrazenaOkna.size() + dialogy_->varovani.size() +
                     dialogy_->otazky.size(),
                 1);
    }

    void movedColumnsKeepTheirFields() {
        Thlavni& o = Okno();
        Vloz(QStringLiteral("1\t0800\t10\t99\n"));
        // Moves the amount to the first place on screen only. The model's columns keep their
        // numbers, so index(0, 3) is still the fourth field.
        o.Grid1()->horizontalHeader()->moveSection(2, 0);
        o.Model().setData(o.Model().index(0, 3), QStringLiteral("77"), Qt::EditRole);
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 10,00"));
        QCOMPARE(Bunka(0, 4), QStringLiteral("77"));
    }

    void openEachFilterEntry() {
        Okno();
        Otevri(Data + QStringLiteral("/xml/zaznamy.xml"), 0);
        // One open action asks for a file once; the lines below pin what the dialog was given.
        QCOMPARE(dialogy_->dotazy.size(), std::size_t{1});
        const DotazNaSoubor& d = dialogy_->dotazy[0];
        QCOMPARE(d.titulek, QStringLiteral("Vyberte soubor ..."));
        QCOMPARE(test::Filtry(d), (QStringList{QStringLiteral("Dokument XML|*.xml"),
                                               QStringLiteral("Dokument JSON|*.json"),
                                               QStringLiteral("Dokument CSV|*.csv"),
                                               QStringLiteral("Faktura ISDOC|*.isdoc *.isdocx"),
                                               QStringLiteral("Soubor ABO|*.abo *.kpc *.txt"),
                                               QStringLiteral("Faktura PDF|*.pdf")}));
        QVERIFY(d.vice);
        // The first entry, XML, is the one offered beforehand.
        QCOMPARE(d.vybranyFiltr, 0);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 8"));
        QCOMPARE(Bunka(0, 3), QStringLiteral("150,50"));

        // The next file replaces the orders.
        Otevri(Data + QStringLiteral("/json/prikazy.json"), 1);
        // No choice was queued, so this open passes only if a table just read from a file counts
        // as unchanged and nothing is asked.
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 6"));
        Otevri(Data + QStringLiteral("/abo/dva_prikazy.txt"), 2);
        // The entry decides how a file is read, not its ending: this .txt goes through the CSV
        // entry.
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 1 750,50"));
        QVERIFY(dialogy_->zpravy.isEmpty());

        // Cancel changes nothing but still refreshes.
        Prvek<QLabel>("La_Pocitadlo")->setText(QStringLiteral("?"));
        // With no answer queued the dialog counts as cancelled. The "?" written into the label by
        // hand is what makes the refresh visible, as the row count alone would be the same either
        // way.
        Spust("Akce_Otevrit");
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
    }

    void openChoosesTheReaderByTheEntry() {
        Okno();
        Vloz(QStringLiteral("1\t0800\t10\n"));
        // A tab-separated file read as XML: nothing read, the table stays; the parser's error
        // is shown with the offer to read it as what it is, here refused.
        dialogy_->volby.push_back(1); // "Zahodit" for the pasted row
        Otevri(Data + QStringLiteral("/abo/dva_prikazy.txt"), 0);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 1"));
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 10,00"));
        // First the question about the unsaved row, answered from the queue, then the offer of
        // another reader, which finds the queue empty and so counts as refused.
        QCOMPARE(dialogy_->otazky.size(), 2);
        QVERIFY(dialogy_->otazky[1].contains(QStringLiteral("dva_prikazy.txt")));
        // The recorded question is the text followed by its buttons, joined with " | ".
        QVERIFY(dialogy_->otazky[1].endsWith(QStringLiteral("Načíst jako Dokument CSV | Zrušit")));

        // A JSON file read as tab-separated text: line by line.
        dialogy_->volby.push_back(1);
        // The pasted row is still there and still unsaved after the failed open, so this one is
        // asked about as well and needs its own queued answer.
        Otevri(Data + QStringLiteral("/json/prazdne-pole.json"), 2);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 1"));
        QCOMPARE(Bunka(0, 1), QStringLiteral("[]"));
    }

    // Column titles copied from a spreadsheet are skipped, and the window says so where the user
    // looks after a paste; a paste without them says only how many orders came.
    void pastedColumnTitlesAreSkippedAndSaid() {
        Okno();
        // Three lines but two orders: the titles are not counted, and the first data line becomes
        // row 0.
        Vloz(QStringLiteral("Číslo účtu\tKód banky\tČástka\tVS\n123\t0800\t10\t1\n456\t0100\t5\n"));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Bunka(0, 1), QStringLiteral("123"));
        QCOMPARE(
            okno_->statusBar()->currentMessage(),
            QStringLiteral("Vloženo: 2 příkazy. První řádek byl záhlaví sloupců a přeskočil se."));
        // The message counts only the orders of this paste, not the three now in the table, and
        // the note about titles must not linger from the paste before.
        Vloz(QStringLiteral("789\t0300\t1\n"));
        QCOMPARE(okno_->statusBar()->currentMessage(), QStringLiteral("Vloženo: 1 příkaz."));
        QVERIFY(dialogy_->zpravy.isEmpty());
    }

    void anEntryNoReaderKnowsKeepsTheTable() {
        Okno();
        Vloz(QStringLiteral("1\t0800\t10\n2\t0800\t20\n"));
        for (int filtr : {-1, 6}) { // none, and one past the last entry
            dialogy_->zpravy.clear();
            // The pasted rows are unsaved and no choice is queued, so the message has to come
            // without the user first agreeing to throw them away.
            Otevri(Data + QStringLiteral("/abo/dva_prikazy.txt"), filtr);
            QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
            QCOMPARE(Bunka(1, 1), QStringLiteral("2"));
            QCOMPARE(dialogy_->zpravy.size(), 1);
            QVERIFY(dialogy_->zpravy[0].startsWith(QStringLiteral("Soubor „")));
            QVERIFY(dialogy_->zpravy[0].contains(QStringLiteral("nebyl načten")));
        }
    }

    // What Qt's dialogs report of the selected entry, by the Qt version and the platform.
    void filterEntryByWhatTheDialogReports() {
        // The third name already ends in its own pattern. Cutting the last bracket off every
        // report would therefore lose it, and the full name has to be tried as it is.
        const QList<PolozkaFiltru> filtry = {
            {QStringLiteral("Dokument XML"), QStringLiteral("*.xml")},
            {QStringLiteral("Dokument JSON"), QStringLiteral("*.json")},
            {QStringLiteral("Příkaz k úhradě (*.abo)"), QStringLiteral("*.abo")},
        };
        // A report matches with or without the pattern after it and with uneven spaces. A name cut
        // short, an unknown name, an empty text, and a known name with another entry's pattern all
        // give −1, so no reader is chosen by half a match.
        const struct {
            const char* hlaseni;
            int index;
        } pripady[] = {
            {"Dokument XML (*.xml)", 0},    {"Dokument JSON", 1},
            {" Dokument  JSON ", 1},        {"Příkaz k úhradě (*.abo) (*.abo)", 2},
            {"Příkaz k úhradě (*.abo)", 2}, {"Příkaz k úhradě", -1},
            {"Dokument CSV", -1},           {"", -1},
            {"Dokument XML (*.json)", -1},
        };
        for (const auto& p : pripady) {
            QCOMPARE(IndexFiltru(filtry, QString::fromUtf8(p.hlaseni)), p.index);
        }
    }

    void openErrorsKeepTheRowsReadBefore() {
        Okno();
        Otevri(Data + QStringLiteral("/json/null-smerovy-kod.json"), 1);
        // The two orders before the faulty place stay in the table, and the message names the
        // file.
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(Bunka(1, 1), QStringLiteral("2"));
        QCOMPARE(dialogy_->zpravy.size(), 1);
        QVERIFY(dialogy_->zpravy[0].contains(QStringLiteral("null-smerovy-kod.json")));

        QTemporaryDir d;
        // The folder and the file go away with d at the end of the test.
        Zapis(d.filePath(QStringLiteral("prazdny.csv")), "");
        Otevri(d.filePath(QStringLiteral("prazdny.csv")), 2);
        QCOMPARE(dialogy_->zpravy.last(),
                 QStringLiteral("Vybraný soubor neobsahuje žádný záznam. Tabulka zůstala beze "
                                "změny."));
        // A file without orders does not empty the table: the two rows from the file before are
        // still there.
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
    }

    void pasteAppends() {
        Okno();
        Vloz(QStringLiteral("CisloUctu\tSmerovyKod\tCastka\r\n1\t0800\t150,5\r\n2\t0100\t1\r\n"));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        // Moving to the last row first shows that a paste keeps the current row: it stays the
        // second of four, not the first and not the last.
        Prvek<QToolButton>("SB_NaKonec")->click();
        Vloz(QStringLiteral("1\t0800\t150,5\r\n2\t0100\t1\r\n"));
        QCOMPARE(Pocitadlo(), QStringLiteral("2 z 4"));
        QCOMPARE(Bunka(2, 3), QStringLiteral("150,50"));
        // Both pastes bring 150,50 + 1,00, so the total is twice 151,50.
        QCOMPARE(Celkem(), QStringLiteral("Částka celkem: 303,00"));

        // Eight fields: the rows before and the line's first seven fields stay.
        Vloz(QStringLiteral("5\t0800\t5\n6\t2\t3\t4\t5\t6\t7\t8\n9\n"));
        // Four rows were there, "5" and the overlong line make six, and the line "9" after the
        // error is not read.
        QCOMPARE(Pocitadlo(), QStringLiteral("2 z 6"));
        QCOMPARE(Bunka(5, 7), QStringLiteral("7"));
        QCOMPARE(dialogy_->zpravy.size(), 1);
        // The message counts lines within the pasted text, so it says 2 although the row is the
        // sixth in the table.
        QVERIFY(dialogy_->zpravy[0].contains(QStringLiteral("Řádek 2")));
    }

    void pasteWithoutText() {
        Okno();
        Vloz(QStringLiteral("1\t0800\t1\n"));
        // A mark that any refresh would overwrite; it has to survive both failed pastes below.
        Prvek<QLabel>("La_Pocitadlo")->setText(QStringLiteral("?"));
        Vloz(QString());
        QCOMPARE(dialogy_->zpravy.last(),
                 QStringLiteral("Obsah schránky obsahuje žádný záznam nebo neodpovídá "
                                "požadované struktuře."));
        // The clipboard takes ownership of the object, so it is created with new and not deleted
        // here. Its content is no real picture; what matters is that no text format is offered.
        auto* obrazek = new QMimeData;
        obrazek->setData(QStringLiteral("image/png"), QByteArray("x"));
        QGuiApplication::clipboard()->setMimeData(obrazek);
        Spust("Akce_VlozitZeSchranky");
        QCOMPARE(dialogy_->zpravy.last(), QStringLiteral("Schránka neobsahuje text!"));
        QCOMPARE(Pocitadlo(), QStringLiteral("?")); // nothing refreshed
        QCOMPARE(Okno().Model().rowCount(), 1);
    }

    // The work kept: Ctrl+S asks for a name once, then writes there; the title follows; opening
    // the saved file gives the same rows. A change not saved is asked about before an open and a
    // drop: "Zrušit" keeps the table, "Uložit" writes it first, "Zahodit" lets it go.
    void tableIsSavedAndChangesAreAskedAbout() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QTemporaryDir d;
        // Given without an ending on purpose: the program adds ".csv", as the title and the file
        // read below show.
        const QString cesta = d.filePath(QStringLiteral("davka"));
        Vloz(QStringLiteral("19-2000145399\t0800\t10\t1\t\t\tNájem\n35-987654327\t300\t2,5\n"));
        QCOMPARE(o.windowTitle(), QStringLiteral("Halvek*"));
        dialogy_->odpovedi.push_back(VybranySoubor{cesta, 0});
        // Ctrl+S is sent to the grid, where the user's focus would be, so the shortcut has to work
        // from there and not only from the menu.
        Prvek<QTableView>("Grid1")->setFocus();
        QTest::keyClick(Prvek<QTableView>("Grid1"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogy_->dotazy.back().navrhovanyNazev, QStringLiteral("tabulka.csv"));
        QCOMPARE(o.windowTitle(), QStringLiteral("davka.csv – Halvek"));
        // The file begins with the field names, the same titles that a paste or an open recognises
        // and skips.
        const QByteArray ulozeno = test::PrectiSoubor(cesta + QStringLiteral(".csv"));
        QVERIFY(ulozeno.startsWith("CisloUctu\tSmerovyKod\tCastka"));

        // A change: the "*"; an open answered "Zrušit" keeps it all.
        Vloz(QStringLiteral("1\t0100\t1\n"));
        QCOMPARE(o.windowTitle(), QStringLiteral("davka.csv* – Halvek"));
        // The queued number is the button's position in the question: 0 is "Uložit", 1 "Zahodit"
        // and 2 "Zrušit".
        dialogy_->volby.push_back(2);
        Otevri(Data + QStringLiteral("/abo/dva_prikazy.txt"), 2);
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 3"));
        // "Uložit" writes to the table's file without asking for a name, then opens.
        const std::size_t dotazu = dialogy_->dotazy.size();
        dialogy_->volby.push_back(0);
        // Opens the very file that the answer has just saved. Three rows afterwards prove the
        // order: reading before saving would bring back only the first two.
        Otevri(cesta + QStringLiteral(".csv"), 2);
        QCOMPARE(dialogy_->dotazy.size(), dotazu + 1); // only the open dialog
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 3"));
        // An accented text, a normalised amount and the row added last all have to survive the way
        // out to the file and back.
        QCOMPARE(Bunka(0, 7), QStringLiteral("Nájem"));
        QCOMPARE(Bunka(1, 3), QStringLiteral("2,50"));
        QCOMPARE(Bunka(2, 1), QStringLiteral("1"));
        QCOMPARE(o.windowTitle(), QStringLiteral("davka.csv – Halvek"));
        QCOMPARE(dialogy_->otazky.size(), 2);

        // A dropped file over a change: "Zahodit".
        Vloz(QStringLiteral("2\t0100\t1\n"));
        dialogy_->volby.push_back(1);
        QMimeData soubor;
        soubor.setUrls({QUrl::fromLocalFile(Data + QStringLiteral("/abo/dva_prikazy.txt"))});
        // The drop goes to the viewport, the inner widget that lies under the mouse in a table and
        // receives the drag events.
        QVERIFY(test::Pust(Prvek<QTableView>("Grid1")->viewport(), soubor));
        QCOMPARE(Pocitadlo(), QStringLiteral("1 z 2"));
        QCOMPARE(dialogy_->otazky.size(), 3);
        QCOMPARE(o.windowTitle(), QStringLiteral("dva_prikazy.txt – Halvek"));

        // A row the text cannot carry is named, and nothing is written.
        Okno().Model().ZapisBunku(1, PoleZprava, "dva\nřádky");
        // The cell was written straight into the model with a line break in its text, which would
        // split the record in a file that keeps one order per line.
        dialogy_->odpovedi.push_back(VybranySoubor{d.filePath(QStringLiteral("b.txt")), 0});
        Spust("Akce_UlozitTabulku");
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("b.txt"))));
        // The message counts records from 1, so model row 1 is named as record 2, together with
        // the field.
        QVERIFY2(
            dialogy_->zpravy.last().contains(QStringLiteral("V záznamu 2 obsahuje pole Zprava")),
            qPrintable(dialogy_->zpravy.last()));
    }

    // The window lies within what the screen leaves free, whatever the design's place.
    void windowFitsTheScreen() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        const QRect volne = o.screen()->availableGeometry();
        // The frame counts with its title bar and borders, and the free area leaves out system
        // panels; comparing the inner size would miss a title bar off the screen. The text gives
        // the sizes on failure, as they differ between machines.
        QVERIFY2(volne.contains(o.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(o.frameGeometry().x())
                                .arg(o.frameGeometry().y())
                                .arg(o.frameGeometry().width())
                                .arg(o.frameGeometry().height())
                                .arg(volne.width())
                                .arg(volne.height())));
    }

    // A table with changes asks before the program ends: "Zrušit" keeps it open, "Zahodit" ends
    // it; a saved table asks nothing. Nothing else is written at the end.
    void exitAsksOnlyForChangesNotSaved() {
        Thlavni& o = Okno();
        o.show();
        Vloz(QStringLiteral("1\t0800\t1\n"));
        QCOMPARE(o.windowTitle(), QStringLiteral("Halvek*"));
        // No choice is queued, so the question ends as "Zrušit" and the window has to stay open.
        Spust("Akce_Konec");
        QVERIFY(o.isVisible());
        QCOMPARE(dialogy_->otazky, QStringList{QStringLiteral(
                                       "Tabulka obsahuje neuložené úpravy. Uložit je? | Uložit | "
                                       "Zahodit | Zrušit")});
        // The second attempt is answered "Zahodit", the button at position 1.
        dialogy_->volby.push_back(1);
        Spust("Akce_Konec");
        QVERIFY(!o.isVisible());
        QVERIFY(dialogy_->zpravy.isEmpty());
        // Leaving must not write a settings file when nothing was set.
        QVERIFY(!QFile::exists(Slozka() + QStringLiteral("Halvek.ini")));
    }

    void aboutBox() {
        // Built without a parent, so the unique_ptr is the only owner.
        std::unique_ptr<QDialog> box(
            VytvorOProgramu(nullptr, QStringLiteral("Halvek"), QStringLiteral("1.0.0")));
        QCOMPARE(box->windowTitle(), QStringLiteral("O programu"));
        QCOMPARE(box->width(), 550);
        // The parts add up to 165.
        QCOMPARE(box->height(), 16 + 56 + 24 + 69);
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("La_Titul"))->text(),
                 QStringLiteral("Halvek"));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("La_VerzeProgramu"))->text(),
                 QStringLiteral("Verze programu:"));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("La_CisloVerze"))->text(),
                 QStringLiteral("1.0.0"));
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("La_CisloVerze"))->x(), 48 + 140);
        QVERIFY(box->findChild<QPushButton*>(QStringLiteral("Tl_Ok")));
        // The version read by the program must be three numbers joined by dots and nothing more; a
        // suffix would fail.
        QRegularExpression verze(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
        QVERIFY(verze.match(NactiCisloVerze()).hasMatch());

        // From the menu: Escape closes it as "Ok" does.
        Okno().show();
        bool zavreno = false;
        // Has to be set up before the action is triggered: Spust() does not return while the box
        // is open, and the timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* modalni = QApplication::activeModalWidget();
            // A failed check returns only from the lambda. zavreno then stays false, and the check
            // after Spust() reports it in the test as well.
            QVERIFY(modalni);
            QCOMPARE(modalni->findChild<QLabel*>(QStringLiteral("La_Titul"))->text(),
                     QStringLiteral("Halvek"));
            QTest::keyClick(modalni, Qt::Key_Escape);
            zavreno = true;
        });
        Spust("Akce_OProgramu");
        QVERIFY(zavreno);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void modelContract() {
        ModelTabulky model;
        // Follows the model's signals from here on and turns a broken rule, such as rows added
        // without notice, into a test failure. It is declared after the model and so is destroyed
        // before it.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        TabulkaPrikazu t;
        for (int i = 0; i < 3; ++i) {
            const auto r = t.PridejRadek();
            t.Zapis(r, 1, std::to_string(i));
        }
        // The rows are moved into the model, so t is not used again.
        model.PripojRadky(std::move(t));
        QCOMPARE(model.rowCount(), 3);
        // Row headers count from 1, so section 2 shows 3.
        QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
        // Created after the rows were added, so that it counts only the one change of a single
        // cell.
        QSignalSpy zmeny(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(1, 6), QStringLiteral("zpráva"), Qt::EditRole));
        QCOMPARE(zmeny.size(), 1);
        QCOMPARE(model.data(model.index(1, 6), Qt::DisplayRole).toString(),
                 QStringLiteral("zpráva"));
        QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Emptying is watched by the tester as well, so the removal has to be announced properly
        // and not merely leave a count of 0.
        model.Vycisti();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(HlavniTest)
#include "hlavni_test.moc"
