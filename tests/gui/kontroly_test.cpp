#include "core/text/amount.h"
#include "core/text/working_days.h"
#include "export_support.h"
#include "gui/exportabo_f.h"
#include "gui/order_model.h"
#include "gui_test_support.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

using namespace halvek;
using namespace halvek::gui;

namespace {

// 2000145399 passes the account checksum, 1122334455 does not (refused); 0999 is no bank's
// code.
const QString Davka = QStringLiteral("2000145399\t0800\t10\t7\n"
                                     "1122334455\t0999\t20\t8\n"
                                     "2000145399\t0800\t30\tx\n");

// A week ahead, on a working day: a due date nothing warns of, whenever the tests run.
QDate ZaTyden() {
    const Datum d = DalsiPracovniDen(PridejDny(Dnes(), 7));
    return QDate(d.rok, d.mesic, d.den);
}

} // namespace

class KontrolyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OknoSDialogy> o_;

    Thlavni& Okno() { return o_->Okno(); }
    QString Znacka(int radek, int pole) {
        const QVariant v = Okno().Model().index(radek, pole - 1).data(Qt::BackgroundRole);
        if (!v.isValid()) {
            return QStringLiteral("-");
        }
        return v.value<QColor>().red() < 0xF8 ? QStringLiteral("C") : QStringLiteral("U");
    }
    // The marks of a row, field by field: "-" none, "U" warning, "C" error.
    QString Znacky(int radek) {
        QString s;
        for (int pole = 1; pole <= PocetPoli; ++pole) {
            s += Znacka(radek, pole);
        }
        return s;
    }
    QString Tip(int radek, int pole) {
        return Okno().Model().index(radek, pole - 1).data(Qt::ToolTipRole).toString();
    }
    QString Pocty() { return Okno().findChild<QLabel*>(QStringLiteral("La_Kontroly"))->text(); }

    // Types a cell's new text through the grid's editor, as a user would.
    void Napis(int radek, int pole, const QString& text) {
        QTableView* grid = Okno().Grid1();
        const QModelIndex i = Okno().Model().index(radek, pole - 1);
        grid->setCurrentIndex(i);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        test::Napis(text); // letters beyond Latin-1 too
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init() {
        // A client's sound settings: the counts are the rows' and the date's alone.
        o_ = std::make_unique<test::OknoSDialogy>();
        QVERIFY(test::ZapisSoubor(
            test::SlozkaProgramu() + QStringLiteral("Halvek.ini"),
            QStringLiteral(
                "[Konfigurace]\r\nNazevKlienta=FIRMA S.R.O.\r\nCisloKlienta=1234567890\r\n"
                "CisloUctu=19-2000145399\r\nSmerovyKod=0800\r\n")
                .toUtf8()));
    }
    void cleanup() { o_.reset(); }

    void marksTooltipsAndCountFollowPasteAndEdits() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QVERIFY(!o.findChild<QLabel*>(QStringLiteral("La_Kontroly"))->isVisible());
        o_->Vloz(Davka);
        QCOMPARE(Znacky(0), QStringLiteral("-------"));
        // An account failing the checksum is refused, and no IBAN is made of it.
        QCOMPARE(Znacky(1), QStringLiteral("CU-----"));
        QCOMPARE(Znacky(2), QStringLiteral("---C---"));
        QCOMPARE(Pocty(), QStringLiteral("2 chyby, 1 upozornění"));
        QVERIFY(o.findChild<QLabel*>(QStringLiteral("La_Kontroly"))->isVisible());
        QVERIFY(Tip(1, PoleCisloUctu).contains(QStringLiteral("nemá platný kontrolní součet")));
        QVERIFY(!Tip(1, PoleCisloUctu).contains(QStringLiteral("IBAN")));
        QVERIFY(Tip(0, PoleCisloUctu).contains(QStringLiteral("IBAN CZ")));
        QVERIFY(Tip(1, PoleSmerovyKod).contains(QStringLiteral("„0999“ není v seznamu")));
        QCOMPARE(Tip(2, PoleVariabilniSymbol),
                 QStringLiteral("Chybný variabilní symbol „x“: zadejte nejvýše 10 číslic."));
        QCOMPARE(Tip(0, PoleSmerovyKod), QStringLiteral("0800 – Česká spořitelna, a.s."));
        QVERIFY(Tip(0, PoleCastka).isEmpty());

        // Mending the symbol clears its mark at once; breaking the amount marks it.
        Napis(2, PoleVariabilniSymbol, QStringLiteral("9"));
        QCOMPARE(Znacky(2), QStringLiteral("-------"));
        QCOMPARE(Pocty(), QStringLiteral("1 chyba, 1 upozornění"));
        Napis(0, PoleCastka, QStringLiteral("0"));
        QCOMPARE(Znacky(0), QStringLiteral("--C----"));
        Napis(0, PoleSmerovyKod, QStringLiteral("12345"));
        QCOMPARE(Pocty(), QStringLiteral("3 chyby, 1 upozornění"));
        QVERIFY(Tip(0, PoleSmerovyKod).contains(QStringLiteral("nejvýše 4 číslice")));
    }

    // An amount typed with a lost letter is marked amber with what it is read as, and the total
    // counts that; a Unicode minus is refused like "-".
    void amountsWithLostCharactersOrOtherMinuses() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\t7\n"));
        Napis(0, PoleCastka, QStringLiteral("1O0"));
        QCOMPARE(Znacky(0), QStringLiteral("--U----"));
        QVERIFY2(Tip(0, PoleCastka).contains(QStringLiteral("„1O0“ se čte jako 10,00")),
                 qPrintable(Tip(0, PoleCastka)));
        QCOMPARE(o.findChild<QLabel*>(QStringLiteral("La_CastkaCelkem"))->text(),
                 QStringLiteral("Částka celkem: 10,00"));
        Napis(0, PoleCastka, QString(QChar(0x2212)) + QStringLiteral("100"));
        QCOMPARE(Znacky(0), QStringLiteral("--C----"));
    }

    // An amount of more than two decimals is amber with the value it is written as, and the
    // cell keeps the text as typed; pasted into a cell it is kept too, and so is a text that
    // reads as zero, marked red.
    void amountOfThreeDecimalsKeepsItsText() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\t7\n"));
        const auto castka = [&] {
            return QString::fromStdString(o.Model().Tabulka().Pole(0, PoleCastka));
        };
        Napis(0, PoleCastka, QStringLiteral("1.234"));
        QCOMPARE(castka(), QStringLiteral("1.234"));
        QCOMPARE(Znacky(0), QStringLiteral("--U----"));
        QVERIFY2(Tip(0, PoleCastka)
                     .contains(QStringLiteral("„1.234“ má víc než dvě desetinná "
                                              "místa: zaokrouhlí se na haléře a "
                                              "zapíše se jako 1,23.")),
                 qPrintable(Tip(0, PoleCastka)));
        QCOMPARE(Pocty(), QStringLiteral("0 chyb, 1 upozornění"));
        QCOMPARE(o.findChild<QLabel*>(QStringLiteral("La_CastkaCelkem"))->text(),
                 QStringLiteral("Částka celkem: 1,23"));

        const auto vloz = [&](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            o.Grid1()->setCurrentIndex(o.Model().index(0, PoleCastka - 1));
            o.Grid1()->setFocus();
            test::Klavesa(Qt::Key_V, Qt::ControlModifier);
        };
        vloz(QStringLiteral("12,345"));
        QCOMPARE(castka(), QStringLiteral("12,345"));
        QCOMPARE(Znacky(0), QStringLiteral("--U----"));
        vloz(QStringLiteral("1.234,50"));
        QCOMPARE(castka(), QStringLiteral("1.234,50"));
        QCOMPARE(Znacky(0), QStringLiteral("--C----"));
        QVERIFY2(Tip(0, PoleCastka)
                     .contains(QStringLiteral("„1.234,50“: po zaokrouhlení na "
                                              "haléře je nulová")),
                 qPrintable(Tip(0, PoleCastka)));
        vloz(QStringLiteral("12,5"));
        QCOMPARE(castka(), QStringLiteral("12,50"));
        QCOMPARE(Znacky(0), QStringLiteral("-------"));
    }

    void sameOrderTwiceIsMarkedUntilItDiffers() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\t7\n"
                                "19-2000145399\t0800\t10\t7\n"
                                "2000145399\t800\t10,00\t007\t\t\tjiná zpráva\n"));
        QCOMPARE(Znacky(0), QStringLiteral("-------"));
        QCOMPARE(Znacky(1), QStringLiteral("-------")); // another account: the prefix counts
        QCOMPARE(Znacky(2), QStringLiteral("--U----"));
        QVERIFY(Tip(2, PoleCastka).contains(QStringLiteral("je i v záznamu 1")));
        QCOMPARE(Pocty(), QStringLiteral("0 chyb, 1 upozornění"));

        // Changing the first row makes the third the only one of its kind; changing it back
        // marks the third again.
        Napis(0, PoleVariabilniSymbol, QStringLiteral("8"));
        QCOMPARE(Znacky(2), QStringLiteral("-------"));
        QCOMPARE(Pocty(), QStringLiteral("Bez chyb a upozornění"));
        Napis(0, PoleVariabilniSymbol, QStringLiteral("7"));
        QCOMPARE(Znacky(2), QStringLiteral("--U----"));
        // Editing the second row to the same payment names the first as well.
        Napis(1, PoleCisloUctu, QStringLiteral("2000145399"));
        QCOMPARE(Znacky(1), QStringLiteral("--U----"));
        QVERIFY(Tip(2, PoleCastka).contains(QStringLiteral("je i v záznamu 1")));
        QCOMPARE(Pocty(), QStringLiteral("0 chyb, 2 upozornění"));
    }

    // Many edits, each kept row by row: the marks, the counts, the tips of the amounts and the
    // total stay what a window that opened the same rows afresh shows.
    void marksAndTotalAfterManyEditsAsIfOpenedAfresh() {
        Thlavni& o = Okno();
        ModelTabulky& m = o.Model();
        QString davka;
        for (int i = 0; i < 40; ++i) {
            davka += QStringLiteral("2000145399\t0800\t10\t7\n");
        }
        o_->Vloz(davka);
        // Few values, so that rows keep becoming the same payment and parting again; amounts
        // beyond 64 bits of hellers and amounts the export refuses among them.
        const QStringList ucty = {QStringLiteral("2000145399"), QStringLiteral("19-2000145399"),
                                  QStringLiteral("1122334455"), QStringLiteral("x")};
        const QStringList kody = {QStringLiteral("0800"), QStringLiteral("800"),
                                  QStringLiteral("0100")};
        const QStringList castky = {QStringLiteral("10"),
                                    QStringLiteral("10,00"),
                                    QStringLiteral("20.5"),
                                    QStringLiteral("-3"),
                                    QString(),
                                    QStringLiteral("99999999999999999999"),
                                    QStringLiteral("92233720368547758,07"),
                                    QStringLiteral("1e3")};
        const QStringList symboly = {QStringLiteral("7"), QStringLiteral("007"),
                                     QStringLiteral("8"), QString()};
        std::uint32_t nahoda = 12345;
        auto dalsi = [&nahoda](int n) {
            nahoda = nahoda * 1103515245u + 12345u;
            return static_cast<int>((nahoda >> 16) % static_cast<std::uint32_t>(n));
        };
        for (int krok = 0; krok < 300; ++krok) {
            const int radek = dalsi(m.rowCount());
            const int pole = std::array{PoleCisloUctu, PoleSmerovyKod, PoleCastka,
                                        PoleVariabilniSymbol}[static_cast<std::size_t>(dalsi(4))];
            const QStringList& hodnoty = pole == PoleCisloUctu    ? ucty
                                         : pole == PoleSmerovyKod ? kody
                                         : pole == PoleCastka     ? castky
                                                                  : symboly;
            QVERIFY(
                m.setData(m.index(radek, pole - 1), hodnoty[dalsi(hodnoty.size())], Qt::EditRole));
            if (krok % 10 != 9) {
                continue;
            }
            test::ShodaSNovymCtenim(m, o.SeznamKoduBank());
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    // A message that loses characters on its way into the file (the clearing does not carry
    // them, no message takes them), or too long, is amber; the tip shows the text as the file
    // will hold it and names what is lost. A dash written as "-" loses nothing; a letter typed
    // as its base letter and an accent keeps the accent.
    void messageThatWillChangeShowsTheWrittenText() {
        Okno().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Okno()));
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\t7\t\t\tNájem – „byt“ ✓\n"
                                "2000145399\t0800\t10\t8\t\t\tNájem – byt\n"
                                "2000145399\t0800\t10\t9\t\t\tNájem\n"));
        QCOMPARE(Znacky(0), QStringLiteral("------U"));
        QCOMPARE(Znacky(1), QStringLiteral("-------"));
        QCOMPARE(Tip(0, PoleZprava),
                 QStringLiteral("Zpráva se zapíše jako „Nájem -  byt   “: znak „✓“, který "
                                "mezibankovní platby nepřenesou, se nahradí a znaky „„“ a „““, "
                                "které banka ve zprávě nepřijme, se zapíší jako mezery."));
        Napis(2, PoleZprava, QStringLiteral("Nájem & byt"));
        QCOMPARE(Znacky(2), QStringLiteral("------U"));
        QVERIFY2(Tip(2, PoleZprava)
                     .contains(QStringLiteral("znak „&“, který banka ve zprávě "
                                              "nepřijme, se zapíše jako mezera")),
                 qPrintable(Tip(2, PoleZprava)));
        Napis(2, PoleZprava, QStringLiteral("Ka") + QChar(0x0301) + QStringLiteral("va"));
        QCOMPARE(Znacky(2), QStringLiteral("-------"));
    }

    // The due date is checked where it is chosen: a Saturday marks the field with the reason
    // and counts in the label; a working day clears both; a year 2100 the file cannot carry is
    // an error. Typed as a user types it.
    void dueDateFieldIsMarkedAndCounted() {
        Thlavni& o = Okno();
        o.show();
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\t7\n"));
        QDateEdit* pole = o.DT_Datum();
        Datum sobota = PridejDny(Dnes(), 7);
        while (DenVTydnu(sobota) != 5 || StatniSvatek(sobota)) {
            sobota = PridejDny(sobota, 1);
        }
        pole->setDate(QDate(sobota.rok, sobota.mesic, sobota.den));
        QVERIFY(pole->toolTip().contains(QStringLiteral("je sobota; banka příkaz provede až")));
        QVERIFY(pole->styleSheet().contains(BarvaUpozorneni.name()));
        QCOMPARE(Pocty(), QStringLiteral("0 chyb, 1 upozornění"));
        pole->setDate(ZaTyden());
        QCOMPARE(pole->toolTip(), QString());
        QCOMPARE(pole->styleSheet(), QString());
        QCOMPARE(Pocty(), QStringLiteral("Bez chyb a upozornění"));
        // The year typed into the field, key by key.
        pole->setFocus();
        pole->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(pole, QStringLiteral("2100"));
        QTest::keyClick(pole, Qt::Key_Return);
        QCOMPARE(pole->date().year(), 2100);
        QVERIFY(pole->toolTip().startsWith(QStringLiteral("Datum splatnosti")));
        QVERIFY(pole->styleSheet().contains(BarvaChyby.name()));
        QVERIFY(Pocty().startsWith(QStringLiteral("1 chyba, ")));
    }

    // A big export shows its progress; Esc there stops it, and nothing else happens.
    void bigExportShowsItsProgressAndEscStopsIt() {
        Thlavni& o = Okno();
        o.show();
        o.nastaveni.NazevKlienta = "FIRMA";
        o.nastaveni.CisloKlienta = "1234567890";
        o.nastaveni.CisloUctu = "19-2000145399";
        o.DT_Datum()->setDate(ZaTyden());
        QString davka;
        for (int i = 0; i < 70000; ++i) {
            davka += QStringLiteral("2000145399\t0800\t10,00\t%1\n").arg(i);
        }
        o_->Vloz(davka);
        o.prodlevaPrubehu = 0;
        QString popis;
        const auto stav = test::VModalnimOkne([&popis](QWidget* w) {
            if (auto* p = qobject_cast<QProgressDialog*>(w)) {
                popis = p->labelText();
            }
            test::Klavesa(Qt::Key_Escape);
        });
        o.Akce_ExportABOExecute();
        QVERIFY(stav->ukazano);
        QCOMPARE(stav->trida, QStringLiteral("QProgressDialog"));
        QCOMPARE(popis, QStringLiteral("Připravuje se soubor ABO…"));
        QVERIFY(o_->dialogy->zobrazenaOkna.isEmpty());
        QVERIFY(o_->dialogy->zpravy.isEmpty() && o_->dialogy->varovani.isEmpty());
        QCOMPARE(o.Model().rowCount(), 70000);
    }

    // Random batches pasted and edited: the window's marks, counts and total, and the file its
    // export makes or the refusal it shows, are what the core's full check of the batch and the
    // writer's own lines say (the converter's road is checked against those in the core's tests).
    void windowAgreesWithTheCoreCheckAndTheWriter() {
        Thlavni& o = Okno();
        ModelTabulky& m = o.Model();
        const QDate zaTyden = ZaTyden();
        o.DT_Datum()->setDate(zaTyden);
        const Datum datum{zaTyden.year(), zaTyden.month(), zaTyden.day()};
        o.nastaveni.NazevKlienta = "FIRMA";
        o.nastaveni.CisloKlienta = "1234567890";
        o.nastaveni.CisloUctu = "19-2000145399";
        const std::vector<std::vector<QString>> hodnoty = {
            {"2000145399", "19-2000145399", "1122334455", "2000145399/0800", "x", "", "  7 "},
            {"0800", "800", "0100", "0999", "", "08000"},
            {"10", "10,00", "20.5", "-3", "", "1O0", "(5)", "99999999999999999999", "1e3", "0,001"},
            {"7", "007", "8", "", "12345678901"},
            {"", "0308", "x"},
            {"", "1"},
            {"", "Nájem", "a|b", "„x“"}};
        std::uint32_t nahoda = 777;
        auto dalsi = [&nahoda](std::size_t n) {
            nahoda = nahoda * 1103515245u + 12345u;
            return static_cast<std::size_t>((nahoda >> 16) % n);
        };
        auto hodnota = [&](int pole) {
            const auto& h = hodnoty[static_cast<std::size_t>(pole - 1)];
            // Mostly the first, valid values, so that many batches pass the export.
            return dalsi(4) > 0 ? h[dalsi(2)] : h[dalsi(h.size())];
        };
        int prijato = 0;
        int odmitnuto = 0;
        for (int davka = 0; davka < 12; ++davka) {
            o.Model().Vycisti();
            QString text;
            const std::size_t radku = 1 + dalsi(davka % 3 == 0 ? 3 : 40);
            for (std::size_t r = 0; r < radku; ++r) {
                for (int pole = 1; pole <= PocetPoli; ++pole) {
                    text += (pole > 1 ? QStringLiteral("\t") : QString()) + hodnota(pole);
                }
                text += QLatin1Char('\n');
            }
            o_->Vloz(text);
            for (int krok = 0; krok < 30 && m.rowCount() > 0; ++krok) {
                const int pole = 1 + static_cast<int>(dalsi(PocetPoli));
                QVERIFY(m.setData(m.index(static_cast<int>(dalsi(radku)), pole - 1), hodnota(pole),
                                  Qt::EditRole));
                if (krok % 10 == 9) {
                    SouhlasiSJadrem(datum, prijato, odmitnuto);
                    if (QTest::currentTestFailed()) {
                        return;
                    }
                }
            }
        }
        // Both ways were walked.
        QVERIFY(prijato > 3);
        QVERIFY(odmitnuto > 3);
    }

    void f8AndTheLabelGoToTheNextMarkedRow() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o_->Vloz(QStringLiteral("2000145399\t0800\t10\n"
                                "2000145399\t0999\t10\n"
                                "2000145399\t0800\t20\n"
                                "2000145399\t0800\t0\n"
                                "2000145399\t0800\t30\n"));
        QCOMPARE(o.Grid1()->currentIndex().row(), 0);
        o.Grid1()->setFocus();
        QTest::keyClick(o.Grid1(), Qt::Key_F8);
        // The marked cell itself: the unknown bank code, then the zero amount.
        QCOMPARE(o.Grid1()->currentIndex().row(), 1);
        QCOMPARE(o.Grid1()->currentIndex().column(), PoleSmerovyKod - 1);
        QTest::keyClick(o.Grid1(), Qt::Key_F8);
        QCOMPARE(o.Grid1()->currentIndex().row(), 3);
        QCOMPARE(o.Grid1()->currentIndex().column(), PoleCastka - 1);
        // From the last marked row back to the first.
        QTest::mouseClick(o.findChild<QLabel*>(QStringLiteral("La_Kontroly")), Qt::LeftButton);
        QCOMPARE(o.Grid1()->currentIndex().row(), 1);
        QCOMPARE(o.Grid1()->currentIndex().column(), PoleSmerovyKod - 1);
        QCOMPARE(o.findChild<QLabel*>(QStringLiteral("La_Pocitadlo"))->text(),
                 QStringLiteral("2 z 5"));
    }

    void droppedFileOpensAndDroppedTextAppends() {
        Thlavni& o = Okno();
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        o_->Vloz(QStringLiteral("1\t0100\t5\n"));
        QTemporaryDir slozka;
        const QString xml = slozka.filePath(QStringLiteral("davka.XML"));
        QVERIFY(test::ZapisSoubor(
            xml, "<?xml version=\"1.0\"?><p><zaznam><CisloUctu>2000145399</CisloUctu>"
                 "<SmerovyKod>0800</SmerovyKod><Castka>12.5</Castka></zaznam>"
                 "<zaznam><CisloUctu>35-2</CisloUctu></zaznam></p>"));
        auto pust = [&](QMimeData& data) { return test::Pust(o.Grid1()->viewport(), data); };
        QMimeData soubor;
        soubor.setUrls({QUrl::fromLocalFile(xml)});
        o_->dialogy->volby.push_back(1); // the pasted row is not kept ("Zahodit")
        QVERIFY(pust(soubor));
        QCOMPARE(o.Model().rowCount(), 2); // replaced, read as XML by its extension
        QCOMPARE(QString::fromStdString(o.Model().Tabulka().Pole(0, PoleCastka)),
                 QStringLiteral("12,50"));
        QCOMPARE(Znacky(1), QStringLiteral("CCC----")); // 35-2 fails the checksum too

        QMimeData text;
        text.setText(QStringLiteral("2000145399\t0800\t7\n"));
        QVERIFY(pust(text));
        QCOMPARE(o.Model().rowCount(), 3); // appended
        QCOMPARE(QString::fromStdString(o.Model().Tabulka().Pole(2, PoleCastka)),
                 QStringLiteral("7,00"));

        // Two files at once are taken only as invoices.
        QMimeData dva;
        dva.setUrls({QUrl::fromLocalFile(xml), QUrl::fromLocalFile(xml)});
        QVERIFY(!pust(dva));
        QCOMPARE(o.Model().rowCount(), 3);
        QVERIFY(o_->dialogy->zpravy.isEmpty());

        // A folder of invoices and one more: an order from each ISDOC file, by name, the rest of
        // the folder left; one that cannot be paid is named, the others read.
        const QString faktury = slozka.filePath(QStringLiteral("faktury"));
        QVERIFY(QDir().mkpath(faktury));
        for (const char* f : {"faktura_iban.isdoc", "faktura.isdocx", "eur.isdoc"}) {
            QVERIFY(QFile::copy(QStringLiteral(HALVEK_TEST_DATA "/isdoc/") + QLatin1String(f),
                                faktury + QLatin1Char('/') + QLatin1String(f)));
        }
        QVERIFY(test::ZapisSoubor(faktury + QStringLiteral("/poznamka.txt"), "nic"));
        o_->dialogy->volby.push_back(1);
        QMimeData slozkaFaktur;
        slozkaFaktur.setUrls(
            {QUrl::fromLocalFile(faktury),
             QUrl::fromLocalFile(QStringLiteral(HALVEK_TEST_DATA "/isdoc/faktura_ucet.isdoc"))});
        QVERIFY(pust(slozkaFaktur));
        QCOMPARE(o.Model().rowCount(), 3);
        QCOMPARE(QString::fromStdString(o.Model().Tabulka().Pole(2, PoleCastka)),
                 QStringLiteral("12100,50"));
        QCOMPARE(o_->dialogy->zpravy.size(), 1);
        QVERIFY2(
            o_->dialogy->zpravy[0].startsWith(QStringLiteral("Tyto faktury příkaz nedaly:\n")) &&
                o_->dialogy->zpravy[0].contains(QStringLiteral("eur.isdoc")),
            qPrintable(o_->dialogy->zpravy[0]));
    }

    // The account cell's tooltip gives the other form: an account's IBAN, an IBAN's account.
    void accountTooltipShowsTheOtherForm() {
        o_->Vloz(QStringLiteral("19-2000145399\t0800\t5\nCZ65 0800 0000 1920 0014 5399\t\t5\t1\n"));
        QVERIFY2(
            Tip(0, PoleCisloUctu).contains(QStringLiteral("IBAN CZ65 0800 0000 1920 0014 5399")),
            qPrintable(Tip(0, PoleCisloUctu)));
        QVERIFY2(Tip(1, PoleCisloUctu).contains(QStringLiteral("Účet 19-2000145399/0800")),
                 qPrintable(Tip(1, PoleCisloUctu)));
        QCOMPARE(Znacky(1), QStringLiteral("-------"));
    }

    void previewListsTheWarningsAboveTheLines() {
        Nastaveni n;
        n.NazevKlienta = "FIRMA";
        n.CisloKlienta = "1234567890";
        n.CisloUctu = "19-2000145399";
        TabulkaPrikazu t;
        const auto radek = [&t](const char* ucet, const char* kod) {
            const auto r = t.PridejRadek();
            t.Zapis(r, PoleCisloUctu, ucet);
            t.Zapis(r, PoleSmerovyKod, kod);
            t.Zapis(r, PoleCastka, "10,00");
        };
        radek("2000145399", "0800");
        {
            // A week ahead: neither in the past nor too far ahead.
            const QDate zaTyden = ZaTyden();
            Texportabo okno(Nahled(t, n, Datum{zaTyden.year(), zaTyden.month(), zaTyden.day()}),
                            Datum{zaTyden.year(), zaTyden.month(), zaTyden.day()});
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QVERIFY(!okno.LB_Upozorneni->isVisible());
        }
        radek("2000145399", "0999");
        t.Zapis(1, PoleCastka, "1.234");
        Texportabo okno(Nahled(t, n, Datum{2020, 1, 31}), Datum{2020, 1, 31});
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QVERIFY(okno.LB_Upozorneni->isVisible());
        QCOMPARE(okno.LB_Upozorneni->count(), 3);
        QCOMPARE(okno.La_Upozorneni->text(), QStringLiteral("Upozornění celkem: 3"));
        QVERIFY(okno.LB_Upozorneni->item(0)->text().startsWith(
            QStringLiteral("Upozornění: záznam 2, směrový kód:")));
        QVERIFY(okno.LB_Upozorneni->item(1)->text().startsWith(
            QStringLiteral("Upozornění: záznam 2, částka: částka „1.234“ má víc než dvě")));
        QVERIFY(okno.LB_Upozorneni->item(2)->text().contains(QStringLiteral("31. 1. 2020")));
        // The strip is a strip: the lines keep most of the window.
        QVERIFY(okno.SynEdit1->height() > 2 * okno.LB_Upozorneni->height());
        // The file is the same with or without warnings.
        QCOMPARE(okno.Radky().size(), 7u);
    }

    // Through the window: a thousand of the rows' warnings are listed and the rest counted,
    // and the batch's own warning (a due date in the past) is never among those left out.
    void previewListsAThousandWarningsAndCountsTheRest() {
        Thlavni& o = Okno();
        o.nastaveni.NazevKlienta = "FIRMA";
        o.nastaveni.CisloKlienta = "1234567890";
        o.nastaveni.CisloUctu = "19-2000145399";
        o.DT_Datum()->setDate(QDate::currentDate().addDays(-1));
        QString davka;
        for (int i = 0; i < 1005; ++i) {
            davka += QStringLiteral("2000145399\t0999\t10,00\t%1\n").arg(i); // no bank's code
        }
        o_->Vloz(davka);
        QStringList seznam;
        std::size_t radku = 0;
        o_->dialogy->vOkne.push_back([&](QDialog& d) {
            auto& okno = dynamic_cast<Texportabo&>(d);
            for (int i = 0; i < okno.LB_Upozorneni->count(); ++i) {
                seznam << okno.LB_Upozorneni->item(i)->text();
            }
            radku = okno.Radky().size();
            return QDialog::Rejected;
        });
        o.Akce_ExportABOExecute();
        QCOMPARE(seznam.size(), 1002);
        QVERIFY(seznam[999].startsWith(QStringLiteral("Upozornění: záznam 1000, směrový kód:")));
        QVERIFY(seznam[1000].startsWith(QStringLiteral("… a 5 dalších upozornění u záznamů;")));
        QVERIFY(seznam[1001].startsWith(QStringLiteral("Upozornění: datum splatnosti:")));
        QCOMPARE(radku, 1010u);
    }

private:
    // Counts in `prijato` or `odmitnuto` whether the export took the batch.
    void SouhlasiSJadrem(const Datum& datum, int& prijato, int& odmitnuto) {
        Thlavni& o = Okno();
        ModelTabulky& m = o.Model();
        const TabulkaPrikazu& t = m.Tabulka();
        using Z = halvek::Znacka;
        std::map<std::pair<std::size_t, int>, Z> znacky;
        std::size_t chyb = 0;
        std::size_t upozorneni = 0;
        for (const Nalez& n : ZkontrolujDavku(t, o.nastaveni, datum, Dnes(), o.SeznamKoduBank())) {
            if (n.zaznam == 0) {
                continue; // the batch's own, which the cells do not show
            }
            const bool chyba = n.zavaznost == Zavaznost::Chyba;
            (chyba ? chyb : upozorneni) += 1;
            // An earlier row paying the same is told at the amount.
            Z& z = znacky[{n.zaznam - 1, n.pole == 0 ? PoleCastka : n.pole}];
            z = std::max(z, chyba ? Z::Chyba : Z::Upozorneni);
        }
        QCOMPARE(m.Znacky().PocetChyb(), chyb);
        QCOMPARE(m.Znacky().PocetUpozorneni(), upozorneni);
        for (std::size_t r = 0; r < t.PocetRadku(); ++r) {
            for (int p = 1; p <= PocetPoli; ++p) {
                const auto i = znacky.find({r, p});
                QCOMPARE(m.Znacky().ZnackaBunky(r, p), i == znacky.end() ? Z::Zadna : i->second);
            }
        }
        QCOMPARE(o.findChild<QLabel*>(QStringLiteral("La_CastkaCelkem"))->text(),
                 QStringLiteral("Částka celkem: ") +
                     QString::fromStdString(FormatujSoucet(m.Soucet())));
        const test::VysledekExportu odkaz =
            test::OdkazovyExport(t, o.nastaveni, datum, Dnes(), o.SeznamKoduBank());
        o_->dialogy->varovani.clear();
        std::string bajty;
        o_->dialogy->vOkne.push_back([&bajty](QDialog& d) {
            bajty = BajtySouboruABO(dynamic_cast<Texportabo&>(d).Text());
            return QDialog::Rejected;
        });
        o.Akce_ExportABOExecute();
        if (odkaz.odmitnuti) {
            QCOMPARE(o_->dialogy->varovani,
                     QStringList{QStringLiteral("Pozor: ") +
                                 QString::fromStdString(odkaz.odmitnuti->zprava)});
            o_->dialogy->vOkne.clear();
            ++odmitnuto;
            return;
        }
        ++prijato;
        QCOMPARE(bajty, odkaz.bajty);
        // The total the window shows is the file's, to the heller.
        // The group line ends with the total and the date, whatever the layout.
        const std::size_t od = odkaz.bajty.find("\r\n2 ") + 2;
        const std::string skupina = odkaz.bajty.substr(od, odkaz.bajty.find('\r', od) - od);
        const std::string celkem = skupina.substr(skupina.size() - 6 - 1 - 14, 14);
        QCOMPARE(static_cast<std::int64_t>(std::llround(m.Soucet() * 100)), std::stoll(celkem));
    }

    // The preview of what the export makes of the table, as the window gives it.
    static NahledExportu Nahled(const TabulkaPrikazu& t, const Nastaveni& n, const Datum& d) {
        const test::VysledekExportu v = test::Exportuj(t, n, d, Dnes());
        NahledExportu nahled;
        nahled.bajty = v.bajty;
        nahled.upozorneni = v.upozorneni;
        nahled.radkovych = v.upozorneni.size();
        return nahled;
    }
};

QTEST_MAIN(KontrolyTest)
#include "kontroly_test.moc"
