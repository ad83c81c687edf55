#include "season/teamhistory.h"

#include "data/querycatalogue.h"
#include "season/sessionreader.h"
#include "season/standings.h"

#include <QHash>

namespace tallowby::season {

namespace {

Status readInto(SessionReader& reader, TeamHistory* out) {
    Status s =
        reader.read(buildQuery(QueryId::RosterAll, NightId::Monday), [&](const StoredRow& row) {
            if (!row.isNull(0))
                out->roster << row.text(0);
        });
    if (!s)
        return s;
    for (const LeagueNight& n : kNights) {
        QHash<QString, QString> teams;
        s = reader.read(buildQuery(QueryId::WeeklyAll, n.id), [&](const StoredRow& row) {
            for (int c = 0; c < row.columnCount(); ++c) {
                if (row.columnName(c).compare(QLatin1String("Week"), Qt::CaseInsensitive) == 0) {
                    for (int d = 0; d < row.columnCount(); ++d) {
                        if (row.columnName(d).compare(QLatin1String("Opponent"),
                                                      Qt::CaseInsensitive) == 0)
                            teams.insert(row.text(c), row.text(d));
                    }
                }
            }
        });
        if (!s)
            return s;
        const QString table = QString::fromLatin1(n.matchTable);
        const Query records{
            QStringLiteral("Select Player, Rating, Opponent, OPRating, Race, WinLose, Week From %1")
                .arg(table),
            {},
            table};
        s = reader.read(records, [&](const StoredRow& row) {
            if (row.isNull(0))
                return;
            HistoryMatch m{n.id,        row.text(6), row.text(0), row.text(1), row.text(2),
                           row.text(3), row.text(4), row.text(5), {}};
            m.opponentTeam = teams.value(m.week);
            out->matches.push_back(std::move(m));
        });
        if (!s)
            return s;
    }
    return s;
}

} // namespace

Status readTeamHistory(const QString& path, TeamHistory* out) {
    *out = {};
    SessionReader reader(path);
    Status s = reader.status() ? readInto(reader, out) : reader.status();
    if (!s)
        *out = {};
    return s;
}

odds::MatchTally tallyOf(const std::vector<HistoryMatch>& matches) {
    odds::MatchTally tally;
    for (const HistoryMatch& m : matches)
        tally.addRecord(QByteArrayView(m.rating.toUtf8()),
                        QByteArrayView(m.opponentRating.toUtf8()), QByteArrayView(m.race.toUtf8()),
                        QByteArrayView(m.winLose.toUtf8()));
    return tally;
}

namespace {

// A rating the file holds as a whole number is taken as it is, not written out as text by the
// engine to be read back: a night has a hundred thousand records, each with two ratings.
std::optional<double> ratingAt(const StoredRow& row, int column) {
    if (const std::optional<qint64> whole = row.wholeNumber(column))
        return *whole >= -odds::kHighestRating && *whole <= odds::kHighestRating
                   ? std::optional<double>(double(*whole))
                   : std::nullopt;
    return odds::parseRating(row.utf8(column));
}

// Where a row holds what the tally reads; no player column: the record counts for the fit only.
struct OddsColumns {
    int rating, opRating, race, winLose, player;
};

// Tallies a record's ratings, race and result for the fit, and for its player where the row
// names one.
class OddsTally {
public:
    explicit OddsTally(NightOdds* out) : out_(out) {}
    void add(const StoredRow& row, const OddsColumns& c) {
        const int player = c.player;
        const auto record = [&](odds::MatchTally* alsoTo) {
            return out_->tally.addRecord(ratingAt(row, c.rating), ratingAt(row, c.opRating),
                                         row.utf8(c.race), row.utf8(c.winLose), alsoTo);
        };
        if (player < 0 || row.isNull(player)) {
            record(nullptr);
            return;
        }
        // A player is listed from the first record of theirs that counts.
        const QByteArrayView name = row.utf8(player);
        const auto place = places_.constFind(QByteArray::fromRawData(name.data(), name.size()));
        if (place != places_.constEnd()) {
            record(&out_->players[*place].second);
            return;
        }
        odds::MatchTally first;
        if (!record(&first))
            return;
        places_.insert(name.toByteArray(), out_->players.size());
        out_->players.emplace_back(row.text(player), std::move(first));
    }

private:
    NightOdds* out_;
    // A night's records name a few players many times over: each name is made once.
    QHash<QByteArray, size_t> places_;
};

// Every night's records but the one already tallied, for the fit.
Status tallyOtherNights(SessionReader& reader, std::optional<NightId> skipped, OddsTally* tally) {
    for (const LeagueNight& n : kNights) {
        if (skipped && n.id == *skipped)
            continue;
        const QString table = QString::fromLatin1(n.matchTable);
        const Query records{
            QStringLiteral("Select Rating, OPRating, Race, WinLose From %1").arg(table), {}, table};
        if (Status s = reader.read(records,
                                   [&](const StoredRow& row) {
                                       tally->add(row, {0, 1, 2, 3, -1});
                                   });
            !s)
            return s;
    }
    return {};
}

} // namespace

Status readNightOdds(const QString& path, std::optional<NightId> night, NightOdds* out) {
    *out = {};
    SessionReader reader(path);
    if (!reader.status())
        return reader.status();
    OddsTally tally(out);
    if (night) {
        const QString table = QString::fromLatin1(tallowby::night(*night).matchTable);
        const Query records{
            QStringLiteral("Select Rating, OPRating, Race, WinLose, Player From %1").arg(table),
            {},
            table};
        if (Status s = reader.read(records,
                                   [&](const StoredRow& row) {
                                       tally.add(row, {0, 1, 2, 3, 4});
                                   });
            !s) {
            *out = {};
            return s;
        }
    }
    if (Status s = tallyOtherNights(reader, night, &tally); !s) {
        *out = {};
        return s;
    }
    return {};
}

Status readNightRecordsAndOdds(const QString& path, NightId night, NightRecords* records,
                               NightOdds* odds) {
    *odds = {};
    SessionReader reader(path);
    OddsTally tally(odds);
    // The night's records carry Rating, OPRating and Race after their own columns; the player
    // and the result are their first two.
    Status s = readNightRecords(reader, night, records, [&](const StoredRow& row) {
        tally.add(row, {8, 9, 10, 1, 0});
    });
    if (s)
        s = tallyOtherNights(reader, night, &tally);
    if (!s) {
        records->clear();
        *odds = {};
    }
    return s;
}

std::vector<Expectation> expectations(const NightOdds& night, const odds::WinModel& model) {
    std::vector<Expectation> out;
    for (const auto& [player, tally] : night.players) {
        Expectation e{player, tally.matches(), 0, 0};
        // The chance depends on the ratings only through their difference.
        for (const auto& [key, cell] : tally.cells()) {
            e.expected += cell.matches * model.chance(cell.ratingDifference, 0, cell.race);
            e.won += cell.wins;
        }
        out.push_back(e);
    }
    return out;
}

bool playedBefore(const HistoryMatch& a, size_t placeA, const HistoryMatch& b, size_t placeB) {
    if (weekBefore(a.week, b.week))
        return true;
    if (weekBefore(b.week, a.week))
        return false;
    if (a.night != b.night)
        return a.night < b.night;
    return placeA < placeB;
}

} // namespace tallowby::season
