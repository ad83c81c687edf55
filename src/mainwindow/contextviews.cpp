/*
 * Keeps the main window's hidden state controls and figure labels in step with a SessionContext.
 * The constructor ties each of the context's five change signals to one show method, and each
 * method redraws only its own group of controls on the WindowFace. showAll runs all five to draw
 * the present state at once. The figure labels are driven from kFigureLabels, which pairs each
 * label with the Figures members it shows.
 */
#include "mainwindow/contextviews.h"

#include "mainwindow/windowface.h"
#include "session/sessioncontext.h"
#include "widgets/linecontrol.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tallowby {

namespace {

// An empty text when no night is selected or shown.
QString dayName(std::optional<NightId> n) {
    return n ? QString::fromLatin1(night(*n).dayName) : QString();
}

// Sets the one option of an exclusive group, or none of them.
void setOnly(QRadioButton* chosen, const QList<QRadioButton*>& group) {
    // Checking the chosen button is enough, because auto-exclusivity unchecks its siblings.
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    // A checked auto-exclusive button ignores setChecked(false), so exclusivity is lifted for the
    // moment of unchecking each one.
    for (QRadioButton* option : group) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

// Each figure label with the figure it shows and the flag that shows it (none: always shown),
// and the captions that stand and go with them.
struct FigureLabel {
    // Member pointers. A null text leaves the caption as designed, a null shown leaves the label
    // always visible, and a null note leaves the tool tip untouched.
    QLabel* WindowFace::*label;
    QString Figures::*text;
    bool Figures::*shown;
    QString Figures::*note = nullptr;
};

// Rows with only a shown flag are fixed captions such as "Win" or "Total Points", which appear and
// disappear with their figures.
const FigureLabel kFigureLabels[] = {
    {&WindowFace::Label5, &Figures::teamPointsTotal, nullptr},
    {&WindowFace::Label29, &Figures::teamPointsAverage, nullptr, &Figures::teamPointsAverageNote},
    {&WindowFace::Label16, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label17, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label18, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label19, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label20, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label21, nullptr, &Figures::playerStatsShown},
    {&WindowFace::Label23, &Figures::wins, &Figures::playerStatsShown},
    {&WindowFace::Label24, &Figures::losses, &Figures::playerStatsShown},
    {&WindowFace::Label25, &Figures::percentage, &Figures::playerStatsShown,
     &Figures::percentageNote},
    {&WindowFace::Label26, &Figures::percentageEqual, &Figures::playerStatsShown,
     &Figures::percentageEqualNote},
    {&WindowFace::Label27, &Figures::percentageHigher, &Figures::playerStatsShown,
     &Figures::percentageHigherNote},
    {&WindowFace::Label28, &Figures::percentageLower, &Figures::playerStatsShown,
     &Figures::percentageLowerNote},
    {&WindowFace::Label30, nullptr, &Figures::playerPointsShown},
    {&WindowFace::Label31, &Figures::pointsPerMatch, &Figures::playerPointsShown,
     &Figures::pointsPerMatchNote},
    {&WindowFace::Label32, nullptr, &Figures::playerPointsShown},
    {&WindowFace::Label33, &Figures::pointsTotal, &Figures::playerPointsShown},
};

} // namespace

ContextViews::ContextViews(SessionContext* context, const WindowFace& face, QObject* parent)
    : QObject(parent), context_(context), face_(face) {
    // Each signal redraws only the controls that depend on it.
    connect(context, &SessionContext::sessionChanged, this, &ContextViews::showSession);
    connect(context, &SessionContext::selectedNightChanged, this, &ContextViews::showSelectedNight);
    connect(context, &SessionContext::shownNightChanged, this, &ContextViews::showShownNight);
    connect(context, &SessionContext::viewChanged, this, &ContextViews::showView);
    connect(context, &SessionContext::figuresChanged, this, &ContextViews::showFigures);
}

void ContextViews::showAll() {
    showSession();
    showSelectedNight();
    showShownNight();
    showView();
    showFigures();
}

void ContextViews::showSession() {
    face_.Text15->setText(context_->displayName());
    face_.Text17->setText(context_->fileName());
    QList<QRadioButton*> options;
    for (const Session& s : kSessions)
        options << sessionOption(face_, s.id);
    const std::optional<SessionId> open = context_->session();
    // The option is picked by the session id's numeric value, so kSessions must list sessions in
    // the order of their id values.
    setOnly(open ? options.at(static_cast<int>(*open)) : nullptr, options);
}

void ContextViews::showSelectedNight() {
    const std::optional<NightId> selected = context_->selectedNight();
    QList<QRadioButton*> options;
    for (const LeagueNight& n : kNights)
        options << nightOption(face_, n.id);
    // As with sessions, kNights must follow the order of the NightId values.
    setOnly(selected ? options.at(static_cast<int>(*selected)) : nullptr, options);
    face_.Text16->setText(dayName(selected));
}

void ContextViews::showShownNight() {
    face_.Text18->setText(dayName(context_->shownNight()));
}

void ContextViews::showView() {
    // Line1 appears only in the week-matches view.
    face_.Line1->setVisible(context_->weekMatchesMode());
}

void ContextViews::showFigures() {
    const Figures& f = context_->figures();
    for (const FigureLabel& l : kFigureLabels) {
        QLabel* label = face_.*l.label;
        if (l.text)
            label->setText(f.*l.text);
        if (l.shown)
            label->setVisible(f.*l.shown);
        // The note becomes both the tool tip and the screen reader's description, so sighted users
        // and screen-reader users hear the same explanation.
        if (l.note) {
            label->setToolTip(f.*l.note);
            label->setAccessibleDescription(f.*l.note);
        }
    }
    QLabel* note = face_.lblPlayerNote;
    note->setText(f.playerNote);
    // The player note shows only while a player figure group is shown and the note has text. For
    // example, stats shown with an empty note keeps the label hidden.
    note->setVisible((f.playerStatsShown || f.playerPointsShown) && !f.playerNote.isEmpty());
}

} // namespace tallowby
