// Rows of a result kept as the text of their cells, compactly: one UTF-8 buffer for all the
// cells read, so that a source of many thousands of rows costs little more than the file's bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tallowby {

class TextTable {
public:
    TextTable() = default;
    TextTable(TextTable&&) noexcept = default;
    TextTable& operator=(TextTable&&) noexcept = default;

    QStringList columns;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    qint64 rowid(int row) const { return rows_[row].rowid; }
    void setRowid(int row, qint64 rowid) { rows_[row].rowid = rowid; }

    void appendBlankRow(qint64 rowid);
    void removeRow(int row);

    // Filling, as the rows are read: begin a row, then one cell after another.
    void beginRow(qint64 rowid);
    void appendCell(const char* utf8, int size);
    void finish(); // after the last cell

private:
    struct Row {
        qint64 rowid;
        quint32 firstCell;                   // index into offsets_, when read
        std::unique_ptr<QStringList> edited; // the row's texts once anything in it changed
    };
    std::vector<Row> rows_;
    QByteArray arena_;
    std::vector<quint32> offsets_; // where each read cell starts; one more marks the end
};

} // namespace tallowby
