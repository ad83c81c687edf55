#include "mainwindow/failures.h"

#include "data/boundsource.h"
#include "platform/prompts.h"

namespace tallowby {

void showFailure(const Status& status) {
    if (status.ok() || status.error().isEmpty())
        return;
    prompts().message({status.error(), QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
}

Status writePendingEdit(BoundSource* source) {
    if (!source->hasPendingEdit())
        return {};
    const Status s = source->writePending();
    if (s)
        return s;
    // Usually the edit stays pending to be saved again; an edit of a record that is gone is not.
    const QString kept = source->hasPendingEdit()
                             ? QStringLiteral("\n\nWhat you typed is still in the fields.")
                             : QString();
    prompts().message({QStringLiteral("Your change could not be saved:\n%1%2").arg(s.error(), kept),
                       QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
    return Status::failure(QString()); // already told
}

} // namespace tallowby
