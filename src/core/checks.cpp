/*
 * Decides whether payment orders, the client's settings and a due date can go into an ABO file,
 * and words each problem as a Nalez: an error that refuses or a warning that does not. A field
 * passes two stages, ZakladniChybaPole for what is missing and ChybaPole for what does not fit the
 * file. The PrvniZakladniChyba and PrvniChybaPoli pair stops at the first error, while
 * ZkontrolujRadekVse collects a row's errors and warnings. ZkontrolujDavku runs the latter over a
 * table, sums the rows without an error and passes their keys to HledaniDuplicit, then adds the
 * findings of the batch as a whole. Records count from 1, because record 0 marks a finding of the
 * whole batch.
 */
#include "checks.h"

#include "abo_format.h"
#include "account.h"
#include "amount.h"
#include "digits.h"
#include "message_text.h"
#include "text_trim.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>
#include <utility>

namespace halvek {

namespace {

constexpr std::int64_t NejvyssiCelkem = 99'999'999'999'999; // 14 digits of hellers

// A cell may hold anything, a line break or a megabyte: the message shows it safely.
std::string Uvozovky(std::string_view s) {
    return "„" + TextDoZpravy(s) + "“";
}

const std::string PopisUctu = "zadejte nejvýše 16 číslic, nebo předčíslí (nejvýše 6 číslic), "
                              "pomlčku a číslo účtu (nejvýše 10 číslic)";

// Fields are numbered from 1 and the row's texts from 0. Field 0, which findings use for "no
// field", must not be passed: the subtraction would wrap to a huge index.
const std::string& PoleRadku(const RadekPrikazu& r, int pole) {
    return r[static_cast<std::size_t>(pole - 1)];
}

// `sloveso` joins the reason to "V záznamu N" in the export's sentence.
Nalez ChybaRadku(std::size_t zaznam, int pole, const std::string& sloveso, std::string duvod) {
    // The sentence is put together before the reason is moved away below. Record 3 with "je" and
    // "chybně uvedená částka!" gives "V záznamu 3 je chybně uvedená částka!"; an empty verb leaves
    // no double space.
    Nalez n;
    n.zavaznost = Zavaznost::Chyba;
    n.zaznam = zaznam;
    n.pole = pole;
    n.veta = "V záznamu " + std::to_string(zaznam) + " " + (sloveso.empty() ? "" : sloveso + " ") +
             duvod;
    n.duvod = std::move(duvod);
    return n;
}

// A warning has no "V záznamu N" sentence: both texts hold the same words, so the copy has to be
// made before the move.
Nalez Upozorneni(std::size_t zaznam, int pole, std::string duvod) {
    Nalez n;
    n.zavaznost = Zavaznost::Upozorneni;
    n.zaznam = zaznam;
    n.pole = pole;
    n.veta = duvod;
    n.duvod = std::move(duvod);
    return n;
}

// Record and field are not set here, as the error belongs to no row.
Nalez ChybaDavky(std::string veta) {
    Nalez n;
    n.zavaznost = Zavaznost::Chyba;
    n.duvod = veta;
    n.veta = std::move(veta);
    return n;
}

// The limit is kept twice, as a number for the test and as words for the message, since Czech
// declines the noun: "4 číslice" but "10 číslic". Change both together.
struct Symbol {
    int pole;
    std::size_t nejvyse;
    const char* cislic;
};
const Symbol Symboly[] = {
    {PoleVariabilniSymbol, 10, "10 číslic"},
    {PoleKonstantniSymbol, 4, "4 číslice"},
    {PoleSpecifickySymbol, 10, "10 číslic"},
};

// The refusals of one field that must fit the file, in the export's order of fields.
std::optional<Nalez> ChybaPole(const RadekPrikazu& r, std::size_t zaznam, int pole,
                               std::int64_t& halere) {
    // Both are read up front because the account's check needs the bank code too.
    const std::string& ucet = PoleRadku(r, PoleCisloUctu);
    const std::string& kod = PoleRadku(r, PoleSmerovyKod);
    switch (pole) {
    case PoleCisloUctu:
        if (!JePlatnyUcet(ucet)) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybné číslo účtu " + Uvozovky(ucet) + ": " + PopisUctu + ".");
        }
        // The code after the slash is compared only with a bank code that is itself well formed. A
        // missing or malformed one is reported once, under its own field, and not as a mismatch of
        // the account as well.
        if (CisliceNejvyse(kod, 4) && !kod.empty() && !KodZaLomitkemSouhlasi(ucet, kod)) {
            return ChybaRadku(zaznam, pole, "se",
                              "kód banky za lomítkem v čísle účtu " + Uvozovky(ucet) +
                                  " neshoduje se směrovým kódem " + Uvozovky(kod) + ".");
        }
        return std::nullopt;
    case PoleSmerovyKod:
        if (kod.empty() || !CisliceNejvyse(kod, 4)) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybný směrový kód " + Uvozovky(kod) +
                                  ": zadejte nejvýše 4 číslice.");
        }
        return std::nullopt;
    case PoleCastka: {
        const std::string& castka = PoleRadku(r, PoleCastka);
        // The caller's variable is written even when the amount is then refused, leaving -1 or 0
        // in it, so it may be used only when no error came back.
        halere = HalereCastky(castka);
        if (halere < 0) {
            return ChybaRadku(zaznam, pole, "je",
                              "příliš velká částka " + Uvozovky(castka) +
                                  ": do souboru ABO se vejde nejvýše " +
                                  FormatujSoucet(9'999'999'999.99) + ".");
        }
        // An amount can be above zero, and so pass ZakladniChybaPole, and still round to no
        // hellers at all.
        if (halere == 0) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybně uvedená částka " + Uvozovky(castka) +
                                  ": po zaokrouhlení na haléře je nulová.");
        }
        return std::nullopt;
    }
    // The symbols share one rule with different limits. A field that is not in the table, such as
    // the message, has nothing to refuse.
    default:
        for (const Symbol& s : Symboly) {
            const std::string& text = PoleRadku(r, s.pole);
            if (s.pole == pole && !CisliceNejvyse(text, s.nejvyse)) {
                return ChybaRadku(zaznam, pole, "je",
                                  "chybný " + std::string(NazevPole(pole)) + " " + Uvozovky(text) +
                                      ": zadejte nejvýše " + s.cislic + ".");
            }
        }
        return std::nullopt;
    }
}

// The first stage: the account and the bank code must not be blank and the amount must be
// positive. The symbols may be left out, so they have no case here.
std::optional<Nalez> ZakladniChybaPole(const RadekPrikazu& r, std::size_t zaznam, int pole) {
    switch (pole) {
    case PoleCisloUctu:
        if (Orizni(PoleRadku(r, pole)).empty()) {
            return ChybaRadku(zaznam, pole, "", "schází číslo účtu!");
        }
        break;
    case PoleSmerovyKod:
        if (Orizni(PoleRadku(r, pole)).empty()) {
            return ChybaRadku(zaznam, pole, "", "schází číslo směrový kód!");
        }
        break;
    case PoleCastka:
        // A minus the lenient reading cannot see ("−100", "(100)") is a minus all the same.
        if (!(TextNaCislo(PoleRadku(r, pole)) > 0) || MaJineZnamenkoMinus(PoleRadku(r, pole))) {
            return ChybaRadku(zaznam, pole, "je", "chybně uvedená částka!");
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::string CeskeDatum(const Datum& d) {
    return std::to_string(d.den) + ". " + std::to_string(d.mesic) + ". " + std::to_string(d.rok);
}

// `ucet` is the row's account when it fits the file; `overitKod` when the bank code does,
// `overitCastku` when the amount does. Without `sTexty` the findings carry no words, for who
// needs only where they are.
void UpozorneniPoli(const RadekPrikazu& r, std::size_t zaznam, const SeznamBank& banky,
                    const std::optional<CastiUctu>& ucet, bool overitKod, bool overitCastku,
                    std::vector<Nalez>& nalezy, bool sTexty = true) {
    // Without an account there is nothing to sum: ZkontrolujRadekVse passes none when the field
    // already has an error, so the user is not told twice about one number.
    if (ucet && !KontrolniSoucetUctuSedi(*ucet)) {
        nalezy.push_back(Upozorneni(
            zaznam, PoleCisloUctu,
            sTexty ? "číslo " + Uvozovky(PoleRadku(r, PoleCisloUctu)) +
                         " nemá platný kontrolní součet českých účtů; banka takový účet odmítne. "
                         "Zkontrolujte číslice."
                   : std::string()));
    }
    const std::string& kod = PoleRadku(r, PoleSmerovyKod);
    if (overitKod && banky.Nazev(kod) == nullptr) {
        nalezy.push_back(Upozorneni(zaznam, PoleSmerovyKod,
                                    sTexty ? "kód " + Uvozovky(kod) +
                                                 " není v seznamu kódů bank České národní banky. "
                                                 "Zkontrolujte jej, nebo seznam aktualizujte."
                                           : std::string()));
    }
    const std::string& castka = PoleRadku(r, PoleCastka);
    // The warning shows the amount as UpravCastku reads it, so the user can compare what was typed
    // with what would be paid.
    if (overitCastku && CastkaZtraciZnaky(castka)) {
        nalezy.push_back(Upozorneni(
            zaznam, PoleCastka,
            sTexty ? "částka " + Uvozovky(castka) + " se čte jako " + UpravCastku(castka) +
                         ": znaky uvnitř čísla, které nejsou číslice, se vynechávají. "
                         "Zkontrolujte ji."
                   : std::string()));
    }
}

// Each step can be undone on 64 bits (a shifted xor, a multiplication by an odd number), so two
// different inputs never give the same output. Zero stays zero.
std::uint64_t Promichej(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The value so far is mixed before the bank code and again before the variable symbol is xored in,
// so the order of the fields is part of the result and cannot be changed without changing the
// fingerprints.
std::uint64_t Otisk(const KlicPrikazu& k) {
    return Promichej(Promichej(Promichej(k.ucet.predcisli ^ Promichej(k.ucet.cislo)) ^ k.kod) ^
                     k.variabilniSymbol);
}

void PridejUpozorneniDavky(const Nastaveni& nastaveni, const Datum& splatnost, const Datum& dnes,
                           std::vector<Nalez>& nalezy);

} // namespace

// An unknown number or 0 gives an empty text and never a null pointer, so the result can be
// appended to a string directly.
const char* NazevPole(int pole) {
    switch (pole) {
    case PoleCisloUctu:
        return "číslo účtu";
    case PoleSmerovyKod:
        return "směrový kód";
    case PoleCastka:
        return "částka";
    case PoleVariabilniSymbol:
        return "variabilní symbol";
    case PoleKonstantniSymbol:
        return "konstantní symbol";
    case PoleSpecifickySymbol:
        return "specifický symbol";
    case PoleZprava:
        return "zpráva";
    default:
        return "";
    }
}

// Record 0 is the batch, whose reason stands alone. Record 3 with the amount's field reads "záznam
// 3, částka: " and the reason; a duplicate warning has field 0 and names the record only.
std::string PopisNalezu(const Nalez& n) {
    if (n.zaznam == 0) {
        return n.duvod;
    }
    std::string s = "záznam " + std::to_string(n.zaznam);
    if (n.pole != 0) {
        s += ", ";
        s += NazevPole(n.pole);
    }
    return s + ": " + n.duvod;
}

// Expects an amount already put through UpravCastku. Gives -1 for whatever the file's 12 digits
// cannot hold, a minus sign included; zero is returned as 0 and is the caller's to refuse.
std::int64_t HalereProSoubor(const std::string& upravenaCastka) {
    const std::string h = CastkaNaHalere(upravenaCastka);
    if (h.empty() || h.size() > 12 || !JenCislice(h)) {
        return -1;
    }
    std::int64_t hodnota = 0;
    // Twelve digits at most have passed the test above, which a 64-bit number holds, so the
    // conversion cannot fail and its result is not looked at.
    std::from_chars(h.data(), h.data() + h.size(), hodnota);
    return hodnota;
}

// A simple amount is converted straight from its text and the others go through UpravCastku. Both
// ways must keep the same limit: 999'999'999'999 hellers pass and one more gives -1.
std::int64_t HalereCastky(std::string_view castka) {
    if (const auto setiny = SetinyProsteCastky(castka)) {
        // As Amount text: a "-" is no digit, and at most 12 digits fit the field.
        return *setiny < 0 || *setiny >= 1'000'000'000'000 ? -1 : *setiny;
    }
    return HalereProSoubor(UpravCastku(castka));
}

// Stops at the first problem, in the order account, bank code, amount.
std::optional<Nalez> PrvniZakladniChyba(const RadekPrikazu& r, std::size_t zaznam) {
    for (int pole : {PoleCisloUctu, PoleSmerovyKod, PoleCastka}) {
        if (auto n = ZakladniChybaPole(r, zaznam, pole)) {
            return n;
        }
    }
    return std::nullopt;
}

// Meant to follow PrvniZakladniChyba: a minus written in an unusual way is looked for only there.
// The amount is stored when the loop gets to its field, so an error in an earlier field leaves
// `halere` untouched. The loop relies on the field numbers running without a gap from the account
// to the specific symbol.
std::optional<Nalez> PrvniChybaPoli(const RadekPrikazu& r, std::size_t zaznam,
                                    std::int64_t& halere) {
    for (int pole = PoleCisloUctu; pole <= PoleSpecifickySymbol; ++pole) {
        if (auto n = ChybaPole(r, zaznam, pole, halere)) {
            return n;
        }
    }
    return std::nullopt;
}

// The limit itself still fits: 99'999'999'999'999 hellers pass and one heller more is refused.
std::optional<Nalez> ChybaSouctu(std::int64_t celkemHaleru) {
    if (celkemHaleru <= NejvyssiCelkem) {
        return std::nullopt;
    }
    return ChybaDavky("Součet částek je příliš velký pro soubor ABO: vejde se do něj nejvýše " +
                      FormatujSoucet(static_cast<double>(NejvyssiCelkem) / 100) +
                      ". Rozdělte příkazy do více souborů.");
}

// Gives only the first problem. The order matters for the words: a blank account is reported as
// missing before it could be called malformed, and the code after its slash is compared only once
// the account is valid.
std::optional<Nalez> ChybaNastaveni(const Nastaveni& n) {
    if (n.DruhDat != 0 && n.DruhDat != 1) {
        return ChybaDavky("V nastavení je neplatný druh dat (" + std::to_string(n.DruhDat) +
                          "). V okně „Nastavení“ zvolte „Platby 1501“ nebo „Inkasa 1502“.");
    }
    if (Orizni(n.CisloUctu).empty()) {
        return ChybaDavky("V nastavení chybí číslo účtu klienta. Doplňte je v okně „Nastavení“.");
    }
    if (!JePlatnyUcet(n.CisloUctu)) {
        return ChybaDavky("V nastavení je chybné číslo účtu klienta " + Uvozovky(n.CisloUctu) +
                          ": " + PopisUctu + ". Opravte je v okně „Nastavení“.");
    }
    if (!KodZaLomitkemSouhlasi(n.CisloUctu, n.SmerovyKod)) {
        return ChybaDavky("V nastavení se kód banky za lomítkem v čísle účtu klienta " +
                          Uvozovky(n.CisloUctu) + " neshoduje se směrovým kódem " +
                          Uvozovky(n.SmerovyKod) + ". Opravte je v okně „Nastavení“.");
    }
    return std::nullopt;
}

// Appends the row's findings and returns true when none of them is an error; warnings do not
// count. Only then does `halere` hold an amount fit for the sum.
bool ZkontrolujRadekVse(const RadekPrikazu& r, std::size_t zaznam, const SeznamBank& banky,
                        std::vector<Nalez>& nalezy, std::int64_t& halere, bool sTexty) {
    // Findings of earlier rows stay in the list, so the sort below must start from here and not
    // from the beginning.
    const std::size_t od = nalezy.size();
    // Indexed by the field's number, which starts at 1, hence the extra element.
    bool chybaPole[PocetPoli + 1] = {};
    bool bezChyby = true;
    for (int pole = PoleCisloUctu; pole <= PoleSpecifickySymbol; ++pole) {
        auto n = ZakladniChybaPole(r, zaznam, pole);
        // The second stage runs only when the first found nothing, so a field gets one error at
        // most: a blank account is missing, not malformed as well.
        if (!n) {
            n = ChybaPole(r, zaznam, pole, halere);
        }
        if (n) {
            chybaPole[pole] = true;
            bezChyby = false;
            nalezy.push_back(std::move(*n));
        }
    }
    // Only fields without an error are looked at for warnings. A malformed account is not split at
    // all, and an unreadable amount gets no word about skipped characters.
    UpozorneniPoli(r, zaznam, banky,
                   chybaPole[PoleCisloUctu] ? std::nullopt
                                            : RozlozUcet(PoleRadku(r, PoleCisloUctu)),
                   !chybaPole[PoleSmerovyKod], !chybaPole[PoleCastka], nalezy, sTexty);
    // The user reads a row's problems field by field. A row has a few, so an insertion sort
    // (stable, and without the buffer a library sort asks for on every row) does.
    for (std::size_t i = od + 1; i < nalezy.size(); ++i) {
        // An error of the bank code followed by a warning of the account comes out as account,
        // then bank code. Findings of the same field are not swapped, as the comparison is strict.
        for (std::size_t j = i; j > od && nalezy[j - 1].pole > nalezy[j].pole; --j) {
            std::swap(nalezy[j - 1], nalezy[j]);
        }
    }
    return bezChyby;
}

// The key holds numbers, not texts, so the same account written differently can still match. An
// account that cannot be split becomes zeros, which would make such rows look alike;
// ZkontrolujDavku therefore asks for keys of rows without an error only. The constant symbol, the
// specific symbol and the message are not part of it.
KlicPrikazu KlicDuplicity(const RadekPrikazu& r) {
    return KlicPrikazu{RozlozUcet(PoleRadku(r, PoleCisloUctu)).value_or(CastiUctu{}),
                       static_cast<std::uint32_t>(HodnotaCislic(PoleRadku(r, PoleSmerovyKod))),
                       HodnotaCislic(PoleRadku(r, PoleVariabilniSymbol))};
}

// The same key and amount always give the same fingerprint, but an equal fingerprint alone does
// not prove an equal payment.
std::uint64_t OtiskPlatby(const KlicPrikazu& klic, std::int64_t halere) {
    return Promichej(Otisk(klic) ^ static_cast<std::uint64_t>(halere));
}

namespace {

using ZaznamDuplicity = HledaniDuplicit::Zaznam;

// A type of its own, so that the sort inlines it.
struct Drive {
    // The row comes last in the comparison, so within a run of equal payments the earliest row
    // leads, which Duplicity relies on.
    bool operator()(const ZaznamDuplicity& a, const ZaznamDuplicity& b) const {
        return std::tie(a.ucet, a.zbytek, a.halere, a.radek) <
               std::tie(b.ucet, b.zbytek, b.halere, b.radek);
    }
};

} // namespace

void HledaniDuplicit::Pridej(const KlicPrikazu& klic, std::int64_t halere, std::size_t zaznam) {
    // Rows that pass the checks have these many digits at most; a key beyond them (or a row
    // past the 32-bit count) is not compared.
    if (klic.ucet.predcisli > 999'999 || klic.ucet.cislo > 9'999'999'999 || klic.kod > 9'999 ||
        klic.variabilniSymbol > 9'999'999'999 || halere < 0 || halere >= (std::int64_t{1} << 40) ||
        zaznam > UINT32_MAX) {
        return;
    }
    // A block is started only when a record is about to go into it, so no block is ever empty and
    // Duplicity may take its front. The reserved room means a block is filled without being moved.
    if (bloky_.empty() || bloky_.back().size() == VelikostBloku) {
        bloky_.emplace_back();
        bloky_.back().reserve(VelikostBloku);
    }
    const auto h = static_cast<std::uint64_t>(halere);
    // Prefix 19 and number 123 become 190'000'000'123; symbol 5 and bank code 100 become 50'100.
    // That second value stays under 2^47, so the amount's bits above the 32nd fit over it:
    // 5'000'000'000 hellers are stored as 1 there and 705'032'704 in the 32-bit field. The limits
    // above are what keeps the parts from overlapping.
    bloky_.back().push_back({klic.ucet.predcisli * 10'000'000'000 + klic.ucet.cislo,
                             (klic.variabilniSymbol * 10'000 + klic.kod) | (h >> 32) << 47,
                             static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(zaznam)});
}

std::vector<std::pair<std::size_t, std::size_t>> HledaniDuplicit::Duplicity() {
    // Sorted by key, amount and row, the first of each run is the earliest row; a sort reads
    // memory in order, where a table of hashes would miss the cache on every row. Each block
    // is sorted alone and the blocks merged, so memory never holds the records twice.
    using Celo = std::pair<ZaznamDuplicity, std::size_t>; // a block's first unmerged record
    // The library's heap keeps the greatest on top, so the comparison is turned round to have the
    // earliest record there.
    auto pozdeji = [](const Celo& a, const Celo& b) { return Drive()(b.first, a.first); };
    std::vector<Celo> hromada;
    // Starts at 1 because each block's first record goes to the heap right away.
    std::vector<std::size_t> pozice(bloky_.size(), 1);
    for (std::size_t b = 0; b < bloky_.size(); ++b) {
        std::sort(bloky_[b].begin(), bloky_[b].end(), Drive());
        hromada.emplace_back(bloky_[b].front(), b);
    }
    std::make_heap(hromada.begin(), hromada.end(), pozdeji);
    std::vector<std::pair<std::size_t, std::size_t>> dvojice;
    ZaznamDuplicity prvni{};
    bool jePrvni = false;
    while (!hromada.empty()) {
        std::pop_heap(hromada.begin(), hromada.end(), pozdeji);
        // Taken as a copy: the heap's last place is removed and may be filled again just below.
        const auto [z, b] = hromada.back();
        hromada.pop_back();
        // The block that gave the record supplies the next one, so the heap holds at most one
        // record of each block, and a used-up block drops out.
        if (pozice[b] < bloky_[b].size()) {
            hromada.emplace_back(bloky_[b][pozice[b]++], b);
            std::push_heap(hromada.begin(), hromada.end(), pozdeji);
        }
        // Compared with the first record of the run, not the previous one: equal rows 2, 5 and 9
        // give the pairs (5, 2) and (9, 2). The high bits of the amount are compared within
        // `zbytek`.
        if (jePrvni && z.ucet == prvni.ucet && z.zbytek == prvni.zbytek &&
            z.halere == prvni.halere) {
            dvojice.emplace_back(z.radek, prvni.radek);
        } else {
            prvni = z;
            jePrvni = true;
        }
    }
    // The pairs were found in the order of keys; the callers get them by the later row's number.
    std::sort(dvojice.begin(), dvojice.end());
    return dvojice;
}

// For rows that have already passed the checks: the bank code and the amount are taken as fitting
// the file, without a test here. The key is returned so that the caller need not split the account
// again.
KlicPrikazu UpozorneniRadku(const RadekPrikazu& r, std::size_t zaznam, const SeznamBank& banky,
                            std::vector<Nalez>& nalezy) {
    KlicPrikazu klic = KlicDuplicity(r);
    UpozorneniPoli(r, zaznam, banky, klic.ucet, true, true, nalezy);
    return klic;
}

// Field 0, since the warning concerns the whole row and not one of its fields.
Nalez NalezDuplicity(std::size_t zaznam, std::size_t jinyZaznam) {
    return Upozorneni(zaznam, 0,
                      "stejný příkaz (účet, kód banky, částka a variabilní symbol) je i v "
                      "záznamu " +
                          std::to_string(jinyZaznam) + "; nezaplatíte jej dvakrát?");
}

std::vector<Nalez> UpozorneniNastaveni(const Nastaveni& n) {
    std::vector<Nalez> v;
    // Settings that are refused get no warning on top, so the client's account is never reported
    // both as an error and for its checksum.
    if (!ChybaNastaveni(n) && !KontrolniSoucetUctuSedi(n.CisloUctu)) {
        v.push_back(Upozorneni(0, 0,
                               "nastavení: číslo účtu klienta " + Uvozovky(n.CisloUctu) +
                                   " nemá platný kontrolní součet českých účtů; banka takový "
                                   "účet odmítne. Zkontrolujte je v okně „Nastavení“."));
    }
    return v;
}

// Both ends of the range are allowed. The year 2100 would be written as 00, the same as 2000.
std::optional<Nalez> ChybaSplatnosti(const Datum& splatnost) {
    if (splatnost.rok >= 2000 && splatnost.rok <= 2099) {
        return std::nullopt;
    }
    return ChybaDavky("Datum splatnosti " + CeskeDatum(splatnost) +
                      " nelze zapsat do souboru ABO: soubor nese jen dvě poslední číslice roku, "
                      "rok proto musí být 2000 až 2099. Zvolte jiné datum splatnosti.");
}

std::vector<Nalez> UpozorneniSplatnosti(const Datum& splatnost, const Datum& dnes) {
    std::vector<Nalez> v;
    if (ChybaSplatnosti(splatnost)) {
        return v; // refused: nothing to warn of
    }
    // Today itself is not warned of.
    if (splatnost < dnes) {
        v.push_back(Upozorneni(0, 0,
                               "datum splatnosti: " + CeskeDatum(splatnost) +
                                   " je v minulosti; banka příkaz odmítne nebo jej provede "
                                   "později. Zvolte dnešní nebo pozdější datum."));
    }
    // A year ahead is as far as banks take payments (ČSOB says so); 29 February's year
    // after is 28 February.
    Datum zaRok{dnes.rok + 1, dnes.mesic, dnes.den};
    if (!JePlatneDatum(zaRok)) {
        zaRok.den = 28;
    }
    // Exactly a year ahead still passes: on 15 March 2024 the date 15 March 2025 is accepted and
    // 16 March 2025 warned of.
    if (splatnost > zaRok) {
        v.push_back(Upozorneni(0, 0,
                               "datum splatnosti: " + CeskeDatum(splatnost) +
                                   " je víc než rok dopředu; banka takový příkaz nemusí "
                                   "přijmout. Zkontrolujte datum splatnosti."));
    }
    return v;
}

namespace {

// Each row's warning of an earlier row that pays the same goes after the row's other findings;
// the findings of the batch stay last.
void PridejDuplicity(HledaniDuplicit& duplicity, std::vector<Nalez>& nalezy) {
    const auto dvojice = duplicity.Duplicity();
    // Without a duplicate the findings are already in the order of rows, so the sort is spared.
    if (dvojice.empty()) {
        return;
    }
    for (const auto& [zaznam, prvni] : dvojice) {
        nalezy.push_back(NalezDuplicity(zaznam, prvni));
    }
    std::stable_sort(nalezy.begin(), nalezy.end(), [](const Nalez& a, const Nalez& b) {
        // Findings of the batch have record 0 and would sort first; the largest number sends them
        // to the end. The stable sort keeps each row's findings by field, with the duplicate
        // warning added above after them.
        const std::size_t x = a.zaznam == 0 ? SIZE_MAX : a.zaznam;
        const std::size_t y = b.zaznam == 0 ? SIZE_MAX : b.zaznam;
        return x < y;
    });
}

void PridejUpozorneniDavky(const Nastaveni& nastaveni, const Datum& splatnost, const Datum& dnes,
                           std::vector<Nalez>& nalezy) {
    for (Nalez& n : UpozorneniNastaveni(nastaveni)) {
        nalezy.push_back(std::move(n));
    }
    for (Nalez& n : UpozorneniSplatnosti(splatnost, dnes)) {
        nalezy.push_back(std::move(n));
    }
}
} // namespace

std::vector<Nalez> UpozorneniDavky(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                   const Datum& splatnost, const Datum& dnes,
                                   const SeznamBank& banky) {
    std::vector<Nalez> nalezy;
    const auto& radky = tabulka.Radky();
    HledaniDuplicit duplicity;
    for (std::size_t i = 0; i < radky.size(); ++i) {
        // For a table whose rows have passed the checks. An amount that does not fit comes back as
        // -1, which Pridej leaves out of the comparison.
        const KlicPrikazu klic = UpozorneniRadku(radky[i], i + 1, banky, nalezy);
        duplicity.Pridej(klic, HalereCastky(PoleRadku(radky[i], PoleCastka)), i + 1);
    }
    PridejDuplicity(duplicity, nalezy);
    PridejUpozorneniDavky(nastaveni, splatnost, dnes, nalezy);
    return nalezy;
}

std::vector<Nalez> ZkontrolujDavku(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                                   const Datum& splatnost, const Datum& dnes,
                                   const SeznamBank& banky) {
    std::vector<Nalez> nalezy;
    // An empty table does not end the check, so problems of the settings and the due date are
    // reported along with it.
    if (tabulka.JePrazdna()) {
        nalezy.push_back(ChybaDavky(ZpravaPrazdneTabulky));
    }
    const auto& radky = tabulka.Radky();
    HledaniDuplicit duplicity;
    std::int64_t celkem = 0;
    for (std::size_t i = 0; i < radky.size(); ++i) {
        std::int64_t halere = 0;
        // Rows with an error enter neither the sum nor the search for duplicates, as their amount
        // and key may mean nothing. The sum is thus that of the rows without an error.
        if (ZkontrolujRadekVse(radky[i], i + 1, banky, nalezy, halere)) {
            celkem += halere;
            duplicity.Pridej(KlicDuplicity(radky[i]), halere, i + 1);
        }
    }
    // Done before the batch's findings are added: rows first, then errors of the sum, the settings
    // and the due date, and the batch's warnings last.
    PridejDuplicity(duplicity, nalezy);
    if (auto n = ChybaSouctu(celkem)) {
        nalezy.push_back(std::move(*n));
    }
    if (auto n = ChybaNastaveni(nastaveni)) {
        nalezy.push_back(std::move(*n));
    }
    if (auto n = ChybaSplatnosti(splatnost)) {
        nalezy.push_back(std::move(*n));
    }
    PridejUpozorneniDavky(nastaveni, splatnost, dnes, nalezy);
    return nalezy;
}

} // namespace halvek
