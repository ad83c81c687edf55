/*
 * Tells the user why a command failed and writes the pending edits of bound sources before a
 * command runs. writeEdits takes each source in turn, skips those with nothing pending, and on a
 * refused write shows the reason. The policy then decides whether the command stops, asks, or goes
 * on.
 */
#include "session/failures.h"

#include "data/boundsource.h"
#include "platform/prompts.h"

namespace tallowby {

void showFailure(const CommandOutcome& outcome) {
    // An outcome already told carries an ok status, so nothing is shown twice.
    if (outcome.status().ok())
        return;
    prompts().message(
        {outcome.status().error(), QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
}

CommandOutcome writeEdits(std::initializer_list<BoundSource*> sources, OnRefusedEdit policy,
                          const QString& question) {
    for (BoundSource* source : sources) {
        if (!source->hasPendingEdit())
            continue;
        const Status s = source->writePending();
        if (s)
            continue;
        if (policy == OnRefusedEdit::Ask) {
            const Answer a = prompts().message(
                {QStringLiteral("An edit could not be saved:\n%1\n\n%2").arg(s.error(), question),
                 QStringLiteral("Tallowby"), Buttons::YesNo, Icon::Critical,
                 DefaultButton::Second});
            if (a != Answer::Yes)
                return CommandOutcome::told(); // the user chose to stay
            // Yes drops this edit and goes on to the next source.
            source->cancelPending();
            continue;
        }
        // Usually the edit stays pending to be saved again; an edit of a record that is gone is
        // not.
        const QString kept = source->hasPendingEdit()
                                 ? QStringLiteral("\n\nWhat you typed is still in the fields.")
                                 : QString();
        prompts().message(
            {QStringLiteral("Your change could not be saved:\n%1%2").arg(s.error(), kept),
             QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
        // GoOn moves on to the next source, and the outcome stays ok though the edit was refused.
        if (policy == OnRefusedEdit::Stop)
            return CommandOutcome::told();
    }
    return {};
}

} // namespace tallowby
