/*
 * Cells read from the engine sit back to back in arena_, and offsets_ marks where each one starts;
 * each row records its first offset. Filling goes beginRow, appendCell once per column, then
 * finish, which adds the closing offset the last cell needs for its length. Edited and blank rows
 * carry their own QStringList, which cell() reads instead of the arena.
 */
#include "data/texttable.h"

#include "data/storedtext.h"

namespace tallowby {

QString TextTable::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const Row& r = rows_[row];
    if (r.edited)
        return r.edited->value(column);
    // Cell i's bytes run from offsets_[i] to offsets_[i + 1], so the end mark from finish() is
    // needed for the last cell.
    const quint32 i = r.firstCell + static_cast<quint32>(column);
    return textFromStored(arena_.constData() + offsets_[i],
                          static_cast<qsizetype>(offsets_[i + 1] - offsets_[i]));
}

void TextTable::setCell(int row, int column, const QString& text) {
    Row& r = rows_[row];
    // The first edit copies every cell of the row, and from then on the row no longer reads the
    // arena.
    if (!r.edited) {
        auto texts = std::make_unique<QStringList>();
        for (int c = 0; c < columnCount(); ++c)
            texts->append(cell(row, c));
        r.edited = std::move(texts);
    }
    (*r.edited)[column] = text;
}

void TextTable::appendBlankRow(qint64 rowid) {
    auto texts = std::make_unique<QStringList>();
    for (int c = 0; c < columnCount(); ++c)
        texts->append(QString());
    rows_.push_back({rowid, 0, std::move(texts)});
}

void TextTable::removeRow(int row) {
    rows_.erase(rows_.begin() + row);
}

void TextTable::beginRow(qint64 rowid) {
    rows_.push_back({rowid, static_cast<quint32>(offsets_.size()), nullptr});
}

void TextTable::appendCell(const char* utf8, int size) {
    offsets_.push_back(static_cast<quint32>(arena_.size()));
    if (size > 0)
        arena_.append(utf8, size);
}

void TextTable::finish() {
    offsets_.push_back(static_cast<quint32>(arena_.size()));
    arena_.squeeze();
    offsets_.shrink_to_fit();
}

} // namespace tallowby
