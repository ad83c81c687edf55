// Empties one league night of a session file.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"

#include <QString>

namespace tallowby {

class SessionStore;

// Deletes every row of the night's weekly table, then of its match table, as one step that can
// be taken back. One transaction: when any deletion fails, both tables keep all their rows.
Status clearNight(SessionStore& store, NightId night);
// The same on the store of the file, opened for it when no window has it open.
Status clearNight(const QString& sessionFile, NightId night);

} // namespace tallowby
