#include "mainwindow/start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tallowby::start();
    return app.exec();
}
