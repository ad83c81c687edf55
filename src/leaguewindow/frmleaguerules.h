// The League Rules dialog: the league's numbers kept in league.ini in the league folder.
#pragma once

#include "league/leaguerules.h"

#include <QDialog>

class QSpinBox;

namespace tallowby {

class frmLeagueRules : public QDialog {
    Q_OBJECT
public:
    // Shows the rules read from the league folder's league.ini (defaults where it lacks them).
    frmLeagueRules(const QString& leagueFolder, QWidget* parent);

    LeagueRules rules() const;

    // OK: writes the rules; a failure is told and the dialog stays, holding what was typed.
    void accept() override;

private:
    QSpinBox* addRow(const char* name, const QString& caption, RuleBounds bounds, int value);

    QString leagueFolder_;
    QSpinBox* weeks_ = nullptr;
    QSpinBox* playoff_ = nullptr;
    QSpinBox* lifetime_ = nullptr;
    QSpinBox* ratingCap_ = nullptr;
    QSpinBox* maxHighRated_ = nullptr;
    QSpinBox* highRating_ = nullptr;
};

} // namespace tallowby
