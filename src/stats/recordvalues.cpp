#include "stats/recordvalues.h"

#include "data/sqlitehandle.h"
#include "data/storedtext.h"
#include "stats/numbertext.h"

#include <QRegularExpression>

namespace tallowby {

namespace {

enum class Rule { Week, WholeNumber, Rating, Score, Race, WinLose, Name };

struct ColumnRule {
    const char* column;
    Rule rule;
    const char* field; // as the edit panels label it
    const char* hint;
};

// Team Points rounds a score to a 16-bit whole number, so a score beyond that range would count
// as the week before it; Player Points adds the same score as it is.
const ColumnRule kRules[] = {
    {"Week", Rule::Week, "Week", "Type the week's number, such as 9."},
    {"Score", Rule::Score, "Score",
     "Type a number from -32768 to 32767, such as 12 or 5.5, or leave it empty."},
    {"Match", Rule::WholeNumber, "Match", "Type the match's number, such as 3, or leave it empty."},
    {"Rating", Rule::Rating, "Rating", "Type the player's rating, such as 5, or leave it empty."},
    {"OPRating", Rule::Rating, "Opponent's Rating",
     "Type the opponent's rating, such as 6, or leave it empty."},
    {"Race", Rule::Race, "Race",
     "Type the games each player needs as two whole numbers, such as 5/4 or 5-4, or leave it "
     "empty."},
    {"WinLose", Rule::WinLose, "Win/Lose", "Type W for a win or L for a loss, or leave it empty."},
    {"Player", Rule::Name, "Player", ""},
    {"Opponent", Rule::Name, "Opponent", ""},
};

constexpr double kHighestRating = 99;
// A name is at most half the longest value a file takes: room for any script's bytes.
constexpr int kLongestName = sqlite::kLongestValue / 2;

const ColumnRule* ruleOf(const QString& column) {
    for (const ColumnRule& r : kRules) {
        if (column.compare(QLatin1String(r.column), Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

// Nine digits at most: any week or match number, and still an int.
bool isWholeNumber(const QString& trimmed) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(trimmed).hasMatch();
}

QString withoutLeadingZeros(const QString& digits) {
    return QString::number(digits.toLongLong());
}

const QRegularExpression& racePattern() {
    static const QRegularExpression race(QStringLiteral("^([0-9]{1,4})\\s*[/-]\\s*([0-9]{1,4})$"));
    return race;
}

// The typed text in the reason, cut where it would fill the message.
QString quoted(const QString& typed) {
    return QStringLiteral("\"%1\"").arg(typed.size() > 40 ? typed.left(40) + QStringLiteral("...")
                                                          : typed);
}

struct Verdict {
    QString stored; // when passed
    QString what;   // when refused: what the value is not
};

Verdict judge(Rule rule, const QString& trimmed) {
    switch (rule) {
    case Rule::Week:
    case Rule::WholeNumber:
        if (isWholeNumber(trimmed))
            return {withoutLeadingZeros(trimmed), {}};
        return {{}, QStringLiteral("is not a whole number")};
    case Rule::Rating:
        if (const std::optional<double> v = numeralValue(trimmed);
            v && *v >= 0 && *v <= kHighestRating)
            return {trimmed, {}};
        return {{}, QStringLiteral("is not a number from 0 to 99")};
    case Rule::Score:
        if (numeralToInt16(trimmed))
            return {trimmed, {}};
        if (numeralValue(trimmed))
            return {{}, QStringLiteral("is a number outside the range the Team Points can count")};
        return {{}, QStringLiteral("is not a number")};
    case Rule::Race:
        if (const QRegularExpressionMatch m = racePattern().match(trimmed); m.hasMatch())
            return {withoutLeadingZeros(m.captured(1)) + QLatin1Char('/') +
                        withoutLeadingZeros(m.captured(2)),
                    {}};
        return {{}, QStringLiteral("is not a race")};
    case Rule::WinLose: {
        const QString upper = trimmed.toUpper();
        if (upper == QLatin1String("W") || upper == QLatin1String("L"))
            return {upper, {}};
        return {{}, QStringLiteral("is neither W nor L")};
    }
    case Rule::Name: {
        // The file's limit counts the bytes a text is stored in, not its characters.
        const qsizetype bytes = storedFromText(trimmed).size();
        if (bytes <= kLongestName)
            return {{}, {}};
        return {{},
                QStringLiteral("is too long: it takes %1 bytes in the file, and a text may take at "
                               "most %2 (a letter such as é takes two bytes, an emoji four).")
                    .arg(bytes)
                    .arg(kLongestName)};
    }
    }
    return {trimmed, {}};
}

struct Checked {
    const ColumnRule* rule = nullptr;
    RecordValue value;
    QString reason;
};

Checked check(const QString& column, const QString& text) {
    const ColumnRule* rule = ruleOf(column);
    if (!rule || text.isEmpty())
        return {rule, {true, text, {}}, {}};
    const QString trimmed = text.trimmed();
    Verdict v = judge(rule->rule, trimmed);
    // A name is kept exactly as typed: the queries find a player by the very text of the list.
    if (v.what.isEmpty())
        return {rule, {true, rule->rule == Rule::Name ? text : std::move(v.stored), {}}, {}};
    // A name's length says itself; the others say what the value is not, and what would do.
    const QString reason =
        rule->rule == Rule::Name
            ? QStringLiteral("the name %1").arg(v.what)
            : QStringLiteral("%1 %2. %3").arg(quoted(text), v.what, QLatin1String(rule->hint));
    return {rule,
            {false, {}, QStringLiteral("%1: %2").arg(QLatin1String(rule->field), reason)},
            reason};
}

} // namespace

RecordValue checkRecordValue(const QString& column, const QString& text) {
    return check(column, text).value;
}

QString recordValueReason(const QString& column, const QString& text) {
    return check(column, text).reason;
}

Status checkRecordValue(const QString& column, QString* text) {
    RecordValue checked = checkRecordValue(column, *text);
    if (!checked.ok)
        return Status::failure(checked.problem);
    *text = std::move(checked.stored);
    return {};
}

std::optional<QString> storedWeek(const QString& text) {
    const RecordValue v = checkRecordValue(QStringLiteral("Week"), text);
    if (!v.ok || v.stored.isEmpty())
        return std::nullopt;
    return v.stored;
}

} // namespace tallowby
