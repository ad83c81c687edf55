/*
 * Turns folder arguments into paths that reach them, and into words saying why a path is no
 * folder. On Linux, a name that is not found as given is looked for among the process's raw
 * argument bytes in /proc. When one of those bytes decodes to the name but does not encode back to
 * the same bytes, it is opened as a directory and reached through its descriptor path.
 */
#include "folderargument.h"

#include "data/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tallowby::tool {

namespace {

#ifdef Q_OS_LINUX
// The process's arguments as the bytes it was given.
QList<QByteArray> rawArguments() {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    // The arguments are separated by NUL bytes, and the final NUL leaves an empty last piece,
    // which is dropped.
    QList<QByteArray> args = cmdline.readAll().split('\0');
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}
#endif

} // namespace

QString reachableFolder(const QString& argument) {
    if (QFileInfo::exists(argument))
        return argument;
#ifdef Q_OS_LINUX
    for (const QByteArray& raw : rawArguments()) {
        // A raw argument whose bytes round-trip exactly would already have been found by the plain
        // path, so only names that lost bytes on the way into text are opened.
        if (QFile::decodeName(raw) != argument || QFile::encodeName(argument) == raw)
            continue;
        // The open folder stays open until the tool ends; the system resolves the path through it.
        const int fd = ::open(raw.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            return QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
#endif
    return argument;
}

QString folderProblem(const QString& path, const QString& shownAs) {
    const QString shown = QDir::toNativeSeparators(shownAs);
    const QFileInfo info(path);
    // The order of the tests decides the wording: directory, regular file, another kind named by
    // notAFileKind, and otherwise missing.
    if (info.isDir())
        return {};
    if (info.isFile())
        return QStringLiteral("%1 is a file, not a folder.").arg(shown);
    if (const QString kind = notAFileKind(path); !kind.isEmpty())
        return QStringLiteral("%1 is %2, not a folder.").arg(shown, kind);
    return QStringLiteral("%1: the folder does not exist.").arg(shown);
}

} // namespace tallowby::tool
