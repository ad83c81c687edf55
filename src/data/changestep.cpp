/*
 * Compares stored values and rows by both type and value, and builds the name a change step shows
 * from one record's change. The name uses the weekly table or match table of a league night when
 * the change's table matches one, without regard to case, and otherwise treats the record as a
 * player. Values are read from the row after the change, or from the row before it for a delete,
 * and are shortened to fit a menu.
 */
#include "data/changestep.h"

#include "catalogue/catalogue.h"

namespace tallowby {

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    // Two nulls are the same; a null never equals any value that is not null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // The type check keeps the integer 5 apart from the text "5", which QVariant's own comparison
    // could convert and call equal.
    return a.typeId() == b.typeId() && a == b;
}

bool sameStoredRow(const std::optional<QVariantList>& a, const std::optional<QVariantList>& b) {
    // A missing row, as for an add or a delete, matches only another missing row.
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    for (qsizetype i = 0; i < a->size(); ++i) {
        if (!sameStoredValue(a->at(i), b->at(i)))
            return false;
    }
    return true;
}

namespace {

// The record's value in a column, as it is after the change (before it, for a delete).
QString valueIn(const RowChange& change, const char* column) {
    const std::optional<QVariantList>& row = change.after ? change.after : change.before;
    for (qsizetype i = 0; row && i < change.columns.size(); ++i) {
        if (change.columns[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
            // A menu item names the record, it does not show all of it.
            const QString text = row->value(i).toString().simplified();
            // For example, 50 characters become the first 39 plus an ellipsis, 40 in all.
            return text.size() > 40 ? text.left(39) + QChar(0x2026) : text;
        }
    }
    return {};
}

} // namespace

QString stepName(const QString& verb, const RowChange& change) {
    const QString week = valueIn(change, "Week");
    for (const LeagueNight& n : kNights) {
        if (change.table.compare(QLatin1String(n.weeklyTable), Qt::CaseInsensitive) == 0)
            return week.isEmpty() ? verb + QStringLiteral(" a weekly result")
                                  : QStringLiteral("%1 week %2").arg(verb, week);
        if (change.table.compare(QLatin1String(n.matchTable), Qt::CaseInsensitive) == 0) {
            const QString match = valueIn(change, "Match");
            QString what = match.isEmpty() ? QStringLiteral("a match record")
                                           : QStringLiteral("match %1").arg(match);
            if (!week.isEmpty())
                what += QStringLiteral(" of week %1").arg(week);
            return verb + QLatin1Char(' ') + what;
        }
    }
    // Any table that is no night's weekly or match table falls through to here; without a Players
    // value the name reads "a player".
    const QString player = valueIn(change, "Players");
    return player.isEmpty() ? verb + QStringLiteral(" a player")
                            : QStringLiteral("%1 player %2").arg(verb, player);
}

} // namespace tallowby
