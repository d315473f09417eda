// Read, write, read again: the values survive (as the file format keeps them), and a file once
// written reads back to the same bytes.

#include "ini_file.h"
#include "settings.h"
#include "text_trim.h"

#include <cstdint>
#include <string_view>

namespace {

using namespace halvek;

// What the file format makes of a written value when it is read again: the line is trimmed
// of bytes 0 to 32, and matching quotation marks around it are dropped.
std::string PoNacteni(const std::string& h) {
    const std::string t(Orizni(h));
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
        return t.substr(1, t.size() - 2);
    }
    return t;
}

void Stejne(const std::string& zapsano, const std::string& precteno) {
    if (PoNacteni(zapsano) != precteno) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bajty(reinterpret_cast<const char*>(data), size);
    IniSoubor ini = IniSoubor::ZBajtu(bajty);
    const Nastaveni prvni = CtiNastaveni(ini);

    ZapisNastaveni(ini, prvni);
    const std::string zapsano = ini.Bajty();

    const IniSoubor znovu = IniSoubor::ZBajtu(zapsano);
    const Nastaveni druhe = CtiNastaveni(znovu);
    Stejne(prvni.NazevBanky, druhe.NazevBanky);
    Stejne(prvni.Adresa, druhe.Adresa);
    Stejne(prvni.NazevKlienta, druhe.NazevKlienta);
    Stejne(prvni.CisloKlienta, druhe.CisloKlienta);
    Stejne(prvni.CisloUctu, druhe.CisloUctu);
    Stejne(prvni.SmerovyKod, druhe.SmerovyKod);
    if (prvni.DruhDat != druhe.DruhDat || prvni.ZpravaProPrijemce != druhe.ZpravaProPrijemce ||
        prvni.ZpravaProOdesilatele != druhe.ZpravaProOdesilatele) {
        __builtin_trap();
    }
    // Once written, a file reads back to the same bytes.
    const std::string podruhe = znovu.Bajty();
    if (IniSoubor::ZBajtu(podruhe).Bajty() != podruhe) {
        __builtin_trap();
    }
    return 0;
}
