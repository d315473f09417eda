#pragma once

#include "core/model/order_sink.h"
#include "core/model/order_table.h"
#include "core/orders/isdoc_reader.h"

#include <optional>
#include <string>

namespace halvek {

struct Obrazek;

// An invoice as it arrives, told by its content rather than its name: a PDF (its attached
// ISDOC, its QR Platba code; see CtiFakturuPDF), the text of a QR Platba code ("SPD*1.0*…", a
// .spayd file or a code copied into a text file), or an ISDOC invoice (.isdoc, .isdocx). Throws
// Chyba naming the file.
FakturaISDOC CtiFakturu(const std::string& cesta);

// The text of a QR Platba code as an invoice of one order (pasted text; a file's content), the
// messages beginning with `kdo`.
FakturaISDOC FakturaZQRPlatby(std::string_view text, const std::string& kdo);
// The same for the payment code in a picture (a screenshot pasted; see QRPlatbaZObrazku).
FakturaISDOC FakturaZObrazku(const Obrazek& obrazek, const std::string& kdo);

// The readers' interface (see readers.h) for invoices of every kind above.
std::optional<std::string> NactiFakturu(TabulkaPrikazu& tabulka, const std::string& cesta);
std::optional<std::string> CtiFakturuDo(PrijemceRadku& prijemce, const std::string& cesta);

} // namespace halvek
