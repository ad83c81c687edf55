#include "program/matchnightpart.h"

#include "mainwindow/commands.h"
#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"
#include "session/sessioncontext.h"

#include <QAction>

namespace tallowby {

void connectMatchNight(frmQuillmoor& window) {
    QObject::connect(window.commands().action(Command::MatchNight), &QAction::triggered, &window,
                     [&window] {
                         if (frmMatchNight* form = frmMatchNight::open(window.context(), &window))
                             QObject::connect(form, &frmMatchNight::saved, &window,
                                              [&window](NightId night, const QString& week) {
                                                  window.showWrittenWeek(night, week);
                                              });
                     });
}

} // namespace tallowby
