#pragma once

#include "core/checks/table_marks.h"
#include "core/journal/journal_export.h"
#include "core/model/order_table.h"
#include "core/text/amount_hellers.h"
#include "core/text/date.h"

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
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

    // Rows to put in before row `kam` of the table as it is when they go in.
    struct VlozeneRadky {
        std::size_t kam;
        TabulkaPrikazu radky;
    };
    // Puts the rows in, the places rising; the marks and the total follow.
    void VlozRadky(std::vector<VlozeneRadky> useky);
    // Rows `od` to `od + pocet - 1`.
    struct Usek {
        std::size_t od;
        std::size_t pocet;
    };
    // Takes the runs of rows out (rising, apart) and returns a copy of each run's rows, to be
    // put back at the same places.
    std::vector<TabulkaPrikazu> OdeberRadky(const std::vector<Usek>& useky);
    // Writes a cell and follows with the marks and the total: the road of every change of a
    // cell, the user's edits (through the history, when there is one) and their undoing.
    void ZapisBunku(std::size_t radek, int pole, std::string text);
    // Where the user's edits of cells go instead of straight into the table: the window's
    // history, which writes them by ZapisBunku.
    void PresmerujUpravy(std::function<void(std::size_t radek, int pole, std::string text)> kam) {
        upravy_ = std::move(kam);
    }

    // Received invoices the orders were made of, by their payment (account, bank code and
    // variable symbol as read): an order whose invoice was due before the batch's date is
    // marked, on its variable symbol, and counted. An order edited to another payment is no
    // longer its invoice's. Cleared with the table.
    struct Faktura {
        std::string soubor;
        std::optional<Datum> splatnost;
        std::string cislo;     // the invoice's number, when it gives it
        std::string dodavatel; // who issued it, when it says
    };
    void PridejFaktury(const TabulkaPrikazu& radky, std::size_t od,
                       const std::vector<std::optional<Faktura>>& faktury);
    void NastavDatumDavky(const Datum& datum);
    // Each row's invoice as the journal takes it (empty when the table has no invoices), so the
    // same invoice paid before is found even with another amount.
    std::vector<ZdrojPrikazu> ZdrojeRadku() const;
    // Why the row's invoice is overdue, or nothing.
    std::optional<std::string> PoSplatnosti(std::size_t radek) const;
    // The rows whose invoice is overdue, rising.
    std::vector<std::size_t> RadkyPoSplatnosti() const;
    // The orders the journal of exported batches knows as paid before, from its warnings (rows
    // from 1): the amount's cell is marked with them unless a check refuses it. Cleared with the
    // table and whenever rows come or go, until the journal is asked again.
    void NastavZaplacenoDrive(const std::vector<Nalez>& nalezy);
    // Why the row's order counts as paid before, a reason a line, or nothing.
    std::optional<std::string> ZaplacenoDrive(std::size_t radek) const;
    std::vector<std::size_t> RadkyZaplacenoDrive() const;
    // The journal's warnings, as the checks count theirs.
    std::size_t PocetZaplacenoDrive() const { return pocetZaplacenoDrive_; }
    // The cell's mark: the checks', a warning on the variable symbol of an overdue invoice, or
    // the amount of an order paid before.
    Znacka ZnackaBunky(std::size_t radek, int pole) const;

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& hodnota, int role) override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The count of errors and warnings may have changed.
    void znackyZmeneny();
    // The orders paid before were set anew.
    void zaplacenoDriveZmeneno();

private:
    // Marks the whole table anew.
    void PrepocitejZnacky();
    // After rows moved: the rows that pay the same are known by their places.
    void PreradPlatby();
    // Counts the rows from `od` on; the marks of those from `odZnacek` on are fresh.
    void PrictiRadky(std::size_t od, std::size_t odZnacek);
    void Zapocitej(std::size_t radek, int znamenko, bool zeZnacek);

    TabulkaPrikazu tabulka_;
    ZnackyTabulky znacky_;
    // Each row's amount in hellers, as it went into the sum.
    std::vector<std::optional<std::int64_t>> halere_;
    SoucetCastek soucet_;
    char desetinny_ = 0;
    std::function<void(std::size_t, int, std::string)> upravy_;
    std::map<std::string, Faktura> faktury_;
    Datum datumDavky_{};
    std::map<std::size_t, std::string> zaplaceno_; // by row, from 0
    std::size_t pocetZaplacenoDrive_ = 0;
    // Rows came or went: the journal's marks are of other rows.
    void ZapomenZaplacenoDrive();
};

// Cells (and the due date) the export would refuse, and those the bank may refuse.
inline const QColor BarvaChyby{0xF4, 0xB4, 0xB4};
inline const QColor BarvaUpozorneni{0xFF, 0xD8, 0x8A};
// An order the journal knows as paid before: amber, deeper than a warning's yellow.
inline const QColor BarvaZaplacenoDrive{0xFF, 0xA8, 0x30};
// The colour of a mark.
QColor BarvaZnacky(Znacka z);

// Titles, alignments and widths of the seven columns.
struct Sloupec {
    const char* titulek;
    Qt::Alignment zarovnani;
    int sirka;
};
const Sloupec& PopisSloupce(int pole);

} // namespace halvek::gui
