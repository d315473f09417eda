#pragma once

#include "core/abo/export.h"
#include "core/checks/bank_codes.h"
#include "core/checks/checks.h"
#include "core/files/settings.h"
#include "core/model/order_sink.h"
#include "core/text/date.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

class AtomickyZapis;

// Lines of text kept in the order they came: in memory up to a bound, beyond it in a scratch
// file, so that a batch warned of on every row does not hold them all.
class OdkladaneRadky {
public:
    OdkladaneRadky() = default;
    OdkladaneRadky(const OdkladaneRadky&) = delete;
    OdkladaneRadky& operator=(const OdkladaneRadky&) = delete;
    ~OdkladaneRadky();

    void Pridej(std::string_view radek);
    void Vycisti();
    std::size_t Pocet() const { return pocet_; }
    // Calls f(line) for each line, without its end, in order.
    void ProKazdy(const std::function<void(std::string_view)>& f);

private:
    static constexpr std::size_t NejvyseVPameti = std::size_t{64} << 10;
    std::string pamet_;
    std::FILE* soubor_ = nullptr;
    bool bezSouboru_ = false; // the system gave no scratch file: all stays in memory
    std::size_t pocet_ = 0;
};

// The export of a batch, a row at a time as a reader hands its rows over or the window reads
// them from its table, holding none of them: each row is checked, its warnings and an earlier
// row paying the same noted, and its line written into the file's temporary file at once.
// Nothing replaces the file before Dokonci; without it the temporary file goes.
class PrubeznyExport final : public PrijemceRadku {
public:
    // `cesta` empty: the bytes are kept in memory (standard output, the preview). Throws Chyba
    // naming the file when its temporary file cannot be made, before any row is read.
    // `rozdelitPo` other than 0 (only with a file): the batch goes as files of at most that many
    // orders, NAME-1.abo, NAME-2.abo, … beside `cesta`, each with its own lines around the items
    // and its own total, the orders in their order; all replaced together by Dokonci.
    PrubeznyExport(const Nastaveni& nastaveni, const Datum& datum, const SeznamBank& banky,
                   const std::string& cesta, std::size_t rozdelitPo = 0);
    ~PrubeznyExport() override;

    void Radek(RadekPrikazu& r) override { Radek(Pohled(r)); }
    void Radek(const PohledRadku& r);
    void Znovu() override;

    // Told of each row the export takes, with what its check read of it, and of a reader that
    // starts over: what the batch layer keeps of the rows beside the file (the journal's keys).
    class Sledovani {
    public:
        virtual ~Sledovani() = default;
        virtual void Radek(const PohledRadku& r, const VysledekRadku& v) = 0;
        virtual void Znovu() = 0;
    };
    void Sleduj(Sledovani* sledovani) { sledovani_ = sledovani; }

    // Keeps the words of at most this many of the rows' warnings; the rest are only counted,
    // for a caller that shows a few (the words of a million warnings cost time).
    void OmezUpozorneni(std::size_t nejvyse) { nejvyseUpozorneni_ = nejvyse; }
    std::size_t PocetRadku() const { return kontrola_.PocetRadku(); }
    // The rows' warnings, also those not kept.
    std::size_t PocetUpozorneniRadku() const { return upozorneni_.Pocet() + vynechano_; }
    // A refusal known before the rows, which comes first: that of the bank file the batch was
    // read from (ChybaSouboruABO).
    void OdmitniPredem(std::optional<ChybaExportu> chyba) { chybaPredem_ = std::move(chyba); }
    // Once the rows are done: the export's refusal, when it refuses the batch.
    std::optional<ChybaExportu> Odmitnuti() const;
    // When nothing is refused: the warnings, a line each ("záznam 2, číslo účtu: …"), in the
    // order the user reads them: each row's by its fields and then an earlier row paying the
    // same (those kept), the batch's last. `dnes` is for the due date. Returns how many there
    // are, those not kept too. Once only.
    // `dalsiRadku`: findings of the rows known only once all were read (the journal's), listed
    // after the rows' own.
    std::size_t Upozorneni(const Datum& dnes, const std::function<void(std::string_view)>& radek,
                           const std::vector<Nalez>& dalsiRadku = {});
    // Writes the lines before the items and replaces the file; with no file, returns the bytes.
    // Only when nothing is refused. Throws Chyba naming the file. Split, the files are replaced
    // one after another once all are on the disk; when one fails, those already replaced are
    // removed again, so that the bank never gets a part of the batch.
    std::string Dokonci();
    // The files written, once Dokonci is done (one unless split).
    std::size_t PocetSouboru() const { return cisloCasti_; }

private:
    void Otevri();
    void ZapisPolozku(const PohledRadku& r, const VysledekRadku& v);
    void Vyprazdni();
    // The current file's lines around its items; with no file, all its bytes.
    std::string DopisCast();
    void DalsiCast();

    Nastaveni nastaveni_; // a copy: the caller's may be a temporary
    Datum datum_;
    const SeznamBank& banky_;
    std::string cesta_;
    std::unique_ptr<AtomickyZapis> zapis_; // none without a file: the bytes stay in `bajty_`
    std::string bajty_;                    // waiting to be written, or all of them
    std::size_t delkaHlavicky_ = 0;

    std::size_t rozdelitPo_ = 0;
    std::size_t cisloCasti_ = 1;
    std::size_t vCasti_ = 0;                                 // orders in the current file
    std::int64_t celkemCasti_ = 0;                           // their hellers
    std::vector<std::unique_ptr<AtomickyZapis>> pripravene_; // the files before the current

    KontrolaExportu kontrola_;
    std::optional<ChybaExportu> chybaPredem_;
    std::optional<RadekPrikazu> prvni_; // a file of one order has a layout of its own
    VysledekRadku prvniCteni_;          // what the check read of the first row, held with it
    OdkladaneRadky upozorneni_;
    std::size_t nejvyseUpozorneni_ = static_cast<std::size_t>(-1);
    std::size_t vynechano_ = 0; // the rows' warnings beyond those kept
    std::vector<Nalez> nalezy_;
    Sledovani* sledovani_ = nullptr;
};

} // namespace halvek
