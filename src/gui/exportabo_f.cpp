#include "gui/exportabo_f.h"

#include "core/abo/export.h"
#include "core/abo/file_parts.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/model/order_sink.h"
#include "core/orders/abo_file_reader.h"
#include "core/text/amount.h"
#include "core/text/amount_hellers.h"
#include "core/text/cp1250.h"
#include "core/text/czech_plural.h"
#include "gui/dialogs.h"
#include "gui/utils.h"

#include <Qsci/qsciscintilla.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace halvek::gui {

namespace {

// Counts the orders read back and sums their amounts; keeps none of them.
class SouctyRadku final : public PrijemceRadku {
public:
    std::size_t prikazu = 0;
    SoucetCastek soucet;
    void Radek(RadekPrikazu& r) override {
        ++prikazu;
        soucet.Pricti(HalereCastky(r[PoleCastka - 1]));
    }
    void Znovu() override {
        prikazu = 0;
        soucet.Vycisti();
    }
};

QFont PismoNahledu() {
    // The first of these fixed-pitch families the system has: the editor draws with the
    // family named, so a missing one would be some proportional font and the columns of the
    // lines would not stand under each other (Wine has no Courier New).
    const QString rodiny[] = {
        QStringLiteral("Courier New"),
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
        QStringLiteral("Consolas"),
        QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Liberation Mono"),
    };
    QFont pismo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const QString& rodina : rodiny) {
        if (QFontDatabase::hasFamily(rodina) && QFontDatabase::isFixedPitch(rodina)) {
            pismo = QFont(rodina);
            break;
        }
    }
    pismo.setStyleHint(QFont::TypeWriter);
    // A character height of 13 pixels at 96 DPI; the editor takes sizes in points.
    pismo.setPointSizeF(13 * 72.0 / 96);
    return pismo;
}

// The preview's editor with its right-click menu in the program's language: QScintilla's
// Czech translation leaves that menu out, and Qt's own has the same words for a line edit.
class EditorNahledu : public QsciScintilla {
public:
    using QsciScintilla::QsciScintilla;

protected:
    void contextMenuEvent(QContextMenuEvent* udalost) override {
        QMenu* menu = createStandardContextMenu();
        if (!menu) {
            return;
        }
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator()) {
                a->setText(
                    QCoreApplication::translate("QLineEdit", a->text().toUtf8().constData()));
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(udalost->globalPos());
    }
};

} // namespace

// Long on purpose: builds the dialog's widgets one after another, as they stand on screen.
// NOLINTNEXTLINE(readability-function-size)
Texportabo::Texportabo(const NahledExportu& nahled, const Datum& datum, QWidget* rodic)
    : QDialog(rodic), datum_(datum) {
    setObjectName(QStringLiteral("exportabo"));
    setWindowTitle(QStringLiteral("Export do výměnného formátu ABO"));
    setMinimumSize(750, 500);
    resize(750, 500);
    setSizeGripEnabled(true);

    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(48);
    Tl_UlozitABO = new QPushButton(Ikona(QStringLiteral("ulozit")),
                                   QStringLiteral("Ulozit ABO do souboru"), panel);
    Tl_UlozitABO->setObjectName(QStringLiteral("Tl_UlozitABO"));
    Tl_UlozitABO->setGeometry(8, 8, 168, 30);
    Tl_Storno = new QPushButton(Ikona(QStringLiteral("zrusit")), QStringLiteral("Zrušit"), panel);
    Tl_Storno->setObjectName(QStringLiteral("Tl_Storno"));
    Tl_Storno->setGeometry(184, 8, 75, 30);
    connect(Tl_UlozitABO, &QPushButton::clicked, this, &Texportabo::Tl_UlozitABOClick);
    connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);

    SynEdit1 = new EditorNahledu(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setUtf8(true);
    SynEdit1->setEolMode(QsciScintilla::EolUnix);
    SynEdit1->setWrapMode(QsciScintilla::WrapNone);
    SynEdit1->setFont(PismoNahledu());
    SynEdit1->setMarginsFont(PismoNahledu());
    // The editor makes its own fonts from the style's name and size; smoothing is its setting.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETFONTQUALITY,
                            QsciScintillaBase::SC_EFF_QUALITY_NON_ANTIALIASED);
    SynEdit1->setMarginLineNumbers(0, true);
    SynEdit1->setMarginWidth(0, QStringLiteral("00000"));
    // Margin 1 marks the lines the user changed.
    znackaZmeny_ = SynEdit1->markerDefine(QsciScintilla::FullRectangle);
    SynEdit1->setMarkerBackgroundColor(QColor(0xE0, 0xA0, 0x00), znackaZmeny_);
    SynEdit1->setMarginType(1, QsciScintilla::SymbolMargin);
    SynEdit1->setMarginWidth(1, 4);
    SynEdit1->setMarginMarkerMask(1, 1 << znackaZmeny_);
    SynEdit1->setEdgeMode(QsciScintilla::EdgeLine);
    SynEdit1->setEdgeColumn(117);
    // Esc and Tab belong to the window, not to the editor.
    SynEdit1->installEventFilter(this);

    LB_Upozorneni = new QListWidget(this);
    LB_Upozorneni->setObjectName(QStringLiteral("LB_Upozorneni"));
    LB_Upozorneni->setStyleSheet(QStringLiteral("QListWidget { background: #FFF1CC; }"));
    LB_Upozorneni->setWordWrap(true);
    // Read, not worked in: Tab goes between the buttons and the lines.
    LB_Upozorneni->setFocusPolicy(Qt::NoFocus);
    for (std::size_t i = 0; i < nahled.upozorneni.size(); ++i) {
        if (i == nahled.radkovych && nahled.vynechano > 0) {
            // Thousands of lines would tell the user no more than their count and the marks do.
            LB_Upozorneni->addItem(
                QStringLiteral("… a %1 dalších upozornění u záznamů; v tabulce jsou jejich buňky "
                               "označené barvou (F8 přejde na další).")
                    .arg(nahled.vynechano));
        }
        LB_Upozorneni->addItem(QStringLiteral("Upozornění: ") +
                               QString::fromStdString(nahled.upozorneni[i]));
    }
    LB_Upozorneni->setVisible(LB_Upozorneni->count() > 0);
    // How many there are, above the strip that shows the first few of them.
    La_Upozorneni = new QLabel(this);
    La_Upozorneni->setObjectName(QStringLiteral("La_Upozorneni"));
    La_Upozorneni->setContentsMargins(6, 2, 6, 2);
    La_Upozorneni->setStyleSheet(QStringLiteral("QLabel { background: #FFF1CC; }"));
    const std::size_t upozorneni = nahled.upozorneni.size() + nahled.vynechano;
    La_Upozorneni->setText(QStringLiteral("Upozornění celkem: %1%2")
                               .arg(upozorneni)
                               .arg(upozorneni > 5
                                        ? QStringLiteral(" (další pod prvními, posuňte seznam)")
                                        : QString()));
    La_Upozorneni->setVisible(upozorneni > 0);
    // A strip of a few lines; the editor keeps the rest of the window.
    LB_Upozorneni->setMaximumHeight(LB_Upozorneni->fontMetrics().height() * 5 + 8);

    La_Souhrn = new QLabel(panel);
    La_Souhrn->setObjectName(QStringLiteral("La_Souhrn"));
    La_Souhrn->move(Tl_Storno->geometry().right() + 16, 15);

    rozlozeni->addWidget(panel);
    rozlozeni->addWidget(La_Upozorneni);
    rozlozeni->addWidget(LB_Upozorneni);
    rozlozeni->addWidget(SynEdit1, 1);
    setTabOrder(Tl_UlozitABO, Tl_Storno);
    setTabOrder(Tl_Storno, SynEdit1);

    FormCreate(nahled.bajty);
    connect(SynEdit1, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pozice, int typ, const char*, int, int pridano, int, int, int, int, int) {
                OznacZmenu(pozice, typ, pridano);
            });
    souhrn_ = new QTimer(this);
    souhrn_->setSingleShot(true);
    souhrn_->setInterval(300);
    connect(souhrn_, &QTimer::timeout, this, [this] { UkazSouhrn(); });
    connect(SynEdit1, &QsciScintilla::textChanged, souhrn_, qOverload<>(&QTimer::start));
}

void Texportabo::FormCreate(const std::string& bajty) {
    // The lines as the file holds them, read back: what the editor shows is what is saved.
    std::string text = DekodujCp1250(bajty);
    std::erase(text, '\r');
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    // Straight into the editor, without the copies and conversions of a QString; the load is
    // not a step the user can undo.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, false);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTEXT, uintptr_t{0}, text.c_str());
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, true);
    SynEdit1->setModified(false);
}

Texportabo::CteniNahledu Texportabo::PrectiNahled() const {
    CteniNahledu c;
    SouctyRadku soucty;
    try {
        const SouborABO soubor = CtiABOZTextu(soucty, BajtySouboruABO(Text()), "Náhled");
        for (const SouborABO::Zjisteni& z : soubor.zjisteni) {
            if (z.zavaznost == Zavaznost::Chyba) {
                c.chyby << QString::fromStdString(PopisZjisteni(z));
            }
        }
        if (soubor.vynechanoZjisteni > 0) {
            c.chyby << QStringLiteral("… a %1 dalších").arg(soubor.vynechanoZjisteni);
        }
    } catch (const std::exception& e) {
        c.chyby << QString::fromStdString(TextChyby(e));
    }
    c.prikazu = soucty.prikazu;
    // A bank file's amounts have at most 12 digits: their sum always fits.
    c.halere = soucty.soucet.Halere().value_or(0);
    return c;
}

void Texportabo::UkazSouhrn() {
    // As the batch came; once edited, as the lines now read.
    QString text;
    bool chyby = false;
    if (!SynEdit1->isModified()) {
        text = QString::fromStdString(PocetSlovy(pocetPrikazu, "příkaz", "příkazy", "příkazů")) +
               QStringLiteral(", celkem ") + castkaCelkem + QStringLiteral(" Kč");
    } else {
        const CteniNahledu c = PrectiNahled();
        chyby = !c.chyby.isEmpty();
        text = QStringLiteral("Upraveno: ") +
               QString::fromStdString(PocetSlovy(c.prikazu, "příkaz", "příkazy", "příkazů")) +
               QStringLiteral(", celkem ") +
               QString::fromStdString(FormatujSoucet(static_cast<double>(c.halere) / 100)) +
               QStringLiteral(" Kč");
        if (chyby) {
            text += QStringLiteral("; ") +
                    QString::fromStdString(PocetSlovy(static_cast<std::size_t>(c.chyby.size()),
                                                      "chyba", "chyby", "chyb")) +
                    QStringLiteral(" v souboru");
        }
        La_Souhrn->setToolTip(c.chyby.join(QLatin1Char('\n')));
    }
    La_Souhrn->setText(text);
    La_Souhrn->setStyleSheet(chyby ? QStringLiteral("QLabel { color: #B00000; }") : QString());
    La_Souhrn->adjustSize();
}

bool Texportabo::UpravyPrijaty() {
    if (!SynEdit1->isModified()) {
        return true;
    }
    const CteniNahledu c = PrectiNahled();
    if (c.chyby.isEmpty()) {
        return true;
    }
    QString text = QStringLiteral("Upravený náhled se nečte jako soubor ABO bez chyb; banka by "
                                  "ho nejspíš odmítla:\n\n") +
                   c.chyby.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nOpravte náhled, nebo ho uložte přesto.");
    return dialogy().Otazka(this, text,
                            {QStringLiteral("Zpět k úpravám"), QStringLiteral("Uložit přesto")},
                            0) == 1;
}

void Texportabo::OznacZmenu(int pozice, int typ, int pridanoRadku) {
    if (!(typ & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))) {
        return;
    }
    const int radek =
        static_cast<int>(SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pozice));
    const int posledni = radek + std::max(pridanoRadku, 0);
    for (int r = radek; r <= posledni; ++r) {
        SynEdit1->markerAdd(r, znackaZmeny_);
    }
}

bool Texportabo::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == SynEdit1 && udalost->type() == QEvent::KeyPress) {
        const auto* klavesa = static_cast<QKeyEvent*>(udalost);
        const Qt::KeyboardModifiers mod = klavesa->modifiers() & ~Qt::KeypadModifier;
        if (klavesa->key() == Qt::Key_Escape && mod == Qt::NoModifier) {
            reject();
            return true;
        }
        if (klavesa->key() == Qt::Key_Tab && mod == Qt::NoModifier) {
            focusNextPrevChild(true);
            return true;
        }
        if (klavesa->key() == Qt::Key_Backtab ||
            (klavesa->key() == Qt::Key_Tab && mod == Qt::ShiftModifier)) {
            focusNextPrevChild(false);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, udalost);
}

void Texportabo::showEvent(QShowEvent* udalost) {
    if (!vycentrovano_) {
        vycentrovano_ = true;
        UkazSouhrn(); // the count and total are given once the window is made
        if (const QScreen* obrazovka = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect kde = frameGeometry();
            kde.moveCenter(obrazovka->availableGeometry().center());
            move(kde.topLeft());
        }
    }
    QDialog::showEvent(udalost);
}

std::string_view Texportabo::Text() const {
    const auto delka =
        static_cast<std::size_t>(SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the editor hands its buffer as a number
    const auto* text = reinterpret_cast<const char*>(
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {text, delka};
}

std::vector<std::string> Texportabo::Radky() const {
    std::vector<std::string> radky;
    const std::string_view text = Text();
    std::size_t od = 0;
    for (;;) {
        const std::size_t konec = text.find_first_of("\r\n", od);
        radky.emplace_back(text.substr(od, konec == std::string_view::npos ? konec : konec - od));
        if (konec == std::string_view::npos) {
            return radky;
        }
        od = konec + (text.compare(konec, 2, "\r\n") == 0 ? 2 : 1);
    }
}

Texportabo::Ulozeni Texportabo::JakUlozit() {
    if (mez == 0 || pocetPrikazu <= mez || !ulozPoCastech) {
        return Ulozeni::JedenSoubor;
    }
    const std::size_t casti = PocetCasti(pocetPrikazu, mez);
    QString text =
        QStringLiteral("Dávka má %1, banka jich v jednom souboru přijme nejvýše %2.\n\n")
            .arg(QString::fromStdString(PocetSlovy(pocetPrikazu, "příkaz", "příkazy", "příkazů")))
            .arg(mez);
    if (SynEdit1->isModified()) {
        // The files are made from the table: the lines changed here would be lost in them.
        text += QStringLiteral("Náhled je upravený, a tak ho lze uložit jen jako jeden soubor. "
                               "Chcete-li dávku rozdělit, zavřete náhled a exportujte ji znovu "
                               "bez úprav.");
        return dialogy().Otazka(
                   this, text, {QStringLiteral("Uložit jeden soubor"), QStringLiteral("Zrušit")}) ==
                       0
                   ? Ulozeni::JedenSoubor
                   : Ulozeni::Nic;
    }
    text += QStringLiteral("Uložit ji jako %1 úplné soubory (NÁZEV-1.abo až NÁZEV-%1.abo), "
                           "každý se svým součtem, příkazy v pořadí tabulky?")
                .arg(casti);
    if (casti >= 5) {
        text.replace(QStringLiteral("úplné soubory"), QStringLiteral("úplných souborů"));
    }
    // What each file holds, as the approver will find it in the bank.
    constexpr std::size_t Vypsat = 10;
    text += QLatin1Char('\n');
    for (std::size_t i = 0; i < casti && i < Vypsat; ++i) {
        const std::size_t prikazu = std::min(mez, pocetPrikazu - i * mez);
        text +=
            QStringLiteral("\nNÁZEV-%1.abo: %2")
                .arg(i + 1)
                .arg(QString::fromStdString(PocetSlovy(prikazu, "příkaz", "příkazy", "příkazů")));
        if (i < halereCasti.size()) {
            text +=
                QStringLiteral(", ") +
                QString::fromStdString(FormatujSoucet(static_cast<double>(halereCasti[i]) / 100)) +
                QStringLiteral(" Kč");
        }
    }
    if (casti > Vypsat) {
        text += QStringLiteral("\n… a %1 dalších").arg(casti - Vypsat);
    }
    switch (dialogy().Otazka(this, text,
                             {QStringLiteral("Rozdělit do %1 souborů").arg(casti),
                              QStringLiteral("Uložit jeden soubor"), QStringLiteral("Zrušit")})) {
    case 0:
        return Ulozeni::PoCastech;
    case 1:
        return Ulozeni::JedenSoubor;
    default:
        return Ulozeni::Nic;
    }
}

void Texportabo::Tl_UlozitABOClick() {
    // Read back first, as `halvek-abo --check` would read the file.
    souhrn_->stop();
    UkazSouhrn();
    if (!UpravyPrijaty()) {
        SynEdit1->setFocus();
        return;
    }
    const Ulozeni jak = JakUlozit();
    if (jak == Ulozeni::Nic) {
        return;
    }
    DotazNaSoubor dotaz;
    dotaz.titulek = jak == Ulozeni::PoCastech
                        ? QStringLiteral("Uložit soubory ABO (k názvu se přidá -1, -2, …)")
                        : QStringLiteral("Uložit soubor ABO");
    dotaz.filtry = {{QStringLiteral("Příkaz k úhradě (*.abo)"), QStringLiteral("*.abo")}};
    dotaz.navrhovanyNazev = QString::fromStdString(DatumIso(datum_)) + QStringLiteral(".abo");
    dotaz.vychoziPripona = QStringLiteral("abo");
    const auto vyber = VyberKUlozeni(this, dotaz);
    if (!vyber) {
        return;
    }
    QString cesta = vyber->cesta;
    if (!QFileInfo(cesta).fileName().contains(QLatin1Char('.'))) {
        cesta += QStringLiteral(".abo");
    }
    try {
        if (jak == Ulozeni::PoCastech) {
            UlozPoCastech(cesta.toStdString());
            return;
        }
        if (const auto chyba = CilJeCtenySoubor(cesta.toStdString(), cteneSoubory)) {
            dialogy().Zprava(this, QString::fromStdString(*chyba));
            return;
        }
        UlozSouborABO(cesta.toStdString(), Text());
        Ulozeno({cesta});
        // The file is on disk whatever the journal says.
        if (zaznamenat) {
            if (const auto zprava = zaznamenat(cesta.toStdString(), SynEdit1->isModified())) {
                dialogy().Zprava(this, QString::fromStdString(*zprava));
            }
        }
    } catch (const std::exception& e) {
        // The window stays open with its content; the user may try another name.
        dialogy().Zprava(this, QString::fromStdString(TextChyby(e)));
    }
}

void Texportabo::Ulozeno(const QStringList& soubory) {
    ZapamatujSlozku(soubory.value(0));
    if (!poUlozeni) {
        return;
    }
    QString zprava;
    if (soubory.size() > 1) {
        zprava =
            QStringLiteral(" až %1 (%2)")
                .arg(QFileInfo(soubory.last()).fileName(),
                     QString::fromStdString(PocetSlovy(static_cast<std::size_t>(soubory.size()),
                                                       "soubor", "soubory", "souborů")));
    }
    std::size_t pocet = pocetPrikazu;
    QString celkem = castkaCelkem;
    if (SynEdit1->isModified()) {
        // What the file holds: the lines as edited.
        const CteniNahledu c = PrectiNahled();
        pocet = c.prikazu;
        celkem = QString::fromStdString(FormatujSoucet(static_cast<double>(c.halere) / 100));
    }
    if (pocet > 0) {
        zprava += QStringLiteral(", ") +
                  QString::fromStdString(PocetSlovy(pocet, "příkaz", "příkazy", "příkazů"));
    }
    if (!celkem.isEmpty()) {
        zprava += QStringLiteral(", ") + celkem + QStringLiteral(" Kč");
    }
    poUlozeni(soubory, zprava);
}

void Texportabo::UlozPoCastech(const std::string& cesta) {
    const std::size_t casti = PocetCasti(pocetPrikazu, mez);
    QStringList existujici;
    for (std::size_t i = 1; i <= casti; ++i) {
        const std::string cast = CestaCasti(cesta, i);
        if (const auto chyba = CilJeCtenySoubor(cast, cteneSoubory)) {
            dialogy().Zprava(this, QString::fromStdString(*chyba));
            return;
        }
        if (SouborExistuje(cast)) {
            existujici << QStringLiteral("„") + QString::fromStdString(cast) + QStringLiteral("“");
        }
    }
    // The dialog asked about the name chosen, which itself is not written.
    if (!existujici.isEmpty() &&
        dialogy().Otazka(this,
                         (existujici.size() == 1
                              ? QStringLiteral("Soubor %1 už existuje. Nahradit ho?")
                              : QStringLiteral("Soubory %1 už existují. Nahradit je?"))
                             .arg(existujici.join(QStringLiteral(", "))),
                         {QStringLiteral("Nahradit"), QStringLiteral("Zrušit")}) != 0) {
        return;
    }
    const UlozeneCasti ulozeno = ulozPoCastech(cesta);
    const std::size_t zapsano = ulozeno.souboru;
    QStringList soubory;
    for (std::size_t i = 1; i <= zapsano; ++i) {
        soubory << QString::fromStdString(CestaCasti(cesta, i));
    }
    Ulozeno(soubory);
    QString zprava = QStringLiteral("Dávka je uložená do %1 souborů: „%2“ až „%3“.")
                         .arg(zapsano)
                         .arg(QString::fromStdString(CestaCasti(cesta, 1)),
                              QString::fromStdString(CestaCasti(cesta, zapsano)));
    for (const std::string& zbyly : ZbyleCasti(cesta, zapsano)) {
        zprava += QStringLiteral("\n\nPozor: ") + QString::fromStdString(ZbylaCast(zbyly));
    }
    if (ulozeno.zpravaDeniku) {
        zprava += QStringLiteral("\n\n") + QString::fromStdString(*ulozeno.zpravaDeniku);
    }
    dialogy().Zprava(this, zprava);
}

} // namespace halvek::gui
