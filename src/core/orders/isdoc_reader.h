#pragma once

#include "core/model/order_sink.h"
#include "core/model/order_table.h"
#include "core/text/date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvek {

// One order of an invoice, and the due date of its payment (none when the invoice gives no
// valid one), for the caller to compare with the batch's date.
struct PrikazFaktury {
    RadekPrikazu radek;
    std::optional<Datum> splatnost;
    std::string prijemce; // the payee's name, for the summary; empty when not given
    std::string cislo;    // the invoice's number, empty when not given
};

// What one ISDOC invoice (.isdoc, or the .isdoc inside an .isdocx) gives the batch: an order
// for each payment by bank transfer still to be made (PaymentMeans/Payment with
// PaymentMeansCode 42 and an account: Details ID and BankCode, or the Czech IBAN), with the
// payment's own amount (PaidAmount), symbols and due date, and "Faktura ID, supplier" as the
// message, fit to its 35 characters. Cash, a card and the other ways give none; a transfer
// already made (code 31) gives none and a warning. None when the invoice is paid.
struct FakturaISDOC {
    std::vector<PrikazFaktury> prikazy;
    // For the user: why there is no order, or what about the orders deserves a look.
    std::vector<std::string> upozorneni;
};

// The message of an invoice's order as the file will carry it, within its 35 characters: the
// invoice number first ("Faktura FV2025-0147"), then the supplier's name cut after a whole
// word; the characters a message loses are left out at once.
std::string ZpravaFaktury(std::string_view cislo, std::string_view dodavatel);

// Reads the invoice of an .isdoc file or an .isdocx archive (told apart by their content, not
// the extension). Throws Chyba naming the file for anything that cannot be paid by a domestic
// order: not an ISDOC invoice, another kind of document than an invoice (a credit note...),
// another currency than CZK, no bank payment details, an IBAN that is not Czech or is wrong,
// an account and an IBAN that disagree, transfers of more than the amount to pay, a file or
// archive that is damaged or too large.
FakturaISDOC CtiFakturuISDOC(const std::string& cesta);
// The same for an .isdoc or .isdocx already in memory (a PDF's attachment), every message
// beginning with `kdo` ("Příloha „f.isdoc“ souboru „f.pdf“").
FakturaISDOC CtiFakturuISDOCVPameti(std::string_view bajty, const std::string& kdo);

// An invoice's orders appended to the table, or handed to the receiver (their rows moved); the
// invoice's warnings as one message.
std::optional<std::string> PridejFakturu(TabulkaPrikazu& tabulka, const FakturaISDOC& f);
std::optional<std::string> PredejFakturu(PrijemceRadku& prijemce, FakturaISDOC& f);

// The readers' interface (see readers.h): the rows appended or handed over, the warnings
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
