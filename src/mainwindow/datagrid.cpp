#include "mainwindow/datagrid.h"

#include "data/boundsource.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tallowby {

BoundSourceModel::BoundSourceModel(BoundSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    connect(source, &BoundSource::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(source, &BoundSource::currentChanged, this, [this] {
        const int row = source_->position();
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int BoundSourceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_->recordCount();
}

int BoundSourceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(source_->columns().size());
}

QVariant BoundSourceModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return source_->cellText(index.row(), index.column());
}

QVariant BoundSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(source_->columns().value(section)) : QVariant();
    // The row headers show nothing; a screen reader names each by its row.
    if (role == Qt::AccessibleTextRole)
        return QStringLiteral("Row %1").arg(section + 1);
    return {};
}

DataGrid::DataGrid(BoundSource* source, QWidget* parent)
    : QTableView(parent), model_(new BoundSourceModel(source, this)), source_(source) {
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                currentTable_ = source_->table();
                currentRowid_ = source_->rowidAt(current.row());
                currentRow_ = current.row();
                currentColumn_ = current.column();
            });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::keepCurrentRow);
    // Each column as wide as its heading and cells, so that a week's matches fit the grid's
    // width where they can; a night of many records is measured by its first rows.
    horizontalHeader()->setResizeContentsPrecision(200);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::resizeColumnsToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(fontMetrics().height());
    verticalHeader()->setAccessibleName(QStringLiteral("Row headers"));
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // The arrow keys move between cells; Tab moves on to the next control, as everywhere else.
    setTabKeyNavigation(false);
}

// Rows read again (after a panel wrote to the file) keep the current cell on the record it stood
// on, or at its place when that record is gone. Rows of another table have no current cell.
void DataGrid::keepCurrentRow() {
    if (currentRow_ < 0 || source_->table().compare(currentTable_, Qt::CaseInsensitive) != 0 ||
        model_->rowCount() == 0) {
        currentRow_ = -1;
        return;
    }
    int row = -1;
    for (int r = 0; r < model_->rowCount() && currentRowid_ >= 0; ++r) {
        if (source_->rowidAt(r) == currentRowid_)
            row = r;
    }
    if (row < 0)
        row = std::min(currentRow_, model_->rowCount() - 1);
    setCurrentIndex(model_->index(row, std::min(currentColumn_, model_->columnCount() - 1)));
}

QString DataGrid::currentCellText() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->data(index, Qt::DisplayRole).toString() : QString();
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    inDoubleClick_ = false;
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (inDoubleClick_) {
        inDoubleClick_ = false;
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        setCurrentIndex(index);
    const QModelIndex current = currentIndex();
    emit cellClicked(current.isValid() ? current.row() : -1,
                     current.isValid() ? current.column() : -1);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    inDoubleClick_ = true;
    emit cellDoubleClicked();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool space = event->key() == Qt::Key_Space;
    const QModelIndex current = currentIndex();
    if (!(enter || space) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        !current.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down would drill in and out again with every repeat.
    if (event->isAutoRepeat())
        return;
    emit cellClicked(current.row(), current.column());
    if (enter)
        emit cellDoubleClicked();
}

} // namespace tallowby
