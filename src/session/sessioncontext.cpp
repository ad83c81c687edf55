#include "session/sessioncontext.h"

namespace tallowby {

void Figures::clearTeamPoints() {
    teamPointsTotal.clear();
    teamPointsAverage.clear();
    teamPointsAverageNote.clear();
}

void Figures::clearPlayerStats() {
    for (QString* text : {&wins, &losses, &percentage, &percentageEqual, &percentageHigher,
                          &percentageLower, &percentageNote, &percentageEqualNote,
                          &percentageHigherNote, &percentageLowerNote, &playerNote})
        text->clear();
}

void Figures::clearPlayerPoints() {
    pointsPerMatch.clear();
    pointsTotal.clear();
    pointsPerMatchNote.clear();
    playerNote.clear();
}

SessionContext::SessionContext(QObject* parent) : QObject(parent) {}

QString SessionContext::displayName() const {
    return session_ ? QString::fromLatin1(tallowby::session(*session_).displayName) : QString();
}

QString SessionContext::fileName() const {
    return session_ ? QString::fromLatin1(tallowby::session(*session_).fileName) : QString();
}

void SessionContext::setSession(std::optional<SessionId> id, const QString& filePath) {
    if (id == session_ && filePath == filePath_)
        return;
    session_ = id;
    filePath_ = filePath;
    emit sessionChanged();
}

void SessionContext::setSelectedNight(std::optional<NightId> night) {
    if (night == selectedNight_)
        return;
    selectedNight_ = night;
    emit selectedNightChanged();
}

void SessionContext::setShownNight(std::optional<NightId> night) {
    if (night == shownNight_)
        return;
    shownNight_ = night;
    emit shownNightChanged();
}

void SessionContext::setView(RecordView view) {
    if (view == view_)
        return;
    view_ = view;
    emit viewChanged();
}

void SessionContext::setWeekMatchesMode(bool on) {
    if (on == weekMatchesMode_)
        return;
    weekMatchesMode_ = on;
    emit viewChanged();
}

void SessionContext::setPlayer(const QString& player) {
    if (player == player_)
        return;
    player_ = player;
    emit playerChanged();
}

void SessionContext::setFigures(const Figures& figures) {
    if (figures == figures_)
        return;
    figures_ = figures;
    emit figuresChanged();
}

} // namespace tallowby
