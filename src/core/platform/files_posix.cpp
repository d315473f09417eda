#include "core/files/files.h"

#include "core/error.h"
#include "core/files/interrupt.h"
#include "core/files/temp_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Files are read in pieces of this size: small enough that its buffer costs few fresh pages
// (each a fault of the system's), large enough that the calls are few.
constexpr std::size_t VelikostBloku = std::size_t{64} << 10;

std::string SlozkaSouboru(const std::string& cesta) {
    const auto lomitko = cesta.rfind('/');
    return lomitko == std::string::npos ? std::string() : cesta.substr(0, lomitko + 1);
}

} // namespace

namespace {

std::string PrilisVelky(const std::string& co) {
    return "Nelze číst " + co +
           ": je větší než 2 GiB, takový soubor není "
           "dávka příkazů. Rozdělte ji na menší soubory.";
}

// Refuses what is surely no batch of orders before anything is read.
void ZkontrolujVstup(int fd, const std::string& co) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw Chyba("Nelze číst " + co + ": " + PopisSystemoveChyby(errno) + ".");
    }
    if (S_ISDIR(info.st_mode)) {
        throw Chyba("Nelze otevřít " + co + ": " + PopisSystemoveChyby(EISDIR) + ".");
    }
    // A device such as /dev/zero never ends; a pipe or a terminal may be read.
    if ((S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) && !::isatty(fd)) {
        throw Chyba("Nelze otevřít " + co + ": není to běžný soubor. Zadejte soubor s příkazy.");
    }
    // Beyond the limit an input is surely no batch of orders.
    if (S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) > testovaci::NejvetsiVstup) {
        throw Chyba(PrilisVelky(co));
    }
}

// The next piece into `buf`; 0 at the end.
std::size_t CtiKus(int fd, const std::string& co, std::string& buf, std::size_t& celkem) {
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Chyba("Nelze číst " + co + ": " + PopisSystemoveChyby(errno) + ".");
        }
        celkem += static_cast<std::size_t>(n);
        if (celkem > testovaci::NejvetsiVstup) {
            throw Chyba(PrilisVelky(co));
        }
        return static_cast<std::size_t>(n);
    }
}

// Reads what the descriptor gives, in pieces, refusing what is surely no batch of orders.
void CtiZPopisovace(int fd, const std::string& co,
                    const std::function<void(std::string_view)>& cast) {
    ZkontrolujVstup(fd, co);
    std::size_t celkem = 0;
    std::string buf(VelikostBloku, '\0');
    while (const std::size_t n = CtiKus(fd, co, buf, celkem)) {
        cast(std::string_view(buf.data(), n));
    }
}

} // namespace

void CtiPoCastech(const std::string& cesta, const std::function<void(std::string_view)>& cast) {
    Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, errno));
    }
    CtiZPopisovace(fd.get(), "soubor „" + cesta + "“", cast);
}

struct CtenySoubor::Stav {
    int fd = -1;
    std::string co;
    std::string buf;
    std::size_t celkem = 0;
};

CtenySoubor::CtenySoubor(const std::string& cesta) : s_(std::make_unique<Stav>()) {
    Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, errno));
    }
    s_->co = "soubor „" + cesta + "“";
    ZkontrolujVstup(fd.get(), s_->co);
    s_->buf.resize(VelikostBloku);
    s_->fd = fd.uvolni();
}

CtenySoubor::~CtenySoubor() {
    ::close(s_->fd);
}

bool CtenySoubor::Bezny() const {
    struct stat info {};
    return ::fstat(s_->fd, &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view CtenySoubor::Dalsi() {
    const std::size_t n = CtiKus(s_->fd, s_->co, s_->buf, s_->celkem);
    return std::string_view(s_->buf.data(), n);
}

std::string NactiStandardniVstup() {
    SberVstupu sber;
    CtiZPopisovace(STDIN_FILENO, "standardní vstup",
                   [&](std::string_view cast) { sber.Pridej(cast); });
    return std::move(sber).Vse();
}

std::string PrectiSoubor(const std::string& cesta) {
    struct stat info {};
    if (::stat(cesta.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) <= testovaci::NejvetsiVstup) {
        std::string obsah;
        obsah.reserve(static_cast<std::size_t>(info.st_size));
        CtiPoCastech(cesta, [&](std::string_view cast) { obsah.append(cast); });
        return obsah;
    }
    SberVstupu sber; // a pipe: its size is known only at its end
    CtiPoCastech(cesta, [&](std::string_view cast) { sber.Pridej(cast); });
    return std::move(sber).Vse();
}

namespace {

void ZapisVse(int fd, std::string_view obsah, const std::function<void(int)>& selhani) {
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

// Devices, pipes and sockets are written into; there is nothing to replace. So is a file that
// an open descriptor names (/dev/fd/3): it is appended to, as the shell that opened it meant.
// `kdo` names it in the messages as the user gave it (a link's name, not the device's).
void ZapisDoZarizeni(const std::string& cesta, const std::string& kdo, std::string_view obsah) {
    Popisovac fd(::open(cesta.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba(Chybne("Nelze zapsat soubor", kdo, errno));
    }
    ZapisVse(fd.get(), obsah,
             [&](int cislo) { throw Chyba(Chybne("Nelze zapsat soubor", kdo, cislo)); });
    if (::close(fd.uvolni()) != 0 && errno != EINTR) {
        throw Chyba(Chybne("Nelze zapsat soubor", kdo, errno));
    }
}

// Whether the link lies in /proc, by the real path of its folder (/dev/fd is itself a link).
bool VProc(const std::string& odkaz) {
    const std::string slozka = SlozkaSouboru(odkaz);
    std::unique_ptr<char, decltype(&std::free)> skutecna(
        ::realpath(slozka.empty() ? "." : slozka.c_str(), nullptr), &std::free);
    return skutecna && std::string_view(skutecna.get()).substr(0, 6) == "/proc/";
}

// Follows links to the file they finally name, which need not exist yet, so that a link stays
// a link even when it dangles. A loop is refused. `popisovac` tells a link of /proc (behind
// /dev/stdout and /dev/fd/N): it names an open descriptor, not a place to put a new file.
std::string KonecOdkazu(const std::string& zadana, bool& popisovac) {
    std::string cesta = zadana;
    popisovac = false;
    for (int i = 0; i < 40; ++i) {
        struct stat info {};
        if (::lstat(cesta.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return cesta;
        }
        if (VProc(cesta)) {
            popisovac = true;
            return cesta;
        }
        char cil[4096];
        const ssize_t n = ::readlink(cesta.c_str(), cil, sizeof cil);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof cil) {
            return cesta;
        }
        std::string c(cil, static_cast<std::size_t>(n));
        cesta = c.front() == '/' ? std::move(c) : SlozkaSouboru(cesta).append(c);
    }
    throw Chyba(Chybne("Nelze zapsat soubor", zadana, ELOOP));
}

// A writer holds a lock on its temporary file until it is renamed; one that nobody holds was
// left by a write that was killed, and is removed.
void UklidOpusteneDocasne(const std::string& slozka, const std::string& zaklad) {
    DIR* d = ::opendir(slozka.empty() ? "." : slozka.c_str());
    if (!d) {
        return;
    }
    const std::string zacatek = zaklad + std::string(ZnackaDocasneho);
    while (const dirent* polozka = ::readdir(d)) {
        const std::string_view jmeno = polozka->d_name;
        if (jmeno.size() != zacatek.size() + 8 + KonecDocasneho.size() ||
            jmeno.substr(0, zacatek.size()) != zacatek ||
            jmeno.substr(jmeno.size() - KonecDocasneho.size()) != KonecDocasneho ||
            jmeno.substr(zacatek.size(), 8).find_first_not_of("0123456789abcdef") !=
                std::string_view::npos) {
            continue;
        }
        const std::string cesta = slozka + std::string(jmeno);
        Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat info {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(cesta.c_str());
        }
    }
    ::closedir(d);
}

} // namespace

struct AtomickyZapis::Cil {
    std::string zadana;
    std::string cesta;
    bool zarizeni = false; // a device or a pipe, written into at the end
    std::string docasny;
    int fd = -1;
    int zamek = -1;              // a copy of `fd` holding its lock once the file is closed
    std::string zakladZalohy;    // the folder and ".NAME", as for the temporary file
    std::string zaloha;          // the file replaced, kept under this name until all are in place
    bool zalohaPresunem = false; // kept by a rename, not a second link: the file is away

    [[noreturn]] void Selhani(int cislo) {
        Zrus(*this);
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, cislo));
    }
};

void AtomickyZapis::SmazCil::operator()(Cil* cil) const {
    delete cil;
}

AtomickyZapis::UkazatelCile AtomickyZapis::OtevriCil(const std::string& zadana) {
    UkazatelCile cil(new Cil);
    cil->zadana = zadana;
    bool popisovac = false;
    cil->cesta = KonecOdkazu(zadana, popisovac);
    const std::string& cesta = cil->cesta;
    struct stat info {};
    const bool existuje = ::stat(cesta.c_str(), &info) == 0;
    if (existuje && S_ISDIR(info.st_mode)) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, EISDIR));
    }
    if (popisovac || (existuje && !S_ISREG(info.st_mode))) {
        cil->zarizeni = true; // written into: there is nothing to replace
        return cil;
    }
    const std::string slozka = SlozkaSouboru(cesta);
    const std::string zaklad = ZakladDocasneho(cesta.substr(slozka.size()));
    UklidOpusteneDocasne(slozka, zaklad);
    std::random_device nahoda;
    std::string docasny;
    int fdCislo = -1;
    for (int pokus = 0; pokus < 16 && fdCislo < 0; ++pokus) {
        char pripona[32];
        std::snprintf(pripona, sizeof pripona, "%08x", nahoda());
        docasny =
            slozka + zaklad + std::string(ZnackaDocasneho) + pripona + std::string(KonecDocasneho);
        fdCislo = ::open(docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdCislo < 0 && errno != EEXIST) {
            break;
        }
        // Another writer's cleaning may have taken it between its creation and the lock.
        struct stat nase {};
        if (fdCislo >= 0 && (::flock(fdCislo, LOCK_EX | LOCK_NB) != 0 ||
                             ::fstat(fdCislo, &nase) != 0 || nase.st_nlink == 0)) {
            ::close(fdCislo);
            fdCislo = -1;
            errno = EEXIST;
        }
    }
    if (fdCislo < 0) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, errno));
    }
    OznacRozepsanySoubor(docasny.c_str());
    cil->docasny = docasny;
    cil->fd = fdCislo;
    cil->zakladZalohy = slozka + zaklad;
    // A replaced file keeps its permissions.
    if (existuje) {
        ::fchmod(fdCislo, info.st_mode & 07777);
    }
    return cil;
}

bool AtomickyZapis::JeZarizeni(const Cil& cil) {
    return cil.zarizeni;
}

void AtomickyZapis::ZapisKus(Cil& cil, std::string_view bajty) {
    ZapisVse(cil.fd, bajty, [&](int cislo) { cil.Selhani(cislo); });
}

void AtomickyZapis::ZapisNaZacatek(Cil& cil, std::string_view bajty) {
    for (std::size_t hotovo = 0; hotovo < bajty.size();) {
        const ssize_t n = ::pwrite(cil.fd, bajty.data() + hotovo, bajty.size() - hotovo,
                                   static_cast<off_t>(hotovo));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            cil.Selhani(n < 0 ? errno : EIO);
        }
        hotovo += static_cast<std::size_t>(n);
    }
}

void AtomickyZapis::ZapisZarizeni(Cil& cil, std::string_view vse) {
    ZapisDoZarizeni(cil.cesta, cil.zadana, vse);
}

void AtomickyZapis::UlozNaDisk(Cil& cil, std::string_view zbytek, bool drzZamek) {
    ZapisKus(cil, zbytek);
    if (::fsync(cil.fd) != 0) {
        cil.Selhani(errno);
    }
    // The lock lives on in a copy of the descriptor until the rename, so no cleaning takes
    // the file, while the close still reports a late write error before anything is replaced.
    if (drzZamek) {
        cil.zamek = ::dup(cil.fd);
    }
    const int fd = cil.fd;
    cil.fd = -1;
    if (::close(fd) != 0) {
        cil.Selhani(errno);
    }
}

void AtomickyZapis::Prejmenuj(Cil& cil) {
    if (testovaci::PredPrejmenovanim) {
        if (const int cislo = testovaci::PredPrejmenovanim(); cislo != 0) {
            cil.Selhani(cislo);
        }
    }
    if (::rename(cil.docasny.c_str(), cil.cesta.c_str()) != 0) {
        cil.Selhani(errno);
    }
    OznacRozepsanySoubor(nullptr);
    cil.docasny.clear();
    if (cil.zamek >= 0) {
        ::close(cil.zamek);
        cil.zamek = -1;
    }
}

void AtomickyZapis::Zalohuj(Cil& cil) {
    struct stat info {};
    if (::stat(cil.cesta.c_str(), &info) != 0 && errno == ENOENT) {
        return; // nothing to keep: put back, the new file is removed
    }
    std::random_device nahoda;
    int cislo = EEXIST;
    for (int pokus = 0; pokus < 16 && cislo == EEXIST; ++pokus) {
        char pripona[32];
        std::snprintf(pripona, sizeof pripona, "%08x", nahoda());
        // Not the temporary files' pattern: cleaning never takes a kept file.
        const std::string zaloha = cil.zakladZalohy + std::string(ZnackaDocasneho) + "puvodni-" +
                                   pripona + std::string(KonecDocasneho);
        if (::link(cil.cesta.c_str(), zaloha.c_str()) == 0) {
            cil.zaloha = zaloha;
            return;
        }
        cislo = errno;
        if (cislo == EPERM || cislo == EXDEV || cislo == EMLINK || cislo == ENOTSUP ||
            cislo == EOPNOTSUPP || cislo == ENOSYS) {
            // A file system without links: the file steps aside until the new one is in place.
            if (PrejmenujBezNahrazeni(cil.cesta, zaloha, &cislo)) {
                cil.zaloha = zaloha;
                cil.zalohaPresunem = true;
                return;
            }
        }
    }
    cil.Selhani(cislo);
}

int AtomickyZapis::VratZalohu(Cil& cil, bool nahrazeno) {
    if (cil.zaloha.empty()) {
        if (nahrazeno && ::unlink(cil.cesta.c_str()) != 0 && errno != ENOENT) {
            return errno;
        }
        return 0;
    }
    if (!nahrazeno && !cil.zalohaPresunem) {
        ::unlink(cil.zaloha.c_str()); // the file itself was never replaced
    } else if (::rename(cil.zaloha.c_str(), cil.cesta.c_str()) != 0) {
        return errno;
    }
    cil.zaloha.clear();
    return 0;
}

void AtomickyZapis::SmazZalohu(Cil& cil) {
    if (!cil.zaloha.empty()) {
        ::unlink(cil.zaloha.c_str());
        cil.zaloha.clear();
    }
}

void AtomickyZapis::Zrus(Cil& cil) {
    if (cil.fd >= 0) {
        ::close(cil.fd);
        cil.fd = -1;
    }
    if (!cil.docasny.empty()) {
        OznacRozepsanySoubor(nullptr);
        ::unlink(cil.docasny.c_str());
        cil.docasny.clear();
    }
    if (cil.zamek >= 0) {
        ::close(cil.zamek);
        cil.zamek = -1;
    }
}

bool SouborExistuje(const std::string& cesta) {
    struct stat info {};
    return ::stat(cesta.c_str(), &info) == 0;
}

bool JeSlozka(const std::string& cesta) {
    struct stat info {};
    return ::stat(cesta.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<PolozkaSlozky> PolozkySlozky(const std::string& slozka) {
    DIR* d = ::opendir(slozka.c_str());
    if (!d) {
        throw Chyba(Chybne("Nelze číst složku", slozka, errno));
    }
    std::vector<PolozkaSlozky> polozky;
    const std::string zaklad = slozka.empty() || slozka.back() == '/' ? slozka : slozka + "/";
    using Druh = PolozkaSlozky::Druh;
    while (const dirent* polozka = ::readdir(d)) {
        const std::string_view jmeno = polozka->d_name;
        if (jmeno == "." || jmeno == "..") {
            continue;
        }
        PolozkaSlozky p{std::string(jmeno)};
        struct stat info {};
        const std::string cesta = zaklad + p.jmeno;
        if (::stat(cesta.c_str(), &info) != 0) {
            const int cislo = errno;
            struct stat odkaz {};
            const bool jeOdkaz = ::lstat(cesta.c_str(), &odkaz) == 0 && S_ISLNK(odkaz.st_mode);
            p.druh = jeOdkaz && (cislo == ENOENT || cislo == ELOOP) ? Druh::Chybi : Druh::Nezjisten;
            p.cisloChyby = cislo;
        } else {
            p.druh = S_ISREG(info.st_mode)                            ? Druh::Soubor
                     : S_ISDIR(info.st_mode)                          ? Druh::Slozka
                     : S_ISFIFO(info.st_mode)                         ? Druh::Roura
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? Druh::Zarizeni
                                                                      : Druh::Jiny;
        }
        polozky.push_back(std::move(p));
    }
    ::closedir(d);
    return polozky;
}

bool SmazSoubor(const std::string& cesta) {
    return ::unlink(cesta.c_str()) == 0;
}

bool PrejmenujBezNahrazeni(const std::string& z, const std::string& na, int* cisloChyby) {
    auto selhalo = [&](int cislo) {
        if (cisloChyby) {
            *cisloChyby = cislo;
        }
        return false;
    };
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, z.c_str(), AT_FDCWD, na.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return selhalo(errno);
    }
#else
    // renameat2 is Linux's (glibc's) own. A hard link refuses an existing target just as
    // atomically; the old name goes after it, or the new one again when that fails.
    if (::linkat(AT_FDCWD, z.c_str(), AT_FDCWD, na.c_str(), 0) == 0) {
        if (::unlink(z.c_str()) == 0) {
            return true;
        }
        const int cislo = errno;
        ::unlink(na.c_str());
        return selhalo(cislo);
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
        return selhalo(errno);
    }
#endif
    // The file system cannot refuse to replace by itself (nor link): another process may still
    // create the target between the check and the rename.
    if (SouborExistuje(na)) {
        return selhalo(EEXIST);
    }
    return ::rename(z.c_str(), na.c_str()) == 0 || selhalo(errno);
}

bool StejnySoubor(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

std::string NactiMalySoubor(const std::string& cesta, const std::string& co, std::size_t nejvyse) {
    // Without waiting: a pipe nobody writes into would hold the program forever.
    Popisovac fd(::open(cesta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        throw Chyba("Nelze otevřít " + co + ": " + PopisSystemoveChyby(errno) + ".");
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw Chyba("Nelze číst " + co + ": " + PopisSystemoveChyby(errno) + ".");
    }
    if (!S_ISREG(info.st_mode)) {
        throw Chyba("Nelze číst " + co + ": není to běžný soubor.");
    }
    const std::string prilisVelky =
        "Nelze číst " + co + ": je větší než " + std::to_string(nejvyse >> 10) + " kB.";
    if (static_cast<std::uint64_t>(info.st_size) > nejvyse) {
        throw Chyba(prilisVelky);
    }
    std::string obsah;
    std::string buf(64 << 10, '\0');
    std::size_t celkem = 0;
    while (const std::size_t n = CtiKus(fd.get(), co, buf, celkem)) {
        obsah.append(buf.data(), n);
        if (obsah.size() > nejvyse) { // it grew while being read
            throw Chyba(prilisVelky);
        }
    }
    return obsah;
}

} // namespace halvek
