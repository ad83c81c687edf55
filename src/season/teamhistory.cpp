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

Status readNightOdds(const QString& path, std::optional<NightId> night, NightOdds* out) {
    *out = {};
    SessionReader reader(path);
    if (!reader.status())
        return reader.status();
    // A night's records name a few players many times over: each name is made once.
    QHash<QByteArray, size_t> places;
    for (const LeagueNight& n : kNights) {
        const bool tonight = night && n.id == *night;
        const QString table = QString::fromLatin1(n.matchTable);
        const Query records{QStringLiteral("Select Rating, OPRating, Race, WinLose%1 From %2")
                                .arg(tonight ? QStringLiteral(", Player") : QString(), table),
                            {},
                            table};
        const Status s = reader.read(records, [&](const StoredRow& row) {
            const int before = out->tally.matches();
            out->tally.addRecord(row.utf8(0), row.utf8(1), row.utf8(2), row.utf8(3));
            if (!tonight || out->tally.matches() == before || row.isNull(4))
                return;
            const QByteArrayView player = row.utf8(4);
            auto place = places.constFind(QByteArray::fromRawData(player.data(), player.size()));
            if (place == places.constEnd()) {
                place = places.insert(player.toByteArray(), out->players.size());
                out->players.emplace_back(row.text(4), odds::MatchTally());
            }
            out->players[*place].second.addRecord(row.utf8(0), row.utf8(1), row.utf8(2),
                                                  row.utf8(3));
        });
        if (!s) {
            *out = {};
            return s;
        }
    }
    return {};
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
