/*
 * Builds new session files with SQLite. createSessionFile writes the schema into a hidden
 * temporary file beside the target and, for Demo or Stress content, adds the roster and generated
 * seasons. It commits everything in one transaction and renames the temporary file into place only
 * if every step succeeded. createFilledSessionFile writes caller-given rows straight into the path
 * and then runs verifySessionFile on the result. Generated seasons draw all their randomness from
 * one std::mt19937 seeded from the spec, so the seed picks the season.
 */
#include "data/sessionfactory.h"

#include "catalogue/catalogue.h"
#include "data/schema.h"
#include "data/sessionfile.h"

#include "data/sqlitehandle.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QUuid>

#include <random>

namespace tallowby {

namespace {

struct Player {
    const char* name;
    int rating;
};

// The names are read with fromUtf8 because some carry accents, while the opponent and team names
// below are plain ASCII and are read as Latin-1.
const Player kRoster[] = {
    {"Dale Whitcombe", 5}, {"Pat O'Neil", 4},     {"José Núñez", 6},     {"Marta Kowalczyk", 3},
    {"Lenny Brooks", 7},   {"Renée Dufresne", 2}, {"Hank Ostrowski", 5}, {"Tina Mayfield", 4},
};

const char* const kOpposingTeams[] = {
    "Corner Pocket", "Rack Attack", "Cue Balls",  "Eight Ball Eddies", "Bank Shots",
    "Side Pocket",   "Scratch",     "Chalk Dust", "Break Point",       "Kiss Shot",
};

const char* const kOpponents[] = {
    "Al Ferris",  "Bev Tran",   "Carl Nunn",  "Dee Sorensen", "Ed Pike",    "Fay Lund",
    "Gus Moreau", "Hal Stroud", "Ida Quimby", "Jo Blevins",   "Kip Arnott", "Lou Vance",
};

// A race to k for the player against the opponent, written as the scoresheets do.
QString race(int rating, int opRating) {
    // Half the rating plus two, kept within 2 to 6: rating 5 gives 4 and rating 3 gives 3, so
    // race(5, 3) is "4/3".
    const int mine = std::clamp(2 + rating / 2, 2, 6);
    const int theirs = std::clamp(2 + opRating / 2, 2, 6);
    return QStringLiteral("%1/%2").arg(mine).arg(theirs);
}

// Does not own the connection; the caller opens and closes it.
class Writer {
public:
    explicit Writer(sqlite3* db) : db_(db) {}

    // Keeps the message of a failed statement, so callers can chain steps with && and report one
    // error at the end; a later failure overwrites an earlier one.
    bool exec(const QString& sql, const QVariantList& values = {}) {
        const Status s = sqlite::run(db_, sql, values);
        if (!s)
            error_ = s.error();
        return s.ok();
    }

    const QString& error() const { return error_; }

private:
    sqlite3* db_;
    QString error_;
};

bool writeSeason(Writer& w, std::mt19937& rng, const char* weeklyTable, const char* matchTable,
                 int weeks, int matchesPerWeek) {
    // The next three statements are built once per season and reused for every row.
    const int playerCount = static_cast<int>(std::size(kRoster));
    const QString insertMatch =
        QStringLiteral("INSERT INTO %1 (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                       "WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)")
            .arg(QLatin1String(matchTable));
    const QString insertWeek =
        QStringLiteral("INSERT INTO %1 (Week, Opponent, Score) VALUES (?,?,?)")
            .arg(QLatin1String(weeklyTable));
    std::uniform_int_distribution<int> playerPick(0, playerCount - 1);
    std::uniform_int_distribution<int> ratingDelta(-2, 2);
    std::uniform_int_distribution<int> coin(0, 99);
    std::uniform_int_distribution<int> opponentPick(0, static_cast<int>(std::size(kOpponents)) - 1);

    for (int week = 1; week <= weeks; ++week) {
        const QString weekText = QString::number(week);
        int teamScore = 0;
        for (int match = 1; match <= matchesPerWeek; ++match) {
            // Week 2, match 1 and a pick of 4 give (2 + 3 + 4) % 8 = 1, which is Pat O'Neil; a
            // player can appear more than once in one night.
            const Player& p = kRoster[(week + match * 3 + playerPick(rng)) % playerCount];
            // The opponent is rated within two of the player, kept within 2 to 7.
            const int opRating = std::clamp(p.rating + ratingDelta(rng), 2, 7);
            // Better rated players win a little more often.
            const bool win = coin(rng) < 50 + (p.rating - opRating) * 8;
            // A win scores 2, or 3 in 40 of 100 draws; a loss scores 0 or 1. Rating 5 against 3
            // wins when the draw is below 50 + 16 = 66.
            const int score = win ? 2 + (coin(rng) < 40 ? 1 : 0) : (coin(rng) < 50 ? 1 : 0);
            teamScore += score;
            if (!w.exec(insertMatch, {match, QString::fromUtf8(p.name), p.rating,
                                      QString::fromLatin1(kOpponents[opponentPick(rng)]), opRating,
                                      race(p.rating, opRating), score,
                                      win ? QStringLiteral("W") : QStringLiteral("L"), weekText}))
                return false;
        }
        // Week 1 picks index 7, 8 or 9 of the ten teams, so each week's opponent comes from three
        // neighbouring entries.
        const char* team =
            kOpposingTeams[(week * 7 + static_cast<int>(rng() % 3)) % std::size(kOpposingTeams)];
        // The week's row is written after its matches so that it can carry their summed score.
        if (!w.exec(insertWeek, {weekText, QString::fromLatin1(team), teamScore}))
            return false;
    }
    return true;
}

// Many matches on Monday spread over the weeks, each week's team score their sum.
bool writeStressSeason(Writer& w, std::mt19937& rng, int matches, int weeks) {
    // Rounds up: 100 matches over 52 weeks gives 2 a week, so they run out after week 50, and
    // weeks 51 and 52 get only a weekly row with score 0.
    const int perWeek = std::max(1, (matches + weeks - 1) / weeks);
    const int playerCount = static_cast<int>(std::size(kRoster));
    std::uniform_int_distribution<int> coin(0, 99);
    int written = 0;
    for (int week = 1; week <= weeks; ++week) {
        const QString weekText = QString::number(week);
        int teamScore = 0;
        for (int match = 1; match <= perWeek && written < matches; ++match, ++written) {
            // Players follow the roster in order, wrapping after the eighth.
            const Player& p = kRoster[written % playerCount];
            // Gives an opponent rating from 2 to 7.
            const int opRating = 2 + coin(rng) % 6;
            const bool win = coin(rng) < 50;
            const int score = win ? 2 : coin(rng) % 2;
            teamScore += score;
            if (!w.exec(QStringLiteral("INSERT INTO Monday (Match, Player, Rating, Opponent, "
                                       "OPRating, Race, Score, WinLose, Week) "
                                       "VALUES (?,?,?,?,?,?,?,?,?)"),
                        {match, QString::fromUtf8(p.name), p.rating,
                         QString::fromLatin1(kOpponents[written % std::size(kOpponents)]), opRating,
                         race(p.rating, opRating), score,
                         win ? QStringLiteral("W") : QStringLiteral("L"), weekText}))
                return false;
        }
        if (!w.exec(QStringLiteral("INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)"),
                    {weekText,
                     QString::fromLatin1(kOpposingTeams[week % std::size(kOpposingTeams)]),
                     teamScore}))
            return false;
    }
    return true;
}

// The schema is always created first; Blank stops there, while Demo and Stress both add the roster
// before their matches.
bool fill(Writer& w, const SessionFileSpec& spec) {
    for (const QString& statement : schema::createStatements()) {
        if (!w.exec(statement))
            return false;
    }
    if (spec.content == SessionContent::Blank)
        return true;
    for (const Player& p : kRoster) {
        if (!w.exec(QStringLiteral("INSERT INTO Players (Players) VALUES (?)"),
                    {QString::fromUtf8(p.name)}))
            return false;
    }
    std::mt19937 rng(spec.seed);
    if (spec.content == SessionContent::Stress) {
        // The stress season always spans 52 weeks, so writeStressSeason never divides by zero.
        return writeStressSeason(w, rng, spec.stressMatches, 52);
    }
    // A season on two nights; the nights differ between the three sessions' seeds.
    const LeagueNight& first = kNights[spec.seed % 2 == 1 ? 0 : 1];
    const LeagueNight& second = kNights[spec.seed % 2 == 1 ? 2 : 3];
    return writeSeason(w, rng, first.weeklyTable, first.matchTable, 16, 5) &&
           writeSeason(w, rng, second.weeklyTable, second.matchTable, 16, 5);
}

} // namespace

QStringList demoRoster() {
    QStringList names;
    for (const Player& p : kRoster)
        names << QString::fromUtf8(p.name);
    return names;
}

Status createSessionFile(const QString& path, const SessionFileSpec& spec) {
    // An existing file or a missing folder is refused before anything is written.
    const QFileInfo target(path);
    if (target.exists())
        return Status::failure(
            QStringLiteral("%1: a file of that name already exists; it was left as it is.")
                .arg(QDir::toNativeSeparators(path)));
    if (!target.absoluteDir().exists())
        return Status::failure(QStringLiteral("%1: the folder does not exist.")
                                   .arg(QDir::toNativeSeparators(target.absolutePath())));

    // Puts a leading dot and eight characters of a fresh UUID around the target's name, in the
    // same folder, so the later rename stays inside one folder and separate runs do not collide.
    const QString temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
    QString error;
    sqlite3* db = nullptr;
    if (Status st = sqlite::open(temp, sqlite::OpenMode::Create, 1000, &db); !st) {
        error = st.error();
    } else {
        Writer w(db);
        // The journal mode is set before BEGIN. Each step runs only if the one before it
        // succeeded, and the rows become part of the file only at COMMIT.
        const bool ok = w.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                        w.exec(QStringLiteral("BEGIN")) && fill(w, spec) &&
                        w.exec(QStringLiteral("COMMIT"));
        if (!ok)
            error = w.error();
    }
    // The connection is closed before the file is renamed or removed.
    sqlite::close(db);
    // QFile::rename does not overwrite, so a file that appeared at path after the first check is
    // left alone and the attempt fails.
    if (error.isEmpty() && !QFile::rename(temp, path))
        error = QStringLiteral("it could not be put in place");
    if (!error.isEmpty()) {
        // Every failure, including a failed open, removes the temporary file.
        QFile::remove(temp);
        return Status::failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
    }
    return {};
}

namespace {

// The whole file in one transaction: a failure part-way leaves nothing behind that counts.
Status writeTables(sqlite3* db, const std::vector<TableRows>& tables) {
    // A failure returns before COMMIT, so none of the tables or rows are committed.
    for (const char* step : {"PRAGMA journal_mode=DELETE", "BEGIN"}) {
        if (Status st = sqlite::run(db, QLatin1String(step), {}); !st)
            return st;
    }
    for (const QString& statement : schema::createStatements()) {
        if (Status st = sqlite::run(db, statement, {}); !st)
            return st;
    }
    for (const TableRows& table : tables) {
        QStringList columns;
        for (const QString& c : table.columns)
            columns << sqlite::quoteIdentifier(c);
        // There is one ? per column, so each row must hold exactly as many values as
        // table.columns, in the same order.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(sqlite::quoteIdentifier(table.name), columns.join(QLatin1Char(',')),
                     QStringList(table.columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QVariantList& row : table.rows) {
            if (Status st = sqlite::run(db, insert, row); !st)
                return st;
        }
    }
    return sqlite::run(db, QStringLiteral("COMMIT"), {});
}

} // namespace

// Unlike createSessionFile, this writes at path itself, without a temporary name.
Status createFilledSessionFile(const QString& path, const std::vector<TableRows>& tables) {
    sqlite3* db = nullptr;
    Status status = sqlite::open(path, sqlite::OpenMode::Create, 1000, &db);
    if (status)
        status = writeTables(db, tables);
    sqlite::close(db);
    if (!status)
        return status;
    if (const SessionFileCheck check = verifySessionFile(path); !check.ok())
        return Status::failure(check.message);
    return {};
}

} // namespace tallowby
