#pragma once

#include "bank_codes.h"
#include "checks.h"
#include "date.h"
#include "export.h"
#include "order_sink.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvek {

class AtomickyZapis;

// The export of a batch as a reader hands its rows over, holding none of them: each row is
// checked and its line written into the file's temporary file at once. The refusal, the
// warnings and the bytes are those of ZkontrolujExport, UpozorneniDavky and BajtyABO over the
// whole table. Nothing replaces the file before Dokonci; without it the temporary file goes.
class PrubeznyExport final : public PrijemceRadku {
public:
    // `cesta` empty: the bytes are kept in memory (for standard output). Throws Chyba naming
    // the file when its temporary file cannot be made, before any row is read.
    PrubeznyExport(const Nastaveni& nastaveni, const Datum& datum, const SeznamBank& banky,
                   const std::string& cesta);
    ~PrubeznyExport() override;

    void Radek(RadekPrikazu& r) override;
    void Znovu() override;

    // Once the reader is done: the export's refusal, when it refuses the batch.
    std::optional<ChybaExportu> Odmitnuti() const;
    // The warnings, a line each ("záznam 2, číslo účtu: …"), and how many; when nothing is
    // refused. `dnes` is for the due date.
    std::string Upozorneni(const Datum& dnes, std::size_t& pocet);
    // Writes the lines before the items and replaces the file; with no file, returns the bytes.
    // Only when nothing is refused. Throws Chyba naming the file.
    std::string Dokonci();

private:
    void Otevri();
    void ZapisPolozku(const RadekPrikazu& r);
    void Vyprazdni();

    const Nastaveni& nastaveni_;
    Datum datum_;
    const SeznamBank& banky_;
    std::string cesta_;
    std::unique_ptr<AtomickyZapis> zapis_; // none without a file: the bytes stay in `bajty_`
    std::string bajty_;                    // waiting to be written, or all of them
    std::size_t delkaHlavicky_ = 0;

    KontrolaExportu kontrola_;
    std::optional<RadekPrikazu> prvni_; // a batch of one order has a layout of its own
    std::string upozorneni_;            // the rows' own warnings, a line each
    std::vector<std::pair<std::size_t, std::size_t>> konceUpozorneni_; // row, end in the text
    HledaniDuplicit duplicity_;
    std::vector<Nalez> nalezy_;
};

} // namespace halvek
