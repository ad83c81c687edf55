// The overview's week axes: however many weeks and however narrow the window, every label shown
// is a whole week, clear of its neighbours, and the marks still stand at every week.
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "seasonwindow/frmoverview.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QScatterSeries>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// A Monday of the given weeks: a weekly result each, and one match of Al's in each.
void fillWeeks(const LeagueFolder& league, const QStringList& weeks) {
    int match = 0;
    for (const QString& week : weeks) {
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)",
                    {week, "Sharks", 10 + match % 7});
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                    "WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)",
                    {++match, "Al", 5, "Opp", 6, "4/5", 2, match % 3 ? "W" : "L", week});
    }
    league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES (?)", {"Al"});
}

QStringList numbered(int from, int to) {
    QStringList weeks;
    for (int w = from; w <= to; ++w)
        weeks << QString::number(w);
    return weeks;
}

// The visible texts of a chart with where they are drawn.
QList<std::pair<QString, QRectF>> shownTexts(QChartView* view) {
    QList<std::pair<QString, QRectF>> shown;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            shown.append({text->toPlainText(), text->sceneBoundingRect()});
    }
    return shown;
}

} // namespace

class OverviewAxesTest : public QObject {
    Q_OBJECT
private slots:
    void weekLabelsFitWhole_data();
    void weekLabelsFitWhole();
};

void OverviewAxesTest::weekLabelsFitWhole_data() {
    QTest::addColumn<QStringList>("weeks");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("everyWeek"); // a few weeks are all labelled

    QTest::newRow("one week") << numbered(1, 1) << 780 << true;
    QTest::newRow("a few weeks") << numbered(1, 6) << 780 << true;
    QTest::newRow("a short season") << numbered(1, 16) << 780 << true;
    QTest::newRow("a season") << numbered(1, 52) << 780 << false;
    QTest::newRow("a season, narrow") << numbered(1, 52) << 360 << false;
    QTest::newRow("years of weeks") << numbered(1, 300) << 780 << false;
    QTest::newRow("weeks close together and far apart")
        << QStringList{"1", "2", "3", "4", "30", "31", "52"} << 360 << false;
    QTest::newRow("named weeks after the numbers")
        << numbered(1, 30) + QStringList{"Playoff", "Semi-final", "Final"} << 780 << false;
}

void OverviewAxesTest::weekLabelsFitWhole() {
    QFETCH(QStringList, weeks);
    QFETCH(int, width);
    QFETCH(bool, everyWeek);
    LeagueFolder league;
    fillWeeks(league, weeks);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::chooseMenu(w, "mnuOverview");
    auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
    QVERIFY(overview && overview->isVisible());
    // Narrowed after opening too, so the labels follow the window's width.
    overview->resize(width, overview->height());
    QCoreApplication::processEvents();

    for (const char* name : {"chartTeam", "chartPlayer"}) {
        auto* view = overview->findChild<QChartView*>(QLatin1String(name));
        QVERIFY(view);
        // The week labels stand between the plot and the axis's title.
        const QList<std::pair<QString, QRectF>> shown = shownTexts(view);
        const double plotBottom = view->chart()->plotArea().bottom();
        double titleTop = 0;
        for (const auto& [text, place] : shown) {
            if (text == QLatin1String("Week"))
                titleTop = place.top();
        }
        QVERIFY(titleTop > plotBottom);
        QStringList axisTexts;
        for (const auto& [text, place] : shown) {
            if (place.top() > plotBottom && place.bottom() <= titleTop + 1)
                axisTexts << text;
        }
        QVERIFY2(!axisTexts.join(' ').contains(QLatin1String("...")),
                 qPrintable(axisTexts.join(' ')));

        auto* axis = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        const QStringList labels = axis->categoriesLabels();
        QVERIFY2(everyWeek ? labels == weeks : labels.size() >= 2, qPrintable(labels.join(',')));
        QCOMPARE(labels.first(), weeks.first());
        // Each label is a week, in the weeks' order, drawn whole and apart from the one before.
        qsizetype at = 0;
        QRectF before;
        for (const QString& label : labels) {
            at = weeks.indexOf(label, at);
            QVERIFY2(at >= 0, qPrintable(label));
            QRectF drawn;
            for (const auto& [text, place] : shown) {
                if (text == label && place.top() > plotBottom && place.bottom() <= titleTop + 1)
                    drawn = place;
            }
            QVERIFY2(!drawn.isNull(), qPrintable(label + " is not drawn"));
            QVERIFY2(before.isNull() || before.right() < drawn.left(), qPrintable(label));
            before = drawn;
        }
        // The marks stand at every week all the same.
        qsizetype marks = 0;
        for (QAbstractSeries* s : view->chart()->series()) {
            if (auto* scatter = qobject_cast<QScatterSeries*>(s);
                scatter && s->name() != QLatin1String("Against higher rated"))
                marks = std::max(marks, scatter->points().size());
        }
        QCOMPARE(marks, weeks.size());
    }
}

QTEST_MAIN(OverviewAxesTest)
#include "test_overviewaxes.moc"
