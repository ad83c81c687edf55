/*
 * Builds a temporary league folder with one new session file per known session and makes it the
 * working folder while the object lives. The previous working folder is restored on destruction.
 * exec and rows run bound SQL against one session file through a short-lived private connection.
 * fillCountedMonday seeds the Summer session with fixed weekly scores, a player and Monday
 * matches.
 */
#include "support/sessionfixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

#include <utility>

namespace tallowby::test {

// previous_ is taken before any file is made, and a file that cannot be created stops the run.
LeagueFolder::LeagueFolder(SessionContent content) : previous_(QDir::currentPath()) {
    for (const Session& s : kSessions) {
        const Status st = createSessionFile(dir_.filePath(QString::fromLatin1(s.fileName)),
                                            {content, 0, static_cast<unsigned>(s.id) + 1});
        if (!st)
            qFatal("%s", qPrintable(st.error()));
    }
    // The working folder changes only after every session file exists.
    QDir::setCurrent(dir_.path());
}

LeagueFolder::~LeagueFolder() {
    QDir::setCurrent(previous_);
}

QString LeagueFolder::sessionPath(SessionId id) const {
    return dir_.filePath(QString::fromLatin1(session(id).fileName));
}

namespace {

// Each call opens and closes its own uniquely named connection, so nothing stays open on the file
// between calls.
template <typename F> void withConnection(const QString& path, F&& f) {
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void LeagueFolder::exec(SessionId id, const QString& sql, const QVariantList& values) const {
    withConnection(sessionPath(id), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    });
}

// Each result row becomes one text with cells joined by "|" and NULL shown as empty; a row (3,
// NULL, 'W') reads "3||W".
QStringList LeagueFolder::rows(SessionId id, const QString& sql, const QVariantList& values) const {
    QStringList out;
    withConnection(sessionPath(id), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QString() : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
    });
    return out;
}

// The nested loops insert nine Monday matches for Al, numbered 1 to 9. The opponent ratings run 5,
// 5, 5, 6, 6, 6, 4, 4, 4, with results W, L, L in each group of three. Match 1 has 0 in the
// seventh column and the others 3. Match 10 is a loss for Bo.
void fillCountedMonday(const LeagueFolder& league) {
    for (const auto& [week, score] : {std::pair{"1", 10}, {"2", 11}, {"3", 11}})
        league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES (?, 'Sharks', ?)",
                    {week, score});
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    int match = 0;
    for (const int opponentRating : {5, 6, 4}) {
        for (const char* result : {"W", "L", "L"}) {
            ++match;
            league.exec(SessionId::Summer,
                        "INSERT INTO Monday VALUES (?, 'Al', 5, 'Opp', ?, '3/3', ?, ?, '1')",
                        {match, opponentRating, match == 1 ? 0 : 3, result});
        }
    }
    league.exec(SessionId::Summer,
                "INSERT INTO Monday VALUES (10, 'Bo', 5, 'Opp', 5, '3/3', 0, 'L', '1')");
}

QString fixturesDir() {
    return QStringLiteral(TALLOWBY_FIXTURES_DIR);
}

// A missing or unreadable file gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tallowby::test
