#pragma once

#include "core/model/order_sink.h"
#include "core/text/date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// Received invoices made one batch: an order for each payment by transfer, the files read one
// by one, so that one that cannot be paid is named and costs none of the others.

// The files the inputs name: a folder gives its .isdoc, .isdocx, .pdf and .spayd files (not its
// subfolders'),
// by name; a file is taken as it is. An entry of a folder named as an invoice that is no file to
// read (a folder, a pipe, a device, a link to nothing) is named with the reason, unread. Throws
// Chyba naming a folder that cannot be read.
struct VyberFaktur {
    std::vector<std::string> soubory;
    std::vector<std::string> nenactene; // "Soubor „f/4.isdoc“ se nenačetl: je to složka."
};
VyberFaktur SouboryFaktur(const std::vector<std::string>& vstupy);

struct DavkaFaktur {
    std::size_t prikazu = 0;
    std::vector<std::string> upozorneni; // each naming its file
    std::vector<std::string> odmitnute;  // the files that give no order, each with the reason
    // Each order's invoice, in the order the orders were handed over: its file and its own due
    // date, for a window that marks the orders whose invoice is overdue on the batch's date.
    struct Faktura {
        std::string soubor;
        std::optional<Datum> splatnost;
        std::string prijemce; // the payee's name, when the invoice gives it
        std::string cislo;    // the invoice's number, when it gives it
    };
    std::vector<Faktura> faktury;
    bool zastaveno = false; // the reading was stopped before the last file
};

// How far the reading got: called before the first file and after each, with the files read and
// all of them; false stops it before the next file.
using PrubehFaktur = std::function<bool(std::size_t hotovo, std::size_t celkem)>;

// Reads each invoice (CtiFakturu: ISDOC, PDF, a QR Platba code's text) into its orders (one per
// payment by transfer); a payment whose own due date is before the batch's `splatnost` draws a
// warning ("po splatnosti"), and so does an instalment due after it (it would be paid early).
// Refusals do not stop the others; the entries that were not read are refused first. `prubeh`,
// when given, hears how far it got and may stop it.
DavkaFaktur CtiFaktury(const VyberFaktur& vyber, const Datum& splatnost, PrijemceRadku& prijemce,
                       const PrubehFaktur& prubeh = {});

} // namespace halvek
