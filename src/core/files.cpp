#include "files.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace halvek {

namespace {

std::string Chybne(const std::string& co, const std::string& cesta, int cislo) {
    return co + " „" + cesta + "“: " + PopisSystemoveChyby(cislo);
}

class Popisovac {
public:
    explicit Popisovac(int fd) : fd_(fd) {}
    ~Popisovac() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Popisovac(const Popisovac&) = delete;
    Popisovac& operator=(const Popisovac&) = delete;
    int get() const { return fd_; }
    int uvolni() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Inputs are read whole; beyond this an input is surely no batch of orders.
constexpr std::size_t NejvetsiSoubor = std::size_t{2} << 30;

std::string SlozkaSouboru(const std::string& cesta) {
    const auto lomitko = cesta.rfind('/');
    return lomitko == std::string::npos ? std::string() : cesta.substr(0, lomitko + 1);
}

} // namespace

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
    case EDQUOT:
        return "byla překročena disková kvóta";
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
    default:
        return std::strerror(cislo);
    }
}

void CtiPoCastech(const std::string& cesta, const std::function<void(std::string_view)>& cast) {
    Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, EISDIR));
    }
    // A device such as /dev/zero never ends; a pipe may be read.
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        throw Chyba("Nelze otevřít soubor „" + cesta + "“: není to běžný soubor");
    }
    std::size_t celkem = 0;
    std::string buf(1 << 20, '\0');
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Chyba(Chybne("Nelze číst soubor", cesta, errno));
        }
        if (n == 0) {
            break;
        }
        celkem += static_cast<std::size_t>(n);
        if (celkem > NejvetsiSoubor) {
            throw Chyba(Chybne("Nelze číst soubor", cesta, EFBIG));
        }
        cast(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    }
}

std::string NactiSoubor(const std::string& cesta) {
    std::string obsah;
    struct stat info {};
    if (::stat(cesta.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) <= NejvetsiSoubor) {
        obsah.reserve(static_cast<std::size_t>(info.st_size));
    }
    CtiPoCastech(cesta, [&](std::string_view cast) { obsah.append(cast); });
    return obsah;
}

namespace testovaci {
int (*PredPrejmenovanim)() = nullptr;
} // namespace testovaci

namespace {

void ZapisVse(int fd, const std::string& obsah, const std::function<void(int)>& selhani) {
    const char* data = obsah.data();
    std::size_t zbyva = obsah.size();
    while (zbyva > 0) {
        const ssize_t n = ::write(fd, data, zbyva);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            selhani(errno);
            return;
        }
        data += n;
        zbyva -= static_cast<std::size_t>(n);
    }
}

// Devices and pipes are written into; there is nothing to replace.
void ZapisDoZarizeni(const std::string& cesta, const std::string& obsah) {
    Popisovac fd(::open(cesta.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, errno));
    }
    ZapisVse(fd.get(), obsah,
             [&](int cislo) { throw Chyba(Chybne("Nelze zapsat soubor", cesta, cislo)); });
    if (::close(fd.uvolni()) != 0 && errno != EINTR) {
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, errno));
    }
}

} // namespace

void ZapisSouborAtomicky(const std::string& zadana, const std::string& obsah) {
    std::string cesta = zadana;
    struct stat info {};
    if (::lstat(cesta.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace the file the link names, not the link.
        if (char* skutecna = ::realpath(cesta.c_str(), nullptr)) {
            cesta = skutecna;
            std::free(skutecna);
        }
    }
    const bool existuje = ::stat(cesta.c_str(), &info) == 0;
    if (existuje && S_ISDIR(info.st_mode)) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, EISDIR));
    }
    if (existuje && !S_ISREG(info.st_mode)) {
        ZapisDoZarizeni(cesta, obsah);
        return;
    }
    const std::string slozka = SlozkaSouboru(cesta);
    std::random_device nahoda;
    std::string docasny;
    int fdCislo = -1;
    for (int pokus = 0; pokus < 16 && fdCislo < 0; ++pokus) {
        char pripona[32];
        std::snprintf(pripona, sizeof pripona, ".halvek-%08x.tmp", nahoda());
        docasny = slozka + "." + cesta.substr(slozka.size()) + pripona;
        fdCislo = ::open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdCislo < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fdCislo < 0) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, errno));
    }
    Popisovac fd(fdCislo);
    auto selhani = [&](int cislo) {
        if (fd.get() >= 0) {
            ::close(fd.uvolni());
        }
        ::unlink(docasny.c_str());
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, cislo));
    };
    // A replaced file keeps its permissions.
    if (existuje) {
        ::fchmod(fd.get(), info.st_mode & 07777);
    }
    ZapisVse(fd.get(), obsah, selhani);
    if (::fsync(fd.get()) != 0) {
        selhani(errno);
    }
    if (::close(fd.uvolni()) != 0) {
        selhani(errno);
    }
    if (testovaci::PredPrejmenovanim) {
        if (const int cislo = testovaci::PredPrejmenovanim(); cislo != 0) {
            selhani(cislo);
        }
    }
    if (::rename(docasny.c_str(), cesta.c_str()) != 0) {
        selhani(errno);
    }
}

bool SouborExistuje(const std::string& cesta) {
    struct stat info {};
    return ::stat(cesta.c_str(), &info) == 0;
}

bool PrejmenujBezNahrazeni(const std::string& z, const std::string& na, int* cisloChyby) {
    auto selhalo = [&](int cislo) {
        if (cisloChyby) {
            *cisloChyby = cislo;
        }
        return false;
    };
    if (::renameat2(AT_FDCWD, z.c_str(), AT_FDCWD, na.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return selhalo(errno);
    }
    // The file system cannot refuse to replace by itself.
    if (SouborExistuje(na)) {
        return selhalo(EEXIST);
    }
    return ::rename(z.c_str(), na.c_str()) == 0 || selhalo(errno);
}

} // namespace halvek
