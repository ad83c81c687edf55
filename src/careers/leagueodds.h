// The win chances of the whole league's history: the open session's matches and those of every
// archived session join in one fit.
#pragma once

#include "odds/winmodel.h"

#include <QString>

namespace tallowby::careers {

// Fits the model on the open session's matches, already in *tally, and on those of every
// archived session in the league folder's Archive folder, which are added to *tally. An archived
// copy of the open session itself (same session, this year) is left out while the open file
// holds records, so that no match counts twice; a refused archived file adds nothing. Each
// archived file is read once and read again only when it changes.
odds::WinModel leagueWinModel(const QString& sessionPath, odds::MatchTally* tally);

} // namespace tallowby::careers
