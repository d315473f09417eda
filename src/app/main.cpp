#include "hlavni_f.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    halvek::gui::Thlavni okno;
    okno.show();
    return aplikace.exec();
}
