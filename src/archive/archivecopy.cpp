/*
 * Names archive copies of session files and makes them. The name helpers build a "Fall 2026.mdb"
 * style name, check a name a user typed, and find the next numbered name that is free.
 * archiveSessionFile makes the Archive folder when it is missing and copies through
 * copySessionFileTo without replacing any file. It maps the copy's byte progress onto the
 * thousandths of ArchiveProgress and turns the way the copy ended into a message, taking away a
 * folder it made itself when the copy does not end Done.
 */
#include "archive/archivecopy.h"

#include "data/sessionfile.h"
#include "maintenance/backup.h"
#include "season/csvexport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tallowby {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString kSuffix = QStringLiteral(".mdb");

// The bytes copied fill the first 800 of the 1000 thousandths, and the check of the copy fills the
// other 200.
constexpr qint64 kWholeWay = ArchiveProgress::kWhole;
constexpr qint64 kCopyShare = ArchiveProgress::kCopied;

// Longer names are refused by some file systems, and no session needs them.
constexpr int kLongestName = 120;

} // namespace

QString archiveFolderName() {
    return QStringLiteral("Archive");
}

QString archiveFolderOf(const QString& leagueFolder) {
    return QDir(leagueFolder).filePath(archiveFolderName());
}

QString archiveFileName(SessionId session, int year) {
    return QStringLiteral("%1 %2%3").arg(season::sessionShortName(session)).arg(year).arg(kSuffix);
}

// For 2026 the years 1950 through 2027 are allowed, both ends included.
YearBounds archiveYearBounds(int thisYear) {
    return {1950, thisYear + 1};
}

std::optional<int> parseArchiveYear(const QString& typed, int thisYear) {
    bool ok = false;
    // Whitespace around the number is dropped: " 2027 " reads as 2027 and is accepted for 2026,
    // while "2028" or "20x6" gives nothing.
    const int year = typed.trimmed().toInt(&ok);
    const YearBounds bounds = archiveYearBounds(thisYear);
    if (!ok || year < bounds.minimum || year > bounds.maximum)
        return std::nullopt;
    return year;
}

QString archiveNameFromTyped(const QString& typed, QString* problem) {
    QString name = typed.trimmed();
    // The suffix is added before the checks, so the length limit counts it. "Fall 2026" becomes
    // "Fall 2026.mdb", and "x.MDB" keeps the suffix as it was typed.
    if (!name.endsWith(kSuffix, Qt::CaseInsensitive))
        name += kSuffix;
    // A name of ".mdb" alone, or spaces before the suffix, leaves an empty base and is refused as
    // empty.
    const QString base = name.chopped(kSuffix.size()).trimmed();
    // Only the first check that fails gives its reason; the later checks are not looked at.
    QString why;
    if (base.isEmpty())
        why = QStringLiteral("The name is empty.");
    else if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        why = QStringLiteral("A name of a file in the archive folder cannot hold \"/\" or \"\\\".");
    else if (name.startsWith(QLatin1Char('.')))
        why = QStringLiteral("A name beginning with \".\" would hide the file.");
    else if (std::any_of(name.begin(), name.end(),
                         [](QChar c) { return c.category() == QChar::Other_Control; }))
        why = QStringLiteral("The name holds a character that cannot be typed.");
    else if (name.size() > kLongestName)
        why = QStringLiteral("The name is longer than %1 characters.").arg(kLongestName);
    if (!why.isEmpty()) {
        // problem may be null, and then the caller sees only the empty name.
        if (problem)
            *problem = why;
        return {};
    }
    return name;
}

QString freeArchiveName(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString base = fileName.endsWith(kSuffix, Qt::CaseInsensitive)
                             ? fileName.chopped(kSuffix.size())
                             : fileName;
    // Counting starts at 2 because the plain name is the one already taken. The loop has no bound
    // and ends at the first free name: with "Fall 2026 (2).mdb" present it gives "Fall 2026
    // (3).mdb".
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(kSuffix);
        const QString path = dir.filePath(name);
        // A dangling link makes exists() false, so the isSymLink test keeps such a name from being
        // given out.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return name;
    }
}

ArchiveResult archiveSessionFile(const QString& sessionFile, const QString& leagueFolder,
                                 const QString& fileName, const CopyProgress& progress) {
    // The path is made absolute so that every message names the folder in full.
    const QString folder = QDir(archiveFolderOf(leagueFolder)).absolutePath();
    ArchiveResult result;
    // The path is set before any failure, so a failed result still names the path that was meant.
    result.path = QDir(folder).filePath(fileName);
    const QFileInfo session(sessionFile);
    auto failed = [&](const QString& reason) {
        result.message = QStringLiteral("The session file \"%1\" could not be archived as \"%2\" "
                                        "in the folder \"%3\". %4")
                             .arg(session.fileName(), fileName, native(folder), reason);
        return result;
    };

    // A dangling link still counts as present here, and the copy is left to report on it.
    if (!session.exists() && !session.isSymLink())
        return failed(QStringLiteral("The session file is no longer in the folder \"%1\". "
                                     "Nothing was written.")
                          .arg(native(session.absolutePath())));
    const QFileInfo archive(folder);
    bool made = false;
    if (!archive.isDir()) {
        if (archive.exists() || archive.isSymLink())
            return failed(
                QStringLiteral("\"%1\" is not a folder. Nothing was written.").arg(native(folder)));
        if (!QDir(leagueFolder).mkdir(archiveFolderName()))
            return failed(QStringLiteral("The folder could not be made in \"%1\". Nothing was "
                                         "written.")
                              .arg(native(leagueFolder)));
        // made records that this call created the folder, so a failed copy takes it away again.
        made = true;
    }

    CopyWay way;
    // With keepExisting an existing file of that name is left as it is, and the copy ends
    // DestinationTaken.
    way.keepExisting = true;
    if (progress) {
        way.progress = [&progress](qint64 done, qint64 total) {
            // Example: with 3 MB of 4 MB copied this reports 3*800/4 = 600 of 1000. A total of 0
            // reports 0, so nothing is divided by zero.
            return progress(total > 0 ? done * kCopyShare / total : 0, kWholeWay);
        };
        // The last report comes once the check has passed, and its answer can still stop the copy.
        way.checked = [&progress] { return progress(kWholeWay, kWholeWay); };
    }
    // The copy writes how it ended straight into the result, and the switch below reads it.
    way.end = &result.end;
    // Reading every row of the copy as a backup is read took five times as long as the copy;
    // an archived file is an untrusted session file, checked whole whenever it is read.
    const Status s = copySessionFileTo(sessionFile, result.path, way, CopyCheck::SameBytes);
    if (s) {
        result.end = CopyEnd::Done;
        result.message = QStringLiteral("The session file \"%1\" was archived as \"%2\" in the "
                                        "folder \"%3\".")
                             .arg(session.fileName(), fileName, native(folder));
        return result;
    }
    // A failure that left the end at Done is reported as Failed, so a result is never Done with a
    // failure message.
    if (result.end == CopyEnd::Done)
        result.end = CopyEnd::Failed;
    if (made)
        (void)QDir(leagueFolder).rmdir(archiveFolderName());
    switch (result.end) {
    case CopyEnd::DestinationTaken:
        return failed(QStringLiteral("A file of that name is there already, and it was left as "
                                     "it is."));
    case CopyEnd::Stopped:
        return failed(QStringLiteral("The copy was stopped; nothing was written."));
    default:
        // Any other end passes on the copy's own error text.
        return failed(s.error() + QStringLiteral(" Nothing was written."));
    }
}

} // namespace tallowby
