/*
 * A dialog for editing the league's rules. The constructor reads league.ini once and builds one
 * bounded spin box per rule. rules() collects the spin boxes' values, and accept writes them back;
 * it closes the dialog only when the write succeeds and otherwise keeps it open with an error
 * message. The dialog deletes itself when closed.
 */
#include "leaguewindow/frmleaguerules.h"

#include "platform/prompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tallowby {

namespace {

const QString kTitle = QStringLiteral("League Rules");

} // namespace

frmLeagueRules::frmLeagueRules(const QString& leagueFolder, QWidget* parent)
    : QDialog(parent), leagueFolder_(leagueFolder) {
    setObjectName(QStringLiteral("frmLeagueRules"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("The numbers the league office posts for each session. They are kept in "
                       "the file \"%1\" in the league folder.")
            .arg(leagueRulesFileName()),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // The form is at index 1 of the vertical layout, after the intro label. addRow fetches it by
    // that index, so nothing may be inserted before it.
    layout->addLayout(new QFormLayout);

    const LeagueRules rules = readLeagueRules(leagueFolder);
    weeks_ = addRow("spnWeeks", QStringLiteral("&Weeks in a session:"), weeksBounds(),
                    rules.weeksInSession);
    playoff_ = addRow("spnPlayoffMatches", QStringLiteral("Matches for the &playoffs:"),
                      matchesBounds(), rules.playoffMatches);
    lifetime_ = addRow("spnLifetimeMatches", QStringLiteral("&Lifetime matches for later rounds:"),
                       matchesBounds(), rules.lifetimeMatches);
    ratingCap_ = addRow("spnRatingCap", QStringLiteral("Rating &cap of a night's five players:"),
                        ratingCapBounds(), rules.ratingCap);
    // These two captions read as one phrase across their rows: "At most this many players" "rated
    // at or above".
    maxHighRated_ = addRow("spnMaxHighRated", QStringLiteral("At &most this many players:"),
                           highRatedBounds(), rules.maxHighRated);
    highRating_ = addRow("spnHighRating", QStringLiteral("rated at or &above:"), ratingBounds(),
                         rules.highRating);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmLeagueRules::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmLeagueRules::reject);
    layout->addWidget(buttons);
    weeks_->setFocus();
}

QSpinBox* frmLeagueRules::addRow(const char* name, const QString& caption, RuleBounds bounds,
                                 int value) {
    auto* form = static_cast<QFormLayout*>(layout()->itemAt(1)->layout());
    auto* label = new QLabel(caption, this);
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    // setRange comes before setValue, so the value is clamped into these bounds and not first into
    // QSpinBox's default 0–99. Otherwise a lifetime of 150 would become 99.
    spin->setRange(bounds.minimum, bounds.maximum);
    spin->setValue(value);
    label->setBuddy(spin);
    QString spoken = caption;
    // The spoken name drops the access-key ampersand and the colon, so "&Weeks in a session:" is
    // read as "Weeks in a session".
    spoken.remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    spin->setAccessibleName(spoken);
    // The range text, such as "From 1 to 52." for weeks, serves as both the tooltip and the
    // accessible description.
    const QString range = QStringLiteral("From %1 to %2.").arg(bounds.minimum).arg(bounds.maximum);
    spin->setAccessibleDescription(range);
    spin->setToolTip(range);
    form->addRow(label, spin);
    return spin;
}

LeagueRules frmLeagueRules::rules() const {
    LeagueRules r;
    r.weeksInSession = weeks_->value();
    r.playoffMatches = playoff_->value();
    r.lifetimeMatches = lifetime_->value();
    r.ratingCap = ratingCap_->value();
    r.maxHighRated = maxHighRated_->value();
    r.highRating = highRating_->value();
    return r;
}

void frmLeagueRules::accept() {
    // A value typed and not yet taken by its spin box counts as what the user sees.
    for (QSpinBox* spin : findChildren<QSpinBox*>())
        spin->interpretText();
    // A failed write keeps the dialog open with the user's values, so they can try again or
    // cancel.
    if (Status s = writeLeagueRules(leagueFolder_, rules()); !s) {
        prompts().message({s.error() + QStringLiteral(" Nothing was changed."), kTitle, Buttons::Ok,
                           Icon::Critical});
        return;
    }
    QDialog::accept();
}

} // namespace tallowby
