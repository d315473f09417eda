// The journal of exported batches in the window: a saved batch recorded, or the user told why
// not; orders paid before marked in amber; the history of batches; a statement matched back.

#include "core/batch/journal_batch.h"
#include "core/files/files.h"
#include "core/journal/journal_export.h"
#include "gui/exportabo_f.h"
#include "gui/journal_dialogs.h"
#include "gui/order_model.h"
#include "gui_test_support.h"
#include "statement_writer.h"

#include <Qsci/qsciscintilla.h>

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace halvek;
using namespace halvek::gui;
using halvek::test::Klavesa;
using halvek::test::PrectiSoubor;
using halvek::test::VModalnimOkne;

namespace {

const QString Data = QStringLiteral(HALVEK_TEST_DATA);

const QString DvaPrikazy =
    QStringLiteral("123456788\t0100\t1500,00\t2025001\t0308\t\tFaktura 2025001\n"
                   "35-987654327\t300\t250,50\t77\t\t12\tNájem (červen)\n");

std::string S(const QString& s) {
    return s.toStdString();
}

Nastaveni Klient() {
    Nastaveni n;
    n.NazevKlienta = "FIRMA S.R.O.";
    n.CisloKlienta = "1234567890";
    n.CisloUctu = "19-1122334455";
    n.SmerovyKod = "0800";
    return n;
}

// A batch recorded as the converter records one: its file on disk, then the journal.
std::int64_t Zaznamenej(const std::string& denik, const std::string& soubor, const Datum& splatnost,
                        const QString& radky) {
    test::ZapisSoubor(QString::fromStdString(soubor), QByteArrayLiteral("UHL1"));
    TabulkaPrikazu t;
    for (const QString& r : radky.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        RadekPrikazu p;
        const QStringList pole = r.split(QLatin1Char('\t'));
        for (int i = 0; i < pole.size() && i < PocetPoli; ++i) {
            p[static_cast<std::size_t>(i)] = S(pole[i]);
        }
        t.PridejRadek(Pohled(p));
    }
    const ZaznamExportu z =
        ZaznamenejUlozenouDavku(denik, {soubor}, Klient(), splatnost, PrikazyDeniku(t));
    return z.davka.value_or(0);
}

} // namespace

class DenikTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::OknoSDialogy> t_;
    std::unique_ptr<QTemporaryDir> slozka_;

    Thlavni& Okno() { return t_->Okno(); }
    test::TestDialogy& Dialogy() { return *t_->dialogy; }
    QString Cesta(const char* nazev) const { return slozka_->filePath(QString::fromUtf8(nazev)); }
    std::string Denik() const { return S(Cesta("denik.sqlite")); }

    // The example client's settings, the journal in the test's folder.
    void Priprav(test::OknoSDialogy::Druh druh = test::OknoSDialogy::Druh::Zastupne) {
        t_ = std::make_unique<test::OknoSDialogy>(druh);
        qputenv("HALVEK_DENIK", Cesta("denik.sqlite").toUtf8());
        QVERIFY(test::ZapisSoubor(test::SlozkaProgramu() + QStringLiteral("Halvek.ini"),
                                  PrectiSoubor(Data + QStringLiteral("/abo/firma.ini"))));
        Okno().DT_Datum()->setDate(QDate::currentDate().addDays(7));
    }

    // Exports the table and saves the preview under `soubor` with the keyboard.
    void UlozABO(const QString& soubor) {
        Dialogy().odpovedi.push_back(VybranySoubor{soubor, 0});
        Dialogy().vOkne.push_back([](QDialog& d) {
            auto& okno = dynamic_cast<Texportabo&>(d);
            okno.show();
            QTest::keyClick(okno.Tl_UlozitABO, Qt::Key_Space);
            return int(QDialog::Rejected);
        });
        t_->Spust("Akce_ExportABO");
    }

private slots:
    void initTestCase() { test::SkryjVarovaniPlatformy(); }
    void init() { slozka_ = std::make_unique<QTemporaryDir>(); }
    void cleanup() {
        t_.reset();
        qputenv("HALVEK_DENIK", "-");
    }

    // An invoice saved is recorded with its number and issuer: the same invoice opened again
    // with another amount is still marked, the tip naming the invoice and the batch.
    void sameInvoiceWithAnotherAmountIsMarked() {
        Priprav();
        QByteArray faktura = PrectiSoubor(Data + QStringLiteral("/isdoc/faktura_ucet.isdoc"));
        QVERIFY(test::ZapisSoubor(Cesta("f.isdoc"), faktura));
        Dialogy().odpovedi.push_back(VybranySoubor{Cesta("f.isdoc"), 3});
        t_->Spust("Akce_Otevrit");
        QCOMPARE(Okno().Model().rowCount(), 1);
        UlozABO(Cesta("davka.abo"));
        QCOMPARE(HistorieDavek(Denik()).size(), std::size_t{1});

        faktura.replace("12100.5</PayableAmount>", "12000.0</PayableAmount>");
        faktura.replace("12100.5</PaidAmount>", "12000.0</PaidAmount>");
        QVERIFY(test::ZapisSoubor(Cesta("f2.isdoc"), faktura));
        Dialogy().odpovedi.push_back(VybranySoubor{Cesta("f2.isdoc"), 3});
        t_->Spust("Akce_Otevrit");
        const ModelTabulky& m = Okno().Model();
        QCOMPARE(m.Tabulka().Pole(0, PoleCastka), std::string_view("12000,00"));
        QTRY_COMPARE(m.PocetZaplacenoDrive(), std::size_t{1});
        QString tipy;
        for (int p = 0; p < PocetPoli; ++p) {
            tipy += m.index(0, p).data(Qt::ToolTipRole).toString() + u'\n';
        }
        QVERIFY2(tipy.contains(QStringLiteral("Faktura FV2025-0147 od Kovárna")) &&
                     tipy.contains(QStringLiteral("v dávce davka.abo")),
                 qPrintable(tipy));
    }

    // The file saved is recorded; the same orders are then marked as paid before, in amber, the
    // tip naming the batch, and counted; an order edited to another amount is no longer.
    void saveRecordsAndMarksPaidBefore() {
        Priprav();
        t_->Vloz(DvaPrikazy);
        const QString soubor = Cesta("davka.abo");
        UlozABO(soubor);
        QVERIFY2(Dialogy().zpravy.isEmpty(), qPrintable(Dialogy().zpravy.join(u'\n')));
        QVERIFY(QFile::exists(soubor));
        const auto davky = HistorieDavek(Denik());
        QCOMPARE(davky.size(), std::size_t{1});
        QCOMPARE(davky[0].pocet, 2);
        QCOMPARE(davky[0].celkem, 175050);
        QCOMPARE(QString::fromStdString(davky[0].soubory.at(0).cesta), soubor);

        const ModelTabulky& m = Okno().Model();
        QTRY_COMPARE(m.PocetZaplacenoDrive(), std::size_t{2});
        for (int r = 0; r < 2; ++r) {
            const QModelIndex castka = m.index(r, PoleCastka - 1);
            QCOMPARE(m.ZnackaBunky(static_cast<std::size_t>(r), PoleCastka),
                     Znacka::ZaplacenoDrive);
            QCOMPARE(castka.data(Qt::BackgroundRole).value<QColor>(), BarvaZaplacenoDrive);
            QCOMPARE(castka.data(Qt::ToolTipRole).toString(),
                     QStringLiteral("Zaplaceno už %1 v dávce davka.abo")
                         .arg(QString::fromStdString(CeskeDatum(Dnes()))));
        }
        QVERIFY(BarvaZaplacenoDrive != BarvaUpozorneni && BarvaZaplacenoDrive != BarvaChyby);
        auto* kontroly = Okno().findChild<QLabel*>(QStringLiteral("La_Kontroly"));
        QVERIFY(
            kontroly->toolTip().contains(QStringLiteral("Zaplaceno už dříve (deník dávek): 2")));
        const QString sDenikem = kontroly->text();

        // The user types another amount into the first order.
        Okno().show();
        Okno().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Okno()));
        Okno().Grid1()->setFocus();
        Okno().Grid1()->setCurrentIndex(m.index(0, PoleCastka - 1));
        test::Napis(QStringLiteral("1600\n"));
        QCOMPARE(m.Tabulka().Pole(0, PoleCastka), std::string_view("1600"));
        QTRY_COMPARE(m.PocetZaplacenoDrive(), std::size_t{1});
        QCOMPARE(m.ZnackaBunky(0, PoleCastka), Znacka::Zadna);
        QCOMPARE(m.ZnackaBunky(1, PoleCastka), Znacka::ZaplacenoDrive);
        QVERIFY(kontroly->text() != sDenikem);

        // The preview of the next export lists the order still paid before among its warnings;
        // closed without a save, it records nothing.
        QStringList upozorneni;
        Dialogy().vOkne.push_back([&upozorneni](QDialog& d) {
            auto& okno = dynamic_cast<Texportabo&>(d);
            for (int i = 0; i < okno.LB_Upozorneni->count(); ++i) {
                upozorneni << okno.LB_Upozorneni->item(i)->text();
            }
            return int(QDialog::Rejected);
        });
        t_->Spust("Akce_ExportABO");
        QVERIFY2(upozorneni.contains(QStringLiteral("Upozornění: záznam 2: zaplaceno už %1 v dávce "
                                                    "davka.abo")
                                         .arg(QString::fromStdString(CeskeDatum(Dnes())))),
                 qPrintable(upozorneni.join(u'\n')));
        QCOMPARE(HistorieDavek(Denik()).size(), std::size_t{1});
    }

    // A batch split into files is one batch of them all; lines edited in the preview are
    // recorded as the file holds them.
    void splitAndEditedSavesRecordWhatIsOnDisk() {
        Priprav();
        t_->Vloz(DvaPrikazy);
        Okno().nastaveni.MaxPrikazuVSouboru = 1;
        Dialogy().volby = {0}; // Rozdělit
        UlozABO(Cesta("casti.abo"));
        QCOMPARE(Dialogy().zpravy.size(), 1);
        QVERIFY2(!Dialogy().zpravy[0].contains(QStringLiteral("deník")),
                 qPrintable(Dialogy().zpravy[0]));
        auto davky = HistorieDavek(Denik());
        QCOMPARE(davky.size(), std::size_t{1});
        QCOMPARE(davky[0].soubory.size(), std::size_t{2});
        QCOMPARE(davky[0].celkem, 175050);

        Okno().nastaveni.MaxPrikazuVSouboru = 0;
        Dialogy().odpovedi.push_back(VybranySoubor{Cesta("upraveny.abo"), 0});
        bool upraveno = false;
        Dialogy().vOkne.push_back([&upraveno](QDialog& d) {
            auto& okno = dynamic_cast<Texportabo&>(d);
            okno.show();
            // The first order's amount, 1500,00, made 1500,10 in its line.
            QString text = okno.SynEdit1->text();
            upraveno = text.contains(QStringLiteral(" 000000150000 ")) &&
                       text.contains(QStringLiteral(" 00000000175050 "));
            text.replace(QStringLiteral(" 000000150000 "), QStringLiteral(" 000000150010 "));
            text.replace(QStringLiteral(" 00000000175050 "), QStringLiteral(" 00000000175060 "));
            okno.SynEdit1->setText(text);
            QTest::keyClick(okno.Tl_UlozitABO, Qt::Key_Space);
            return int(QDialog::Rejected);
        });
        t_->Spust("Akce_ExportABO");
        QVERIFY(upraveno);
        QVERIFY2(Dialogy().zpravy.size() == 1, qPrintable(Dialogy().zpravy.join(u'\n')));
        davky = HistorieDavek(Denik());
        QCOMPARE(davky.size(), std::size_t{2});
        QCOMPARE(davky[0].celkem, 175060);
    }

    // A journal that cannot be written costs no file: the file is saved, and the user hears that
    // the batch was not recorded, and why.
    void failedRecordingKeepsTheFile() {
        Priprav();
        qputenv("HALVEK_DENIK", Cesta("neni/denik.sqlite").toUtf8());
        t_->Vloz(DvaPrikazy);
        const QString soubor = Cesta("davka.abo");
        UlozABO(soubor);
        QCOMPARE(PrectiSoubor(soubor).size(),
                 PrectiSoubor(Data + QStringLiteral("/abo/dva.abo")).size());
        QCOMPARE(Dialogy().zpravy.size(), 1);
        QVERIFY2(Dialogy().zpravy[0].startsWith(QStringLiteral(
                     "Soubor ABO je uložen, ale dávka nebyla zapsána do deníku dávek: ")),
                 qPrintable(Dialogy().zpravy[0]));
        QVERIFY(Dialogy().zpravy[0].size() > 70); // with the reason
        QVERIFY(!QFile::exists(Cesta("neni")));
    }

    // A damaged journal: the table's check goes on without it and says so; a save sets it aside,
    // never overwritten, and records the batch in a new one, telling the user.
    void damagedJournalIsSaidAndSetAside() {
        Priprav();
        const QByteArray poskozeny = QByteArrayLiteral(
            "toto není databáze, ale text delší než hlavička SQLite, aby ji knihovna četla celou "
            "a odmítla");
        QVERIFY(test::ZapisSoubor(Cesta("denik.sqlite"), poskozeny));
        t_->Vloz(DvaPrikazy);
        Okno().ZkontrolujSDenikem();
        auto* kontroly = Okno().findChild<QLabel*>(QStringLiteral("La_Kontroly"));
        QVERIFY2(
            kontroly->toolTip().contains(QStringLiteral("Dřívější platby nejsou zkontrolovány.")),
            qPrintable(kontroly->toolTip()));
        QCOMPARE(Okno().Model().PocetZaplacenoDrive(), std::size_t{0});

        UlozABO(Cesta("davka.abo"));
        QVERIFY(QFile::exists(Cesta("davka.abo")));
        QCOMPARE(Dialogy().zpravy.size(), 1);
        QVERIFY2(Dialogy().zpravy[0].contains(QStringLiteral("Poškozený deník byl odložen")),
                 qPrintable(Dialogy().zpravy[0]));
        QCOMPARE(HistorieDavek(Denik()).size(), std::size_t{1});
        const QStringList vedle =
            QDir(slozka_->path()).entryList({QStringLiteral("denik*")}, QDir::Files);
        QCOMPARE(vedle.size(), 2);
        for (const QString& f : vedle) {
            if (f != QStringLiteral("denik.sqlite")) {
                QCOMPARE(PrectiSoubor(slozka_->filePath(f)), poskozeny);
            }
        }
        QTRY_COMPARE(Okno().Model().PocetZaplacenoDrive(), std::size_t{2});
    }

    // The history lists the batches, the latest first; Delete asks before a record goes, Esc
    // keeps it, Enter removes it; Enter on a batch opens its orders as the table.
    void historyRemovesAndOpensWithKeys() {
        Priprav(test::OknoSDialogy::Druh::Skutecne);
        const std::int64_t prvni =
            Zaznamenej(Denik(), S(Cesta("prvni.abo")), {2026, 12, 3}, DvaPrikazy);
        const std::int64_t druha = Zaznamenej(Denik(), S(Cesta("druha.abo")), {2026, 12, 10},
                                              QStringLiteral("2000145399\t0800\t99,00\t5\n"));
        QVERIFY(prvni > 0 && druha > 0);
        Okno().show();
        Okno().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Okno()));

        QStringList otazky;
        QStringList radky;
        int zbyloPoEsc = 0;
        int zbyloPoEnter = 0;
        const auto okno = VModalnimOkne([&](QWidget* w) {
            auto* h = qobject_cast<Thistorie*>(w);
            QVERIFY(h);
            QCOMPARE(h->TW_Davky->rowCount(), 2);
            for (int s = 0; s < h->TW_Davky->columnCount(); ++s) {
                radky << h->TW_Davky->item(0, s)->text();
            }
            // The list has the keys again once a question is gone.
            const auto doSeznamu = [h] {
                h->activateWindow();
                QApplication::setActiveWindow(h);
                h->TW_Davky->setFocus();
            };
            doSeznamu();
            QCOMPARE(h->VybranaDavka(), druha);
            const auto odpovez = [&](Qt::Key klavesa) {
                return VModalnimOkne([&otazky, klavesa](QWidget* box) {
                    auto* b = qobject_cast<QMessageBox*>(box);
                    QVERIFY(b);
                    otazky << b->text();
                    Klavesa(klavesa);
                });
            };
            auto esc = odpovez(Qt::Key_Escape);
            Klavesa(Qt::Key_Delete);
            QVERIFY(esc->ukazano);
            zbyloPoEsc = h->TW_Davky->rowCount();
            doSeznamu();
            auto enter = odpovez(Qt::Key_Return);
            Klavesa(Qt::Key_Delete);
            QVERIFY(enter->ukazano);
            zbyloPoEnter = h->TW_Davky->rowCount();
            QCOMPARE(h->VybranaDavka(), prvni);
            doSeznamu();
            Klavesa(Qt::Key_Return);
        });
        t_->Spust("Akce_HistorieDavek");
        QVERIFY(okno->ukazano);
        QVERIFY(!okno->zustalo); // opening the batch closed it
        // Saved at, as the window writes a time: "18. 12. 2026 9:33".
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{1,2}\\. \\d{1,2}\\. \\d{4} \\d{1,2}:\\d{2}$"))
                .match(radky.value(0))
                .hasMatch(),
            qPrintable(radky.value(0)));
        QCOMPARE(radky.mid(1),
                 (QStringList{QStringLiteral("druha.abo"), QStringLiteral("platby"),
                              QStringLiteral("10. 12. 2026"), QStringLiteral("1 příkaz"),
                              QStringLiteral("99,00 Kč"), QStringLiteral("exportována")}));
        QCOMPARE(otazky.size(), 2);
        QVERIFY(otazky[0].startsWith(QStringLiteral("Odstranit z deníku záznam dávky druha.abo")));
        QCOMPARE(zbyloPoEsc, 2);
        QCOMPARE(zbyloPoEnter, 1);
        const auto davky = HistorieDavek(Denik());
        QCOMPARE(davky.size(), std::size_t{1});
        QCOMPARE(davky[0].id, prvni);
        QVERIFY(QFile::exists(Cesta("druha.abo"))); // the record went, not the file

        const ModelTabulky& m = Okno().Model();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.Tabulka().Radek(1),
                 (RadekPrikazu{"35-987654327", "300", "250,50", "77", "", "12", "Nájem (červen)"}));
        // Opened from the journal, the orders are paid before.
        QTRY_COMPARE(m.PocetZaplacenoDrive(), std::size_t{2});
    }

    // Work not saved is asked about before a batch's orders replace it; kept, nothing changes.
    void historyAsksBeforeReplacingWork() {
        Priprav();
        Zaznamenej(Denik(), S(Cesta("prvni.abo")), {2026, 12, 3}, DvaPrikazy);
        t_->Vloz(QStringLiteral("2000145399\t0800\t1,00\n"));
        for (const int volba : {2, 1}) { // Zrušit, then Zahodit
            Dialogy().volby = {volba};
            Dialogy().vOkne.push_back([](QDialog& d) {
                auto& h = dynamic_cast<Thistorie&>(d);
                QTest::keyClick(h.TW_Davky, Qt::Key_Return);
                return h.result();
            });
            t_->Spust("Akce_HistorieDavek");
            QVERIFY(Dialogy().otazky.last().startsWith(
                QStringLiteral("Tabulka obsahuje neuložené úpravy.")));
            QCOMPARE(Okno().Model().rowCount(), volba == 2 ? 1 : 2);
        }
    }

    // A statement written by the tests' own writer: the batch's first order paid, the second
    // not, a debit of no batch; shown in colours, kept in the journal, saved as a PDF.
    void statementMatchedAndSavedAsPdf() {
        Priprav();
        Zaznamenej(Denik(), S(Cesta("davka.abo")), {2026, 12, 3}, DvaPrikazy);
        test::VypisTestu v;
        v.pohyby.push_back({'1',
                            "123456788",
                            "0100",
                            150000,
                            "2025001",
                            "308",
                            "",
                            {2026, 12, 3},
                            "FAKTURA",
                            "1"});
        v.pohyby.push_back(
            {'1', "2000145399", "0800", 9900, "5", "", "", {2026, 12, 4}, "CIZI", "2"});
        const QString vypis = Cesta("vypis.gpc");
        QVERIFY(test::ZapisSoubor(vypis, QByteArray::fromStdString(test::VypisGPC(v))));
        Dialogy().odpovedi = {VybranySoubor{vypis, 0}, VybranySoubor{Cesta("parovani.pdf"), 0}};
        QString souhrn;
        QList<QColor> barvy;
        QStringList stavy;
        int polozek = 0;
        Dialogy().vOkne.push_back([&](QDialog& d) {
            auto& p = dynamic_cast<Tparovani&>(d);
            souhrn = p.La_Souhrn->text();
            polozek = p.TV_Vysledek->topLevelItemCount();
            const QTreeWidgetItem* davka = p.TV_Vysledek->topLevelItem(0);
            for (int i = 0; i < davka->childCount(); ++i) {
                barvy << davka->child(i)->background(0).color();
                stavy << davka->child(i)->text(5);
            }
            QTest::keyClick(p.Tl_PDF, Qt::Key_Space);
            return int(QDialog::Rejected);
        });
        t_->Spust("Akce_SparovatSVypisem");
        QCOMPARE(Dialogy().dotazy.at(0).filtry.at(0).vzor, QStringLiteral("*.gpc *.xml"));
        QVERIFY2(Dialogy().zpravy.isEmpty(), qPrintable(Dialogy().zpravy.join(u'\n')));
        QVERIFY2(souhrn.contains(QStringLiteral("1 příkaz zaplaceno, 1 příkaz nezaplaceno")),
                 qPrintable(souhrn));
        QVERIFY(souhrn.contains(QStringLiteral("Platby mimo dávky: 1, celkem 99,00 Kč")));
        QCOMPARE(polozek, 2); // the batch, the debits of no batch
        QCOMPARE(stavy, (QStringList{QString::fromUtf8(NazevStavu(StavPrikazu::Zaplaceny)),
                                     QString::fromUtf8(NazevStavu(StavPrikazu::Nezaplaceny))}));
        QCOMPARE(barvy, (QList<QColor>{BarvaStavu(StavPrikazu::Zaplaceny),
                                       BarvaStavu(StavPrikazu::Nezaplaceny)}));
        QVERIFY(barvy[0] != barvy[1]);
        QCOMPARE(HistorieDavek(Denik()).at(0).stav, StavDavky::Nezaplacena);
        QVERIFY(PrectiSoubor(Cesta("parovani.pdf")).startsWith("%PDF"));

        // A file that is no statement: said, nothing shown.
        QVERIFY(test::ZapisSoubor(Cesta("jiny.gpc"), "toto neni vypis"));
        Dialogy().odpovedi = {VybranySoubor{Cesta("jiny.gpc"), 0}};
        Dialogy().zobrazenaOkna.clear();
        t_->Spust("Akce_SparovatSVypisem");
        QCOMPARE(Dialogy().zpravy.size(), 1);
        QVERIFY(Dialogy().zpravy[0].contains(QStringLiteral("jiny.gpc")));
        QVERIFY(Dialogy().zobrazenaOkna.isEmpty());
    }
};

QTEST_MAIN(DenikTest)
#include "denik_test.moc"
