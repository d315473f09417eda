#pragma once

#include "core/abo/export.h"
#include "core/batch/journal_batch.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTextDocument;
class QTreeWidget;

namespace halvek::gui {

// The journal's past batches: each one's date, files, kind, due date, count, total and state; a
// batch's orders opened into the table, a batch's record removed after a question.
class Thistorie : public QDialog {
    Q_OBJECT

public:
    explicit Thistorie(std::string cestaDeniku, QWidget* rodic = nullptr);

    // The batches read again from the journal; one that cannot be read is said above the list.
    void Nacti();
    // The id of the batch of the current row; 0 when none.
    std::int64_t VybranaDavka() const;

    // Opens the batch's orders as a new table; true when it did (the dialog then closes).
    std::function<bool(std::int64_t davka)> otevrit;

    void Tl_OtevritClick();
    void Tl_OdstranitClick();

    QTableWidget* TW_Davky = nullptr;
    QLabel* La_Denik = nullptr;
    QPushButton* Tl_Otevrit = nullptr;
    QPushButton* Tl_Odstranit = nullptr;
    QPushButton* Tl_Zavrit = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void AktualizujTlacitka();

    std::string cesta_;
    std::vector<ZaznamDavky> davky_;
};

// A bank statement matched with the journal's batches: each batch's orders paid, not paid, paid
// twice or with another amount, in colours, with counts and totals, and the debits of no batch.
class Tparovani : public QDialog {
    Q_OBJECT

public:
    Tparovani(ParovaniVypisu parovani, QWidget* rodic = nullptr);

    // The result as the PDF prints it: the same lines the dialog shows.
    QString Html() const;
    // Asks for a file name and writes the result there as a PDF; the path written, or empty.
    QString UlozPDF();
    // Files the PDF may not replace: the settings, the bank list, the table's own.
    std::vector<CtenyNeprepsat> ctene;

    QLabel* La_Souhrn = nullptr;
    QTreeWidget* TV_Vysledek = nullptr;
    QPushButton* Tl_PDF = nullptr;
    QPushButton* Tl_Zavrit = nullptr;

private:
    void Napln();
    // The batch's line with its orders' lines under it.
    void PridejDavku(std::size_t i);

    ParovaniVypisu p_;
};

// The colour of an order's state in the matching's result; none for one merely exported.
QColor BarvaStavu(StavPrikazu stav);

} // namespace halvek::gui
