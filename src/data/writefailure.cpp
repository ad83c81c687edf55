/*
 * Builds the messages shown when a change to a session file fails, each naming the file and its
 * folder. writeFailureMessage chooses a template by the primary result code. Each template holds
 * %1 for the file's place and %2 for the sentence that nothing changed, and both are filled at the
 * end, followed by the engine's own words. For UNIQUE and NOT NULL failures it names the table and
 * column taken from that text. The other two messages add the file and its folder to the caller's
 * sentence or to a fixed one.
 */
#include "data/writefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace tallowby {

namespace {

// Filled into %2 of every writeFailureMessage template.
const QString kKept = QStringLiteral("Nothing in the file was changed.");

// "UNIQUE constraint failed: WeeklyMon.Opponent" -> "WeeklyMon", "Opponent".
bool constraintColumn(const QString& engineText, QString* table, QString* column) {
    // The table runs up to the first dot and may hold no comma or space; the column runs to the
    // next comma or space. For a constraint over several columns, only the first table and column
    // are captured.
    static const QRegularExpression pattern(
        QStringLiteral(R"(constraint failed: ([^.,\s]+)\.([^,\s]+))"));
    const QRegularExpressionMatch m = pattern.match(engineText);
    if (!m.hasMatch())
        return false;
    *table = m.captured(1);
    *column = m.captured(2);
    return true;
}

} // namespace

QString changedMeanwhileMessage(const QString& what, const QString& path) {
    const QFileInfo file(path);
    return what + QStringLiteral(" Another program, or another window of this one, changed it in "
                                 "the session file \"%1\" in the folder \"%2\". Show the "
                                 "records again to see them as they are now.")
                      .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

QString fileGoneMessage(const QString& path) {
    const QFileInfo info(path);
    return QStringLiteral("The session file \"%1\" is no longer in the folder \"%2\": the file or "
                          "its folder was removed, moved or renamed while the session was open. "
                          "Nothing more was read from it or saved in it. Put the league folder "
                          "back where it was, then choose the session again.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

QString writeFailureMessage(int code, const QString& engineText, const QString& path) {
    const QFileInfo info(path);
    const QString file = info.fileName();
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString where =
        QStringLiteral("the session file \"%1\" in the folder \"%2\"").arg(file, folder);
    QString what;
    // Masking keeps the primary code from an extended one: SQLITE_CONSTRAINT_UNIQUE, 2067, gives
    // 2067 & 0xff = 19, which is SQLITE_CONSTRAINT.
    switch (code & 0xff) {
    case SQLITE_READONLY:
        what = QStringLiteral("The change cannot be saved in %1: the file, its folder or its disk "
                              "is read-only. %2 Make the file writable (or copy the league folder "
                              "to a disk that can be written), then try again.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        what = QStringLiteral("The change cannot be saved in %1 now: another program is using the "
                              "file and keeps it locked. %2 Wait until that program has finished "
                              "or close it, then try again.");
        break;
    case SQLITE_FULL:
        what = QStringLiteral("The change cannot be saved in %1: the disk is full. %2 Make room "
                              "on the disk, then try again.");
        break;
    case SQLITE_MISMATCH:
        what = QStringLiteral("The change cannot be saved in %1: the file keeps only whole numbers "
                              "in a field where text was typed. %2 Correct the field, then save "
                              "again.");
        break;
    case SQLITE_CONSTRAINT: {
        // In the arg calls below, %1 and %2 are put back as themselves while the table and column
        // fill %3 and %4, so the final fill at the end still finds %1 and %2.
        QString table;
        QString column;
        if (engineText.startsWith(QLatin1String("UNIQUE"), Qt::CaseInsensitive) &&
            constraintColumn(engineText, &table, &column))
            what = QStringLiteral("The change cannot be saved in %1: its table %3 allows each %4 "
                                  "only once, and another record already has the %4 typed. %2 "
                                  "Enter another %4, or change the other record first.")
                       .arg(QStringLiteral("%1"), QStringLiteral("%2"), table, column);
        else if (engineText.startsWith(QLatin1String("NOT NULL"), Qt::CaseInsensitive) &&
                 constraintColumn(engineText, &table, &column))
            what = QStringLiteral("The change cannot be saved in %1: its table %3 needs a value "
                                  "in %4 in every record. %2 Fill in %4, then try again.")
                       .arg(QStringLiteral("%1"), QStringLiteral("%2"), table, column);
        else
            what =
                QStringLiteral("The change cannot be saved in %1: the file has a rule of its own "
                               "that refuses it. %2 Change what was typed, then try again.");
        break;
    }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        what = QStringLiteral("The change cannot be saved in %1: the file is damaged. %2 Restore "
                              "the session from a backup.");
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        what = QStringLiteral("The change cannot be saved in %1: the disk could not be written or "
                              "the file can no longer be reached. %2 Check that the disk is "
                              "still there and the league folder was not moved, then save "
                              "again.");
        break;
    default:
        // Codes not listed above land here; engine text that mentions a virtual table gets its own
        // advice.
        if (engineText.contains(QLatin1String("virtual table"), Qt::CaseInsensitive))
            what = QStringLiteral("The change cannot be saved in %1: the table being changed is "
                                  "not an ordinary table of a session file, so its records cannot "
                                  "be changed. %2 Restore the session from a backup or create "
                                  "blank session files.");
        else
            what = QStringLiteral("The change cannot be saved in %1. %2");
        break;
    }
    // The two-argument arg fills %1 and %2 in one pass, so a file or folder name that contains
    // "%2" is left as it is. The engine's text is added through a separate arg on a new string, so
    // any % signs in it are never taken for placeholders.
    return what.arg(where, kKept) +
           QStringLiteral("\n\nThe database engine said:\n%1").arg(engineText);
}

} // namespace tallowby
