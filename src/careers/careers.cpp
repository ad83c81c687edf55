/*
 * Builds players' careers from a LeagueHistory. The constructor works out each night's standings
 * once, indexes each player's standing by night, adds up lifetime matches and lists the nights
 * each named player appears on, then sorts the players by name and rebuilds the index to match.
 * careerOf and rivalriesOf look only at the nights listed for the player. careerOf merges the
 * player's records into one set so that standingsOf totals them, and rivalriesOf tallies the
 * results against each opponent. sourcesText and refusals describe which files were used and which
 * were left out.
 */
#include "careers/careers.h"

#include "stats/numbertext.h"
#include "stats/playerstats.h"

#include <algorithm>

namespace tallowby::careers {

QString Rivalry::sinceText() const {
    return QStringLiteral("%1 since %2").arg(wonLost(), first.text());
}

Careers::Careers(LeagueHistory history) : history_(std::move(history)) {
    standings_.reserve(history_.nights.size());
    standingOf_.resize(history_.nights.size());
    for (size_t n = 0; n < history_.nights.size(); ++n) {
        standings_.push_back(season::standingsOf(history_.nights[n].records));
        for (size_t i = 0; i < standings_[n].size(); ++i) {
            const season::Standing& s = standings_[n][i];
            // standingOf_ holds every standing, blank names included, while players_ holds only
            // named players.
            standingOf_[n].insert(s.player, static_cast<int>(i));
            // A blank name is nobody to choose.
            if (s.player.trimmed().isEmpty())
                continue;
            auto found = playerIndex_.constFind(s.player);
            if (found == playerIndex_.constEnd()) {
                found = playerIndex_.insert(s.player, static_cast<int>(players_.size()));
                // At first players_ is in the order players were first met; the sort below
                // reorders it.
                players_.push_back({s.player, 0});
                nightsOf_.emplace_back();
            }
            players_[found.value()].matches += s.matches;
            nightsOf_[found.value()].push_back(static_cast<int>(n));
        }
    }
    // Sorted by name, the places of the index follow.
    std::vector<int> order(players_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        // Names are compared without case first, and ties are broken by exact comparison, so "bob"
        // and "Bob" always come out in the same order.
        const int byCase = players_[a].name.compare(players_[b].name, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : players_[a].name < players_[b].name;
    });
    std::vector<PlayerEntry> players;
    std::vector<std::vector<int>> nightsOf;
    for (int i : order) {
        // Each name's index entry is moved to its new place, so players_, nightsOf_ and
        // playerIndex_ agree again.
        playerIndex_[players_[i].name] = static_cast<int>(players.size());
        players.push_back(std::move(players_[i]));
        nightsOf.push_back(std::move(nightsOf_[i]));
    }
    players_ = std::move(players);
    nightsOf_ = std::move(nightsOf);
}

int Careers::lifetimeMatches(const QString& player) const {
    const auto found = playerIndex_.constFind(player);
    // A name with no records gives 0.
    return found == playerIndex_.constEnd() ? 0 : players_[found.value()].matches;
}

Career Careers::careerOf(const QString& player) const {
    Career career;
    career.player = player;
    const auto found = playerIndex_.constFind(player);
    // An unknown player gets a career with only the name: no seasons and a default total.
    if (found == playerIndex_.constEnd())
        return career;
    // The total: the player's records of every night as the records of one night, so that the
    // same pass counts them.
    season::NightRecords all;
    QHash<QString, int> ids;
    // Gives each distinct text one index in the merged table, so equal texts from different nights
    // share that index.
    const auto id = [&](const QString& text) {
        auto it = ids.constFind(text);
        if (it == ids.constEnd()) {
            it = ids.insert(text, static_cast<int>(all.texts.size()));
            all.texts << text;
        }
        return it.value();
    };
    for (int n : nightsOf_[found.value()]) {
        const HistoryNight& night = history_.nights[n];
        // The player is on this night's list in nightsOf_, so the standing lookup finds an entry.
        const season::Standing& standing = standings_[n][standingOf_[n].value(player)];
        career.seasons.push_back({fileOf(night).season, night.night, standing, {}});
        Decided& decided = career.seasons.back().decided;
        // Whether each of the night's results is one a percentage counts, asked once per text.
        std::vector<signed char> counts(night.records.texts.size(), -1);
        // The night's texts for this player's records, looked up once each.
        std::vector<int> mapped(night.records.texts.size(), -1);
        const auto remap = [&](int text) {
            int& m = mapped[text];
            if (m < 0)
                m = id(night.records.text(text));
            return m;
        };
        for (const season::MatchRecord& m : night.records.matches) {
            if (night.records.text(m.player) != player)
                continue;
            signed char& c = counts[m.winLose];
            if (c < 0) {
                const WinLossFigures f = winLossOf({night.records.text(m.winLose)});
                // The cache is -1 while a text has not been looked at, 1 when it counts a win or a
                // loss, and 0 otherwise. Only matches with a counted result go into decided.
                c = f.wins + f.losses > 0 ? 1 : 0;
            }
            if (c > 0) {
                ++decided.all;
                // The rating fields are added as they stand to the equal, higher and lower counts.
                decided.equal += m.equalRating;
                decided.higher += m.higherRating;
                decided.lower += m.lowerRating;
            }
            season::MatchRecord r = m;
            // Each text index of the record is rewritten into the merged table, and its other
            // fields are kept.
            r.player = remap(m.player);
            r.winLose = remap(m.winLose);
            r.score = remap(m.score);
            r.week = remap(m.week);
            all.matches.push_back(r);
        }
    }
    const std::vector<season::Standing> total = season::standingsOf(all);
    // The merged records are all this player's, so the first standing is the player's total. With
    // no records the total stays at its default.
    if (!total.empty())
        career.total = total.front();
    // totalDecided is the sum of the per-season counts.
    for (const CareerSeason& s : career.seasons) {
        career.totalDecided.all += s.decided.all;
        career.totalDecided.equal += s.decided.equal;
        career.totalDecided.higher += s.decided.higher;
        career.totalDecided.lower += s.decided.lower;
    }
    return career;
}

namespace {

// A week as weekBefore() orders weeks: its number where it is one, else its text.
struct WeekOrder {
    std::optional<double> number;
    QString text;
    // Numbered weeks come before text weeks. Numbers are compared by value, so "2" comes before
    // "10", and texts are compared as text.
    bool operator<(const WeekOrder& other) const {
        if (number && other.number)
            return *number < *other.number;
        if (number || other.number)
            return number.has_value();
        return text < other.text;
    }
};

} // namespace

std::vector<Rivalry> Careers::rivalriesOf(const QString& player) const {
    std::vector<Rivalry> rivals;
    const auto found = playerIndex_.constFind(player);
    if (found == playerIndex_.constEnd())
        return rivals;
    QHash<QString, int> index;
    // The week of each rival's last meeting, as it is ordered.
    std::vector<WeekOrder> lastWeeks;
    for (int n : nightsOf_[found.value()]) {
        const HistoryNight& night = history_.nights[n];
        const season::NightRecords& r = night.records;
        const SeasonName season = fileOf(night).season;
        // Each of the night's texts looked at once: the player's name, a result won or lost,
        // an opponent's place in the list.
        const int playerText = static_cast<int>(r.texts.indexOf(player));
        // The result cache is -2 while a text has not been looked at, 1 for won, 0 for lost and -1
        // for neither.
        std::vector<signed char> won(r.texts.size(), -2);
        // A week's number is read once per night, not at every meeting.
        std::vector<std::optional<WeekOrder>> weeks(r.texts.size());
        const auto weekOrder = [&](int text) -> const WeekOrder& {
            std::optional<WeekOrder>& w = weeks[text];
            if (!w)
                w = WeekOrder{numeralValue(r.text(text)), r.text(text)};
            return *w;
        };
        const QStringList& opponents = night.opponentTexts;
        // Each opponent text is cached as -2 while unseen, -1 when it is blank, or else as its
        // place in rivals.
        std::vector<int> rivalOf(opponents.size(), -2);
        for (size_t i = 0; i < night.meetings.size(); ++i) {
            // The loop reads meetings and records side by side at the same index i.
            const season::MatchRecord& m = r.matches[i];
            if (m.player != playerText)
                continue;
            const Meeting& met = night.meetings[i];
            int& place = rivalOf[met.opponent];
            if (place == -2) {
                const QString& opponent = opponents.at(met.opponent);
                if (opponent.trimmed().isEmpty()) {
                    place = -1;
                } else {
                    auto it = index.constFind(opponent);
                    if (it == index.constEnd()) {
                        it = index.insert(opponent, static_cast<int>(rivals.size()));
                        Rivalry fresh;
                        fresh.opponent = opponent;
                        // The first meeting fixes first; nights come in season order, so it is
                        // never changed afterwards.
                        fresh.first = fresh.last = season;
                        fresh.lastWeek = r.text(m.week);
                        rivals.push_back(fresh);
                        lastWeeks.push_back(weekOrder(m.week));
                    }
                    place = it.value();
                }
            }
            if (place < 0)
                continue;
            Rivalry& rival = rivals[place];
            ++rival.matches;
            signed char& result = won[m.winLose];
            if (result == -2) {
                const WinLossFigures f = winLossOf({r.text(m.winLose)});
                // When a text counts both a win and a loss, the win is taken.
                result = f.wins > 0 ? 1 : f.losses > 0 ? 0 : -1;
            }
            rival.won += result == 1;
            rival.lost += result == 0;
            // Nights come in season order and records in the order they were written; a later
            // record of an earlier week is not the last meeting.
            const WeekOrder& week = weekOrder(m.week);
            // An equal week also replaces the last meeting, so the record written later wins. With
            // a last week of "5", a later record of week "3" in the same session is not taken.
            if (season > rival.last || (season == rival.last && !(week < lastWeeks[place]))) {
                rival.last = season;
                rival.lastWeek = r.text(m.week);
                lastWeeks[place] = week;
                rival.lastRating = opponents.at(met.opRating);
            }
        }
    }
    // Sorted with the latest session first, then the later last week, then the most matches. The
    // stable sort keeps the order of first meeting for ties.
    std::stable_sort(rivals.begin(), rivals.end(), [](const Rivalry& a, const Rivalry& b) {
        if (a.last != b.last)
            return a.last > b.last;
        if (a.lastWeek != b.lastWeek)
            return season::weekBefore(b.lastWeek, a.lastWeek);
        return a.matches > b.matches;
    });
    return rivals;
}

std::optional<Rivalry> Careers::rivalry(const QString& player, const QString& opponent) const {
    // Every rivalry of the player is worked out, and the opponent is then found by a linear
    // search.
    for (Rivalry& r : rivalriesOf(player)) {
        if (r.opponent == opponent)
            return std::move(r);
    }
    return std::nullopt;
}

QString Careers::sourcesText() const {
    std::vector<int> places;
    for (const HistoryFile& f : history_.files) {
        // Only files that were accepted and hold matches count, and each session is counted once.
        if (f.refused.isEmpty() && f.matches > 0)
            places.push_back(f.season.place());
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    QString text;
    if (places.empty()) {
        text = QStringLiteral("No match records in the league's session files");
    } else {
        const SeasonName first = SeasonName::atPlace(places.front());
        const SeasonName last = SeasonName::atPlace(places.back());
        text = places.size() == 1 ? first.text()
                                  : QStringLiteral("%1 - %2").arg(first.text(), last.text());
        text += places.size() == 1 ? QStringLiteral(", 1 session")
                                   : QStringLiteral(", %1 sessions").arg(places.size());
        QStringList missing;
        int more = 0;
        // Gaps between the first and last session are listed by name, up to six, and the rest are
        // given as a count: nine gaps read as six names and "3 more".
        for (int p = places.front(); p < places.back(); ++p) {
            if (std::binary_search(places.begin(), places.end(), p))
                continue;
            if (missing.size() < 6)
                missing << SeasonName::atPlace(p).text();
            else
                ++more;
        }
        if (more > 0)
            missing << QStringLiteral("%1 more").arg(more);
        if (!missing.isEmpty())
            text += QStringLiteral("; %1 missing").arg(missing.join(QStringLiteral(", ")));
    }
    return text;
}

QStringList Careers::refusals() const {
    QStringList out;
    for (const HistoryFile& f : history_.files) {
        if (!f.refused.isEmpty())
            out << f.refused;
    }
    // The refusals of the files come first, then the history's notes.
    return out + history_.notes;
}

const HistoryNight* Careers::currentNight(SessionId session, NightId night) const {
    for (const HistoryNight& n : history_.nights) {
        const HistoryFile& f = fileOf(n);
        // Only a file marked current matches, so a session read from an archived file is never
        // returned.
        if (f.current && f.season.session == session && n.night == night)
            return &n;
    }
    return nullptr;
}

} // namespace tallowby::careers
