// The program's own start-up, ending as soon as the Select Session dialog is on screen.
#include "mainwindow/app.h"
#include "mainwindow/opendialog.h"
#include "mainwindow/start.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tallowby::start();
    QTimer::singleShot(0, &app, [] {
        if (tallowby::Application::instance().openDialog()->isVisible())
            QCoreApplication::exit(0);
        else
            QCoreApplication::exit(1);
    });
    return app.exec();
}
