#pragma once

#include "date.h"
#include "order_table.h"
#include "settings.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QsciScintilla;

namespace halvek::gui {

// The export preview: the ABO lines in an editor the user may still change, and their save.
class Texportabo : public QDialog {
    Q_OBJECT

public:
    // Builds the preview once, from the settings, the date and the rows as they are now.
    Texportabo(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& datum,
               QWidget* rodic = nullptr);

    // The editor's current lines, as they would be saved.
    std::vector<std::string> Radky() const;

    void Tl_UlozitABOClick();

    QPushButton* Tl_UlozitABO = nullptr;
    QPushButton* Tl_Storno = nullptr;
    QsciScintilla* SynEdit1 = nullptr;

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
