// The import command: brings session files of the older Access format over to this version's.
#include "commands.h"
#include "interrupt.h"
#include "oldfile.h"
#include "sessionwriter.h"

#include "archive/archivecopy.h"
#include "catalogue/catalogue.h"
#include "data/sessionfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

namespace tallowby::tool {

namespace {

// A name beside the destination for the file while it is written.
QString temporaryBeside(const QString& destination) {
    // The name looks like ".SummerSession.mdb.<8 hex digits>.tmp" and lies in the destination's
    // folder, so the final rename stays within one file system.
    const QFileInfo target(destination);
    return target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
}

// Whether the open file could be locked for this process alone, which it then holds until the
// file is closed. An import holds its temporary file so while it writes it.
bool lockAlone(QFile& file) {
#ifdef Q_OS_UNIX
    // The exclusive lock is non-blocking, so it fails at once when another process holds the file;
    // it lasts as long as this descriptor stays open.
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
#else
    Q_UNUSED(file);
    // Where there is no lock to take, the file counts as free.
    return true;
#endif
}

// An import that was killed leaves its temporary file beside the destination, with the engine's
// journal of it, hidden by the dot in front; nothing would ever remove them. Those of an import
// still running stay: it holds its file locked.
void removeLeftoverTemporaries(const QString& destination) {
    const QFileInfo target(destination);
    const QDir folder = target.absoluteDir();
    // The file name is escaped so that its dots match literally; the pattern fits exactly the
    // names temporaryBeside makes for this destination.
    const QRegularExpression ours(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.tmp$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    // Hidden must be listed for the names to show up at all, since they begin with a dot.
    const QStringList hidden = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    auto removed = [&](const QString& name) {
        printLine(QStringLiteral("Removed \"%1\", left behind by an import that was stopped.")
                      .arg(shown(folder.filePath(name))));
    };
    for (const QString& name : hidden) {
        if (!ours.match(name).hasMatch())
            continue;
        QFile file(folder.filePath(name));
        // A file that another running import holds locked cannot be locked here and is left alone.
        // This file's lock is released when it is closed at the end of the pass.
        if (file.open(QIODevice::ReadOnly) && lockAlone(file) &&
            QFile::remove(folder.filePath(name)))
            removed(name);
    }
    // Second pass, for the engine's side files. The name is split at its last '-':
    // ".X.mdb.0a1b2c3d.tmp-wal" gives the base ".X.mdb.0a1b2c3d.tmp" and the side "-wal". A side
    // file goes only when its base is one of ours and no longer exists.
    for (const QString& name : hidden) {
        // When there is no dash, lastIndexOf gives -1; the dash > 0 test below then rejects the
        // name.
        const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
        const QString base = name.left(dash);
        const QString side = name.mid(dash);
        if (dash > 0 && ours.match(base).hasMatch() && !folder.exists(base) &&
            (side == QLatin1String("-journal") || side == QLatin1String("-wal") ||
             side == QLatin1String("-shm")) &&
            QFile::remove(folder.filePath(name)))
            removed(name);
    }
}

// Converts into a temporary file beside destination; its path is returned in temp. held keeps
// the file open, and locked, until the caller has put it in place.
Status convertToTemporary(const QString& oldPath, const QString& destination, QString* temp,
                          QStringList* leftBehind, QFile* held) {
    // The old file is read through the guarded reader first, so a damaged file fails before any
    // temporary file exists.
    OldFileContents contents;
    if (Status st = readOldFileGuarded(oldPath, &contents); !st)
        return st;
    *leftBehind = contents.leftBehind;
    *temp = temporaryBeside(destination);
    // The engine words a refusal of the system vaguely ("unable to open database file"); a file
    // made first tells the system's own reason. Held locked, it is not taken for a left-over
    // one by another import.
    held->setFileName(*temp);
    // NewOnly refuses a name that already exists, so a clash with another temporary file fails
    // instead of overwriting it.
    if (!held->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return Status::failure(QStringLiteral("\"%1\" could not be written: the system "
                                              "reported \"%2\". Nothing was converted.")
                                   .arg(shown(destination), held->errorString()));
    }
#ifdef Q_OS_UNIX
    (void)lockAlone(*held);
#else
    // Elsewhere an open file cannot be renamed, and there is no lock to hold.
    held->close();
#endif
    // The session is written into the file already made and locked; on failure the temporary file
    // is removed, so nothing is left behind.
    if (Status st = writeSessionFile(*temp, contents); !st) {
        QFile::remove(*temp);
        return Status::failure(QStringLiteral("\"%1\" could not be written: the system "
                                              "reported \"%2\". Nothing was converted.")
                                   .arg(shown(destination), st.error()));
    }
    // On success held stays open, and on Unix locked, until the caller's QFile is destroyed after
    // the rename.
    return {};
}

void noteLeftBehind(const QString& oldPath, const QStringList& tables) {
    // Nothing is printed when every table of the old file was brought over.
    if (!tables.isEmpty())
        printLine(QStringLiteral("Note: the tables %1 of \"%2\" are not part of a session file "
                                 "and were not brought over.")
                      .arg(tables.join(QStringLiteral(", ")), shown(oldPath)));
}

// Why a file that is not in the Access format cannot be converted; empty for one that is.
QString notAccessFormat(const QString& path) {
    // Only the AccessFormat outcome lets a conversion go ahead; every other outcome becomes a
    // message.
    const SessionFileCheck head = checkSessionFileHeader(path);
    switch (head.problem) {
    case SessionFileProblem::AccessFormat:
        return {};
    case SessionFileProblem::None:
        return QStringLiteral("\"%1\" is already a session file of this version; it needs no "
                              "converting.")
            .arg(shown(path));
    case SessionFileProblem::NotFound:
        return QStringLiteral("\"%1\" does not exist.").arg(shown(path));
    case SessionFileProblem::CannotOpen:
    case SessionFileProblem::NotAFile:
        return head.message;
    // Any other problem, such as a file that is in neither format, gets the general refusal.
    default:
        return QStringLiteral("\"%1\" is not in the Access format of earlier versions of "
                              "Tallowby, so it cannot be converted.")
            .arg(shown(path));
    }
}

// Used whenever an interrupt was noted during or after the conversion.
QString stoppedMessage(const QString& path) {
    return QStringLiteral("The import was stopped before \"%1\" was written; nothing of it was "
                          "converted.")
        .arg(shown(path));
}

// The order is: clear left-over temporaries, check the format, refuse an existing target, require
// the target's folder, convert, check for an interrupt, then rename. The rename is the only step
// that makes the new file appear, so any earlier failure leaves the target absent.
int importFile(const QString& oldPath, const QString& newPath) {
    removeLeftoverTemporaries(newPath);
    if (const QString why = notAccessFormat(oldPath); !why.isEmpty()) {
        printError(why);
        return 1;
    }
    const QFileInfo target(newPath);
    // isSymLink also catches a dangling link, which exists() reports as missing.
    if (target.exists() || target.isSymLink()) {
        printError(QStringLiteral("\"%1\": a file of that name already exists; it was left as it "
                                  "is. Nothing was converted.")
                       .arg(shown(newPath)));
        return 1;
    }
    if (!target.absoluteDir().exists()) {
        printError(QStringLiteral("\"%1\": the folder does not exist. Nothing was converted.")
                       .arg(shown(target.absolutePath())));
        return 1;
    }
    QString temp;
    QStringList leftBehind;
    QFile held;
    if (Status st = convertToTemporary(oldPath, newPath, &temp, &leftBehind, &held); !st) {
        // Once an interrupt has been noted, the stop message is shown in place of the error it
        // produced.
        printError(interrupted() ? stoppedMessage(newPath) : st.error());
        return 1;
    }
    // A Ctrl+C after the conversion but before the rename still discards the temporary file, so
    // the destination is never created.
    if (interrupted()) {
        QFile::remove(temp);
        printError(stoppedMessage(newPath));
        return 1;
    }
    // QFile::rename does not replace an existing file, so a target that appeared during the
    // conversion is left as it is and the rename fails.
    if (!QFile::rename(temp, newPath)) {
        QFile::remove(temp);
        printError(QStringLiteral("\"%1\" could not be put in place. Nothing was converted.")
                       .arg(shown(newPath)));
        return 1;
    }
    // The note about tables left behind is printed only once the new file is in place.
    noteLeftBehind(oldPath, leftBehind);
    printLine(QStringLiteral("Converted \"%1\" into \"%2\".").arg(shown(oldPath), shown(newPath)));
    return 0;
}

// The original keeps its place's name with ".access" before the extension.
QString keptName(const QString& path) {
    // For example, "SummerSession.mdb" becomes "SummerSession.access.mdb". completeBaseName keeps
    // every suffix but the last, so "a.b.mdb" becomes "a.b.access.mdb".
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral("%1.access.%2").arg(info.completeBaseName(), info.suffix()));
}

// Converts one session file of the folder in place; false when it failed.
bool importInPlace(const QString& path) {
    // A file already in the current format counts as success, which is why running the command
    // again changes nothing.
    const SessionFileCheck head = checkSessionFileHeader(path);
    if (head.problem == SessionFileProblem::None) {
        printLine(QStringLiteral("\"%1\" is already a session file of this version; it was left "
                                 "as it is.")
                      .arg(shown(path)));
        return true;
    }
    if (const QString why = notAccessFormat(path); !why.isEmpty()) {
        printError(why + QStringLiteral(" It was left as it is."));
        return false;
    }
    const QString kept = keptName(path);
    // A taken name for the original is refused before any conversion work is done.
    if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
        printError(QStringLiteral("\"%1\" cannot be converted: the original would be kept as "
                                  "\"%2\", but a file of that name already exists. Nothing was "
                                  "converted.")
                       .arg(shown(path), shown(kept)));
        return false;
    }
    QString temp;
    QStringList leftBehind;
    QFile held;
    // The original's own path is the destination, so the temporary file is made beside the
    // original.
    if (Status st = convertToTemporary(path, path, &temp, &leftBehind, &held); !st) {
        printError(interrupted() ? stoppedMessage(path) : st.error());
        return false;
    }
    if (interrupted()) {
        QFile::remove(temp);
        printError(stoppedMessage(path));
        return false;
    }
    // The original is moved aside first and the new file then takes its name; between the two
    // renames no file has the session's name.
    if (!QFile::rename(path, kept)) {
        QFile::remove(temp);
        printError(QStringLiteral("\"%1\" could not be renamed to \"%2\". Nothing was converted.")
                       .arg(shown(path), shown(kept)));
        return false;
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        // When the new file cannot take the name, the original is moved back. If that fails too,
        // the message says where the original now is.
        const bool restored = QFile::rename(kept, path);
        printError(restored ? QStringLiteral("\"%1\" could not be put in place. Nothing was "
                                             "converted.")
                                  .arg(shown(path))
                            : QStringLiteral("\"%1\" could not be put in place; the original "
                                             "is in \"%2\".")
                                  .arg(shown(path), shown(kept)));
        return false;
    }
    // The note names the kept file, because that is where the unconverted tables now are.
    noteLeftBehind(kept, leftBehind);
    printLine(QStringLiteral("Converted \"%1\"; the original is kept as \"%2\".")
                  .arg(shown(path), shown(kept)));
    return true;
}

// Each session file present is converted in place, and one failure does not stop the others.
// Left-over temporaries are cleared for every session name, even when its file is missing.
int importFolder(const QString& dir) {
    int failures = 0;
    int found = 0;
    for (const Session& s : kSessions) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(s.fileName));
        removeLeftoverTemporaries(path);
        // A dangling link counts as present, so importInPlace reports on it instead of skipping it
        // silently.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        ++found;
        if (!importInPlace(path))
            ++failures;
    }
    // A folder with none of the session files is an error that lists the names looked for.
    if (found == 0) {
        QStringList names;
        for (const Session& s : kSessions)
            names << QString::fromLatin1(s.fileName);
        printError(QStringLiteral("the folder \"%1\" holds none of the session files %2.")
                       .arg(shown(QDir(dir).absolutePath()), names.join(QStringLiteral(", "))));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

// Converts the folder's old-format session files into new files of its Archive folder, named
// by session and year; the originals and any file already in the archive stay as they are.
int importIntoArchive(const QString& dir, int year) {
    // The files present are gathered first, so the "n of m" progress counts only those.
    QList<const Session*> present;
    for (const Session& s : kSessions) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(s.fileName));
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            present << &s;
    }
    if (present.isEmpty()) {
        QStringList names;
        for (const Session& s : kSessions)
            names << QString::fromLatin1(s.fileName);
        printError(QStringLiteral("the folder \"%1\" holds none of the session files %2.")
                       .arg(shown(QDir(dir).absolutePath()), names.join(QStringLiteral(", "))));
        return 1;
    }
    // The Archive folder is made only when the first file is about to be converted, so a run that
    // skips every file makes no folder.
    const QString folder = archiveFolderOf(dir);
    bool made = false;
    int failures = 0;
    int step = 0;
    for (const Session* s : present) {
        ++step;
        const QString path = QDir(dir).filePath(QString::fromLatin1(s->fileName));
        const QString target = QDir(folder).filePath(archiveFileName(s->id, year));
        // A file already in the current format is skipped with a pointer to the archive command
        // and is not counted as a failure.
        if (checkSessionFileHeader(path).ok()) {
            printLine(QStringLiteral("\"%1\" is already a session file of this version, so it "
                                     "was not converted; 'tallowby-sessions archive' copies it "
                                     "into the archive.")
                          .arg(shown(path)));
            continue;
        }
        if (const QString why = notAccessFormat(path); !why.isEmpty()) {
            printError(why + QStringLiteral(" It was left as it is."));
            ++failures;
            continue;
        }
        // A target name already taken counts as a failure, but the other sessions still go on.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            printError(QStringLiteral("\"%1\": a file of that name already exists; it was left as "
                                      "it is. \"%2\" was not converted.")
                           .arg(shown(target), shown(path)));
            ++failures;
            continue;
        }
        if (!QFileInfo(folder).isDir()) {
            // Something other than a folder under the Archive name, or a mkdir that fails, ends
            // the whole run with 1, because no later file could be written either.
            if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink() ||
                !QDir(dir).mkdir(archiveFolderName())) {
                printError(QStringLiteral("the folder \"%1\" could not be made. Nothing was "
                                          "converted.")
                               .arg(shown(folder)));
                return 1;
            }
            made = true;
        }
        // Interrupts are checked before and after each file, so Ctrl+C stops the run between
        // files; a file being converted is discarded inside importFile.
        if (interrupted())
            break;
        printLine(QStringLiteral("Converting \"%1\" (%2 of %3)...")
                      .arg(shown(path))
                      .arg(step)
                      .arg(present.size()));
        // importFile repeats its own checks and also clears left-over temporaries inside the
        // Archive folder.
        if (importFile(path, target) != 0)
            ++failures;
        if (interrupted())
            break;
    }
    // An Archive folder made for nothing is not left behind.
    if (made)
        (void)QDir(dir).rmdir(archiveFolderName());
    // An interrupt gives exit code 1 even when no file failed.
    return failures == 0 && !interrupted() ? 0 : 1;
}

int runImport(const QStringList& given) {
    // The arguments are copied so that --archive and its year can be removed from the list.
    QStringList args = given;
    // --archive may stand anywhere; its year is always the argument right after it.
    if (const qsizetype at = args.indexOf(QStringLiteral("--archive")); at >= 0) {
        const int thisYear = QDate::currentDate().year();
        const std::optional<int> year = parseArchiveYear(args.value(at + 1), thisYear);
        if (!year) {
            const YearBounds bounds = archiveYearBounds(thisYear);
            printError(QStringLiteral("--archive takes a year from %1 to %2.")
                           .arg(bounds.minimum)
                           .arg(bounds.maximum));
            return 2;
        }
        // Removing the option and its year leaves only the folder, which is then checked alone.
        args.remove(at, 2);
        // The folder must already be a directory here, otherwise this is treated as a usage error
        // with exit code 2.
        if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')) ||
            !QFileInfo(args[0]).isDir()) {
            printError(QStringLiteral("import --archive takes a folder of session files. Run "
                                      "'tallowby-sessions import --help'."));
            return 2;
        }
        // Interrupts are noted on both paths before any file work begins.
        noteInterrupts();
        return importIntoArchive(args[0], *year);
    }
    noteInterrupts();
    // Without --archive, any argument beginning with '-' is refused, including a file name that
    // starts with one.
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) {
            printError(QStringLiteral("unexpected argument '%1'. Run 'tallowby-sessions import "
                                      "--help'.")
                           .arg(a));
            return 2;
        }
    }
    // With two arguments, the first file is converted into the second, which must not exist yet.
    if (args.size() == 2)
        return importFile(args[0], args[1]);
    if (args.size() == 1) {
        if (QFileInfo(args[0]).isDir())
            return importFolder(args[0]);
        // A single argument that is not a folder gives 1 when it is missing and 2 when it exists,
        // as a misuse of the command.
        if (!QFileInfo::exists(args[0])) {
            printError(QStringLiteral("\"%1\" does not exist.").arg(shown(args[0])));
            return 1;
        }
        printError(QStringLiteral("\"%1\" is not a folder. import takes a folder, or an old file "
                                  "and the name of the new one.")
                       .arg(shown(args[0])));
        return 2;
    }
    printError(QStringLiteral("import takes a folder, or an old file and the name of the new "
                              "one. Run 'tallowby-sessions import --help'."));
    return 2;
}

} // namespace

extern const Command kImportCommand{
    "import", "DIR [--archive YEAR] | OLD NEW",
    "Convert session files of the older Access format of earlier versions.",
    "With a folder DIR: converts each of SummerSession.mdb, SpringSession.mdb and\n"
    "FallSession.mdb there that is in the Access format of earlier versions of Tallowby. The\n"
    "original is kept beside it with \".access\" before the extension, for example\n"
    "SummerSession.access.mdb. A file that is already a session file of this version is left\n"
    "as it is, so running the command again changes nothing.\n\n"
    "With --archive YEAR: the converted files go into the folder DIR/Archive (made when\n"
    "missing) as \"<Session> YEAR.mdb\", for example \"Archive/Summer 2019.mdb\", instead of\n"
    "taking the originals' place; the originals are left as they are, and a file already in\n"
    "the archive under that name is never replaced.\n\n"
    "With two files: converts the Access-format session file OLD into a new session file NEW,\n"
    "which must not exist yet; OLD is left as it is.\n\n"
    "Every row of the roster and of the weekly and match tables of the five league nights is\n"
    "brought over as the old file holds it. The new file is written under a temporary name and\n"
    "put in place only when complete; such a hidden temporary file that an import stopped\n"
    "part-way left behind is removed by the next run, which says so. A file that is not a\n"
    "session file, lacks tables or columns, or is damaged is reported and nothing is written\n"
    "for it; the exit code is then 1. Ctrl+C stops the import before its next file is put in\n"
    "place, leaving the files as they were.",
    runImport};

} // namespace tallowby::tool
