// The benchmarks' session files, made by the tool as a user would, so making them is not counted.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

// Fills the folder with the stress tool's league of that many match records; false (and said on
// standard error) when the tool failed.
inline bool makeStressLeague(const QString& folder, int records) {
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/../src/tallowby-sessions",
               {"stress", folder, "--matches", QString::number(records)});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "tallowby-sessions stress failed\n");
        return false;
    }
    return true;
}
