// Renders the main window with a few orders into a PNG, for the README.
// Usage: halvek_screenshot ORDERS.csv OUTPUT.png

#include "hlavni_f.h"
#include "order_model.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QPixmap>
#include <QTableView>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Použití: halvek_screenshot PRIKAZY.csv VYSTUP.png\n");
        return 2;
    }
    halvek::gui::Thlavni okno;
    okno.NactiSoubor(QString::fromLocal8Bit(argv[1]), 2);
    okno.DT_Datum()->setDate(QDate(2025, 6, 10));
    okno.show();
    const QString vystup = QString::fromLocal8Bit(argv[2]);
    int kod = 1;
    QTimer::singleShot(500, [&] {
        kod = okno.grab().save(vystup) ? 0 : 1;
        aplikace.quit();
    });
    aplikace.exec();
    return kod;
}
