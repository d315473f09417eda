#include "gui/pdf_file.h"

#include "core/error.h"
#include "core/files/files.h"
#include "gui/dialogs.h"
#include "gui/utils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>

namespace halvek::gui {

std::optional<QString> VyberPDFKUlozeni(QWidget* rodic, const QString& titulek,
                                        const QString& navrh,
                                        const std::vector<CtenyNeprepsat>& ctene) {
    DotazNaSoubor dotaz;
    dotaz.titulek = titulek;
    dotaz.filtry = {{QStringLiteral("Dokument PDF"), QStringLiteral("*.pdf")}};
    dotaz.navrhovanyNazev = navrh;
    dotaz.vychoziPripona = QStringLiteral("pdf");
    const auto vyber = VyberKUlozeni(rodic, dotaz);
    if (!vyber) {
        return std::nullopt;
    }
    QString cesta = vyber->cesta;
    if (!QFileInfo(cesta).fileName().contains(QLatin1Char('.'))) {
        cesta += QStringLiteral(".pdf");
    }
    if (const auto chyba = CilJeCtenySoubor(cesta.toStdString(), ctene)) {
        dialogy().Zprava(rodic, QString::fromStdString(*chyba));
        return std::nullopt;
    }
    return cesta;
}

bool UlozPDF(QWidget* rodic, const QString& cesta, const QPageLayout& stranka,
             const QString& titulek, const std::function<void(QPdfWriter&)>& kresli,
             const QString& neulozeno) {
    QByteArray pdf;
    // Whole or not at all: a failure leaves no part of a file behind.
    try {
        {
            CekaciKurzor kurzor;
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter zapis(&buffer);
            zapis.setPageLayout(stranka);
            zapis.setTitle(titulek);
            zapis.setCreator(QStringLiteral("Halvek"));
            kresli(zapis);
        }
        ZapisSouborAtomicky(cesta.toStdString(), pdf.toStdString());
    } catch (const Chyba& e) {
        dialogy().Zprava(rodic, neulozeno + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
    ZapamatujSlozku(cesta);
    return true;
}

} // namespace halvek::gui
