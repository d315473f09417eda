#include "order_model.h"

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

ModelTabulky::ModelTabulky(QObject* rodic) : QAbstractTableModel(rodic) {}

void ModelTabulky::Vycisti() {
    if (tabulka_.JePrazdna()) {
        return;
    }
    beginResetModel();
    tabulka_.Vycisti();
    endResetModel();
}

void ModelTabulky::PripojRadky(TabulkaPrikazu&& nove) {
    if (nove.JePrazdna()) {
        return;
    }
    const int prvni = rowCount();
    beginInsertRows({}, prvni, prvni + static_cast<int>(nove.PocetRadku()) - 1);
    tabulka_.Pripoj(std::move(nove));
    endInsertRows();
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
    case Qt::EditRole:
        return QString::fromStdString(
            tabulka_.Pole(static_cast<std::size_t>(index.row()), index.column() + 1));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(PopisSloupce(index.column() + 1).zarovnani | Qt::AlignVCenter);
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
    tabulka_.Zapis(radek, index.column() + 1, std::move(text));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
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
