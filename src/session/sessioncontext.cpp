/*
 * Implements the context's setters and the blanking of figure groups; each setter stores its value
 * and emits its signal only when the value changed, so listeners never read again for a repeated
 * set. Changing the session file replaces the document, so one file's undo steps never reach the
 * next, while Undo and Redo on the new document are passed on as a records change.
 */
#include "session/sessioncontext.h"

#include "session/sessiondocument.h"

namespace tallowby {

void Figures::clearTeamPoints() {
    teamPointsTotal.clear();
    teamPointsAverage.clear();
    teamPointsAverageNote.clear();
}

void Figures::clearPlayerStats() {
    // Clears every Player Stats text and note, including playerNote, which clearPlayerPoints also
    // clears; the shown flags are kept.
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

// The document starts with an empty path, so document() has an object to return before any session
// is chosen.
SessionContext::SessionContext(QObject* parent)
    : QObject(parent), document_(new SessionDocument(QString(), {}, this)) {}

QString SessionContext::displayName() const {
    return session_ ? QString::fromLatin1(tallowby::session(*session_).displayName) : QString();
}

QString SessionContext::fileName() const {
    return session_ ? QString::fromLatin1(tallowby::session(*session_).fileName) : QString();
}

void SessionContext::setSession(std::optional<SessionId> id, const QString& filePath,
                                std::shared_ptr<SessionStore> store) {
    // Both must match to skip; a new id on the same path still emits sessionChanged but keeps the
    // document and its steps.
    if (id == session_ && filePath == filePath_)
        return;
    session_ = id;
    // The steps written to one session's file are not the next one's to take back.
    if (filePath != filePath_ || !document_) {
        // Gone once whatever runs now has returned: an Undo may be what changed the session.
        document_->disconnect(this);
        document_->deleteLater();
        document_ = new SessionDocument(filePath, std::move(store), this);
        // Replayed steps change rows, so every view listening to recordsChanged reads again.
        connect(document_, &SessionDocument::recordsReplayed, this,
                &SessionContext::announceRecordsChanged);
    }
    // Assigned only after the comparison above, which needs the old path.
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

// Emits viewChanged as setView does, so one listener follows both what the grid lists and how its
// clicks are read.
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

// The defaulted comparison covers every text, note and shown flag, so any one change emits.
void SessionContext::setFigures(const Figures& figures) {
    if (figures == figures_)
        return;
    figures_ = figures;
    emit figuresChanged();
}

} // namespace tallowby
