#include "order_model.h"

#include "amount.h"
#include "number_format.h"

#include <QColor>

#include <limits>
#include <string_view>

namespace halvek::gui {

namespace {

const Sloupec Sloupce[PocetPoli] = {
    {"Číslo účtu", Qt::AlignLeft, 140},  {"Kód", Qt::AlignHCenter, 50},
    {"Částka", Qt::AlignRight, 80},      {"Variabilní s.", Qt::AlignHCenter, 80},
    {"Konst. s.", Qt::AlignHCenter, 50}, {"Specifický s.", Qt::AlignHCenter, 80},
    {"Zpráva", Qt::AlignLeft, 200},
};

} // namespace

const Sloupec& PopisSloupce(int pole) {
    return Sloupce[pole - 1];
}

namespace {

// The hellers of an Amount text ("-", at most 18 digits, the decimal separator, two decimals).
bool HalereTextuCastky(std::string_view castka, char desetinny, std::int64_t& halere) {
    const bool zaporna = !castka.empty() && castka.front() == '-';
    castka.remove_prefix(zaporna ? 1 : 0);
    const std::size_t n = castka.size();
    if (n < 4 || n > 19 || castka[n - 3] != desetinny) {
        return false;
    }
    std::int64_t h = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == n - 3) {
            continue;
        }
        if (castka[i] < '0' || castka[i] > '9') {
            return false;
        }
        h = h * 10 + (castka[i] - '0');
    }
    halere = zaporna ? -h : h;
    return true;
}

// Adds unless the sum would leave 64 bits; the sum is then unchanged.
bool Pricti(std::int64_t& soucet, std::int64_t h) {
    if ((h > 0 && soucet > std::numeric_limits<std::int64_t>::max() - h) ||
        (h < 0 && soucet < std::numeric_limits<std::int64_t>::min() - h)) {
        return false;
    }
    soucet += h;
    return true;
}

// What one amount cell adds to the total; false when it is no plain number of hellers and only
// the whole sum can say (normalised text beyond 64 bits).
bool HalereProSoucet(std::string_view castka, char desetinny, std::int64_t& h) {
    h = 0;
    if (castka.empty()) {
        return true;
    }
    // Amount text of up to 15 digits is what UpravCastku would make of it: read directly.
    const std::size_t cislic = castka.size() - 1 - (castka.front() == '-' ? 1 : 0);
    if (cislic <= 15 && HalereTextuCastky(castka, desetinny, h)) {
        return true;
    }
    if (HalereTextuCastky(UpravCastku(castka), desetinny, h)) {
        return true;
    }
    h = 0;
    return false;
}

} // namespace

// Cells the export would refuse, and cells the bank may refuse.
const QColor BarvaChyby(0xF4, 0xB4, 0xB4);
const QColor BarvaUpozorneni(0xFF, 0xD8, 0x8A);

ModelTabulky::ModelTabulky(QObject* rodic) : QAbstractTableModel(rodic) {}

void ModelTabulky::NastavSeznamBank(const SeznamBank& banky) {
    znacky_.NastavSeznamBank(banky);
    znacky_.Prepocitej(tabulka_);
    if (!tabulka_.JePrazdna()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, PocetPoli - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    emit znackyZmeneny();
}

void ModelTabulky::PrictiRadky(std::size_t od, std::size_t odZnacek) {
    const char desetinny = AktualniFormatCisla().desetinnyOddelovac;
    if (desetinny != desetinny_ || od == 0) {
        // Cached for another number format, or from scratch.
        desetinny_ = desetinny;
        halere_.clear();
        soucet_ = 0;
        pocetZvlastnich_ = 0;
        presny_ = true;
        od = 0;
    }
    const std::size_t pocet = tabulka_.PocetRadku();
    halere_.resize(pocet);
    for (std::size_t i = od; i < pocet; ++i) {
        Zapocitej(i, +1, i >= odZnacek);
    }
}

void ModelTabulky::Zapocitej(std::size_t radek, int znamenko, bool zeZnacek) {
    if (znamenko > 0) {
        std::int64_t h = 0;
        // The marks have read the amount of a row the export takes as it is.
        if (!(zeZnacek && znacky_.Halere(radek, h)) &&
            !HalereProSoucet(tabulka_.Pole(radek, PoleCastka), desetinny_, h)) {
            ++pocetZvlastnich_;
            h = Zvlastni;
        }
        halere_[radek] = h;
    }
    const std::int64_t h = halere_[radek];
    if (h == Zvlastni) {
        pocetZvlastnich_ -= znamenko < 0 ? 1 : 0;
        return;
    }
    presny_ = presny_ && Pricti(soucet_, znamenko > 0 ? h : -h);
}

double ModelTabulky::Soucet() const {
    if (AktualniFormatCisla().desetinnyOddelovac != desetinny_) {
        // The marks were read under the old format: every amount is read again.
        const_cast<ModelTabulky*>(this)->PrictiRadky(0, tabulka_.PocetRadku());
    }
    if (presny_ && pocetZvlastnich_ == 0) {
        return static_cast<double>(soucet_) / 100;
    }
    // Beyond 64 bits of hellers, or texts that only the general rule reads: row by row, as
    // the export would read them.
    std::int64_t halere = 0;
    double navic = 0;
    for (std::size_t i = 0; i < tabulka_.PocetRadku(); ++i) {
        const std::string_view castka = tabulka_.Pole(i, PoleCastka);
        std::int64_t h = 0;
        if (HalereProSoucet(castka, desetinny_, h) && Pricti(halere, h)) {
            continue;
        }
        try {
            navic += PrevedNaCislo(UpravCastku(castka));
        } catch (const std::exception&) {
            // Not a number even after normalising: it counts as 0, as the export refuses it.
        }
    }
    return static_cast<double>(halere) / 100 + navic;
}

void ModelTabulky::Vycisti() {
    if (tabulka_.JePrazdna()) {
        return;
    }
    beginResetModel();
    tabulka_.Vycisti();
    znacky_.Prepocitej(tabulka_);
    PrictiRadky(0, 0);
    endResetModel();
    emit znackyZmeneny();
}

void ModelTabulky::PripojRadky(TabulkaPrikazu&& nove) {
    if (nove.JePrazdna()) {
        return;
    }
    const int prvni = rowCount();
    beginInsertRows({}, prvni, prvni + static_cast<int>(nove.PocetRadku()) - 1);
    tabulka_.Pripoj(std::move(nove));
    znacky_.Pridej(tabulka_, static_cast<std::size_t>(prvni));
    PrictiRadky(static_cast<std::size_t>(prvni), static_cast<std::size_t>(prvni));
    endInsertRows();
    emit znackyZmeneny();
}

int ModelTabulky::rowCount(const QModelIndex& rodic) const {
    return rodic.isValid() ? 0 : static_cast<int>(tabulka_.PocetRadku());
}

int ModelTabulky::columnCount(const QModelIndex& rodic) const {
    return rodic.isValid() ? 0 : PocetPoli;
}

QVariant ModelTabulky::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string_view text =
            tabulka_.Pole(static_cast<std::size_t>(index.row()), index.column() + 1);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(PopisSloupce(index.column() + 1).zarovnani | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        switch (znacky_.ZnackaBunky(static_cast<std::size_t>(index.row()), index.column() + 1)) {
        case Znacka::Chyba:
            return BarvaChyby;
        case Znacka::Upozorneni:
            return BarvaUpozorneni;
        default:
            return {};
        }
    case Qt::ToolTipRole: {
        const std::string popis =
            znacky_.PopisBunky(tabulka_, static_cast<std::size_t>(index.row()), index.column() + 1);
        if (popis.empty()) {
            return {};
        }
        // Each reason is a sentence of its own in the tip.
        QStringList radky = QString::fromStdString(popis).split(QLatin1Char('\n'));
        for (QString& r : radky) {
            r[0] = r[0].toUpper();
        }
        return radky.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

bool ModelTabulky::setData(const QModelIndex& index, const QVariant& hodnota, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    std::string text = hodnota.toString().toStdString();
    const auto radek = static_cast<std::size_t>(index.row());
    if (tabulka_.Pole(radek, index.column() + 1) == text) {
        return true;
    }
    const bool castka = index.column() + 1 == PoleCastka;
    if (castka) {
        Zapocitej(radek, -1, false);
    }
    tabulka_.Zapis(radek, index.column() + 1, std::move(text));
    const auto [od, do_] = znacky_.Zmena(tabulka_, radek);
    if (castka) {
        Zapocitej(radek, +1, true);
    }
    // The cell, and the marks of its row and of the rows that pay the same as it did or does
    // now: one signal, so the total is summed once.
    emit dataChanged(this->index(static_cast<int>(od), 0),
                     this->index(static_cast<int>(do_), PocetPoli - 1),
                     {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole, Qt::ToolTipRole});
    emit znackyZmeneny();
    return true;
}

QVariant ModelTabulky::headerData(int sekce, Qt::Orientation smer, int role) const {
    if (role != Qt::DisplayRole) {
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return {};
    }
    if (smer == Qt::Vertical) {
        return sekce + 1;
    }
    if (sekce >= 0 && sekce < PocetPoli) {
        return QString::fromUtf8(PopisSloupce(sekce + 1).titulek);
    }
    return {};
}

Qt::ItemFlags ModelTabulky::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace halvek::gui
