#include "hlavni_f.h"
#include "utils.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    halvek::gui::NactiPreklady();
    halvek::gui::Thlavni okno;
    okno.show();
    return aplikace.exec();
}
