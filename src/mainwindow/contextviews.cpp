#include "mainwindow/contextviews.h"

#include "mainwindow/optionnames.h"
#include "session/sessioncontext.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tallowby {

namespace {

QString dayName(std::optional<NightId> n) {
    return n ? QString::fromLatin1(night(*n).dayName) : QString();
}

// Sets the one option of an exclusive group, or none of them.
void setOnly(QRadioButton* chosen, const QList<QRadioButton*>& group) {
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    for (QRadioButton* option : group) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

// Each figure label with the figure it shows and the flag that shows it (none: always shown),
// and the captions that stand and go with them.
struct FigureLabel {
    const char* name;
    QString Figures::*text;
    bool Figures::*shown;
    QString Figures::*note = nullptr;
};

const FigureLabel kFigureLabels[] = {
    {"Label5", &Figures::teamPointsTotal, nullptr},
    {"Label29", &Figures::teamPointsAverage, nullptr, &Figures::teamPointsAverageNote},
    {"Label16", nullptr, &Figures::playerStatsShown},
    {"Label17", nullptr, &Figures::playerStatsShown},
    {"Label18", nullptr, &Figures::playerStatsShown},
    {"Label19", nullptr, &Figures::playerStatsShown},
    {"Label20", nullptr, &Figures::playerStatsShown},
    {"Label21", nullptr, &Figures::playerStatsShown},
    {"Label23", &Figures::wins, &Figures::playerStatsShown},
    {"Label24", &Figures::losses, &Figures::playerStatsShown},
    {"Label25", &Figures::percentage, &Figures::playerStatsShown, &Figures::percentageNote},
    {"Label26", &Figures::percentageEqual, &Figures::playerStatsShown,
     &Figures::percentageEqualNote},
    {"Label27", &Figures::percentageHigher, &Figures::playerStatsShown,
     &Figures::percentageHigherNote},
    {"Label28", &Figures::percentageLower, &Figures::playerStatsShown,
     &Figures::percentageLowerNote},
    {"Label30", nullptr, &Figures::playerPointsShown},
    {"Label31", &Figures::pointsPerMatch, &Figures::playerPointsShown,
     &Figures::pointsPerMatchNote},
    {"Label32", nullptr, &Figures::playerPointsShown},
    {"Label33", &Figures::pointsTotal, &Figures::playerPointsShown},
};

} // namespace

ContextViews::ContextViews(SessionContext* context, QWidget* window)
    : QObject(window), context_(context), window_(window) {
    connect(context, &SessionContext::sessionChanged, this, &ContextViews::showSession);
    connect(context, &SessionContext::selectedNightChanged, this, &ContextViews::showSelectedNight);
    connect(context, &SessionContext::shownNightChanged, this, &ContextViews::showShownNight);
    connect(context, &SessionContext::viewChanged, this, &ContextViews::showView);
    connect(context, &SessionContext::figuresChanged, this, &ContextViews::showFigures);
}

template <typename T> T* ContextViews::control(const char* name) const {
    return window_->findChild<T*>(QLatin1String(name));
}

void ContextViews::showAll() {
    showSession();
    showSelectedNight();
    showShownNight();
    showView();
    showFigures();
}

void ContextViews::showSession() {
    control<QLineEdit>("Text15")->setText(context_->displayName());
    control<QLineEdit>("Text17")->setText(context_->fileName());
    QList<QRadioButton*> options;
    for (const Session& s : kSessions)
        options << control<QRadioButton>(sessionOptionName(s.id));
    const std::optional<SessionId> open = context_->session();
    setOnly(open ? options.at(static_cast<int>(*open)) : nullptr, options);
}

void ContextViews::showSelectedNight() {
    const std::optional<NightId> selected = context_->selectedNight();
    QList<QRadioButton*> options;
    for (const LeagueNight& n : kNights)
        options << control<QRadioButton>(nightOptionName(n.id));
    setOnly(selected ? options.at(static_cast<int>(*selected)) : nullptr, options);
    control<QLineEdit>("Text16")->setText(dayName(selected));
}

void ContextViews::showShownNight() {
    control<QLineEdit>("Text18")->setText(dayName(context_->shownNight()));
}

void ContextViews::showView() {
    control("Line1")->setVisible(context_->weekMatchesMode());
}

void ContextViews::showFigures() {
    const Figures& f = context_->figures();
    for (const FigureLabel& l : kFigureLabels) {
        auto* label = control<QLabel>(l.name);
        if (l.text)
            label->setText(f.*l.text);
        if (l.shown)
            label->setVisible(f.*l.shown);
        if (l.note) {
            label->setToolTip(f.*l.note);
            label->setAccessibleDescription(f.*l.note);
        }
    }
    auto* note = control<QLabel>("lblPlayerNote");
    note->setText(f.playerNote);
    note->setVisible((f.playerStatsShown || f.playerPointsShown) && !f.playerNote.isEmpty());
}

} // namespace tallowby
