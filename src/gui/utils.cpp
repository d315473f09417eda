#include "utils.h"

#include "dialogs.h"
#include "number_format.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

namespace halvek::gui {

bool OtevriURL(const QString& adresa) {
    return QDesktopServices::openUrl(QUrl(adresa));
}

void NactiFormatCislaZeSystemu() {
    const QLocale mistni = QLocale::system();
    NastavFormatCisla(FormatZeSymbolu(mistni.decimalPoint().toStdString(),
                                      mistni.groupSeparator().toStdString()));
}

void Bezpecne(QWidget* rodic, const std::function<void()>& prikaz) {
    try {
        prikaz();
    } catch (const std::exception& e) {
        dialogy().Zprava(rodic, QString::fromUtf8(e.what()));
    } catch (...) {
        dialogy().Zprava(rodic, QStringLiteral("Neočekávaná chyba."));
    }
}

} // namespace halvek::gui
