// Binds window fields to the columns of bound sources: they show the current row and edit it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tallowby {

class BoundSource;

class FieldBindings : public QObject {
    Q_OBJECT
public:
    explicit FieldBindings(QObject* parent = nullptr);

    // A text field, an editable drop-down list or a label. The column is matched without regard
    // to case. Fields that can be edited are read-only while their source has no current row, so
    // that nothing is typed where it could not be kept.
    void bind(QWidget* field, BoundSource* source, const QString& column);

    // Shows the current row of the source in every field bound to it.
    void show(BoundSource* source);

private:
    struct Binding {
        QPointer<QWidget> field;
        BoundSource* source;
        QString column;
        QString shown; // the text the field showed last
    };
    void showOne(Binding& b);
    void refuse(QWidget* field);
    static QString fieldText(const QWidget* field);
    QList<Binding> bindings_;
    QWidget* editing_ = nullptr;
};

} // namespace tallowby
