// The matches table of the Match Night form: the sheet's order for Tab and Enter, and the roster
// offered in the Player column.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

class QKeyEvent;

namespace tallowby::matchnight {

// Enter or Return without a modifier (the keypad's counts as one).
bool isPlainEnter(const QKeyEvent* key);

class MatchTableView : public QTableView {
    Q_OBJECT
public:
    explicit MatchTableView(QWidget* parent = nullptr);

    // Writes what the open cell editor holds into the model and closes it.
    void finishEditing();
    // Goes on to the next (previous) cell in the sheet's order, without opening it.
    void moveOn(bool forward);

protected:
    // Tab and Enter go through the cells row by row; past the last cell (or before the first)
    // Tab leaves the table for the next (previous) field.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Cells edited in a line of text; Enter and Tab write the value and go on to the next cell.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Writes the editor's value, closes it and goes on from its cell.
    void finish(QWidget* editor, bool forward);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The Player cell: an editable list of the roster with completion; a new name may be typed.
class PlayerDelegate : public CellDelegate {
    Q_OBJECT
public:
    PlayerDelegate(const QStringList& roster, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList roster_;
};

} // namespace tallowby::matchnight
