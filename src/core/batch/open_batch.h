#pragma once

#include "core/error.h"
#include "core/model/order_sink.h"
#include "core/model/order_table.h"
#include "core/orders/abo_file_reader.h"
#include "core/orders/isdoc_batch.h"
#include "core/orders/readers.h"
#include "core/text/date.h"

#include <optional>
#include <string>
#include <vector>

namespace halvek {

// Opening a batch, as the window, the summary and the converter all open one: which reader reads
// which input, the bank file's due date and kind, the invoices one by one. The front ends say
// what it found in their own words; nothing below this is theirs to call for the job.

// What a batch is opened from.
struct ZdrojDavky {
    // Files, or invoices and folders of them. Empty with `text`.
    std::vector<std::string> vstupy;
    // The format the user chose; none: by the first input's extension, several inputs or a
    // folder being invoices.
    std::optional<FormatVstupu> format;
    // Tab-separated text given whole (standard input), named "Standardní vstup".
    std::optional<std::string> text;
};

struct NactenaDavka {
    FormatVstupu format = FormatVstupu::Csv;
    // The reader's word for the user: a file without an order, a bank file's findings.
    std::optional<std::string> hlaseni;
    // A bank file read back: its own due date, its kind and its findings (the client account
    // compared with the settings'), which its export keeps.
    std::optional<Datum> splatnost;
    std::optional<SouborABO> souborABO;
    // Invoices: each order's invoice, those refused and the warnings.
    std::optional<DavkaFaktur> faktury;
    // The files read, which a file written from the batch may not replace.
    std::vector<std::string> soubory;
};

// Several inputs that are not all invoices or folders of them: the user's choice is at fault.
class ChybaVyberu : public Chyba {
public:
    using Chyba::Chyba;
};

// Whether the source is invoices: several inputs, a folder, or ISDOC by name or choice. Throws
// ChybaVyberu when several inputs are not all invoices or folders.
bool JsouFaktury(const ZdrojDavky& zdroj);

// Reads the batch, each row handed to `prijemce` as it is read. `ucetKlienta`: the settings'
// client account the bank file's is compared with, none when the settings cannot be read.
// `splatnost`: the batch's due date, which the invoices' own are compared with. `prubeh`:
// invoices only, hears how far they got and may stop them (see CtiFaktury). Throws Chyba
// naming the input; the rows handed over before it stay with the receiver.
NactenaDavka NactiDavku(const ZdrojDavky& zdroj, const std::optional<std::string>& ucetKlienta,
                        const Datum& splatnost, PrijemceRadku& prijemce,
                        const PrubehFaktur& prubeh = {});
// The same into a table: where the format allows, the whole file is checked before a row is
// added.
NactenaDavka NactiDavku(const ZdrojDavky& zdroj, const std::optional<std::string>& ucetKlienta,
                        const Datum& splatnost, TabulkaPrikazu& tabulka,
                        const PrubehFaktur& prubeh = {});

} // namespace halvek
