/*
 * Works out whether a player of the open session has played enough for the playoffs, and turns
 * those figures into the short texts the tables show. eligibilityOf takes the counts and the
 * league's rules and clamps what is still needed and the weeks left at zero. mark and lifetimeText
 * read those figures back as text. weeksPlayed counts the distinct weeks a night has played.
 */
#include "careers/eligibility.h"

#include <QSet>

#include <algorithm>

namespace tallowby::careers {

namespace {

QString weeks(int n) {
    return n == 1 ? QStringLiteral("1 week") : QStringLiteral("%1 weeks").arg(n);
}

} // namespace

QString Eligibility::mark() const {
    if (needed == 0)
        return QStringLiteral("eligible");
    const QString more = QStringLiteral("needs %1 more").arg(needed);
    // This is checked before tight(), which would also hold here: needed 3 with 0 weeks left gives
    // "needs 3 more, no weeks left".
    if (weeksLeft == 0)
        return more + QStringLiteral(", no weeks left");
    // With needed 2 and 3 weeks left, 3 - 2 = 1, so the case is tight and the text is "needs 2
    // more in 3 weeks". With 5 weeks left it is only "needs 2 more".
    return tight() ? QStringLiteral("%1 in %2").arg(more, weeks(weeksLeft)) : more;
}

QString Eligibility::lifetimeText() const {
    if (lifetime >= lifetimeNeeded)
        return QStringLiteral("eligible");
    return QStringLiteral("%1 of %2").arg(lifetime).arg(lifetimeNeeded);
}

int weeksPlayed(const season::NightRecords& night) {
    // A week typed "03" and "3" is one week of the league.
    QSet<QString> seen;
    const auto add = [&seen](const QString& week) {
        const QString t = week.trimmed();
        if (t.isEmpty())
            return;
        bool number = false;
        const int n = t.toInt(&number);
        // Typed week numbers are counted by their value, so "03" and " 3" both count as "3". A
        // week that is not a number counts by its trimmed text.
        seen.insert(number ? QString::number(n) : t);
    };
    for (const season::WeekResult& w : night.weeks)
        add(w.week);
    // done marks each place in night.texts once, so each match's week text is added a single time.
    // Each m.week must be a place within night.texts.
    std::vector<bool> done(night.texts.size(), false);
    for (const season::MatchRecord& m : night.matches) {
        if (!done[m.week]) {
            done[m.week] = true;
            add(night.text(m.week));
        }
    }
    return static_cast<int>(seen.size());
}

Eligibility eligibilityOf(int played, int weeksPlayed, int lifetime, const LeagueRules& rules) {
    Eligibility e;
    e.played = played;
    // Playing more than the rules ask is clamped: 7 played against 6 gives 0, not -1.
    e.needed = std::max(0, rules.playoffMatches - played);
    e.weeksLeft = std::max(0, rules.weeksInSession - weeksPlayed);
    e.lifetime = lifetime;
    e.lifetimeNeeded = rules.lifetimeMatches;
    return e;
}

} // namespace tallowby::careers
