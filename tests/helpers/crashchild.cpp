// The crash drill's child: runs one operation on a session file the way the program runs it, and
// lets the kill points stop it with SIGKILL part-way (see killpoints.h).
//
//   drill-crash-child backup  <session file> <backup path>
//   drill-crash-child restore <backup path> <session file>
//   drill-crash-child edit    <session file> <text>   (Opponent of the first Monday week)
//   drill-crash-child add     <session file> <text>   (a new Monday week)
//   drill-crash-child clear   <session file> <night 0-4>
//
// Run to its end, it prints "<write events> <bytes written>" and exits 0; a failure exits 1.
#include "killpoints.h"

#include "data/boundsource.h"
#include "maintenance/backup.h"
#include "maintenance/clearnight.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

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
    std::printf("%ld %lld\n", killPointEvents(), killPointBytes());
    return 0;
}
