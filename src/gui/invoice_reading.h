#pragma once

#include "core/model/order_table.h"
#include "core/orders/isdoc_batch.h"
#include "core/text/date.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace halvek::gui {

// Received invoices read for the window, as the batch layer reads them.
struct NacteneFaktury {
    TabulkaPrikazu nove;
    DavkaFaktur davka;
    std::vector<std::string> soubory; // the files read, which an export may not replace
    std::optional<std::string> chyba; // what stopped the reading
};

// Reads the invoices (files or folders of them) in a worker thread: a PDF's pages take a while
// to render, and the window must not freeze meanwhile. After `prodleva` ms a progress box shows
// how many files are read and can stop the reading before the next file (davka.zastaveno);
// until then the user's keys and clicks wait. Returns when the worker is done; nothing of the
// window is touched from the worker, and what it throws comes back as `chyba`.
NacteneFaktury NactiFakturyVPozadi(QWidget* rodic, std::vector<std::string> vstupy,
                                   std::optional<std::string> ucetKlienta, Datum splatnost,
                                   int prodleva);

} // namespace halvek::gui
