// tallowby-sessions import: session files of the older Access format brought over to SQLite.
#include "support/appdriver.h"
#include "support/needed.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include "data/engine.h"
#include "data/schema.h"
#include "data/sessionfile.h"

#include <QComboBox>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace tallowby;
using namespace tallowby::test;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString oldFormat(const QString& name) {
    return fixturesDir() + QStringLiteral("/old-format/") + name;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file of a folder (hidden ones too, so a left-over temporary file shows) with its bytes.
QMap<QString, QByteArray> folderState(const QString& dir) {
    QMap<QString, QByteArray> state;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        state.insert(it.fileName(), bytesOf(it.filePath()));
    }
    return state;
}

// A field of mdb-export's output: its text, and whether it was quoted (text) or bare (number).
struct Field {
    QString text;
    bool quoted = false;
};

QList<QList<Field>> parseCsv(const QString& csv) {
    QList<QList<Field>> rows;
    QList<Field> row;
    Field field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                field.text += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field.text += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            field.quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field = {};
        } else if (c == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field = {};
        } else {
            field.text += c;
        }
    }
    if (!row.isEmpty() || !field.text.isEmpty())
        rows << (row << field);
    return rows;
}

// The old file with each data page of its tables changed by change(page, rows), where rows is
// the count of rows the page claims and the page's list of row places starts at offset 14.
// The pages of the file's own tables defined on its first pages (its list of tables among them)
// and the pages of long values are left alone.
QByteArray withDataPages(QByteArray bytes, const std::function<void(char*, int)>& change) {
    for (qsizetype at = 0; at + 4096 <= bytes.size(); at += 4096) {
        char* page = bytes.data() + at;
        const quint32 table = qFromLittleEndian<quint32>(page + 4);
        if (page[0] == 1 && page[1] == 1 && table > 2 && QByteArray(page + 4, 4) != "LVAL")
            change(page, qFromLittleEndian<quint16>(page + 12));
    }
    return bytes;
}

QList<QList<Field>> mdbExport(const QString& file, const QString& table) {
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {file, table});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    return parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
}

// The columns a session file keeps as text whatever they hold.
const QStringList kTextColumns{"Players", "Week", "Opponent", "Player", "Race", "WinLose"};

// A table of a session file in stored order, each value with the type SQLite keeps it as.
struct Cell {
    QVariant value;
    QString type;
};

QList<QList<Cell>> sqliteTable(const QString& file, const QString& table,
                               const QStringList& columns) {
    QList<QList<Cell>> rows;
    const QString name = QStringLiteral("import-test-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QStringList select;
            for (const QString& c : columns)
                select << c << QStringLiteral("typeof(%1)").arg(c);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(select.join(','), table)))
                qWarning("%s", qPrintable(q.lastError().text()));
            while (q.next()) {
                QList<Cell> row;
                for (int i = 0; i < columns.size(); ++i)
                    row << Cell{q.value(2 * i), q.value(2 * i + 1).toString()};
                rows << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void convertedTablesEqualWhatTheOldFileHolds();
    void programOpensAndShowsTheConvertedFile();
    void refusesWhatIsNotASessionFile_data();
    void refusesWhatIsNotASessionFile();
    void neverWritesOverAnExistingFile();
    void convertsAFileThatWasNotClosedProperly();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void saysWhyTheNewFileCannotBeWritten();
    void nextRunRemovesWhatAKilledImportLeft();
    void folderFormConvertsOnceAndKeepsOriginals();
    void commandInTheProgramsMessageConvertsTheFolder();

private:
    QTemporaryDir converted_;
    QString convertedFile_;
};

void ImportTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        SKIP_OR_FAIL_UNDER_CI(QStringLiteral(
            "mdb-export (package mdbtools) is needed to read the old format independently"));
    QVERIFY(converted_.isValid());
    convertedFile_ = converted_.filePath(QStringLiteral("SummerSession.mdb"));
    const ToolRun run =
        runTool({"import", oldFormat(QStringLiteral("SummerSession.mdb")), convertedFile_});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(verifySessionFile(convertedFile_).ok());
    QCOMPARE(folderState(converted_.path()).keys(), QStringList{"SummerSession.mdb"});
}

void ImportTest::convertedTablesEqualWhatTheOldFileHolds() {
    const QString old = oldFormat(QStringLiteral("SummerSession.mdb"));
    // The roster must hold the names that are awkward to carry over, or the test proves little.
    QStringList names;
    for (const QList<Field>& row : mdbExport(old, QStringLiteral("Players")).mid(1))
        names << row.value(0).text;
    QVERIFY(
        std::any_of(names.begin(), names.end(), [](const QString& n) { return n.contains('\''); }));
    QVERIFY(
        std::any_of(names.begin(), names.end(), [](const QString& n) { return n.contains('"'); }));
    QVERIFY(std::any_of(names.begin(), names.end(), [](const QString& n) {
        return std::any_of(n.begin(), n.end(), [](QChar c) { return c.unicode() > 127; });
    }));

    for (const QString& table : schema::tableNames()) {
        const QList<QList<Field>> exported = mdbExport(old, table);
        QVERIFY2(!exported.isEmpty(), qPrintable(table));
        QStringList columns;
        for (const Field& f : exported.first())
            columns << f.text;
        const QList<QList<Cell>> stored = sqliteTable(convertedFile_, table, columns);
        QCOMPARE(stored.size(), exported.size() - 1);
        for (qsizetype r = 0; r < stored.size(); ++r) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const Field& want = exported[r + 1][c];
                const Cell& got = stored[r][c];
                const QString where =
                    QStringLiteral("%1 row %2 %3").arg(table).arg(r).arg(columns[c]);
                QVERIFY2(got.value.toString() == want.text,
                         qPrintable(where + ": " + got.value.toString() + " != " + want.text));
                if (want.text.isEmpty())
                    QVERIFY2(got.type == QLatin1String("null"), qPrintable(where));
                else if (!want.quoted)
                    QVERIFY2(got.type == QLatin1String("integer"),
                             qPrintable(where + " " + got.type));
                else if (kTextColumns.contains(columns[c], Qt::CaseInsensitive))
                    QVERIFY2(got.type == QLatin1String("text"), qPrintable(where + " " + got.type));
            }
        }
    }
}

void ImportTest::programOpensAndShowsTheConvertedFile() {
    LeagueFolder league;
    const QString summer = league.sessionPath(SessionId::Summer);
    QVERIFY(QFile::remove(summer));
    QVERIFY(QFile::copy(convertedFile_, summer));

    Status st;
    QVERIFY(Engine::instance().openDatabase(summer, &st));
    QVERIFY2(st.ok(), qPrintable(st.error()));
    Engine::instance().closeAllEngineObjects();

    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QStringList rows = app.gridRows();
    QCOMPARE(rows.size(), 16);
    QCOMPARE(rows.first(), QStringLiteral("1|Eight Ballers|9"));
    auto* roster = control<QComboBox>(w, "Combo1");
    QCOMPARE(roster->count(), 8);
    QVERIFY(roster->findText(QStringLiteral("Bob O'Neil")) >= 0);
    QVERIFY(roster->findText(QStringLiteral("Eddie \"Fast\" Lee")) >= 0);
    QVERIFY(roster->findText(QString::fromUtf8("Zoë Ñúñez")) >= 0);
}

void ImportTest::refusesWhatIsNotASessionFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QByteArray session = bytesOf(oldFormat(QStringLiteral("SummerSession.mdb")));
    QVERIFY(session.size() % 4096 == 0 && session.size() > 8 * 4096);
    QTest::newRow("old format, other tables")
        << bytesOf(oldFormat(QStringLiteral("OtherTables-Jet3.mdb")))
        << QStringLiteral("is not a Tallowby session file");
    QTest::newRow("text file") << QByteArray("Week,Opponent,Score\n1,Sharks,9\n")
                               << QStringLiteral("is not in the Access format");
    QTest::newRow("cut inside the first page") << session.left(2000) << QStringLiteral("damaged");
    QTest::newRow("cut inside a page") << session.left(200000) << QStringLiteral("damaged");
    // Whole pages only: the file looks well formed, but rows are gone.
    QTest::newRow("last pages cut off")
        << session.left(session.size() - 2 * 4096) << QStringLiteral("damaged");
    QTest::newRow("cut inside the list of tables")
        << session.left(6 * 4096) << QStringLiteral("is damaged: the file is cut short.");
    QTest::newRow("cut after the last table's rows, before its map")
        << session.left(session.size() - 4096)
        << QStringLiteral("is damaged: the file is cut short.");
    // A table's map of pages pointing at an empty map: the reading library crashes on it.
    QByteArray crashing = session;
    crashing[24 * 4096 + 55] = '\x7f';
    QTest::newRow("one byte that crashes the reader") << crashing << QStringLiteral("is damaged: ");
    // The reading library takes a page's count of rows on trust and makes rows of missing
    // values from whatever bytes lie where the rows would be.
    QTest::newRow("every data page claims 65535 rows")
        << withDataPages(session,
                         [](char* page, int) { qToLittleEndian<quint16>(65535, page + 12); })
        << QStringLiteral("is damaged: a page of the table Players claims 65535 rows, more than "
                          "a page can hold.");
    const QString misplaced = QStringLiteral("overlap, are out of order or lie outside the page.");
    QTest::newRow("rows out of order") << withDataPages(session, [](char* page, int rows) {
        if (rows >= 2) {
            std::swap(page[14], page[16]);
            std::swap(page[15], page[17]);
        }
    }) << misplaced;
    QTest::newRow("a row past the end of the page") << withDataPages(session, [](char* page, int) {
        qToLittleEndian<quint16>(0x1100, page + 14);
    }) << misplaced;
    QTest::newRow("a row over the page's list of rows") << withDataPages(session, [](char* page,
                                                                                     int rows) {
        qToLittleEndian<quint16>(14, page + 14 + 2 * (rows - 1));
    }) << misplaced;
    // A property record of length 0, which the library reads for ever, complaining as it goes.
    QTest::newRow("cut short so that the reader loops")
        << bytesOf(oldFormat(QStringLiteral("OtherTables-Jet3.mdb"))).left(98304)
        << QStringLiteral("is damaged: ");
}

void ImportTest::refusesWhatIsNotASessionFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("Old.mdb"));
    QVERIFY(writeFile(old, content));
    const auto before = folderState(dir.path());

    ToolRun run = runTool({"import", old, dir.filePath(QStringLiteral("New.mdb"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(old)) && run.err.contains(reason),
             qPrintable(run.err));
    // One line that says why, never the reading library's own complaints.
    QCOMPARE(run.err.trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(folderState(dir.path()), before);

    // The folder form refuses it alike and leaves it where it is, under its own name.
    const QString summer = dir.filePath(QStringLiteral("SummerSession.mdb"));
    QVERIFY(QFile::rename(old, summer));
    const auto renamed = folderState(dir.path());
    run = runTool({"import", dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(summer)) && run.err.contains(reason),
             qPrintable(run.err));
    QCOMPARE(folderState(dir.path()), renamed);
}

void ImportTest::neverWritesOverAnExistingFile() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("New.mdb"));
    QVERIFY(writeFile(target, "keep me"));
    const ToolRun run = runTool({"import", oldFormat(QStringLiteral("SummerSession.mdb")), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("already exists")), qPrintable(run.err));
    QCOMPARE(folderState(dir.path()), (QMap<QString, QByteArray>{{"New.mdb", "keep me"}}));
}

// A file the old program did not close properly keeps 0 as the count of each table's rows.
void ImportTest::convertsAFileThatWasNotClosedProperly() {
    QTemporaryDir dir;
    QByteArray bytes = bytesOf(oldFormat(QStringLiteral("SummerSession.mdb")));
    int zeroed = 0;
    for (qsizetype page = 0; page + 4096 <= bytes.size(); page += 4096) {
        // A table's definition page starts with 2; its row count sits at offset 16.
        if (bytes[page] == 2 && bytes[page + 1] == 1) {
            bytes.replace(page + 16, 4, QByteArray(4, '\0'));
            ++zeroed;
        }
    }
    QVERIFY(zeroed >= 11);
    const QString old = dir.filePath(QStringLiteral("Old.mdb"));
    const QString target = dir.filePath(QStringLiteral("New.mdb"));
    QVERIFY(writeFile(old, bytes));

    const ToolRun run = runTool({"import", old, target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    for (const QString& table : schema::tableNames()) {
        const QStringList columns = table == QLatin1String("Players") ? schema::rosterColumns()
                                    : table.startsWith(QLatin1String("Weekly"))
                                        ? schema::weeklyColumns()
                                        : schema::matchColumns();
        QCOMPARE(sqliteTable(target, table, columns).size(),
                 sqliteTable(convertedFile_, table, columns).size());
    }
    QCOMPARE(sqliteTable(target, "WeeklyMon", {"Week"}).size(), 16);
}

void ImportTest::specialFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folderForm");
    for (const char* kind : {"named pipe", "device", "socket", "dangling link", "link chain"}) {
        QTest::addRow("%s, two files", kind) << kind << false;
        QTest::addRow("%s, in a folder", kind) << kind << true;
    }
}

// A pipe would keep the tool waiting for a writer for ever; a device gives endless bytes. A chain
// of links to an old file is that file.
void ImportTest::specialFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, folderForm);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("SummerSession.mdb"));
    const QByteArray name = QFile::encodeName(old);
    bool made = false;
#ifdef Q_OS_UNIX
    if (kind == QLatin1String("named pipe")) {
        made = ::mkfifo(name.constData(), 0644) == 0;
    } else if (kind == QLatin1String("device")) {
        made = QFile::link(QStringLiteral("/dev/zero"), old);
    } else if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
    }
#endif
    if (kind == QLatin1String("dangling link")) {
        made = QFile::link(dir.filePath(QStringLiteral("gone.mdb")), old);
    } else if (kind == QLatin1String("link chain")) {
        const QString real = dir.filePath(QStringLiteral("real.bin"));
        made = QFile::copy(oldFormat(QStringLiteral("SummerSession.mdb")), real) &&
               QFile::link(real, dir.filePath(QStringLiteral("middle.bin"))) &&
               QFile::link(dir.filePath(QStringLiteral("middle.bin")), old);
    }
    if (!made)
        QSKIP("this system cannot make that kind of file here");
    const bool accepted = kind == QLatin1String("link chain");
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const ToolRun run = folderForm
                            ? runTool({"import", dir.path()})
                            : runTool({"import", old, dir.filePath(QStringLiteral("New.mdb"))});
    QVERIFY2((run.exitCode == 0) == accepted, qPrintable(run.err));
    if (accepted)
        return;
    QVERIFY2(run.err.contains(QStringLiteral("is %1, not a file")
                                  .arg(kind == QLatin1String("dangling link")
                                           ? QStringLiteral("a link that leads to no file")
                                           : QStringLiteral("a ") + kind)),
             qPrintable(run.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             before);
}

void ImportTest::saysWhyTheNewFileCannotBeWritten() {
#ifndef Q_OS_LINUX
    QSKIP("uses a folder of the Linux kernel where no file can be made");
#else
    if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir())
        QSKIP("no /sys here");
    const ToolRun run = runTool({"import", oldFormat(QStringLiteral("SummerSession.mdb")),
                                 QStringLiteral("/sys/kernel/SummerSession.mdb")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("could not be written: the system reported \"")),
             qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("unable to open database")), qPrintable(run.err));
    QCOMPARE(run.err.trimmed().count(QLatin1Char('\n')), 0);
#endif
}

// An import that is killed leaves its hidden temporary file and the engine's journal of it. The
// next run removes them and says so; it leaves the file an import still running holds, and every
// file of another name.
void ImportTest::nextRunRemovesWhatAKilledImportLeft() {
#ifndef Q_OS_UNIX
    QSKIP("an import holds its temporary file by a lock of this system");
#else
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("SummerSession.mdb")),
                      bytesOf(oldFormat(QStringLiteral("SummerSession.mdb")))));
    const QStringList leftOver{
        ".SummerSession.mdb.0a1b2c3d.tmp", ".SummerSession.mdb.0a1b2c3d.tmp-journal",
        ".FallSession.mdb.99aa00ff.tmp", ".SpringSession.mdb.12345678.tmp-journal"};
    const QStringList others{".SummerSession.mdb.notes.tmp", "SummerSession.mdb.0a1b2c3d.tmp",
                             ".SummerSession.mdb.0a1b2c3d.tmp-old", ".Summer.mdb.0a1b2c3d.tmp"};
    const QStringList running{".SummerSession.mdb.4e5f6a7b.tmp",
                              ".SummerSession.mdb.4e5f6a7b.tmp-journal"};
    for (const QStringList& names : {leftOver, others, running}) {
        for (const QString& name : names)
            QVERIFY(writeFile(dir.filePath(name), "half written"));
    }
    QFile held(dir.filePath(running.first()));
    QVERIFY(held.open(QIODevice::ReadOnly) && ::flock(held.handle(), LOCK_EX) == 0);

    ToolRun run = runTool({"import", dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    for (const QString& name : leftOver)
        QVERIFY2(run.out.contains(QStringLiteral("Removed \"%1\", left behind by an import "
                                                 "that was stopped.")
                                      .arg(QDir::toNativeSeparators(dir.filePath(name)))),
                 qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral("Removed")), leftOver.size());
    QStringList expected = others + running;
    expected << "SummerSession.access.mdb"
             << "SummerSession.mdb";
    expected.sort();
    QCOMPARE(folderState(dir.path()).keys(), expected);

    // The form with two files cleans up beside the new file it is asked for.
    const QString target = dir.filePath(QStringLiteral("New.mdb"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".New.mdb.cafe0123.tmp")), "half written"));
    run = runTool({"import", oldFormat(QStringLiteral("SummerSession.mdb")), target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral(".New.mdb.cafe0123.tmp\", left behind")),
             qPrintable(run.out));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".New.mdb.cafe0123.tmp"))));
    QVERIFY(verifySessionFile(target).ok());
#endif
}

void ImportTest::folderFormConvertsOnceAndKeepsOriginals() {
    QTemporaryDir dir;
    const QByteArray old = bytesOf(oldFormat(QStringLiteral("SummerSession.mdb")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("SummerSession.mdb")), old));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("FallSession.mdb")), old));
    // Spring is already a file of this version and must stay exactly as it is.
    QVERIFY(createSessionFile(dir.filePath(QStringLiteral("SpringSession.mdb")),
                              {SessionContent::Demo, 0, 2}));
    const QByteArray spring = bytesOf(dir.filePath(QStringLiteral("SpringSession.mdb")));

    ToolRun run = runTool({"import", dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const auto after = folderState(dir.path());
    QCOMPARE(after.keys(),
             (QStringList{"FallSession.access.mdb", "FallSession.mdb", "SpringSession.mdb",
                          "SummerSession.access.mdb", "SummerSession.mdb"}));
    QVERIFY(after.value("SummerSession.access.mdb") == old);
    QVERIFY(after.value("FallSession.access.mdb") == old);
    QVERIFY(after.value("SpringSession.mdb") == spring);
    for (const char* name : {"SummerSession.mdb", "FallSession.mdb"}) {
        const QString path = dir.filePath(QLatin1String(name));
        QVERIFY2(verifySessionFile(path).ok(), name);
        QCOMPARE(sqliteTable(path, "Monday", {"Player"}).size(),
                 sqliteTable(convertedFile_, "Monday", {"Player"}).size());
    }

    run = runTool({"import", dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(folderState(dir.path()), after);
}

void ImportTest::commandInTheProgramsMessageConvertsTheFolder() {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("League Records"));
    QVERIFY(QDir().mkpath(folder));
    const QString summer = QDir(folder).filePath(QStringLiteral("SummerSession.mdb"));
    QVERIFY(QFile::copy(oldFormat(QStringLiteral("SummerSession.mdb")), summer));

    const SessionFileCheck check = checkSessionFileHeader(summer);
    QCOMPARE(check.problem, SessionFileProblem::AccessFormat);
    const QStringList lines = check.message.split('\n');
    const auto command = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("tallowby-sessions "));
    });
    QVERIFY2(command != lines.end(), qPrintable(check.message));
    const QStringList args = QProcess::splitCommand(*command).mid(1);

    const ToolRun run = runTool(args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(checkSessionFileHeader(summer).ok());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("SummerSession.access.mdb"))));
}

QTEST_MAIN(ImportTest)
#include "test_import.moc"
