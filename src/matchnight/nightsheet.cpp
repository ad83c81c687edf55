#include "matchnight/nightsheet.h"

#include "data/sqlitehandle.h"
#include "data/storedtext.h"
#include "stats/numbertext.h"

#include <QRegularExpression>

namespace tallowby::matchnight {

namespace {

struct ColumnDesign {
    const char* heading;
    const char* field;
};

const ColumnDesign kColumns[ColumnCount] = {
    {"Match", "Match"},        {"Player", "Player"}, {"Rating", "Rating"}, {"Opponent", "Opponent"},
    {"OP Rating", "OPRating"}, {"Race", "Race"},     {"Score", "Score"},   {"Win/Lose", "WinLose"},
};

bool isWholeNumber(const QString& trimmed) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(trimmed).hasMatch();
}

QString withoutLeadingZeros(const QString& digits) {
    const QString s = QString::number(digits.toLongLong());
    return s;
}

const QRegularExpression& racePattern() {
    static const QRegularExpression race(QStringLiteral("^([0-9]{1,4})\\s*/\\s*([0-9]{1,4})$"));
    return race;
}

QString quoted(const QString& typed) {
    return QStringLiteral("\"%1\"").arg(typed.size() > 40 ? typed.left(40) + QStringLiteral("...")
                                                          : typed);
}

// A number the team points can count: they round a score to a 16-bit whole number.
QString scoreProblem(const QString& trimmed, const QString& what) {
    if (numeralToInt16(trimmed))
        return {};
    const char* why = numeralValue(trimmed) ? "is outside the range the team points can count"
                                            : "is not a number";
    return QStringLiteral("%1 %2. Type %3 from -32768 to 32767, such as 12 or 5.5, or leave it "
                          "empty.")
        .arg(quoted(trimmed), QLatin1String(why), what);
}

// The file's limit counts the bytes a text is stored in, not its characters: "é" takes two and
// an emoji four. Half the limit leaves room for the row's other values.
QString textProblem(const QString& typed) {
    const qsizetype bytes = storedFromText(typed).size();
    if (bytes <= sqlite::kLongestValue / 2)
        return {};
    return QStringLiteral("is too long: it takes %1 bytes in the file, and a text may take at "
                          "most %2 (a letter such as é takes two bytes, an emoji four).")
        .arg(bytes)
        .arg(sqlite::kLongestValue / 2);
}

} // namespace

QString columnHeading(int column) {
    return QLatin1String(kColumns[column].heading);
}

QString columnField(int column) {
    return QLatin1String(kColumns[column].field);
}

bool MatchLine::hasValue() const {
    for (int c = 0; c < ColumnCount; ++c) {
        if (c != Match && !cells[c].trimmed().isEmpty())
            return true;
    }
    return false;
}

NightSheet blankSheet(const QString& week) {
    NightSheet sheet;
    sheet.week = week;
    for (int i = 0; i < kReadyLines; ++i) {
        MatchLine line;
        line.cells[Match] = QString::number(i + 1);
        sheet.lines.push_back(line);
    }
    return sheet;
}

std::optional<QString> weekNumber(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (!isWholeNumber(trimmed))
        return std::nullopt;
    return withoutLeadingZeros(trimmed);
}

QString storedText(int column, const QString& typed) {
    const QString trimmed = typed.trimmed();
    switch (column) {
    case Match:
    case Rating:
    case OPRating:
        return isWholeNumber(trimmed) ? withoutLeadingZeros(trimmed) : trimmed;
    case Race: {
        const QRegularExpressionMatch m = racePattern().match(trimmed);
        return m.hasMatch() ? withoutLeadingZeros(m.captured(1)) + QLatin1Char('/') +
                                  withoutLeadingZeros(m.captured(2))
                            : trimmed;
    }
    case WinLose:
        return trimmed.toUpper();
    default:
        return trimmed;
    }
}

QString cellProblem(int column, const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {};
    switch (column) {
    case Match:
        if (isWholeNumber(trimmed))
            return {};
        return QStringLiteral("%1 is not a whole number. Type the match's number, such as 3, or "
                              "leave it empty.")
            .arg(quoted(typed));
    case Rating:
    case OPRating:
        if (isWholeNumber(trimmed) && trimmed.toLongLong() <= 99)
            return {};
        return QStringLiteral("%1 is not a whole number from 0 to 99. Type %2 rating, such as "
                              "5, or leave it empty.")
            .arg(quoted(typed), column == Rating ? QStringLiteral("the player's")
                                                 : QStringLiteral("the opponent's"));
    case Race:
        if (racePattern().match(trimmed).hasMatch())
            return {};
        return QStringLiteral("%1 is not a race. Type the games each player needs as two whole "
                              "numbers, such as 5/4, or leave it empty.")
            .arg(quoted(typed));
    case Score:
        return scoreProblem(trimmed, QStringLiteral("the player's points as a number"));
    case WinLose: {
        const QString upper = trimmed.toUpper();
        if (upper == QLatin1String("W") || upper == QLatin1String("L"))
            return {};
        return QStringLiteral("%1 is neither W nor L. Type W for a win or L for a loss, or "
                              "leave it empty.")
            .arg(quoted(typed));
    }
    default:
        return textProblem(typed);
    }
}

std::vector<Problem> checkSheet(const NightSheet& sheet) {
    std::vector<Problem> problems;
    if (sheet.week.trimmed().isEmpty())
        problems.push_back({Field::Week, -1, -1,
                            QStringLiteral("Week: the week's number is missing. Type it, such as "
                                           "9.")});
    else if (!weekNumber(sheet.week))
        problems.push_back(
            {Field::Week, -1, -1,
             QStringLiteral("Week: %1 is not a whole number. Type the week's number, such as 9.")
                 .arg(quoted(sheet.week))});
    if (const QString why = textProblem(sheet.opponentTeam); !why.isEmpty())
        problems.push_back(
            {Field::OpponentTeam, -1, -1, QStringLiteral("Opponent Team: the name %1").arg(why)});
    if (const QString score = sheet.teamScore.trimmed(); !score.isEmpty()) {
        if (const QString why = scoreProblem(score, QStringLiteral("the team's points as a "
                                                                   "number"));
            !why.isEmpty())
            problems.push_back({Field::TeamScore, -1, -1, QStringLiteral("Team Score: ") + why});
    }
    for (int i = 0; i < static_cast<int>(sheet.lines.size()); ++i) {
        const MatchLine& line = sheet.lines[i];
        if (!line.hasValue())
            continue;
        const QString where = QStringLiteral("Row %1, %2: ").arg(i + 1);
        if (line.cells[Player].trimmed().isEmpty())
            problems.push_back({Field::Cell, i, Player,
                                QStringLiteral("Row %1, Player: the row has values but no "
                                               "player. Type the player's name, or empty the "
                                               "row.")
                                    .arg(i + 1)});
        for (int c = 0; c < ColumnCount; ++c) {
            const QString why = cellProblem(c, line.cells[c]);
            if (!why.isEmpty())
                problems.push_back({Field::Cell, i, c, where.arg(columnHeading(c)) + why});
        }
    }
    return problems;
}

} // namespace tallowby::matchnight
