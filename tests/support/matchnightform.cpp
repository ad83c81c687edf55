/*
 * Reaches the Match Night form as a user would. It activates the main window, presses Ctrl+N and
 * waits for the form to become the active window. It then finds the form's line edits and the
 * tblMatches table by object name and reads cells through the table's model. A cell is edited by a
 * click, F2, typed text and Enter, each step going to whatever holds focus.
 */
#include "support/matchnightform.h"

#include "support/keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace tallowby::test {

frmMatchNight* openMatchNight(frmQuillmoor* w) {
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    // Ctrl+N goes where a real key press would land: the focused widget, or the main window when
    // nothing has focus.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    auto* form = w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight"));
    if (!form || !form->isVisible())
        return nullptr;
    // The window system brings a new window to the front; the offscreen one is told to.
    form->activateWindow();
    return QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }) ? form
                                                                                    : nullptr;
}

QLineEdit* formField(QWidget* form, const char* name) {
    return form->findChild<QLineEdit*>(QLatin1String(name));
}

QTableView* matchTable(QWidget* form) {
    return form->findChild<QTableView*>(QStringLiteral("tblMatches"));
}

QString matchCell(QWidget* form, int row, int column) {
    return matchTable(form)->model()->index(row, column).data().toString();
}

void clickMatchCell(QWidget* form, int row, int column) {
    QTableView* t = matchTable(form);
    // visualRect is in viewport coordinates, so the click is sent to the viewport rather than the
    // view itself.
    const QRect r = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

void typeMatchCell(QWidget* form, int row, int column, const QString& text) {
    clickMatchCell(form, row, column);
    // After the click and F2 the cell's editor holds focus, so the typing and the Enter both go to
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    typeInto(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace tallowby::test
