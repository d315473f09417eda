#include "core/files/files.h"

#include "core/error.h"
#include "core/files/temp_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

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
        return std::string(".").append(nazev);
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
    std::string zaklad = ".";
    zaklad.append(nazev, 0, delka);
    return zaklad + znacka;
}

namespace testovaci {
int (*PredPrejmenovanim)() = nullptr;
std::size_t NejvetsiVstup = std::size_t{2} << 30;
} // namespace testovaci

namespace {
// Blocks grow from small (most inputs are) to this size, which the system maps and unmaps
// whole, so memory goes back as soon as a block has been copied.
constexpr std::size_t PrvniBlok = std::size_t{64} << 10;
constexpr std::size_t NejvetsiBlok = std::size_t{4} << 20;
} // namespace

void SberVstupu::Pridej(std::string_view kus) {
    while (!kus.empty()) {
        if (bloky_.empty() || bloky_.back().plno == bloky_.back().pamet.Bajtu()) {
            const std::size_t velikost =
                bloky_.empty() ? PrvniBlok
                               : std::min(2 * bloky_.back().pamet.Bajtu(), NejvetsiBlok);
            bloky_.push_back(Blok{VelkaPamet(velikost), 0});
        }
        Blok& blok = bloky_.back();
        const std::size_t n = std::min(kus.size(), blok.pamet.Bajtu() - blok.plno);
        std::memcpy(static_cast<char*>(blok.pamet.Data()) + blok.plno, kus.data(), n);
        blok.plno += n;
        celkem_ += n;
        kus.remove_prefix(n);
    }
}

std::string SberVstupu::Vse() && {
    std::string vse;
    vse.reserve(celkem_);
    for (Blok& blok : bloky_) {
        vse.append(static_cast<const char*>(blok.pamet.Data()), blok.plno);
        blok.pamet = VelkaPamet();
    }
    bloky_.clear();
    return vse;
}

std::string DoctiCely(CtenySoubor& soubor, std::string_view zacatek) {
    SberVstupu sber;
    sber.Pridej(zacatek);
    for (std::string_view kus = soubor.Dalsi(); !kus.empty(); kus = soubor.Dalsi()) {
        sber.Pridej(kus);
    }
    return std::move(sber).Vse();
}

namespace {
// Written to the file in pieces of this size; its buffer, made once, costs few fresh pages.
constexpr std::size_t VelikostKusu = std::size_t{64} << 10;
} // namespace

AtomickyZapis::AtomickyZapis(const std::string& cesta) : cil_(OtevriCil(cesta)) {}

AtomickyZapis::~AtomickyZapis() {
    if (!hotovo_) {
        Zrus(*cil_);
    }
}

void AtomickyZapis::Vyprazdni() {
    ZapisKus(*cil_, buf_);
    buf_.clear();
    zapsano_ = true;
}

void AtomickyZapis::Pridej(std::string_view bajty) {
    if (JeZarizeni(*cil_) || buf_.size() + bajty.size() < VelikostKusu) {
        if (buf_.capacity() < VelikostKusu) {
            buf_.reserve(VelikostKusu);
        }
        buf_.append(bajty);
        return;
    }
    Vyprazdni();
    if (bajty.size() < VelikostKusu) {
        buf_.append(bajty);
    } else {
        ZapisKus(*cil_, bajty);
    }
}

void AtomickyZapis::PrepisZacatek(std::string_view bajty) {
    if (!zapsano_) {
        buf_.replace(0, std::min(bajty.size(), buf_.size()), bajty);
        return;
    }
    Vyprazdni();
    ZapisNaZacatek(*cil_, bajty);
}

void AtomickyZapis::Priprav() {
    if (JeZarizeni(*cil_) || pripraveno_) {
        return; // a device gets everything at once
    }
    UlozNaDisk(*cil_, buf_, false);
    buf_.clear();
    pripraveno_ = true;
}

void AtomickyZapis::Dokonci() {
    if (JeZarizeni(*cil_)) {
        ZapisZarizeni(*cil_, buf_);
    } else {
        if (!pripraveno_) {
            UlozNaDisk(*cil_, buf_, true);
        }
        Prejmenuj(*cil_);
    }
    buf_.clear();
    hotovo_ = true;
}

void AtomickyZapis::DokonciSeZalohou() {
    if (JeZarizeni(*cil_)) {
        Dokonci();
        return;
    }
    if (!pripraveno_) {
        UlozNaDisk(*cil_, buf_, true);
        pripraveno_ = true;
    }
    Zalohuj(*cil_);
    try {
        Prejmenuj(*cil_);
    } catch (const Chyba&) {
        VratZalohu(*cil_, false);
        throw;
    }
    buf_.clear();
    hotovo_ = true;
}

bool AtomickyZapis::VratPuvodni(std::string& proc) {
    if (JeZarizeni(*cil_)) {
        return true;
    }
    if (const int cislo = VratZalohu(*cil_, true); cislo != 0) {
        proc = PopisSystemoveChyby(cislo);
        return false;
    }
    return true;
}

void AtomickyZapis::ZahodPuvodni() {
    if (!JeZarizeni(*cil_)) {
        SmazZalohu(*cil_);
    }
}

void ZapisSouborAtomicky(const std::string& cesta, const std::string& obsah) {
    AtomickyZapis zapis(cesta);
    zapis.Pridej(obsah);
    zapis.Dokonci();
}

} // namespace halvek
