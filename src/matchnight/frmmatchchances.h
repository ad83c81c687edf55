// Under the Match Night table: each line's expected chance, once its player, opponent, ratings
// and race are typed, from the team's own matches.
#pragma once

#include "matchnight/nightsheet.h"
#include "odds/winmodel.h"

#include <QLabel>

namespace tallowby::matchnight {

class MatchTableModel;

// A line's chance as shown: "1 Al 62%", or nothing while the line lacks a value it needs.
QString lineChance(const odds::WinModel& model, const MatchLine& line);

class MatchChances : public QLabel {
    Q_OBJECT
public:
    // Fits the model on the session file's matches once; follows the table's lines.
    MatchChances(const QString& sessionPath, const MatchTableModel& lines, QWidget* parent);

private:
    void showChances();

    const MatchTableModel& lines_;
    odds::WinModel model_;
};

} // namespace tallowby::matchnight
