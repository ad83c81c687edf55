#include "data/rowtable.h"

#include "data/storedtext.h"

#include <algorithm>

namespace tallowby {

namespace {

// Lengths are written seven bits a byte, the high bit saying that another byte follows: most
// cells of a session file are shorter than 128 bytes and cost one byte more than their text.
void appendLength(QByteArray* arena, quint32 length) {
    while (length >= 0x80) {
        arena->append(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    arena->append(static_cast<char>(length));
}

quint32 readLength(const char** at) {
    quint32 length = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<uchar>(*(*at)++);
        length |= quint32(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return length;
        shift += 7;
    }
}

} // namespace

int RowTable::find(qint64 rowid) const {
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    return it != rowids_.end() && *it == rowid ? static_cast<int>(it - rowids_.begin()) : -1;
}

int RowTable::columnIndex(const QString& column) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const char* RowTable::cellStart(int row, int column, int* size) const {
    const char* at = arena_.constData() + starts_[static_cast<size_t>(row)];
    for (int c = 0;; ++c) {
        const quint32 length = readLength(&at);
        if (c == column) {
            *size = static_cast<int>(length);
            return at;
        }
        at += length;
    }
}

QString RowTable::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    int size = 0;
    const char* bytes = cellStart(row, column, &size);
    return textFromStored(bytes, size);
}

QStringList RowTable::texts(int row) const {
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << cell(row, c);
    return out;
}

// Growing step by step copies the lists and the cells again and again, and the memory given up
// on the way stays with the program: room for all of them at once costs only what is used, as
// memory never written to is not taken, and finish() gives back what is left over.
void RowTable::reserve(qint64 rows) {
    rowids_.reserve(static_cast<size_t>(rows));
    starts_.reserve(static_cast<size_t>(rows));
    constexpr qint64 kCellGuess = 8; // a length byte and a short text: a week, a score, a name
    arena_.reserve(static_cast<qsizetype>(rows * std::max(columnCount(), 1) * kCellGuess));
}

void RowTable::beginRow(qint64 rowid) {
    rowids_.push_back(rowid);
    starts_.push_back(static_cast<quint32>(arena_.size()));
}

void RowTable::appendCell(const char* bytes, int size) {
    appendLength(&arena_, static_cast<quint32>(size));
    if (size > 0)
        arena_.append(bytes, size);
}

void RowTable::finish() {
    arena_.squeeze();
    rowids_.shrink_to_fit();
    starts_.shrink_to_fit();
}

void RowTable::appendRow(const RowTable& from, int row) {
    beginRow(from.rowid(row));
    for (int c = 0; c < from.columnCount(); ++c) {
        int size = 0;
        const char* bytes = from.cellStart(row, c, &size);
        appendCell(bytes, size);
    }
}

void RowTable::appendRow(const RowTable& from, int row, const std::vector<int>& columns) {
    beginRow(from.rowid(row));
    for (const int c : columns) {
        int size = 0;
        const char* bytes = from.cellStart(row, c, &size);
        appendCell(bytes, size);
    }
}

// The row's old bytes stay in the arena until the table is read again: rows are written one at
// a time by a person, so what is left behind stays small.
void RowTable::store(qint64 rowid, const QStringList& texts) {
    const auto start = static_cast<quint32>(arena_.size());
    for (int c = 0; c < columnCount(); ++c) {
        const QByteArray bytes = storedFromText(texts.value(c));
        appendCell(bytes.constData(), static_cast<int>(bytes.size()));
    }
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    const auto at = static_cast<size_t>(it - rowids_.begin());
    if (it != rowids_.end() && *it == rowid) {
        starts_[at] = start;
        return;
    }
    rowids_.insert(it, rowid);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at), start);
}

void RowTable::remove(qint64 rowid) {
    const int row = find(rowid);
    if (row < 0)
        return;
    rowids_.erase(rowids_.begin() + row);
    starts_.erase(starts_.begin() + row);
}

QVariantList TextRows::const_iterator::operator*() const {
    QVariantList cells;
    for (int c = 0; c < table_->columnCount(); ++c)
        cells << table_->cell(row_, c);
    return cells;
}

} // namespace tallowby
