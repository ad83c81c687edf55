// How the commands on the session tell the user what failed, and what they pass over on purpose.
#pragma once

#include "data/status.h"

#include <QString>

#include <initializer_list>

namespace tallowby {

class BoundSource;

// How a command ended: done, failed with a reason still to be shown, or stopped on an edit the
// file refused, which the user was shown as it was refused (or chose to stay with).
class CommandOutcome {
public:
    CommandOutcome() = default;
    // A step's status: done, or a failure still to be told.
    CommandOutcome(Status status) : status_(std::move(status)) {}
    static CommandOutcome told() {
        CommandOutcome o;
        o.told_ = true;
        return o;
    }

    bool ok() const { return status_.ok() && !told_; }
    explicit operator bool() const { return ok(); }
    // Whether the user has already been shown why the command stopped.
    bool wasTold() const { return told_; }
    // The failure still to be told; ok when the command was done or it was told already.
    const Status& status() const { return status_; }

private:
    Status status_;
    bool told_ = false;
};

// Shows a failure with its reason, unless it was told already.
void showFailure(const CommandOutcome& outcome);

// What a command does when the file refuses an edit it writes first: it is shown at once (what
// was typed stays in the fields), then
enum class OnRefusedEdit {
    Stop, // the command ends there: the outcome is told
    Ask,  // the question is asked: Yes drops that edit and goes on, No ends the command (told)
    GoOn, // the command goes on, the edit still pending: the outcome is ok
};
// The one way the commands write what was typed before they run: each source's pending edit in
// turn, with the policy the command asks for.
CommandOutcome writeEdits(std::initializer_list<BoundSource*> sources, OnRefusedEdit policy,
                          const QString& question = {});

// A step that the command goes on past when it fails, as its design asks: what the window then
// shows (the record as it is in the file) is what the user needs to see.
inline void goOnPast(const CommandOutcome&) {}

} // namespace tallowby
