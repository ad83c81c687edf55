/*
 * Describes the sheet's columns and turns what the form shows into what a save writes or refuses.
 * Each column's field name is what the record checks take, so checking, storing and headings all
 * look up one table by column number. A value the file already held and the form shows unchanged
 * passes through untouched, both when it is written and when it is checked.
 */
#include "matchnight/nightsheet.h"

#include "stats/recordvalues.h"

namespace tallowby::matchnight {

namespace {

struct ColumnDesign {
    const char* heading;
    const char* field;
};

// Indexed by column number, so the order must follow the column constants; the field name differs
// from the heading where the heading has a blank or a slash.
const ColumnDesign kColumns[ColumnCount] = {
    {"Match", "Match"},        {"Player", "Player"}, {"Rating", "Rating"}, {"Opponent", "Opponent"},
    {"OP Rating", "OPRating"}, {"Race", "Race"},     {"Score", "Score"},   {"Win/Lose", "WinLose"},
};

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// A value the file already holds and the form shows unchanged is not the form's to refuse: the
// panels, too, check only what is typed.
bool unchanged(const QString& shown, const std::optional<StoredRecord>& stored, int column) {
    // False without a stored record or when the place lies past its values, so a new line is
    // always checked and converted.
    return stored && column < stored->values.size() && shown == textOf(stored->values.at(column));
}

} // namespace

QString columnHeading(int column) {
    return QLatin1String(kColumns[column].heading);
}

QString columnField(int column) {
    return QLatin1String(kColumns[column].field);
}

// The Match cell does not count: ready and appended lines carry only a number there and are left
// out of the save.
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
    return storedWeek(typed);
}

QString storedText(int column, const QString& typed) {
    // A cell's stray blanks go, names' included: the roster is compared without them.
    const QString trimmed = typed.trimmed();
    // A value the check accepts is written in the check's stored form; one it refuses is kept as
    // its trimmed text.
    const RecordValue checked = checkRecordValue(columnField(column), trimmed);
    return checked.ok ? checked.stored : trimmed;
}

QString cellProblem(int column, const QString& typed) {
    return recordValueReason(columnField(column), typed);
}

// place is the value's index in the stored record, which for the weekly result differs from the
// column: Opponent's is 1 and Score's is 2. An unchanged value returns the stored QVariant itself;
// anything else becomes null when empty.
QVariant valueToWrite(int column, const QString& shown, const std::optional<StoredRecord>& stored,
                      int place) {
    if (place < 0)
        place = column;
    if (unchanged(shown, stored, place))
        return stored->values.at(place);
    const QString text = storedText(column, shown);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

std::vector<Problem> checkSheet(const NightSheet& sheet,
                                const std::optional<StoredRecord>& result) {
    std::vector<Problem> problems;
    if (sheet.week.trimmed().isEmpty())
        problems.push_back({Field::Week, -1, -1,
                            QStringLiteral("Week: the week's number is missing. Type it, such as "
                                           "9.")});
    else if (const QString why = recordValueReason(QStringLiteral("Week"), sheet.week);
             !why.isEmpty())
        problems.push_back({Field::Week, -1, -1, QStringLiteral("Week: ") + why});
    // The weekly result's columns: Week, Opponent, Score.
    const std::pair<Field, const char*> weekly[] = {{Field::OpponentTeam, "Opponent Team"},
                                                    {Field::TeamScore, "Team Score"}};
    const QString* typed[] = {&sheet.opponentTeam, &sheet.teamScore};
    const char* columns[] = {"Opponent", "Score"};
    // Opponent and Score sit at places 1 and 2 of the weekly record, hence i + 1.
    for (int i = 0; i < 2; ++i) {
        if (unchanged(*typed[i], result, i + 1))
            continue;
        if (const QString why = recordValueReason(QLatin1String(columns[i]), *typed[i]);
            !why.isEmpty())
            problems.push_back({weekly[i].first, -1, -1,
                                QLatin1String(weekly[i].second) + QStringLiteral(": ") + why});
    }
    for (int i = 0; i < static_cast<int>(sheet.lines.size()); ++i) {
        const MatchLine& line = sheet.lines[i];
        if (!line.hasValue())
            continue;
        // The prefix leaves %2 open for the column's heading, filled per cell: row 3's Race cell
        // gives "Row 3, Race: ".
        const QString where = QStringLiteral("Row %1, %2: ").arg(i + 1);
        if (line.cells[Player].trimmed().isEmpty())
            problems.push_back({Field::Cell, i, Player,
                                QStringLiteral("Row %1, Player: the row has values but no "
                                               "player. Type the player's name, or empty the "
                                               "row.")
                                    .arg(i + 1)});
        for (int c = 0; c < ColumnCount; ++c) {
            if (unchanged(line.cells[c], line.stored, c))
                continue;
            const QString why = cellProblem(c, line.cells[c]);
            if (!why.isEmpty())
                problems.push_back({Field::Cell, i, c, where.arg(columnHeading(c)) + why});
        }
    }
    return problems;
}

} // namespace tallowby::matchnight
