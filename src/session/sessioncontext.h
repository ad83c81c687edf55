// What the program is showing and working on: the open session, the nights, the view, the player
// and the figures last computed. The windows show it; commands and readers read it, never a widget.
#pragma once

#include "catalogue/catalogue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tallowby {

class SessionDocument;
class SessionStore;

// What the main grid lists.
enum class RecordView {
    WeeklyResults, // the weekly results of the night shown
    WeekMatches,   // the matches of one week
    PlayerMatches, // a player's matches, after Player Stats or Player Points
};

// The read-outs of Team Points, Player Stats and Player Points, as their texts are shown.
struct Figures {
    QString teamPointsTotal;
    QString teamPointsAverage;

    bool playerStatsShown = false;
    QString wins;
    QString losses;
    QString percentage;       // of all the player's matches
    QString percentageEqual;  // against an equal rating
    QString percentageHigher; // against a higher rating
    QString percentageLower;  // against a lower rating

    bool playerPointsShown = false;
    QString pointsPerMatch;
    QString pointsTotal;

    // Beside the player's figures while they show: why they are all zero (the name has no match
    // records on the night), or empty.
    QString playerNote;

    // Told with a figure (its tool tip and what a screen reader reads after it) when it shows 0
    // only because there was nothing to count, and with Percent how many matches had no rating.
    QString teamPointsAverageNote;
    QString percentageNote;
    QString percentageEqualNote;
    QString percentageHigherNote;
    QString percentageLowerNote;
    QString pointsPerMatchNote;

    // Blanks one group's texts and notes; whether it is shown stays.
    void clearTeamPoints();
    void clearPlayerStats();
    void clearPlayerPoints();

    bool operator==(const Figures&) const = default;
};

class SessionContext : public QObject {
    Q_OBJECT
public:
    explicit SessionContext(QObject* parent = nullptr);

    // The session whose file the window works on; empty before one is opened.
    std::optional<SessionId> session() const { return session_; }
    // The session's file, as the sources open it.
    const QString& filePath() const { return filePath_; }
    // "Summer Session", ...; empty before a session is opened.
    QString displayName() const;
    // "summer.db", ...; empty before a session is opened.
    QString fileName() const;
    // store: the one that checked the file when it was chosen, for the session's document.
    void setSession(std::optional<SessionId> session, const QString& filePath,
                    std::shared_ptr<SessionStore> store = {});
    // The open session's file and the steps written to it; a new one with each session file.
    SessionDocument& document() const { return *document_; }

    // The night picked by the user, and the night whose records the grid shows (they differ
    // until Weekly View or a night click has read the picked night).
    std::optional<NightId> selectedNight() const { return selectedNight_; }
    std::optional<NightId> shownNight() const { return shownNight_; }
    void setSelectedNight(std::optional<NightId> night);
    void setShownNight(std::optional<NightId> night);

    RecordView view() const { return view_; }
    void setView(RecordView view);

    // A click on the grid stands for a player's match of the week shown: set by opening a week's
    // matches, cleared by Weekly View; the player commands leave it as it was, whatever the grid
    // then lists.
    bool weekMatchesMode() const { return weekMatchesMode_; }
    void setWeekMatchesMode(bool on);

    // The player the player figures and the player report are of: the roster list's text.
    const QString& player() const { return player_; }
    void setPlayer(const QString& player);

    const Figures& figures() const { return figures_; }
    void setFigures(const Figures& figures);

    // Writes the edits still pending in the window's fields before another window reads or
    // writes the file; false when one could not be written and the user chose to stay. The
    // window that holds the edits sets the writer; without one there is nothing pending.
    using PendingWriter = std::function<bool()>;
    void setPendingWriter(PendingWriter writer) { pendingWriter_ = std::move(writer); }
    bool writePendingEdits() const { return !pendingWriter_ || pendingWriter_(); }
    // Whether the window holds typed values not yet written, and the way to put back the stored
    // values in their place (nothing is written). The window that holds the edits sets both.
    void setPendingEdits(std::function<bool()> any, std::function<void()> putBack) {
        pendingProbe_ = std::move(any);
        pendingPutBack_ = std::move(putBack);
    }
    bool hasPendingEdits() const { return pendingProbe_ && pendingProbe_(); }
    void putBackPendingEdits() const {
        if (pendingPutBack_)
            pendingPutBack_();
    }
    // Told by the window when it begins or ends holding typed values.
    void announcePendingEdits() { emit pendingEditsChanged(); }

    // Told by whoever wrote records of the session file, so that every view of them reads again.
    void announceRecordsChanged() { emit recordsChanged(); }

signals:
    void sessionChanged();
    void selectedNightChanged();
    void shownNightChanged();
    void viewChanged();
    void playerChanged();
    void figuresChanged();
    void recordsChanged();
    void pendingEditsChanged();

private:
    std::optional<SessionId> session_;
    QString filePath_;
    SessionDocument* document_;
    std::optional<NightId> selectedNight_;
    std::optional<NightId> shownNight_;
    RecordView view_ = RecordView::WeeklyResults;
    bool weekMatchesMode_ = false;
    QString player_;
    Figures figures_;
    PendingWriter pendingWriter_;
    std::function<bool()> pendingProbe_;
    std::function<void()> pendingPutBack_;
};

} // namespace tallowby
