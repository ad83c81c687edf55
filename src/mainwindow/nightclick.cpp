// A click on a night option, and a night another window wrote: the night chosen is the night shown.
#include "mainwindow/frmquillmoor.h"

#include "session/failures.h"
#include "session/recordcommands.h"

#include "mainwindow/datagrid.h"
#include <QGroupBox>
#include <QPushButton>

namespace tallowby {

void frmQuillmoor::nightClicked(NightId id) {
    reportFailure(records_->chooseNight(id));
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
