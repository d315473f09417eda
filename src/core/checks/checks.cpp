#include "core/checks/checks.h"

#include "core/checks/account.h"
#include "core/checks/bank_rules.h"
#include "core/checks/iban.h"
#include "core/model/abo_fields.h"
#include "core/text/amount.h"
#include "core/text/amount_hellers.h"
#include "core/text/clearing_set.h"
#include "core/text/czech_plural.h"
#include "core/text/digits.h"
#include "core/text/message_text.h"
#include "core/text/text_trim.h"
#include "core/text/utf8.h"
#include "core/text/working_days.h"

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

// The national bank's decree requires every Czech account to pass it; a bank refuses one that
// does not.
const std::string NeplatnySoucet = "nemá platný kontrolní součet českých účtů (modulo 11), banka "
                                   "takový účet odmítne. Zkontrolujte číslice.";

std::string_view PoleRadku(const PohledRadku& r, int pole) {
    return r[static_cast<std::size_t>(pole - 1)];
}

// `sloveso` joins the reason to "V záznamu N" in the export's sentence.
Nalez ChybaRadku(std::size_t zaznam, int pole, const std::string& sloveso, std::string duvod) {
    Nalez n;
    n.zavaznost = Zavaznost::Chyba;
    n.zaznam = zaznam;
    n.pole = pole;
    n.veta = "V záznamu " + std::to_string(zaznam) + " " + (sloveso.empty() ? "" : sloveso + " ") +
             duvod;
    n.duvod = std::move(duvod);
    return n;
}

Nalez Upozorneni(std::size_t zaznam, int pole, std::string duvod) {
    Nalez n;
    n.zavaznost = Zavaznost::Upozorneni;
    n.zaznam = zaznam;
    n.pole = pole;
    n.veta = duvod;
    n.duvod = std::move(duvod);
    return n;
}

Nalez ChybaDavky(std::string veta) {
    Nalez n;
    n.zavaznost = Zavaznost::Chyba;
    n.duvod = veta;
    n.veta = std::move(veta);
    return n;
}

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

// What the checks read of a row once: the account's parts, a plain amount's hundredths (most
// amounts are plain; any other text is read by the general rule where it is needed).
// An account cell holding a Czech IBAN is read as the account and bank code it carries.
struct CteniRadku {
    std::optional<CastiUctu> ucet;
    std::optional<std::int64_t> setiny;
    bool jeIban = false;
    std::optional<UcetZIbanu> iban;
    std::string chybaIbanu;
    std::string_view kod; // the bank code the order goes to: the cell's, or else the IBAN's
    explicit CteniRadku(const PohledRadku& r)
        : setiny(SetinyProsteCastky(r[PoleCastka - 1])), kod(r[PoleSmerovyKod - 1]) {
        std::string_view text = r[PoleCisloUctu - 1];
        jeIban = CtiIbanRadku(text, kod, iban, chybaIbanu);
        if (!jeIban || iban) {
            ucet = RozlozUcet(text);
        }
    }
};

// The refusals of one field that must fit the file, in the export's order of fields; `halere`
// gets the amount.
// Long on purpose: one case per field, in the order the export refuses them.
// NOLINTNEXTLINE(readability-function-size)
std::optional<Nalez> ChybaPole(const PohledRadku& r, std::size_t zaznam, int pole,
                               const CteniRadku& cteni, std::int64_t& halere) {
    const std::string_view ucet = PoleRadku(r, PoleCisloUctu);
    const std::string_view kod = cteni.kod;
    switch (pole) {
    case PoleCisloUctu:
        if (cteni.jeIban) {
            if (!cteni.iban) {
                return ChybaRadku(zaznam, pole, "je",
                                  "chybné číslo účtu: " + cteni.chybaIbanu + ".");
            }
            if (CisliceNejvyse(kod, 4) &&
                HodnotaCislic(kod) != HodnotaCislic(cteni.iban->kodBanky)) {
                return ChybaRadku(zaznam, pole, "se",
                                  "kód banky " + cteni.iban->kodBanky + " v IBAN " +
                                      Uvozovky(ucet) + " neshoduje se směrovým kódem " +
                                      Uvozovky(kod) + ".");
            }
            if (cteni.ucet && !KontrolniSoucetUctuSedi(*cteni.ucet)) {
                return ChybaRadku(zaznam, pole, "je",
                                  "chybné číslo účtu " + Uvozovky(ucet) + ": účet " +
                                      cteni.iban->ucet + ", který nese, " + NeplatnySoucet);
            }
            return std::nullopt;
        }
        if (!cteni.ucet) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybné číslo účtu " + Uvozovky(ucet) + ": " + PopisUctu + ".");
        }
        if (CisliceNejvyse(kod, 4) && !kod.empty() && !KodZaLomitkemSouhlasi(ucet, kod)) {
            return ChybaRadku(zaznam, pole, "se",
                              "kód banky za lomítkem v čísle účtu " + Uvozovky(ucet) +
                                  " neshoduje se směrovým kódem " + Uvozovky(kod) + ".");
        }
        if (!KontrolniSoucetUctuSedi(*cteni.ucet)) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybné číslo účtu " + Uvozovky(ucet) + ": " + NeplatnySoucet);
        }
        return std::nullopt;
    case PoleSmerovyKod:
        if (cteni.jeIban && !cteni.iban && Orizni(kod).empty()) {
            return std::nullopt;
        }
        if (kod.empty() || !CisliceNejvyse(kod, 4)) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybný směrový kód " + Uvozovky(kod) +
                                  ": zadejte nejvýše 4 číslice.");
        }
        return std::nullopt;
    case PoleCastka: {
        const std::string_view castka = PoleRadku(r, PoleCastka);
        halere = cteni.setiny ? HalereProSoubor(*cteni.setiny) : HalereProSoubor(castka);
        if (halere < 0) {
            return ChybaRadku(zaznam, pole, "je",
                              "příliš velká částka " + Uvozovky(castka) +
                                  ": do souboru ABO se vejde nejvýše " +
                                  FormatujSoucet(9'999'999'999.99) + ".");
        }
        if (halere == 0) {
            return ChybaRadku(zaznam, pole, "je",
                              "chybně uvedená částka " + Uvozovky(castka) +
                                  ": po zaokrouhlení na haléře je nulová.");
        }
        return std::nullopt;
    }
    default:
        for (const Symbol& s : Symboly) {
            const std::string_view text = PoleRadku(r, s.pole);
            if (s.pole == pole && !CisliceNejvyse(text, s.nejvyse)) {
                return ChybaRadku(zaznam, pole, "je",
                                  "chybný " + std::string(NazevPole(pole)) + " " + Uvozovky(text) +
                                      ": zadejte nejvýše " + s.cislic + ".");
            }
        }
        return std::nullopt;
    }
}

std::optional<Nalez> ZakladniChybaPole(const PohledRadku& r, std::size_t zaznam, int pole,
                                       const CteniRadku& cteni) {
    switch (pole) {
    case PoleCisloUctu:
        if (Orizni(PoleRadku(r, pole)).empty()) {
            return ChybaRadku(zaznam, pole, "", "schází číslo účtu!");
        }
        break;
    case PoleSmerovyKod:
        // An IBAN carries its bank code; a wrong one is the account's error alone.
        if (Orizni(PoleRadku(r, pole)).empty() && !cteni.jeIban) {
            return ChybaRadku(zaznam, pole, "", "schází číslo směrový kód!");
        }
        break;
    case PoleCastka:
        // A minus the lenient reading cannot see ("−100", "(100)") is a minus all the same; a
        // plain amount has none.
        if (cteni.setiny ? *cteni.setiny <= 0
                         : !(TextNaCislo(PoleRadku(r, pole)) > 0) ||
                               MaJineZnamenkoMinus(PoleRadku(r, pole))) {
            return ChybaRadku(zaznam, pole, "je", "chybně uvedená částka!");
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<Nalez> ZakladniChyba(const PohledRadku& r, std::size_t zaznam, int pole,
                                   const CteniRadku& cteni) {
    auto n = ZakladniChybaPole(r, zaznam, pole, cteni);
    if (n) {
        n->zakladni = true;
    }
    return n;
}

// The characters as the message lists them: „&“, „;“ a „@“.
std::string SeznamZnaku(const std::vector<std::string>& znaky) {
    std::string s;
    for (std::size_t i = 0; i < znaky.size(); ++i) {
        s += i == 0 ? "" : i + 1 == znaky.size() ? " a " : ", ";
        s += Uvozovky(znaky[i]);
    }
    return s;
}

// Why a message is written otherwise than it stands, without the sentence's end.
std::string ProcSeZpravaMeni(const ZtratyZpravy& ztraty, bool dlouha) {
    std::vector<std::string> proc;
    if (!ztraty.mimoClearing.empty()) {
        proc.push_back(ztraty.mimoClearing.size() == 1
                           ? "znak " + SeznamZnaku(ztraty.mimoClearing) +
                                 ", který mezibankovní platby nepřenesou, se nahradí"
                           : "znaky " + SeznamZnaku(ztraty.mimoClearing) +
                                 ", které mezibankovní platby nepřenesou, se nahradí");
    }
    if (!ztraty.mimoZpravu.empty()) {
        proc.push_back(ztraty.mimoZpravu.size() == 1
                           ? "znak " + SeznamZnaku(ztraty.mimoZpravu) +
                                 ", který banka ve zprávě nepřijme, se zapíše jako mezera"
                           : "znaky " + SeznamZnaku(ztraty.mimoZpravu) +
                                 ", které banka ve zprávě nepřijme, se zapíší jako mezery");
    }
    if (dlouha) {
        proc.push_back(proc.empty() ? "do souboru se vejde 35 znaků"
                                    : "zpráva se zkrátí na 35 znaků");
    }
    std::string s;
    for (std::size_t i = 0; i < proc.size(); ++i) {
        s += i == 0 ? "" : i + 1 == proc.size() ? " a " : ", ";
        s += proc[i];
    }
    return s;
}

// `overitKod` when the row's bank code fits the file, `overitCastku` when the amount does.
// Without `sTexty` the findings carry no words, for who needs only where they are. Returns
// whether the message keeps every character, which the writer need not ask again.
bool UpozorneniPoli(const PohledRadku& r, std::size_t zaznam, const SeznamBank& banky,
                    const CteniRadku& cteni, bool overitKod, bool overitCastku,
                    std::vector<Nalez>& nalezy, bool sTexty) {
    const std::string_view kod = cteni.kod;
    // No code at all is left to a wrong IBAN's own error.
    if (overitKod && !kod.empty() && banky.Nazev(kod) == nullptr) {
        nalezy.push_back(Upozorneni(zaznam, PoleSmerovyKod,
                                    sTexty ? "kód " + Uvozovky(kod) +
                                                 " není v seznamu kódů bank České národní banky. "
                                                 "Zkontrolujte jej, nebo seznam aktualizujte."
                                           : std::string()));
    }
    // A message the file cannot carry as it is: characters it loses (the clearing does not
    // carry them, or no message takes them), or more than the field's 35.
    const std::string_view zprava = PoleRadku(r, PoleZprava);
    const bool bezZtrat = ZpravaBezZtrat(zprava); // most messages: nothing more to walk
    const ZtratyZpravy ztraty = bezZtrat ? ZtratyZpravy() : NajdiZtratyZpravy(zprava);
    // The cut counts the characters the mapping gives ("…" is three of them).
    const bool dlouha = bezZtrat ? zprava.size() > DelkaZpravy && PocetZnaku(zprava) > DelkaZpravy
                                 : ztraty.znaku > DelkaZpravy;
    if (!ztraty.Zadne() || dlouha) {
        std::string zapsana;
        if (sTexty) {
            // As the file has it: a control character a space.
            zapsana = ZapsanaZprava(zprava);
            NahradRidiciZnaky(zapsana);
        }
        nalezy.push_back(Upozorneni(zaznam, PoleZprava,
                                    sTexty ? "zpráva se zapíše jako " + Uvozovky(zapsana) + ": " +
                                                 ProcSeZpravaMeni(ztraty, dlouha) + "."
                                           : std::string()));
    }
    const std::string_view castka = PoleRadku(r, PoleCastka);
    if (overitCastku && !cteni.setiny && CastkaZtraciZnaky(castka)) {
        nalezy.push_back(Upozorneni(
            zaznam, PoleCastka,
            sTexty ? "částka " + Uvozovky(castka) + " se čte jako " + UpravCastku(castka) +
                         ": znaky uvnitř čísla, které nejsou číslice, se vynechávají. "
                         "Zkontrolujte ji."
                   : std::string()));
    }
    if (overitCastku && !cteni.setiny && MaViceNezDveDesetiny(castka)) {
        nalezy.push_back(Upozorneni(
            zaznam, PoleCastka,
            sTexty ? "částka " + Uvozovky(castka) +
                         " má víc než dvě desetinná místa: zaokrouhlí se na haléře a zapíše se "
                         "jako " +
                         UpravCastku(castka) +
                         ". Tečka před třemi číslicemi bývá i oddělovač tisíců. Zkontrolujte ji."
                   : std::string()));
    }
    return bezZtrat;
}

std::uint64_t Promichej(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

} // namespace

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

std::optional<Nalez> PrvniZakladniChyba(const PohledRadku& r, std::size_t zaznam) {
    const CteniRadku cteni(r);
    for (int pole : {PoleCisloUctu, PoleSmerovyKod, PoleCastka}) {
        if (auto n = ZakladniChyba(r, zaznam, pole, cteni)) {
            return n;
        }
    }
    return std::nullopt;
}

std::optional<Nalez> ChybaSouctu(std::int64_t celkemHaleru) {
    if (celkemHaleru <= NejvyssiCelkem) {
        return std::nullopt;
    }
    return ChybaDavky("Součet částek je příliš velký pro soubor ABO: vejde se do něj nejvýše " +
                      FormatujSoucet(static_cast<double>(NejvyssiCelkem) / 100) +
                      ". Rozdělte příkazy do více souborů.");
}

namespace {

// Of the clearing set's letters, the lower-case ones, or "@".
bool MaMalaPismenaNeboZavinac(std::string_view text) {
    static constexpr std::u32string_view Mala = U"üéäůĺôöľťčáíóúžďěňšŕýř";
    for (const char32_t z : DekodujUtf8(text)) {
        if (z == U'@' || (z >= U'a' && z <= U'z') || Mala.find(z) != std::u32string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// Long on purpose: one finding per value of the settings, in the order the dialog shows them.
// NOLINTNEXTLINE(readability-function-size)
std::vector<NalezNastaveni> ZkontrolujNastaveni(const Nastaveni& n) {
    std::vector<NalezNastaveni> v;
    auto chyba = [&v](PoleNastaveni pole, std::string veta) {
        v.push_back({pole, ChybaDavky(std::move(veta))});
    };
    if (n.DruhDat != 0 && n.DruhDat != 1) {
        chyba(PoleNastaveni::DruhDat, "V nastavení je neplatný druh dat (" +
                                          std::to_string(n.DruhDat) +
                                          "). V okně „Nastavení“ zvolte „Platby 1501“ nebo "
                                          "„Inkasa 1502“.");
    }
    const bool ucet = !Orizni(n.CisloUctu).empty() && JePlatnyUcet(n.CisloUctu);
    if (Orizni(n.CisloUctu).empty()) {
        chyba(PoleNastaveni::CisloUctu,
              "V nastavení chybí číslo účtu klienta. Doplňte je v okně „Nastavení“.");
    } else if (!ucet) {
        chyba(PoleNastaveni::CisloUctu, "V nastavení je chybné číslo účtu klienta " +
                                            Uvozovky(n.CisloUctu) + ": " + PopisUctu +
                                            ". Opravte je v okně „Nastavení“.");
    }
    const bool kod = !n.SmerovyKod.empty() && CisliceNejvyse(n.SmerovyKod, 4);
    if (!kod) {
        chyba(PoleNastaveni::SmerovyKod,
              "V nastavení je chybný směrový kód banky klienta " + Uvozovky(n.SmerovyKod) +
                  ": zadejte kód své banky, 1 až 4 číslice (např. 0800). Opravte jej v okně "
                  "„Nastavení“.");
    }
    if (ucet && kod && !KodZaLomitkemSouhlasi(n.CisloUctu, n.SmerovyKod)) {
        chyba(PoleNastaveni::CisloUctu,
              "V nastavení se kód banky za lomítkem v čísle účtu "
              "klienta " +
                  Uvozovky(n.CisloUctu) + " neshoduje se směrovým kódem " + Uvozovky(n.SmerovyKod) +
                  ". Opravte je v okně „Nastavení“.");
    }
    if (n.CisloKlienta.empty() || !CisliceNejvyse(n.CisloKlienta, 10)) {
        chyba(PoleNastaveni::CisloKlienta,
              (n.CisloKlienta.empty()
                   ? std::string("V nastavení chybí číslo klienta")
                   : "V nastavení je chybné číslo klienta " + Uvozovky(n.CisloKlienta)) +
                  ": zadejte 1 až 10 číslic, jak je přidělila banka (kde žádné nepřiděluje, "
                  "například Fio, zadejte 0). Opravte je v okně „Nastavení“.");
    }
    if (n.NeplatnyMaxPrikazu) {
        chyba(PoleNastaveni::MaxPrikazuVSouboru,
              "V nastavení je neplatný nejvyšší počet příkazů v jednom souboru " +
                  Uvozovky(*n.NeplatnyMaxPrikazu) +
                  " (MaxPrikazuVSouboru): zadejte jen číslice, 0 pro žádné omezení. Opravte jej "
                  "v okně „Nastavení“.");
    }
    // What the file would carry otherwise than the user typed it.
    if (ucet && !KontrolniSoucetUctuSedi(n.CisloUctu)) {
        v.push_back({PoleNastaveni::CisloUctu,
                     Upozorneni(0, 0,
                                "nastavení: číslo účtu klienta " + Uvozovky(n.CisloUctu) +
                                    " nemá platný kontrolní součet českých účtů; banka takový "
                                    "účet odmítne. Zkontrolujte je v okně „Nastavení“.")});
    }
    const std::string zapsany = ZnakyClearingu(n.NazevKlienta);
    if (PocetZnaku(zapsany) > DelkaNazvuKlienta || zapsany != n.NazevKlienta) {
        v.push_back({PoleNastaveni::NazevKlienta,
                     Upozorneni(0, 0,
                                "nastavení: název klienta " + Uvozovky(n.NazevKlienta) +
                                    " se do záhlaví souboru zapíše jako " +
                                    Uvozovky(PrvnichZnaku(zapsany, DelkaNazvuKlienta)) +
                                    (zapsany != n.NazevKlienta
                                         ? ": znaky, které mezibankovní platby nepřenesou, se "
                                           "nahradí"
                                         : std::string()) +
                                    (PocetZnaku(zapsany) > DelkaNazvuKlienta
                                         ? std::string(zapsany != n.NazevKlienta ? " a" : ":") +
                                               " vejde se jen 20 znaků"
                                         : std::string()) +
                                    ". Upravte jej v okně „Nastavení“.")});
    }
    // The header's name in capitals without "@", as the label of the settings says and
    // Česká spořitelna's description of the format asks.
    if (MaMalaPismenaNeboZavinac(zapsany)) {
        v.push_back({PoleNastaveni::NazevKlienta,
                     Upozorneni(0, 0,
                                "nastavení: název klienta " + Uvozovky(n.NazevKlienta) +
                                    " obsahuje malá písmena nebo „@“; banka je v záhlaví "
                                    "souboru nepřijímá. Zapište jej velkými písmeny v okně "
                                    "„Nastavení“.")});
    }
    const PravidlaBanky& banka = PravidlaProKod(n.SmerovyKod);
    if (kod && banka.cisloKlientaNuly &&
        n.CisloKlienta.find_first_not_of('0') != std::string::npos) {
        v.push_back({PoleNastaveni::CisloKlienta,
                     Upozorneni(0, 0,
                                std::string("nastavení: ") + banka.nazev +
                                    " číslo klienta nepřiděluje a v hlavičce souboru čeká nuly; "
                                    "zapíše se číslo klienta " +
                                    Uvozovky(n.CisloKlienta) +
                                    ". Není-li od banky, zadejte v okně „Nastavení“ 0.")});
    }
    return v;
}

std::optional<Nalez> ChybaNastaveni(const Nastaveni& n) {
    for (NalezNastaveni& z : ZkontrolujNastaveni(n)) {
        if (z.nalez.zavaznost == Zavaznost::Chyba) {
            return std::move(z.nalez);
        }
    }
    return std::nullopt;
}

VysledekRadku ZkontrolujRadek(const PohledRadku& r, std::size_t zaznam, const SeznamBank& banky,
                              std::vector<Nalez>& nalezy, bool sTexty) {
    const std::size_t od = nalezy.size();
    const CteniRadku cteni(r);
    bool chybaPole[PocetPoli + 1] = {};
    VysledekRadku v;
    v.bezChyby = true;
    for (int pole = PoleCisloUctu; pole <= PoleSpecifickySymbol; ++pole) {
        auto n = ZakladniChyba(r, zaznam, pole, cteni);
        if (!n) {
            n = ChybaPole(r, zaznam, pole, cteni, v.halere);
        }
        if (n) {
            chybaPole[pole] = true;
            v.bezChyby = false;
            nalezy.push_back(std::move(*n));
        }
    }
    v.zpravaBezZtrat = UpozorneniPoli(r, zaznam, banky, cteni, !chybaPole[PoleSmerovyKod],
                                      !chybaPole[PoleCastka], nalezy, sTexty);
    // The user reads a row's problems field by field. A row has a few, so an insertion sort
    // (stable, and without the buffer a library sort asks for on every row) does.
    for (std::size_t i = od + 1; i < nalezy.size(); ++i) {
        for (std::size_t j = i; j > od && nalezy[j - 1].pole > nalezy[j].pole; --j) {
            std::swap(nalezy[j - 1], nalezy[j]);
        }
    }
    if (v.bezChyby) {
        v.klic = KlicPrikazu{*cteni.ucet, static_cast<std::uint32_t>(HodnotaCislic(cteni.kod)),
                             HodnotaCislic(PoleRadku(r, PoleVariabilniSymbol))};
    } else {
        v.halere = 0;
    }
    return v;
}

Nalez NalezDuplicity(std::size_t zaznam, std::size_t jinyZaznam) {
    return Upozorneni(zaznam, 0,
                      "stejný příkaz (účet, kód banky, částka a variabilní symbol) je i v "
                      "záznamu " +
                          std::to_string(jinyZaznam) + "; nezaplatíte jej dvakrát?");
}

std::uint64_t RejstrikPlateb::Otisk(const Zaznam& z) {
    return Promichej(Promichej(Promichej(z.ucet) ^ z.zbytek) ^ z.halere);
}

RejstrikPlateb::Zaznam RejstrikPlateb::ZaznamPlatby(const KlicPrikazu& klic, std::int64_t halere) {
    const auto h = static_cast<std::uint64_t>(halere);
    return {klic.ucet.predcisli * 10'000'000'000 + klic.ucet.cislo,
            (klic.variabilniSymbol * 10'000 + klic.kod) | (h >> 32) << 47,
            static_cast<std::uint32_t>(h), 0};
}

void RejstrikPlateb::Predcti(const KlicPrikazu& klic, std::int64_t halere) const {
#if defined(__GNUC__) || defined(__clang__)
    if (!sloty_.empty()) {
        const auto znacka = static_cast<std::uint32_t>(Otisk(ZaznamPlatby(klic, halere)) >> 32);
        __builtin_prefetch(&sloty_[znacka & (sloty_.size() - 1)]);
    }
#else
    static_cast<void>(klic);
    static_cast<void>(halere);
#endif
}

void RejstrikPlateb::Vycisti() {
    *this = RejstrikPlateb();
}

std::size_t RejstrikPlateb::Najdi(const Zaznam& z, std::uint64_t otisk) const {
    const std::size_t maska = sloty_.size() - 1;
    const auto znacka = static_cast<std::uint32_t>(otisk >> 32);
    std::size_t volny = sloty_.size();
    for (std::size_t i = znacka & maska;; i = (i + 1) & maska) {
        const Slot& s = sloty_[i];
        if (s.radek == Prazdny) {
            return volny < sloty_.size() ? volny : i;
        }
        if (s.radek == Smazany) {
            volny = std::min(volny, i);
        } else if (s.znacka == znacka && Z(s.radek - 1).StejnaPlatba(z)) {
            return i;
        }
    }
}

void RejstrikPlateb::Vloz(Slot s) {
    const std::size_t maska = sloty_.size() - 1;
    // The place comes from the kept half of the hash: growing reads no row.
    std::size_t i = s.znacka & maska;
    while (sloty_[i].radek != Prazdny && sloty_[i].radek != Smazany) {
        i = (i + 1) & maska;
    }
    obsazeno_ += sloty_[i].radek == Prazdny ? 1 : 0;
    sloty_[i] = s;
    ++pocet_;
}

void RejstrikPlateb::Zvetsi(std::size_t pocet) {
    std::size_t velikost = 64;
    while (velikost < 2 * pocet) {
        velikost *= 2;
    }
    std::vector<Slot> stare(velikost);
    stare.swap(sloty_);
    obsazeno_ = 0;
    pocet_ = 0;
    for (const Slot& s : stare) {
        if (s.radek != Prazdny && s.radek != Smazany) {
            Vloz(s);
        }
    }
}

RejstrikPlateb::Pridani RejstrikPlateb::Pridej(std::size_t radek, const KlicPrikazu& klic,
                                               std::int64_t halere) {
    Odeber(radek);
    // Rows that pass the checks have these many digits at most; a key beyond them (or a row
    // past the 32-bit count) is not compared.
    if (klic.ucet.predcisli > 999'999 || klic.ucet.cislo > 9'999'999'999 || klic.kod > 9'999 ||
        klic.variabilniSymbol > 9'999'999'999 || halere < 0 || halere >= (std::int64_t{1} << 40) ||
        radek >= Smazany - 1) {
        return {};
    }
    while (bloky_.size() * VelikostBloku <= radek) {
        bloky_.emplace_back(VelikostBloku);
    }
    Zaznam& z = Z(radek);
    z = ZaznamPlatby(klic, halere);
    if (2 * (obsazeno_ + 1) > sloty_.size()) {
        Zvetsi(pocet_ + 1);
    }
    const std::uint64_t otisk = Otisk(z);
    Slot& s = sloty_[Najdi(z, otisk)];
    const auto r = static_cast<std::uint32_t>(radek + 1);
    if (s.radek == Prazdny || s.radek == Smazany) {
        obsazeno_ += s.radek == Prazdny ? 1 : 0;
        s = {static_cast<std::uint32_t>(otisk >> 32), r};
        ++pocet_;
        return {};
    }
    // Each payment's rows are linked from its earliest; a later row goes right after it.
    const std::uint32_t prvni = s.radek;
    if (r < prvni) {
        z.dalsi = prvni;
        s.radek = r;
        return {std::nullopt, prvni - 1};
    }
    z.dalsi = Z(prvni - 1).dalsi;
    Z(prvni - 1).dalsi = r;
    return {prvni - 1, std::nullopt};
}

std::optional<std::size_t> RejstrikPlateb::Odeber(std::size_t radek) {
    if (!Ma(radek)) {
        return std::nullopt;
    }
    Zaznam& z = Z(radek);
    Slot& s = sloty_[Najdi(z, Otisk(z))];
    const auto r = static_cast<std::uint32_t>(radek + 1);
    std::optional<std::size_t> novyPrvni;
    if (s.radek == r) {
        if (z.dalsi == 0) {
            s.radek = Smazany;
            --pocet_;
        } else {
            // The earliest of the rest leads them now.
            std::uint32_t nejmensi = z.dalsi;
            for (std::uint32_t j = z.dalsi; j != 0; j = Z(j - 1).dalsi) {
                nejmensi = std::min(nejmensi, j);
            }
            if (nejmensi != z.dalsi) {
                std::uint32_t pred = z.dalsi;
                while (Z(pred - 1).dalsi != nejmensi) {
                    pred = Z(pred - 1).dalsi;
                }
                Z(pred - 1).dalsi = Z(nejmensi - 1).dalsi;
                Z(nejmensi - 1).dalsi = z.dalsi;
            }
            s.radek = nejmensi;
            novyPrvni = nejmensi - 1;
        }
    } else {
        std::uint32_t pred = s.radek;
        while (Z(pred - 1).dalsi != r) {
            pred = Z(pred - 1).dalsi;
        }
        Z(pred - 1).dalsi = z.dalsi;
    }
    z = Zaznam();
    return novyPrvni;
}

std::optional<std::size_t> RejstrikPlateb::PrvniStejna(std::size_t radek) const {
    if (!Ma(radek)) {
        return std::nullopt;
    }
    const Zaznam& z = Z(radek);
    const std::uint32_t prvni = sloty_[Najdi(z, Otisk(z))].radek;
    if (prvni == radek + 1) {
        return std::nullopt;
    }
    return prvni - 1;
}

std::vector<Nalez> UpozorneniNastaveni(const Nastaveni& n) {
    std::vector<Nalez> v;
    std::vector<NalezNastaveni> vse = ZkontrolujNastaveni(n);
    const bool chyba = std::any_of(vse.begin(), vse.end(), [](const NalezNastaveni& z) {
        return z.nalez.zavaznost == Zavaznost::Chyba;
    });
    for (NalezNastaveni& z : vse) {
        if (!chyba) {
            v.push_back(std::move(z.nalez));
        }
    }
    return v;
}

std::optional<Nalez> ChybaSplatnosti(const Datum& splatnost) {
    if (splatnost.rok >= 2000 && splatnost.rok <= 2099) {
        return std::nullopt;
    }
    return ChybaDavky("Datum splatnosti " + CeskeDatum(splatnost) +
                      " nelze zapsat do souboru ABO: soubor nese jen dvě poslední číslice roku, "
                      "rok proto musí být 2000 až 2099. Zvolte jiné datum splatnosti.");
}

std::vector<Nalez> UpozorneniSplatnosti(const Datum& splatnost, const Datum& dnes, int druhDat) {
    std::vector<Nalez> v;
    if (ChybaSplatnosti(splatnost)) {
        return v; // refused: nothing to warn of
    }
    if (splatnost < dnes) {
        v.push_back(Upozorneni(0, 0,
                               "datum splatnosti: " + CeskeDatum(splatnost) +
                                   " je v minulosti; banka příkaz odmítne nebo jej provede "
                                   "později. Zvolte dnešní nebo pozdější datum."));
        return v;
    }
    if (!JePracovniDen(splatnost)) {
        const char* svatek = StatniSvatek(splatnost);
        const Datum pracovni = DalsiPracovniDen(splatnost);
        v.push_back(Upozorneni(
            0, 0,
            "datum splatnosti: " + CeskeDatum(splatnost) + " je " +
                (svatek ? std::string("státní svátek (") + svatek + ")" : NazevDne(splatnost)) +
                "; banka příkaz provede až v nejbližší pracovní den (" + NazevDne(pracovni) + " " +
                CeskeDatum(pracovni) +
                "), některá (Komerční banka) jej odmítne. Zvolte pracovní den."));
    }
    // A year ahead is as far as banks take payments, a month for collections (ČSOB says so);
    // a day the month after has not is its last.
    Datum mez{dnes.rok + (druhDat == 1 && dnes.mesic < 12 ? 0 : 1),
              druhDat == 1 ? dnes.mesic % 12 + 1 : dnes.mesic, dnes.den};
    while (!JePlatneDatum(mez)) {
        --mez.den;
    }
    if (splatnost > mez) {
        v.push_back(
            Upozorneni(0, 0,
                       "datum splatnosti: " + CeskeDatum(splatnost) +
                           (druhDat == 1 ? " je víc než měsíc dopředu; banka inkaso tak daleko "
                                           "dopředu nemusí přijmout. "
                                         : " je víc než rok dopředu; banka takový příkaz nemusí "
                                           "přijmout. ") +
                           "Zkontrolujte datum splatnosti."));
    }
    return v;
}

std::optional<Nalez> UpozorneniPoctu(const Nastaveni& nastaveni, std::size_t pocetPrikazu) {
    const auto mez = static_cast<std::size_t>(std::max(nastaveni.MaxPrikazuVSouboru, 0));
    if (mez == 0 || pocetPrikazu <= mez) {
        return std::nullopt;
    }
    return Upozorneni(0, 0,
                      "Banka přijme nejvýše " + PocetSlovy(mez, "příkaz", "příkazy", "příkazů") +
                          " v jednom souboru; dávka jich má " + std::to_string(pocetPrikazu) +
                          ". Rozdělte ji do více souborů.");
}

std::vector<Nalez> UpozorneniDavky(const Nastaveni& nastaveni, const Datum& splatnost,
                                   const Datum& dnes, std::size_t pocetPrikazu) {
    std::vector<Nalez> v = UpozorneniNastaveni(nastaveni);
    if (auto n = UpozorneniPoctu(nastaveni, pocetPrikazu)) {
        v.push_back(std::move(*n));
    }
    for (Nalez& n : UpozorneniSplatnosti(splatnost, dnes, nastaveni.DruhDat)) {
        v.push_back(std::move(n));
    }
    return v;
}

VysledekRadku KontrolaDavky::Radek(const PohledRadku& r, const SeznamBank& banky,
                                   std::vector<Nalez>& nalezy, bool sTexty) {
    const std::size_t i = pocet_++;
    const VysledekRadku v = ZkontrolujRadek(r, i + 1, banky, nalezy, sTexty);
    if (v.bezChyby) {
        // Past the field's limit the sum only has to stay past it.
        celkem_ = std::min(celkem_ + v.halere, NejvyssiCelkem + 1);
        if (const auto prvni = platby_.Pridej(i, v.klic, v.halere).prvniStejna) {
            nalezy.push_back(NalezDuplicity(i + 1, *prvni + 1));
        }
    }
    return v;
}

std::vector<Nalez>
ZkontrolujDavku(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni, const Datum& splatnost,
                const Datum& dnes, const SeznamBank& banky,
                const std::function<void(std::size_t radek, const VysledekRadku& v)>& poRadku) {
    std::vector<Nalez> nalezy;
    if (tabulka.JePrazdna()) {
        nalezy.push_back(ChybaDavky(ZpravaPrazdneTabulky));
    }
    KontrolaDavky kontrola;
    for (std::size_t i = 0; i < tabulka.PocetRadku(); ++i) {
        const VysledekRadku v = kontrola.Radek(tabulka.Pohled(i), banky, nalezy);
        if (poRadku) {
            poRadku(i, v);
        }
    }
    if (auto n = kontrola.ChybaCelkem()) {
        nalezy.push_back(std::move(*n));
    }
    if (auto n = ChybaNastaveni(nastaveni)) {
        nalezy.push_back(std::move(*n));
    }
    if (auto n = ChybaSplatnosti(splatnost)) {
        nalezy.push_back(std::move(*n));
    }
    for (Nalez& n : UpozorneniDavky(nastaveni, splatnost, dnes, tabulka.PocetRadku())) {
        nalezy.push_back(std::move(n));
    }
    return nalezy;
}

} // namespace halvek
