#pragma once

#include "settings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace halvek::gui {

// The settings dialog: shows the values, validates nothing, and enables "Uložit" on the
// first change of anything.
class Tnastaveni : public QDialog {
    Q_OBJECT

public:
    explicit Tnastaveni(QWidget* rodic = nullptr);

    // A DruhDat other than 0 and 1 shows no kind chosen; the user picks one.
    void Napln(const Nastaveni& hodnoty);
    Nastaveni Hodnoty() const;

    void Ed_AdresaChange();

    QLineEdit* Ed_NazevBanky = nullptr;
    QLineEdit* Ed_Adresa = nullptr;
    QLineEdit* Ed_NazevKlienta = nullptr;
    QLineEdit* Ed_CisloKlienta = nullptr;
    QLineEdit* Ed_CisloUctu = nullptr;
    QLineEdit* Ed_SmerovyKod = nullptr;
    QButtonGroup* RG_DruhDat = nullptr;
    QCheckBox* ChB_ZpravaProPrijemce = nullptr;
    QCheckBox* ChB_ZpravaProOdesilatele = nullptr;
    // The most orders in one file: offers of the banks' services, or a number typed.
    QComboBox* CB_MaxPrikazuVSouboru = nullptr;
    // Which bank's rules the file follows for the bank code typed.
    QLabel* La_FormatSouboru = nullptr;
    QPushButton* Tl_Ok = nullptr;
    QPushButton* Tl_Storno = nullptr;

private:
    void UkazFormatSouboru();

    Nastaveni puvodni_; // as filled in

    void FormCreate();
    void NastavDruhDat(int index);
};

} // namespace halvek::gui
