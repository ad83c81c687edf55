#include "matchnight/frmmatchtable.h"

#include "matchnight/nightsheet.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace tallowby::matchnight {

bool isPlainEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

MatchTableView::MatchTableView(QWidget* parent) : QTableView(parent) {
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    verticalHeader()->hide(); // the Match column numbers the rows
    horizontalHeader()->setHighlightSections(false);
}

void MatchTableView::finishEditing() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void MatchTableView::moveOn(bool forward) {
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

QModelIndex MatchTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int rows = model() ? model()->rowCount() : 0;
    // Only the sheet's columns are typed into; the record shown after them is passed over.
    const int columns = model() ? std::min(model()->columnCount(), int(ColumnCount)) : 0;
    if (current.isValid() && action == MoveNext && current.row() == rows - 1 &&
        current.column() >= columns - 1)
        return current;
    if (current.isValid() && action == MovePrevious && current.row() == 0 && current.column() == 0)
        return current;
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid() || next.column() < columns ||
        (action != MoveNext && action != MovePrevious))
        return next;
    if (action == MovePrevious)
        return model()->index(next.row(), columns - 1);
    return next.row() + 1 < rows ? model()->index(next.row() + 1, 0) : current;
}

void MatchTableView::keyPressEvent(QKeyEvent* event) {
    if (isPlainEnter(event) && state() != QAbstractItemView::EditingState) {
        moveOn(true);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setAccessibleName(
        QStringLiteral("%1 %2").arg(columnHeading(index.column())).arg(index.row() + 1));
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::setEditorData(editor, index);
    // What the cell held is replaced by typing, as in the fields of the form.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}

void CellDelegate::finish(QWidget* editor, bool forward) {
    // The editor lies on the table's viewport.
    auto* view = editor->parentWidget()
                     ? qobject_cast<MatchTableView*>(editor->parentWidget()->parentWidget())
                     : nullptr;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (view) {
        view->setFocus();
        view->moveOn(forward);
    }
}

// A cell is left as the fields are: the next one is current, closed, ready to be typed over;
// Esc then closes the form at once.
bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        const bool backtab = key->key() == Qt::Key_Backtab;
        if (isPlainEnter(key) || tab || backtab) {
            finish(editor, !backtab);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A refused value keeps its mark where the cursor stands on it; the focus frame still shows
    // the cell is the current one.
    if (!index.data(Qt::AccessibleDescriptionRole).toString().isEmpty())
        option->state &= ~QStyle::State_Selected;
}

PlayerDelegate::PlayerDelegate(const QStringList& roster, QObject* parent)
    : CellDelegate(parent), roster_(roster) {}

QWidget* PlayerDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(roster_);
    // A list under the name rather than letters typed ahead of the user: a new player whose
    // name begins like a roster name is typed as it is.
    auto* completer = new QCompleter(roster_, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // The names in full, also where the column is narrower than the longest.
    int longest = 0;
    for (const QString& name : roster_)
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(name));
    completer->popup()->setMinimumWidth(longest + combo->fontMetrics().averageCharWidth() * 4);
    combo->setCompleter(completer);
    combo->setAccessibleName(QStringLiteral("Player %1").arg(index.row() + 1));
    // A name chosen from either list, or Enter while the list of names is open, is the player:
    // the cell takes it and the next cell follows, once the list has put its choice in place.
    const auto chosen = [this, combo] {
        QMetaObject::invokeMethod(
            const_cast<PlayerDelegate*>(this),
            [self = const_cast<PlayerDelegate*>(this), editor = QPointer<QComboBox>(combo)] {
                // Closed meanwhile by Enter, Tab or a click elsewhere: nothing more to do.
                if (editor && editor->isVisible())
                    self->finish(editor, true);
            },
            Qt::QueuedConnection);
    };
    connect(completer, qOverload<const QString&>(&QCompleter::activated), combo, chosen);
    connect(combo, &QComboBox::activated, combo, chosen);
    connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, chosen);
    return combo;
}

void PlayerDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    combo->setCurrentIndex(-1);
    combo->setEditText(index.data(Qt::EditRole).toString());
    combo->lineEdit()->selectAll();
}

void PlayerDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace tallowby::matchnight
