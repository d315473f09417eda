#pragma once

#include "core/batch/journal_batch.h"
#include "core/text/date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace halvek {
class TabulkaPrikazu;
class SeznamBank;
struct Nastaveni;
struct SouborABO;
} // namespace halvek

namespace halvek::gui {

struct NahledExportu;
struct UlozeneCasti;

// What the export of the window's table works from; it lives as long as the window.
struct PodkladExportu {
    const TabulkaPrikazu& tabulka;
    const Nastaveni& nastaveni;
    Datum splatnost;
    const SeznamBank& banky;
    // The bank file the batch was read from, whose kind and errors the export keeps.
    const SouborABO* souborABO = nullptr;
    // The journal of exported batches: the preview warns of orders paid before, a saved batch
    // is recorded. None: neither.
    std::optional<VolbyDeniku> denik;
    // Each row's invoice, for the journal: empty when none is known.
    std::vector<ZdrojPrikazu> zdroje = {};
};

// The batch exported in memory, handed to `pripravNahled` while the wait cursor and the progress
// still stand (the preview of a big batch takes a while to build). A big batch shows how far it
// got after `prodleva` ms and can be stopped. False when it was stopped, or refused: the refusal
// is shown (UkazOdmitnuti, `otevritNastaveni` offered).
bool ExportujDoNahledu(QWidget* rodic, const PodkladExportu& p, int prodleva,
                       const std::function<void()>& otevritNastaveni,
                       const std::function<void(NahledExportu&&)>& pripravNahled);

// Writes the batch under `cesta` as files of `mez` orders each (NAME-1.abo, …), by the road the
// preview's lines came by, and records it in the journal once they are on disk; how many files,
// and why the batch was not recorded. Throws Chyba with the export's refusal.
UlozeneCasti UlozPoCastech(const PodkladExportu& p, const std::string& cesta, std::size_t mez);

// Records the batch the preview saved into `cesta` (on disk already) in the journal: the table's
// orders, or the file's read back when the user changed its lines (`upraveno`). Never throws:
// what to tell the user when the batch was not recorded (the file stays saved), or that a
// damaged journal was set aside.
std::optional<std::string> ZaznamenejUlozeny(const PodkladExportu& p, const std::string& cesta,
                                             bool upraveno);

} // namespace halvek::gui
