#include "careerswindow/historyprogress.h"

#include <QDate>
#include <QFileInfo>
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
    const careers::HistoryRead read = careers::readLeagueHistory(
        leagueFolder, QDate::currentDate().year(), &history, [&progress](int done, int total) {
            progress.setMaximum(total);
            // A modal progress dialog lets its Cancel be pressed while it is given each value.
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    if (read == careers::HistoryRead::Cancelled)
        return nullptr;
    return std::make_shared<const careers::Careers>(std::move(history));
}

} // namespace tallowby
