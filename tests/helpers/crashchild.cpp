// The crash drill's child: runs one operation on a session file the way the program runs it, and
// lets the kill points stop it with SIGKILL part-way (see killpoints.h).
//
//   drill-crash-child backup  <session file> <backup path>
//   drill-crash-child restore <backup path> <session file>
//   drill-crash-child edit    <session file> <text>   (Opponent of the first Monday week)
//   drill-crash-child add     <session file> <text>   (a new Monday week)
//   drill-crash-child clear   <session file> <night 0-4>
//   drill-crash-child night   <session file> <week>   (a Monday Match Night of 40 matches)
//   drill-crash-child writer  <session file> <count>  (panel edits and Match Night saves in turn)
//
// Run to its end, it prints "<write events> <bytes written> <clock when done>" and exits 0; a
// failure exits 1. The writer first prints, for each change, "SAVED <tag> <clock when begun>" or
// "REFUSED <tag> <clock when begun> <message>" as soon as it is known. Clocks are the system's
// monotonic clock in nanoseconds, the same for every process.
#include "killpoints.h"

#include "data/boundsource.h"
#include "maintenance/backup.h"
#include "maintenance/clearnight.h"
#include "matchnight/nightfile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <ctime>

using namespace tallowby;

namespace {

Status writeThrough(const QString& file, const QString& text, bool add) {
    BoundSource weekly(QStringLiteral("Data1"));
    weekly.setDatabaseName(file);
    weekly.setRecordSource(QStringLiteral("WeeklyMon"));
    if (Status s = weekly.refresh(); !s)
        return s;
    if (add) {
        if (Status s = weekly.addNew(); !s)
            return s;
        weekly.setFieldText(QStringLiteral("Week"), QStringLiteral("77"));
        weekly.setFieldText(QStringLiteral("Score"), QStringLiteral("9"));
    }
    if (!weekly.setFieldText(QStringLiteral("Opponent"), text))
        return Status::failure(QStringLiteral("no row to edit"));
    armKillPoints();
    return weekly.writePending();
}

long long clockNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A new Monday week typed into the Match Night form: its result and matches for players who
// may not be on the roster yet.
Status saveNight(const QString& file, const QString& week, int matches, const QString& opponent) {
    matchnight::NightSheet sheet;
    sheet.week = week;
    sheet.opponentTeam = opponent;
    sheet.teamScore = QStringLiteral("12");
    for (int m = 1; m <= matches; ++m) {
        matchnight::MatchLine line;
        line.cells = {QString::number(m),  QStringLiteral("Player %1").arg(m % 7),
                      QStringLiteral("5"), QStringLiteral("Opponent %1").arg(m),
                      QStringLiteral("4"), QStringLiteral("5/4"),
                      QStringLiteral("5"), QStringLiteral("W")};
        sheet.lines.push_back(line);
    }
    matchnight::WeekOnFile loaded;
    loaded.week = week;
    return matchnight::saveNight(file, NightId::Monday, sheet, loaded,
                                 {QStringLiteral("Roster %1").arg(week)});
}

// Changes one after another, as a person at the other copy of the program makes them: an edit
// of the first Monday week's opponent through the panel (shown afresh first), then a night.
void writer(const QString& file, int count) {
    // The window's source stays open all along, its connection with it.
    BoundSource weekly(QStringLiteral("Data1"));
    weekly.setDatabaseName(file);
    weekly.setRecordSource(QStringLiteral("WeeklyMon"));
    for (int k = 0; k < count; ++k) {
        const long long begun = clockNow();
        Status s;
        QString tag;
        if (k % 2 == 0) {
            tag = QStringLiteral("edit-%1").arg(k);
            s = weekly.refresh();
            if (s && !weekly.setFieldText(QStringLiteral("Opponent"), tag))
                s = Status::failure(QStringLiteral("no row to edit"));
            if (s)
                s = weekly.writePending();
        } else {
            tag = QStringLiteral("night-%1").arg(k);
            s = saveNight(file, QString::number(500 + k), 3, tag);
        }
        QString message = s.error();
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (s)
            std::printf("SAVED %s %lld\n", qPrintable(tag), begun);
        else
            std::printf("REFUSED %s %lld %s\n", qPrintable(tag), begun, qPrintable(message));
        std::fflush(stdout);
    }
}

Status run(const QStringList& args) {
    if (args.size() != 4)
        return Status::failure(QStringLiteral("usage: operation and two arguments"));
    const QString& op = args[1];
    if (op == QLatin1String("backup")) {
        armKillPoints();
        return backupSessionFile(args[2], args[3]);
    }
    if (op == QLatin1String("restore")) {
        armKillPoints();
        return restoreSessionFile(args[2], args[3]);
    }
    if (op == QLatin1String("edit") || op == QLatin1String("add"))
        return writeThrough(args[2], args[3], op == QLatin1String("add"));
    if (op == QLatin1String("night")) {
        armKillPoints();
        return saveNight(args[2], args[3], 40, QStringLiteral("Cut off"));
    }
    if (op == QLatin1String("writer")) {
        writer(args[2], args[3].toInt());
        return {};
    }
    if (op == QLatin1String("clear")) {
        armKillPoints();
        return clearNight(args[2], static_cast<NightId>(args[3].toInt()));
    }
    return Status::failure(QStringLiteral("unknown operation ") + op);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Status s = run(app.arguments());
    disarmKillPoints();
    if (!s) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error()));
        return 1;
    }
    std::printf("%ld %lld %lld\n", killPointEvents(), killPointBytes(), clockNow());
    return 0;
}
