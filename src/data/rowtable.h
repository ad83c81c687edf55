// The rows of one table of a session file as read, every cell's text held once and compactly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tallowby {

// A table of a hundred thousand records costs less than the file's bytes for them: each row is
// its rowid, where its cells begin, and its cells one after another. A session's columns repeat
// a few texts (names, ratings, results, weeks) thousands of times, so each column keeps the texts
// it has seen and a cell names one of them by its number; a text it has no room for is stored in
// the cell itself, after its length. Rows are kept in the order of their rowids, which is also
// the order a table is read in.
class RowTable {
public:
    QStringList columns;

    int rowCount() const { return static_cast<int>(starts_.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }
    qint64 rowid(int row) const {
        return listed_ ? rowids_[static_cast<size_t>(row)] : firstRowid_ + row;
    }
    int find(qint64 rowid) const;                 // the row with that rowid, -1 when there is none
    int columnIndex(const QString& column) const; // without regard to case, -1 if absent

    QString cell(int row, int column) const;
    QStringList texts(int row) const;

    // Filling, as the rows are read in rowid order: room for them first, when their number is
    // known, then for each row its rowid and one cell after another.
    void reserve(qint64 rows);
    void beginRow(qint64 rowid);
    void appendCell(const char* bytes, int size);
    void finish(); // after the last cell
    void appendRow(const RowTable& from, int row);
    // The row's cells of those columns of `from`, in that order, as a row of this table.
    void appendRow(const RowTable& from, int row, const std::vector<int>& columns);

    // A row as the file now stores it, in the place of the one with its rowid or added.
    void store(qint64 rowid, const QStringList& texts);
    void remove(qint64 rowid);

private:
    // The texts a column has seen, each once in knownBytes_, found again by their hash.
    struct Known {
        struct Text {
            quint32 at;
            quint32 size;
        };
        // Where a text's hash leads: its first sixteen bytes and its size, so that most texts
        // are told apart without reading them, and its number + 1 (0: a free place).
        struct Place {
            quint64 head[2];
            quint32 size;
            quint32 number;
        };
        std::vector<Text> texts;
        std::vector<Place> places;
        size_t last = 0; // the place of the column's text in the row before
    };
    const char* cellStart(int row, int column, int* size) const;
    qint64 knownNumber(int column, const char* bytes, int size);
    void listRowids();
    bool follows(qint64 rowid) const {
        return quint64(rowid) - quint64(firstRowid_) == quint64(rowCount());
    }
    // Each row's rowid, listed once they no longer run on by one from the first.
    bool listed_ = false;
    qint64 firstRowid_ = 0;
    std::vector<qint64> rowids_;
    std::vector<quint32> starts_; // where each row's cells begin in arena_
    QByteArray arena_;
    std::vector<Known> known_; // by column
    QByteArray knownBytes_;
    int nextColumn_ = 0; // of the row being filled
};

// The rows of a query's result for a reader that goes through them, each as the list of its
// cells' texts (a missing value as an empty text); held as compactly as a table's.
class TextRows {
public:
    class const_iterator {
    public:
        QVariantList operator*() const;
        const_iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return row_ == other.row_; }

    private:
        friend class TextRows;
        const_iterator(const RowTable* table, int row) : table_(table), row_(row) {}
        const RowTable* table_;
        int row_;
    };
    const_iterator begin() const { return {&table_, 0}; }
    const_iterator end() const { return {&table_, table_.rowCount()}; }
    int size() const { return table_.rowCount(); }
    bool empty() const { return table_.rowCount() == 0; }
    QVariantList front() const { return *begin(); }
    RowTable& table() { return table_; }

private:
    RowTable table_;
};

} // namespace tallowby
