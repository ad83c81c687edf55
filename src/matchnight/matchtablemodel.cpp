/*
 * Keeps the match sheet's lines and the save's refusal marks behind a Qt table view. Each line's
 * cells are plain texts. Marks live in a map keyed by (row, column): markProblems sets them all at
 * once, setData clears them one by one, and removeLine shifts them so they stay with their lines.
 * Once a record lookup is set, one more column after the sheet's asks it about each line's player
 * and opponent, and an edit of either cell refreshes that column. A marked cell shows its reason
 * as tooltip and accessible description, on a tinted background.
 */
#include "matchnight/matchtablemodel.h"

#include <QBrush>
#include <QColor>

namespace tallowby::matchnight {

namespace {

// The colour of a refused value: clear on the light and the dark themes alike, with the reason
// in words beside it for whoever cannot tell colours apart.
const QColor kRefused(255, 200, 200);

} // namespace

MatchTableModel::MatchTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The first non-empty lookup inserts the column with the insert signals, so views add one section
// instead of resetting; a later lookup only replaces the function and repaints that column's
// cells.
void MatchTableModel::setRecordLookup(RecordLookup lookup) {
    // Added as a column, so that the sheet's columns keep their widths and the current cell.
    if (!recordLookup_ && lookup) {
        beginInsertColumns({}, RecordColumn, RecordColumn);
        recordLookup_ = std::move(lookup);
        endInsertColumns();
        return;
    }
    recordLookup_ = std::move(lookup);
    if (rowCount() > 0)
        emit dataChanged(index(0, RecordColumn), index(rowCount() - 1, RecordColumn));
}

// Each role calls the lookup anew and nothing is cached, so a changed record shows at the next
// repaint; a line lacking either trimmed name never reaches the lookup.
QVariant MatchTableModel::recordData(int row, int role) const {
    const MatchLine& line = lines_[row];
    const QString player = line.cells[Player].trimmed();
    const QString opponent = line.cells[Opponent].trimmed();
    if (player.isEmpty() || opponent.isEmpty()) {
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Record %1: no player and opponent yet").arg(row + 1);
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return recordLookup_(player, opponent).shown;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return recordLookup_(player, opponent).read;
    case Qt::AccessibleTextRole:
        return QStringLiteral("Record %1: %2")
            .arg(row + 1)
            .arg(recordLookup_(player, opponent).read);
    default:
        return {};
    }
}

// A reset, since every row may differ; marks of the old lines would point at the wrong cells, so
// they go too.
void MatchTableModel::setLines(std::vector<MatchLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    problems_.clear();
    endResetModel();
}

// Match cells that are not numbers count as 0: with numbers 1, 2 and 5 the new line gets 6, and on
// an empty sheet it gets 1.
int MatchTableModel::appendLine() {
    int highest = 0;
    for (const MatchLine& line : lines_)
        highest = std::max(highest, line.cells[Match].trimmed().toInt());
    const int row = static_cast<int>(lines_.size());
    beginInsertRows({}, row, row);
    MatchLine line;
    line.cells[Match] = QString::number(highest + 1);
    lines_.push_back(line);
    endInsertRows();
    return row;
}

void MatchTableModel::removeLine(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    lines_.erase(lines_.begin() + row);
    // The marks below the removed line move up with their lines.
    std::map<std::pair<int, int>, QString> moved;
    for (const auto& [cell, why] : problems_) {
        if (cell.first != row)
            moved[{cell.first > row ? cell.first - 1 : cell.first, cell.second}] = why;
    }
    problems_ = std::move(moved);
    endRemoveRows();
}

// Only problems of Field::Cell mark cells, and several reasons for one cell join with a space.
// Every sheet cell repaints, since an old mark may have gone from any of them.
void MatchTableModel::markProblems(const std::vector<Problem>& problems) {
    problems_.clear();
    for (const Problem& p : problems) {
        if (p.field != Field::Cell)
            continue;
        QString& why = problems_[{p.line, p.column}];
        why = why.isEmpty() ? p.reason : why + QLatin1Char(' ') + p.reason;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString MatchTableModel::problemAt(int row, int column) const {
    const auto it = problems_.find({row, column});
    return it == problems_.end() ? QString() : it->second;
}

int MatchTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int MatchTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return recordLookup_ ? ColumnCount + 1 : ColumnCount;
}

QVariant MatchTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.column() == RecordColumn)
        return recordData(index.row(), role);
    const QString& text = lines_[index.row()].cells[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString why = problemAt(index.row(), index.column());
        return why.isEmpty() ? QVariant() : QVariant(why);
    }
    case Qt::BackgroundRole:
        return problemAt(index.row(), index.column()).isEmpty() ? QVariant()
                                                                : QVariant(QBrush(kRefused));
    case Qt::ForegroundRole:
        // Dark text on the marked colour, also under a dark theme.
        return problemAt(index.row(), index.column()).isEmpty() ? QVariant()
                                                                : QVariant(QBrush(Qt::black));
    case Qt::AccessibleTextRole:
        // A cell reads with its column's name, so an empty one still says where it is.
        return QStringLiteral("%1 %2: %3")
            .arg(columnHeading(index.column()))
            .arg(index.row() + 1)
            .arg(text.isEmpty() ? QStringLiteral("empty") : text);
    default:
        return {};
    }
}

bool MatchTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == RecordColumn)
        return false;
    QString text = value.toString();
    // W and L show as they are written, whichever case was typed.
    if (index.column() == WinLose) {
        // Example: " w " is stored as "W", while "win" or "x" stay exactly as typed, blanks
        // included.
        const QString upper = text.trimmed().toUpper();
        if (upper == QLatin1String("W") || upper == QLatin1String("L"))
            text = upper;
    }
    QString& cell = lines_[index.row()].cells[index.column()];
    // The mark goes first, so retyping the same text still repaints the cell without its colour;
    // only the same text on an unmarked cell returns early with no signal.
    const bool unmarked = problems_.erase({index.row(), index.column()}) > 0;
    if (cell == text && !unmarked)
        return true;
    cell = text;
    emit dataChanged(index, index);
    // The record column reads these two cells, so its cell on the same row changes with them.
    if (recordLookup_ && (index.column() == Player || index.column() == Opponent)) {
        const QModelIndex record = this->index(index.row(), RecordColumn);
        emit dataChanged(record, record);
    }
    return true;
}

// Rows are numbered from 1, matching the "Row n" that the problems' reasons name.
QVariant MatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return columnHeading(section);
    if (orientation == Qt::Horizontal && section == RecordColumn && recordLookup_ &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return QStringLiteral("Record");
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags MatchTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Record cells come from the lookup and setData refuses them, so they are not editable.
    if (index.column() == RecordColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace tallowby::matchnight
