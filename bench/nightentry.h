// A night as the secretary types it into the Match Night form, for the benchmarks that save one.
#pragma once

#include "data/sessionfactory.h"
#include "matchnight/frmmatchnight.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

namespace tallowby::bench {

// The result and five matches of roster players.
inline void typeNight(frmMatchNight* form, int week) {
    form->findChild<QLineEdit*>(QStringLiteral("txtWeek"))->setText(QString::number(week));
    form->findChild<QLineEdit*>(QStringLiteral("txtOpponentTeam"))->setText(QStringLiteral("Jets"));
    form->findChild<QLineEdit*>(QStringLiteral("txtTeamScore"))->setText(QStringLiteral("12"));
    QAbstractItemModel* m = form->findChild<QTableView*>(QStringLiteral("tblMatches"))->model();
    const QStringList roster = demoRoster();
    for (int r = 0; r < 5; ++r) {
        const QStringList cells{
            QString::number(r + 1), roster.at(r % roster.size()), "5", "Opp", "6", "5/4", "2",
            r % 2 ? "L" : "W"};
        for (int c = 0; c < cells.size(); ++c)
            m->setData(m->index(r, c), cells[c], Qt::EditRole);
    }
}

} // namespace tallowby::bench
