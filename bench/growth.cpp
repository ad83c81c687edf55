// How time and memory grow with the records: session load, Player Stats, the overview read anew
// and Match Night's save at each size, with the slope between sizes (1 grows as the records do).
// Each size runs in a process of its own, so that its memory is its own. Not a test.
#include "anchors.h"
#include "catalogue/catalogue.h"
#include "data/sessionfactory.h"
#include "mainwindow/app.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/opendialog.h"
#include "matchnight/frmmatchnight.h"
#include "nightentry.h"
#include "platform/prompts.h"
#include "program/program.h"
#include "seasonwindow/frmoverview.h"
#include "stresssession.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace tallowby;

using tallowby::bench::typeNight;

namespace {

class YesPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override {
        return spec.buttons == Buttons::YesNo || spec.buttons == Buttons::YesNoCancel ? Answer::Yes
                                                                                      : Answer::Ok;
    }
    QString input(const InputBoxSpec&) override { return QStringLiteral("1"); }
};

void click(QWidget* w, const char* name) {
    w->findChild<QAbstractButton*>(QLatin1String(name))->click();
}

constexpr int kFigures = 5;
const char* const kNames[kFigures] = {"session load ms", "Player Stats ms", "overview re-read ms",
                                      "Match Night save ms", "memory MiB"};

// One size in this process: the figures on one line of standard output.
int measure(int records) {
    QWidget bare;
    bare.show();
    QCoreApplication::processEvents();
    const long baselineKb = bench::peakRssKb();
    YesPrompts answers;
    setPrompts(&answers);
    Application& app = Application::instance();
    app.setQuitHandler([] {});
    QTemporaryDir dir;
    if (!makeStressLeague(dir.path(), records))
        return 1;
    QDir::setCurrent(dir.path());
    const int runs = records >= 1000000 ? 3 : 5;
    using bench::medianMs;

    startProgram();
    const auto choose = [&] {
        if (app.mainWindow())
            app.mainWindow()->changeSession();
        click(app.openDialog(), "Option1");
    };
    const double load = medianMs(runs, choose, [&] { click(app.openDialog(), "OKButton"); });
    frmQuillmoor* w = app.mainWindow();
    w->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(demoRoster().first());
    const double stats = medianMs(
        runs, [&] { (void)w->weeklyView(); }, [&] { w->playerStats(); });
    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
    // Read anew after another program turned a record's result.
    bench::Raw other(workingDirectoryPath(session(SessionId::Summer)));
    int turned = 0;
    const double reread = medianMs(
        runs,
        [&] {
            other.write(QStringLiteral("UPDATE Monday SET WinLose = '%1' WHERE rowid = 1")
                            .arg(++turned % 2 ? "L" : "W"));
        },
        [&] { overview->refresh(); });
    delete overview;
    QPointer<frmMatchNight> form;
    int week = 1000;
    const double save = medianMs(
        runs,
        [&] {
            delete form.data();
            form = frmMatchNight::open(w->context(), w);
            typeNight(form, ++week);
        },
        [&] { form->save(); });
    delete form.data();
    // The most the process held for the session and its commands, above the bare window.
    const double memory = static_cast<double>(bench::peakRssKb() - baselineKb) / 1024.0;
    std::printf("%d %.3f %.3f %.3f %.3f %.3f\n", records, load, stats, reread, save, memory);
    app.reset();
    QDir::setCurrent(QDir::tempPath());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--one") {
        QApplication qapp(argc, argv);
        return measure(QString::fromLocal8Bit(argv[2]).toInt());
    }
    QCoreApplication qapp(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000, 1000000};
    std::vector<std::vector<double>> figures;
    QElapsedTimer took;
    took.start();
    for (int records : sizes) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        one.start(QCoreApplication::applicationFilePath(), {"--one", QString::number(records)});
        if (!one.waitForFinished(1800000) || one.exitCode() != 0) {
            std::fprintf(stderr, "the bench at %d records failed\n", records);
            return 1;
        }
        const QStringList line = QString::fromLocal8Bit(one.readAllStandardOutput())
                                     .trimmed()
                                     .split(QLatin1Char('\n'))
                                     .last()
                                     .split(QLatin1Char(' '));
        std::vector<double> row;
        for (const QString& v : line)
            row.push_back(v.toDouble());
        if (row.size() != kFigures + 1) {
            std::fprintf(stderr, "the bench at %d records said nothing readable\n", records);
            return 1;
        }
        figures.push_back(row);
    }
    std::printf("%-9s", "records");
    for (const char* name : kNames)
        std::printf(" %20s %5s", name, "slope");
    std::printf("\n");
    for (size_t i = 0; i < figures.size(); ++i) {
        std::printf("%-9d", sizes[i]);
        for (int f = 1; f <= kFigures; ++f) {
            std::printf(" %20.2f", figures[i][size_t(f)]);
            // The slope on a log-log scale from the size before: 1 is linear, 0 flat. Memory is
            // the session's above the bare window, which the window's fixed part makes flatter
            // at the small sizes.
            if (i == 0 || figures[i - 1][size_t(f)] <= 0 || figures[i][size_t(f)] <= 0)
                std::printf(" %5s", "");
            else
                std::printf(" %5.2f", std::log(figures[i][size_t(f)] / figures[i - 1][size_t(f)]) /
                                          std::log(figures[i][0] / figures[i - 1][0]));
        }
        std::printf("\n");
    }
    std::printf("(%.0f s)\n", took.elapsed() / 1000.0);
    return 0;
}
