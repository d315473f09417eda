#include "gui/export_command.h"

#include "core/batch/export_batch.h"
#include "core/error.h"
#include "gui/export_refusal.h"
#include "gui/exportabo_f.h"
#include "gui/order_model.h"
#include "gui/utils.h"

#include <QProgressDialog>

#include <optional>

namespace halvek::gui {

bool ExportujDoNahledu(QWidget* rodic, const PodkladExportu& p, int prodleva,
                       const std::function<void()>& otevritNastaveni,
                       const std::function<void(NahledExportu&&)>& pripravNahled) {
    std::optional<QProgressDialog> prubeh;
    std::optional<CekaciKurzor> kurzor;
    kurzor.emplace();
    // A big batch shows how far it got and can be stopped; a small one is done first.
    const auto ukaz = [rodic, prodleva, &prubeh](std::size_t hotovo, std::size_t pocet) {
        constexpr std::size_t Krok = std::size_t{1} << 14;
        if (!prubeh) {
            // One step more than the rows: the preview is the last.
            prubeh.emplace(QStringLiteral("Připravuje se soubor ABO…"), QStringLiteral("Zrušit"), 0,
                           static_cast<int>(pocet / Krok) + 1, rodic);
            prubeh->setWindowTitle(QStringLiteral("Export do ABO"));
            prubeh->setWindowModality(Qt::WindowModal);
            prubeh->setMinimumDuration(prodleva);
        }
        prubeh->setValue(static_cast<int>(hotovo / Krok));
        return !prubeh->wasCanceled();
    };
    VolbyExportu volby;
    volby.nejvyseUpozorneni = NejvyseVypsanychUpozorneni;
    volby.souborABO = p.souborABO;
    if (p.denik) {
        // The preview warns of orders paid before; only a save records the batch.
        volby.denik = p.denik;
        volby.denik->zaznamenat = false;
        volby.zdroje = p.zdroje;
    }
    volby.prijato = [&prubeh] {
        if (prubeh) {
            prubeh->setLabelText(QStringLiteral("Připravuje se náhled…"));
            prubeh->setValue(prubeh->maximum() - 1);
        }
    };
    // The converter's road: each row checked and its line written from where the table keeps
    // it.
    VysledekExportu vysledek = ExportujDavku(RadkyTabulky(p.tabulka, ukaz), p.nastaveni,
                                             p.splatnost, Dnes(), p.banky, volby);
    if (vysledek.zastaveno) {
        return false;
    }
    if (vysledek.odmitnuti) {
        prubeh.reset();
        kurzor.reset();
        UkazOdmitnuti(rodic, *vysledek.odmitnuti, otevritNastaveni);
        return false;
    }
    NahledExportu nahled;
    nahled.upozorneni = std::move(vysledek.upozorneni);
    if (vysledek.poznamkaDeniku) {
        nahled.upozorneni.push_back(*vysledek.poznamkaDeniku);
    }
    nahled.radkovych = vysledek.radkovych;
    nahled.vynechano = vysledek.vynechano;
    nahled.bajty = std::move(vysledek.bajty);
    pripravNahled(std::move(nahled));
    return true;
}

UlozeneCasti UlozPoCastech(const PodkladExportu& p, const std::string& cesta, std::size_t mez) {
    CekaciKurzor kurzor;
    VolbyExportu volby;
    volby.cesta = cesta;
    volby.rozdelitPo = mez;
    volby.nejvyseUpozorneni = 0;
    volby.souborABO = p.souborABO;
    volby.upozorneni = [](std::string_view) {};
    volby.denik = p.denik;
    volby.zdroje = p.zdroje;
    const VysledekExportu v =
        ExportujDavku(RadkyTabulky(p.tabulka), p.nastaveni, p.splatnost, Dnes(), p.banky, volby);
    if (v.odmitnuti) {
        throw Chyba(v.odmitnuti->zprava);
    }
    UlozeneCasti u;
    u.souboru = v.souboru;
    if (v.zaznam) {
        u.zpravaDeniku = v.zaznam->zprava;
    }
    return u;
}

std::optional<std::string> ZaznamenejUlozeny(const PodkladExportu& p, const std::string& cesta,
                                             bool upraveno) {
    if (!p.denik || !p.denik->zaznamenat) {
        return std::nullopt;
    }
    CekaciKurzor kurzor;
    const ZaznamExportu z =
        upraveno ? ZaznamenejSouboryABO(p.denik->cesta, {cesta}, p.nastaveni, p.splatnost)
                 : ZaznamenejUlozenouDavku(p.denik->cesta, {cesta}, p.nastaveni, p.splatnost,
                                           PrikazyDeniku(p.tabulka, p.zdroje));
    return z.zprava;
}

} // namespace halvek::gui
