#include "maintenance/safecopy.h"

#include "data/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#include <cstdio>

namespace tallowby {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;
// A copy is compared with its file this much at a time.
constexpr qint64 kCompareChunkSize = 256 * 1024;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

// A written file can still sit in the system's cache; a power cut then loses it after the rename.
bool forceToDisk(QFile& file, QString* reason) {
#ifdef Q_OS_WIN
    const bool ok = ::_commit(file.handle()) == 0;
#else
    const bool ok = ::fsync(file.handle()) == 0;
#endif
    if (!ok)
        *reason = systemMessage(errno);
    return ok;
}

// Makes the rename itself durable. Some file systems refuse this; the copy is complete anyway.
void forceFolderToDisk(const QString& folder) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

const QString kTemporaryPrefix = QStringLiteral(".tallowby-copy-");
const QString kTemporarySuffix = QStringLiteral(".tmp");

// A copy that was killed half-way (power cut, killed process) leaves its temporary file behind;
// the next copy into the folder removes it. A copy still being written holds a lock on its file
// (on Windows the open file cannot be removed), so a copy running beside this one keeps its file.
void removeLeftoverCopies(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({kTemporaryPrefix + QLatin1Char('*') + kTemporarySuffix},
                      QDir::Files | QDir::Hidden | QDir::System);
    // What the engine leaves beside a killed copy it was writing goes once its copy is gone.
    const QStringList sideFiles = dir.entryList(
        {kTemporaryPrefix + QLatin1Char('*') + kTemporarySuffix + QStringLiteral("-*")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
#ifdef Q_OS_WIN
        QFile::remove(path);
#else
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            (void)::unlink(QFile::encodeName(path).constData());
        ::close(fd);
#endif
    }
    for (const QString& name : sideFiles) {
        const QString base =
            name.left(name.lastIndexOf(kTemporarySuffix) + kTemporarySuffix.size());
        if (!dir.exists(base))
            QFile::remove(dir.filePath(name));
    }
}

// Marks the temporary file as being written, for removeLeftoverCopies() of other copies.
void lockWhileWriting(QFile& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
#else
    (void)::flock(file.handle(), LOCK_EX | LOCK_NB);
#endif
}

class TemporaryCopy {
public:
    explicit TemporaryCopy(const QString& folder)
        : file_(QDir(folder).filePath(
              kTemporaryPrefix + QUuid::createUuid().toString(QUuid::Id128) + kTemporarySuffix)) {}
    ~TemporaryCopy() {
        if (!kept_) {
            file_.close();
            QFile::remove(file_.fileName());
        }
    }
    QFile& file() { return file_; }
    void keep() { kept_ = true; }

private:
    QFile file_;
    bool kept_ = false;
};

// Puts the finished copy in place only where no file is: 0, EEXIST when a file is there
// (appeared meanwhile), or the system's reason otherwise.
int renameKeepingExisting(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
#ifdef Q_OS_WIN
    return QFile::rename(from, to) ? 0 : (QFileInfo::exists(to) ? EEXIST : EIO);
#else
    // A file system without that rename: a hard link is made only where no name is.
    if (::link(a.constData(), b.constData()) != 0)
        return errno;
    (void)::unlink(a.constData());
    return 0;
#endif
}

} // namespace

Status takenStatus(const QString& destination) {
    const QFileInfo info(destination);
    return Status::failure(
        QStringLiteral("The folder \"%1\" already holds a file named \"%2\"; it was left as it is.")
            .arg(native(info.absolutePath()), info.fileName()));
}

Status stoppedStatus(const QString& destination) {
    return Status::failure(QStringLiteral("The copy to \"%1\" was stopped; nothing was written.")
                               .arg(native(destination)));
}

Status writeFileReplacing(const QString& destination, const FillCopy& fill,
                          const CheckCopy& check) {
    return writeFileTo(destination, fill, CopyWay{}, check);
}

Status writeFileTo(const QString& destination, const FillCopy& fill, const CopyWay& way,
                   const CheckCopy& check) {
    CopyEnd ignored = CopyEnd::Done;
    CopyEnd& end = way.end ? *way.end : ignored;
    end = CopyEnd::Failed;
    if (way.keepExisting &&
        (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())) {
        end = CopyEnd::DestinationTaken;
        return takenStatus(destination);
    }
    // The file at the end of a chain of links gets the copy; the links stay. A chain that leads
    // nowhere is refused, for where it was meant to lead is anyone's guess.
    const QString target = finalTarget(destination);
    if (const QString kind = notAFileKind(destination); !kind.isEmpty())
        return Status::failure(QStringLiteral("\"%1\" is %2, not a file; it was left as it is.")
                                   .arg(native(destination), kind));
    if (const QString kind = notAFileKind(target); !kind.isEmpty())
        return Status::failure(QStringLiteral("\"%1\" is %2, not a file; it was left as it is.")
                                   .arg(native(target), kind));
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (const QString why = whyNotSeen(folder); !why.isEmpty())
            return Status::failure(
                QStringLiteral("The folder \"%1\" cannot be reached: %2").arg(native(folder), why));
        return Status::failure(
            QStringLiteral("The folder \"%1\" does not exist.").arg(native(folder)));
    }

    removeLeftoverCopies(folder);
    TemporaryCopy temp(folder);
    QFile& out = temp.file();
    // Unbuffered, so that a full disk shows at the write that hit it rather than at some later
    // flush.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return Status::failure(QStringLiteral("No file can be written in the folder \"%1\": %2")
                                   .arg(native(folder), out.errorString()));
    lockWhileWriting(out);
    auto writeFailure = [&](const QString& reason) {
        return Status::failure(
            QStringLiteral("Writing \"%1\" failed: %2").arg(native(target), reason));
    };

    qint64 expected = -1;
    if (Status s = fill(out, target, &expected); !s) {
        if (way.end && *way.end == CopyEnd::Stopped)
            end = CopyEnd::Stopped;
        else
            end = CopyEnd::Failed;
        return s;
    }
    if (!out.flush())
        return writeFailure(out.errorString());
    if (QString reason; !forceToDisk(out, &reason))
        return writeFailure(reason);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return writeFailure(out.errorString());
    if (expected >= 0 && QFileInfo(out.fileName()).size() != expected)
        return writeFailure(QStringLiteral("the disk took only part of the file."));
    if (check) {
        if (Status s = check(out.fileName()); !s)
            return s;
    }
    if (way.checked && !way.checked()) {
        end = CopyEnd::Stopped;
        return stoppedStatus(target);
    }

    if (way.keepExisting) {
        const int error = renameKeepingExisting(out.fileName(), targetInfo.absoluteFilePath());
        if (error == EEXIST) {
            end = CopyEnd::DestinationTaken;
            return takenStatus(destination);
        }
        if (error != 0)
            return writeFailure(systemMessage(error));
        temp.keep();
        forceFolderToDisk(folder);
        end = CopyEnd::Done;
        return {};
    }

    if (targetInfo.exists())
        (void)out.setPermissions(targetInfo.permissions());

    std::error_code error;
    std::filesystem::rename(QFileInfo(out.fileName()).filesystemAbsoluteFilePath(),
                            targetInfo.filesystemAbsoluteFilePath(), error);
    if (error)
        return writeFailure(QString::fromLocal8Bit(error.message()));
    temp.keep();
    forceFolderToDisk(folder);
    end = CopyEnd::Done;
    return {};
}

Status copyFileReplacing(const QString& source, const QString& destination,
                         const CheckCopy& check) {
    return copyFileTo(source, destination, CopyWay{}, check);
}

Status copyFileTo(const QString& source, const QString& destination, const CopyWay& way,
                  const CheckCopy& check) {
    if (way.end)
        *way.end = CopyEnd::Failed;
    if (const QString kind = notAFileKind(source); !kind.isEmpty())
        return Status::failure(
            QStringLiteral("\"%1\" is %2, not a file.").arg(native(source), kind));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("The file \"%1\" cannot be read: %2")
                                   .arg(native(source), in.errorString()));

    const qint64 size = in.size();
    auto bytes = [&](QFile& out, const QString& target, qint64* expectedSize) -> Status {
        QByteArray chunk(kChunkSize, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const qint64 got = in.read(chunk.data(), kChunkSize);
            if (got < 0)
                return Status::failure(QStringLiteral("The file \"%1\" cannot be read: %2")
                                           .arg(native(source), in.errorString()));
            if (got == 0)
                break;
            qint64 done = 0;
            while (done < got) {
                const qint64 put = out.write(chunk.constData() + done, got - done);
                if (put <= 0)
                    return Status::failure(
                        QStringLiteral("Writing \"%1\" failed: %2")
                            .arg(native(target),
                                 out.error() != QFileDevice::NoError
                                     ? out.errorString()
                                     : QStringLiteral("the disk took only part of the file.")));
                done += put;
            }
            total += got;
            if (way.progress && !way.progress(total, size)) {
                if (way.end)
                    *way.end = CopyEnd::Stopped;
                return stoppedStatus(target);
            }
        }
        *expectedSize = total;
        return {};
    };
    if (!way.readBack)
        return writeFileTo(destination, bytes, way, check);
    // Read through the handle the copy was made by: closing another handle of the file would
    // drop every lock this process holds on it, and a caller's lock keeps it as it was copied.
    const auto sameBytes = [&](const QString& temporary) -> Status {
        const auto failed = [&](const QString& reason) {
            return Status::failure(
                QStringLiteral("The copy of \"%1\" did not pass its check, so nothing was "
                               "replaced: %2")
                    .arg(native(source), reason));
        };
        QFile copy(temporary);
        if (!copy.open(QIODevice::ReadOnly) || !in.seek(0))
            return failed(copy.isOpen() ? in.errorString() : copy.errorString());
        if (copy.size() != in.size())
            return failed(QStringLiteral("it is not as long as the file."));
        QByteArray original(kCompareChunkSize, Qt::Uninitialized);
        QByteArray written(kCompareChunkSize, Qt::Uninitialized);
        for (;;) {
            const qint64 a = in.read(original.data(), kCompareChunkSize);
            const qint64 b = copy.read(written.data(), kCompareChunkSize);
            if (a < 0 || b < 0)
                return failed(a < 0 ? in.errorString() : copy.errorString());
            if (a != b || std::memcmp(original.constData(), written.constData(), size_t(a)) != 0)
                return failed(QStringLiteral("it does not read back as the file it was copied "
                                             "from."));
            if (a == 0)
                break;
        }
        return check ? check(temporary) : Status{};
    };
    return writeFileTo(destination, bytes, way, sameBytes);
}

} // namespace tallowby
