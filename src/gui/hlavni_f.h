#pragma once

#include "core/batch/journal_batch.h"
#include "core/checks/bank_codes.h"
#include "core/files/settings.h"

#include <QMainWindow>
#include <QMargins>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QDateEdit;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;
class QUndoStack;

namespace halvek {
class DenikDavek;
class TabulkaPrikazu;
struct CtenyNeprepsat;
} // namespace halvek

namespace halvek::gui {

class DokumentTabulky;
class ModelTabulky;
struct PodkladExportu;
struct PodkladPrehledu;

// The main window: the order table with its counter, navigation and total, the date of the
// batch, the user's settings for the whole run, and every command.
class Thlavni : public QMainWindow {
    Q_OBJECT

public:
    explicit Thlavni(QWidget* rodic = nullptr);
    ~Thlavni() override;

    // The folder of the program, ending with "/"; the settings file lives there (on Windows,
    // when it cannot be written, in %APPDATA%\Halvek instead).
    QString SlozkaProgramu;
    // The settings values, loaded at start and replaced by the settings dialog.
    Nastaveni nastaveni;
    // How long, in ms, a big export runs before it shows its progress.
    int prodlevaPrubehu = 300;

    ModelTabulky& Model() const { return *model_; }
    QTableView* Grid1() const { return grid_; }
    QDateEdit* DT_Datum() const { return datum_; }
    QString CestaNastaveni() const;

    void AktualizujPocitadlo();
    void AktualizujSoucet();
    // The count of errors and warnings beside the counter.
    void AktualizujKontroly();
    // Shows why the current cell is marked, under the table; hides the line otherwise.
    void UkazDuvodBunky();
    // Moves the current row to the next row with a marked cell.
    void PrejdiNaDalsiOznaceny();
    // The bank codes the table is checked against.
    const SeznamBank& SeznamKoduBank() const { return banky_.seznam; }
    // The journal of exported batches the window checks against and records into; none when
    // HALVEK_DENIK is "-".
    std::optional<VolbyDeniku> DenikOkna() const;
    // Asks the journal which orders of the table were paid before and marks them; run a moment
    // after the table changes. The journal stays open between the questions.
    void ZkontrolujSDenikem();

    void Akce_OtevritExecute();
    void Akce_VlozitZeSchrankyExecute();
    void Akce_KonecExecute();
    void Akce_UlozitTabulkuExecute();
    void Akce_UlozitTabulkuJakoExecute();
    void Akce_NastaveniExecute();
    void Akce_ExportABOExecute();
    void Akce_DomovskaStrankaExecute();
    void Akce_OProgramuExecute();
    void Akce_ZpetExecute();
    void Akce_ZnovuExecute();
    void Akce_OdebratRadkyExecute();
    void Akce_PridatRadekExecute();
    void Akce_KopirovatExecute();
    void Akce_VlozitDoTabulkyExecute();
    void Akce_TiskPrehleduExecute();
    void Akce_PrehledPDFExecute();
    void Akce_HistorieDavekExecute();
    void Akce_SparovatSVypisemExecute();

    // The steps of the table since it was last opened, to undo and redo.
    QUndoStack& Historie() const { return *historie_; }

    // Replaces the orders by those of a file, read by the reader of the open dialog's entry
    // (0 XML, 1 JSON, 2 CSV). Another entry reads nothing, keeps the table and says so.
    // A file that gives no order leaves the table as it was; one recognisably of another type
    // is offered to be read as that.
    void NactiSoubor(const QString& cesta, int filtr);
    // Received invoices, files or folders of them, as a new table: an order from each.
    // `zeptatSe`: asks first when the table has changes not saved.
    void NactiFaktury(const QStringList& vstupy, bool zeptatSe = true);
    void VlozRadky(const std::vector<std::string_view>& radky);
    // Reads tab-separated lines as orders and puts them in at `kam` as one step; the message of
    // a line refused (the rows before it stay).
    std::optional<std::string> VlozRadkyNa(std::size_t kam,
                                           const std::vector<std::string_view>& radky);
    // Appends the orders of tab-separated text, as pasted or dropped.
    void VlozTextSchranky(const std::string& text);
    // A payment code on the clipboard, its text ("SPD*…") or a picture of it without a text, put
    // in at `kam` as an order in one step. False when the clipboard holds something else; a code
    // that gives no order is said.
    bool VlozQRPlatbu(std::size_t kam);

protected:
    void changeEvent(QEvent* udalost) override;
    void closeEvent(QCloseEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    bool event(QEvent* udalost) override;
    // The frame the window manager draws around the window; none until it has drawn it.
    virtual QMargins RamOkna() const;
    void dragEnterEvent(QDragEnterEvent* udalost) override;
    void dropEvent(QDropEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void FormCreate();
    // The table's look and keys.
    void NastavTabulku();
    // What follows the table, its marks, its history and the date.
    void PripojUdalosti();
    // The journal asked again whenever the table changes.
    void PripojDenik();
    void VytvorAkce();
    void VytvorMenu();
    void VytvorOvladaciPrvky();
    void NactiNastaveni();
    void PripojRadky(TabulkaPrikazu&& nove);
    void NactiSouborJako(const QString& cesta, int filtr, bool zeptatSe);
    // The table emptied for what was opened, its history and the batch's saved files forgotten.
    void ZacniNovouTabulku();
    // Says that the file gave no order, and why; offers another type the file is of.
    void NicNenacteno(const QString& cesta, int filtr, const std::optional<std::string>& proc);
    void NastavRadek(int radek);
    void RozmistiPopisky();
    // Puts the cursor on a cell; -1 keeps the column.
    void UkazBunku(std::size_t radek, int sloupec);
    // Closes the cell's editor, whose text the table has already, before the rows change.
    void UkonciUpravuBunky();
    void ZobrazKontextoveMenu(QWidget* kde, const QPoint& pozice);
    // Puts rows in at a place as one step of the history.
    void VlozRadkyJakoKrok(std::size_t kam, TabulkaPrikazu&& nove, const QString& popis);

    // The window's commands, each with its action: menus, buttons and keys reach them by this
    // type, never by name, so a name mistyped cannot be a missing action at run time.
    enum class Prikaz {
        Otevrit,
        VlozitZeSchranky,
        Konec,
        UlozitTabulku,
        UlozitTabulkuJako,
        Nastaveni,
        ExportABO,
        DomovskaStranka,
        OProgramu,
        Zpet,
        Znovu,
        PridatRadek,
        OdebratRadky,
        Kopirovat,
        VlozitDoTabulky,
        TiskPrehledu,
        PrehledPDF,
        HistorieDavek,
        SparovatSVypisem,
        Pocet
    };
    QAction* Akce(Prikaz p) const { return akce_[static_cast<std::size_t>(p)]; }
    std::array<QAction*, static_cast<std::size_t>(Prikaz::Pocet)> akce_{};
    // Files a written file may not replace: the table's own, the settings, the bank list.
    std::vector<CtenyNeprepsat> CteneSoubory() const;
    // The batch summary's table, settings and due date, the date still being typed counted.
    PodkladPrehledu PodkladTisku();
    // The table, settings, due date (the date still being typed counted), bank codes and bank
    // file of the batch as the export and the summary take it.
    PodkladExportu PodkladDavky();

    ModelTabulky* model_ = nullptr;
    QUndoStack* historie_ = nullptr;
    QTableView* grid_ = nullptr;
    QDateEdit* datum_ = nullptr;
    QLabel* pocitadlo_ = nullptr;
    QLabel* castkaCelkem_ = nullptr;
    QLabel* kontroly_ = nullptr;
    QLabel* duvodBunky_ = nullptr;
    bool problemyNastaveni_ = false;
    NactenySeznamBank banky_;
    DokumentTabulky* dokument_ = nullptr;
    QStringList ulozeneSoubory_; // the ABO files of the batch as it stands, for the summary
    bool umisteno_ = false;      // placed on the screen at its first showing
    QMargins ramPriUmisteni_;
    QRect chteneMisto_; // where the window was placed, its frame not counted
    void UmistiNaObrazovku();
    // What saving the table may not replace: the settings, the bank list.
    std::vector<CtenyNeprepsat> ChraneneSoubory() const;
    // Asks before work not saved is replaced; false when the user keeps it.
    bool MuzeNahradit();
    void AktualizujTitulek();
    // A message of the status bar naming a file written.
    void ZpravaSCestou(const QString& pred, const QString& cesta, const QString& po);
    QToolButton* naZacatek_ = nullptr;
    QToolButton* vzad_ = nullptr;
    QToolButton* vpred_ = nullptr;
    QToolButton* naKonec_ = nullptr;
    // The journal kept open for the checks of the table, and why it could not be read.
    std::unique_ptr<DenikDavek> denik_;
    std::optional<std::string> poznamkaDeniku_;
    QTimer* kontrolaDeniku_ = nullptr;
    // A recorded batch's orders as a new table, after the question on work not saved; false
    // when nothing was opened.
    bool OtevriDavku(const std::string& cestaDeniku, std::int64_t davka);
};

} // namespace halvek::gui
