// A temporary league folder with freshly made session files, used as the working directory.
#pragma once

#include "catalogue/catalogue.h"
#include "data/sessionfactory.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace tallowby::test {

class LeagueFolder {
public:
    // Makes the three session files (blank, or with the demo season) and changes into the
    // folder; the old working directory comes back when the folder goes.
    explicit LeagueFolder(SessionContent content = SessionContent::Blank);
    ~LeagueFolder();

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString sessionPath(SessionId id) const;

    // Runs statements on a connection of the test's own (values bound in order).
    void exec(SessionId id, const QString& sql, const QVariantList& values = {}) const;
    // Every row of a query as texts, columns joined by '|', read through a separate connection.
    QStringList rows(SessionId id, const QString& sql, const QVariantList& values = {}) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A Summer Monday whose figures are all known: three weeks (team points 32, average 10.667) and
// Al, the one player on the roster, with nine matches of week 1, won one and lost two against
// equally, higher and lower rated players alike (24 points, 2.6667 per match); Bo lost one.
void fillCountedMonday(const LeagueFolder& league);

// The directory that holds the test fixtures (the older-format files).
QString fixturesDir();

// The bytes of a file as they are on disk (empty when it cannot be read), to show that a
// command left a file exactly as it was.
QByteArray bytesOf(const QString& path);

} // namespace tallowby::test
