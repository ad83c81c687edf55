#include "support/appdriver.h"

#include "mainwindow/datagrid.h"
#include "mainwindow/start.h"

#include <QAction>
#include <QTest>

namespace tallowby::test {

AppDriver::AppDriver() {
    Application::instance().setQuitHandler([this] { ++quitCount; });
    start();
}

AppDriver::~AppDriver() {
    Application::instance().reset();
    Application::instance().setQuitHandler({});
}

void AppDriver::click(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
        qFatal("no button %s", name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

void AppDriver::chooseMenu(QWidget* window, const char* name) {
    auto* action = window->findChild<QAction*>(QLatin1String(name));
    if (!action)
        qFatal("no menu item %s", name);
    action->trigger();
}

frmQuillmoor* AppDriver::openSession(SessionId id) {
    OpenDialog* d = dialog();
    if (!d)
        qFatal("no Select Session dialog");
    click(d, session(id).dialogOption);
    click(d, "OKButton");
    return window();
}

QStringList AppDriver::gridRows() const {
    QStringList out;
    const QAbstractItemModel* m = window()->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList AppDriver::gridHeadings() const {
    QStringList out;
    const QAbstractItemModel* m = window()->grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

void AppDriver::clickCell(int row, int column) {
    DataGrid* g = window()->grid();
    const QRect rect = g->visualRect(g->model()->index(row, column));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
}

void AppDriver::doubleClickCell(int row, int column) {
    DataGrid* g = window()->grid();
    const QRect rect = g->visualRect(g->model()->index(row, column));
    // A double-click is a click followed by the double-click, as a real mouse delivers it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace tallowby::test
