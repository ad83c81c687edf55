#include "widgets/accessiblefactory.h"

#include "widgets/comboaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace tallowby {

namespace {

// The caption whose buddy the label is, among the label's siblings.
const QLabel* captionOf(const QLabel* figure) {
    const QWidget* parent = figure->parentWidget();
    if (!parent)
        return nullptr;
    for (const QObject* o : parent->children()) {
        const auto* caption = qobject_cast<const QLabel*>(o);
        if (caption && caption != figure && caption->buddy() == figure)
            return caption;
    }
    return nullptr;
}

class FigureAccessible : public QAccessibleWidget {
public:
    explicit FigureAccessible(QLabel* figure)
        : QAccessibleWidget(figure, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const auto* figure = static_cast<const QLabel*>(widget());
        const QLabel* caption = captionOf(figure);
        const QString value = figure->text().trimmed();
        if (!caption)
            return value;
        return value.isEmpty() ? caption->text() : caption->text() + QLatin1Char(' ') + value;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Asked once per level of the widget's class; only the first, most derived, answers.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Only a window of its own: a menu, a tool tip or a drop-down's list is a top-level widget
    // too, and the toolkit reads those with their items.
    const Qt::WindowType type = widget->windowType();
    if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
        object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* label = qobject_cast<QLabel*>(widget); label && captionOf(label))
        return new FigureAccessible(label);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->accessibleName().isEmpty())
        return namedComboAccessible(combo);
    if (className == QLatin1String("QChartView"))
        return new QAccessibleWidget(widget, QAccessible::Chart);
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void readAnew(QWidget* widget) {
    if (QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(reading));
}

} // namespace tallowby
