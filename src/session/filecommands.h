// The main window's commands on the session file as a whole, without the window: Clear of a
// night, Backup and Restore. They write what was typed first, ask their questions through the
// prompts, tell what failed, and leave the window only to show what they did.
#pragma once

#include "catalogue/catalogue.h"

#include <functional>
#include <optional>
#include <utility>

namespace tallowby {

class BoundSource;
class RecordCommands;
class SessionContext;

class FileCommands {
public:
    // weekly, games, roster: the window's three bound sources, whose pending edits are written
    // first and which close while the file is copied. busy(true) and busy(false) bracket the
    // long steps (the hourglass).
    FileCommands(SessionContext& context, RecordCommands& records, BoundSource& weekly,
                 BoundSource& games, BoundSource& roster, std::function<void(bool)> busy);

    enum class ClearEnd {
        Stayed,  // an edit could not be written and the user chose to stay: nothing was done
        Ended,   // nothing was removed, and the user was told why
        Cleared, // the night's records are removed, as one step Undo can take back
    };
    // Clears the night of the session the Clear dialog names.
    ClearEnd clearNight(std::optional<std::pair<SessionId, NightId>> target);
    // After a clear: the emptied night in the weekly view, and no figures of the removed records.
    void showClearedNight();

    // Backup and Restore of the open session's file, each question asked in turn. True when the
    // copy is in place and the user was told: the session is then chosen again.
    bool backup();
    bool restore();

private:
    enum class Copy { Backup, Restore };
    bool runCopy(Copy copy);

    SessionContext& context_;
    RecordCommands& records_;
    BoundSource& weekly_;
    BoundSource& games_;
    BoundSource& roster_;
    std::function<void(bool)> busy_;
};

} // namespace tallowby
