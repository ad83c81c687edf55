#include "data/rowtable.h"

#include "data/storedtext.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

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

// A cell's first number says which it holds: with its lowest bit set, the number of one of its
// column's known texts; otherwise the length of the bytes that follow it.
constexpr quint32 kKnownBit = 1;
// A column of unique values (a match number, a date) would otherwise keep every one of them
// twice: a column knows at most this many texts, and each no longer than names and weeks are.
constexpr size_t kMostKnown = 4096;
constexpr int kLongestKnown = 48;

// A text's first sixteen bytes, the rest zero, read in whole words: a copy of a length known
// only at run time would cost a call for each cell. Words that overlap read the same bytes
// twice into the same places.
struct Head {
    quint64 words[2] = {0, 0};
};
Head headOf(const char* bytes, int size) {
    Head h;
    const auto word = [](const char* at) { return qFromLittleEndian<quint64>(at); };
    const auto half = [](const char* at) { return quint64(qFromLittleEndian<quint32>(at)); };
    const auto byte = [](char c) { return quint64(static_cast<uchar>(c)); };
    if (size >= 16) {
        h.words[0] = word(bytes);
        h.words[1] = word(bytes + 8);
    } else if (size > 8) {
        h.words[0] = word(bytes);
        h.words[1] = word(bytes + size - 8) >> (16 - size) * 8;
    } else if (size == 8) {
        h.words[0] = word(bytes);
    } else if (size >= 4) {
        h.words[0] = half(bytes) | half(bytes + size - 4) << (size - 4) * 8;
    } else if (size > 0) {
        h.words[0] = byte(bytes[0]) | byte(bytes[size / 2]) << (size / 2) * 8 |
                     byte(bytes[size - 1]) << (size - 1) * 8;
    }
    return h;
}

// From the head, and past it eight bytes at a time: every cell of a table passes here as it is
// read.
size_t hashOf(const Head& head, const char* bytes, int size) {
    constexpr quint64 k = 0x9e3779b97f4a7c15u;
    quint64 h = ((head.words[0] * k) ^ head.words[1] ^ quint64(size)) * k;
    for (int i = 16; i < size; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, size_t(std::min(8, size - i)));
        h = (h ^ word) * k;
    }
    return size_t(h >> 32);
}

} // namespace

int RowTable::find(qint64 rowid) const {
    if (!listed_) {
        // Unsigned, so that a rowid below the first wraps round far beyond the last.
        const quint64 row = quint64(rowid) - quint64(firstRowid_);
        return row < quint64(rowCount()) ? static_cast<int>(row) : -1;
    }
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
        const quint32 word = readLength(&at);
        if (word & kKnownBit) {
            if (c == column) {
                const Known::Text& t = known_[static_cast<size_t>(c)].texts[word >> 1];
                *size = static_cast<int>(t.size);
                return knownBytes_.constData() + t.at;
            }
            continue;
        }
        if (c == column) {
            *size = static_cast<int>(word >> 1);
            return at;
        }
        at += word >> 1;
    }
}

// The number of the column's known text with those bytes, made known if there is room; -1 when
// the cell is to hold them itself.
qint64 RowTable::knownNumber(int column, const char* bytes, int size) {
    if (size > kLongestKnown)
        return -1;
    if (static_cast<size_t>(column) >= known_.size())
        known_.resize(static_cast<size_t>(column) + 1);
    Known& k = known_[static_cast<size_t>(column)];
    const Head head = size > 0 ? headOf(bytes, size) : Head();
    const auto same = [&](const Known::Place& p) {
        return p.number != 0 && p.size == static_cast<quint32>(size) &&
               p.head[0] == head.words[0] && p.head[1] == head.words[1] &&
               (size <= 16 || std::memcmp(knownBytes_.constData() + k.texts[p.number - 1].at + 16,
                                          bytes + 16, size_t(size - 16)) == 0);
    };
    if (k.places.empty())
        k.places.assign(16, Known::Place{});
    // A week or a result repeats the row before for many rows on end.
    if (same(k.places[k.last]))
        return k.places[k.last].number - 1;
    size_t mask = k.places.size() - 1;
    size_t place = hashOf(head, bytes, size) & mask;
    for (; k.places[place].number != 0; place = (place + 1) & mask) {
        if (same(k.places[place])) {
            k.last = place;
            return k.places[place].number - 1;
        }
    }
    if (k.texts.size() >= kMostKnown)
        return -1;
    const auto number = static_cast<quint32>(k.texts.size());
    k.texts.push_back({static_cast<quint32>(knownBytes_.size()), static_cast<quint32>(size)});
    knownBytes_.append(bytes, size);
    k.places[place] = {{head.words[0], head.words[1]}, static_cast<quint32>(size), number + 1};
    k.last = place;
    // Kept at most half full, so that a text not known is found missing after a few places.
    if (k.texts.size() * 2 > k.places.size()) {
        std::vector<Known::Place> old(k.places.size() * 2, Known::Place{});
        old.swap(k.places);
        mask = k.places.size() - 1;
        for (const Known::Place& p : old) {
            if (p.number == 0)
                continue;
            const Known::Text& t = k.texts[p.number - 1];
            const Head h{{p.head[0], p.head[1]}};
            place = hashOf(h, knownBytes_.constData() + t.at, static_cast<int>(t.size)) & mask;
            while (k.places[place].number != 0)
                place = (place + 1) & mask;
            k.places[place] = p;
            if (p.number == number + 1)
                k.last = place;
        }
    }
    return number;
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
    starts_.reserve(static_cast<size_t>(rows));
    constexpr qint64 kCellGuess = 8; // a known text's number, or a length and a short text
    arena_.reserve(static_cast<qsizetype>(rows * std::max(columnCount(), 1) * kCellGuess));
}

// A table read from a file whose rows were only ever added holds the rowids 1, 2, 3 and on: they
// are listed only once a row breaks the run.
void RowTable::listRowids() {
    if (listed_)
        return;
    rowids_.resize(starts_.size());
    for (size_t i = 0; i < rowids_.size(); ++i)
        rowids_[i] = firstRowid_ + static_cast<qint64>(i);
    listed_ = true;
}

void RowTable::beginRow(qint64 rowid) {
    if (!listed_ && starts_.empty())
        firstRowid_ = rowid;
    else if (!listed_ && !follows(rowid))
        listRowids();
    if (listed_)
        rowids_.push_back(rowid);
    starts_.push_back(static_cast<quint32>(arena_.size()));
    nextColumn_ = 0;
}

void RowTable::appendCell(const char* bytes, int size) {
    if (const qint64 number = knownNumber(nextColumn_++, bytes, size); number >= 0) {
        appendLength(&arena_, static_cast<quint32>(number) << 1 | kKnownBit);
        return;
    }
    appendLength(&arena_, static_cast<quint32>(size) << 1);
    if (size > 0)
        arena_.append(bytes, size);
}

void RowTable::finish() {
    arena_.squeeze();
    knownBytes_.squeeze();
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
    nextColumn_ = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const QByteArray bytes = storedFromText(texts.value(c));
        appendCell(bytes.constData(), static_cast<int>(bytes.size()));
    }
    if (!listed_) {
        if (const int row = find(rowid); row >= 0) {
            starts_[static_cast<size_t>(row)] = start;
            return;
        }
        if (starts_.empty())
            firstRowid_ = rowid;
        if (follows(rowid)) {
            starts_.push_back(start);
            return;
        }
        listRowids();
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
    if (!listed_ && row == rowCount() - 1) {
        starts_.pop_back();
        return;
    }
    listRowids();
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
