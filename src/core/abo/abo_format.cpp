#include "core/abo/abo_format.h"

#include "core/model/abo_fields.h"

#include "core/checks/bank_rules.h"
#include "core/text/amount.h"
#include "core/text/clearing_set.h"
#include "core/text/cp1250.h"
#include "core/text/digits.h"
#include "core/text/lines.h"
#include "core/text/number_format.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace halvek {

namespace {

using namespace pole;

// The message field: the message for the payee, for the sender ("|" before it), or both; at
// a bank that reads the payee's message after "AV:", that alone, and nothing for no message.
template <bool ProSoubor> char* ZapisZpravuPolozky(char* cil, const TINI& ini, const TPolozka& p) {
    std::string vClearingu;
    const std::string_view zprava =
        p.ZpravaVClearingu ? p.Zprava : VeZnacichClearingu(p.Zprava, vClearingu);
    if (PravidlaProKod(ini.SmerovyKod).zpravaPoAV) {
        if (!ini.ZpravaProPrijemce) {
            return cil;
        }
        char* const zacatek = cil;
        cil = std::copy_n("AV:", 3, cil);
        char* const konec = ZapisFiltrovanouZpravu<ProSoubor>(cil, zprava, DelkaZpravy);
        return konec == cil ? zacatek : konec;
    }
    if (!ini.ZpravaProPrijemce && !ini.ZpravaProOdesilatele) {
        return cil;
    }
    if (!ini.ZpravaProPrijemce) {
        *cil++ = '|';
    }
    char* const zacatek = cil;
    cil = ZapisFiltrovanouZpravu<ProSoubor>(cil, zprava, DelkaZpravy);
    if (ini.ZpravaProPrijemce && ini.ZpravaProOdesilatele) {
        const std::ptrdiff_t delka = cil - zacatek;
        *cil++ = '|';
        cil = std::copy_n(zacatek, delka, cil);
    }
    return cil;
}

// Room for the fields before the message, four bytes a character: 57 characters and their 7
// separators.
constexpr std::size_t RozsahPevnych = BajtuZnaku * (SirkaUctu + 12 + 10 + 4 + 4 + 10) + 7;
// Room for the message field, two messages and a "|": in the file one byte a character.
template <bool ProSoubor>
constexpr std::size_t RozsahZprav = (ProSoubor ? 1 : BajtuZnaku) * 2 * DelkaZpravy + 1;
// The line, CR LF, then the amount's hellers.
template <bool ProSoubor>
constexpr std::size_t PosunHaleru = RozsahPevnych + RozsahZprav<ProSoubor> + 2;

// The item line up to its message, in UTF-8, control characters still in it. `halere` has room
// for the amount's hellers, apart from the line.
char* ZapisPevnaPole(char* r, char* halere, const TPolozka& p) {
    r = ZapisUcet(r, p.CisloUctu);
    *r++ = ' ';
    r = ZapisNulyVlevo(r, std::string_view(halere, ZapisHalere(halere, p.Castka) - halere), 12);
    *r++ = ' ';
    r = ZapisNulyVlevo(r, p.VariabilniSymbol, 10);
    r = std::copy_n(" 00", 3, r);
    r = ZapisNulyVlevo(r, p.SmerovyKod, 4);
    r = ZapisNulyVlevo(r, p.KonstantniSymbol, 4);
    *r++ = ' ';
    r = ZapisNulyVlevo(r, p.SpecifickySymbol, 10);
    *r++ = ' ';
    return r;
}

// Room for all that ZapisRadekPolozky writes.
template <bool ProSoubor> std::size_t RozsahRadku(const TPolozka& p) {
    return PosunHaleru<ProSoubor> + p.Castka.size();
}

// Writes the item line at `radek`, in UTF-8 with control characters as spaces, or as the file
// takes it. The file's bytes are those of the UTF-8 line encoded as a whole, as a saved preview's
// are: the fields before the message end with a space, and the message follows a space or "|",
// so no character is read across the two.
template <bool ProSoubor> char* ZapisRadekPolozky(char* radek, const TINI& ini, const TPolozka& p) {
    char* konec = ZapisPevnaPole(radek, radek + PosunHaleru<ProSoubor>, p);
    if (!ProSoubor) {
        konec = ZapisZpravuPolozky<false>(konec, ini, p);
        // One character for one, so every field keeps its width.
        NahradRidiciZnaky(radek, konec);
        return konec;
    }
    NahradRidiciZnaky(radek, konec);
    // In place: a character of several bytes becomes one.
    konec = ZapisCp1250(radek, std::string_view(radek, static_cast<std::size_t>(konec - radek)));
    return ZapisZpravuPolozky<true>(konec, ini, p);
}

std::string RadekPolozky(const TINI& ini, const TPolozka& p) {
    char zasobnik[PosunHaleru<false> + 128];
    std::string velky; // only for an amount of hundreds of bytes
    char* radek = zasobnik;
    if (RozsahRadku<false>(p) > sizeof zasobnik) {
        velky.resize(RozsahRadku<false>(p));
        radek = velky.data();
    }
    return std::string(radek, ZapisRadekPolozky<false>(radek, ini, p));
}

std::string CelkemVHalerich(double celkem) {
    return DoplnNulamiVlevo(ObecnyFormat(celkem * 100), 14);
}

// The header and the accounting-file line, the same in both layouts.
std::vector<std::string> Hlavicky(const Datum& datum, const TINI& ini) {
    std::vector<std::string> radky;
    radky.push_back(
        "UHL1" + DatumABO(datum) +
        DoplnMezeramiVpravo(ZnakyClearingu(ini.NazevKlienta), static_cast<int>(DelkaNazvuKlienta)) +
        DoplnNulamiVlevo(ini.CisloKlienta, 10) + "001001" + OpakujZnak('0', 12));
    // The client's own bank code: the banks that read this field take theirs (Komerční banka
    // refuses any other), and 0800 stays 0800.
    radky.push_back("1 " + std::to_string(1501 + static_cast<long long>(ini.DruhDat)) + " " +
                    PravidlaProKod(ini.SmerovyKod).cisloUcetnihoSouboru + " " +
                    DoplnNulamiVlevo(ini.SmerovyKod, 4));
    return radky;
}

} // namespace

std::string DatumABO(const Datum& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.den % 100, d.mesic % 100, d.rok % 100);
    return buf;
}

void PridejRadekPolozkyCp1250(std::string& cil, const TINI& ini, const TPolozka& p) {
    // Written in place, the fields first in UTF-8 and then turned; CR LF has its room.
    const std::size_t od = cil.size();
    cil.resize(od + RozsahRadku<true>(p));
    char* konec = ZapisRadekPolozky<true>(cil.data() + od, ini, p);
    *konec++ = '\r';
    *konec++ = '\n';
    cil.resize(static_cast<std::size_t>(konec - cil.data()));
}

std::vector<std::string> RadkyPredPolozkami(const Datum& datum, const TINI& ini, double celkem) {
    std::vector<std::string> radky = Hlavicky(datum, ini);
    radky.push_back("2 " + FormatujUcet(ini.CisloUctu) + " " + CelkemVHalerich(celkem) + " " +
                    DatumABO(datum));
    for (std::string& r : radky) {
        NahradRidiciZnaky(r);
    }
    return radky;
}

std::vector<std::string> RadkyZaPolozkami() {
    return {"3 +", "5 +"};
}

void VytvorABOVicePolozek(const Datum& datum, const TINI& ini, const std::vector<TPolozka>& polozky,
                          double celkem, std::vector<std::string>& radky) {
    radky = RadkyPredPolozkami(datum, ini, celkem);
    radky.reserve(radky.size() + polozky.size() + 2);
    for (const TPolozka& p : polozky) {
        radky.push_back(RadekPolozky(ini, p));
    }
    for (std::string& r : RadkyZaPolozkami()) {
        radky.push_back(std::move(r));
    }
}

void VytvorABOJednaPolozka(const Datum& datum, const TINI& ini,
                           const std::vector<TPolozka>& polozky, double celkem,
                           std::vector<std::string>& radky) {
    radky = Hlavicky(datum, ini);
    radky.push_back((PravidlaProKod(ini.SmerovyKod).skupinaJednohoBezMezery ? "2 " : "2  ") +
                    CelkemVHalerich(celkem) + " " + DatumABO(datum));
    if (!polozky.empty()) {
        std::string r = FormatujUcet(ini.CisloUctu) + " ";
        r += RadekPolozky(ini, polozky.front());
        radky.push_back(std::move(r));
    }
    for (std::string& r : RadkyZaPolozkami()) {
        radky.push_back(std::move(r));
    }
    for (std::string& r : radky) {
        NahradRidiciZnaky(r);
    }
}

} // namespace halvek
