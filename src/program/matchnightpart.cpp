#include "program/matchnightpart.h"

#include "careerswindow/historyprogress.h"
#include "mainwindow/commands.h"
#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"
#include "session/sessioncontext.h"

#include <QAction>

namespace tallowby {

void connectMatchNight(frmQuillmoor& window) {
    QObject::connect(
        window.commands().action(Command::MatchNight), &QAction::triggered, &window, [&window] {
            frmMatchNight* form = frmMatchNight::open(window.context(), &window);
            if (!form)
                return;
            QObject::connect(form, &frmMatchNight::saved, &window,
                             [&window](NightId night, const QString& week) {
                                 window.showWrittenWeek(night, week);
                             });
            // The records of each line's player against its opponent, from every season's file;
            // a reading given up leaves the form without them.
            if (auto careers = readCareers(form, leagueFolderOf(window.context().filePath())))
                form->showRecords(recordLookup(std::move(careers)));
        });
}

} // namespace tallowby
