// The benchmarks' session files, made by the tool as a user would, so making them is not counted.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>

// Fills the folder with the stress tool's league of that many match records; false (and said on
// standard error) when the tool failed. A league is made once per size and per build of the tool
// and kept under the temporary folder: a million records take the tool some seconds, and the
// growth table asks for every size on each run.
inline bool makeStressLeague(const QString& folder, int records) {
    const QString tool = QCoreApplication::applicationDirPath() + "/../src/tallowby-sessions";
    const QFileInfo built(tool);
    const QString kept = QDir::temp().filePath(QStringLiteral("tallowby-bench-leagues/%1-%2-%3")
                                                   .arg(records)
                                                   .arg(built.lastModified().toSecsSinceEpoch())
                                                   .arg(built.size()));
    const QStringList files{"SummerSession.mdb", "SpringSession.mdb", "FallSession.mdb"};
    if (!QFileInfo::exists(QDir(kept).filePath(files.last()))) {
        const QString making = kept + QStringLiteral(".making");
        QDir(making).removeRecursively();
        QDir().mkpath(making);
        QProcess stress;
        stress.start(tool, {"stress", making, "--matches", QString::number(records)});
        if (!stress.waitForFinished(600000) || stress.exitCode() != 0) {
            std::fprintf(stderr, "tallowby-sessions stress failed\n");
            return false;
        }
        // Whole or not at all: a run stopped halfway leaves no league to be taken for complete.
        QDir(kept).removeRecursively();
        if (!QDir().rename(making, kept)) {
            std::fprintf(stderr, "the league could not be kept\n");
            return false;
        }
    }
    for (const QString& name : files) {
        const QString target = QDir(folder).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(QDir(kept).filePath(name), target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner)) {
            std::fprintf(stderr, "the league could not be copied\n");
            return false;
        }
    }
    return true;
}
