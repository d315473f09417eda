#pragma once

#include "amount_hellers.h"
#include "order_marks.h"
#include "order_table.h"

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <optional>
#include <vector>

namespace halvek::gui {

// The order table as the grid shows it: seven columns, the fields 1 to 7; the vertical
// header numbers the orders from 1. Every cell is free text and editable.
class ModelTabulky : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelTabulky(QObject* rodic = nullptr);

    const TabulkaPrikazu& Tabulka() const { return tabulka_; }
    const ZnackyTabulky& Znacky() const { return znacky_; }
    // The sum of the amounts as the export reads them. Kept row by row, so an edit costs one
    // row, not the table.
    double Soucet() const;
    // Checks the bank codes against this list from now on; it must outlive the model.
    void NastavSeznamBank(const SeznamBank& banky);

    void Vycisti();
    // Appends the rows of another table, moving their texts.
    void PripojRadky(TabulkaPrikazu&& nove);

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& hodnota, int role) override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The count of errors and warnings may have changed.
    void znackyZmeneny();

private:
    // Counts the rows from `od` on; the marks of those from `odZnacek` on are fresh.
    void PrictiRadky(std::size_t od, std::size_t odZnacek);
    void Zapocitej(std::size_t radek, int znamenko, bool zeZnacek);

    TabulkaPrikazu tabulka_;
    ZnackyTabulky znacky_;
    // Each row's amount in hellers, as it went into the sum.
    std::vector<std::optional<std::int64_t>> halere_;
    SoucetCastek soucet_;
    char desetinny_ = 0;
};

// Cells (and the due date) the export would refuse, and those the bank may refuse.
inline const QColor BarvaChyby{0xF4, 0xB4, 0xB4};
inline const QColor BarvaUpozorneni{0xFF, 0xD8, 0x8A};

// Titles, alignments and widths of the seven columns.
struct Sloupec {
    const char* titulek;
    Qt::Alignment zarovnani;
    int sirka;
};
const Sloupec& PopisSloupce(int pole);

} // namespace halvek::gui
