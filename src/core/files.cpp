#include "files.h"

#include <cerrno>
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
    case EBUSY:
        return "soubor používá jiný program";
    case ENOMEM:
        return "nedostatek paměti";
    default:
        return std::strerror(cislo);
    }
}

namespace testovaci {
int (*PredPrejmenovanim)() = nullptr;
} // namespace testovaci

} // namespace halvek
