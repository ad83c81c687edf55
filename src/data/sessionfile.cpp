#include "data/sessionfile.h"

#include "data/schema.h"

#include "data/sqlitehandle.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tallowby {

namespace {

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString fileOf(const QString& path) {
    return QFileInfo(path).fileName();
}

bool isJetHeader(const QByteArray& head) {
    // Jet 3/4 and its successor write their signature at offset 4.
    return head.size() >= 19 &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

} // namespace

QString sessionFileMessage(SessionFileProblem problem, const QString& path, const QString& reason) {
    const QString file = fileOf(path);
    const QString folder = folderOf(path);
    switch (problem) {
    case SessionFileProblem::None:
        return {};
    case SessionFileProblem::NotFound:
        return QStringLiteral("The session file \"%1\" was not found in the folder \"%2\".\n\n"
                              "To create blank session files there, run:\n"
                              "tallowby-sessions init \"%2\"")
            .arg(file, folder);
    case SessionFileProblem::Empty:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is empty; it is not a "
                              "session file.")
            .arg(file, folder);
    case SessionFileProblem::AccessFormat:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is in the older Access "
                              "format of earlier versions of Tallowby.\n\n"
                              "To convert the session files of that folder, run:\n"
                              "tallowby-sessions import \"%2\"")
            .arg(file, folder);
    case SessionFileProblem::NotSessionFile:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a Tallowby session "
                              "file.")
            .arg(file, folder);
    case SessionFileProblem::MissingTables:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a complete session "
                              "file: it lacks the tables %3.")
            .arg(file, folder, reason);
    case SessionFileProblem::Damaged:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is damaged: %3")
            .arg(file, folder, reason);
    case SessionFileProblem::CannotOpen:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" cannot be opened: %3")
            .arg(file, folder, reason);
    }
    return {};
}

SessionFileCheck checkSessionFileHeader(const QString& path) {
    auto fail = [&](SessionFileProblem p, const QString& reason = {}) {
        return SessionFileCheck{p, sessionFileMessage(p, path, reason)};
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(SessionFileProblem::NotFound);
    if (info.isDir())
        return fail(SessionFileProblem::NotSessionFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(SessionFileProblem::CannotOpen, file.errorString());
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        return fail(SessionFileProblem::Empty);
    if (isJetHeader(head))
        return fail(SessionFileProblem::AccessFormat);
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return fail(SessionFileProblem::NotSessionFile);
    if (head.size() < 100)
        return fail(SessionFileProblem::Damaged, QStringLiteral("the file is cut short."));
    return {};
}

SessionFileCheck checkSessionTables(sqlite3* db, const QString& path) {
    QStringList present;
    if (Status s = sqlite::run(
            db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), {},
            [&](sqlite3_stmt* st) { present << sqlite::columnValue(st, 0).toString().toLower(); });
        !s)
        return {SessionFileProblem::Damaged,
                sessionFileMessage(SessionFileProblem::Damaged, path, s.error())};
    QStringList missing;
    for (const QString& table : schema::tableNames()) {
        if (!present.contains(table.toLower()))
            missing << table;
    }
    if (missing.isEmpty())
        return {};
    const auto problem = missing.size() == schema::tableNames().size()
                             ? SessionFileProblem::NotSessionFile
                             : SessionFileProblem::MissingTables;
    return {problem, sessionFileMessage(problem, path, missing.join(QStringLiteral(", ")))};
}

SessionFileCheck verifySessionFile(const QString& path) {
    SessionFileCheck check = checkSessionFileHeader(path);
    if (!check.ok())
        return check;
    auto fail = [&](SessionFileProblem p, const QString& reason = {}) {
        return SessionFileCheck{p, sessionFileMessage(p, path, reason)};
    };

    sqlite3* db = nullptr;
    if (Status s = sqlite::open(path, sqlite::OpenMode::ReadOnly, 1000, &db); !s)
        return fail(SessionFileProblem::CannotOpen, s.error());
    SessionFileCheck result;
    QStringList problems;
    if (Status s = sqlite::run(
            db, QStringLiteral("PRAGMA quick_check"), {},
            [&](sqlite3_stmt* st) { problems << sqlite::columnValue(st, 0).toString(); });
        !s) {
        result = fail(SessionFileProblem::Damaged, s.error());
    } else if (problems != QStringList{QStringLiteral("ok")}) {
        result = fail(SessionFileProblem::Damaged, problems.join(QLatin1Char(' ')));
    } else {
        result = checkSessionTables(db, path);
    }
    sqlite::close(db);
    return result;
}

} // namespace tallowby
