// halvek-abo: the orders-to-ABO road without a window, for users who automate it.

#include "cli/console.h"
#include "cli/options.h"
#include "core/abo/export.h"
#include "core/abo/file_parts.h"
#include "core/abo/reread_export.h"
#include "core/batch/export_batch.h"
#include "core/batch/journal_batch.h"
#include "core/batch/open_batch.h"
#include "core/checks/bank_codes.h"
#include "core/checks/checks.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/files/interrupt.h"
#include "core/files/program_folder.h"
#include "core/files/settings.h"
#include "core/model/order_table.h"
#include "core/orders/abo_file_reader.h"
#include "core/orders/readers.h"
#include "core/orders/tab_text.h"
#include "core/text/czech_plural.h"
#include "core/text/message_text.h"
#include "core/version.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

namespace {

using namespace halvek;
using namespace halvek::cli;

// The exit codes, as --help lists them: what ends a run, and the code the shell gets for it.
enum NavratovyKod {
    Hotovo = 0,             // written, or checked without an error
    NeprosloKontrolou = 1,  // an order or the settings refused (or a warning under --strict)
    ChybnePouziti = 2,      // wrong options or inputs, an output that is one of the inputs
    ChybaVstupuVystupu = 3, // an input that cannot be read, an output that cannot be written
};

// A field of the table on one line: a backslash, tab, CR and LF as \\, \t, \r and \n, every
// other control character escaped too, so the data cannot drive a terminal.
void PridejPole(std::string& cil, std::string_view pole) {
    std::size_t od = 0;
    for (std::size_t i = 0; i < pole.size(); ++i) {
        const char c = pole[i];
        const char* nahrada = c == '\\'   ? "\\\\"
                              : c == '\t' ? "\\t"
                              : c == '\r' ? "\\r"
                              : c == '\n' ? "\\n"
                                          : nullptr;
        if (nahrada) {
            PridejBezRidicich(cil, pole.substr(od, i - od));
            cil += nahrada;
            od = i + 1;
        }
    }
    PridejBezRidicich(cil, pole.substr(od));
}

// A message on a line of its own; what it quotes of the data or of file names cannot drive the
// terminal or split the line.
void Hlas(std::string_view zprava) {
    std::cerr << BezRidicichZnaku(zprava) << '\n';
}

void VypisTabulku(const TabulkaPrikazu& tabulka) {
    std::string text;
    for (std::size_t radek = 0; radek < tabulka.PocetRadku(); ++radek) {
        const PohledRadku r = tabulka.Pohled(radek);
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (i > 0) {
                text += '\t';
            }
            PridejPole(text, r[i]);
        }
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string NazevVstupu(const Volby& v) {
    return v.vstup == "-" ? "Standardní vstup" : "Soubor „" + v.vstup + "“";
}

// What the options name as the batch's source.
ZdrojDavky Zdroj(const Volby& v) {
    ZdrojDavky z;
    if (v.vstup == "-") {
        z.text = NactiStandardniVstup();
    } else {
        z.vstupy = v.vstupy;
        z.format = v.format;
    }
    return z;
}

std::string NedostatekPameti(const Volby& v) {
    return NazevVstupu(v) + " nelze načíst: nedostatek paměti. Rozdělte příkazy do menších "
                            "souborů, nebo zavřete jiné programy.";
}

// The settings as found before the input is read; what is said of them waits until the input
// has been read, so the messages come in the order the user reads them.
struct NastaveniProgramu {
    std::string cesta;
    Nastaveni nastaveni;
    std::optional<std::string> hlaseni;
    std::optional<std::string> chyba;
    // The client account a bank file read back is compared with, when the settings can be read.
    std::optional<std::string> Ucet() const {
        return chyba ? std::nullopt : std::optional<std::string>(nastaveni.CisloUctu);
    }
};

NastaveniProgramu NactiNastaveniProgramu(const Volby& v) {
    NastaveniProgramu n;
    try {
        if (v.nastaveni) {
            // A file named on the command line is meant to be used: no silent defaults.
            n.cesta = *v.nastaveni;
            if (!SouborExistuje(n.cesta)) {
                throw Chyba("Soubor nastavení „" + n.cesta +
                            "“ neexistuje. Zadejte u volby -s existující soubor, nebo volbu "
                            "vynechte a použije se „Halvek.ini“ vedle programu.");
            }
        } else {
            auto soubor = NajdiSouborNastaveni(SlozkaNastaveni());
            n.cesta = soubor.cesta;
            n.hlaseni = soubor.hlaseni;
        }
        n.nastaveni = NactiNastaveni(n.cesta);
    } catch (const Chyba& e) {
        n.chyba = e.what();
    }
    return n;
}

// Rows read where nothing is to be made of them: the input is only checked for errors.
class Zahozeni final : public PrijemceRadku {
public:
    void Radek(RadekPrikazu&) override {}
    void Znovu() override {}
};

// Runs a step of the command: an error it throws is said, and its exit code returned.
template <typename F> std::optional<int> Krok(const Volby& v, F&& krok) {
    try {
        krok();
        return std::nullopt;
    } catch (const ChybaPouziti& e) {
        Hlas("halvek-abo: " + e.zprava);
        return ChybnePouziti;
    } catch (const ChybaVyberu& e) {
        Hlas(std::string("halvek-abo: ") + e.what());
        return ChybnePouziti;
    } catch (const Chyba& e) {
        Hlas(e.what());
        return ChybaVstupuVystupu;
    } catch (const std::bad_alloc&) {
        Hlas(NedostatekPameti(v));
        return ChybaVstupuVystupu;
    }
}

// --table without a batch read beforehand: the rows read, also those before an error.
int VypisVstup(const Volby& v) {
    TabulkaPrikazu tabulka;
    try {
        if (const auto hlaseni = NactiDavku(Zdroj(v), std::nullopt, Dnes(), tabulka).hlaseni) {
            Hlas(*hlaseni);
        }
    } catch (const Chyba& e) {
        VypisTabulku(tabulka); // what was read before the error
        Hlas(e.what());
        return ChybaVstupuVystupu;
    } catch (const std::bad_alloc&) {
        Hlas(NedostatekPameti(v));
        return ChybaVstupuVystupu;
    }
    VypisTabulku(tabulka);
    return Hotovo;
}

// Inputs read whole before the batch is made: an ABO file read back (a bank's file is small),
// whose due date may be the batch's and whose faults are said first, or invoices, read
// one by one so that each one that cannot be paid is named.
struct PredemNacteno {
    TabulkaPrikazu tabulka;
    NactenaDavka davka;
    std::string hlaseni;   // a line each, with its ending
    std::size_t chyby = 0; // of the ABO file, which --check reports
    std::size_t upozorneni = 0;
    std::size_t odmitnuto = 0; // invoices that give no order
};

void PridejRadek(std::string& text, std::string_view pred, std::string_view radek) {
    text += pred;
    PridejBezRidicich(text, radek);
    text += '\n';
}

// The invoices' notices, as the converter words them.
void HlaseniFaktur(const DavkaFaktur& davka, PredemNacteno& p) {
    for (const std::string& u : davka.upozorneni) {
        PridejRadek(p.hlaseni, "Upozornění: ", u);
    }
    for (const std::string& o : davka.odmitnute) {
        PridejRadek(p.hlaseni, "", o);
    }
    p.upozorneni = davka.upozorneni.size();
    p.odmitnuto = davka.odmitnute.size();
    if (davka.prikazu == 0 && davka.odmitnute.empty()) {
        p.hlaseni += std::string("Zadané vstupy neobsahují žádnou fakturu k zaplacení.\n");
    }
}

// The bank file's findings: its errors refuse the export as they fail the check.
void HlaseniSouboru(const Volby& v, const NastaveniProgramu& np, PredemNacteno& p) {
    const SouborABO& soubor = *p.davka.souborABO;
    for (const auto& z : soubor.zjisteni) {
        const bool chyba = z.zavaznost == Zavaznost::Chyba;
        p.chyby += chyba;
        p.upozorneni += !chyba;
        PridejRadek(p.hlaseni, v.kontrola || chyba ? "soubor ABO, " : "Upozornění: soubor ABO, ",
                    PopisZjisteni(z));
    }
    if (soubor.pocetPrikazu == 0) {
        p.hlaseni += std::string(HlaseniPrazdnySoubor) + "\n";
    }
    // The export says it when it refuses; the check lists it with the file's errors.
    if (v.kontrola && !np.chyba) {
        if (const auto chyba = ChybaDruhuSouboruABO(soubor, np.nastaveni)) {
            ++p.chyby;
            PridejRadek(p.hlaseni, "", *chyba);
        }
    }
}

std::optional<PredemNacteno> NactiPredem(const Volby& v, const NastaveniProgramu& np) {
    if (v.vstup == "-") {
        return std::nullopt;
    }
    const ZdrojDavky zdroj = Zdroj(v);
    if (!JsouFaktury(zdroj) &&
        zdroj.format.value_or(FormatPodlePripony(v.vstup)) != FormatVstupu::Abo) {
        return std::nullopt;
    }
    PredemNacteno p;
    p.davka = NactiDavku(zdroj, np.Ucet(), v.datum.value_or(Dnes()), p.tabulka);
    if (p.davka.faktury) {
        HlaseniFaktur(*p.davka.faktury, p);
    } else {
        HlaseniSouboru(v, np, p);
    }
    return p;
}

// The problems of the batch, a line each, the orders the journal knows as paid before among
// them; exit 1 when the export would refuse it.
int VypisKontrolu(const TabulkaPrikazu& tabulka, const Nastaveni& nastaveni,
                  const std::string& cestaNastaveni, const Datum& datum, const SeznamBank& banky,
                  std::size_t chybyVstupu, const std::vector<ZdrojPrikazu>& zdroje) {
    std::size_t chyby = chybyVstupu;
    std::string text; // one write: standard error is unbuffered
    const VolbyDeniku denik = DenikBehu(cestaNastaveni).value_or(VolbyDeniku{});
    const KontrolaSDenikem kontrola =
        ZkontrolujDavkuSDenikem(tabulka, nastaveni, datum, Dnes(), banky, denik, zdroje);
    for (const Nalez& n : kontrola.nalezy) {
        PridejRadek(text, "", PopisNalezu(n));
        chyby += n.zavaznost == Zavaznost::Chyba;
    }
    std::cerr << text;
    if (kontrola.poznamka) {
        Hlas("Upozornění: " + *kontrola.poznamka);
    }
    if (kontrola.zaplacenoDrive > 0) {
        Hlas("Deník dávek „" + denik.cesta +
             "“: " + PocetSlovy(kontrola.zaplacenoDrive, "upozornění", "upozornění", "upozornění") +
             " na dřívější platbu.");
    }
    if (ChybaNastaveni(nastaveni)) {
        Hlas("Soubor nastavení: „" + cestaNastaveni + "“.");
    }
    if (chyby > 0) {
        return NeprosloKontrolou;
    }
    // The warnings are listed above; the check itself passed.
    std::cout << "Kontrola v pořádku: "
              << PocetSlovy(tabulka.PocetRadku(), "příkaz", "příkazy", "příkazů") << ".\n";
    return Hotovo;
}

// What a run of the converter has gathered before the batch is checked or written.
struct Beh {
    const Volby& v;
    NastaveniProgramu np;
    std::optional<PredemNacteno> predem;
    Datum datum;
    NactenySeznamBank banky;
    std::string cesta;
    std::vector<CtenyNeprepsat> ctene; // the files this run reads, which the output may not replace

    // The notices that wait until the input is read; an exit code when the settings cannot be
    // read.
    std::optional<int> PoCteni() const {
        if (np.hlaseni) {
            Hlas(*np.hlaseni);
        }
        if (np.chyba) {
            Hlas(*np.chyba);
            return ChybaVstupuVystupu;
        }
        if (!banky.poznamka.empty()) {
            Hlas(banky.poznamka);
        }
        return std::nullopt;
    }
    std::size_t Limit() const { return static_cast<std::size_t>(np.nastaveni.MaxPrikazuVSouboru); }
};

// --check: the batch read whole, every problem listed.
int Zkontroluj(Beh& b) {
    TabulkaPrikazu tabulka;
    const auto kodCteni = Krok(b.v, [&] {
        if (b.predem) {
            tabulka = std::move(b.predem->tabulka);
        } else if (const auto hlaseni =
                       NactiDavku(Zdroj(b.v), b.np.Ucet(), b.datum, tabulka).hlaseni) {
            Hlas(*hlaseni);
        }
    });
    if (kodCteni) {
        return *kodCteni;
    }
    if (const auto kod = b.PoCteni()) {
        return *kod;
    }
    const std::vector<ZdrojPrikazu> zdroje = b.predem && b.predem->davka.faktury
                                                 ? ZdrojeFaktur(*b.predem->davka.faktury)
                                                 : std::vector<ZdrojPrikazu>();
    return VypisKontrolu(tabulka, b.np.nastaveni, b.np.cesta, b.datum, b.banky.seznam,
                         b.predem ? b.predem->chyby : 0, zdroje);
}

// Settings that cannot be read: the input is still read, so that its errors come first.
int BezNastaveni(Beh& b) {
    Zahozeni zahozeni;
    const auto kodCteni = Krok(b.v, [&] {
        if (b.predem) {
            return;
        }
        if (const auto hlaseni = NactiDavku(Zdroj(b.v), std::nullopt, b.datum, zahozeni).hlaseni) {
            Hlas(*hlaseni);
        }
    });
    return kodCteni ? *kodCteni : *b.PoCteni();
}

// Whether the batch may be written once its warnings are listed: not under --strict with any,
// nor when a numbered file is one this run reads.
std::optional<int> NelzeZapsat(const Beh& b, const VysledekExportu& vysledek) {
    const std::size_t predem = b.predem ? b.predem->upozorneni + b.predem->chyby : 0;
    if (b.v.prisne && vysledek.vypsanych + vysledek.vynechano + predem > 0) {
        std::cerr << "S volbou --strict se upozornění berou jako chyby; nic se nezapsalo.\n";
        return NeprosloKontrolou;
    }
    if (b.v.rozdelit) {
        for (std::size_t i = 1; i <= PocetCasti(vysledek.prikazu, b.Limit()); ++i) {
            if (const auto chyba = CilJeCtenySoubor(CestaCasti(b.cesta, i), b.ctene)) {
                Hlas(*chyba);
                return ChybnePouziti;
            }
        }
    }
    return std::nullopt;
}

// The batch's export with the converter's options: its warnings to standard error in pieces
// (they may be many, and standard error is unbuffered).
VolbyExportu VolbyPrevodu(const Beh& b, std::string& text, std::optional<int>& kod) {
    VolbyExportu volby;
    volby.cesta = b.cesta == "-" ? std::string() : b.cesta;
    volby.rozdelitPo = b.v.rozdelit ? b.Limit() : 0;
    volby.souborABO = b.predem && b.predem->davka.souborABO ? &*b.predem->davka.souborABO : nullptr;
    volby.poCteni = [&b] { b.PoCteni(); };
    volby.upozorneni = [&text](std::string_view radek) {
        PridejRadek(text, "Upozornění: ", radek);
        if (text.size() >= (std::size_t{64} << 10)) {
            std::cerr << text;
            text.clear();
        }
    };
    volby.zapsat = [&](const VysledekExportu& vysledek) {
        std::cerr << text;
        text.clear();
        if (vysledek.poznamkaDeniku) {
            Hlas("Upozornění: " + *vysledek.poznamkaDeniku);
        }
        kod = NelzeZapsat(b, vysledek);
        return !kod;
    };
    volby.denik = DenikBehu(b.np.cesta);
    if (volby.denik) {
        volby.denik->zaznamenat = !b.v.bezZaznamu;
    }
    if (b.predem && b.predem->davka.faktury) {
        volby.zdroje = ZdrojeFaktur(*b.predem->davka.faktury);
    }
    return volby;
}

// Names the files a split batch went to, and the older numbered files it leaves beside them.
void VypisCasti(const std::string& cesta, std::size_t souboru) {
    Hlas(souboru == 1 ? "Dávka se vešla do jednoho souboru: „" + CestaCasti(cesta, 1) + "“."
                      : "Dávka je zapsaná do " + std::to_string(souboru) + " souborů: „" +
                            CestaCasti(cesta, 1) + "“ až „" + CestaCasti(cesta, souboru) + "“.");
    for (const std::string& zbyly : ZbyleCasti(cesta, souboru)) {
        Hlas("Upozornění: " + ZbylaCast(zbyly));
    }
}

// The export: the rows checked and written as they are read; nothing written when refused.
int Preved(Beh& b) {
    std::string text;
    std::optional<int> kodZapisu;
    VolbyExportu volby = VolbyPrevodu(b, text, kodZapisu);
    const RadkyDavky radky = [&b](PrubeznyExport& vystup) {
        if (b.predem) {
            return RadkyTabulky(b.predem->tabulka)(vystup);
        }
        if (const auto hlaseni = NactiDavku(Zdroj(b.v), b.np.Ucet(), b.datum, vystup).hlaseni) {
            Hlas(*hlaseni);
        }
        return true;
    };
    std::optional<VysledekExportu> vysledek;
    // Out of memory once the rows are in is the converter's, not the input's: main says it.
    struct PametPriZapisu {};
    bool zapisuje = false;
    volby.prijato = [&zapisuje] { zapisuje = true; };
    try {
        if (const auto kod = Krok(b.v, [&] {
                try {
                    vysledek = ExportujDavku(radky, b.np.nastaveni, b.datum, Dnes(), b.banky.seznam,
                                             volby);
                } catch (const std::bad_alloc&) {
                    if (zapisuje) {
                        throw PametPriZapisu{};
                    }
                    throw;
                }
            })) {
            return *kod;
        }
    } catch (const PametPriZapisu&) {
        throw std::bad_alloc();
    }
    if (const auto& chyba = vysledek->odmitnuti) {
        Hlas(chyba->zprava);
        if (chyba->druh == ChybaExportu::Druh::Nastaveni) {
            Hlas("Soubor nastavení: „" + b.np.cesta + "“.");
        }
        return NeprosloKontrolou;
    }
    if (kodZapisu) {
        return *kodZapisu;
    }
    if (b.cesta == "-" && (std::fwrite(vysledek->bajty.data(), 1, vysledek->bajty.size(), stdout) !=
                               vysledek->bajty.size() ||
                           std::fflush(stdout) != 0)) {
        Hlas("Nelze zapsat na standardní výstup: " + PopisSystemoveChyby(errno));
        return ChybaVstupuVystupu;
    }
    if (b.v.rozdelit) {
        VypisCasti(b.cesta, PocetCasti(vysledek->prikazu, b.Limit()));
    }
    // The file is on disk whatever the journal says; only why the batch was not recorded.
    if (vysledek->zaznam && vysledek->zaznam->zprava) {
        Hlas(*vysledek->zaznam->zprava);
    }
    return Hotovo;
}

// --history: the journal's batches, a line each.
int VypisHistorii(const NastaveniProgramu& np) {
    const VolbyDeniku denik = DenikBehu(np.cesta).value_or(VolbyDeniku{});
    const std::vector<ZaznamDavky> davky =
        denik.cesta.empty() ? std::vector<ZaznamDavky>() : HistorieDavek(denik.cesta);
    if (davky.empty()) {
        Hlas("Deník dávek „" + denik.cesta + "“ zatím neobsahuje žádnou dávku.");
        return Hotovo;
    }
    std::string text;
    for (const ZaznamDavky& d : davky) {
        // The tabs between the columns stay; what a column holds is escaped as --table does.
        const std::string radek = RadekHistorie(d);
        std::size_t od = 0;
        for (std::size_t tab; (tab = radek.find('\t', od)) != std::string::npos; od = tab + 1) {
            PridejPole(text, std::string_view(radek).substr(od, tab - od));
            text += '\t';
        }
        PridejPole(text, std::string_view(radek).substr(od));
        text += '\n';
    }
    std::cout << text;
    return Hotovo;
}

// --reconcile: the statement matched with the journal's batches; exit 1 when an order is unpaid
// or paid twice.
int Sparuj(const NastaveniProgramu& np, const std::string& vypis) {
    const auto denik = DenikBehu(np.cesta);
    if (!denik) {
        throw Chyba("Deník dávek je vypnutý (HALVEK_DENIK=-): výpis není s čím spárovat.");
    }
    const ParovaniVypisu p = SparujVypis(denik->cesta, vypis);
    std::string text;
    for (const std::string& radek : PopisParovani(p.vypis, p.vysledek)) {
        PridejRadek(text, "", radek);
    }
    std::cout << text;
    return p.vysledek.VPoradku() ? Hotovo : NeprosloKontrolou;
}

// Checks made before the input is read: the output is no file this run reads, --split has a
// limit, and the output can be made.
std::optional<int> PredCtenim(Beh& b) {
    if (!b.v.kontrola && b.cesta != "-") {
        if (const auto chyba = CilJeCtenySoubor(b.cesta, b.ctene)) {
            Hlas(*chyba);
            return ChybnePouziti;
        }
    }
    // A limit that cannot be read is the settings' fault, which the export reports.
    if (!b.np.chyba && b.v.rozdelit && b.Limit() == 0 && !b.np.nastaveni.NeplatnyMaxPrikazu) {
        Hlas("Volba --split dělí dávku po nejvyšším počtu příkazů v souboru, který v nastavení „" +
             b.np.cesta +
             "“ není: nastavte ho v programu v „Nastavení“ (nebo MaxPrikazuVSouboru v sekci "
             "[Konfigurace]).");
        return ChybnePouziti;
    }
    return std::nullopt;
}

// The inputs read beforehand and what they say; an exit code when the run ends there.
std::optional<int> Predem(Beh& b) {
    if (const auto kod = Krok(b.v, [&] { b.predem = NactiPredem(b.v, b.np); })) {
        return *kod;
    }
    if (!b.predem) {
        return b.v.tabulka ? std::optional<int>(VypisVstup(b.v)) : std::nullopt;
    }
    std::cerr << b.predem->hlaseni;
    if (b.v.tabulka) {
        VypisTabulku(b.predem->tabulka);
        return b.predem->odmitnuto > 0 ? ChybaVstupuVystupu : Hotovo;
    }
    if (b.predem->odmitnuto > 0) {
        Hlas("Nic se nezapsalo: faktury, které nelze zaplatit, vynechte, nebo je přesuňte jinam.");
        return ChybaVstupuVystupu;
    }
    return std::nullopt;
}

// The options mapped to the use cases: --table lists the batch as read, --check checks it, and
// without them it is exported.
int Spust(const Volby& v) {
    Beh b{v, NactiNastaveniProgramu(v), std::nullopt, Datum{}, NactenySeznamBank{}, {}, {}};
    if (v.historie || v.parovani) {
        // The journal lies beside the settings file, read or not; a file named with -s that
        // does not exist names no journal.
        if (v.nastaveni && !SouborExistuje(*v.nastaveni)) {
            Hlas(*b.np.chyba);
            return ChybaVstupuVystupu;
        }
        int kod = Hotovo;
        if (const auto chyba = Krok(
                v, [&] { kod = v.historie ? VypisHistorii(b.np) : Sparuj(b.np, *v.parovani); })) {
            return *chyba;
        }
        return kod;
    }
    if (const auto kod = Predem(b)) {
        return *kod;
    }
    const auto& splatnost = b.predem ? b.predem->davka.splatnost : std::nullopt;
    b.datum = v.datum.value_or(splatnost ? *splatnost : Dnes());
    b.banky = NactiSeznamBank(SlozkaProgramu());
    b.cesta = v.vystup.value_or(DatumIso(b.datum) + ".abo");
    b.ctene = {{v.vstup == "-" ? std::string() : v.vstup, "vstupním souborem s příkazy"},
               {b.np.cesta, "souborem nastavení"},
               {DenikBehu(b.np.cesta).value_or(VolbyDeniku{}).cesta, "deníkem dávek"},
               {SlozkaProgramu() + NazevSeznamuBank, "seznamem kódů bank"}};
    for (const std::string& f : b.predem ? b.predem->davka.soubory : std::vector<std::string>()) {
        b.ctene.push_back({f, "vstupním souborem s příkazy"});
    }
    if (const auto kod = PredCtenim(b)) {
        return *kod;
    }
    if (v.kontrola) {
        return Zkontroluj(b);
    }
    return b.np.chyba ? BezNastaveni(b) : Preved(b);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> argumenty = PripravKonzoli(argc, argv);
    SmazRozepsanyPriPreruseni();
    PriOdlozenemPreruseni([](const std::string& coSeStalo) {
        Hlas("Přerušení přišlo, když se soubory dávky nahrazovaly; program skončil až potom, "
             "aby banka nedostala jen část dávky: " +
             coSeStalo);
    });
    Volby volby;
    try {
        volby = CtiVolby(argumenty);
    } catch (const ChybaPouziti& e) {
        Hlas("halvek-abo: " + e.zprava);
        Hlas("Nápovědu vypíše „halvek-abo --help“.");
        return ChybnePouziti;
    }
    if (volby.napoveda) {
        std::cout << Napoveda;
        return Hotovo;
    }
    if (volby.verze) {
        std::cout << "halvek-abo " << VerzeProgramu << '\n';
        return Hotovo;
    }
    try {
        return Spust(volby);
    } catch (const std::bad_alloc&) {
        std::cerr << "Převod se nepodařil: nedostatek paměti. Rozdělte příkazy do menších "
                     "souborů, nebo zavřete jiné programy.\n";
    } catch (const Chyba& e) {
        Hlas(e.what());
    } catch (const std::exception& e) {
        Hlas(std::string("Převod se nepodařil kvůli vnitřní chybě programu (") + e.what() +
             "). Nic se nezapsalo; nahlaste prosím chybu.");
    }
    return ChybaVstupuVystupu;
}
