#include "files.h"

#include "temp_name.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace halvek {

std::string PopisSystemoveChyby(int cislo) {
    switch (cislo) {
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
        return "přístup odepřen";
    case EISDIR:
        return "jde o složku, ne o soubor";
    case ENOTDIR:
        return "část cesty není složka";
    case ENOSPC:
        return "na disku není dost místa";
#ifdef EDQUOT // not on Windows
    case EDQUOT:
        return "byla překročena disková kvóta";
#endif
    case EROFS:
        return "disk je jen pro čtení";
    case EIO:
        return "chyba vstupu a výstupu";
    case ENAMETOOLONG:
        return "název je příliš dlouhý";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case EFBIG:
        return "soubor je příliš velký";
    case ENOMEM:
        return "nedostatek paměti";
    case EXDEV:
        return "soubor nelze přesunout na jiný disk";
    case EBADF:
        return "vstup nebo výstup je zavřený";
    case ELOOP:
        return "odkaz (symlink) ukazuje v kruhu sám na sebe nebo vede přes příliš mnoho odkazů";
    case EBUSY:
    case ETXTBSY:
        return "soubor právě používá jiný program";
    case EPIPE:
        return "druhá strana roury už nečte";
    case ENXIO:
    case ENODEV:
        return "zařízení není dostupné";
    case EINVAL:
        return "operaci zde nelze provést";
    default:
        return "systémová chyba " + std::to_string(cislo) + " (" + std::strerror(cislo) + ")";
    }
}

namespace {
constexpr std::size_t NejdelsiNazev = 255;
} // namespace

std::string ZakladDocasneho(const std::string& nazev) {
    const std::size_t misto =
        NejdelsiNazev - 1 - ZnackaDocasneho.size() - 8 - KonecDocasneho.size();
    if (nazev.size() <= misto) {
        return "." + nazev;
    }
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char c : nazev) {
        hash = (hash ^ c) * 16777619u;
    }
    std::size_t delka = misto - 9;
    while (delka > 0 && (static_cast<unsigned char>(nazev[delka]) & 0xC0) == 0x80) {
        --delka; // not inside a character
    }
    char znacka[16];
    std::snprintf(znacka, sizeof znacka, "~%08x", hash);
    return "." + nazev.substr(0, delka) + znacka;
}

namespace testovaci {
int (*PredPrejmenovanim)() = nullptr;
} // namespace testovaci

void ZapisSouborAtomicky(const std::string& cesta, const std::string& obsah) {
    AtomickyZapis zapis(cesta);
    zapis.Pridej(obsah);
    zapis.Dokonci();
}

} // namespace halvek
