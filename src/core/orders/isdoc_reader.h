#pragma once

#include "date.h"
#include "order_sink.h"
#include "order_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

// What one ISDOC invoice (.isdoc, or the .isdoc inside an .isdocx) gives the batch: one order
// from its payment details, or none with the reason, when it asks for no payment.
struct FakturaISDOC {
    // Account (PaymentMeans/Payment/Details: ID and BankCode, or the Czech IBAN), the amount to
    // pay (LegalMonetaryTotal/PayableAmount) as Amount text, the three symbols of the payment,
    // and "Faktura ID, supplier's name" as the message. None when the invoice is paid.
    std::optional<RadekPrikazu> radek;
    // The invoice's own due date (the payment's PaymentDueDate), for the caller to compare with
    // the batch's date; none when the invoice gives no valid one.
    std::optional<Datum> splatnost;
    // For the user: why there is no order, or what about the order deserves a look.
    std::vector<std::string> upozorneni;
};

// Reads the invoice of an .isdoc file or an .isdocx archive (told apart by their content, not
// the extension). Throws Chyba naming the file for anything that cannot be paid by a domestic
// order: not an ISDOC invoice, another kind of document than an invoice (a credit note...),
// another currency than CZK, no bank payment details, an IBAN that is not Czech or is wrong,
// a file or archive that is damaged or too large.
FakturaISDOC CtiFakturuISDOC(const std::string& cesta);

// The readers' interface (see readers.h): the row appended or handed over, the warnings
// returned as one message.
std::optional<std::string> NactiISDOC(TabulkaPrikazu& tabulka, const std::string& cesta);
std::optional<std::string> CtiISDOC(PrijemceRadku& prijemce, const std::string& cesta);

namespace testovaci {
// The same for a file already in memory, for the tests and the fuzzer; `nazev` names it.
FakturaISDOC FakturaISDOCZBajtu(std::string_view bajty, const std::string& nazev);
// The largest document an archive may unpack (64 MB); a seam, so that tests need not
// compress that much.
extern std::size_t NejvetsiDokument;
} // namespace testovaci

} // namespace halvek
