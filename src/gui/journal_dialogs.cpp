/*
 * Builds two dialogs around the journal of exported batches: one lists the recorded batches and
 * can open or remove one, the other shows how a bank statement was paired with them. Each
 * constructor creates its widgets, connects them and fills them last, since filling needs them
 * all. The history keeps the batches in a vector whose indexes are the rows of its table, and
 * reads both anew after a removal. The pairing works on a finished result handed to it: the tree
 * is filled from that result, and the PDF is then written from the tree and the summary label, so
 * paper and screen say the same.
 */
#include "gui/journal_dialogs.h"

#include "core/error.h"
#include "core/journal/journal_export.h"
#include "core/text/amount.h"
#include "core/text/czech_plural.h"
#include "core/text/date.h"
#include "gui/dialogs.h"
#include "gui/pdf_file.h"
#include "gui/utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace halvek::gui {

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// Amounts are kept as whole haléře and become crowns only here, for display: 123450 is passed on
// as 1234.5. Sums must be made before this call, on the integers.
QString Kc(std::int64_t halere) {
    return Text(FormatujSoucet(static_cast<double>(halere) / 100)) + QStringLiteral(" Kč");
}

// The count picks one of the three Czech forms. It must not be negative: the cast to an unsigned
// type would turn -1 into a huge number.
QString Prikazu(std::int64_t n) {
    return Text(PocetSlovy(static_cast<std::size_t>(n), "příkaz", "příkazy", "příkazů"));
}

// "19-2000145399/0800"
QString Ucet(const std::string& ucet, const std::string& banka) {
    // Without a bank code the account stands alone, so no slash is left hanging at its end.
    return banka.empty() ? Text(ucet) : Text(ucet + "/" + banka);
}

// Only the file names are kept, without their folders, so that a batch of several files still fits
// a cell or a question.
QString Soubory(const ZaznamDavky& d) {
    QStringList s;
    for (const SouborDavky& f : d.soubory) {
        s << QFileInfo(Text(f.cesta)).fileName();
    }
    return s.join(QStringLiteral(", "));
}

} // namespace

// An order that was only exported gets an invalid colour, which means "leave the background
// alone". Callers must test isValid() before painting with it.
QColor BarvaStavu(StavPrikazu stav) {
    switch (stav) {
    case StavPrikazu::Zaplaceny:
        return {0xC8, 0xEC, 0xC0};
    case StavPrikazu::Nezaplaceny:
        return {0xF4, 0xB4, 0xB4};
    case StavPrikazu::ZaplacenyDvakrat:
        return {0xE8, 0xB0, 0xE8};
    case StavPrikazu::JinaCastka:
        return {0xFF, 0xD8, 0x8A};
    case StavPrikazu::Exportovany:
        break;
    }
    return {};
}

// Long on purpose: builds the dialog's widgets one after another, as they stand on screen.
// NOLINTNEXTLINE(readability-function-size)
Thistorie::Thistorie(std::string cestaDeniku, QWidget* rodic)
    : QDialog(rodic), cesta_(std::move(cestaDeniku)) {
    setObjectName(QStringLiteral("HistorieDavek"));
    setWindowTitle(QStringLiteral("Historie dávek"));
    resize(900, 420);
    setSizeGripEnabled(true);
    // Widgets created with this dialog as parent are deleted together with it, which is why
    // nothing here deletes them.
    auto* rozlozeni = new QVBoxLayout(this);
    La_Denik = new QLabel(this);
    La_Denik->setObjectName(QStringLiteral("La_Denik"));
    La_Denik->setWordWrap(true);
    La_Denik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rozlozeni->addWidget(La_Denik);

    // The seven columns match fields 1 to 7 of a history line in their order; Nacti() fills them
    // by position, so a column added or moved here must be changed there too.
    TW_Davky = new QTableWidget(0, 7, this);
    TW_Davky->setObjectName(QStringLiteral("TW_Davky"));
    TW_Davky->setHorizontalHeaderLabels({QStringLiteral("Uloženo"), QStringLiteral("Soubory"),
                                         QStringLiteral("Druh"), QStringLiteral("Splatnost"),
                                         QStringLiteral("Počet"), QStringLiteral("Celkem"),
                                         QStringLiteral("Stav")});
    TW_Davky->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_Davky->setSelectionMode(QAbstractItemView::SingleSelection);
    TW_Davky->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Davky->verticalHeader()->hide();
    TW_Davky->horizontalHeader()->setStretchLastSection(true);
    TW_Davky->setWordWrap(false);
    // The filter sees the table's key presses before the table does, which lets Enter and Delete
    // act on the selected batch.
    TW_Davky->installEventFilter(this);
    rozlozeni->addWidget(TW_Davky, 1);

    auto* tlacitka = new QHBoxLayout;
    Tl_Otevrit = new QPushButton(QStringLiteral("Otevřít příkazy do tabulky"), this);
    Tl_Otevrit->setObjectName(QStringLiteral("Tl_Otevrit"));
    Tl_Odstranit = new QPushButton(QStringLiteral("Odstranit záznam dávky…"), this);
    Tl_Odstranit->setObjectName(QStringLiteral("Tl_Odstranit"));
    Tl_Zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    Tl_Zavrit->setObjectName(QStringLiteral("Tl_Zavrit"));
    tlacitka->addWidget(Tl_Otevrit);
    tlacitka->addWidget(Tl_Odstranit);
    tlacitka->addStretch(1);
    tlacitka->addWidget(Tl_Zavrit);
    rozlozeni->addLayout(tlacitka);
    // Enter in the list opens the batch, not the default button.
    for (QPushButton* t : {Tl_Otevrit, Tl_Odstranit, Tl_Zavrit}) {
        t->setAutoDefault(false);
    }
    connect(Tl_Otevrit, &QPushButton::clicked, this,
            [this] { Bezpecne(this, [this] { Tl_OtevritClick(); }); });
    connect(Tl_Odstranit, &QPushButton::clicked, this,
            [this] { Bezpecne(this, [this] { Tl_OdstranitClick(); }); });
    connect(Tl_Zavrit, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the first fill, so the buttons follow the current row from the start, also
    // while Nacti() changes the rows.
    connect(TW_Davky, &QTableWidget::currentCellChanged, this, [this] { AktualizujTlacitka(); });
    connect(TW_Davky, &QTableWidget::cellDoubleClicked, this,
            [this] { Bezpecne(this, [this] { Tl_OtevritClick(); }); });
    Nacti();
}

// Reads the journal and rebuilds the table, keeping the selected batch by its id, because its row
// may have moved. When that batch is gone the first row is selected; an empty list selects none.
void Thistorie::Nacti() {
    const std::int64_t vybrana = VybranaDavka();
    // Emptied before the reading, so that when the journal cannot be read the table ends up empty,
    // with the reason shown above it, and no batch from an earlier reading stays selectable.
    davky_.clear();
    QString popis = QStringLiteral("Deník dávek: „%1“.").arg(Text(cesta_));
    try {
        davky_ = HistorieDavek(cesta_);
        if (davky_.empty()) {
            popis += QStringLiteral(" Zatím neobsahuje žádnou dávku: dávky se do něj zapisují při "
                                    "uložení souboru ABO.");
        }
    } catch (const std::exception& e) {
        popis = Text(TextChyby(e));
    }
    La_Denik->setText(popis);
    TW_Davky->setRowCount(static_cast<int>(davky_.size()));
    int radek = davky_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < davky_.size(); ++i) {
        // The columns as the converter's --history writes them, without the id.
        const QStringList sloupce = Text(RadekHistorie(davky_[i])).split(QLatin1Char('\t'));
        // Field 0 is the id, so the loop starts at 1 and field s goes to column s - 1: field 6,
        // the total, lands in column 5. Fields beyond the last column are ignored.
        for (int s = 1; s < sloupce.size() && s <= TW_Davky->columnCount(); ++s) {
            // The time and the total as the window writes them elsewhere.
            const QDateTime cas = QDateTime::fromString(Text(davky_[i].cas), Qt::ISODate);
            // A time that does not parse as ISO is shown as the history line has it, rather than
            // as an empty cell.
            const QString text = s == 1 && cas.isValid()
                                     ? cas.toString(QStringLiteral("d. M. yyyy H:mm"))
                                 : s == 6 ? Kc(davky_[i].celkem)
                                          : sloupce[s];
            auto* polozka = new QTableWidgetItem(text);
            // Fields 5 and 6 are the count and the total; numbers are aligned right so that their
            // digits can be compared down the column.
            if (s == 5 || s == 6) {
                polozka->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item and deletes the one it replaces, so a reload
            // leaks nothing.
            TW_Davky->setItem(static_cast<int>(i), s - 1, polozka);
        }
        if (davky_[i].id == vybrana) {
            radek = static_cast<int>(i);
        }
    }
    TW_Davky->resizeColumnsToContents();
    if (radek >= 0) {
        TW_Davky->setCurrentCell(radek, 0);
    }
    // Called outright, because the signal comes only when the current cell changes. If the batch
    // in row 0 is removed and another takes its place, the current cell is still row 0 and no
    // signal need come.
    AktualizujTlacitka();
}

// Returns 0 when nothing is selected, so 0 cannot serve as the id of a batch. The row is used
// directly as an index to davky_: sorting the table alone would make it name the wrong batch. The
// range check covers moments when rows and vector differ in length during a reload.
std::int64_t Thistorie::VybranaDavka() const {
    const int r = TW_Davky->currentRow();
    return r >= 0 && static_cast<std::size_t>(r) < davky_.size()
               ? davky_[static_cast<std::size_t>(r)].id
               : 0;
}

void Thistorie::AktualizujTlacitka() {
    const bool vybrana = VybranaDavka() != 0;
    Tl_Otevrit->setEnabled(vybrana);
    Tl_Odstranit->setEnabled(vybrana);
}

void Thistorie::Tl_OtevritClick() {
    const std::int64_t davka = VybranaDavka();
    // The dialog closes only when the callback reports that the batch was opened. If the callback
    // is not set or returns false, the list stays up with its selection.
    if (davka != 0 && otevrit && otevrit(davka)) {
        accept();
    }
}

// Asks first, then removes the record and reloads the list. The check for 0 is needed although the
// button is disabled without a selection, because the Delete key comes here past the button.
void Thistorie::Tl_OdstranitClick() {
    const int r = TW_Davky->currentRow();
    const std::int64_t davka = VybranaDavka();
    if (davka == 0) {
        return;
    }
    const ZaznamDavky& d = davky_[static_cast<std::size_t>(r)];
    // All four values go into one arg() call, which replaces the places at once. With chained
    // calls a file name containing "%2" would be taken for a place to fill.
    const QString text =
        QStringLiteral("Odstranit z deníku záznam dávky %1 (%2, %3, %4)?\n\nSoubory dávky "
                       "zůstanou na disku, ale deník na ni zapomene: její příkazy už nebudou "
                       "hlášeny jako dříve zaplacené a výpis s ní nebude spárován.")
            .arg(Soubory(d), Text(CeskeDatum(d.splatnost)), Prikazu(d.pocet), Kc(d.celkem));
    // Only answer 0, the first button, removes the record; every other answer leaves the journal
    // as it was.
    if (dialogy().Otazka(this, text, {QStringLiteral("Odstranit"), QStringLiteral("Ponechat")},
                         1) != 0) {
        return;
    }
    // A false result means the record had gone in the meantime. The list is read again in either
    // case, so the stale row disappears.
    if (!OdstranZaznamDavky(cesta_, davka)) {
        dialogy().Zprava(this, QStringLiteral("Záznam dávky už v deníku není."));
    }
    Nacti();
}

bool Thistorie::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == TW_Davky && udalost->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(udalost);
        // Enter on the numeric keypad arrives with KeypadModifier, so that is accepted too. With
        // Shift, Ctrl or Alt held the key goes on to its usual handling.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Bezpecne(this, [this] { Tl_OtevritClick(); });
                // Returning true ends the key's journey here, so neither the table nor the dialog
                // handles the same press again.
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                Bezpecne(this, [this] { Tl_OdstranitClick(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(objekt, udalost);
}

// Long on purpose: builds the dialog's widgets one after another, as they stand on screen.
// NOLINTNEXTLINE(readability-function-size)
Tparovani::Tparovani(ParovaniVypisu parovani, QWidget* rodic)
    : QDialog(rodic), p_(std::move(parovani)) {
    setObjectName(QStringLiteral("ParovaniVypisu"));
    setWindowTitle(QStringLiteral("Spárování s výpisem"));
    resize(900, 520);
    setSizeGripEnabled(true);
    auto* rozlozeni = new QVBoxLayout(this);
    La_Souhrn = new QLabel(this);
    La_Souhrn->setObjectName(QStringLiteral("La_Souhrn"));
    La_Souhrn->setWordWrap(true);
    La_Souhrn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rozlozeni->addWidget(La_Souhrn);
    TV_Vysledek = new QTreeWidget(this);
    TV_Vysledek->setObjectName(QStringLiteral("TV_Vysledek"));
    TV_Vysledek->setHeaderLabels({QStringLiteral("Dávka / příkaz"), QStringLiteral("Účet"),
                                  QStringLiteral("VS"), QStringLiteral("Částka"),
                                  QStringLiteral("Zaplaceno"), QStringLiteral("Stav")});
    TV_Vysledek->setRootIsDecorated(true);
    rozlozeni->addWidget(TV_Vysledek, 1);
    auto* tlacitka = new QHBoxLayout;
    Tl_PDF = new QPushButton(QStringLiteral("Uložit do PDF…"), this);
    Tl_PDF->setObjectName(QStringLiteral("Tl_PDF"));
    Tl_Zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    Tl_Zavrit->setObjectName(QStringLiteral("Tl_Zavrit"));
    tlacitka->addWidget(Tl_PDF);
    tlacitka->addStretch(1);
    tlacitka->addWidget(Tl_Zavrit);
    rozlozeni->addLayout(tlacitka);
    connect(Tl_PDF, &QPushButton::clicked, this, [this] { Bezpecne(this, [this] { UlozPDF(); }); });
    connect(Tl_Zavrit, &QPushButton::clicked, this, &QDialog::reject);
    Napln();
}

// Adds one batch as a top-level item with its orders as children. The index must be within
// vysledek.davky, since it is not checked. Items attach themselves to the parent given at
// construction, which then owns them.
void Tparovani::PridejDavku(std::size_t i) {
    const VysledekParovani& v = p_.vysledek;
    const VysledekDavky& d = v.davky[i];
    auto* davka = new QTreeWidgetItem(TV_Vysledek);
    davka->setText(0, QStringLiteral("%1 (splatnost %2)")
                          .arg(Soubory(d.davka), Text(CeskeDatum(d.davka.splatnost))));
    davka->setText(1, Ucet(d.davka.ucetKlienta, d.davka.kodBankyKlienta));
    davka->setText(3, Kc(d.davka.celkem));
    davka->setText(4, Kc(d.zaplacenoHaleru));
    // The state, and how many orders are in each state other than none.
    QStringList pocty;
    // States with no order are left out: 3 paid, 1 unpaid and none of the others give "(zaplaceno
    // 3, nezaplaceno 1)" after the name of the batch's state; if all are zero, no brackets appear.
    const std::pair<std::int64_t, const char*> stavy[] = {{d.davka.zaplaceno, "zaplaceno"},
                                                          {d.davka.nezaplaceno, "nezaplaceno"},
                                                          {d.davka.dvakrat, "dvakrát"},
                                                          {d.davka.jinaCastka, "jinou částkou"}};
    for (const auto& [pocet, nazev] : stavy) {
        if (pocet > 0) {
            pocty << QStringLiteral("%1 %2").arg(QString::fromUtf8(nazev)).arg(pocet);
        }
    }
    davka->setText(
        5, Text(NazevStavu(d.davka.stav)) +
               (pocty.isEmpty()
                    ? QString()
                    : QStringLiteral(" (") + pocty.join(QStringLiteral(", ")) + QLatin1Char(')')));
    // The orders' details lie in a list parallel to the batches, matched by index i and then j.
    // Where either list is shorter, the row still shows its number, the sum paid and its state,
    // with account, symbol and amount left blank.
    const std::vector<PrikazDeniku>* prikazy = i < p_.prikazy.size() ? &p_.prikazy[i] : nullptr;
    for (std::size_t j = 0; j < d.prikazy.size(); ++j) {
        const VysledekPrikazu& r = d.prikazy[j];
        auto* radek = new QTreeWidgetItem(davka);
        radek->setText(0, QStringLiteral("příkaz %1").arg(j + 1));
        if (prikazy && j < prikazy->size()) {
            const PrikazDeniku& pr = (*prikazy)[j];
            radek->setText(1, Ucet(pr.ucet, pr.kodBanky));
            radek->setText(2, Text(pr.vs));
            radek->setText(3, Kc(pr.halere));
        }
        radek->setText(4, Kc(r.zaplaceno));
        radek->setText(5, Text(NazevStavu(r.stav)));
        const QColor barva = BarvaStavu(r.stav);
        // Every column is painted, not just the state. Html() reads the colour from column 0 alone
        // and gives it to the whole row.
        if (barva.isValid()) {
            for (int s = 0; s < TV_Vysledek->columnCount(); ++s) {
                radek->setBackground(s, barva);
            }
        }
    }
    // A batch with something wrong is open; one paid whole is a line.
    davka->setExpanded(d.davka.stav != StavDavky::Zaplacena);
}

// Writes the summary and rebuilds the tree: the batches first, then one group for statement
// payments that belong to no batch. That group is left out when there are none.
void Tparovani::Napln() {
    const VysledekParovani& v = p_.vysledek;
    QString souhrn =
        QStringLiteral("Výpis „%1“: %2 zaplaceno, %3 nezaplaceno, %4 zaplaceno dvakrát, %5 "
                       "s jinou částkou.")
            .arg(QFileInfo(Text(v.vypis)).fileName(), Prikazu(v.zaplaceno), Prikazu(v.nezaplaceno),
                 Prikazu(v.dvakrat), Prikazu(v.jinaCastka));
    if (v.davky.empty()) {
        souhrn += QStringLiteral(" Výpis se netýká žádné dávky z deníku.");
    }
    if (!v.cizi.empty()) {
        souhrn += QStringLiteral(" Platby mimo dávky: %1, celkem %2.")
                      .arg(v.cizi.size())
                      .arg(Kc(v.ciziHaleru));
    }
    La_Souhrn->setText(souhrn);
    // The summary turns red when the result is not in order; an empty style sheet gives the label
    // its normal colour back.
    La_Souhrn->setStyleSheet(v.VPoradku() ? QString()
                                          : QStringLiteral("QLabel { color: #B00000; }"));
    TV_Vysledek->clear();
    for (std::size_t i = 0; i < v.davky.size(); ++i) {
        PridejDavku(i);
    }
    if (!v.cizi.empty()) {
        auto* cizi = new QTreeWidgetItem(TV_Vysledek);
        cizi->setText(0, QStringLiteral("Platby mimo dávky (%1)").arg(v.cizi.size()));
        cizi->setText(4, Kc(v.ciziHaleru));
        // The list holds indexes into the movements of the statement, not the movements
        // themselves, so the result and p_.vypis must come from the same reading.
        for (const std::size_t i : v.cizi) {
            const PohybVypisu& m = p_.vypis.pohyby[i];
            auto* radek = new QTreeWidgetItem(cizi);
            radek->setText(0, Text(CeskeDatum(m.zauctovano)) + QStringLiteral(" ") + Text(m.popis));
            radek->setText(1, Ucet(m.protiucet, m.kodBanky));
            radek->setText(2, Text(m.vs));
            // The amount goes under what was paid; the column of the ordered amount stays empty,
            // as no order stands behind such a payment.
            radek->setText(4, Kc(m.halere));
        }
        cizi->setExpanded(true);
    }
    for (int s = 0; s < TV_Vysledek->columnCount(); ++s) {
        TV_Vysledek->resizeColumnToContents(s);
    }
}

// Walks the tree and not the result, and takes collapsed batches too, so their orders are printed
// even when hidden on screen. It goes two levels deep, which is all the tree has. Texts are
// escaped because file names and payment descriptions may contain characters such as "<" or "&".
QString Tparovani::Html() const {
    QString html = QStringLiteral("<h2>Spárování s výpisem</h2><p>") +
                   La_Souhrn->text().toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>");
    for (int s = 0; s < TV_Vysledek->columnCount(); ++s) {
        html += QStringLiteral("<th>") + TV_Vysledek->headerItem()->text(s).toHtmlEscaped() +
                QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr>");
    const auto radek = [&](const QTreeWidgetItem* i, bool hlavni) {
        const QColor barva = i->background(0).color();
        // A brush style of NoBrush tells a row never painted from a coloured one; the colour alone
        // would not, since an unset brush still has one. A paid order gives bgcolor '#c8ecc0'.
        html += i->background(0).style() != Qt::NoBrush
                    ? QStringLiteral("<tr bgcolor='%1'>").arg(barva.name())
                    : QStringLiteral("<tr>");
        for (int s = 0; s < TV_Vysledek->columnCount(); ++s) {
            const QString t = i->text(s).toHtmlEscaped();
            html += QStringLiteral("<td>") +
                    (hlavni ? QStringLiteral("<b>") + t + QStringLiteral("</b>") : t) +
                    QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    };
    for (int i = 0; i < TV_Vysledek->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* d = TV_Vysledek->topLevelItem(i);
        radek(d, true);
        for (int j = 0; j < d->childCount(); ++j) {
            radek(d->child(j), false);
        }
    }
    html += QStringLiteral("</table>");
    return html;
}

// Returns the path written, or an empty string when the user chose none, chose the statement
// itself, or the saving failed. Both paths are made absolute before they are compared, so a
// relative path to the statement is recognised as well.
QString Tparovani::UlozPDF() {
    // Only the last suffix is dropped for the suggested name: a statement "ucet.leden.gpc" offers
    // "parovani-ucet.leden.pdf".
    const auto cesta = VyberPDFKUlozeni(this, QStringLiteral("Uložit spárování s výpisem do PDF"),
                                        QStringLiteral("parovani-") +
                                            QFileInfo(Text(p_.vysledek.vypis)).completeBaseName() +
                                            QStringLiteral(".pdf"),
                                        ctene);
    if (!cesta) {
        return {};
    }
    // The statement itself is never overwritten.
    if (QFileInfo(*cesta).absoluteFilePath() ==
        QFileInfo(Text(p_.vysledek.vypis)).absoluteFilePath()) {
        dialogy().Zprava(this, QStringLiteral("Do souboru „%1“ nelze zapisovat: je to výpis, "
                                              "který se páruje.")
                                   .arg(QDir::toNativeSeparators(*cesta)));
        return {};
    }
    // The gui:: is required: inside this method the plain name would find the member UlozPDF(),
    // which hides the free function.
    const bool ulozeno = gui::UlozPDF(
        this, *cesta,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                    QPageLayout::Millimeter),
        windowTitle(),
        [this](QPdfWriter& zapis) {
            QTextDocument dokument;
            dokument.setHtml(Html());
            dokument.print(&zapis);
        },
        QStringLiteral("Spárování se neuložilo."));
    return ulozeno ? *cesta : QString();
}

} // namespace halvek::gui
