// Reads an old file in a child process with limits on its time, memory and output: the reading
// library can crash or loop on a damaged file.
#include "oldfile.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tallowby::tool {

#if defined(Q_OS_UNIX) && defined(TALLOWBY_WITH_MDBTOOLS)

namespace {

// The layout is the ok flag, the error text, leftBehind and the table count, then for each table
// its name, columns, row count and rows. deserialize must read the same fields in the same order
// and with the same types.
QByteArray serialized(const Status& status, const OldFileContents& contents) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << status.ok() << status.error() << contents.leftBehind
        << static_cast<quint32>(contents.tables.size());
    for (const TableRows& t : contents.tables) {
        out << t.name << t.columns << static_cast<quint64>(t.rows.size());
        for (const QVariantList& row : t.rows)
            out << row;
    }
    return bytes;
}

// Reading stops at the first stream error. A stream error or any bytes left over returns false, so
// the output of a child cut off mid-write is rejected instead of being taken as fewer rows.
bool deserialize(const QByteArray& bytes, Status* status, OldFileContents* contents) {
    QDataStream in(bytes);
    bool ok = false;
    QString error;
    quint32 tables = 0;
    in >> ok >> error >> contents->leftBehind >> tables;
    for (quint32 i = 0; i < tables && in.status() == QDataStream::Ok; ++i) {
        TableRows t;
        quint64 rows = 0;
        in >> t.name >> t.columns >> rows;
        for (quint64 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
            QVariantList row;
            in >> row;
            t.rows.push_back(std::move(row));
        }
        contents->tables.push_back(std::move(t));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *status = ok ? Status() : Status::failure(error);
    return true;
}

// The limits of the process that reads an old file. The reading library can crash or loop on a
// damaged file, filling memory and the terminal with complaints as it goes; no real session
// file comes near any of these.
constexpr int kReadSeconds = 30;
// For example, a file of 10,000,000 bytes may use 268,435,456 + 160,000,000 bytes of address space
// beyond what the child already uses, and may send at most 67,108,864 + 320,000,000 bytes of data.
constexpr qint64 kMemoryBase = 256LL * 1024 * 1024;
constexpr qint64 kMemoryPerFileByte = 16;
// Complaints totalling more than 1 MiB end the read, since a reader that only prints errors is
// treated as stuck.
constexpr qint64 kComplaintBytes = 1024 * 1024;
constexpr qint64 kDataBase = 64LL * 1024 * 1024;
constexpr qint64 kDataPerFileByte = 32;

#if defined(__SANITIZE_ADDRESS__)
#define TALLOWBY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWBY_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef TALLOWBY_ADDRESS_SANITIZER
// The first field of statm is the total program size in pages; multiplied by the page size it
// gives bytes. It returns 0 when statm cannot be read, and the caller then sets no memory limit.
qint64 addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}
#endif

// Standard input comes from /dev/null, and standard output and error go into the complaint pipe,
// so the library's messages reach the parent instead of the terminal. After the limits are set,
// the file is read and the serialized result is sent down the data pipe. _exit skips the exit
// handlers and stream flushes of this forked copy; a failed write ends with 3.
[[noreturn]] void readInChild(const QString& path, int dataFd, int complaintFd, qint64 fileSize) {
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, 0);
    ::dup2(complaintFd, 1);
    ::dup2(complaintFd, 2);
    // The soft CPU limit sends SIGXCPU after 30 seconds of CPU time, and the hard limit one second
    // later ends the process.
    const rlimit cpu{kReadSeconds, kReadSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlimit noFiles{0, 0}; // it only reads; nothing it does may write a file
    ::setrlimit(RLIMIT_FSIZE, &noFiles);
    ::setrlimit(RLIMIT_CORE, &noFiles);
#ifndef TALLOWBY_ADDRESS_SANITIZER
    // The sanitizer reserves vast address space up front, so under it only time bounds memory.
    if (const qint64 inUse = addressSpaceInUse(); inUse > 0) {
        // The limit sits on top of the address space already in use, because the forked child
        // starts with all of the parent's mappings.
        const auto limit = static_cast<rlim_t>(inUse + kMemoryBase + kMemoryPerFileByte * fileSize);
        const rlimit memory{limit, limit};
        ::setrlimit(RLIMIT_AS, &memory);
    }
#else
    Q_UNUSED(fileSize);
#endif
    OldFileContents contents;
    const Status status = readOldFile(path, &contents);
    const QByteArray bytes = serialized(status, contents);
    qint64 done = 0;
    // A pipe write may take only part of the bytes, and it blocks until the parent reads, which
    // the parent does at the same time in its poll loop.
    while (done < bytes.size()) {
        const ssize_t put =
            ::write(dataFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put <= 0)
            ::_exit(3);
        done += put;
    }
    ::_exit(0);
}

} // namespace

// When a pipe or the fork cannot be made, the file is read in this process without the limits.
Status readOldFileGuarded(const QString& path, OldFileContents* out) {
    const qint64 fileSize = QFileInfo(path).size();
    int data[2] = {-1, -1};
    int complaints[2] = {-1, -1};
    if (::pipe(data) != 0 || ::pipe(complaints) != 0)
        return readOldFile(path, out);
    // Flushing first keeps output still buffered in the parent out of the child's copy, where the
    // library's next flush would send it into the complaint pipe.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        for (int fd : {data[0], data[1], complaints[0], complaints[1]})
            ::close(fd);
        return readOldFile(path, out);
    }
    if (child == 0) {
        ::close(data[0]);
        ::close(complaints[0]);
        readInChild(path, data[1], complaints[1], fileSize);
    }
    ::close(data[1]);
    ::close(complaints[1]);

    // Records which of the parent's limits ended the reading, if any.
    enum class Stop { None, Time, Complaints, Data };
    Stop stop = Stop::None;
    QByteArray bytes;
    QByteArray complaintsSeen; // the start of them, enough to tell what went wrong
    qint64 complained = 0;
    const qint64 dataLimit = kDataBase + kDataPerFileByte * fileSize;
    QElapsedTimer clock;
    clock.start();
    pollfd fds[2] = {{data[0], POLLIN, 0}, {complaints[0], POLLIN, 0}};
    // Counts the pipes still open. Each one closes when a read returns end of file or an error,
    // which happens once the child has exited or closed its end.
    int open = 2;
    char buffer[64 * 1024];
    while (open > 0 && stop == Stop::None) {
        // This wall-clock limit uses the same number of seconds as the CPU limit and also covers a
        // child that blocks or sleeps, which uses no CPU time.
        const qint64 left = kReadSeconds * 1000LL - clock.elapsed();
        if (left <= 0) {
            stop = Stop::Time;
            break;
        }
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        // An interrupted poll simply goes round the loop again.
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            // A pipe whose write end has closed reports as ready and then reads 0 bytes, which
            // closes it here.
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 0) {
                bytes.append(buffer, got);
                // More data than the limit allows for a file of this size stops the read at once.
                if (bytes.size() > dataLimit)
                    stop = Stop::Data;
            } else {
                // Only the first 64 KiB of complaints is kept to be searched, but every byte
                // counts towards the limit.
                if (complaintsSeen.size() < 64 * 1024)
                    complaintsSeen.append(buffer, got);
                if ((complained += got) > kComplaintBytes)
                    stop = Stop::Complaints;
            }
        }
    }
    // The child is killed only when one of the limits stopped the reading; otherwise both pipes
    // are closed and the child is simply waited for.
    if (stop != Stop::None)
        ::kill(child, SIGKILL);
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0)
            ::close(fd.fd);
    }
    int status = 0;
    // Waiting reaps the child, so no zombie process is left; an interrupted wait is retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    // Whatever else went wrong, pages past the end of the file say why: it was cut short. A file
    // that is otherwise read in full then would lose rows without a word.
    if (complaintsSeen.contains("beyond EOF") || complaintsSeen.contains("didn't get a full page"))
        return damaged(path, QStringLiteral("the file is cut short."));
    // After the cut-short check, the parent's own limits are reported first, then death by a
    // signal, then a bad exit code or undecodable data.
    switch (stop) {
    case Stop::Time:
        return damaged(
            path, QStringLiteral("reading it did not end within %1 seconds.").arg(kReadSeconds));
    case Stop::Complaints:
        return damaged(path, QStringLiteral("reading it gives nothing but errors."));
    case Stop::Data:
        return damaged(path, QStringLiteral("reading it gives more data than the file holds."));
    case Stop::None:
        break;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // SIGXCPU comes from the soft CPU limit and SIGKILL from the hard one, so both are worded
        // as a read that ran out of time.
        if (signal == SIGXCPU || signal == SIGKILL)
            return damaged(
                path,
                QStringLiteral("reading it did not end within %1 seconds.").arg(kReadSeconds));
        return damaged(path, QStringLiteral("its contents make the reader of the Access format "
                                            "fail (it stopped with signal %1).")
                                 .arg(signal));
    }
    Status result;
    // This covers a non-zero exit, such as 3 after a failed write, and bytes that do not decode to
    // the end.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !deserialize(bytes, &result, out))
        return damaged(path, QStringLiteral("reading it failed part-way."));
    return result;
}

#else

// Without the Unix fork path and the old-file reader, the file is read directly with no limits.
Status readOldFileGuarded(const QString& path, OldFileContents* out) {
    return readOldFile(path, out);
}

#endif

} // namespace tallowby::tool
