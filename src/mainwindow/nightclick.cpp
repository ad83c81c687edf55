// A click on a night option, and a night another window wrote: the night chosen is the night shown.
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/failures.h"

#include "mainwindow/datagrid.h"
#include <QGroupBox>
#include <QPushButton>

namespace tallowby {

// Every command works on the night selected, so a chosen night is shown at once: the grid, the
// panels and the figures then never belong to a night other than the one the option names.
void frmQuillmoor::nightClicked(NightId id) {
    const std::optional<NightId> shown = context_->shownNight();
    context_->setSelectedNight(id);
    if (shown == id)
        return;
    const Query shownSource = data1_->recordSource();
    // Edit Games stands on a match of the night shown so far: it closes with that night.
    Status s = writeEdits({data2_}, OnRefusedEdit::Stop);
    if (s)
        s = weeklyView();
    if (s) {
        face_.Frame2->hide();
        face_.Command2->hide();
        return;
    }
    // An edit that could not be written, or a night that could not be read, leaves the grid on
    // the night shown so far; the option goes back to it.
    if (shown) {
        context_->setSelectedNight(shown);
        context_->setShownNight(shown);
        data1_->setRecordSource(shownSource);
    }
    reportFailure(s);
}

void frmQuillmoor::showWrittenWeek(NightId id, const QString& week) {
    if (currentNight() != id)
        nightClicked(id);
    reportFailure(weeklyView());
    teamPoints();
    for (BoundSource* source : {data2_, data3_}) {
        if (source->isOpen())
            reportFailure(source->requery());
    }
    refillRoster();
    const int column = data1_->columnIndex(QStringLiteral("Week"));
    for (int row = 0; column >= 0 && row < data1_->recordCount(); ++row) {
        if (data1_->cellText(row, column).trimmed() != week)
            continue;
        const QModelIndex index = grid_->model()->index(row, column);
        grid_->scrollTo(index);
        grid_->setCurrentIndex(index);
        return;
    }
}

} // namespace tallowby
