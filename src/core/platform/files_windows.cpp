// File reads and atomic writes through the Windows API. Paths arrive as UTF-8 and meet the
// system as UTF-16, so any folder name works (C:\Účetnictví\Dávky).

#include "core/files/files.h"

#include "core/error.h"
#include "core/files/interrupt.h"
#include "core/files/temp_name.h"
#include "core/platform/windows_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <windows.h>

namespace halvek {

namespace {

using windows::Siroky;

// The system's error as the error number the messages and the test seam speak.
int CisloChyby(DWORD chyba) {
    switch (chyba) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

// A path past MAX_PATH reaches the system only in its \\?\ form, which must be absolute and
// use backslashes.
std::wstring ProSystem(const std::string& cesta) {
    std::wstring s = Siroky(cesta);
    if (s.size() < MAX_PATH - 12 || s.rfind(LR"(\\?\)", 0) == 0) {
        return s;
    }
    const DWORD delka = ::GetFullPathNameW(s.c_str(), 0, nullptr, nullptr);
    if (delka == 0) {
        return s;
    }
    std::wstring plna(delka, L'\0');
    plna.resize(::GetFullPathNameW(s.c_str(), delka, plna.data(), nullptr));
    if (plna.rfind(LR"(\\)", 0) == 0) {
        return LR"(\\?\UNC\)" + plna.substr(2);
    }
    return LR"(\\?\)" + plna;
}

std::string Chybne(const std::string& co, const std::string& cesta, int cislo) {
    return co + " „" + cesta + "“: " + PopisSystemoveChyby(cislo);
}

class Rukojet {
public:
    explicit Rukojet(HANDLE h) : h_(h) {}
    ~Rukojet() { zavri(); }
    Rukojet(const Rukojet&) = delete;
    Rukojet& operator=(const Rukojet&) = delete;
    HANDLE get() const { return h_; }
    bool platna() const { return h_ != INVALID_HANDLE_VALUE; }
    bool zavri() {
        const bool v = !platna() || ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return v;
    }
    void uvolni() { h_ = INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Files are read in pieces of this size: small enough that its buffer costs few fresh pages
// (each a fault of the system's), large enough that the calls are few.
constexpr std::size_t VelikostBloku = std::size_t{64} << 10;

bool JeSlozka(const std::wstring& cesta) {
    const DWORD atributy = ::GetFileAttributesW(cesta.c_str());
    return atributy != INVALID_FILE_ATTRIBUTES && (atributy & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SlozkaSouboru(const std::string& cesta) {
    const auto oddelovac = cesta.find_last_of("/\\");
    return oddelovac == std::string::npos ? std::string() : cesta.substr(0, oddelovac + 1);
}

void ZapisVse(HANDLE h, std::string_view obsah, const std::function<void(int)>& selhani) {
    const char* data = obsah.data();
    std::size_t zbyva = obsah.size();
    while (zbyva > 0) {
        const DWORD kus = static_cast<DWORD>(std::min<std::size_t>(zbyva, 1u << 30));
        DWORD zapsano = 0;
        if (!::WriteFile(h, data, kus, &zapsano, nullptr)) {
            selhani(CisloChyby(::GetLastError()));
            return;
        }
        data += zapsano;
        zbyva -= zapsano;
    }
}

std::string PrilisVelky(const std::string& co) {
    return "Nelze číst " + co +
           ": je větší než 2 GiB, takový soubor není "
           "dávka příkazů. Rozdělte ji na menší soubory.";
}

// Refuses what is surely no batch of orders before anything is read.
void ZkontrolujVstup(HANDLE h, const std::string& co) {
    const DWORD druh = ::GetFileType(h);
    DWORD rezim = 0;
    // A device such as NUL never holds orders; a pipe or the console may be read.
    if (druh == FILE_TYPE_CHAR && !::GetConsoleMode(h, &rezim)) {
        throw Chyba("Nelze otevřít " + co + ": není to běžný soubor. Zadejte soubor s příkazy.");
    }
    LARGE_INTEGER velikost{};
    // Beyond the limit an input is surely no batch of orders.
    if (druh == FILE_TYPE_DISK && ::GetFileSizeEx(h, &velikost) &&
        static_cast<std::uint64_t>(velikost.QuadPart) > testovaci::NejvetsiVstup) {
        throw Chyba(PrilisVelky(co));
    }
}

// The next piece into `buf`; 0 at the end.
std::size_t CtiKus(HANDLE h, const std::string& co, std::string& buf, std::size_t& celkem) {
    DWORD n = 0;
    if (!::ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
        const DWORD chyba = ::GetLastError();
        if (chyba == ERROR_BROKEN_PIPE) {
            return 0; // the writer closed its end
        }
        throw Chyba("Nelze číst " + co + ": " + PopisSystemoveChyby(CisloChyby(chyba)) + ".");
    }
    celkem += n;
    if (celkem > testovaci::NejvetsiVstup) {
        throw Chyba(PrilisVelky(co));
    }
    return n;
}

// Reads what the handle gives, in pieces, refusing what is surely no batch of orders.
void CtiZRukojeti(HANDLE h, const std::string& co,
                  const std::function<void(std::string_view)>& cast) {
    ZkontrolujVstup(h, co);
    std::size_t celkem = 0;
    std::string buf(VelikostBloku, '\0');
    while (const std::size_t n = CtiKus(h, co, buf, celkem)) {
        cast(std::string_view(buf.data(), n));
    }
}

// A writer keeps its temporary file open until it is renamed; one that nobody holds open was
// left by a write that was killed, and is removed.
void UklidOpusteneDocasne(const std::string& slozka, const std::string& zaklad) {
    const std::string vzor =
        zaklad + std::string(ZnackaDocasneho) + "????????" + std::string(KonecDocasneho);
    WIN32_FIND_DATAW nalez{};
    const HANDLE hledani = ::FindFirstFileW(ProSystem(slozka + vzor).c_str(), &nalez);
    if (hledani == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string jmeno = windows::Utf8(nalez.cFileName);
        const std::size_t zacatek = zaklad.size() + ZnackaDocasneho.size();
        // Only our own names: eight hexadecimal digits between the mark and the end.
        if ((nalez.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            jmeno.size() != zacatek + 8 + KonecDocasneho.size() ||
            jmeno.substr(zacatek, 8).find_first_not_of("0123456789abcdef") != std::string::npos) {
            continue;
        }
        // Sharing nothing, the open fails while a writer has the file open.
        const std::wstring cesta = ProSystem(slozka + jmeno);
        const HANDLE h = ::CreateFileW(cesta.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
        }
    } while (::FindNextFileW(hledani, &nalez));
    ::FindClose(hledani);
}

void ZapisDoZarizeni(const std::wstring& siroka, const std::string& cesta, std::string_view obsah) {
    Rukojet h(::CreateFileW(siroka.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h.platna()) {
        throw Chyba(Chybne("Nelze zapsat soubor", cesta, CisloChyby(::GetLastError())));
    }
    ZapisVse(h.get(), obsah,
             [&](int cislo) { throw Chyba(Chybne("Nelze zapsat soubor", cesta, cislo)); });
}

} // namespace

namespace {

HANDLE OtevriKeCteni(const std::string& cesta, const std::string& co) {
    const std::wstring siroka = ProSystem(cesta);
    if (JeSlozka(siroka)) {
        throw Chyba("Nelze otevřít " + co + ": " + PopisSystemoveChyby(EISDIR) + ".");
    }
    const HANDLE h = ::CreateFileW(siroka.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw Chyba(Chybne("Nelze otevřít soubor", cesta, CisloChyby(::GetLastError())));
    }
    return h;
}

} // namespace

void CtiPoCastech(const std::string& cesta, const std::function<void(std::string_view)>& cast) {
    const std::string co = "soubor „" + cesta + "“";
    Rukojet h(OtevriKeCteni(cesta, co));
    CtiZRukojeti(h.get(), co, cast);
}

struct CtenySoubor::Stav {
    HANDLE h = INVALID_HANDLE_VALUE;
    std::string co;
    std::string buf;
    std::size_t celkem = 0;
};

CtenySoubor::CtenySoubor(const std::string& cesta) : s_(std::make_unique<Stav>()) {
    s_->co = "soubor „" + cesta + "“";
    Rukojet h(OtevriKeCteni(cesta, s_->co));
    ZkontrolujVstup(h.get(), s_->co);
    s_->buf.resize(VelikostBloku);
    s_->h = h.get();
    h.uvolni();
}

CtenySoubor::~CtenySoubor() {
    ::CloseHandle(s_->h);
}

bool CtenySoubor::Bezny() const {
    return ::GetFileType(s_->h) == FILE_TYPE_DISK;
}

std::string_view CtenySoubor::Dalsi() {
    const std::size_t n = CtiKus(s_->h, s_->co, s_->buf, s_->celkem);
    return std::string_view(s_->buf.data(), n);
}

std::string NactiStandardniVstup() {
    SberVstupu sber;
    CtiZRukojeti(::GetStdHandle(STD_INPUT_HANDLE), "standardní vstup",
                 [&](std::string_view kus) { sber.Pridej(kus); });
    return std::move(sber).Vse();
}

std::string PrectiSoubor(const std::string& cesta) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (::GetFileAttributesExW(ProSystem(cesta).c_str(), GetFileExInfoStandard, &info)) {
        const std::uint64_t velikost =
            (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        if (velikost > 0 && velikost <= testovaci::NejvetsiVstup) {
            std::string obsah;
            obsah.reserve(static_cast<std::size_t>(velikost));
            CtiPoCastech(cesta, [&](std::string_view kus) { obsah.append(kus); });
            return obsah;
        }
    }
    SberVstupu sber; // a pipe: its size is known only at its end
    CtiPoCastech(cesta, [&](std::string_view kus) { sber.Pridej(kus); });
    return std::move(sber).Vse();
}

struct AtomickyZapis::Cil {
    std::string zadana;
    std::wstring siroka;   // the file replaced
    bool zarizeni = false; // a device or a pipe, written into at the end
    std::wstring docasny;
    DWORD atributy = INVALID_FILE_ATTRIBUTES; // of the file replaced, when it exists
    HANDLE h = INVALID_HANDLE_VALUE;
    std::string zakladZalohy;    // the folder and ".NAME", as for the temporary file
    std::wstring zaloha;         // the file replaced, kept under this name until all are in place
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
    std::string cesta = zadana;
    std::wstring siroka = ProSystem(cesta);
    DWORD atributy = ::GetFileAttributesW(siroka.c_str());
    if (atributy != INVALID_FILE_ATTRIBUTES && (atributy & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // Replace the file the link names, not the link.
        Rukojet odkaz(::CreateFileW(siroka.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        wchar_t konecny[32768];
        const DWORD n =
            odkaz.platna() ? ::GetFinalPathNameByHandleW(odkaz.get(), konecny, 32768, 0) : 0;
        if (n > 0 && n < 32768) {
            siroka.assign(konecny, n);
            cesta = windows::Utf8(siroka);
            atributy = ::GetFileAttributesW(siroka.c_str());
        }
    }
    cil->siroka = siroka;
    cil->atributy = atributy;
    const bool existuje = atributy != INVALID_FILE_ATTRIBUTES;
    if (existuje && (atributy & FILE_ATTRIBUTE_DIRECTORY)) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, EISDIR));
    }
    {
        // A device (NUL, COM1) or a pipe is written into; there is nothing to replace.
        Rukojet sonda(::CreateFileW(siroka.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        if (sonda.platna() && ::GetFileType(sonda.get()) != FILE_TYPE_DISK) {
            cil->zarizeni = true;
            return cil;
        }
    }
    // The user marked it read-only: it is not replaced behind his back.
    if (existuje && (atributy & FILE_ATTRIBUTE_READONLY)) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, EACCES));
    }

    const std::string slozka = SlozkaSouboru(cesta);
    const std::string zaklad = ZakladDocasneho(cesta.substr(slozka.size()));
    UklidOpusteneDocasne(slozka, zaklad);
    std::random_device nahoda;
    std::string docasny;
    std::wstring docasnySiroky;
    HANDLE hCislo = INVALID_HANDLE_VALUE;
    DWORD chyba = 0;
    for (int pokus = 0; pokus < 16 && hCislo == INVALID_HANDLE_VALUE; ++pokus) {
        char pripona[16];
        std::snprintf(pripona, sizeof pripona, "%08x", nahoda());
        docasny =
            slozka + zaklad + std::string(ZnackaDocasneho) + pripona + std::string(KonecDocasneho);
        docasnySiroky = ProSystem(docasny);
        // Shared for deletion only, so that an interruption can remove it and the rename
        // at the end can move it while it stays open.
        hCislo = ::CreateFileW(docasnySiroky.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        chyba = ::GetLastError();
        if (hCislo == INVALID_HANDLE_VALUE && chyba != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (hCislo == INVALID_HANDLE_VALUE) {
        throw Chyba(Chybne("Nelze zapsat soubor", zadana, CisloChyby(chyba)));
    }
    OznacRozepsanySoubor(docasny.c_str());
    cil->h = hCislo;
    cil->docasny = docasnySiroky;
    cil->zakladZalohy = slozka + zaklad;
    return cil;
}

bool AtomickyZapis::JeZarizeni(const Cil& cil) {
    return cil.zarizeni;
}

void AtomickyZapis::ZapisKus(Cil& cil, std::string_view bajty) {
    ZapisVse(cil.h, bajty, [&](int cislo) { cil.Selhani(cislo); });
}

void AtomickyZapis::ZapisNaZacatek(Cil& cil, std::string_view bajty) {
    LARGE_INTEGER nula{};
    if (!::SetFilePointerEx(cil.h, nula, nullptr, FILE_BEGIN)) {
        cil.Selhani(CisloChyby(::GetLastError()));
    }
    ZapisKus(cil, bajty);
    if (!::SetFilePointerEx(cil.h, nula, nullptr, FILE_END)) {
        cil.Selhani(CisloChyby(::GetLastError()));
    }
}

void AtomickyZapis::ZapisZarizeni(Cil& cil, std::string_view vse) {
    ZapisDoZarizeni(cil.siroka, cil.zadana, vse);
}

void AtomickyZapis::UlozNaDisk(Cil& cil, std::string_view zbytek, bool drzZamek) {
    ZapisKus(cil, zbytek);
    if (!::FlushFileBuffers(cil.h)) {
        cil.Selhani(CisloChyby(::GetLastError()));
    }
    // A replaced file keeps its attributes (hidden, archive).
    if (cil.atributy != INVALID_FILE_ATTRIBUTES) {
        FILE_BASIC_INFO zakladni{};
        zakladni.FileAttributes =
            cil.atributy & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (zakladni.FileAttributes != 0) {
            ::SetFileInformationByHandle(cil.h, FileBasicInfo, &zakladni, sizeof zakladni);
        }
    }
    // The file stays open until the rename, so no cleaning by another writer takes it; one of
    // many prepared together lets its handle go.
    if (!drzZamek) {
        ::CloseHandle(cil.h);
        cil.h = INVALID_HANDLE_VALUE;
    }
}

void AtomickyZapis::Prejmenuj(Cil& cil) {
    if (testovaci::PredPrejmenovanim) {
        if (const int cislo = testovaci::PredPrejmenovanim(); cislo != 0) {
            cil.Selhani(cislo);
        }
    }
    // One rename, which either replaces the file or leaves it as it was. ReplaceFileW keeps more
    // of the old file, but when it fails half-way the old file may be left under another name.
    if (!::MoveFileExW(cil.docasny.c_str(), cil.siroka.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        cil.Selhani(CisloChyby(::GetLastError()));
    }
    OznacRozepsanySoubor(nullptr);
    cil.docasny.clear();
    if (cil.h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(cil.h);
        cil.h = INVALID_HANDLE_VALUE;
    }
}

void AtomickyZapis::Zalohuj(Cil& cil) {
    if (::GetFileAttributesW(cil.siroka.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return; // nothing to keep: put back, the new file is removed
    }
    std::random_device nahoda;
    DWORD chyba = ERROR_FILE_EXISTS;
    for (int pokus = 0; pokus < 16 && (chyba == ERROR_FILE_EXISTS || chyba == ERROR_ALREADY_EXISTS);
         ++pokus) {
        char pripona[16];
        std::snprintf(pripona, sizeof pripona, "%08x", nahoda());
        // Not the temporary files' pattern: cleaning never takes a kept file.
        const std::wstring zaloha = ProSystem(cil.zakladZalohy + std::string(ZnackaDocasneho) +
                                              "puvodni-" + pripona + std::string(KonecDocasneho));
        if (::CreateHardLinkW(zaloha.c_str(), cil.siroka.c_str(), nullptr)) {
            cil.zaloha = zaloha;
            return;
        }
        chyba = ::GetLastError();
        if (chyba != ERROR_FILE_EXISTS && chyba != ERROR_ALREADY_EXISTS) {
            // A file system without links (FAT, some network shares): the file steps aside
            // until the new one is in place.
            if (::MoveFileExW(cil.siroka.c_str(), zaloha.c_str(), MOVEFILE_WRITE_THROUGH)) {
                cil.zaloha = zaloha;
                cil.zalohaPresunem = true;
                return;
            }
            chyba = ::GetLastError();
        }
    }
    cil.Selhani(CisloChyby(chyba));
}

int AtomickyZapis::VratZalohu(Cil& cil, bool nahrazeno) {
    if (cil.zaloha.empty()) {
        if (nahrazeno && !::DeleteFileW(cil.siroka.c_str()) &&
            ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            return CisloChyby(::GetLastError());
        }
        return 0;
    }
    if (!nahrazeno && !cil.zalohaPresunem) {
        ::DeleteFileW(cil.zaloha.c_str()); // the file itself was never replaced
    } else if (!::MoveFileExW(cil.zaloha.c_str(), cil.siroka.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return CisloChyby(::GetLastError());
    }
    cil.zaloha.clear();
    return 0;
}

void AtomickyZapis::SmazZalohu(Cil& cil) {
    if (!cil.zaloha.empty()) {
        ::DeleteFileW(cil.zaloha.c_str());
        cil.zaloha.clear();
    }
}

void AtomickyZapis::Zrus(Cil& cil) {
    if (cil.h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(cil.h);
        cil.h = INVALID_HANDLE_VALUE;
    }
    if (!cil.docasny.empty()) {
        OznacRozepsanySoubor(nullptr);
        ::DeleteFileW(cil.docasny.c_str());
        cil.docasny.clear();
    }
}

bool SouborExistuje(const std::string& cesta) {
    return ::GetFileAttributesW(ProSystem(cesta).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool JeSlozka(const std::string& cesta) {
    const DWORD atributy = ::GetFileAttributesW(ProSystem(cesta).c_str());
    return atributy != INVALID_FILE_ATTRIBUTES && (atributy & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<PolozkaSlozky> PolozkySlozky(const std::string& slozka) {
    const std::string zaklad =
        slozka.empty() || slozka.back() == '/' || slozka.back() == '\\' ? slozka : slozka + "\\";
    WIN32_FIND_DATAW nalez{};
    const HANDLE hledani = ::FindFirstFileW(ProSystem(zaklad + "*").c_str(), &nalez);
    if (hledani == INVALID_HANDLE_VALUE) {
        throw Chyba(Chybne("Nelze číst složku", slozka, CisloChyby(::GetLastError())));
    }
    using Druh = PolozkaSlozky::Druh;
    std::vector<PolozkaSlozky> polozky;
    do {
        const std::wstring_view jmeno = nalez.cFileName;
        if (jmeno == L"." || jmeno == L"..") {
            continue;
        }
        PolozkaSlozky p{windows::Utf8(nalez.cFileName)};
        p.druh = nalez.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? Druh::Slozka : Druh::Soubor;
        if (nalez.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link: what it leads to, if anything.
            const HANDLE h =
                ::CreateFileW(ProSystem(zaklad + p.jmeno).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                const DWORD chyba = ::GetLastError();
                p.cisloChyby = CisloChyby(chyba);
                p.druh = p.cisloChyby == ENOENT || chyba == ERROR_CANT_RESOLVE_FILENAME
                             ? Druh::Chybi
                             : Druh::Nezjisten;
            } else {
                BY_HANDLE_FILE_INFORMATION info{};
                if (::GetFileType(h) != FILE_TYPE_DISK) {
                    p.druh = Druh::Zarizeni;
                } else if (::GetFileInformationByHandle(h, &info)) {
                    p.druh = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? Druh::Slozka
                                                                              : Druh::Soubor;
                }
                ::CloseHandle(h);
            }
        }
        polozky.push_back(std::move(p));
    } while (::FindNextFileW(hledani, &nalez));
    ::FindClose(hledani);
    return polozky;
}

bool SmazSoubor(const std::string& cesta) {
    return ::DeleteFileW(ProSystem(cesta).c_str()) != 0;
}

bool PrejmenujBezNahrazeni(const std::string& z, const std::string& na, int* cisloChyby) {
    if (::MoveFileExW(ProSystem(z).c_str(), ProSystem(na).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    if (cisloChyby) {
        *cisloChyby = CisloChyby(::GetLastError());
    }
    return false;
}

namespace {

// The volume and the file's index, which tell one file from another whatever its name.
bool IdentitaSouboru(const std::string& cesta, BY_HANDLE_FILE_INFORMATION& info) {
    Rukojet h(::CreateFileW(ProSystem(cesta).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.platna() && ::GetFileInformationByHandle(h.get(), &info);
}

} // namespace

bool StejnySoubor(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return IdentitaSouboru(a, x) && IdentitaSouboru(b, y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

std::string NactiMalySoubor(const std::string& cesta, const std::string& co, std::size_t nejvyse) {
    const std::wstring siroka = ProSystem(cesta);
    Rukojet h(::CreateFileW(siroka.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    if (!h.platna()) {
        throw Chyba("Nelze otevřít " + co + ": " +
                    PopisSystemoveChyby(CisloChyby(::GetLastError())) + ".");
    }
    LARGE_INTEGER velikost{};
    if (::GetFileType(h.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(h.get(), &velikost)) {
        throw Chyba("Nelze číst " + co + ": není to běžný soubor.");
    }
    const std::string prilisVelky =
        "Nelze číst " + co + ": je větší než " + std::to_string(nejvyse >> 10) + " kB.";
    if (static_cast<std::uint64_t>(velikost.QuadPart) > nejvyse) {
        throw Chyba(prilisVelky);
    }
    std::string obsah;
    std::string buf(64 << 10, '\0');
    std::size_t celkem = 0;
    while (const std::size_t n = CtiKus(h.get(), co, buf, celkem)) {
        obsah.append(buf.data(), n);
        if (obsah.size() > nejvyse) { // it grew while being read
            throw Chyba(prilisVelky);
        }
    }
    return obsah;
}

} // namespace halvek
