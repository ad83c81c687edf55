// Empties one league night of a session file.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"

#include <QString>

namespace tallowby {

// Deletes every row of the night's weekly table, then of its match table, on a connection of its
// own. One transaction: when any deletion fails, both tables keep all their rows.
Status clearNight(const QString& sessionFile, NightId night);

} // namespace tallowby
