// The import command: brings session files of the older Access format over to this version's.
#include "commands.h"

#include "catalogue/catalogue.h"
#include "data/schema.h"
#include "data/sessionfile.h"
#include "data/status.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#ifdef TALLOWBY_WITH_MDBTOOLS
#include <mdbtools.h>
#endif

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tallowby::tool {

namespace {

// The rows of one table of a session file, values in the order of the table's columns.
struct TableRows {
    QString name;
    QStringList columns;
    std::vector<QVariantList> rows;
};

struct OldFileContents {
    std::vector<TableRows> tables; // in the order the schema lists them
    QStringList leftBehind;        // tables of the old file that a session file has no place for
};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QStringList columnsOf(const QString& table) {
    if (table == QLatin1String("Players"))
        return schema::rosterColumns();
    for (const LeagueNight& n : kNights) {
        if (table == QLatin1String(n.weeklyTable))
            return schema::weeklyColumns();
        if (table == QLatin1String(n.matchTable))
            return schema::matchColumns();
    }
    return {};
}

Status damaged(const QString& path, const QString& why) {
    return Status::failure(
        QStringLiteral("\"%1\" is damaged: %2 Nothing was converted.").arg(shown(path), why));
}

Status incomplete(const QString& path, const QString& why) {
    return Status::failure(
        QStringLiteral("\"%1\" is not a complete session file: %2 Nothing was converted.")
            .arg(shown(path), why));
}

#ifdef TALLOWBY_WITH_MDBTOOLS

// mdbtools writes numbers through the C library, which follows LC_NUMERIC; they are read back
// with "." as the decimal point, so the C locale holds while a file is read.
class CNumericLocale {
public:
    CNumericLocale() {
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr))
            saved_ = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string saved_;
};

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Large enough for any text the old program could store; a value that fills it was cut.
constexpr int kBindSize = 256 * 1024;

enum class Kind { Text, Number, Unsupported };

Kind kindOf(int columnType) {
    switch (columnType) {
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_DATETIME:
    case MDB_REPID:
        return Kind::Text;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return Kind::Number;
    default:
        return Kind::Unsupported;
    }
}

// An empty text and a missing value both become no value, as the program treats them alike.
QVariant valueOf(const char* text, int length, Kind kind) {
    if (length <= 0)
        return {};
    const QByteArray bytes(text, length);
    if (kind == Kind::Number) {
        bool ok = false;
        if (const qlonglong whole = bytes.toLongLong(&ok); ok)
            return whole;
        if (const double real = bytes.toDouble(&ok); ok)
            return real;
    }
    return QString::fromUtf8(bytes);
}

// Whether the table's map of its pages names a page past the end of the file. The library reads
// such a page as the end of the rows, so a file cut short would lose rows without a word. Only
// the map is kept in place (type 0: a start page and one bit per page after it) or on pages of
// its own (type 1: their page numbers), which must then lie inside the file.
bool mapReachesPastEnd(const MdbTableDef& table, qint64 pages) {
    const unsigned char* map = table.usage_map;
    if (!map || table.map_sz < 5 || map[0] > 1)
        return false;
    auto numberAt = [&](size_t at) {
        return static_cast<qint64>(map[at]) | static_cast<qint64>(map[at + 1]) << 8 |
               static_cast<qint64>(map[at + 2]) << 16 | static_cast<qint64>(map[at + 3]) << 24;
    };
    if (map[0] == 1) {
        for (size_t at = 1; at + 4 <= table.map_sz; at += 4) {
            if (numberAt(at) >= pages)
                return true;
        }
        return false;
    }
    const qint64 start = numberAt(1);
    for (size_t byte = 5; byte < table.map_sz; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((map[byte] & (1 << bit)) &&
                start + static_cast<qint64>(byte - 5) * 8 + bit >= pages)
                return true;
        }
    }
    return false;
}

// Whether the row that holds a table's map of pages lies past the end of the file; the library
// then reads the map as empty, which looks like a table without rows.
bool mapPagePastEnd(const QString& path, MdbHandle* mdb, qint64 definitionPage, qint64 pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        !file.seek(definitionPage * mdb->fmt->pg_size + mdb->fmt->tab_usage_map_offset))
        return false;
    const QByteArray place = file.read(4); // the row's number, then its page in three bytes
    if (place.size() != 4)
        return false;
    const qint64 page = static_cast<quint8>(place[1]) | static_cast<quint8>(place[2]) << 8 |
                        static_cast<qint64>(static_cast<quint8>(place[3])) << 16;
    return page >= pages;
}

Status readTable(const QString& path, MdbCatalogEntry* entry, TableRows* out) {
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return damaged(path, QStringLiteral("the table %1 cannot be read.").arg(out->name));
    const qint64 pages = QFileInfo(path).size() / entry->mdb->fmt->pg_size;
    if (mapReachesPastEnd(*table, pages) ||
        mapPagePastEnd(path, entry->mdb, static_cast<qint64>(entry->table_pg), pages))
        return damaged(path, QStringLiteral("the file is cut short."));

    struct Binding {
        int column = -1;
        Kind kind = Kind::Text;
        std::vector<char> buffer;
        int length = 0;
    };
    // Sized once: mdbtools keeps pointers into these until the table is freed.
    std::vector<Binding> bindings(static_cast<size_t>(out->columns.size()));
    QStringList missing;
    for (qsizetype i = 0; i < out->columns.size(); ++i) {
        Binding& b = bindings[static_cast<size_t>(i)];
        for (unsigned c = 0; c < table->num_cols; ++c) {
            const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (QString::fromUtf8(col->name).compare(out->columns[i], Qt::CaseInsensitive) == 0) {
                b.column = static_cast<int>(c);
                b.kind = kindOf(col->col_type);
                break;
            }
        }
        if (b.column < 0) {
            missing << out->columns[i];
        } else if (b.kind == Kind::Unsupported) {
            return incomplete(path, QStringLiteral("the column %1 of the table %2 holds binary "
                                                   "data, which a session file has no place for.")
                                        .arg(out->columns[i], out->name));
        }
    }
    if (!missing.isEmpty())
        return incomplete(path, QStringLiteral("the table %1 lacks the columns %2.")
                                    .arg(out->name, missing.join(QStringLiteral(", "))));

    for (Binding& b : bindings) {
        b.buffer.assign(kBindSize, '\0');
        if (mdb_bind_column(table.get(), b.column + 1, b.buffer.data(), &b.length) < 0)
            return damaged(path, QStringLiteral("the table %1 cannot be read.").arg(out->name));
    }
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        QVariantList row;
        for (const Binding& b : bindings) {
            if (b.length >= kBindSize - 1)
                return incomplete(path, QStringLiteral("the table %1 holds a value too long to "
                                                       "bring over.")
                                            .arg(out->name));
            row << valueOf(b.buffer.data(), b.length, b.kind);
        }
        out->rows.push_back(std::move(row));
    }
    // A page that cannot be read just ends the walk, so the count the file keeps is the
    // only sign that rows were lost. The count may also be lower than the rows there: a file
    // that was not closed properly keeps the count of its last clean close, often 0.
    if (out->rows.size() < table->num_rows)
        return damaged(path, QStringLiteral("only %1 of the %2 rows of the table %3 can be read.")
                                 .arg(out->rows.size())
                                 .arg(table->num_rows)
                                 .arg(out->name));
    return {};
}

Status readOldFileContents(const QString& path, MdbHandle* mdb, OldFileContents* out);

// Reads every row of the eleven tables; the file is opened read-only.
Status readOldFile(const QString& path, OldFileContents* out) {
    const CNumericLocale cLocale;
    std::unique_ptr<MdbHandle, HandleCloser> mdb(
        mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb)
        return damaged(path, QStringLiteral("it cannot be read as an Access-format file."));
    mdb_set_bind_size(mdb.get(), kBindSize);
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
    mdb_set_boolean_fmt_numbers(mdb.get());

    const qint64 pageSize = mdb->fmt->pg_size;
    if (pageSize <= 0 || QFileInfo(path).size() % pageSize != 0)
        return damaged(path, QStringLiteral("the file is cut short."));
    const qint64 pages = QFileInfo(path).size() / pageSize;
    Status status = readOldFileContents(path, mdb.get(), out);
    // A page past the end reads as nothing, which the library takes for the end of a list or of
    // the rows: whatever the reading concluded, the file was cut short.
    if (static_cast<qint64>(mdb->cur_pg) >= pages)
        return damaged(path, QStringLiteral("the file is cut short."));
    return status;
}

Status readOldFileContents(const QString& path, MdbHandle* mdb, OldFileContents* out) {
    const qint64 pages = QFileInfo(path).size() / mdb->fmt->pg_size;

    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    if (!catalog)
        return damaged(path, QStringLiteral("its list of tables cannot be read."));

    QHash<QString, MdbCatalogEntry*> byName;
    QStringList present;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        byName.insert(name.toLower(), entry);
        present << name;
    }

    QStringList missing;
    for (const QString& name : schema::tableNames()) {
        if (!byName.contains(name.toLower()))
            missing << name;
    }
    if (!missing.isEmpty()) {
        // The list of tables may have lost the very rows that name them. Its table is defined
        // on page 2 of every file of the format.
        MdbCatalogEntry objectsEntry{};
        objectsEntry.mdb = mdb;
        qstrncpy(objectsEntry.object_name, "MSysObjects", sizeof objectsEntry.object_name);
        objectsEntry.object_type = MDB_TABLE;
        objectsEntry.table_pg = 2;
        std::unique_ptr<MdbTableDef, TableFreer> objects(mdb_read_table(&objectsEntry));
        if (mapPagePastEnd(path, mdb, 2, pages) || (objects && mapReachesPastEnd(*objects, pages)))
            return damaged(path, QStringLiteral("the file is cut short."));
    }
    if (missing.size() == schema::tableNames().size()) {
        return Status::failure(
            QStringLiteral("\"%1\" is not a Tallowby session file: it holds none of the tables "
                           "of a session file%2. Nothing was converted.")
                .arg(shown(path),
                     present.isEmpty()
                         ? QString()
                         : QStringLiteral(" (its tables: %1)").arg(present.join(", "))));
    }
    if (!missing.isEmpty())
        return incomplete(path, QStringLiteral("it lacks the tables %1.").arg(missing.join(", ")));

    for (const QString& name : schema::tableNames()) {
        if (static_cast<qint64>(byName.value(name.toLower())->table_pg) >= pages)
            return damaged(path, QStringLiteral("the file is cut short."));
    }
    for (const QString& name : schema::tableNames()) {
        TableRows table{name, columnsOf(name), {}};
        if (Status st = readTable(path, byName.value(name.toLower()), &table); !st)
            return st;
        if (static_cast<qint64>(mdb->cur_pg) >= pages)
            return damaged(path, QStringLiteral("the file is cut short."));
        out->tables.push_back(std::move(table));
    }
    const QStringList ours = schema::tableNames();
    for (const QString& name : present) {
        if (!ours.contains(name, Qt::CaseInsensitive))
            out->leftBehind << name;
    }
    return {};
}

#else

Status readOldFile(const QString& path, OldFileContents*) {
    return Status::failure(QStringLiteral("\"%1\" cannot be converted: this build of "
                                          "tallowby-sessions was made without mdbtools, which "
                                          "reads the Access format.")
                               .arg(shown(path)));
}

#endif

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

#if defined(Q_OS_UNIX) && defined(TALLOWBY_WITH_MDBTOOLS)

// The limits of the process that reads an old file. The reading library can crash or loop on a
// damaged file, filling memory and the terminal with complaints as it goes; no real session
// file comes near any of these.
constexpr int kReadSeconds = 30;
constexpr qint64 kMemoryBase = 256LL * 1024 * 1024;
constexpr qint64 kMemoryPerFileByte = 16;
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
qint64 addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}
#endif

[[noreturn]] void readInChild(const QString& path, int dataFd, int complaintFd, qint64 fileSize) {
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, 0);
    ::dup2(complaintFd, 1);
    ::dup2(complaintFd, 2);
    const rlimit cpu{kReadSeconds, kReadSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlimit noFiles{0, 0}; // it only reads; nothing it does may write a file
    ::setrlimit(RLIMIT_FSIZE, &noFiles);
    ::setrlimit(RLIMIT_CORE, &noFiles);
#ifndef TALLOWBY_ADDRESS_SANITIZER
    // The sanitizer reserves vast address space up front, so under it only time bounds memory.
    if (const qint64 inUse = addressSpaceInUse(); inUse > 0) {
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
    while (done < bytes.size()) {
        const ssize_t put =
            ::write(dataFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put <= 0)
            ::_exit(3);
        done += put;
    }
    ::_exit(0);
}

// Reads the old file in a process of its own, so that whatever the file does to the reader, this
// process gets the rows, one sentence of why not, and nothing else.
Status readOldFileGuarded(const QString& path, OldFileContents* out) {
    const qint64 fileSize = QFileInfo(path).size();
    int data[2] = {-1, -1};
    int complaints[2] = {-1, -1};
    if (::pipe(data) != 0 || ::pipe(complaints) != 0)
        return readOldFile(path, out);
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

    enum class Stop { None, Time, Complaints, Data };
    Stop stop = Stop::None;
    QByteArray bytes;
    QByteArray complaintsSeen; // the start of them, enough to tell what went wrong
    qint64 complained = 0;
    const qint64 dataLimit = kDataBase + kDataPerFileByte * fileSize;
    QElapsedTimer clock;
    clock.start();
    pollfd fds[2] = {{data[0], POLLIN, 0}, {complaints[0], POLLIN, 0}};
    int open = 2;
    char buffer[64 * 1024];
    while (open > 0 && stop == Stop::None) {
        const qint64 left = kReadSeconds * 1000LL - clock.elapsed();
        if (left <= 0) {
            stop = Stop::Time;
            break;
        }
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 0) {
                bytes.append(buffer, got);
                if (bytes.size() > dataLimit)
                    stop = Stop::Data;
            } else {
                if (complaintsSeen.size() < 64 * 1024)
                    complaintsSeen.append(buffer, got);
                if ((complained += got) > kComplaintBytes)
                    stop = Stop::Complaints;
            }
        }
    }
    if (stop != Stop::None)
        ::kill(child, SIGKILL);
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0)
            ::close(fd.fd);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    // Whatever else went wrong, pages past the end of the file say why: it was cut short. A file
    // that is otherwise read in full then would lose rows without a word.
    if (complaintsSeen.contains("beyond EOF") || complaintsSeen.contains("didn't get a full page"))
        return damaged(path, QStringLiteral("the file is cut short."));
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
        if (signal == SIGXCPU || signal == SIGKILL)
            return damaged(
                path,
                QStringLiteral("reading it did not end within %1 seconds.").arg(kReadSeconds));
        return damaged(path, QStringLiteral("its contents make the reader of the Access format "
                                            "fail (it stopped with signal %1).")
                                 .arg(signal));
    }
    Status result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !deserialize(bytes, &result, out))
        return damaged(path, QStringLiteral("reading it failed part-way."));
    return result;
}

#else

Status readOldFileGuarded(const QString& path, OldFileContents* out) {
    return readOldFile(path, out);
}

#endif

// Writes a new session file at path, which must not exist yet.
Status writeSessionFile(const QString& path, const OldFileContents& contents) {
    const QString connection =
        QStringLiteral("import-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().databaseText();
        } else {
            QSqlQuery q(db);
            bool ok = q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                      q.exec(QStringLiteral("BEGIN"));
            for (const QString& statement : schema::createStatements()) {
                ok = ok && q.exec(statement);
            }
            for (const TableRows& table : contents.tables) {
                if (!ok)
                    break;
                const QString placeholders =
                    QStringList(table.columns.size(), QStringLiteral("?")).join(',');
                ok = q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, table.columns.join(','), placeholders));
                for (const QVariantList& row : table.rows) {
                    if (!ok)
                        break;
                    for (qsizetype i = 0; i < row.size(); ++i)
                        q.bindValue(static_cast<int>(i), row[i]);
                    ok = q.exec();
                }
            }
            ok = ok && q.exec(QStringLiteral("COMMIT"));
            if (!ok)
                error = q.lastError().databaseText();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!error.isEmpty())
        return Status::failure(error);
    if (const SessionFileCheck check = verifySessionFile(path); !check.ok())
        return Status::failure(check.message);
    return {};
}

// A name beside the destination for the file while it is written.
QString temporaryBeside(const QString& destination) {
    const QFileInfo target(destination);
    return target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
}

// Converts into a temporary file beside destination; its path is returned in temp.
Status convertToTemporary(const QString& oldPath, const QString& destination, QString* temp,
                          QStringList* leftBehind) {
    OldFileContents contents;
    if (Status st = readOldFileGuarded(oldPath, &contents); !st)
        return st;
    *leftBehind = contents.leftBehind;
    *temp = temporaryBeside(destination);
    // The engine words a refusal of the system vaguely ("unable to open database file"); a file
    // made first tells the system's own reason.
    if (QFile probe(*temp); !probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return Status::failure(QStringLiteral("\"%1\" could not be written: the system "
                                              "reported \"%2\". Nothing was converted.")
                                   .arg(shown(destination), probe.errorString()));
    }
    if (Status st = writeSessionFile(*temp, contents); !st) {
        QFile::remove(*temp);
        return Status::failure(QStringLiteral("\"%1\" could not be written: the system "
                                              "reported \"%2\". Nothing was converted.")
                                   .arg(shown(destination), st.error()));
    }
    return {};
}

void noteLeftBehind(const QString& oldPath, const QStringList& tables) {
    if (!tables.isEmpty())
        printLine(QStringLiteral("Note: the tables %1 of \"%2\" are not part of a session file "
                                 "and were not brought over.")
                      .arg(tables.join(QStringLiteral(", ")), shown(oldPath)));
}

// Why a file that is not in the Access format cannot be converted; empty for one that is.
QString notAccessFormat(const QString& path) {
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
    default:
        return QStringLiteral("\"%1\" is not in the Access format of earlier versions of "
                              "Tallowby, so it cannot be converted.")
            .arg(shown(path));
    }
}

int importFile(const QString& oldPath, const QString& newPath) {
    if (const QString why = notAccessFormat(oldPath); !why.isEmpty()) {
        printError(why);
        return 1;
    }
    const QFileInfo target(newPath);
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
    if (Status st = convertToTemporary(oldPath, newPath, &temp, &leftBehind); !st) {
        printError(st.error());
        return 1;
    }
    if (!QFile::rename(temp, newPath)) {
        QFile::remove(temp);
        printError(QStringLiteral("\"%1\" could not be put in place. Nothing was converted.")
                       .arg(shown(newPath)));
        return 1;
    }
    noteLeftBehind(oldPath, leftBehind);
    printLine(QStringLiteral("Converted \"%1\" into \"%2\".").arg(shown(oldPath), shown(newPath)));
    return 0;
}

// The original keeps its place's name with ".access" before the extension.
QString keptName(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral("%1.access.%2").arg(info.completeBaseName(), info.suffix()));
}

// Converts one session file of the folder in place; false when it failed.
bool importInPlace(const QString& path) {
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
    if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
        printError(QStringLiteral("\"%1\" cannot be converted: the original would be kept as "
                                  "\"%2\", but a file of that name already exists. Nothing was "
                                  "converted.")
                       .arg(shown(path), shown(kept)));
        return false;
    }
    QString temp;
    QStringList leftBehind;
    if (Status st = convertToTemporary(path, path, &temp, &leftBehind); !st) {
        printError(st.error());
        return false;
    }
    if (!QFile::rename(path, kept)) {
        QFile::remove(temp);
        printError(QStringLiteral("\"%1\" could not be renamed to \"%2\". Nothing was converted.")
                       .arg(shown(path), shown(kept)));
        return false;
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        const bool restored = QFile::rename(kept, path);
        printError(restored ? QStringLiteral("\"%1\" could not be put in place. Nothing was "
                                             "converted.")
                                  .arg(shown(path))
                            : QStringLiteral("\"%1\" could not be put in place; the original "
                                             "is in \"%2\".")
                                  .arg(shown(path), shown(kept)));
        return false;
    }
    noteLeftBehind(kept, leftBehind);
    printLine(QStringLiteral("Converted \"%1\"; the original is kept as \"%2\".")
                  .arg(shown(path), shown(kept)));
    return true;
}

int importFolder(const QString& dir) {
    int failures = 0;
    int found = 0;
    for (const Session& s : kSessions) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(s.fileName));
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        ++found;
        if (!importInPlace(path))
            ++failures;
    }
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

int runImport(const QStringList& args) {
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-'))) {
            printError(QStringLiteral("unexpected argument '%1'. Run 'tallowby-sessions import "
                                      "--help'.")
                           .arg(a));
            return 2;
        }
    }
    if (args.size() == 2)
        return importFile(args[0], args[1]);
    if (args.size() == 1) {
        if (QFileInfo(args[0]).isDir())
            return importFolder(args[0]);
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
    "import", "DIR | OLD NEW",
    "Convert session files of the older Access format of earlier versions.",
    "With a folder DIR: converts each of SummerSession.mdb, SpringSession.mdb and\n"
    "FallSession.mdb there that is in the Access format of earlier versions of Tallowby. The\n"
    "original is kept beside it with \".access\" before the extension, for example\n"
    "SummerSession.access.mdb. A file that is already a session file of this version is left\n"
    "as it is, so running the command again changes nothing.\n\n"
    "With two files: converts the Access-format session file OLD into a new session file NEW,\n"
    "which must not exist yet; OLD is left as it is.\n\n"
    "Every row of the roster and of the weekly and match tables of the five league nights is\n"
    "brought over as the old file holds it. The new file is written under a temporary name and\n"
    "put in place only when complete. A file that is not a session file, lacks tables or\n"
    "columns, or is damaged is reported and nothing is written for it; the exit code is then 1.",
    runImport};

} // namespace tallowby::tool
