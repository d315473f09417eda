// How long the main window takes to open a batch (100,000 orders unless given) (with the marks of
// every cell), to refresh the total after one keystroke, and to check the batch for the export
// (which reads rows of strings, made for it from the window's compact table). Most accounts here
// fail the checksum, so nearly every row is marked: the dearer case. Run offscreen:
// QT_QPA_PLATFORM=offscreen build/bench/halvek_gui_bench [COUNT [RUNS]]

#include "export.h"
#include "hlavni_f.h"
#include "order_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

void VytvorSoubor(const QString& cesta, int pocet) {
    std::ofstream f(cesta.toStdString(), std::ios::binary);
    f << "CisloUctu\tSmerovyKod\tCastka\tVariabilniSymbol\tKonstantniSymbol\tSpecifickySymbol"
         "\tZprava\r\n";
    for (int i = 0; i < pocet; ++i) {
        f << (i % 7 == 0 ? "19-" : "") << 1000000000 + i * 37 % 899999999 << '\t'
          << (i % 3 == 0 ? "0800" : "0100") << '\t' << i % 100000 << ',' << i % 100 << '\t'
          << 2025000000 + i << '\t' << "0308" << '\t' << '\t' << "Platba č. " << i
          << " – nájem (červen)\r\n";
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    QTemporaryDir slozka;
    const QString soubor = slozka.filePath(QStringLiteral("prikazy.csv"));
    const int pocet = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pokusu = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 5;
    VytvorSoubor(soubor, pocet);

    std::vector<double> otevreni;
    std::vector<double> soucet;
    std::vector<double> kontrola;
    for (int pokus = 0; pokus < pokusu; ++pokus) {
        halvek::gui::Thlavni okno;
        okno.show();
        QElapsedTimer cas;
        cas.start();
        okno.NactiSoubor(soubor, 2);
        QApplication::processEvents();
        otevreni.push_back(cas.nsecsElapsed() / 1e6);

        const QModelIndex castka = okno.Model().index(pocet / 2, 2);
        cas.restart();
        okno.Model().setData(castka, QStringLiteral("123,4%1").arg(pokus), Qt::EditRole);
        soucet.push_back(cas.nsecsElapsed() / 1e6);

        cas.restart();
        const auto chyba =
            halvek::ZkontrolujExport(okno.Model().Tabulka(), okno.nastaveni, {2025, 6, 10});
        kontrola.push_back(cas.nsecsElapsed() / 1e6);
        static_cast<void>(chyba);
    }
    std::printf("open %d orders into the window: median %.1f ms\n", pocet, Median(otevreni));
    std::printf("total refresh after one keystroke (%d rows): median %.2f ms\n", pocet,
                Median(soucet));
    // Not "median": scripts/bench reads the two numbers above by that word.
    std::printf("export check of %d rows: %.0f ms (middle of %d runs)\n", pocet, Median(kontrola),
                pokusu);
    return 0;
}
