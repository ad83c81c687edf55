/*
 * Drives the program for tests through the widgets a user sees. The constructor starts the program
 * with quits counted in quitCount, and openSession presses a session option and OK in the Select
 * Session dialog. click and press fire a button only after whyNotPressable finds it shown, uncut,
 * uncovered and not in a toolbar overflow, and fail the test otherwise. The grid helpers read or
 * click the main window's grid through its model and view, so a session must be open first.
 */
#include "support/appdriver.h"

#include "mainwindow/datagrid.h"
#include "program/program.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

#include <optional>

namespace tallowby::test {

AppDriver::AppDriver() {
    // Set before startProgram so that a quit during start-up is counted rather than carried out.
    Application::instance().setQuitHandler([this] { ++quitCount; });
    startProgram();
}

AppDriver::~AppDriver() {
    Application::instance().reset();
    Application::instance().setQuitHandler({});
}

namespace {

// Where the mouse presses a button: near its left end (on an option's circle), or else the
// first point further right that no other widget covers, as a person aims at what they see.
// Null when the button is covered all along.
std::optional<QPoint> pressPoint(const QAbstractButton* button, QString* coveredBy) {
    const QWidget* window = button->window();
    const int y = button->height() / 2;
    // Samples every 4 pixels along the middle row, starting at 4 or at half the width for a narrow
    // button: a 6-pixel button is tried only at x 3, a 20-pixel one at 4, 8, 12 and 16.
    for (int x = qMin(4, button->width() / 2); x < button->width(); x += 4) {
        const QWidget* hit = window->childAt(button->mapTo(window, QPoint(x, y)));
        if (hit == button || button->isAncestorOf(hit))
            return QPoint(x, y);
        // Only the first widget found on top is kept for the message; a null hit, where no child
        // lies under the point, is reported as nothing.
        if (coveredBy->isEmpty())
            *coveredBy = hit ? hit->objectName() : QStringLiteral("nothing");
    }
    return std::nullopt;
}

} // namespace

void AppDriver::click(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
        qFatal("no button %s", name);
    press(button);
}

QString AppDriver::whyNotPressable(const QAbstractButton* button) {
    const QString name = button->objectName();
    if (!button->isVisible())
        return name + QStringLiteral(" is not shown");
    const QRect own = button->rect();
    if (own.isEmpty())
        return name + QStringLiteral(" has no room");
    // Walks the parents up to and including the button's window, checking each for clipping and
    // for toolbar overflow.
    for (const QWidget* around = button->parentWidget(); around; around = around->parentWidget()) {
        const QRect inside(button->mapTo(around, QPoint(0, 0)), own.size());
        if (!around->rect().contains(inside))
            return QStringLiteral("%1 is cut off by %2").arg(name, around->objectName());
        if (const auto* bar = qobject_cast<const QToolBar*>(around)) {
            const auto* overflow =
                bar->findChild<const QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            if (overflow && overflow->isVisible())
                return QStringLiteral("%1 overflows into a menu").arg(bar->objectName());
        }
        if (around->isWindow())
            break;
    }
    QString coveredBy;
    if (!pressPoint(button, &coveredBy))
        return QStringLiteral("%1 is covered by %2").arg(name, coveredBy);
    return {};
}

void AppDriver::press(QAbstractButton* button) {
    const QString why = whyNotPressable(button);
    if (!why.isEmpty()) {
        // qFail records the failure without throwing, so the return is what keeps the click from
        // happening.
        QTest::qFail(qPrintable(QStringLiteral("cannot press: ") + why), __FILE__, __LINE__);
        return;
    }
    QString coveredBy;
    // pressPoint is asked again for the point; whyNotPressable has just found one, so the optional
    // holds a value here.
    QTest::mouseClick(button, Qt::LeftButton, {}, *pressPoint(button, &coveredBy));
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
    // The click lands on the viewport at the cell's visual centre, so the cell has to be scrolled
    // into view for the click to hit it.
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
