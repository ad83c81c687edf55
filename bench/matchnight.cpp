// Times the Match Night form, opened and saving a whole night, against raw SQLite writing the same
// records in one transaction. Run by `make bench` after the other figures; not a test.
#include "catalogue/catalogue.h"
#include "data/engine.h"
#include "data/sessionfactory.h"
#include "matchnight/frmmatchnight.h"
#include "nightentry.h"
#include "platform/prompts.h"
#include "session/sessioncontext.h"
#include "stresssession.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tallowby;

using tallowby::bench::typeNight;

namespace {

// Answers every message box with Ok when it offers only Ok and with Yes otherwise, and gives an
// empty string to every input box, so the form's questions never wait on a person.
class YesPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override {
        return spec.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QString input(const InputBoxSpec&) override { return {}; }
};

// Runs `before` outside the clock, then times `f` together with the events it leaves queued; the
// times are sorted and the middle one taken, so with 9 runs it is the fifth fastest.
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer t;
        t.start();
        f();
        QCoreApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same records written by raw SQLite in one transaction.
void rawNight(const QByteArray& path, int week) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Takes the write lock at once, and the single transaction makes the six inserts reach the
    // file in one commit.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // With no column list the values go in by the table's column order, the week first as text.
    const QByteArray weekly =
        QStringLiteral("INSERT INTO WeeklyMon VALUES ('%1', 'Jets', 12)").arg(week).toUtf8();
    sqlite3_exec(db, weekly.constData(), nullptr, nullptr, nullptr);
    // Five match records numbered 1 to 5, all carrying the same week.
    for (int r = 0; r < 5; ++r) {
        const QByteArray match =
            QStringLiteral("INSERT INTO Monday VALUES (%1, 'P', 5, 'Opp', 6, '5/4', 2, 'W', '%2')")
                .arg(r + 1)
                .arg(week)
                .toUtf8();
        sqlite3_exec(db, match.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    YesPrompts answers;
    setPrompts(&answers);
    // Each argument is a record count; one that is not a number reads as 0, and with none given
    // the sizes are 1,000 and 100,000.
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 100000};
    std::printf("%-8s %-24s %10s %10s %7s\n", "records", "command", "ours ms", "raw ms", "ratio");
    for (int records : sizes) {
        QTemporaryDir dir;
        if (!makeStressLeague(dir.path(), records))
            return 1;
        const QString path = QDir(dir.path()).filePath(session(SessionId::Summer).fileName);
        SessionContext context;
        context.setSession(SessionId::Summer, path);
        context.setSelectedNight(NightId::Monday);
        const int runs = 9;
        // The form deletes itself once saved.
        QPointer<frmMatchNight> form;
        const auto dropForm = [&] {
            delete form.data();
            // Deferred deletions queued earlier are carried out here, outside the clock, so a form
            // queued for deletion is gone before the next open instead of being destroyed inside a
            // timed run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const double openMs =
            medianMs(runs, dropForm, [&] { form = frmMatchNight::open(context, nullptr); });
        // The raw side of opening: the roster and the night's highest week.
        const QByteArray file = path.toUtf8();
        // The exec calls pass no callback, so the rows are stepped through but never read into
        // anything; the second query finds the highest week across the weekly table and the match
        // table together.
        const double openRaw = medianMs(
            runs, [] {},
            [&] {
                sqlite3* db = nullptr;
                sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_exec(db, "SELECT Players FROM Players", nullptr, nullptr, nullptr);
                sqlite3_exec(db,
                             "SELECT max(CAST(Week AS INTEGER)) FROM (SELECT Week FROM WeeklyMon "
                             "UNION ALL SELECT Week FROM Monday)",
                             nullptr, nullptr, nullptr);
                sqlite3_close(db);
            });
        std::printf("%-8d %-24s %10.2f %10.2f %7.2f\n", records, "Match Night, opened", openMs,
                    openRaw, openMs / openRaw);
        // The parts of opening and saving are timed only when this variable is set; each is
        // printed on its own indented line.
        if (qEnvironmentVariableIsSet("TALLOWBY_BENCH_PARTS")) {
            matchnight::NightOpening opening;
            std::printf(
                "  read opening %.2f\n",
                medianMs(
                    runs, [] {},
                    [&] { (void)matchnight::readNightOpening(path, NightId::Monday, &opening); }));
            matchnight::WeekOnFile onFile;
            std::printf(
                "  read week %.2f\n",
                medianMs(
                    runs, [] {},
                    [&] { (void)matchnight::readWeek(path, NightId::Monday, "26", &onFile); }));
            QString rating;
            std::printf("  latest rating %.2f\n",
                        medianMs(
                            runs, [] {},
                            [&] {
                                (void)matchnight::latestRating(path, NightId::Monday,
                                                               demoRoster().first(), &rating);
                            }));
            Status st;
            std::printf("  connection %.2f\n",
                        medianMs(
                            runs, [] {},
                            [&] {
                                auto db = Engine::instance().openDatabase(path, &st);
                                db->close();
                            }));
        }
        // One counter serves the form's saves and the raw writes, so each night goes in under a
        // week not yet on file: the form saves weeks 1001 to 1009 and the raw writes 1010 to 1018.
        int week = 1000;
        const double saveMs = medianMs(
            runs,
            [&] {
                // A fresh form is opened and filled for the next week before the clock starts, so
                // only the save and the events it queues are timed.
                dropForm();
                form = frmMatchNight::open(context, nullptr);
                typeNight(form, ++week);
            },
            [&] { form->save(); });
        const double saveRaw = medianMs(
            runs, [] {}, [&] { rawNight(file, ++week); });
        std::printf("%-8d %-24s %10.2f %10.2f %7.2f\n", records, "Match Night, saved", saveMs,
                    saveRaw, saveMs / saveRaw);
        // The last form goes before the session context and the temporary folder are destroyed at
        // the end of the loop.
        dropForm();
    }
    return 0;
}
