// The Match Night form: a night's result and all its matches on one screen, checked, and written
// together.
#pragma once

#include "catalogue/catalogue.h"
#include "matchnight/matchtablemodel.h"
#include "matchnight/nightfile.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallowby {

class SessionContext;

namespace matchnight {
class MatchTableModel;
class MatchTableView;
} // namespace matchnight

class frmMatchNight : public QDialog {
    Q_OBJECT
public:
    // Opens the form on the context's session and selected night, or says why it cannot.
    static frmMatchNight* open(SessionContext& context, QWidget* parent);

    frmMatchNight(SessionContext& context, NightId night, matchnight::NightOpening opening,
                  QWidget* parent);
    ~frmMatchNight() override;

    // Shows, on each line with a player and an opponent, their record against each other.
    void showRecords(matchnight::RecordLookup lookup);

    // Checks, asks about new players, writes; true when the night was written.
    bool save();

signals:
    // The night was written, and the week as it was written.
    void saved(tallowby::NightId night, const QString& week);

protected:
    void reject() override; // Cancel, Esc and the close box
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void orderTabs();
    matchnight::NightSheet sheet() const;
    void showSheet(const matchnight::NightSheet& sheet, const matchnight::WeekOnFile& loaded);
    bool hasChanges(bool countWeek) const;
    // After the week was typed: a week with records is shown for correction. False when the
    // form stays on the week it had.
    bool settleWeek();
    // Marks each problem and says that nothing was saved; after Save the focus goes to the
    // first of them.
    void showProblems(const std::vector<matchnight::Problem>& problems, bool afterSave = true);
    // After an edit: a value put right loses its mark and reason, and the line saying nothing
    // was saved goes with the last of them. The note on matches without a rating follows too.
    void recheck();
    void markField(QLineEdit* field, const QString& reason);
    bool askAboutNewPlayers(QStringList* added);
    // Puts the roster's name in every line that has the typed one; nothing is saved.
    void putMeantName(const QString& typed, const QString& meant);
    void prefillRating(int row);
    void failed(const QString& what, const Status& status);

    SessionContext& context_;
    NightId night_;
    QString path_;
    QStringList roster_;
    matchnight::WeekOnFile loaded_;
    matchnight::NightSheet baseline_;

    QLineEdit* week_ = nullptr;
    QLineEdit* opponentTeam_ = nullptr;
    QLineEdit* teamScore_ = nullptr;
    matchnight::MatchTableModel* model_ = nullptr;
    matchnight::MatchTableView* table_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* ratingNote_ = nullptr;
    std::vector<matchnight::Problem> shownProblems_;
    QPushButton* addMatch_ = nullptr;
    QPushButton* removeMatch_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tallowby
