#pragma once

#include "core/abo/export.h"
#include "core/text/date.h"

#include <QDialog>

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QTimer;
class QListWidget;
class QPushButton;
class QsciScintilla;

namespace halvek::gui {

// What the export made of a batch it refuses nothing of, for the preview.
struct NahledExportu {
    std::string bajty;                   // the file's bytes
    std::vector<std::string> upozorneni; // the first rows' warnings, then the batch's
    std::size_t radkovych = 0;           // how many of them are the rows'
    std::size_t vynechano = 0;           // the rows' warnings not among them
};

// What a save in several files did.
struct UlozeneCasti {
    std::size_t souboru = 0;
    // Why the batch was not recorded in the journal (the files stay saved).
    std::optional<std::string> zpravaDeniku;
};

// At most this many of the rows' warnings are listed; a line says how many more there are.
inline constexpr std::size_t NejvyseVypsanychUpozorneni = 1000;

// The export preview: the ABO lines in an editor the user may still change, and their save.
class Texportabo : public QDialog {
    Q_OBJECT

public:
    // Shows the file's bytes as its lines (code page 1250 read back: the letters as saved),
    // the batch's warnings above them.
    Texportabo(const NahledExportu& nahled, const Datum& datum, QWidget* rodic = nullptr);

    // The editor's current lines, as they would be saved.
    std::vector<std::string> Radky() const;
    // The editor's text as it is, without a copy; valid until the editor changes.
    std::string_view Text() const;

    void Tl_UlozitABOClick();

    // Files the saved ABO file may not replace: the table's own file, the settings, the bank list.
    std::vector<CtenyNeprepsat> cteneSoubory;

    // A batch of more orders than the bank takes in one file (`mez`, 0: no limit) may be saved
    // as several files NAME-1.abo, …: `ulozPoCastech` writes them from the table under the name
    // chosen and returns how many it wrote; throws Chyba naming the file.
    std::size_t pocetPrikazu = 0;
    std::size_t mez = 0;
    std::function<UlozeneCasti(const std::string& cesta)> ulozPoCastech;
    // Records the file saved from the lines (edited or not) in the journal once it is on disk;
    // what to tell the user when the batch was not recorded.
    std::function<std::optional<std::string>(const std::string& cesta, bool upraveno)> zaznamenat;
    // Each file's orders in hellers, in the order of the files, for the question before a split.
    std::vector<std::int64_t> halereCasti;
    // Told which files were written, and what follows their names in the main window's status
    // bar (", 6 příkazů, 38 552,00 Kč", after " až NAME-2.abo (2 soubory)" when split).
    std::function<void(const QStringList& soubory, const QString& dale)> poUlozeni;
    QString castkaCelkem; // the batch's total as the user reads it, "15 076,10"

    // The editor's text read back as the bank and `halvek-abo --check` read it.
    struct CteniNahledu {
        std::size_t prikazu = 0;
        std::int64_t halere = 0;
        QStringList chyby; // each with its line
    };
    CteniNahledu PrectiNahled() const;

    QPushButton* Tl_UlozitABO = nullptr;
    QPushButton* Tl_Storno = nullptr;
    QsciScintilla* SynEdit1 = nullptr;
    // Shown only when the batch has warnings, under how many there are.
    QListWidget* LB_Upozorneni = nullptr;
    QLabel* La_Upozorneni = nullptr;
    // How many orders the lines hold and their total; it follows the user's edits.
    QLabel* La_Souhrn = nullptr;

protected:
    void showEvent(QShowEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    enum class Ulozeni { JedenSoubor, PoCastech, Nic };
    Ulozeni JakUlozit();
    void UlozPoCastech(const std::string& cesta);
    void Ulozeno(const QStringList& soubory);
    void FormCreate(const std::string& bajty);
    void OznacZmenu(int pozice, int typ, int pridanoRadku);
    void UkazSouhrn();
    // An edited preview read back before it is saved: false when it has errors and the user
    // goes back to it.
    bool UpravyPrijaty();

    Datum datum_;
    int znackaZmeny_ = 0;
    bool vycentrovano_ = false;
    QTimer* souhrn_ = nullptr; // reads the edited lines once the typing pauses
};

} // namespace halvek::gui
