#include "gui/hlavni_f.h"

#include "core/abo/export.h"
#include "core/batch/open_batch.h"
#include "core/checks/checks.h"
#include "core/checks/table_marks.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/files/program_folder.h"
#include "core/journal/journal.h"
#include "core/orders/abo_file_reader.h"
#include "core/orders/invoice_file.h"
#include "core/orders/isdoc_batch.h"
#include "core/orders/pdf_invoice.h"
#include "core/orders/qr_image.h"
#include "core/orders/readers.h"
#include "core/orders/spayd.h"
#include "core/orders/tab_text.h"
#include "core/text/amount.h"
#include "core/text/czech_plural.h"
#include "core/text/number_format.h"
#include "gui/about.h"
#include "gui/batch_summary.h"
#include "gui/cell_editor.h"
#include "gui/date_field.h"
#include "gui/dialogs.h"
#include "gui/export_command.h"
#include "gui/export_refusal.h"
#include "gui/exportabo_f.h"
#include "gui/grid_clipboard.h"
#include "gui/invoice_reading.h"
#include "gui/journal_dialogs.h"
#include "gui/nastaveni_f.h"
#include "gui/order_model.h"
#include "gui/table_document.h"
#include "gui/undo_commands.h"
#include "gui/utils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#ifndef HALVEK_DOMOVSKA_STRANKA
#define HALVEK_DOMOVSKA_STRANKA ""
#endif

// The icons live in this static library; their resource must be registered by hand.
static void NactiIkony() {
    Q_INIT_RESOURCE(icons);
}

namespace halvek::gui {

namespace {

// The window's own values in the settings file, apart from the user's settings.
constexpr const char* SekceOkna = "Okno";

// The open dialog's entries, and the format each reads. Invoices of every kind are read by one
// reader; the PDF entry came last, so the others keep their places.
const FormatVstupu FormatyFiltru[] = {FormatVstupu::Xml,   FormatVstupu::Json, FormatVstupu::Csv,
                                      FormatVstupu::Isdoc, FormatVstupu::Abo,  FormatVstupu::Isdoc};
const QList<PolozkaFiltru> FiltryOtevreni = {
    {QStringLiteral("Dokument XML"), QStringLiteral("*.xml")},
    {QStringLiteral("Dokument JSON"), QStringLiteral("*.json")},
    FiltrTabulky(),
    {QStringLiteral("Faktura ISDOC"), QStringLiteral("*.isdoc *.isdocx")},
    {QStringLiteral("Soubor ABO"), QStringLiteral("*.abo *.kpc *.txt")},
    {QStringLiteral("Faktura PDF"), QStringLiteral("*.pdf")},
};
constexpr int FiltrISDOC = 3;
constexpr int FiltrPDF = 5;

// The entry of an invoice file: a PDF by its name or its first bytes, any other the ISDOC one.
int FiltrFaktury(const QString& cesta) {
    if (cesta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        return FiltrPDF;
    }
    QFile f(cesta);
    if (f.open(QIODevice::ReadOnly) && JePDF(f.read(1024).toStdString())) {
        return FiltrPDF;
    }
    return FiltrISDOC;
}

// Whether every file is an invoice by its name (.isdoc, .isdocx, .pdf, .spayd).
bool VsechnyFaktury(const QStringList& cesty) {
    return std::all_of(cesty.begin(), cesty.end(), [](const QString& c) {
        return FormatPodlePripony(c.toStdString()) == FormatVstupu::Isdoc;
    });
}

// The entry that reads the format, an invoice's by the file.
int FiltrFormatu(FormatVstupu format, const QString& cesta) {
    if (format == FormatVstupu::Isdoc) {
        return FiltrFaktury(cesta);
    }
    return static_cast<int>(std::find(std::begin(FormatyFiltru), std::end(FormatyFiltru), format) -
                            std::begin(FormatyFiltru));
}

// Enter on a focused button presses it, as on Windows; Qt's tool buttons take only Space.
class TlacitkoSEnterem : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* udalost) override {
        if ((udalost->key() == Qt::Key_Return || udalost->key() == Qt::Key_Enter) &&
            (udalost->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QToolButton::keyPressEvent(udalost);
    }
};

QToolButton* TlacitkoAkce(QWidget* rodic, QAction* akce, const char* jmeno, QRect kde) {
    auto* t = new TlacitkoSEnterem(rodic);
    t->setObjectName(QString::fromLatin1(jmeno));
    t->setDefaultAction(akce);
    t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setGeometry(kde);
    return t;
}

QToolButton* TlacitkoNavigace(QWidget* rodic, const char* jmeno, const char* ikona, int x) {
    auto* t = new QToolButton(rodic);
    t->setObjectName(QString::fromLatin1(jmeno));
    t->setIcon(Ikona(QString::fromLatin1(ikona)));
    t->setAutoRaise(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setGeometry(x, 4, 36, 28);
    return t;
}

// The runs of rows the selection touches, rising and apart; the current row when nothing is
// selected.
std::vector<ModelTabulky::Usek> VybraneUseky(const QTableView* grid) {
    std::vector<std::pair<int, int>> rozsahy;
    for (const QItemSelectionRange& r : grid->selectionModel()->selection()) {
        rozsahy.emplace_back(r.top(), r.bottom());
    }
    if (rozsahy.empty()) {
        if (!grid->currentIndex().isValid()) {
            return {};
        }
        rozsahy.emplace_back(grid->currentIndex().row(), grid->currentIndex().row());
    }
    std::sort(rozsahy.begin(), rozsahy.end());
    std::vector<ModelTabulky::Usek> useky;
    for (const auto& [od, po] : rozsahy) {
        if (!useky.empty() &&
            static_cast<std::size_t>(od) <= useky.back().od + useky.back().pocet) {
            useky.back().pocet =
                std::max(useky.back().pocet, static_cast<std::size_t>(po + 1) - useky.back().od);
        } else {
            useky.push_back({static_cast<std::size_t>(od), static_cast<std::size_t>(po - od + 1)});
        }
    }
    return useky;
}

} // namespace

Thlavni::Thlavni(QWidget* rodic) : QMainWindow(rodic) {
    NactiIkony();
    setObjectName(QStringLiteral("hlavni"));
    model_ = new ModelTabulky(this);
    historie_ = new QUndoStack(this);
    dokument_ = new DokumentTabulky(this, *model_, *historie_);
    connect(dokument_, &DokumentTabulky::zmenaTitulku, this, [this] { AktualizujTitulek(); });
    connect(dokument_, &DokumentTabulky::ulozeno, this,
            [this](const QString& cesta, std::size_t prikazu) {
                ZpravaSCestou(QStringLiteral("Tabulka uložena: "), cesta,
                              QStringLiteral(", %1.").arg(QString::fromStdString(
                                  PocetSlovy(prikazu, "příkaz", "příkazy", "příkazů"))));
            });
    VytvorAkce();
    VytvorMenu();
    VytvorOvladaciPrvky();
    move(366, 250);
    FormCreate();
}

std::optional<VolbyDeniku> Thlavni::DenikOkna() const {
    return DenikBehu(CestaNastaveni().toStdString());
}

void Thlavni::ZkontrolujSDenikem() {
    kontrolaDeniku_->stop();
    const std::optional<VolbyDeniku> volby = DenikOkna();
    std::vector<Nalez> nalezy;
    poznamkaDeniku_.reset();
    if (!volby || volby->cesta.empty() || model_->rowCount() == 0) {
        denik_.reset();
    } else {
        nalezy = NalezyDenikuBezVyjimky(poznamkaDeniku_, [&]() -> std::vector<Nalez> {
            if (denik_ && denik_->Cesta() != volby->cesta) {
                denik_.reset();
            }
            // A journal not yet made has nothing, and is not made by asking.
            if (!denik_ && SouborExistuje(volby->cesta)) {
                MoznostiDeniku m;
                m.cekaniMs = 250; // the window does not freeze while another program writes
                denik_ = std::make_unique<DenikDavek>(volby->cesta, m);
            }
            return denik_ ? ZaplacenoDriveTabulky(*denik_, model_->Tabulka(), model_->ZdrojeRadku(),
                                                  Dnes(), volby->dni)
                          : std::vector<Nalez>();
        });
        if (poznamkaDeniku_) {
            denik_.reset(); // opened anew at the next check
        }
    }
    model_->NastavZaplacenoDrive(nalezy);
    AktualizujKontroly();
    UkazDuvodBunky();
}

Thlavni::~Thlavni() {
    // The history goes with the window's children, after this body: what it says then (its
    // clean state changing) must not reach a window no longer whole.
    historie_->blockSignals(true);
}

// Long on purpose: the table of the window's commands, one line each.
// NOLINTNEXTLINE(readability-function-size)
void Thlavni::VytvorAkce() {
    struct Popis {
        Prikaz prikaz;
        const char* jmeno;
        const char* text;
        const char* ikona;
        void (Thlavni::*obsluha)();
    };
    const Popis akce[] = {
        {Prikaz::Otevrit, "Akce_Otevrit", "Otevřít soubor", "otevrit",
         &Thlavni::Akce_OtevritExecute},
        {Prikaz::VlozitZeSchranky, "Akce_VlozitZeSchranky", "Vložit ze schránky", "vlozit",
         &Thlavni::Akce_VlozitZeSchrankyExecute},
        {Prikaz::Konec, "Akce_Konec", "Konec", "konec", &Thlavni::Akce_KonecExecute},
        {Prikaz::UlozitTabulku, "Akce_UlozitTabulku", "Uložit tabulku", "ulozit",
         &Thlavni::Akce_UlozitTabulkuExecute},
        {Prikaz::UlozitTabulkuJako, "Akce_UlozitTabulkuJako", "Uložit tabulku jako…", "",
         &Thlavni::Akce_UlozitTabulkuJakoExecute},
        {Prikaz::Nastaveni, "Akce_Nastaveni", "Nastavení", "nastaveni",
         &Thlavni::Akce_NastaveniExecute},
        {Prikaz::ExportABO, "Akce_ExportABO", "Export do ABO", "export",
         &Thlavni::Akce_ExportABOExecute},
        {Prikaz::DomovskaStranka, "Akce_DomovskaStranka", "Domovská stránka", "domovska_stranka",
         &Thlavni::Akce_DomovskaStrankaExecute},
        {Prikaz::OProgramu, "Akce_OProgramu", "O programu", "o_programu",
         &Thlavni::Akce_OProgramuExecute},
        {Prikaz::Zpet, "Akce_Zpet", "Zpět", "", &Thlavni::Akce_ZpetExecute},
        {Prikaz::Znovu, "Akce_Znovu", "Znovu", "", &Thlavni::Akce_ZnovuExecute},
        {Prikaz::PridatRadek, "Akce_PridatRadek", "Přidat řádek", "",
         &Thlavni::Akce_PridatRadekExecute},
        {Prikaz::OdebratRadky, "Akce_OdebratRadky", "Odebrat řádky", "",
         &Thlavni::Akce_OdebratRadkyExecute},
        {Prikaz::Kopirovat, "Akce_Kopirovat", "Kopírovat", "", &Thlavni::Akce_KopirovatExecute},
        {Prikaz::VlozitDoTabulky, "Akce_VlozitDoTabulky", "Vložit", "",
         &Thlavni::Akce_VlozitDoTabulkyExecute},
        {Prikaz::TiskPrehledu, "Akce_TiskPrehledu", "Tisk přehledu dávky", "",
         &Thlavni::Akce_TiskPrehleduExecute},
        {Prikaz::PrehledPDF, "Akce_PrehledPDF", "Přehled dávky do PDF", "",
         &Thlavni::Akce_PrehledPDFExecute},
        {Prikaz::HistorieDavek, "Akce_HistorieDavek", "Historie dávek", "",
         &Thlavni::Akce_HistorieDavekExecute},
        {Prikaz::SparovatSVypisem, "Akce_SparovatSVypisem", "Spárovat s výpisem…", "",
         &Thlavni::Akce_SparovatSVypisemExecute},
    };
    for (const Popis& p : akce) {
        auto* a = new QAction(*p.ikona ? Ikona(QString::fromLatin1(p.ikona)) : QIcon(),
                              QString::fromUtf8(p.text), this);
        a->setObjectName(QString::fromLatin1(p.jmeno));
        addAction(a); // so its shortcut works anywhere in the window
        akce_[static_cast<std::size_t>(p.prikaz)] = a;
        const auto obsluha = p.obsluha;
        connect(a, &QAction::triggered, this,
                [this, obsluha] { Bezpecne(this, [this, obsluha] { (this->*obsluha)(); }); });
    }
    Akce(Prikaz::Otevrit)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+V is the grid's own paste into the current row.
    Akce(Prikaz::VlozitZeSchranky)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    Akce(Prikaz::ExportABO)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Akce(Prikaz::UlozitTabulku)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Akce(Prikaz::TiskPrehledu)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* zpet = Akce(Prikaz::Zpet);
    zpet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    zpet->setEnabled(false);
    connect(historie_, &QUndoStack::canUndoChanged, zpet, &QAction::setEnabled);
    QAction* znovu = Akce(Prikaz::Znovu);
    znovu->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    znovu->setEnabled(false);
    connect(historie_, &QUndoStack::canRedoChanged, znovu, &QAction::setEnabled);
    Akce(Prikaz::PridatRadek)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // These act on the grid's cells and only while it has the focus: Ctrl+C in the date, or
    // Delete in a cell's editor, stay theirs. (The grid joins them in FormCreate.)
    Akce(Prikaz::OdebratRadky)->setShortcut(QKeySequence(Qt::Key_Delete));
    Akce(Prikaz::Kopirovat)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Akce(Prikaz::VlozitDoTabulky)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (const Prikaz p : {Prikaz::OdebratRadky, Prikaz::Kopirovat, Prikaz::VlozitDoTabulky}) {
        QAction* a = Akce(p);
        removeAction(a);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    auto* dalsi = new QAction(QStringLiteral("Další označený záznam"), this);
    dalsi->setObjectName(QStringLiteral("Akce_DalsiOznaceny"));
    dalsi->setShortcut(QKeySequence(Qt::Key_F8));
    addAction(dalsi);
    connect(dalsi, &QAction::triggered, this, [this] { PrejdiNaDalsiOznaceny(); });
    // A button's tip names its key, as the menu item does.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!a->shortcut().isEmpty()) {
            a->setToolTip(a->text() + QStringLiteral(" (") +
                          a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        }
    }
}

void Thlavni::VytvorMenu() {
    QMenuBar* hmenu = menuBar();
    hmenu->setObjectName(QStringLiteral("HMenu"));
    // A menu item of its own name that shows and runs an action.
    auto polozka = [&](QMenu* menu, const char* jmeno, Prikaz prikaz) {
        QAction* a = Akce(prikaz);
        auto* p = new QAction(a->icon(), a->text(), menu);
        p->setObjectName(QString::fromLatin1(jmeno));
        if (!a->shortcut().isEmpty()) {
            p->setText(a->text() + QLatin1Char('\t') +
                       a->shortcut().toString(QKeySequence::NativeText));
        }
        connect(p, &QAction::triggered, a, &QAction::trigger);
        p->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, p, &QAction::setEnabled);
        menu->addAction(p);
    };
    auto oddelovac = [](QMenu* menu, const char* jmeno) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(jmeno));
    };
    auto nabidka = [&](const char* jmeno, const char* text) {
        QMenu* m = hmenu->addMenu(QString::fromUtf8(text));
        m->setObjectName(QString::fromLatin1(jmeno));
        return m;
    };
    QMenu* soubor = nabidka("HMenu_Soubor", "&Soubor");
    oddelovac(soubor, "Separator5");
    polozka(soubor, "HMenu_Otevrit", Prikaz::Otevrit);
    polozka(soubor, "HMenu_VlozitZeSchranky", Prikaz::VlozitZeSchranky);
    polozka(soubor, "HMenu_UlozitTabulku", Prikaz::UlozitTabulku);
    polozka(soubor, "HMenu_UlozitTabulkuJako", Prikaz::UlozitTabulkuJako);
    oddelovac(soubor, "Separator7");
    polozka(soubor, "HMenu_TiskPrehledu", Prikaz::TiskPrehledu);
    polozka(soubor, "HMenu_PrehledPDF", Prikaz::PrehledPDF);
    oddelovac(soubor, "Separator1");
    polozka(soubor, "HMenu_Konec", Prikaz::Konec);
    QMenu* upravy = nabidka("HMenu_Upravy", "Úp&ravy");
    polozka(upravy, "HMenu_Zpet", Prikaz::Zpet);
    polozka(upravy, "HMenu_Znovu", Prikaz::Znovu);
    oddelovac(upravy, "Separator6");
    polozka(upravy, "HMenu_PridatRadek", Prikaz::PridatRadek);
    polozka(upravy, "HMenu_OdebratRadky", Prikaz::OdebratRadky);
    QMenu* nastroje = nabidka("HMenu_Nastroje", "&Nástroje");
    polozka(nastroje, "HMenu_Nastaveni", Prikaz::Nastaveni);
    oddelovac(nastroje, "Separator4");
    polozka(nastroje, "HMenu_ExportABO", Prikaz::ExportABO);
    oddelovac(nastroje, "Separator8");
    polozka(nastroje, "HMenu_HistorieDavek", Prikaz::HistorieDavek);
    polozka(nastroje, "HMenu_SparovatSVypisem", Prikaz::SparovatSVypisem);
    QMenu* napoveda = nabidka("HMenu_NapovedaKolekce", "Ná&pověda");
    polozka(napoveda, "HMenu_DomovskaStranka", Prikaz::DomovskaStranka);
    oddelovac(napoveda, "Separator2");
    polozka(napoveda, "HMenu_OProgramu", Prikaz::OProgramu);
}

// Long on purpose: builds the window's widgets one after another, as they stand on screen.
// NOLINTNEXTLINE(readability-function-size)
void Thlavni::VytvorOvladaciPrvky() {
    auto* stred = new QWidget(this);
    stred->setMinimumSize(750, 500);
    auto* rozlozeni = new QVBoxLayout(stred);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->setSpacing(0);

    auto* horni = new QWidget(stred);
    horni->setObjectName(QStringLiteral("PanelHorni"));
    horni->setFixedHeight(48);
    QToolButton* otevrit =
        TlacitkoAkce(horni, Akce(Prikaz::Otevrit), "Tl_Otevrit", QRect(8, 8, 115, 30));
    QToolButton* vlozit = TlacitkoAkce(horni, Akce(Prikaz::VlozitZeSchranky), "Tl_VlozitZeSchranky",
                                       QRect(128, 8, 136, 30));
    datum_ = new PoleData(horni);
    datum_->setObjectName(QStringLiteral("DT_Datum"));
    datum_->setCalendarPopup(true);
    datum_->setDisplayFormat(FormatData());
    datum_->setGeometry(384, 12, 87, 23);
    // A digit more than the hint: fonts of fractional widths (DirectWrite) would cut the year.
    datum_->setMinimumWidth(datum_->sizeHint().width() +
                            datum_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    QToolButton* export_ =
        TlacitkoAkce(horni, Akce(Prikaz::ExportABO), "Tl_ExportABO", QRect(480, 8, 120, 30));
    // The date may need more room than the design gave it; keep the export button clear of it.
    export_->move(std::max(480, datum_->geometry().right() + 9), 8);

    grid_ = new QTableView(stred);
    grid_->setObjectName(QStringLiteral("Grid1"));

    auto* dolni = new QWidget(stred);
    dolni->setObjectName(QStringLiteral("PanelDolni"));
    dolni->setFixedHeight(39);
    naZacatek_ = TlacitkoNavigace(dolni, "SB_NaZacatek", "na_zacatek", 8);
    vzad_ = TlacitkoNavigace(dolni, "SB_Vzad", "vzad", 44);
    vpred_ = TlacitkoNavigace(dolni, "SB_Vpred", "vpred", 80);
    naKonec_ = TlacitkoNavigace(dolni, "SB_NaKonec", "na_konec", 117);
    naZacatek_->setToolTip(QStringLiteral("První záznam"));
    vzad_->setToolTip(QStringLiteral("Předchozí záznam"));
    vpred_->setToolTip(QStringLiteral("Další záznam"));
    naKonec_->setToolTip(QStringLiteral("Poslední záznam"));
    pocitadlo_ = new QLabel(dolni);
    pocitadlo_->setObjectName(QStringLiteral("La_Pocitadlo"));
    pocitadlo_->move(168, 13);
    castkaCelkem_ = new QLabel(dolni);
    castkaCelkem_->setObjectName(QStringLiteral("La_CastkaCelkem"));
    castkaCelkem_->move(272, 13);
    // A click moves to the next marked row, as F8 does.
    kontroly_ = new QLabel(dolni);
    kontroly_->setObjectName(QStringLiteral("La_Kontroly"));
    kontroly_->move(520, 13);
    kontroly_->setCursor(Qt::PointingHandCursor);
    kontroly_->installEventFilter(this);

    // Why the cell under the cursor is marked, for who moves with the keyboard: the same words
    // as the mouse's tooltip, in a line under the table, while the cursor stands there.
    duvodBunky_ = new QLabel(stred);
    duvodBunky_->setObjectName(QStringLiteral("La_DuvodBunky"));
    duvodBunky_->setWordWrap(true);
    duvodBunky_->setContentsMargins(6, 3, 6, 3);
    duvodBunky_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    duvodBunky_->hide();

    rozlozeni->addWidget(horni);
    rozlozeni->addWidget(grid_, 1);
    rozlozeni->addWidget(duvodBunky_);
    rozlozeni->addWidget(dolni);
    setCentralWidget(stred);
    // Made now, so that the window's size and its fit on the screen count it; Qt would make it
    // at the first message and squeeze it into the window as it was.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The tip names the file of the message that named it, and goes with it.
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this] { statusBar()->setToolTip(QString()); });

    setTabOrder(otevrit, vlozit);
    setTabOrder(vlozit, datum_);
    setTabOrder(datum_, export_);
    setTabOrder(export_, grid_);

    connect(naZacatek_, &QToolButton::clicked, this, [this] { NastavRadek(0); });
    connect(vzad_, &QToolButton::clicked, this, [this] {
        const int r = grid_->currentIndex().row();
        if (r > 0) {
            NastavRadek(r - 1);
        }
    });
    connect(vpred_, &QToolButton::clicked, this, [this] {
        const int r = grid_->currentIndex().row();
        if (r < model_->rowCount() - 1) {
            NastavRadek(r + 1);
        }
    });
    connect(naKonec_, &QToolButton::clicked, this, [this] { NastavRadek(model_->rowCount() - 1); });
}

void Thlavni::NastavTabulku() {
    grid_->setModel(model_);
    grid_->setItemDelegate(new EditorBunky(grid_));
    grid_->setGridStyle(Qt::DotLine);
    grid_->setTabKeyNavigation(false);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->setWordWrap(false);
    QHeaderView* radky = grid_->verticalHeader();
    radky->setSectionResizeMode(QHeaderView::Fixed);
    radky->setMinimumWidth(40);
    radky->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView* titulky = grid_->horizontalHeader();
    // Dragging a title moves the column on screen only; each field keeps its meaning.
    titulky->setSectionsMovable(true);
    titulky->setHighlightSections(false);
    for (int pole = 1; pole <= PocetPoli; ++pole) {
        // Wide enough for its title in the user's font, which may be wider than Windows' own.
        grid_->setColumnWidth(
            pole - 1, std::max(PopisSloupce(pole).sirka, titulky->sectionSizeHint(pole - 1)));
    }
}

void Thlavni::PripojUdalosti() {
    QHeaderView* radky = grid_->verticalHeader();
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        AktualizujPocitadlo();
        UkazDuvodBunky();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& role) {
                // A change of marks alone leaves the sum as it is.
                if (role.isEmpty() || role.contains(Qt::DisplayRole)) {
                    AktualizujSoucet();
                }
            });
    connect(model_, &ModelTabulky::znackyZmeneny, this, [this] {
        AktualizujKontroly();
        UkazDuvodBunky();
    });
    PripojDenik();
    // Rows put in or taken out, by a step or its undoing: the counter and the total follow.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model_, signal, this, [this] {
            AktualizujPocitadlo();
            AktualizujSoucet();
        });
    }
    // Each edit of a cell is a step of the history; the keystrokes of one editing are one.
    model_->PresmerujUpravy([this](std::size_t radek, int pole, std::string text) {
        QWidget* editor = grid_->indexWidget(model_->index(static_cast<int>(radek), pole - 1));
        historie_->push(new PrikazBunky(*model_, radek, pole, std::move(text), editor,
                                        [this](std::size_t r, int s) { UkazBunku(r, s); }));
    });
    for (const Prikaz p : {Prikaz::OdebratRadky, Prikaz::Kopirovat, Prikaz::VlozitDoTabulky}) {
        grid_->addAction(Akce(p));
    }
    grid_->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ZobrazKontextoveMenu(grid_->viewport(), p); });
    radky->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(radky, &QWidget::customContextMenuRequested, this, [this, radky](const QPoint& p) {
        // A row's number chosen by the right button selects the row, unless it is selected.
        const int radek = radky->logicalIndexAt(p);
        if (radek >= 0 && !grid_->selectionModel()->isRowSelected(radek)) {
            grid_->selectRow(radek);
        }
        ZobrazKontextoveMenu(radky, p);
    });
    connect(datum_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        ulozeneSoubory_.clear(); // the files have another date
        model_->NastavDatumDavky(Datum{d.year(), d.month(), d.day()});
        AktualizujKontroly();
    });
    // The files saved are the batch's only while the table is as it was.
    connect(historie_, &QUndoStack::indexChanged, this, [this] { ulozeneSoubory_.clear(); });
}

void Thlavni::PripojDenik() {
    // The journal is asked once the typing pauses, not at each key.
    kontrolaDeniku_ = new QTimer(this);
    kontrolaDeniku_->setSingleShot(true);
    kontrolaDeniku_->setInterval(250);
    connect(kontrolaDeniku_, &QTimer::timeout, this,
            [this] { Bezpecne(this, [this] { ZkontrolujSDenikem(); }); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& role) {
                if (role.isEmpty() || role.contains(Qt::DisplayRole)) {
                    kontrolaDeniku_->start();
                }
            });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model_, signal, kontrolaDeniku_, qOverload<>(&QTimer::start));
    }
    connect(model_, &QAbstractItemModel::modelReset, kontrolaDeniku_, qOverload<>(&QTimer::start));
    connect(model_, &ModelTabulky::zaplacenoDriveZmeneno, this, [this] {
        AktualizujKontroly();
        UkazDuvodBunky();
    });
}

void Thlavni::FormCreate() {
    AktualizujTitulek();
    SlozkaProgramu = QCoreApplication::applicationDirPath();
    if (!SlozkaProgramu.isEmpty() && !SlozkaProgramu.endsWith(QLatin1Char('/'))) {
        SlozkaProgramu += QLatin1Char('/');
    }
    NactiFormatCislaZeSystemu();
    NactiNastaveni();
    banky_ = NactiSeznamBank(SlozkaProgramu.toStdString());
    model_->NastavSeznamBank(banky_.seznam);
    if (!banky_.poznamka.empty()) {
        dialogy().Zprava(this, QString::fromStdString(banky_.poznamka));
    }
    setAcceptDrops(true);

    NastavTabulku();
    PripojUdalosti();

    datum_->setDate(QDate::currentDate());
    castkaCelkem_->setText(QStringLiteral("Částka celkem: 0,00"));
    castkaCelkem_->adjustSize();
    AktualizujPocitadlo();
    AktualizujKontroly();
}

// Beside the program; on Windows in %APPDATA%\Halvek when the program's folder cannot be written.
QString Thlavni::CestaNastaveni() const {
    return QString::fromStdString(SlozkaNastaveniPro(SlozkaProgramu.toStdString())) +
           QString::fromUtf8(NazevSouboruNastaveni);
}

void Thlavni::NactiNastaveni() {
    // A file that cannot be read is reported; the program goes on with the defaults.
    Bezpecne(this, [this] {
        // The old file is read where it is when it cannot be renamed; the user is told why.
        const auto soubor = NajdiSouborNastaveni(SlozkaNastaveniPro(SlozkaProgramu.toStdString()));
        if (soubor.hlaseni) {
            dialogy().Zprava(this, QString::fromStdString(*soubor.hlaseni));
        }
        nastaveni = halvek::NactiNastaveni(soubor.cesta);
    });
    // The folder the file dialogs start in, kept in the settings file's own section; a file
    // that cannot be written just does not keep it.
    const std::string cesta = CestaNastaveni().toStdString();
    QString slozka;
    try {
        slozka = QString::fromStdString(
            IniSoubor::Otevri(cesta).CtiText(SekceOkna, "PosledniSlozka", std::string()));
    } catch (const std::exception&) {
    }
    NastavPosledniSlozku(slozka, [cesta](const QString& nova) {
        try {
            IniSoubor ini = IniSoubor::Otevri(cesta);
            ini.ZapisText(SekceOkna, "PosledniSlozka", nova.toStdString());
            ini.Uloz(cesta);
        } catch (const std::exception&) {
        }
    });
}

void Thlavni::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::LocaleChange) {
        NactiFormatCislaZeSystemu();
    }
    QMainWindow::changeEvent(udalost);
}

void Thlavni::AktualizujPocitadlo() {
    const int pocet = model_->rowCount();
    if (pocet < 1) {
        pocitadlo_->setText(QStringLiteral("0 z 0"));
        for (QToolButton* t : {naZacatek_, vzad_, vpred_, naKonec_}) {
            t->setEnabled(false);
        }
    } else {
        // r and R as the grid counts them: the title row is row 0.
        const int r = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 0;
        const int R = pocet + 1;
        const bool zpet = r > 1 && R > 2;
        const bool dopredu = r + 1 < R && R > 2;
        naZacatek_->setEnabled(zpet);
        vzad_->setEnabled(zpet);
        vpred_->setEnabled(dopredu);
        naKonec_->setEnabled(dopredu);
        pocitadlo_->setText(QStringLiteral("%1 z %2").arg(r).arg(pocet));
    }
    for (const Prikaz p : {Prikaz::OdebratRadky, Prikaz::Kopirovat}) {
        Akce(p)->setEnabled(pocet > 0);
    }
    pocitadlo_->adjustSize();
    RozmistiPopisky();
}

// The labels keep their places unless a long text ("1000000 z 1000000") would run into the
// next one; then the next moves right.
void Thlavni::RozmistiPopisky() {
    constexpr int Mezera = 12;
    castkaCelkem_->move(std::max(272, pocitadlo_->geometry().right() + Mezera), 13);
    kontroly_->move(std::max(520, castkaCelkem_->geometry().right() + Mezera), 13);
}

void Thlavni::AktualizujSoucet() {
    castkaCelkem_->setText(QStringLiteral("Částka celkem: ") +
                           QString::fromStdString(FormatujSoucet(model_->Soucet())));
    castkaCelkem_->adjustSize();
    RozmistiPopisky();
}

void Thlavni::AktualizujKontroly() {
    // The due date is checked as the export checks it, and marked where it is chosen.
    const QDate d = datum_->date();
    const Datum splatnost{d.year(), d.month(), d.day()};
    std::size_t chybyData = 0;
    QStringList proc;
    if (const auto chyba = ChybaSplatnosti(splatnost)) {
        ++chybyData;
        proc << QString::fromStdString(chyba->duvod);
    }
    const std::vector<Nalez> upozorneni =
        UpozorneniSplatnosti(splatnost, Dnes(), nastaveni.DruhDat);
    for (const Nalez& n : upozorneni) {
        QString text = QString::fromStdString(n.duvod);
        text[0] = text[0].toUpper();
        proc << text;
    }
    datum_->setStyleSheet(proc.isEmpty()
                              ? QString()
                              : QStringLiteral("QDateEdit { background: %1; }")
                                    .arg((chybyData ? BarvaChyby : BarvaUpozorneni).name()));
    datum_->setToolTip(proc.join(QLatin1Char('\n')));
    // The settings are counted from the start: a first run without the client's account says
    // so before the export does.
    std::size_t chybyNastaveni = 0;
    std::size_t upozorneniNastaveni = 0;
    QStringList nastaveniProc;
    for (const NalezNastaveni& n : ZkontrolujNastaveni(nastaveni)) {
        const bool chyba = n.nalez.zavaznost == Zavaznost::Chyba;
        chybyNastaveni += chyba;
        upozorneniNastaveni += !chyba;
        QString text = QString::fromStdString(chyba ? n.nalez.veta : n.nalez.duvod);
        text[0] = text[0].toUpper();
        nastaveniProc << text;
    }
    problemyNastaveni_ = !nastaveniProc.isEmpty();
    const ZnackyTabulky& z = model_->Znacky();
    const std::size_t poSplatnosti = model_->RadkyPoSplatnosti().size();
    if (poSplatnosti > 0) {
        proc << QStringLiteral("Faktury po splatnosti: %1").arg(poSplatnosti);
    }
    const std::size_t zaplaceno = model_->PocetZaplacenoDrive();
    if (zaplaceno > 0) {
        proc << QStringLiteral("Zaplaceno už dříve (deník dávek): %1").arg(zaplaceno);
    }
    if (poznamkaDeniku_) {
        proc << QString::fromStdString(*poznamkaDeniku_);
    }
    kontroly_->setVisible(model_->rowCount() > 0 || problemyNastaveni_);
    kontroly_->setText(QString::fromStdString(PopisPoctu(
        z.PocetChyb() + chybyData + chybyNastaveni,
        z.PocetUpozorneni() + upozorneni.size() + upozorneniNastaveni + poSplatnosti + zaplaceno)));
    QStringList tip = nastaveniProc + proc;
    tip << (z.PocetChyb() + z.PocetUpozorneni() + poSplatnosti + zaplaceno > 0 ||
                    !problemyNastaveni_
                ? QStringLiteral("Přejít na další označený záznam (F8)")
                : QStringLiteral("Klepnutím otevřete Nastavení."));
    kontroly_->setToolTip(tip.join(QLatin1Char('\n')));
    kontroly_->adjustSize();
}

void Thlavni::UkazDuvodBunky() {
    const QModelIndex i = grid_->currentIndex();
    const Znacka z = i.isValid()
                         ? model_->ZnackaBunky(static_cast<std::size_t>(i.row()), i.column() + 1)
                         : Znacka::Zadna;
    if (z == Znacka::Zadna) {
        duvodBunky_->hide();
        duvodBunky_->clear();
        return;
    }
    const QString text =
        QStringLiteral("Záznam %1, %2: %3")
            .arg(i.row() + 1)
            .arg(QString::fromUtf8(NazevPole(i.column() + 1)),
                 i.data(Qt::ToolTipRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    duvodBunky_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; }").arg(BarvaZnacky(z).name()));
    duvodBunky_->setText(text);
    duvodBunky_->setAccessibleDescription(text);
    duvodBunky_->show();
}

void Thlavni::PrejdiNaDalsiOznaceny() {
    const long aktualni = grid_->currentIndex().row();
    long radek = model_->Znacky().DalsiOznaceny(aktualni);
    // An order of an overdue invoice is marked too: the nearer of the two after the current.
    const long pocet = model_->rowCount();
    auto vzdalenost = [&](long r) { return ((r - aktualni) % pocet + pocet) % pocet; };
    std::vector<std::size_t> dalsi = model_->RadkyPoSplatnosti();
    const std::vector<std::size_t> zaplaceno = model_->RadkyZaplacenoDrive();
    dalsi.insert(dalsi.end(), zaplaceno.begin(), zaplaceno.end());
    for (const std::size_t r : dalsi) {
        const long jiny = static_cast<long>(r);
        if (jiny != aktualni &&
            (radek < 0 || radek == aktualni || vzdalenost(jiny) < vzdalenost(radek))) {
            radek = jiny;
        }
    }
    if (radek < 0) {
        return;
    }
    // The marked cell itself, the first of the row's, so the user can type the fix at once.
    int sloupec = -1;
    for (int pole = 1; pole <= PocetPoli && sloupec < 0; ++pole) {
        if (model_->ZnackaBunky(static_cast<std::size_t>(radek), pole) != Znacka::Zadna) {
            sloupec = pole - 1;
        }
    }
    if (sloupec < 0) {
        NastavRadek(static_cast<int>(radek));
    } else {
        grid_->setCurrentIndex(model_->index(static_cast<int>(radek), sloupec));
    }
    grid_->scrollTo(grid_->currentIndex());
}

bool Thlavni::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == kontroly_ && udalost->type() == QEvent::MouseButtonRelease) {
        // Only the settings have problems: they are mended there.
        const ZnackyTabulky& z = model_->Znacky();
        if (z.PocetChyb() + z.PocetUpozorneni() + model_->PocetZaplacenoDrive() == 0 &&
            model_->RadkyPoSplatnosti().empty() && problemyNastaveni_) {
            Bezpecne(this, [this] { Akce_NastaveniExecute(); });
        } else {
            PrejdiNaDalsiOznaceny();
        }
        return true;
    }
    // Shift+Space selects the current row, as in a spreadsheet; Space alone starts typing.
    // (Delete on the grid is the action's: it takes out the rows of the selected cells.)
    if (objekt == grid_ && udalost->type() == QEvent::KeyPress) {
        const auto* klavesa = static_cast<QKeyEvent*>(udalost);
        if (klavesa->key() == Qt::Key_Space &&
            (klavesa->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
            grid_->currentIndex().isValid()) {
            grid_->selectionModel()->select(grid_->currentIndex(),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
            return true;
        }
    }
    return QMainWindow::eventFilter(objekt, udalost);
}

namespace {

// One local file, or several that are invoices or folders of them.
bool PrijatelneSoubory(const QList<QUrl>& adresy) {
    if (adresy.isEmpty() ||
        !std::all_of(adresy.begin(), adresy.end(), [](const QUrl& u) { return u.isLocalFile(); })) {
        return false;
    }
    return adresy.size() == 1 || std::all_of(adresy.begin(), adresy.end(), [](const QUrl& u) {
               const QString cesta = u.toLocalFile();
               return QFileInfo(cesta).isDir() ||
                      FormatPodlePripony(cesta.toStdString()) == FormatVstupu::Isdoc;
           });
}

} // namespace

void Thlavni::dragEnterEvent(QDragEnterEvent* udalost) {
    const QMimeData* data = udalost->mimeData();
    if ((data->hasUrls() && PrijatelneSoubory(data->urls())) ||
        (!data->hasUrls() && data->hasText())) {
        udalost->acceptProposedAction();
    }
}

void Thlavni::dropEvent(QDropEvent* udalost) {
    const QMimeData* data = udalost->mimeData();
    if (data->hasUrls()) {
        const QList<QUrl> adresy = data->urls();
        if (!PrijatelneSoubory(adresy)) {
            return;
        }
        udalost->acceptProposedAction();
        // Several files or a folder: received invoices, each read on its own.
        if (adresy.size() > 1 || QFileInfo(adresy.first().toLocalFile()).isDir()) {
            QStringList cesty;
            for (const QUrl& u : adresy) {
                cesty << u.toLocalFile();
            }
            Bezpecne(this, [&] { NactiFaktury(cesty); });
            return;
        }
        const QString cesta = adresy.first().toLocalFile();
        // The reader the open dialog's entry of the extension would choose.
        const int filtr = FiltrFormatu(FormatPodlePripony(cesta.toStdString()), cesta);
        Bezpecne(this, [&] { NactiSoubor(cesta, filtr); });
        return;
    }
    if (data->hasText()) {
        udalost->acceptProposedAction();
        const std::string text = data->text().toStdString();
        Bezpecne(this, [&] { VlozTextSchranky(text); });
    }
}

void Thlavni::NastavRadek(int radek) {
    if (radek < 0 || radek >= model_->rowCount()) {
        return;
    }
    const int sloupec = std::max(grid_->currentIndex().column(), 0);
    grid_->setCurrentIndex(model_->index(radek, sloupec));
}

void Thlavni::PripojRadky(TabulkaPrikazu&& nove) {
    const bool bylaPrazdna = model_->rowCount() == 0;
    model_->PripojRadky(std::move(nove));
    if (bylaPrazdna && model_->rowCount() > 0) {
        NastavRadek(0);
    }
}

void Thlavni::NactiSoubor(const QString& cesta, int filtr) {
    NactiSouborJako(cesta, filtr, true);
}

namespace {

QString ZpravaNeznamehoTypu(const QString& cesta) {
    return QStringLiteral("Soubor „%1“ nebyl načten: v dialogu nebyl vybrán žádný ze známých typů "
                          "souborů (Dokument XML, Dokument JSON, Dokument CSV, Faktura ISDOC, "
                          "Soubor ABO, Faktura PDF).")
        .arg(QDir::toNativeSeparators(cesta));
}

// What reading invoices has to say: the error that stopped it, the invoices that gave no order,
// the warnings, or that there was nothing to pay.
QStringList ZpravyFaktur(const DavkaFaktur& davka, const std::optional<std::string>& chyba) {
    QStringList zpravy;
    if (chyba) {
        zpravy << QString::fromStdString(*chyba);
    }
    if (!davka.odmitnute.empty()) {
        zpravy << QStringLiteral("Tyto faktury příkaz nedaly:");
        for (const std::string& o : davka.odmitnute) {
            zpravy << QString::fromStdString(o);
        }
    }
    if (!davka.upozorneni.empty()) {
        zpravy << QStringLiteral("Upozornění:");
        for (const std::string& u : davka.upozorneni) {
            zpravy << QString::fromStdString(u);
        }
    }
    if (!chyba && davka.prikazu == 0 && davka.odmitnute.empty()) {
        zpravy << QStringLiteral("Vybrané soubory neobsahují žádnou fakturu k zaplacení.");
    }
    return zpravy;
}

// Each order's invoice: its file, due date, number and who issued it.
std::vector<std::optional<ModelTabulky::Faktura>> SplatnostiFaktur(const DavkaFaktur& davka) {
    std::vector<std::optional<ModelTabulky::Faktura>> splatnosti;
    for (const DavkaFaktur::Faktura& f : davka.faktury) {
        splatnosti.push_back(ModelTabulky::Faktura{
            QFileInfo(QString::fromStdString(f.soubor)).fileName().toStdString(), f.splatnost,
            f.cislo, f.prijemce});
    }
    return splatnosti;
}

} // namespace

void Thlavni::ZacniNovouTabulku() {
    // The opened file is where the history starts.
    statusBar()->clearMessage();
    ulozeneSoubory_.clear();
    historie_->clear();
    model_->Vycisti();
}

void Thlavni::NactiSouborJako(const QString& cesta, int filtr, bool zeptatSe) {
    if (filtr < 0 || filtr >= FiltryOtevreni.size()) {
        // No reader would run: the orders in the table stay.
        dialogy().Zprava(this, ZpravaNeznamehoTypu(cesta));
        AktualizujPocitadlo();
        AktualizujSoucet();
        return;
    }
    if (FormatyFiltru[filtr] == FormatVstupu::Isdoc) {
        NactiFaktury({cesta}, zeptatSe);
        return;
    }
    if (zeptatSe && !MuzeNahradit()) {
        return;
    }
    const std::string zdroj = cesta.toStdString();
    TabulkaPrikazu nove;
    NactenaDavka davka;
    std::optional<std::string> chyba;
    {
        CekaciKurzor kurzor;
        try {
            // A bank file read back brings its due date, and is compared with the settings.
            davka = NactiDavku({{zdroj}, FormatyFiltru[filtr], std::nullopt}, nastaveni.CisloUctu,
                               Dnes(), nove);
        } catch (const std::exception& e) {
            chyba = TextChyby(e);
        }
    }
    const std::optional<std::string>& hlaseni = davka.hlaseni;
    const std::optional<Datum>& splatnost = davka.splatnost;
    if (nove.JePrazdna()) {
        // Nothing read: the table stays as it was, and the user hears why.
        NicNenacteno(cesta, filtr, chyba ? chyba : hlaseni);
        AktualizujPocitadlo();
        AktualizujSoucet();
        return;
    }
    ZacniNovouTabulku();
    dokument_->ZeSouboru(zdroj, std::move(davka.souborABO));
    if (splatnost) {
        datum_->setDate(QDate(splatnost->rok, splatnost->mesic, splatnost->den));
    }
    {
        CekaciKurzor kurzor;
        // Rows read before an error stay.
        PripojRadky(std::move(nove));
    }
    grid_->setFocus();
    if (hlaseni) {
        dialogy().Zprava(this, QString::fromStdString(*hlaseni));
    }
    AktualizujPocitadlo();
    AktualizujSoucet();
    if (chyba) {
        dialogy().Zprava(this, QString::fromStdString(*chyba));
    }
}

void Thlavni::NicNenacteno(const QString& cesta, int filtr,
                           const std::optional<std::string>& proc) {
    const QString soubor = QDir::toNativeSeparators(cesta);
    QString text = proc ? QString::fromStdString(*proc)
                        : QStringLiteral("Soubor „%1“ neobsahuje jako %2 žádný příkaz.")
                              .arg(soubor, FiltryOtevreni[filtr].popis);
    text += QStringLiteral(" Tabulka zůstala beze změny.");
    // A file of another known type, chosen under the wrong entry: offered as that.
    const std::optional<FormatVstupu> format = FormatPodleObsahu(cesta.toStdString());
    const int jinyFiltr = format ? FiltrFormatu(*format, cesta) : -1;
    if (jinyFiltr < 0 || jinyFiltr >= FiltryOtevreni.size() || jinyFiltr == filtr ||
        (FormatyFiltru[jinyFiltr] == FormatVstupu::Isdoc &&
         FormatyFiltru[filtr] == FormatVstupu::Isdoc)) {
        dialogy().Zprava(this, text);
        return;
    }
    const QString popis = FiltryOtevreni[jinyFiltr].popis;
    text += QStringLiteral("\n\nPodle obsahu jde o typ „%1“. Načíst soubor jako %1?").arg(popis);
    if (dialogy().Otazka(this, text,
                         {QStringLiteral("Načíst jako %1").arg(popis), QStringLiteral("Zrušit")}) ==
        0) {
        // The user has already answered for the work not saved.
        NactiSouborJako(cesta, jinyFiltr, false);
    }
}

void Thlavni::NactiFaktury(const QStringList& vstupy, bool zeptatSe) {
    if (zeptatSe && !MuzeNahradit()) {
        return;
    }
    std::vector<std::string> cesty;
    for (const QString& v : vstupy) {
        cesty.push_back(v.toStdString());
    }
    datum_->interpretText();
    const QDate d = datum_->date();
    // Each invoice on its own: one that cannot be paid is named, the others are read.
    NacteneFaktury nactene =
        NactiFakturyVPozadi(this, std::move(cesty), nastaveni.CisloUctu,
                            Datum{d.year(), d.month(), d.day()}, prodlevaPrubehu);
    if (nactene.davka.zastaveno) {
        statusBar()->showMessage(
            QStringLiteral("Načítání faktur bylo zastaveno; tabulka zůstala beze změny."));
        AktualizujPocitadlo();
        AktualizujSoucet();
        return;
    }
    TabulkaPrikazu& nove = nactene.nove;
    const DavkaFaktur& davka = nactene.davka;
    const std::optional<std::string>& chyba = nactene.chyba;
    std::vector<std::string> faktury = std::move(nactene.soubory); // an export may not replace them
    const QStringList zpravy = ZpravyFaktur(davka, chyba);
    if (nove.JePrazdna()) {
        // Nothing read: the table stays as it was. One file may be of another type.
        if (vstupy.size() == 1 && !QFileInfo(vstupy.first()).isDir()) {
            NicNenacteno(vstupy.first(), FiltrFaktury(vstupy.first()),
                         std::optional<std::string>(zpravy.join(QLatin1Char('\n')).toStdString()));
        } else {
            dialogy().Zprava(this, zpravy.join(QLatin1Char('\n')) +
                                       QStringLiteral(" Tabulka zůstala beze změny."));
        }
        AktualizujPocitadlo();
        AktualizujSoucet();
        return;
    }
    ZacniNovouTabulku();
    dokument_->ZFaktur(std::move(faktury));
    {
        CekaciKurzor kurzor;
        PripojRadky(std::move(nove));
        // Each order knows its invoice's due date: one overdue on the batch's date is marked.
        model_->PridejFaktury(model_->Tabulka(), 0, SplatnostiFaktur(davka));
    }
    grid_->setFocus();
    AktualizujPocitadlo();
    AktualizujSoucet();
    if (!zpravy.isEmpty()) {
        dialogy().Zprava(this, zpravy.join(QLatin1Char('\n')));
    }
}

std::optional<std::string> Thlavni::VlozRadkyNa(std::size_t kam,
                                                const std::vector<std::string_view>& radky) {
    CekaciKurzor kurzor;
    TabulkaPrikazu nove;
    std::optional<std::string> chyba;
    try {
        halvek::VlozRadky(nove, radky);
    } catch (const std::exception& e) {
        chyba = TextChyby(e); // the rows before the line refused stay
    }
    VlozRadkyJakoKrok(kam, std::move(nove), QStringLiteral("Vložení řádků"));
    return chyba;
}

void Thlavni::VlozRadky(const std::vector<std::string_view>& radky) {
    const bool bylaPrazdna = model_->rowCount() == 0;
    const auto chyba = VlozRadkyNa(static_cast<std::size_t>(model_->rowCount()), radky);
    if (bylaPrazdna && model_->rowCount() > 0) {
        NastavRadek(0);
    }
    AktualizujPocitadlo();
    AktualizujSoucet();
    if (chyba) {
        dialogy().Zprava(this, QString::fromStdString(*chyba));
    }
}

void Thlavni::Akce_OtevritExecute() {
    DotazNaSoubor dotaz;
    dotaz.titulek = QStringLiteral("Vyberte soubor ...");
    dotaz.filtry = FiltryOtevreni;
    dotaz.vybranyFiltr = 0;
    dotaz.vice = true; // invoices come several at a time
    const auto vyber = VyberKOtevreni(this, dotaz);
    if (vyber) {
        if (vyber->cesty.size() > 1) {
            // Invoices chosen under another entry (the dialog opens on XML) are read as such.
            if ((vyber->filtr < 0 || FormatyFiltru[vyber->filtr] != FormatVstupu::Isdoc) &&
                !VsechnyFaktury(vyber->cesty)) {
                dialogy().Zprava(this, QStringLiteral("Víc souborů najednou lze otevřít jen "
                                                      "u faktur (ISDOC, PDF). Vyberte jeden "
                                                      "soubor."));
                return;
            }
            NactiFaktury(vyber->cesty);
            return;
        }
        NactiSoubor(vyber->cesta, vyber->filtr);
        return;
    }
    AktualizujPocitadlo();
    AktualizujSoucet();
}

void Thlavni::Akce_VlozitZeSchrankyExecute() {
    if (VlozQRPlatbu(static_cast<std::size_t>(model_->rowCount()))) {
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        dialogy().Zprava(this, QStringLiteral("Schránka neobsahuje text!"));
        return;
    }
    VlozTextSchranky(data->text().toStdString());
}

void Thlavni::VlozTextSchranky(const std::string& text) {
    const auto radky = RozdelNaRadky(text);
    if (radky.empty()) {
        dialogy().Zprava(this, QStringLiteral("Obsah schránky obsahuje žádný záznam nebo "
                                              "neodpovídá požadované struktuře."));
        return;
    }
    const int predtim = model_->rowCount();
    VlozRadky(radky);
    if (model_->rowCount() > 0) {
        grid_->setFocus(); // Enter on the button would paste the same rows again
    }
    // Said where the user looks after a paste, without a box to close.
    const int vlozeno = model_->rowCount() - predtim;
    QString zprava =
        QStringLiteral("Vloženo: %1.")
            .arg(QString::fromStdString(PocetSlovy(static_cast<std::uint64_t>(std::max(vlozeno, 0)),
                                                   "příkaz", "příkazy", "příkazů")));
    if (PrvniRadekJeZahlavi(radky)) {
        zprava += QStringLiteral(" První řádek byl záhlaví sloupců a přeskočil se.");
    }
    statusBar()->showMessage(zprava);
}

void Thlavni::VlozRadkyJakoKrok(std::size_t kam, TabulkaPrikazu&& nove, const QString& popis) {
    if (nove.JePrazdna()) {
        return;
    }
    UkonciUpravuBunky();
    historie_->push(new PrikazVlozeni(
        *model_, kam, std::move(nove), [this](std::size_t r, int s) { UkazBunku(r, s); }, popis));
}

void Thlavni::UkazBunku(std::size_t radek, int sloupec) {
    if (radek >= static_cast<std::size_t>(model_->rowCount())) {
        return;
    }
    const int s = sloupec >= 0 ? sloupec : std::max(grid_->currentIndex().column(), 0);
    // The cell alone selected, whatever keys are held (Ctrl of Ctrl+Z would toggle it).
    grid_->selectionModel()->setCurrentIndex(model_->index(static_cast<int>(radek), s),
                                             QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(grid_->currentIndex());
}

void Thlavni::UkonciUpravuBunky() {
    // The editor has handed over every keystroke; closing it only ends the editing.
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex())) {
        emit grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void Thlavni::ZobrazKontextoveMenu(QWidget* kde, const QPoint& pozice) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Menu_Tabulka"));
    menu.addAction(Akce(Prikaz::Zpet));
    menu.addAction(Akce(Prikaz::Znovu));
    menu.addSeparator();
    menu.addAction(Akce(Prikaz::Kopirovat));
    menu.addAction(Akce(Prikaz::VlozitDoTabulky));
    menu.addSeparator();
    menu.addAction(Akce(Prikaz::PridatRadek));
    menu.addAction(Akce(Prikaz::OdebratRadky));
    menu.exec(kde->mapToGlobal(pozice));
}

void Thlavni::Akce_ZpetExecute() {
    UkonciUpravuBunky();
    CekaciKurzor kurzor;
    historie_->undo();
}

void Thlavni::Akce_ZnovuExecute() {
    UkonciUpravuBunky();
    CekaciKurzor kurzor;
    historie_->redo();
}

void Thlavni::Akce_OdebratRadkyExecute() {
    std::vector<ModelTabulky::Usek> useky = VybraneUseky(grid_);
    if (useky.empty()) {
        return;
    }
    UkonciUpravuBunky();
    const std::size_t prvni = useky.front().od;
    {
        CekaciKurzor kurzor;
        historie_->push(new PrikazOdebrani(*model_, std::move(useky),
                                           [this](std::size_t r, int s) { UkazBunku(r, s); }));
    }
    // The row that came up into the place of the first one taken out, or the new last.
    if (model_->rowCount() > 0) {
        UkazBunku(std::min(prvni, static_cast<std::size_t>(model_->rowCount() - 1)), -1);
    }
}

void Thlavni::Akce_PridatRadekExecute() {
    const QModelIndex aktualni = grid_->currentIndex();
    const std::size_t kam = aktualni.isValid() ? static_cast<std::size_t>(aktualni.row()) + 1
                                               : static_cast<std::size_t>(model_->rowCount());
    TabulkaPrikazu prazdny;
    prazdny.PridejRadek();
    VlozRadkyJakoKrok(kam, std::move(prazdny), QStringLiteral("Přidání řádku"));
    // The first cell as the columns are shown, ready for typing.
    UkazBunku(kam, grid_->horizontalHeader()->logicalIndex(0));
    grid_->setFocus();
}

void Thlavni::Akce_KopirovatExecute() {
    QItemSelection vyber = grid_->selectionModel()->selection();
    if (vyber.isEmpty()) {
        if (!grid_->currentIndex().isValid()) {
            return;
        }
        vyber.select(grid_->currentIndex(), grid_->currentIndex());
    }
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(TextVyberu(model_->Tabulka(), vyber)));
}

namespace {

// The picture as RGB32, what is transparent white: a code copied from a web page is often dark
// modules on nothing, which dropping the alpha would make all dark.
QImage ObrazekBezPruhlednosti(const QImage& obrazek) {
    if (obrazek.isNull() || !obrazek.hasAlphaChannel()) {
        return obrazek.convertToFormat(QImage::Format_RGB32);
    }
    QImage bily(obrazek.size(), QImage::Format_RGB32);
    bily.fill(Qt::white);
    QPainter malir(&bily);
    malir.drawImage(0, 0, obrazek);
    return bily;
}

} // namespace

bool Thlavni::VlozQRPlatbu(std::size_t kam) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        return false;
    }
    FakturaISDOC f;
    try {
        if (data->hasText()) {
            const std::string text = data->text().toStdString();
            if (!JeQRPlatba(text)) {
                return false; // rows of orders, or a cell's value
            }
            f = FakturaZQRPlatby(text, "QR kód ve schránce");
        } else if (data->hasImage()) {
            // A spreadsheet puts a picture of the cells beside their text: only a picture alone
            // is searched for a code.
            const QImage obrazek = ObrazekBezPruhlednosti(qvariant_cast<QImage>(data->imageData()));
            if (obrazek.isNull()) {
                dialogy().Zprava(this, QStringLiteral("Obrázek ve schránce nelze přečíst."));
                return true;
            }
            CekaciKurzor kurzor;
            // RGB32 is blue, green, red and an unused byte on the little-endian machines the
            // program runs on.
            f = FakturaZObrazku(Obrazek{obrazek.constBits(), obrazek.width(), obrazek.height(),
                                        Obrazek::Format::Bgrx, obrazek.bytesPerLine()},
                                "Obrázek ve schránce");
        } else {
            return false;
        }
    } catch (const std::exception& e) {
        dialogy().Zprava(this, QString::fromStdString(TextChyby(e)) +
                                   QStringLiteral(" Tabulka zůstala beze změny."));
        return true;
    }
    TabulkaPrikazu nove;
    const std::optional<std::string> upozorneni = PridejFakturu(nove, f);
    // The invoice's due date kept beside its order, as for an invoice opened.
    std::vector<std::optional<ModelTabulky::Faktura>> splatnosti;
    for (const PrikazFaktury& p : f.prikazy) {
        splatnosti.push_back(ModelTabulky::Faktura{p.prijemce.empty() ? "ze schránky" : p.prijemce,
                                                   p.splatnost, p.cislo, p.prijemce});
    }
    VlozRadkyJakoKrok(kam, std::move(nove), QStringLiteral("Vložení QR platby"));
    model_->PridejFaktury(model_->Tabulka(), kam, splatnosti);
    UkazBunku(kam, -1);
    grid_->setFocus();
    AktualizujPocitadlo();
    AktualizujSoucet();
    statusBar()->showMessage(QStringLiteral("Vložen příkaz z QR kódu platby."));
    if (upozorneni) {
        dialogy().Zprava(this, QString::fromStdString(*upozorneni));
    }
    return true;
}

void Thlavni::Akce_VlozitDoTabulkyExecute() {
    const QModelIndex aktualni = grid_->currentIndex();
    // A payment code goes in as an order at the current row, as whole orders pasted do.
    if (VlozQRPlatbu(aktualni.isValid() ? static_cast<std::size_t>(aktualni.row())
                                        : static_cast<std::size_t>(model_->rowCount()))) {
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        dialogy().Zprava(this, QStringLiteral("Schránka neobsahuje text!"));
        return;
    }
    const std::string text = data->text().toStdString();
    if (aktualni.isValid()) {
        if (std::optional<std::string> hodnota = JedinaHodnota(text)) {
            // One value into the cell; an amount read as every import reads it.
            const int pole = aktualni.column() + 1;
            if (pole == PoleCastka) {
                *hodnota = UpravCastkuZeZdroje(*hodnota);
            }
            const auto radek = static_cast<std::size_t>(aktualni.row());
            if (model_->Tabulka().Pole(radek, pole) != *hodnota) {
                UkonciUpravuBunky();
                historie_->push(new PrikazBunky(*model_, radek, pole, std::move(*hodnota), nullptr,
                                                [this](std::size_t r, int s) { UkazBunku(r, s); }));
            }
            return;
        }
    }
    // Several cells: whole orders, read as a pasted file is, put in at the current row.
    const auto radky = RozdelNaRadky(text);
    if (radky.empty()) {
        dialogy().Zprava(this, QStringLiteral("Obsah schránky obsahuje žádný záznam nebo "
                                              "neodpovídá požadované struktuře."));
        return;
    }
    const std::size_t kam = aktualni.isValid() ? static_cast<std::size_t>(aktualni.row())
                                               : static_cast<std::size_t>(model_->rowCount());
    const auto chyba = VlozRadkyNa(kam, radky);
    UkazBunku(kam, -1);
    if (chyba) {
        dialogy().Zprava(this, QString::fromStdString(*chyba));
    }
}

void Thlavni::AktualizujTitulek() {
    setWindowTitle(dokument_ ? dokument_->Titulek() : QStringLiteral("Halvek"));
}

std::vector<CtenyNeprepsat> Thlavni::ChraneneSoubory() const {
    return {{CestaNastaveni().toStdString(), "souborem nastavení"},
            {SlozkaProgramu.toStdString() + NazevSeznamuBank, "seznamem kódů bank"}};
}

void Thlavni::Akce_UlozitTabulkuExecute() {
    dokument_->UlozZnovu(ChraneneSoubory());
}

void Thlavni::Akce_UlozitTabulkuJakoExecute() {
    dokument_->UlozJako(ChraneneSoubory());
}

bool Thlavni::MuzeNahradit() {
    return dokument_->MuzeNahradit(ChraneneSoubory());
}

void Thlavni::showEvent(QShowEvent* udalost) {
    QMainWindow::showEvent(udalost);
    if (umisteno_) {
        return;
    }
    umisteno_ = true;
    UmistiNaObrazovku();
}

QMargins Thlavni::RamOkna() const {
    // As the window system knows it now; QWidget's frame geometry lags behind it.
    const QWindow* okno = windowHandle();
    return okno ? okno->frameMargins() : QMargins();
}

bool Thlavni::event(QEvent* udalost) {
    const bool vysledek = QMainWindow::event(udalost);
    // A window manager adds its frame (the title bar) after the first showing, and moves the
    // window for it: the place is found again with the frame counted, once this event is done
    // (a geometry set within it can reach the window manager before the frame is settled).
    if (umisteno_ &&
        (udalost->type() == QEvent::Move || udalost->type() == QEvent::Resize ||
         udalost->type() == QEvent::WindowActivate) &&
        RamOkna() != ramPriUmisteni_) {
        ramPriUmisteni_ = RamOkna();
        QMetaObject::invokeMethod(
            this, [this] { UmistiNaObrazovku(); }, Qt::QueuedConnection);
    }
    return vysledek;
}

void Thlavni::UmistiNaObrazovku() {
    // The design's place may run past a small screen (1366 × 768 with a taskbar): the window is
    // moved, and if need be made smaller, to lie within the area the screen leaves free, its
    // frame included.
    const QMargins ram = RamOkna();
    ramPriUmisteni_ = ram;
    const QScreen* obrazovka = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!obrazovka || isMaximized() || isFullScreen()) {
        return;
    }
    const QRect volne = obrazovka->availableGeometry().marginsRemoved(ram);
    // From the place the window was given at its first showing: while the window manager puts
    // its frame around the window, the window's place is the frame's corner for a moment.
    QRect g = chteneMisto_.isValid() ? QRect(chteneMisto_.topLeft(), size()) : geometry();
    g.setSize(g.size().boundedTo(volne.size()).expandedTo(minimumSize()));
    g.moveLeft(
        std::clamp(g.left(), volne.left(), std::max(volne.left(), volne.right() - g.width() + 1)));
    g.moveTop(
        std::clamp(g.top(), volne.top(), std::max(volne.top(), volne.bottom() - g.height() + 1)));
    chteneMisto_ = g;
    if (g != geometry()) {
        setGeometry(g);
    }
}

void Thlavni::closeEvent(QCloseEvent* udalost) {
    bool zavrit = true;
    Bezpecne(this, [&] { zavrit = MuzeNahradit(); });
    if (!zavrit) {
        udalost->ignore();
        return;
    }
    QMainWindow::closeEvent(udalost);
}

void Thlavni::Akce_KonecExecute() {
    close();
}

void Thlavni::Akce_NastaveniExecute() {
    Tnastaveni dialog(this);
    dialog.setWindowTitle(Akce(Prikaz::Nastaveni)->text());
    dialog.Napln(nastaveni);
    dialog.Tl_Ok->setEnabled(false);
    if (dialogy().ZobrazModalne(dialog) != QDialog::Accepted) {
        return;
    }
    nastaveni = dialog.Hodnoty();
    ulozeneSoubory_.clear();  // written with the settings as they were
    kontrolaDeniku_->start(); // the journal's place or its days may have changed
    AktualizujKontroly();     // collections may go less far ahead than payments
    // A failed save keeps the new values for this run; the file stays as it was.
    UlozNastaveni(CestaNastaveni().toStdString(), nastaveni);
}

PodkladExportu Thlavni::PodkladDavky() {
    datum_->interpretText(); // a date still being typed counts
    const QDate d = datum_->date();
    return {model_->Tabulka(),
            nastaveni,
            Datum{d.year(), d.month(), d.day()},
            banky_.seznam,
            dokument_->BankovniSoubor(),
            DenikOkna(),
            model_->ZdrojeRadku()};
}

void Thlavni::Akce_ExportABOExecute() {
    const PodkladExportu podklad = PodkladDavky();
    std::optional<Texportabo> okno;
    if (!ExportujDoNahledu(
            this, podklad, prodlevaPrubehu, [this] { Akce_NastaveniExecute(); },
            [&](NahledExportu&& nahled) { okno.emplace(nahled, podklad.splatnost, this); })) {
        return;
    }
    const TabulkaPrikazu& tabulka = podklad.tabulka;
    okno->cteneSoubory = CteneSoubory();
    okno->pocetPrikazu = tabulka.PocetRadku();
    okno->castkaCelkem = QString::fromStdString(FormatujSoucet(model_->Soucet()));
    okno->poUlozeni = [this](const QStringList& soubory, const QString& dale) {
        ZpravaSCestou(QStringLiteral("Uloženo: "), soubory.value(0), dale);
        ulozeneSoubory_ = soubory;
    };
    okno->mez = static_cast<std::size_t>(std::max(nastaveni.MaxPrikazuVSouboru, 0));
    if (okno->mez > 0 && tabulka.PocetRadku() > okno->mez) {
        // Every row passed the checks, so each has its amount for the file.
        for (std::size_t i = 0; i < tabulka.PocetRadku(); ++i) {
            std::int64_t h = 0;
            model_->Znacky().Halere(i, h);
            if (i % okno->mez == 0) {
                okno->halereCasti.push_back(0);
            }
            okno->halereCasti.back() += h;
        }
    }
    okno->ulozPoCastech = [podklad, mez = okno->mez](const std::string& cesta) {
        return UlozPoCastech(podklad, cesta, mez);
    };
    okno->zaznamenat = [podklad](const std::string& cesta, bool upraveno) {
        return ZaznamenejUlozeny(podklad, cesta, upraveno);
    };
    dialogy().ZobrazModalne(*okno);
    // A batch recorded is paid before now; a damaged journal may have been set aside.
    denik_.reset();
    kontrolaDeniku_->start();
}

std::vector<CtenyNeprepsat> Thlavni::CteneSoubory() const {
    return dokument_->CteneSoubory(ChraneneSoubory());
}

PodkladPrehledu Thlavni::PodkladTisku() {
    QStringList poSplatnosti;
    for (const std::size_t r : model_->RadkyPoSplatnosti()) {
        // As the summary lists the warnings: "záznam 2, …".
        poSplatnosti << QStringLiteral("záznam %1: %2")
                            .arg(r + 1)
                            .arg(QString::fromStdString(*model_->PoSplatnosti(r)));
    }
    QStringList soubory;
    for (const QString& s : ulozeneSoubory_) {
        soubory << QDir::toNativeSeparators(s);
    }
    return {PodkladDavky(), CteneSoubory(), poSplatnosti, soubory,
            [this] { Akce_NastaveniExecute(); }};
}

void Thlavni::Akce_TiskPrehleduExecute() {
    TiskniPrehled(this, PodkladTisku());
}

void Thlavni::Akce_PrehledPDFExecute() {
    const QString cesta = UlozPrehledPDF(this, PodkladTisku());
    if (!cesta.isEmpty()) {
        ZpravaSCestou(QStringLiteral("Přehled dávky je uložený v souboru „"), cesta,
                      QStringLiteral("“."));
    }
}

namespace {
// The journal the commands of the history and the statements work with; when there is none,
// the user is told why.
std::optional<VolbyDeniku> DenikProPrikaz(QWidget* rodic, const std::optional<VolbyDeniku>& d) {
    if (!d) {
        dialogy().Zprava(rodic, QStringLiteral("Deník dávek je vypnutý (HALVEK_DENIK=-)."));
    }
    return d;
}
} // namespace

void Thlavni::Akce_HistorieDavekExecute() {
    const auto denik = DenikProPrikaz(this, DenikOkna());
    if (!denik) {
        return;
    }
    Thistorie dialog(denik->cesta, this);
    dialog.otevrit = [this, cesta = denik->cesta](std::int64_t davka) {
        return OtevriDavku(cesta, davka);
    };
    dialogy().ZobrazModalne(dialog);
    // A record removed: its orders are no longer paid before.
    denik_.reset();
    kontrolaDeniku_->start();
}

bool Thlavni::OtevriDavku(const std::string& cestaDeniku, std::int64_t davka) {
    if (!MuzeNahradit()) {
        return false;
    }
    std::optional<PrikazyZDeniku> prikazy;
    {
        CekaciKurzor kurzor;
        prikazy = PrikazyDavky(cestaDeniku, davka);
    }
    if (!prikazy || prikazy->tabulka.JePrazdna()) {
        dialogy().Zprava(this, QStringLiteral("Dávka v deníku není nebo nemá žádný příkaz. "
                                              "Tabulka zůstala beze změny."));
        return false;
    }
    ZacniNovouTabulku();
    {
        CekaciKurzor kurzor;
        PripojRadky(std::move(prikazy->tabulka));
    }
    grid_->setFocus();
    statusBar()->showMessage(QStringLiteral("Otevřeny příkazy dávky z deníku dávek."));
    AktualizujPocitadlo();
    AktualizujSoucet();
    return true;
}

void Thlavni::Akce_SparovatSVypisemExecute() {
    const auto denik = DenikProPrikaz(this, DenikOkna());
    if (!denik) {
        return;
    }
    DotazNaSoubor dotaz;
    dotaz.titulek = QStringLiteral("Spárovat s výpisem z účtu");
    dotaz.filtry = {
        {QStringLiteral("Výpis z účtu"), QStringLiteral("*.gpc *.xml")},
        {QStringLiteral("Výpis GPC"), QStringLiteral("*.gpc")},
        {QStringLiteral("Výpis ČBA XML"), QStringLiteral("*.xml")},
        {QStringLiteral("Všechny soubory"), QStringLiteral("*")},
    };
    const auto vyber = VyberKOtevreni(this, dotaz);
    if (!vyber) {
        return;
    }
    std::optional<ParovaniVypisu> parovani;
    try {
        CekaciKurzor kurzor;
        parovani = SparujVypis(denik->cesta, vyber->cesta.toStdString());
    } catch (const std::exception& e) {
        dialogy().Zprava(this, QString::fromStdString(TextChyby(e)));
        return;
    }
    Tparovani dialog(std::move(*parovani), this);
    dialog.ctene = CteneSoubory();
    dialogy().ZobrazModalne(dialog);
}

void Thlavni::ZpravaSCestou(const QString& pred, const QString& cesta, const QString& po) {
    // Where the file went, and all that follows: a path too long for the bar loses its middle,
    // never the count and the total after it; the whole path is the bar's tip.
    const QString plna = QDir::toNativeSeparators(cesta);
    QStatusBar* lista = statusBar();
    const QFontMetrics miry = lista->fontMetrics();
    // The bar spans the window, laid out or not yet.
    const int misto = width() - 2 * miry.averageCharWidth() - 16 - miry.horizontalAdvance(pred) -
                      miry.horizontalAdvance(po);
    const QString jmeno = QFileInfo(cesta).fileName();
    const QString text =
        miry.elidedText(plna, Qt::ElideMiddle,
                        std::max(misto, miry.horizontalAdvance(QStringLiteral("…") + jmeno)));
    lista->showMessage(pred + text + po);
    lista->setToolTip(plna);
}

void Thlavni::Akce_DomovskaStrankaExecute() {
    OtevriURL(QStringLiteral(HALVEK_DOMOVSKA_STRANKA));
}

void Thlavni::Akce_OProgramuExecute() {
    ZobrazOProgramu(this, QStringLiteral("Halvek"), NactiCisloVerze());
}

} // namespace halvek::gui
