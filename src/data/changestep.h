// What one change of a session file did to its rows, kept so that it can be taken back and made
// again exactly: every value with its own type, every row by its rowid.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace tallowby {

struct RowChange {
    QString table;
    qint64 rowid = -1;
    QStringList columns;                // the table's, in its order
    std::optional<QVariantList> before; // none: the row was added
    std::optional<QVariantList> after;  // none: the row was deleted
};

struct ChangeStep {
    QString name; // "Delete week 3", "Match Night week 5", "Clear Wednesday"
    std::vector<RowChange> rows;
};

// Whether two values are the same value of the same kind: a number 5 is not the text "5".
bool sameStoredValue(const QVariant& a, const QVariant& b);
bool sameStoredRow(const std::optional<QVariantList>& a, const std::optional<QVariantList>& b);

// A step's name from what it did to a record of the session file: "Save week 3", "Add match 2 of
// week 3", "Delete player Dave".
QString stepName(const QString& verb, const RowChange& change);

} // namespace tallowby
