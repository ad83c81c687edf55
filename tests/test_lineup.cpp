// Line-up night: the legal line-ups of a roster under the league's cap, ranked by the team's own
// chances, the rule that stops them all, the window a captain uses, and the sheet it prints.
#include "support/appdriver.h"
#include "support/matchnightform.h"
#include "support/needed.h"
#include "support/printedpdf.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "careers/leagueodds.h"
#include "lineup/lineups.h"
#include "lineupwindow/frmlineup.h"
#include "matchnight/nightsheet.h"
#include "season/teamhistory.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// A roster entry as fillLeague records it: the name goes into Players and into each of the
// player's match rows, and the rating is what the line-up rules add up against the cap.
struct Member {
    const char* name;
    int rating;
};

// Twelve players, three of them rated 6 or more. Kim was rated 4 in the first week and 5 since.
const Member kRoster[] = {{"Al", 7},  {"Bea", 6}, {"Cy", 6},  {"Dot", 5}, {"Ed", 5},  {"Flo", 4},
                          {"Gus", 4}, {"Hal", 3}, {"Ivy", 3}, {"Jo", 3},  {"Kim", 5}, {"Lu", 2}};

// Two teams met in turn, four weeks, every player once a week; results that favour the better
// rated but not always.
void fillLeague(const LeagueFolder& league) {
    // Opponents are paired with our players by place, cycling through the team, so player i meets
    // sharks[i % 3] and cues[i % 2]. Al (place 0) meets Sam and Cal, and Bea (place 1) meets Sid
    // and Cat.
    const Member sharks[] = {{"Sam", 5}, {"Sid", 6}, {"Sue", 3}};
    const Member cues[] = {{"Cal", 4}, {"Cat", 7}};
    // Match numbers run on across the weeks: four weeks of twelve players give 1 to 48. The
    // match-night test expects "from 48 matches" because of this count.
    int number = 0;
    for (int week = 1; week <= 4; ++week) {
        // Odd weeks are against the Sharks and even weeks against the Cue Balls, so each team is
        // met twice in the four weeks.
        const bool sharksWeek = week % 2 == 1;
        // One weekly row per week. Its Opponent is what lets the line-up window recognise a typed
        // team as met before.
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)",
                    {QString::number(week), sharksWeek ? "Sharks" : "Cue Balls", 10});
        for (int i = 0; i < 12; ++i) {
            const Member& us = kRoster[i];
            const Member& them = sharksWeek ? sharks[i % 3] : cues[i % 2];
            // Kim, at place 10, is recorded at 4 in week 1 and at 5 afterwards. Her latest rating
            // therefore differs from her first, and offersExactlyTheLegalLineUps checks that the
            // window shows the latest.
            const int rating = QByteArray(us.name) == "Kim" && week == 1 ? 4 : us.rating;
            // The better-rated side wins unless (place + week) is a multiple of 4; otherwise our
            // player wins only when it is a multiple of 3. Al in week 1 against Sam (7 over 5)
            // gives 1 % 4 = 1, a win. Kim in week 1 against Sid (4 under 6) gives 11 % 3 = 2, a
            // loss.
            const bool won = rating > them.rating ? (i + week) % 4 != 0 : (i + week) % 3 == 0;
            // Each race is the side's rating less one, at least 2: Al 7 against Sam 5 gives "6/4",
            // and Lu 2 against Cat 7 gives "2/6". A win scores 2 and a loss 0.
            league.exec(SessionId::Summer,
                        "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, "
                        "Score, WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)",
                        {++number, us.name, rating, them.name, them.rating,
                         QStringLiteral("%1/%2")
                             .arg(std::max(2, rating - 1))
                             .arg(std::max(2, them.rating - 1)),
                         won ? 2 : 0, won ? "W" : "L", QString::number(week)});
        }
    }
    // Each of the twelve names goes into the roster table once, after all the matches.
    for (const Member& m : kRoster)
        league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES (?)", {m.name});
}

// Opens the window as a user would, through the menu action. It returns null unless the action
// exists, is enabled and carries Ctrl+L, and unless the triggered window is then visible, so one
// QVERIFY on the result covers the whole route.
frmLineup* openLineUp(frmQuillmoor* w) {
    auto* action = w->findChild<QAction*>(QStringLiteral("mnuLineup"));
    if (!action || !action->isEnabled() || action->shortcut() != QKeySequence("Ctrl+L"))
        return nullptr;
    action->trigger();
    auto* form = w->findChild<frmLineup*>(QStringLiteral("frmLineup"));
    return form && form->isVisible() ? form : nullptr;
}

// Finds a child widget by object name and returns null when there is none. Most callers use the
// result at once, so the window's object names are part of what these tests hold it to.
template <typename T> T* part(QWidget* window, const QString& name) {
    return window->findChild<T*>(name);
}

// Scrolls the roster to the box and clicks it, as a person does.
void clickBox(frmLineup* form, const QString& name) {
    // A failed QVERIFY2 records the failure and returns from this helper only. The calling test
    // carries on but has already failed.
    auto* box = part<QCheckBox>(form, name);
    QVERIFY2(box, qPrintable(name));
    // The roster sits in a scroll area, so it is scrolled until the box is in view before
    // AppDriver presses it.
    part<QScrollArea>(form, "scrRoster")->ensureWidgetVisible(box);
    AppDriver::press(box);
}

// What a person reads of the roster.
struct Shown {
    QString name;
    int rating;
    // The three ticks of a row: the player may play tonight, must be in every line-up, or has
    // played already this week. legalByBruteForce keeps a line-up only if it holds every must-play
    // player and no one who is unavailable or has played.
    bool available, mustPlay, played;
    double chance; // from its percent
};

// Reads one row after another for as long as lblPlayer<i> exists, so the count is the number of
// consecutive labels from 0. Each such row must also have its rating box, three check boxes and
// chance label, or the dereference fails.
QList<Shown> shownRoster(frmLineup* form) {
    QList<Shown> roster;
    for (int i = 0; auto* name = part<QLabel>(form, QStringLiteral("lblPlayer%1").arg(i)); ++i) {
        const QString chance = part<QLabel>(form, QStringLiteral("lblChance%1").arg(i))->text();
        // A chance shown as "47%" becomes 0.47: chopped(1) drops the percent sign before dividing
        // by 100.
        roster.append({name->text(),
                       part<QSpinBox>(form, QStringLiteral("spnRating%1").arg(i))->value(),
                       part<QCheckBox>(form, QStringLiteral("chkAvailable%1").arg(i))->isChecked(),
                       part<QCheckBox>(form, QStringLiteral("chkMustPlay%1").arg(i))->isChecked(),
                       part<QCheckBox>(form, QStringLiteral("chkPlayed%1").arg(i))->isChecked(),
                       chance.chopped(1).toDouble() / 100});
    }
    return roster;
}

// Returns the first three columns as shown: the players as "Al (7), Bea (6), ...", the total
// rating, and the expected wins. Rows come in the model's order, which the checks take as the
// ranking.
QList<QStringList> listedLineUps(frmLineup* form) {
    const QAbstractItemModel* m = part<QTableView>(form, "tblLineups")->model();
    QList<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows.append({m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                     m->index(r, 2).data().toString()});
    return rows;
}

// Every five of the roster, each tested against every rule on its own: a loop written apart
// from the window's enumeration.
QSet<QString> legalByBruteForce(const QList<Shown>& roster, int cap, int most, int high) {
    QSet<QString> legal;
    const int n = int(roster.size());
    // Every subset of the n places is a bit mask, and only masks with five bits set are line-ups.
    // For the full roster that is 792 of the 4096 masks.
    for (int mask = 0; mask < (1 << n); ++mask) {
        if (__builtin_popcount(unsigned(mask)) != 5)
            continue;
        int total = 0, highs = 0;
        bool ok = true;
        QStringList names;
        for (int i = 0; i < n; ++i) {
            const Shown& p = roster[i];
            const bool in = mask & (1 << i);
            // A must-play player left out spoils the mask, even though the loop then skips him for
            // the totals.
            if (p.mustPlay && !in)
                ok = false;
            if (!in)
                continue;
            if (!p.available || p.played)
                ok = false;
            total += p.rating;
            highs += p.rating >= high ? 1 : 0;
            // Names are built in roster order and joined with ", ". A set entry therefore matches
            // the window's text only if the window also lists each line-up's players in roster
            // order.
            names << QStringLiteral("%1 (%2)").arg(p.name).arg(p.rating);
        }
        // With a cap of 23, at most 2 and high 6: Al, Bea, Hal, Ivy, Jo total 22 with two players
        // rated 6 or more, and pass. Al, Bea, Cy, Dot, Ed total 29 with three, and fail both
        // rules.
        if (ok && total <= cap && highs <= most)
            legal.insert(names.join(", "));
    }
    return legal;
}

// The list holds exactly the legal line-ups, each with its total and the sum of its players'
// chances, best first.
void checkListAgainstBruteForce(frmLineup* form) {
    const QList<Shown> roster = shownRoster(form);
    // These are the rules the window states: a cap of 23, and at most two players rated 6 or more.
    // They are the same numbers that lblRules and the stop messages give.
    const QSet<QString> expected = legalByBruteForce(roster, 23, 2, 6);
    const QList<QStringList> listed = listedLineUps(form);
    QSet<QString> offered;
    // Starts at 5, the most that five chances of at most 1 each can sum to, so the first row
    // always passes the order check.
    double previous = 5;
    for (const QStringList& row : listed) {
        offered.insert(row[0]);
        int total = 0;
        double chances = 0;
        for (const Shown& p : roster) {
            // A player counts toward a row only when "name (rating)" with his shown rating is
            // among the row's names. A rating typed for tonight must therefore reach both the
            // roster and the list.
            if (row[0].split(", ").contains(QStringLiteral("%1 (%2)").arg(p.name).arg(p.rating))) {
                total += p.rating;
                chances += p.chance;
            }
        }
        QCOMPARE(row[1].toInt(), total);
        const double wins = row[2].toDouble();
        // Each shown chance is rounded to a whole percent, the wins to a hundredth.
        QVERIFY2(std::abs(wins - chances) <= 5 * 0.005 + 0.005, qPrintable(row.join('|')));
        // Non-increasing: line-ups with equal expected wins may come in either order.
        QVERIFY2(wins <= previous, qPrintable(row.join('|')));
        previous = wins;
    }
    QCOMPARE(offered.size(), listed.size()); // none twice
    // Comparing sets proves both directions: nothing illegal is offered, and nothing legal is left
    // out.
    QCOMPARE(offered, expected);
}

} // namespace

// QTest runs each private slot in turn. A slot with a _data twin runs once per row that the twin
// adds.
class LineupTest : public QObject {
    Q_OBJECT
private slots:
    void offersExactlyTheLegalLineUps_data();
    void offersExactlyTheLegalLineUps();
    void saysWhichRuleStopsEveryLineUp_data();
    void saysWhichRuleStopsEveryLineUp();
    void ratingTypedForTonightReranks();
    void followsTheRecordsKeepingWhatWasTyped();
    void fitsTheScreenAndTheKeyboardReachesEveryBox();
    void sheetSavesTheChosenLineUpOnOnePage();
    void sheetPrintsThroughThePrintServer();
    void matchNightShowsEachTypedLinesChance();
    void overviewShowsExpectedAgainstActualWins();
};

void LineupTest::offersExactlyTheLegalLineUps_data() {
    // Each name is a box clicked once, in order, so each click toggles that box.
    QTest::addColumn<QStringList>("clicks"); // boxes clicked, in order
    QTest::addColumn<QString>("opponent");
    // The window is left as it opens. The row's name takes every player to be available then.
    QTest::newRow("everyone available") << QStringList{} << QString();
    // Kim must play, Al has played already, and Bea's available box is clicked once, which takes
    // her out if the box starts ticked.
    QTest::newRow("must play, played already, away")
        << QStringList{"chkMustPlay10", "chkPlayed0", "chkAvailable1"} << QString();
    // Bea and Cy, both rated 6, must play. That leaves no legal room for Al at 7, since at most
    // two players rated 6 or more are allowed. Lu's available box is also clicked, and the Sharks
    // are typed as the opponent.
    QTest::newRow("two high-rated must play, against the Sharks")
        << QStringList{"chkMustPlay1", "chkMustPlay2", "chkAvailable11"} << "Sharks";
    // Jo is made must-play, then his available box is clicked twice. Because the brute force reads
    // the ticks as shown afterwards, the list is held to whatever state the window leaves.
    QTest::newRow("a must-play box cleared by its available box")
        << QStringList{"chkMustPlay9", "chkAvailable9", "chkAvailable9"} << "Cue Balls";
}

void LineupTest::offersExactlyTheLegalLineUps() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, opponent);
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmLineup* form = openLineUp(app.openSession(SessionId::Summer));
    QVERIFY(form);
    const QList<Shown> before = shownRoster(form);
    QCOMPARE(before.size(), 12);
    // Kim's record in week 1 says 4; the window must show her latest rating.
    QCOMPARE(before[10].rating, 5); // Kim's latest
    QVERIFY(part<QLabel>(form, "lblRules")->text().contains("rated 23 or less together"));
    for (const QString& box : clicks)
        clickBox(form, box);
    if (!opponent.isEmpty()) {
        // The opponent is typed into the combo box's editor after selecting its text, so it
        // replaces anything already shown.
        QLineEdit* typed = part<QComboBox>(form, "cboOpponent")->lineEdit();
        typed->setFocus();
        typed->selectAll();
        QTest::keyClicks(typed, opponent);
        // Both teams appear in WeeklyMon, so the window must recognise the typed one.
        QVERIFY(part<QLabel>(form, "lblOpponentPlayers")->text().startsWith("Met before"));
    }
    // The list is checked to be non-empty first, so the brute-force comparison cannot pass on two
    // empty sets.
    QVERIFY(!listedLineUps(form).isEmpty());
    checkListAgainstBruteForce(form);
    if (!opponent.isEmpty()) // their players are known: the chances are against them
        QVERIFY(shownRoster(form)[0].chance != before[0].chance);
}

void LineupTest::saysWhichRuleStopsEveryLineUp_data() {
    QTest::addColumn<QList<int>>("ratings");
    QTest::addColumn<QList<int>>("mustPlay");      // places in the roster
    QTest::addColumn<QList<int>>("playedAlready"); // places
    QTest::addColumn<QString>("stoppedBy");
    // Five players with one who has played already leaves four.
    QTest::newRow("four can play") << QList<int>{3, 3, 3, 3, 3} << QList<int>{} << QList<int>{4}
                                   << "Only 4 of the players can play tonight; a line-up needs 5.";
    // Seven players, six of whom must play.
    QTest::newRow("six must play")
        << QList<int>{2, 2, 2, 2, 2, 2, 2} << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{}
        << "6 players must play, but a line-up has 5.";
    // P1 is both must-play and played already, so no line-up can hold him and none may leave him
    // out.
    QTest::newRow("must play, played already")
        << QList<int>{2, 2, 2, 2, 2, 2} << QList<int>{1} << QList<int>{1}
        << "P1 must play but has played already this week.";
    // The four who must play total 7 + 7 + 5 + 5 = 24, which is over 23 before a fifth player is
    // even added.
    QTest::newRow("must-play players over the cap")
        << QList<int>{7, 7, 5, 5, 2, 2} << QList<int>{0, 1, 2, 3} << QList<int>{}
        << "The players who must play are rated 24 together, above the cap of 23.";
    // Three players rated 6 must all play.
    QTest::newRow("three high-rated must play")
        << QList<int>{6, 6, 6, 2, 2, 2} << QList<int>{0, 1, 2} << QList<int>{}
        << "3 of the players who must play are rated 6 or more, but a line-up has at most 2 "
           "players rated 6 or more.";
    // Only two of the six are rated below 6, so any five hold at least three rated 6 or more.
    QTest::newRow("too few below 6")
        << QList<int>{6, 6, 7, 6, 2, 2} << QList<int>{} << QList<int>{}
        << "Every line-up of 5 from the players who can play has more than 2 players rated 6 or "
           "more.";
    // Any five of six players rated 5 total 25.
    QTest::newRow("everyone rated 5")
        << QList<int>{5, 5, 5, 5, 5, 5} << QList<int>{} << QList<int>{}
        << "Every line-up of 5 from the players who can play totals more than the cap of 23: "
           "the lowest totals 25.";
    // Sorted, the ratings are 4, 4, 5, 5, 5, 6. Leaving out the 6 totals exactly 23 and is legal;
    // leaving out a 5 totals 24, and leaving out a 4 totals 25. So exactly one line-up is offered
    // and no rule is named.
    QTest::newRow("the cap exactly")
        << QList<int>{5, 5, 5, 4, 4, 6} << QList<int>{} << QList<int>{} << "";
}

void LineupTest::saysWhichRuleStopsEveryLineUp() {
    QFETCH(QList<int>, ratings);
    QFETCH(QList<int>, mustPlay);
    QFETCH(QList<int>, playedAlready);
    QFETCH(QString, stoppedBy);
    // Every player P<i> is available with a chance of 0.5; only the must-play and played flags
    // vary from row to row.
    std::vector<lineup::Player> roster;
    for (int i = 0; i < ratings.size(); ++i)
        roster.push_back({QStringLiteral("P%1").arg(i), ratings[i], true, mustPlay.contains(i),
                          playedAlready.contains(i), 0.5});
    // The expected texts hold only if LeagueRules{} carries a line-up of 5, a cap of 23 and at
    // most two players rated 6 or more.
    const lineup::Ranking r = lineup::rankLineUps(roster, LeagueRules{});
    QCOMPARE(r.stoppedBy, stoppedBy);
    // A stop message and an empty ranking must come together: a message alongside line-ups fails,
    // and so do no line-ups without a message.
    QCOMPARE(r.lineUps.empty(), !stoppedBy.isEmpty());
    for (const lineup::LineUp& l : r.lineUps)
        QCOMPARE(lineup::brokenRule(roster, l, LeagueRules{}), QString());
}

void LineupTest::ratingTypedForTonightReranks() {
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmLineup* form = openLineUp(app.openSession(SessionId::Summer));
    QVERIFY(form);
    // The number of line-ups before tonight's rating is typed.
    const qsizetype before = listedLineUps(form).size();
    // Lu, rated 2 in the records, is a 6 tonight: a third player rated 6 or more.
    auto* lu = part<QSpinBox>(form, "spnRating11");
    part<QScrollArea>(form, "scrRoster")->ensureWidgetVisible(lu);
    lu->setFocus();
    lu->selectAll();
    // With Lu at 6, a line-up such as Al, Bea, Lu, Hal, Ivy goes from 21 to 25 and holds three
    // players rated 6 or more, so it drops out. No line-up becomes legal by this change, so the
    // count must fall.
    QTest::keyClicks(lu, "6");
    QCOMPARE(lu->value(), 6);
    QVERIFY(listedLineUps(form).size() < before);
    checkListAgainstBruteForce(form);
    // No rating at all: the player cannot be weighed against the cap and is not offered.
    lu->selectAll();
    // Deleting the text and typing 0 brings the box to the value it shows as "none", meaning no
    // rating at all.
    QTest::keyClick(lu, Qt::Key_Delete);
    QTest::keyClicks(lu, "0");
    QTest::keyClick(lu, Qt::Key_Return);
    QCOMPARE(lu->text(), QStringLiteral("none"));
    // With no rating, Lu's available box is disabled.
    QVERIFY(!part<QCheckBox>(form, "chkAvailable11")->isEnabled());
    // No line-up may hold Lu.
    for (const QStringList& row : listedLineUps(form))
        QVERIFY2(!row[0].contains("Lu"), qPrintable(row[0]));
}

// A night saved while the window is open: the ratings not typed follow the records, a rating
// typed for tonight and the ticks stay.
void LineupTest::followsTheRecordsKeepingWhatWasTyped() {
    using namespace matchnight;
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmLineup* form = openLineUp(w);
    QVERIFY(form);
    // Before the match night changes the records, Lu gets 4 for tonight and Cy is ticked as
    // played.
    auto* lu = part<QSpinBox>(form, "spnRating11");
    lu->setFocus();
    lu->selectAll();
    QTest::keyClicks(lu, "4");
    clickBox(form, "chkPlayed2");

    frmMatchNight* night = openMatchNight(w);
    QVERIFY(night);
    // The cells in column order: match, player, rating, opponent, opponent's rating, race, score,
    // result. Kim's new match at 6 becomes her latest rating in the records.
    const QStringList line{"1", "Kim", "6", "Sam", "5", "5/4", "2", "W"};
    for (int c = 0; c < line.size(); ++c)
        typeMatchCell(night, 0, c, line[c]);
    AppDriver::click(night, "cmdSave");
    // QTRY_ polls while the event loop runs, because the save and the line-up window's refresh may
    // finish after the click returns.
    QTRY_VERIFY(!night->isVisible());
    QTRY_COMPARE(part<QSpinBox>(form, "spnRating10")->value(), 6); // Kim, from the records
    QCOMPARE(part<QSpinBox>(form, "spnRating11")->value(), 4);     // Lu, as typed
    QVERIFY(part<QCheckBox>(form, "chkPlayed2")->isChecked());
    checkListAgainstBruteForce(form);
}

void LineupTest::fitsTheScreenAndTheKeyboardReachesEveryBox() {
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmLineup* form = openLineUp(app.openSession(SessionId::Summer));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The whole frame, title bar included, must lie within the screen's available area.
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
    // whyNotPressable gives the reason a button cannot be pressed, or an empty text when it can.
    for (const char* name : {"cmdPrint", "cmdSavePdf", "cmdClose"})
        QVERIFY2(AppDriver::whyNotPressable(part<QAbstractButton>(form, name)).isEmpty(), name);

    // Tab from the opponent's box goes round every rating and box, the list and the buttons,
    // and a screen reader has a name for each stop.
    QSet<QString> reached;
    QWidget* first = part<QComboBox>(form, "cboOpponent");
    first->setFocus();
    // The loop allows at most 100 Tab presses. The roster alone has 48 stops, four per player,
    // plus the opponent box, the label, the list and three buttons.
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        // Focus that leaves the window fails at once.
        QVERIFY(at && form->isAncestorOf(at));
        if (at == first)
            break;
        reached.insert(at->objectName());
        // The name a screen reader gets is the accessible interface's Name text, which must not be
        // empty at any stop.
        QVERIFY2(!QAccessible::queryAccessibleInterface(at)->text(QAccessible::Name).isEmpty(),
                 qPrintable(at->objectName()));
    }
    for (const char* name :
         {"lblOpponentPlayers", "tblLineups", "cmdPrint", "cmdSavePdf", "cmdClose"})
        QVERIFY2(reached.contains(name), name);
    for (int i = 0; i < 12; ++i) {
        for (const char* box : {"spnRating%1", "chkAvailable%1", "chkMustPlay%1", "chkPlayed%1"})
            QVERIFY2(reached.contains(QString::fromLatin1(box).arg(i)),
                     qPrintable(QString::fromLatin1(box).arg(i)));
    }
    // Space ticks the box in focus, as for any check box.
    auto* played = part<QCheckBox>(form, "chkPlayed3");
    played->setFocus();
    // Space goes to the focused box, as a keyboard user would press it.
    QTest::keyClick(played, Qt::Key_Space);
    QVERIFY(played->isChecked());
    checkListAgainstBruteForce(form);
    // Escape closes the window.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
}

void LineupTest::sheetSavesTheChosenLineUpOnOnePage() {
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmLineup* form = openLineUp(app.openSession(SessionId::Summer));
    QVERIFY(form);
    auto* list = part<QTableView>(form, "tblLineups");
    list->setFocus();
    // Down moves from the first row to the second, so this test needs at least two legal line-ups.
    QTest::keyClick(list, Qt::Key_Down); // the second best
    QCOMPARE(list->currentIndex().row(), 1);
    const QStringList chosen = listedLineUps(form)[1];

    ScriptedPrompts prompts;
    QTemporaryDir out;
    const QString pdf = out.filePath("tonight");
    // The save dialog is answered with a name that has no extension. The sheet is then read from
    // that name plus ".pdf", so the window must add the extension.
    prompts.expectFileChoice(pdf);
    AppDriver::click(form, "cmdSavePdf");
    QVERIFY(prompts.allAnswered());
    const PdfPages pages = readPages(pdf + ".pdf");
    QCOMPARE(pages.sizes.size(), 1);
    QCOMPARE(pages.offThePage(), QString());
    QStringList lines;
    for (const PdfLine& l : pages.lines)
        lines << l.text();
    const QString text = lines.join('\n');
    QVERIFY2(text.contains("Summer Session, Monday"), qPrintable(text));
    for (const QString& player : chosen[0].split(", ")) {
        // "Al (7)" is printed as a line: the name, the rating, the chance and room for scores.
        const QString name = player.section(" (", 0, 0);
        const QString rating = player.section(" (", 1).chopped(1);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& l) {
                                 return l.startsWith(name + ' ' + rating + ' ') &&
                                        l.contains('%') && l.contains("____");
                             }),
                 qPrintable(player + "\n" + text));
    }
    // The total and the expected wins must appear on the sheet exactly as the list showed them.
    QVERIFY2(lines.contains(QStringLiteral("Total rating %1 of the cap of 23").arg(chosen[1])),
             qPrintable(text));
    QVERIFY2(lines.contains(QStringLiteral("Expected wins: %1 of 5").arg(chosen[2])),
             qPrintable(text));
    // When TALLOWBY_LOOK_DIR is set, the sheet and a picture of the window are kept there for a
    // person to look at.
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty()) {
        QFile::copy(pdf + ".pdf", look + "/lineup-sheet.pdf");
        form->grab().save(look + "/lineup.png");
    }
}

// The sheet through the real printer: the CUPS queue that writes PDF files, read back.
void LineupTest::sheetPrintsThroughThePrintServer() {
    bool ok = false;
    // lpstat -r must report that the scheduler is running. lpstat -d prints the default queue
    // after a colon, and lpstat -v on that queue must show a cups-pdf device.
    if (!run("lpstat", {"-r"}, &ok).contains("is running") || !ok ||
        !run("lpstat", {"-v", run("lpstat", {"-d"}).section(':', 1).trimmed()})
             .contains("cups-pdf:"))
        SKIP_OR_FAIL_UNDER_CI("No cups-pdf queue is the default printer (scripts/print-server "
                              "sets one up).");
    // cups-pdf writes into ~/PDF unless its configuration sets an Out line, in which ${HOME} is
    // replaced by the home folder.
    QString folder = QDir::home().filePath("PDF");
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
            // Only lines that start with "Out " count, so a commented-out setting beginning with
            // '#' is passed over.
            if (line.startsWith("Out "))
                folder = line.mid(4).trimmed().replace("${HOME}", QDir::homePath());
        }
    }
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmLineup* form = openLineUp(app.openSession(SessionId::Summer));
    QVERIFY(form);
    const QStringList chosen = listedLineUps(form).first();
    // The PDFs already in the folder, so that the new one can be told apart.
    const QStringList before = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    {
        // ChosenPrintSetup lives only around the click, inside its own scope.
        ChosenPrintSetup printer(1, QString());
        AppDriver::click(form, "cmdPrint");
    }
    // Other programs may print meanwhile: the sheet is the new file named after it.
    QString printed;
    // A file qualifies when it is new, its name contains "Line-up", and lpstat -o lists no pending
    // job, so it is complete before it is read. The wait lasts at most 120000 ms, two minutes.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QString& f : QDir(folder).entryList({"*.pdf"}, QDir::Files)) {
                if (!before.contains(f) && f.contains("Line-up") &&
                    run("lpstat", {"-o"}).trimmed().isEmpty())
                    printed = QDir(folder).filePath(f);
            }
            return !printed.isEmpty();
        },
        120000));
    const PdfPages pages = readPages(printed);
    // The printed file is removed once it has been read, so the output folder keeps no test
    // sheets.
    QFile::remove(printed);
    QCOMPARE(pages.sizes.size(), 1);
    QCOMPARE(pages.offThePage(), QString());
    QStringList lines;
    for (const PdfLine& l : pages.lines)
        lines << l.text();
    for (const QString& player : chosen[0].split(", "))
        QVERIFY2(lines.join('\n').contains(player.section(" (", 0, 0)), qPrintable(player));
    QVERIFY2(lines.contains(QStringLiteral("Total rating %1 of the cap of 23").arg(chosen[1])),
             qPrintable(lines.join('\n')));
}

void LineupTest::matchNightShowsEachTypedLinesChance() {
    using namespace matchnight;
    LeagueFolder league;
    fillLeague(league);
    AppDriver app;
    frmMatchNight* form = openMatchNight(app.openSession(SessionId::Summer));
    QVERIFY(form);
    auto* chances = part<QLabel>(form, "lblChances");
    QVERIFY(chances);
    // A hidden label counts as showing nothing.
    const auto shown = [&] { return chances->isVisible() ? chances->text() : QString(); };
    // Nothing until the line has all it needs; a race that cannot be read is not one.
    typeMatchCell(form, 0, Player, "Al");
    typeMatchCell(form, 0, Rating, "7");
    typeMatchCell(form, 0, Opponent, "Sam");
    typeMatchCell(form, 0, OPRating, "5");
    QCOMPARE(shown(), QString());
    // "6-4" is not in the n/m form the records use, so the line is still incomplete and nothing is
    // shown.
    typeMatchCell(form, 0, Race, "6-4");
    QCOMPARE(shown(), QString());
    typeMatchCell(form, 0, Race, "6/4");
    // 48 is the number of matches fillLeague writes; the percentage is captured for comparison.
    const QRegularExpression one(QStringLiteral("^Expected chances \\(from 48 matches\\): 1 Al "
                                                "(\\d+)%$"));
    QRegularExpressionMatch m = one.match(shown());
    QVERIFY2(m.hasMatch(), qPrintable(shown()));
    const int longRace = m.captured(1).toInt();
    // A shorter race for Al is a better chance; a screen reader is told the same.
    typeMatchCell(form, 0, Race, "3/4");
    m = one.match(shown());
    QVERIFY2(m.hasMatch() && m.captured(1).toInt() > longRace, qPrintable(shown()));
    QCOMPARE(chances->accessibleName(), shown());
    typeMatchCell(form, 1, Player, "Bea");
    typeMatchCell(form, 1, Rating, "6");
    typeMatchCell(form, 1, Opponent, "Sid");
    typeMatchCell(form, 1, OPRating, "6");
    typeMatchCell(form, 1, Race, "5/5");
    // Each further line's chance is appended after ", " with its line number.
    QVERIFY2(shown().contains(QRegularExpression(", 2 Bea \\d+%$")), qPrintable(shown()));
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty())
        form->grab().save(look + "/matchnight-chances.png");
}

void LineupTest::overviewShowsExpectedAgainstActualWins() {
    LeagueFolder league;
    fillLeague(league);
    // Zed's one match has no race: nothing the chances can weigh.
    league.exec(SessionId::Summer,
                "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                "WinLose, Week) VALUES (49, 'Zed', 4, 'Sam', 5, '', 0, 'W', '4')");
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    auto* overview = w->findChild<QWidget*>(QStringLiteral("frmOverview"));
    QVERIFY(overview && overview->isVisible());
    const QAbstractItemModel* m = part<QTableView>(overview, "tblStandings")->model();
    QStringList headings;
    for (int c = 0; c < m->columnCount(); ++c)
        headings << m->headerData(c, Qt::Horizontal).toString();
    // Columns are found by their heading, so their order does not matter. Each must exist after
    // column 0, which holds the player.
    const int win = int(headings.indexOf("Win"));
    const int matches = int(headings.indexOf("Matches"));
    const int expected = int(headings.indexOf("Expected Wins"));
    const int actual = int(headings.indexOf("Actual Wins"));
    QVERIFY(win > 0 && matches > 0 && expected > 0 && actual > 0);
    // The overview weighs the records in its own pass over the night: the same wins as the
    // night's odds read on their own give.
    season::NightOdds odds;
    const QString path = league.sessionPath(SessionId::Summer);
    QVERIFY(season::readNightOdds(path, NightId::Monday, &odds));
    // The win model is built from the night's tally. expectations pairs each player with expected
    // wins, formatted to two decimals as the table shows them.
    const odds::WinModel model = careers::leagueWinModel(path, &odds.tally);
    QMap<QString, QString> apart;
    for (const season::Expectation& x : season::expectations(odds, model))
        apart[x.player] = QString::number(x.expected, 'f', 2);
    // Zed's record has no race, so he gets no expectation and apart has one entry fewer than the
    // table.
    QCOMPARE(apart.size(), m->rowCount() - 1); // all but Zed
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString player = m->index(r, 0).data().toString();
        if (apart.contains(player))
            QCOMPARE(m->index(r, expected).data().toString(), apart.value(player));
        const QString e = m->index(r, expected).data().toString();
        const QString a = m->index(r, actual).data().toString();
        if (player == "Zed") {
            QCOMPARE(e, QStringLiteral("-"));
            QCOMPARE(a, QStringLiteral("-"));
            // The dash comes with a tool tip explaining it.
            QVERIFY(!m->index(r, expected).data(Qt::ToolTipRole).toString().isEmpty());
            continue;
        }
        // Every other record has its ratings and race: the actual wins are the player's wins.
        QCOMPARE(a, m->index(r, win).data().toString());
        const double wins = e.toDouble();
        // Expected wins must lie strictly between 0 and the player's match count.
        QVERIFY2(wins > 0 && wins < m->index(r, matches).data().toInt(), qPrintable(player));
    }
}

// QTEST_MAIN supplies main, which creates the application and runs the slots of LineupTest.
QTEST_MAIN(LineupTest)
#include "test_lineup.moc"
