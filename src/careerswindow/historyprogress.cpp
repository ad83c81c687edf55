#include "careerswindow/historyprogress.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>

namespace tallowby {

QString leagueFolderOf(const QString& sessionPath) {
    return QFileInfo(sessionPath).absolutePath();
}

std::shared_ptr<const careers::Careers> readCareers(QWidget* parent, const QString& leagueFolder) {
    QProgressDialog progress(QStringLiteral("Reading the league's session files..."),
                             QStringLiteral("Cancel"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("dlgReadingHistory"));
    progress.setWindowTitle(QStringLiteral("Player Careers"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    careers::LeagueHistory history;
    // A file takes about a millisecond to read; the window's events run each time the bar
    // moves, which at every file would cost more than the reading. A few moves a second are as
    // smooth to the eye and answer Cancel as soon.
    constexpr qint64 kMoveEveryMs = 40;
    QElapsedTimer sinceMoved;
    sinceMoved.start();
    const careers::HistoryRead read =
        careers::readLeagueHistory(leagueFolder, QDate::currentDate().year(), &history,
                                   [&progress, &sinceMoved](int done, int total) {
                                       if (done < total && sinceMoved.elapsed() < kMoveEveryMs)
                                           return true;
                                       sinceMoved.restart();
                                       progress.setMaximum(total);
                                       // A modal progress dialog lets its Cancel be pressed while
                                       // it is given each value.
                                       progress.setValue(done);
                                       return !progress.wasCanceled();
                                   });
    if (read == careers::HistoryRead::Cancelled)
        return nullptr;
    return std::make_shared<const careers::Careers>(std::move(history));
}

matchnight::RecordLookup recordLookup(std::shared_ptr<const careers::Careers> careers) {
    // A line's cell is painted often; each pair is looked up once.
    auto known = std::make_shared<QHash<QString, matchnight::RecordText>>();
    return [careers, known](const QString& player, const QString& opponent) {
        const QString key = player + QChar(0x1f) + opponent;
        if (auto found = known->constFind(key); found != known->constEnd())
            return found.value();
        matchnight::RecordText text;
        if (const std::optional<careers::Rivalry> r = careers->rivalry(player, opponent)) {
            text.shown = r->sinceText();
            text.read =
                QStringLiteral("%1 against %2: %3 won, %4 lost in %5 %6 since %7")
                    .arg(player, opponent)
                    .arg(r->won)
                    .arg(r->lost)
                    .arg(r->matches)
                    .arg(r->matches == 1 ? QStringLiteral("match") : QStringLiteral("matches"),
                         r->first.text());
        } else {
            text.shown = QStringLiteral("first meeting");
            text.read = QStringLiteral("%1 has not played %2 before").arg(player, opponent);
        }
        known->insert(key, text);
        return text;
    };
}

} // namespace tallowby
