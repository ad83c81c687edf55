// The installed program's launcher (the league folder made on first use, never a file
// overwritten), the desktop entry and AppStream metadata that put it in the menu, and the
// command lines and manual pages of the programs.
#include "data/sessionfile.h"
#include "support/needed.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using tallowby::test::bytesOf;

namespace {

using Files = QMap<QString, QByteArray>;

// The three session file names the launcher may create; a created name in this list is also opened
// with verifySessionFile, while the other created forms are checked by name only.
const QStringList kSessionFiles{QStringLiteral("SummerSession.mdb"),
                                QStringLiteral("SpringSession.mdb"),
                                QStringLiteral("FallSession.mdb")};

// True only when the file opens for writing and every byte is written, so a short write counts as
// failure. WriteOnly truncates a file already at the path.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Maps each regular or hidden file name in the folder to its bytes; subfolders are left out by the
// QDir::Files filter. Comparing two such maps shows both overwritten files and added ones.
Files folderState(const QString& dir) {
    Files state;
    const QDir d(dir);
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden))
        state.insert(name, bytesOf(d.filePath(name)));
    return state;
}

// An installed layout in a temporary folder: the launcher and the real session tool side by side
// with a stand-in for the program, which notes where it was started and what it found there,
// as the real one would need its session files at that moment. HOME is a folder of its own.
class Installation {
public:
    // Builds root/bin and root/home, copies the launcher script from the source tree, links the
    // real session tool in as tallowby-sessions, and writes an owner-executable shell script named
    // tallowby that records its working directory and then `ls -A` into $HOME/started. The steps
    // are chained with &&, so ok_ is false at the first failure and the later steps are skipped.
    // An empty QFINDTESTDATA result means the launcher was not found.
    Installation() {
        QDir(root_.path()).mkpath(QStringLiteral("bin"));
        QDir(root_.path()).mkpath(QStringLiteral("home"));
        const QString launcher = QFINDTESTDATA("../packaging/tallowby-launcher");
        ok_ = !launcher.isEmpty() &&
              QFile::copy(launcher, bin(QStringLiteral("tallowby-launcher"))) &&
              QFile::link(QStringLiteral(TALLOWBY_SESSIONS_TOOL),
                          bin(QStringLiteral("tallowby-sessions"))) &&
              writeFile(bin(QStringLiteral("tallowby")),
                        "#!/bin/sh\n{ pwd; ls -A; } > \"$HOME/started\"\n") &&
              QFile::setPermissions(bin(QStringLiteral("tallowby")),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Each test checks this before launching, because a partly built layout would make every later
    // check meaningless.
    bool ok() const { return ok_; }
    QString home() const { return root_.filePath(QStringLiteral("home")); }
    QString bin(const QString& name) const { return root_.filePath(QStringLiteral("bin/") + name); }

    // HOME is pointed at the private home folder, so the launcher's default league folder lands
    // inside the temporary tree. The working directory is the root, not the league folder, so the
    // recorded working directory proves the launcher changed into the league folder itself.
    // Returns -1 when the process cannot be waited for or crashes; only after a normal exit is
    // stderr copied into err. waitForFinished(-1) waits without a time limit.
    int launch(const QStringList& args, QString* err = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(root_.path());
        p.start(bin(QStringLiteral("tallowby-launcher")), args);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    // The stand-in's notes: its working directory, then the names it found there.
    QStringList started() const {
        // An empty or missing notes file gives an empty list, which tells that the script never
        // ran. Otherwise the lines are split: the first is the working directory and the rest are
        // the names `ls -A` printed, one per line because its output is a file. Names with spaces,
        // such as "Scoring Form.doc", therefore stay whole.
        const QByteArray notes = bytesOf(QDir(home()).filePath(QStringLiteral("started")));
        return notes.isEmpty() ? QStringList()
                               : QString::fromUtf8(notes).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // QTemporaryDir removes the whole tree, including home and the league folder, when the
    // Installation is destroyed.
    QTemporaryDir root_;
    bool ok_ = false;
};

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void launcherStartsInLeagueFolder_data();
    void launcherStartsInLeagueFolder();
    void launcherStopsWhenFolderCannotBeMade();
    void menuEntryFilesAreValid_data();
    void menuEntryFilesAreValid();
    void licenceIsTheSameEverywhere_data();
    void licenceIsTheSameEverywhere();
    void commandLineAnswersWithoutADisplay_data();
    void commandLineAnswersWithoutADisplay();
    void withoutADisplayTheProgramSaysSo_data();
    void withoutADisplayTheProgramSaysSo();
    void packageNamesEachDependencyOnce();
    void manualPageNamesEveryOption_data();
    void manualPageNamesEveryOption();
};

// folder is relative to HOME; folderGiven says whether its absolute path is passed to the launcher
// or left for the launcher to choose; makeFolder says whether it exists before launch; before
// holds files placed in it beforehand; created lists the names the launcher must add.
void TestPackaging::launcherStartsInLeagueFolder_data() {
    QTest::addColumn<QString>("folder"); // relative to HOME
    QTest::addColumn<bool>("folderGiven");
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<Files>("before");
    QTest::addColumn<QStringList>("created");

    const QStringList otherForms{QStringLiteral("Scoring Form.doc"),
                                 QStringLiteral("Scoring Form.wks")};
    // The full first-use set: three session files, two forms and SCORING.html, six names in all.
    const QStringList fresh =
        kSessionFiles + otherForms + QStringList{QStringLiteral("SCORING.html")};
    const QByteArray user("the secretary's own bytes");
    const QByteArray accessFormat =
        bytesOf(QStringLiteral(TALLOWBY_FIXTURES_DIR "/old-format/SummerSession.mdb"));

    QTest::newRow("first use, no folder yet")
        << QStringLiteral("Tallowby") << false << false << Files{} << fresh;
    QTest::newRow("first use, empty folder")
        << QStringLiteral("Tallowby") << false << true << Files{} << fresh;
    QTest::newRow("folder holding other files only")
        << QStringLiteral("Tallowby") << false << true << Files{{QStringLiteral("notes.txt"), user}}
        << fresh;
    // A scoring sheet already present must keep its bytes, so only the other five names are
    // expected as created.
    QTest::newRow("own scoring sheet kept")
        << QStringLiteral("Tallowby") << false << true
        << Files{{QStringLiteral("SCORING.html"), user}} << kSessionFiles + otherForms;
    QTest::newRow("folder given, not made yet")
        << QStringLiteral("leagues/Tuesday team") << true << false << Files{} << fresh;
    // A folder that already holds one session file is taken as set up: no file is added, not even
    // the missing session files.
    QTest::newRow("one session file: nothing added")
        << QStringLiteral("Tallowby") << false << true
        << Files{{QStringLiteral("FallSession.mdb"), user}} << QStringList{};
    // An older-format session file from the fixtures, beside a user file under another session
    // name, also leads to nothing being added and both left byte for byte.
    QTest::newRow("files of an earlier version left for import")
        << QStringLiteral("Tallowby") << false << true
        << Files{{QStringLiteral("SummerSession.mdb"), accessFormat},
                 {QStringLiteral("SpringSession.mdb"), user}}
        << QStringList{};
}

void TestPackaging::launcherStartsInLeagueFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, folderGiven);
    QFETCH(bool, makeFolder);
    QFETCH(Files, before);
    QFETCH(QStringList, created);

    Installation inst;
    QVERIFY(inst.ok());
    // dir is absolute; with folderGiven false the launcher must arrive at this same path by
    // itself.
    const QString dir = QDir(inst.home()).filePath(folder);
    if (makeFolder)
        QVERIFY(QDir().mkpath(dir));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY(writeFile(QDir(dir).filePath(it.key()), it.value()));

    QString err;
    QCOMPARE(inst.launch(folderGiven ? QStringList{dir} : QStringList{}, &err), 0);

    const Files after = folderState(dir);
    // Every file that was there before must keep identical bytes: the launcher never overwrites.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    // added is what is in the folder afterwards less what was placed there; both lists are sorted
    // so the launcher's order of creation does not matter.
    QStringList added = after.keys();
    for (const QString& name : before.keys())
        added.removeOne(name);
    added.sort();
    QStringList expected = created;
    expected.sort();
    QCOMPARE(added, expected);
    for (const QString& name : created) {
        if (kSessionFiles.contains(name))
            QVERIFY2(verifySessionFile(QDir(dir).filePath(name)).ok(), qPrintable(name));
    }

    // The program runs in the league folder and finds its files already there.
    QStringList started = inst.started();
    QVERIFY(!started.isEmpty());
    // canonicalFilePath resolves symbolic links on both sides, so a temporary folder reached
    // through a link still compares equal.
    QCOMPARE(QFileInfo(started.takeFirst()).canonicalFilePath(),
             QFileInfo(dir).canonicalFilePath());
    // Sorting the remaining names and comparing them with the final folder contents proves the
    // program started only after every created file was in place.
    started.sort();
    QCOMPARE(started, after.keys());
    // When files are created the launcher's stderr is not checked; when nothing is created it must
    // stay silent.
    if (created.isEmpty())
        QCOMPARE(err, QString());
}

// A regular file at HOME/Tallowby keeps the default league folder from being made.
void TestPackaging::launcherStopsWhenFolderCannotBeMade() {
    Installation inst;
    QVERIFY(inst.ok());
    const QString blocker = QDir(inst.home()).filePath(QStringLiteral("Tallowby"));
    QVERIFY(writeFile(blocker, "a file where the league folder would go"));

    QString err;
    // The launch must fail, name the blocking path on stderr, never start the program (no notes
    // file, so an empty list), and leave the blocking file's bytes unchanged.
    QVERIFY(inst.launch({}, &err) != 0);
    QVERIFY2(err.contains(blocker), qPrintable(err));
    QCOMPARE(inst.started(), QStringList{});
    QCOMPARE(bytesOf(blocker), QByteArray("a file where the league folder would go"));
}

// Each row names a validator looked up on PATH, the options put before the file, and the file in
// the packaging folder.
void TestPackaging::menuEntryFilesAreValid_data() {
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");

    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList{}
                                   << QStringLiteral("tallowby.desktop");
    QTest::newRow("AppStream metadata")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--pedantic"),
                       QStringLiteral("--no-net")}
        << QStringLiteral("tallowby.metainfo.xml");
}

void TestPackaging::menuEntryFilesAreValid() {
    QFETCH(QString, validator);
    QFETCH(QStringList, options);
    QFETCH(QString, file);

    const QString path = QFINDTESTDATA(QStringLiteral("../packaging/") + file);
    QVERIFY(!path.isEmpty());
    // findExecutable searches PATH; a missing validator goes to SKIP_OR_FAIL_UNDER_CI with a
    // message naming it.
    const QString program = QStandardPaths::findExecutable(validator);
    if (program.isEmpty())
        SKIP_OR_FAIL_UNDER_CI(validator + QStringLiteral(" is not installed"));

    QProcess p;
    // Merging stdout and stderr puts all of the validator's text into the failure message. The
    // file path is appended after the options.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, options + QStringList{path});
    QVERIFY(p.waitForFinished(-1));
    const QString out = QString::fromUtf8(p.readAll());
    // A crash or a nonzero exit fails with the validator's output as the message.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
    // desktop-file-validate passes with hints; only a silent run is clean.
    if (validator == QLatin1String("desktop-file-validate"))
        QVERIFY2(out.trimmed().isEmpty(), qPrintable(out));
}

void TestPackaging::licenceIsTheSameEverywhere_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("needed");
    QTest::newRow("licence text") << QStringLiteral("../LICENSE")
                                  << QStringList{QStringLiteral("GNU GENERAL PUBLIC LICENSE"),
                                                 QStringLiteral("Version 3, 29 June 2007"),
                                                 QStringLiteral("END OF TERMS AND CONDITIONS")};
    QTest::newRow("AppStream metadata")
        << QStringLiteral("../packaging/tallowby.metainfo.xml")
        << QStringList{QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")};
    QTest::newRow("package copyright")
        << QStringLiteral("../packaging/copyright")
        << QStringList{QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/"
                                      "copyright-format/1.0/"),
                       QStringLiteral("License: GPL-3.0-or-later"),
                       QStringLiteral("either version 3 of the License, or\n (at your option) "
                                      "any later version.")};
}

void TestPackaging::licenceIsTheSameEverywhere() {
    QFETCH(QString, file);
    QFETCH(QStringList, needed);
    const QString path = QFINDTESTDATA(file);
    QVERIFY2(!path.isEmpty(), qPrintable(file));
    // The file is read as UTF-8 before the substring checks.
    const QString text = QString::fromUtf8(bytesOf(path));
    for (const QString& n : needed)
        QVERIFY2(text.contains(n), qPrintable(n));
    // The licence's own text names proprietary programs and shows a notice to fill in.
    if (file.endsWith(QLatin1String("LICENSE")))
        return;
    // Placeholder words are matched without regard to case; the first one found fails the row and
    // is named in the message.
    for (const char* placeholder : {"proprietary", "LicenseRef", "TODO", "FIXME", "<year>"})
        QVERIFY2(!text.contains(QLatin1String(placeholder), Qt::CaseInsensitive), placeholder);
}

namespace {

// exitCode stays -1 when the program timed out or did not exit normally; out and err stay empty
// after a timeout.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program where no window system is: a program that tried to open a window would fail
// or wait, and the guard's end would show it.
Run runWithoutDisplay(const QString& program, const QStringList& args,
                      const QMap<QString, QString>& set = {}) {
    // The three display variables are removed first and the entries of set are applied after, so a
    // test can put DISPLAY back on purpose. A program still running after 60 seconds is killed and
    // waited for, and the default Run comes back.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    for (auto it = set.begin(); it != set.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // A crash leaves exitCode at -1, so a row expecting 0, 1 or 2 fails rather than matching by
    // chance.
    if (p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    // Both streams are decoded with the local 8-bit encoding, as the program writes them for a
    // terminal.
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// Paths of the built program and session tool, given by the build as macros.
const QString kProgram = QStringLiteral(TALLOWBY_PROGRAM);
const QString kTool = QStringLiteral(TALLOWBY_SESSIONS_TOOL);

} // namespace

// out is a regular expression that must match the whole of stdout; an empty pattern demands empty
// stdout.
void TestPackaging::commandLineAnswersWithoutADisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a pattern the whole output must match
    // \S* allows the usage line to begin with whatever path the program was started by; the rest
    // requires the session file name and both option forms somewhere after it.
    const QString programHelp =
        QStringLiteral("Usage: \\S*tallowby \\[options\\]\n.*SummerSession.mdb.*-h, --help.*"
                       "-v, --version.*");
    const QString toolHelp =
        QStringLiteral("Usage: tallowby-sessions COMMAND.*init DIR.*export DIR OUT.*"
                       "-v, --version.*");
    QTest::newRow("tallowby --help") << kProgram << QStringList{"--help"} << 0 << programHelp;
    QTest::newRow("tallowby -h") << kProgram << QStringList{"-h"} << 0 << programHelp;
    // A version answer is the name, a space, two dot-separated numbers and one newline, with
    // nothing before or after.
    QTest::newRow("tallowby --version")
        << kProgram << QStringList{"--version"} << 0 << "tallowby \\d+\\.\\d+\n";
    QTest::newRow("tallowby -v") << kProgram << QStringList{"-v"} << 0 << "tallowby \\d+\\.\\d+\n";
    QTest::newRow("tallowby-sessions --help") << kTool << QStringList{"--help"} << 0 << toolHelp;
    QTest::newRow("tallowby-sessions --version")
        << kTool << QStringList{"--version"} << 0 << "tallowby-sessions \\d+\\.\\d+\n";
    QTest::newRow("tallowby-sessions -v")
        << kTool << QStringList{"-v"} << 0 << "tallowby-sessions \\d+\\.\\d+\n";
    // The commands keep their own help and their own options.
    QTest::newRow("a command's help")
        << kTool << QStringList{"init", "--help"} << 0 << "Usage: tallowby-sessions init DIR\n.*";
    // After a command, --version belongs to that command: "stress" does not take it, so the tool
    // exits with 2 and prints nothing on stdout.
    QTest::newRow("a command's option is the command's")
        << kTool << QStringList{"stress", "--version"} << 2 << "";
}

void TestPackaging::commandLineAnswersWithoutADisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    const Run run = runWithoutDisplay(program, args);
    // On a wrong exit code the message shows stderr, where any error text went.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    // anchoredPattern requires the match to cover the whole output, and DotMatchesEverythingOption
    // lets .* run across line breaks.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(out),
                                   QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(whole.match(run.out).hasMatch(), qPrintable(run.out));
}

// Each row gives extra arguments and a DISPLAY value; an empty value leaves DISPLAY unset.
void TestPackaging::withoutADisplayTheProgramSaysSo_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display"); // DISPLAY, or none
    QTest::newRow("no display named") << QStringList{} << QString();
    QTest::newRow("the X window system asked for") << QStringList{"-platform", "xcb"} << QString();
    // No X server listens on this one: the toolkit itself finds that out.
    QTest::newRow("a display that cannot be reached") << QStringList{} << QStringLiteral(":917");
}

// The toolkit's abort (exit 134) becomes a sentence and an ordinary failure.
void TestPackaging::withoutADisplayTheProgramSaysSo() {
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    // DISPLAY is set only for the unreachable-display row; in the others it stays removed by
    // runWithoutDisplay.
    QMap<QString, QString> set;
    if (!display.isEmpty())
        set.insert(QStringLiteral("DISPLAY"), display);
    const Run run = runWithoutDisplay(kProgram, args, set);
    // Exit 1 exactly; stderr must end with the sentence, so text printed before it by the toolkit
    // is allowed; stdout stays empty.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(QLatin1String(
                 "tallowby: Tallowby needs a display to show its windows, and it could not reach "
                 "one. Start it from a desktop session (DISPLAY or WAYLAND_DISPLAY set), or "
                 "choose a window system with -platform.\n")),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

namespace {

// The package names of a Depends field, without their versions.
QStringList packageNames(const QString& depends) {
    // Splits on commas, trims, and keeps the first space-separated word of each entry: "libc6 (>=
    // 2.34), xdg-utils" gives ["libc6", "xdg-utils"]. Empty entries from a trailing comma are
    // skipped.
    QStringList names;
    for (const QString& d : depends.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << d.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}

} // namespace

// The Depends CPack writes: the names given by hand, and, where dpkg-shlibdeps is used, the
// libraries it finds the programs linked to. No package is named twice.
void TestPackaging::packageNamesEachDependencyOnce() {
    // The CPack configuration generated by the build; its path comes in as a macro.
    QFile config(QStringLiteral(TALLOWBY_CPACK_CONFIG));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(config.readAll());
    // Returns the quoted value of the first set(NAME "value") line, or an empty string when there
    // is none; the value cannot hold a double quote.
    const auto setting = [&text](const char* name) {
        const QRegularExpression set(QStringLiteral("set\\(%1 \"([^\"]*)\"\\)").arg(name));
        return set.match(text).captured(1);
    };
    QStringList names = packageNames(setting("CPACK_DEBIAN_PACKAGE_DEPENDS"));
    // xdg-utils must be among the names given by hand.
    QVERIFY(names.contains(QStringLiteral("xdg-utils")));
    // dpkg-shlibdeps needs a debian/control in its working directory, so a minimal one is written
    // in a temporary folder. -O prints the substitution variables on stdout and each -e names one
    // executable to inspect.
    if (setting("CPACK_DEBIAN_PACKAGE_SHLIBDEPS") == QLatin1String("ON")) {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("debian")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("debian/control")),
                          "Source: tallowby\n\nPackage: tallowby\nArchitecture: any\n"));
        QProcess shlibdeps;
        shlibdeps.setWorkingDirectory(dir.path());
        shlibdeps.start(
            QStringLiteral("dpkg-shlibdeps"),
            {QStringLiteral("-O"), QStringLiteral("-e") + kProgram, QStringLiteral("-e") + kTool});
        // Up to 60 seconds and a zero exit are required before the output is read.
        QVERIFY(shlibdeps.waitForFinished(60000) && shlibdeps.exitCode() == 0);
        const QString found = QString::fromUtf8(shlibdeps.readAllStandardOutput()).trimmed();
        QVERIFY2(found.startsWith(QLatin1String("shlibs:Depends=")), qPrintable(found));
        // section('=', 1) with its default end keeps everything after the first '=', so version
        // constraints holding "=" stay intact.
        const QStringList linked = packageNames(found.section(QLatin1Char('='), 1));
        // The charts library must come from linking, which shows that the libraries the programs
        // link to were found.
        QVERIFY(linked.contains(QStringLiteral("libqt6charts6")));
        names << linked;
    }
    // Hand-named and found names are checked together, so a library named by hand that
    // dpkg-shlibdeps also finds fails here.
    for (const QString& name : names)
        QVERIFY2(names.count(name) == 1, qPrintable(name + QLatin1String(" is named twice")));
}

// program is the binary whose --help lists the options; empty means the launcher script.
void TestPackaging::manualPageNamesEveryOption_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("program"); // empty: a script, whose help is its usage line
    QTest::newRow("tallowby") << "tallowby.1" << kProgram;
    QTest::newRow("tallowby-sessions") << "tallowby-sessions.1" << kTool;
    QTest::newRow("tallowby-launcher") << "tallowby-launcher.1"
                                       << "";
}

void TestPackaging::manualPageNamesEveryOption() {
    QFETCH(QString, page);
    QFETCH(QString, program);
    // The page is read from the source tree; a missing page fails with its name.
    const QString path = QFINDTESTDATA(QStringLiteral("../packaging/man/") + page);
    QVERIFY2(!path.isEmpty(), qPrintable(page));
    // roff writes a hyphen in an option as "\-".
    const QString text = QString::fromUtf8(bytesOf(path)).replace(QStringLiteral("\\-"), "-");
    // chopped(2) drops ".1": "tallowby-sessions.1" gives "tallowby-sessions", which must head the
    // .TH line in upper case and open the NAME section.
    const QString name = page.chopped(2);
    QVERIFY(text.startsWith(QStringLiteral(".TH ") + name.toUpper() + QStringLiteral(" 1 ")));
    QVERIFY(text.contains(QStringLiteral(".SH NAME\n") + name + QStringLiteral(" - ")));

    QString help;
    // The launcher's help is taken from the script's stdout, and " -h --help" is appended so those
    // two options are always required in its page.
    if (program.isEmpty()) {
        const QString launcher = QFINDTESTDATA("../packaging/tallowby-launcher");
        QProcess p;
        p.start(launcher, {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(-1));
        help = QString::fromUtf8(p.readAllStandardOutput());
        help += QStringLiteral(" -h --help");
    } else {
        help = runWithoutDisplay(program, {QStringLiteral("--help")}).out;
    }
    // An option is one or two hyphens and a lower-case word not preceded by a word character or
    // hyphen: "-h" in "[-h]" counts, while "-launcher" in "tallowby-launcher" does not, because
    // "y" comes before it.
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    QStringList options;
    for (const QRegularExpressionMatch& m : option.globalMatch(help))
        options << m.captured();
    // --help must be found, so a help text that yields no options at all cannot pass.
    QVERIFY(options.contains(QStringLiteral("--help")));
    // Each option taken from the help must appear in the page text; a failure names the page and
    // the option.
    for (const QString& o : options)
        QVERIFY2(text.contains(o), qPrintable(name + QStringLiteral(": ") + o));
}

QTEST_MAIN(TestPackaging)
#include "test_packaging.moc"
