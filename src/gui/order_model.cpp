#include "gui/order_model.h"

#include "core/text/amount_hellers.h"
#include "core/text/number_format.h"
#include "core/text/text_trim.h"

#include <QColor>

#include <limits>
#include <map>
#include <string_view>
#include <utility>

namespace halvek::gui {

namespace {

const Sloupec Sloupce[PocetPoli] = {
    {"Číslo účtu", Qt::AlignLeft, 140},  {"Kód", Qt::AlignHCenter, 50},
    {"Částka", Qt::AlignRight, 80},      {"Variabilní s.", Qt::AlignHCenter, 80},
    {"Konst. s.", Qt::AlignHCenter, 50}, {"Specifický s.", Qt::AlignHCenter, 80},
    {"Zpráva", Qt::AlignLeft, 200},
};

// An order's payment as an invoice gave it.
std::string KlicFaktury(const PohledRadku& r) {
    return std::string(Orizni(r[PoleCisloUctu - 1])) + '/' +
           std::string(Orizni(r[PoleSmerovyKod - 1])) + '/' +
           std::string(Orizni(r[PoleVariabilniSymbol - 1]));
}

} // namespace

const Sloupec& PopisSloupce(int pole) {
    return Sloupce[pole - 1];
}

ModelTabulky::ModelTabulky(QObject* rodic) : QAbstractTableModel(rodic) {}

void ModelTabulky::NastavSeznamBank(const SeznamBank& banky) {
    znacky_.NastavSeznamBank(banky);
    PrepocitejZnacky();
}

void ModelTabulky::PrictiRadky(std::size_t od, std::size_t odZnacek) {
    const char desetinny = AktualniFormatCisla().desetinnyOddelovac;
    if (desetinny != desetinny_ || od == 0) {
        // Cached for another number format, or from scratch.
        desetinny_ = desetinny;
        halere_.clear();
        soucet_.Vycisti();
        od = 0;
    }
    const std::size_t pocet = tabulka_.PocetRadku();
    halere_.resize(pocet);
    for (std::size_t i = od; i < pocet; ++i) {
        Zapocitej(i, +1, i >= odZnacek);
    }
}

void ModelTabulky::Zapocitej(std::size_t radek, int znamenko, bool zeZnacek) {
    if (znamenko < 0) {
        soucet_.Odecti(halere_[radek]);
        return;
    }
    std::int64_t h = 0;
    // The marks have read the amount of a row the export takes as it is.
    halere_[radek] = zeZnacek && znacky_.Halere(radek, h)
                         ? std::optional<std::int64_t>(h)
                         : HalereCastky(tabulka_.Pole(radek, PoleCastka));
    soucet_.Pricti(halere_[radek]);
}

double ModelTabulky::Soucet() const {
    if (AktualniFormatCisla().desetinnyOddelovac != desetinny_) {
        // The marks were read under the old format: every amount is read again.
        const_cast<ModelTabulky*>(this)->PrictiRadky(0, tabulka_.PocetRadku());
    }
    if (const auto halere = soucet_.Halere()) {
        return static_cast<double>(*halere) / 100;
    }
    // Beyond 64 bits of hellers: every cell read again.
    SoucetVsech vse;
    for (std::size_t i = 0; i < tabulka_.PocetRadku(); ++i) {
        vse.Pridej(tabulka_.Pole(i, PoleCastka));
    }
    return vse.Korun();
}

void ModelTabulky::PridejFaktury(const TabulkaPrikazu& radky, std::size_t od,
                                 const std::vector<std::optional<Faktura>>& faktury) {
    for (std::size_t i = 0; i < faktury.size() && od + i < radky.PocetRadku(); ++i) {
        if (faktury[i]) {
            faktury_[KlicFaktury(radky.Pohled(od + i))] = *faktury[i];
        }
    }
    if (!tabulka_.JePrazdna()) {
        emit dataChanged(index(0, PoleVariabilniSymbol - 1),
                         index(rowCount() - 1, PoleVariabilniSymbol - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    emit znackyZmeneny();
}

void ModelTabulky::NastavDatumDavky(const Datum& datum) {
    if (datum == datumDavky_) {
        return;
    }
    datumDavky_ = datum;
    if (!faktury_.empty() && !tabulka_.JePrazdna()) {
        emit dataChanged(index(0, PoleVariabilniSymbol - 1),
                         index(rowCount() - 1, PoleVariabilniSymbol - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
        emit znackyZmeneny();
    }
}

std::optional<std::string> ModelTabulky::PoSplatnosti(std::size_t radek) const {
    if (faktury_.empty() || radek >= tabulka_.PocetRadku()) {
        return std::nullopt;
    }
    const auto f = faktury_.find(KlicFaktury(tabulka_.Pohled(radek)));
    if (f == faktury_.end() || !f->second.splatnost || !(*f->second.splatnost < datumDavky_)) {
        return std::nullopt;
    }
    return "faktura „" + f->second.soubor + "“ je po splatnosti: byla splatná " +
           CeskeDatum(*f->second.splatnost) + ", dávka má datum " + CeskeDatum(datumDavky_) + ".";
}

std::vector<ZdrojPrikazu> ModelTabulky::ZdrojeRadku() const {
    std::vector<ZdrojPrikazu> zdroje;
    if (faktury_.empty()) {
        return zdroje;
    }
    zdroje.resize(tabulka_.PocetRadku());
    for (std::size_t i = 0; i < tabulka_.PocetRadku(); ++i) {
        const auto f = faktury_.find(KlicFaktury(tabulka_.Pohled(i)));
        if (f != faktury_.end()) {
            zdroje[i] = {f->second.soubor, f->second.cislo, f->second.dodavatel};
        }
    }
    return zdroje;
}

std::vector<std::size_t> ModelTabulky::RadkyPoSplatnosti() const {
    std::vector<std::size_t> radky;
    if (faktury_.empty()) {
        return radky;
    }
    for (std::size_t i = 0; i < tabulka_.PocetRadku(); ++i) {
        if (PoSplatnosti(i)) {
            radky.push_back(i);
        }
    }
    return radky;
}

void ModelTabulky::NastavZaplacenoDrive(const std::vector<Nalez>& nalezy) {
    std::map<std::size_t, std::string> nove;
    for (const Nalez& n : nalezy) {
        if (n.zaznam == 0 || n.zaznam > tabulka_.PocetRadku()) {
            continue;
        }
        std::string& text = nove[n.zaznam - 1];
        text += (text.empty() ? "" : "\n") + n.duvod;
    }
    if (nove == zaplaceno_) {
        return;
    }
    zaplaceno_ = std::move(nove);
    pocetZaplacenoDrive_ = nalezy.size();
    if (!tabulka_.JePrazdna()) {
        emit dataChanged(index(0, PoleCastka - 1), index(rowCount() - 1, PoleCastka - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    emit zaplacenoDriveZmeneno();
}

void ModelTabulky::ZapomenZaplacenoDrive() {
    if (zaplaceno_.empty()) {
        return;
    }
    zaplaceno_.clear();
    pocetZaplacenoDrive_ = 0;
    emit zaplacenoDriveZmeneno();
}

std::optional<std::string> ModelTabulky::ZaplacenoDrive(std::size_t radek) const {
    const auto z = zaplaceno_.find(radek);
    if (z == zaplaceno_.end()) {
        return std::nullopt;
    }
    return z->second;
}

std::vector<std::size_t> ModelTabulky::RadkyZaplacenoDrive() const {
    std::vector<std::size_t> radky;
    for (const auto& [r, text] : zaplaceno_) {
        radky.push_back(r);
    }
    return radky;
}

QColor BarvaZnacky(Znacka z) {
    switch (z) {
    case Znacka::Chyba:
        return BarvaChyby;
    case Znacka::Upozorneni:
        return BarvaUpozorneni;
    case Znacka::ZaplacenoDrive:
        return BarvaZaplacenoDrive;
    case Znacka::Zadna:
        break;
    }
    return {};
}

Znacka ModelTabulky::ZnackaBunky(std::size_t radek, int pole) const {
    const Znacka z = znacky_.ZnackaBunky(radek, pole);
    // Paid before outweighs a warning: paying it again is the costlier mistake.
    if (z != Znacka::Chyba && pole == PoleCastka && zaplaceno_.contains(radek)) {
        return Znacka::ZaplacenoDrive;
    }
    if (z == Znacka::Zadna && pole == PoleVariabilniSymbol && PoSplatnosti(radek)) {
        return Znacka::Upozorneni;
    }
    return z;
}

void ModelTabulky::Vycisti() {
    faktury_.clear();
    ZapomenZaplacenoDrive();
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

void ModelTabulky::VlozRadky(std::vector<VlozeneRadky> useky) {
    if (useky.size() == 1 && useky[0].kam == tabulka_.PocetRadku()) {
        // At the end: only the new rows are marked.
        PripojRadky(std::move(useky[0].radky));
        return;
    }
    ZapomenZaplacenoDrive();
    bool vlozeno = false;
    for (VlozeneRadky& u : useky) {
        const std::size_t n = u.radky.PocetRadku();
        if (n == 0) {
            continue;
        }
        beginInsertRows({}, static_cast<int>(u.kam), static_cast<int>(u.kam + n - 1));
        tabulka_.VlozRadky(u.kam, std::move(u.radky));
        znacky_.Vloz(tabulka_, u.kam, n);
        halere_.insert(halere_.begin() + static_cast<std::ptrdiff_t>(u.kam), n, std::nullopt);
        for (std::size_t i = u.kam; i < u.kam + n; ++i) {
            Zapocitej(i, +1, true);
        }
        endInsertRows();
        vlozeno = true;
    }
    if (vlozeno) {
        PreradPlatby();
    }
}

std::vector<TabulkaPrikazu> ModelTabulky::OdeberRadky(const std::vector<Usek>& useky) {
    std::vector<TabulkaPrikazu> odebrane(useky.size());
    const bool konec = useky.size() == 1 && useky[0].od + useky[0].pocet == tabulka_.PocetRadku();
    bool odebrano = false;
    ZapomenZaplacenoDrive();
    // The last run first, so the places of the others stay.
    for (std::size_t k = useky.size(); k-- > 0;) {
        const Usek& u = useky[k];
        if (u.pocet == 0) {
            continue;
        }
        odebrane[k] = tabulka_.Vyrez(u.od, u.pocet);
        beginRemoveRows({}, static_cast<int>(u.od), static_cast<int>(u.od + u.pocet - 1));
        const auto od = halere_.begin() + static_cast<std::ptrdiff_t>(u.od);
        const auto po = od + static_cast<std::ptrdiff_t>(u.pocet);
        for (auto i = od; i != po; ++i) {
            soucet_.Odecti(*i);
        }
        halere_.erase(od, po);
        if (konec) {
            znacky_.OdeberKonec(u.od);
        } else {
            znacky_.Odeber(u.od, u.pocet);
        }
        tabulka_.OdeberRadky(u.od, u.pocet);
        endRemoveRows();
        odebrano = true;
    }
    if (konec) {
        emit znackyZmeneny();
    } else if (odebrano) {
        PreradPlatby();
    }
    return odebrane;
}

void ModelTabulky::PreradPlatby() {
    znacky_.PreradPlatby();
    // Which rows pay the same, and the rows they name, may have changed anywhere.
    if (!tabulka_.JePrazdna()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, PocetPoli - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    emit znackyZmeneny();
}

void ModelTabulky::PrepocitejZnacky() {
    znacky_.Prepocitej(tabulka_);
    if (!tabulka_.JePrazdna()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, PocetPoli - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
    }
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
    case Qt::BackgroundRole: {
        const Znacka z = ZnackaBunky(static_cast<std::size_t>(index.row()), index.column() + 1);
        if (z == Znacka::Zadna) {
            return {};
        }
        return BarvaZnacky(z);
    }
    case Qt::ToolTipRole: {
        std::string popis =
            znacky_.PopisBunky(tabulka_, static_cast<std::size_t>(index.row()), index.column() + 1);
        if (index.column() + 1 == PoleVariabilniSymbol) {
            if (const auto po = PoSplatnosti(static_cast<std::size_t>(index.row()))) {
                popis += (popis.empty() ? "" : "\n") + *po;
            }
        }
        if (index.column() + 1 == PoleCastka) {
            if (const auto drive = ZaplacenoDrive(static_cast<std::size_t>(index.row()))) {
                popis += (popis.empty() ? "" : "\n") + *drive;
            }
        }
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
    if (upravy_) {
        upravy_(radek, index.column() + 1, std::move(text));
    } else {
        ZapisBunku(radek, index.column() + 1, std::move(text));
    }
    return true;
}

void ModelTabulky::ZapisBunku(std::size_t radek, int pole, std::string text) {
    if (tabulka_.Pole(radek, pole) == text) {
        return;
    }
    const bool castka = pole == PoleCastka;
    if (castka) {
        Zapocitej(radek, -1, false);
    }
    tabulka_.Zapis(radek, pole, std::move(text));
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
