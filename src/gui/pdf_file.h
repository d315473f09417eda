#pragma once

#include "core/abo/export.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPdfWriter;
class QWidget;

namespace halvek::gui {

// The PDF file the user chooses in the save dialog, titled `titulek` and offering `navrh`:
// ".pdf" added to a name without an extension, a file the program reads from (`ctene`) refused
// with a message. None when cancelled or refused.
std::optional<QString> VyberPDFKUlozeni(QWidget* rodic, const QString& titulek,
                                        const QString& navrh,
                                        const std::vector<CtenyNeprepsat>& ctene);

// The document `kresli` draws on a PDF writer of the page `stranka`, saved under `cesta` whole or
// not at all, and the folder remembered. When it cannot be made or written (`kresli` may throw
// Chyba), the user is told, the message beginning with `neulozeno` ("Přehled dávky se
// neuložil."), and false is returned.
bool UlozPDF(QWidget* rodic, const QString& cesta, const QPageLayout& stranka,
             const QString& titulek, const std::function<void(QPdfWriter&)>& kresli,
             const QString& neulozeno);

} // namespace halvek::gui
