#pragma once

#include "settings.h"

#include <QMainWindow>

#include <string_view>
#include <vector>

class QAction;
class QDateEdit;
class QLabel;
class QTableView;
class QToolButton;

namespace halvek {
class TabulkaPrikazu;
}

namespace halvek::gui {

class ModelTabulky;

// The main window: the order table with its counter, navigation and total, the date of the
// batch, the user's settings for the whole run, and every command.
class Thlavni : public QMainWindow {
    Q_OBJECT

public:
    explicit Thlavni(QWidget* rodic = nullptr);
    ~Thlavni() override;

    // The folder of the program, ending with "/"; the settings file lives there.
    QString SlozkaProgramu;
    // The settings values, loaded at start and replaced by the settings dialog.
    Nastaveni nastaveni;

    ModelTabulky& Model() const { return *model_; }
    QTableView* Grid1() const { return grid_; }
    QDateEdit* DT_Datum() const { return datum_; }
    QString CestaNastaveni() const;

    void AktualizujPocitadlo();
    void AktualizujSoucet();

    void Akce_OtevritExecute();
    void Akce_VlozitZeSchrankyExecute();
    void Akce_KonecExecute();
    void Akce_NastaveniExecute();
    void Akce_ExportABOExecute();
    void Akce_DomovskaStrankaExecute();
    void Akce_OProgramuExecute();

    // Replaces the orders by those of a file, read by the reader of the open dialog's entry
    // (0 XML, 1 JSON, 2 CSV). Another entry reads nothing, keeps the table and says so.
    void NactiSoubor(const QString& cesta, int filtr);
    void VlozRadky(const std::vector<std::string_view>& radky);

protected:
    void changeEvent(QEvent* udalost) override;

private:
    void FormCreate();
    void VytvorAkce();
    void VytvorMenu();
    void VytvorOvladaciPrvky();
    void NactiNastaveni();
    void PripojRadky(TabulkaPrikazu&& nove);
    void NastavRadek(int radek);

    QAction* Akce(const char* jmeno, const QString& text, const QString& ikona);

    ModelTabulky* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QDateEdit* datum_ = nullptr;
    QLabel* pocitadlo_ = nullptr;
    QLabel* castkaCelkem_ = nullptr;
    QToolButton* naZacatek_ = nullptr;
    QToolButton* vzad_ = nullptr;
    QToolButton* vpred_ = nullptr;
    QToolButton* naKonec_ = nullptr;
};

// The one main window, for the other windows.
extern Thlavni* hlavni;

} // namespace halvek::gui
