#include "data/sessionfile.h"

#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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

SessionFileCheck verifySessionFile(const QString& path) {
    SessionFileCheck check = checkSessionFileHeader(path);
    if (!check.ok())
        return check;
    auto fail = [&](SessionFileProblem p, const QString& reason = {}) {
        return SessionFileCheck{p, sessionFileMessage(p, path, reason)};
    };

    const QString name = QStringLiteral("verify-") + QUuid::createUuid().toString(QUuid::Id128);
    SessionFileCheck result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            result = fail(SessionFileProblem::CannotOpen, db.lastError().text());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                result = fail(SessionFileProblem::Damaged, q.lastError().databaseText());
            } else {
                QStringList problems;
                while (q.next())
                    problems << q.value(0).toString();
                if (problems != QStringList{QStringLiteral("ok")}) {
                    result = fail(SessionFileProblem::Damaged, problems.join(QLatin1Char(' ')));
                } else {
                    QStringList present;
                    QSqlQuery t(db);
                    if (!t.exec(
                            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
                        result = fail(SessionFileProblem::Damaged, t.lastError().databaseText());
                    while (t.next())
                        present << t.value(0).toString().toLower();
                    QStringList missing;
                    for (const QString& table : schema::tableNames()) {
                        if (!present.contains(table.toLower()))
                            missing << table;
                    }
                    if (result.ok() && missing.size() == schema::tableNames().size())
                        result = fail(SessionFileProblem::NotSessionFile);
                    else if (result.ok() && !missing.isEmpty())
                        result = fail(SessionFileProblem::MissingTables,
                                      missing.join(QStringLiteral(", ")));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace tallowby
