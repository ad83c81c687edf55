/*
 * Gives a combo box that has an accessible name its own screen-reader interface. The name comes
 * from the accessible name and the value from the current or typed text. Its children are the
 * popup list and, when the combo is editable, its line edit. Every member reads the widget through
 * a cast to QComboBox, so namedComboAccessible must be given one.
 */
#include "widgets/comboaccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace tallowby {

namespace {

class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Should the name be cleared, the list still says something.
            return combo()->accessibleName().isEmpty() ? text(QAccessible::Value)
                                                       : combo()->accessibleName();
        case QAccessible::Value:
            // An editable combo reports what is typed in its line edit, which need not match any
            // item; otherwise it reports the selected item's text.
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        case QAccessible::Accelerator:
            // Down opens the list.
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Child 0 is always the popup list; child 1 exists only while the combo is editable.
    int childCount() const override { return editor() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && editor())
            return QAccessible::queryAccessibleInterface(editor());
        return nullptr;
    }

    // Must mirror child(): the list is 0, the editor is 1, and anything else is -1.
    int indexOfChild(const QAccessibleInterface* part) const override {
        if (part->object() == combo()->view())
            return 0;
        if (editor() && part->object() == editor())
            return 1;
        return -1;
    }

    // x and y are screen coordinates, so the editor's rectangle is mapped to global coordinates
    // before the test. The list is not hit-tested and yields nothing.
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* edit = editor();
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    // The list is the text part's focus proxy, so the text part never holds the focus itself;
    // a reader still wants to know where the caret is.
    QAccessibleInterface* focusChild() const override { return editor() ? child(1) : nullptr; }

    // Both actions do the same thing: doAction toggles the popup.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Hides the popup when its list is visible, otherwise shows it.
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

    // No bindings are listed for any action; the Down key is given as the accelerator instead.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The static cast holds because the constructor hands a QComboBox to the base as its widget.
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QLineEdit* editor() const { return combo()->isEditable() ? combo()->lineEdit() : nullptr; }
};

} // namespace

QAccessibleInterface* namedComboAccessible(QComboBox* combo) {
    return new NamedComboAccessible(combo);
}

} // namespace tallowby
