// Drives the running program the way a user does: through the widgets' object names.
#pragma once

#include "catalogue/catalogue.h"
#include "mainwindow/app.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/opendialog.h"

#include <QAbstractButton>
#include <QStringList>

namespace tallowby::test {

// Starts the program (the Select Session dialog), with quitting recorded instead of done.
class AppDriver {
public:
    AppDriver();
    ~AppDriver(); // closes every window

    // Picks the session in the shown dialog and presses OK; returns the main window.
    frmQuillmoor* openSession(SessionId id);

    OpenDialog* dialog() const { return Application::instance().openDialog(); }
    frmQuillmoor* window() const { return Application::instance().mainWindow(); }

    // Clicks a button (option, push button, toolbar button) of a window, or of a toolbar, by its
    // object name, as a person can: see press().
    static void click(QWidget* window, const char* name);
    // Presses the button with the mouse, and only if a person could: it is shown, lies whole
    // inside every widget around it up to its window, is not covered there by other widgets all
    // along (the press lands on a part that shows), and its toolbar has put nothing into an
    // overflow menu. Otherwise the test fails with the reason and nothing is pressed.
    static void press(QAbstractButton* button);
    // Why a person could not press the button; empty when they could.
    static QString whyNotPressable(const QAbstractButton* button);
    // Chooses a menu item of a window by its object name.
    static void chooseMenu(QWidget* window, const char* name);

    // The grid's cells, row by row, columns joined by '|'; and its headings.
    QStringList gridRows() const;
    QStringList gridHeadings() const;
    // Clicks (and double-clicks) the grid cell of a row and column.
    void clickCell(int row, int column);
    void doubleClickCell(int row, int column);

    int quitCount = 0;
};

} // namespace tallowby::test
