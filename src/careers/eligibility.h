// Whether a player of the open session has played enough to play in the playoffs, by the
// league's numbers.
#pragma once

#include "league/leaguerules.h"
#include "season/nightrecords.h"

#include <QString>

namespace tallowby::careers {

struct Eligibility {
    int played = 0;    // the player's matches on the night this session
    int needed = 0;    // more matches wanted for the playoffs; 0 when enough
    int weeksLeft = 0; // weeks of the session not yet played
    int lifetime = 0;  // the player's matches on the team over every session read
    int lifetimeNeeded = 0;
    // Fewer weeks left than one to spare for each match still wanted.
    bool tight() const { return needed > 0 && weeksLeft - needed <= 1; }
    // "eligible", "needs 2 more in 3 weeks" (when tight), "needs 2 more", "needs 1 more, no
    // weeks left".
    QString mark() const;
    // "5 of 6", or "eligible" once enough.
    QString lifetimeText() const;
};

// The weeks a night has played: every distinct week of its results and of its match records.
int weeksPlayed(const season::NightRecords& night);

Eligibility eligibilityOf(int played, int weeksPlayed, int lifetime, const LeagueRules& rules);

} // namespace tallowby::careers
