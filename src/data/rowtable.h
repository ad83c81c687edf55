// The rows of one table of a session file as read, every cell's text held once and compactly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tallowby {

// A table of a hundred thousand records costs little more than the file's bytes for them: each
// row is its rowid, where its cells begin, and the cells' stored bytes, each after its length.
// Rows are kept in the order of their rowids, which is also the order a table is read in.
class RowTable {
public:
    QStringList columns;

    int rowCount() const { return static_cast<int>(rowids_.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }
    qint64 rowid(int row) const { return rowids_[static_cast<size_t>(row)]; }
    int find(qint64 rowid) const;                 // the row with that rowid, -1 when there is none
    int columnIndex(const QString& column) const; // without regard to case, -1 if absent

    QString cell(int row, int column) const;
    QStringList texts(int row) const;

    // Filling, as the rows are read in rowid order: begin a row, then one cell after another.
    void beginRow(qint64 rowid);
    void appendCell(const char* bytes, int size);
    void finish(); // after the last cell

    // A row as the file now stores it, in the place of the one with its rowid or added.
    void store(qint64 rowid, const QStringList& texts);
    void remove(qint64 rowid);

private:
    const char* cellStart(int row, int column, int* size) const;
    std::vector<qint64> rowids_;
    std::vector<quint32> starts_; // where each row's cells begin in arena_
    QByteArray arena_;
};

} // namespace tallowby
