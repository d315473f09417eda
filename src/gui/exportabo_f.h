#pragma once

#include "bank_codes.h"
#include "date.h"
#include "export.h"
#include "order_table.h"
#include "settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QsciScintilla;

namespace halvek::gui {

// The export preview: the ABO lines in an editor the user may still change, and their save.
class Texportabo : public QDialog {
    Q_OBJECT

public:
    // Builds the preview once, from the settings, the date and the rows as they are now.
    // The batch's warnings are listed above the lines; bank codes are checked against `banky`,
    // or the built-in list.
    Texportabo(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& datum,
               QWidget* rodic = nullptr, const SeznamBank* banky = nullptr);

    // The editor's current lines, as they would be saved.
    std::vector<std::string> Radky() const;

    void Tl_UlozitABOClick();

    // Files the saved ABO file may not replace: the table's own file, the settings, the bank list.
    std::vector<CtenyNeprepsat> cteneSoubory;

    QPushButton* Tl_UlozitABO = nullptr;
    QPushButton* Tl_Storno = nullptr;
    QsciScintilla* SynEdit1 = nullptr;
    // Shown only when the batch has warnings.
    QListWidget* LB_Upozorneni = nullptr;

protected:
    void showEvent(QShowEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void FormCreate(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni);
    void OznacZmenu(int pozice, int typ, int pridanoRadku);

    Datum datum_;
    int znackaZmeny_ = 0;
    bool vycentrovano_ = false;
};

} // namespace halvek::gui
