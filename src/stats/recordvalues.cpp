#include "stats/recordvalues.h"

#include "stats/numbertext.h"

#include <QRegularExpression>

namespace tallowby {

namespace {

enum class Rule { Number, SmallNumber, Race, WinLose };

struct ColumnRule {
    const char* column;
    Rule rule;
    const char* field; // as the panels label it
    const char* hint;
};

// Team Points rounds a score to a 16-bit whole number, so a score beyond that range would count
// as the week before it; Player Points adds the same score as it is.
const ColumnRule kRules[] = {
    {"Week", Rule::Number, "Week", "Type the week's number, such as 9."},
    {"Score", Rule::SmallNumber, "Score",
     "Type a number from -32768 to 32767, such as 12 or 5.5, or leave the field empty."},
    {"Match", Rule::Number, "Match",
     "Type the match's number, such as 3, or leave the field empty."},
    {"Rating", Rule::Number, "Rating",
     "Type the player's rating, such as 5, or leave the field empty."},
    {"OPRating", Rule::Number, "Opponent's Rating",
     "Type the opponent's rating, such as 6, or leave the field empty."},
    {"Race", Rule::Race, "Race",
     "Type the games each player needs as two whole numbers, such as 5/4, or leave the field "
     "empty."},
    {"WinLose", Rule::WinLose, "Win/Lose",
     "Type W for a win or L for a loss, or leave the field empty."},
};

bool isRace(const QString& text) {
    // The scoring sheet writes a race with a dash, the records with a slash: both say the same.
    static const QRegularExpression race(QStringLiteral("^[0-9]+[/-][0-9]+$"));
    return race.match(text).hasMatch();
}

} // namespace

RecordValue checkRecordValue(const QString& column, const QString& text) {
    const ColumnRule* rule = nullptr;
    for (const ColumnRule& r : kRules) {
        if (column.compare(QLatin1String(r.column), Qt::CaseInsensitive) == 0)
            rule = &r;
    }
    if (!rule || text.isEmpty())
        return {true, text, {}};
    const QString trimmed = text.trimmed();
    bool ok = false;
    QString stored = trimmed;
    const char* what = "is not a number";
    switch (rule->rule) {
    case Rule::Number:
        ok = numeralValue(trimmed).has_value();
        break;
    case Rule::SmallNumber:
        ok = numeralToInt16(trimmed).has_value();
        if (!ok && numeralValue(trimmed))
            what = "is a number outside the range the Team Points can count";
        break;
    case Rule::Race:
        ok = isRace(trimmed);
        what = "is not a race";
        break;
    case Rule::WinLose:
        stored = trimmed.toUpper();
        ok = stored == QLatin1String("W") || stored == QLatin1String("L");
        what = "is neither W nor L";
        break;
    }
    if (ok)
        return {true, stored, {}};
    return {
        false,
        {},
        QStringLiteral("%1: \"%2\" %3. %4")
            .arg(QLatin1String(rule->field), text, QLatin1String(what), QLatin1String(rule->hint))};
}

Status checkRecordValue(const QString& column, QString* text) {
    RecordValue checked = checkRecordValue(column, *text);
    if (!checked.ok)
        return Status::failure(checked.problem);
    *text = std::move(checked.stored);
    return {};
}

} // namespace tallowby
