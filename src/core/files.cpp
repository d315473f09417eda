#include "files.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

std::string NactiSoubor(const std::string& cesta) {
    Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, EISDIR));
    }
    std::string obsah;
    if (info.st_size > 0) {
        obsah.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Chyba(Chybne("Nelze číst soubor", cesta, errno));
        }
        if (n == 0) {
            break;
        }
        obsah.append(buf, static_cast<std::size_t>(n));
    }
    return obsah;
}

void ZapisSouborAtomicky(const std::string& cesta, const std::string& obsah) {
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
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, errno));
    }
    Popisovac fd(fdCislo);
    auto selhani = [&](int cislo) {
        ::close(fd.uvolni());
        ::unlink(docasny.c_str());
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, cislo));
    };
    // A replaced file keeps its permissions.
    struct stat puvodni {};
    if (::stat(cesta.c_str(), &puvodni) == 0 && S_ISREG(puvodni.st_mode)) {
        ::fchmod(fd.get(), puvodni.st_mode & 07777);
    }
    const char* data = obsah.data();
    std::size_t zbyva = obsah.size();
    while (zbyva > 0) {
        const ssize_t n = ::write(fd.get(), data, zbyva);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            selhani(errno);
        }
        data += n;
        zbyva -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
        selhani(errno);
    }
    if (::close(fd.uvolni()) != 0) {
        const int cislo = errno;
        ::unlink(docasny.c_str());
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, cislo));
    }
    if (::rename(docasny.c_str(), cesta.c_str()) != 0) {
        const int cislo = errno;
        ::unlink(docasny.c_str());
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, cislo));
    }
}

bool SouborExistuje(const std::string& cesta) {
    struct stat info {};
    return ::stat(cesta.c_str(), &info) == 0;
}

bool PrejmenujBezNahrazeni(const std::string& z, const std::string& na) {
    if (::renameat2(AT_FDCWD, z.c_str(), AT_FDCWD, na.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // The file system cannot refuse to replace by itself.
    if (SouborExistuje(na)) {
        return false;
    }
    return ::rename(z.c_str(), na.c_str()) == 0;
}

} // namespace halvek
