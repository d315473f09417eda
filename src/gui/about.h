#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace halvek::gui {

// The program's version as major.minor.release.
QString NactiCisloVerze();

// Builds the about box; the caller shows it.
QDialog* VytvorOProgramu(QWidget* rodic, const QString& titulek, const QString& verze);

// Shows the about box modally and destroys it when it closes.
void ZobrazOProgramu(QWidget* rodic, const QString& titulek, const QString& verze);

} // namespace halvek::gui
