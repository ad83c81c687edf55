#include "mainwindow/panelkeys.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace tallowby {

namespace {

// Keys that no menu, window or field takes; they work while the focus is in the panel.
const std::pair<const char*, QKeyCombination> kPanelShortcuts[] = {
    {"Add", Qt::CTRL | Qt::SHIFT | Qt::Key_N},
    {"Save", Qt::CTRL | Qt::Key_S},
};

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter on a panel button presses it, as Space does.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnter(event))
            return false;
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
};

// Enter in a field goes on to the next field of the panel; in the last it saves the record.
class EnterGoesOn : public QObject {
public:
    EnterGoesOn(QWidget* next, QAction* save, QObject* parent)
        : QObject(parent), next_(next), save_(save) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!isEnter(event))
            return false;
        if (next_)
            next_->setFocus(Qt::TabFocusReason);
        else
            save_->trigger();
        return true;
    }

private:
    QWidget* next_;
    QAction* save_;
};

} // namespace

void reachByKeyboard(QWidget* panel, QToolBar* bar, const QList<QWidget*>& fields) {
    QAction* save = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const QString key = action->objectName();
        action->setText(key);
        QString tip = key;
        for (const auto& [shortcutKey, combination] : kPanelShortcuts) {
            if (key != QLatin1String(shortcutKey))
                continue;
            action->setShortcut(combination);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The panel holds the key, so that it works from any of the panel's fields.
            panel->addAction(action);
            tip = QStringLiteral("%1 (%2)").arg(
                key, action->shortcut().toString(QKeySequence::NativeText));
        }
        action->setToolTip(tip);
        if (key == QLatin1String("Save"))
            save = action;
        QWidget* button = bar->widgetForAction(action);
        button->setAccessibleName(key);
        // A click leaves the focus in the field being edited; Tab stops on the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(new EnterPresses(button));
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QWidget* field = fields.at(i);
        QWidget* next = i + 1 < fields.size() ? fields.at(i + 1) : nullptr;
        auto* filter = new EnterGoesOn(next, save, field);
        field->installEventFilter(filter);
        // An editable list hands its keys to its text part first.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->lineEdit()->installEventFilter(filter);
    }
}

} // namespace tallowby
