// A click on a night option: the night chosen is the night shown.
#include "mainwindow/frmquillmoor.h"

#include <QLineEdit>
#include <QRadioButton>

namespace tallowby {

// Every command reads the night from the options, so a chosen night is shown at once: the grid,
// the panels and the figures then never belong to a night other than the one the option names.
void frmQuillmoor::nightClicked(NightId id) {
    const QString shownDay = text("Text18")->text();
    const std::optional<NightId> shown = findCurrentNight(
        [&shownDay](const LeagueNight& n) { return shownDay == QLatin1String(n.dayName); });
    text("Text16")->setText(QString::fromLatin1(night(id).dayName));
    if (shown == id)
        return;
    const Query shownSource = data1_->recordSource();
    // Edit Games stands on a match of the night shown so far: it closes with that night.
    Status s = saveEdits(data2_);
    if (s)
        s = weeklyView();
    if (s) {
        control("Frame2")->hide();
        control("Command2")->hide();
        return;
    }
    // An edit that could not be written, or a night that could not be read, leaves the grid on
    // the night shown so far; the option goes back to it.
    if (shown) {
        control<QRadioButton>(night(*shown).option)->setChecked(true);
        text("Text16")->setText(shownDay);
        text("Text18")->setText(shownDay);
        data1_->setRecordSource(shownSource);
    }
    reportFailure(s);
}

} // namespace tallowby
