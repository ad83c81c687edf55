#include "mainwindow/fieldbindings.h"

#include "data/boundsource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tallowby {

FieldBindings::FieldBindings(QObject* parent) : QObject(parent) {}

void FieldBindings::bind(QWidget* field, BoundSource* source, const QString& column) {
    bindings_.append({field, source, column, fieldText(field)});
    auto edited = [this, field, source, column](const QString& text) {
        editing_ = field;
        const bool kept = source->setFieldText(column, text);
        editing_ = nullptr;
        if (!kept)
            refuse(field);
    };
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        connect(line, &QLineEdit::textEdited, this, edited);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, edited);
        // Leaving the field also names the item its text matches: that is the value the record
        // already holds, typed or stored, and no edit of its own.
        connect(combo, &QComboBox::activated, this, [combo, source, column, edited](int) {
            if (combo->currentText() != source->fieldText(column))
                edited(combo->currentText());
        });
    }
    // One connection per source is enough; connect once.
    bool first = true;
    for (qsizetype i = 0; i + 1 < bindings_.size(); ++i) {
        if (bindings_[i].source == source)
            first = false;
    }
    if (first)
        connect(source, &BoundSource::currentChanged, this, [this, source] { show(source); });
}

void FieldBindings::show(BoundSource* source) {
    for (Binding& b : bindings_) {
        if (b.source == source && b.field && b.field != editing_)
            showOne(b);
    }
}

// A source that has no current row to take the edit, or was closed with the engine, cannot keep
// what is typed: the field takes back the text it showed and types no more, rather than hold
// text that would never be written.
void FieldBindings::refuse(QWidget* field) {
    for (const Binding& b : bindings_) {
        if (b.field != field)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(b.shown);
            line->setReadOnly(true);
        } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
            combo->setEditText(b.shown);
            if (combo->lineEdit())
                combo->lineEdit()->setReadOnly(true);
        }
        return;
    }
}

QString FieldBindings::fieldText(const QWidget* field) {
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(field))
        return label->text();
    return {};
}

void FieldBindings::showOne(Binding& b) {
    const QString text = b.source->fieldText(b.column);
    b.shown = text;
    const bool editable = b.source->hasCurrentRecord();
    // A text longer than its field shows its start, where a name or a team begins; setting the
    // text would leave the cursor, and with it the view, at the end.
    if (auto* line = qobject_cast<QLineEdit*>(b.field.data())) {
        if (line->text() != text) {
            line->setText(text);
            line->setCursorPosition(0);
        }
        line->setReadOnly(!editable);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.field.data())) {
        if (combo->currentText() != text) {
            combo->setEditText(text);
            if (combo->lineEdit())
                combo->lineEdit()->setCursorPosition(0);
        }
        if (combo->lineEdit())
            combo->lineEdit()->setReadOnly(!editable);
    } else if (auto* label = qobject_cast<QLabel*>(b.field.data())) {
        label->setText(text);
    }
}

} // namespace tallowby
