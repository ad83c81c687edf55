// The tallies behind Team Points, Player Stats and Player Points, over plain lists of field texts.
#include "stats/closenames.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"

#include <QTest>

using namespace tallowby;

// Runs each tally function over rows of field texts and compares the texts it shows, so each row
// pins down one rule of counting, rounding or skipping.
class TalliesTest : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot fills a table of named rows; QTest then calls the slot of the same name once
    // per row, and QFETCH reads that row's columns.
    void teamPoints_data();
    void teamPoints();
    void winLoss_data();
    void winLoss();
    void playerPoints_data();
    void playerPoints();
    void closeNames_data();
    void closeNames();
};

void TalliesTest::teamPoints_data() {
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("average");
    // 12+10+15 is 37, and 37/3 is 12.3333…, shown with three places as 12.333.
    QTest::newRow("three weeks") << QStringList{"12", "10", "15"} << "37"
                                 << "12.333";
    QTest::newRow("none") << QStringList{} << "0"
                          << "0";
    // The empty text adds nothing but still counts as a week, so 18 is divided by 3, not 2.
    QTest::newRow("an empty score counts 0 and divides") << QStringList{"12", "", "6"} << "18"
                                                         << "6";
    // "xx" takes the 8 before it, so the total is 8+8+4 = 20 and 20/3 shows as 6.667.
    QTest::newRow("no number repeats the one before") << QStringList{"8", "xx", "4"} << "20"
                                                      << "6.667";
    QTest::newRow("no number first counts 0") << QStringList{"xx", "5"} << "5"
                                              << "2.5";
    // 7.5 rounds up to 8 and 6.5 down to 6, giving 14 and an average of 7.
    QTest::newRow("halves go to the even one") << QStringList{"7.5", "6.5"} << "14"
                                               << "7";
    // 32768 is one past the 16-bit top, so it takes the 10 before it: 20 over two weeks.
    QTest::newRow("out of range repeats") << QStringList{"10", "32768"} << "20"
                                          << "10";
    QTest::newRow("the 16-bit ends count") << QStringList{"32767", "-32768"} << "-1"
                                           << "-0.5";
    // A skipped addition still counts its record in the divisor.
    QTest::newRow("an addition past the top is skipped")
        << QStringList{"32767", "1", "-7"} << "32760"
        << "10920";
    // -32768 plus -1 would fall below the 16-bit bottom, so that addition is skipped; adding 8
    // gives -32760, and -32760/3 is -10920.
    QTest::newRow("an addition past the bottom is skipped")
        << QStringList{"-32768", "-1", "8"} << "-32760"
        << "-10920";
    QTest::newRow("average rounds to 3 places") << QStringList{"1", "1", "0"} << "2"
                                                << "0.667";
}

void TalliesTest::teamPoints() {
    QFETCH(QStringList, scores);
    QFETCH(QString, total);
    QFETCH(QString, average);
    // Both texts are read from the same figures, computed once from the scores.
    const TeamPointsFigures f = teamPointsOf(scores);
    QCOMPARE(teamPointsTotalText(f), total);
    QCOMPARE(teamPointsAverageText(f), average);
}

void TalliesTest::winLoss_data() {
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("texts"); // wins, losses, percentage
    // Percentage is wins over wins plus losses, times 100: 2/3 shows as 66.667.
    QTest::newRow("two of three") << QStringList{"W", "W", "L"} << QStringList{"2", "1", "66.667"};
    QTest::newRow("one of three") << QStringList{"W", "L", "L"} << QStringList{"1", "2", "33.333"};
    QStringList elevenLosses{"W"};
    for (int i = 0; i < 11; ++i)
        elevenLosses << "L";
    QTest::newRow("one of twelve") << elevenLosses << QStringList{"1", "11", "8.333"};
    QTest::newRow("only wins") << QStringList{"W", "W"} << QStringList{"2", "0", "100"};
    QTest::newRow("no matches") << QStringList{} << QStringList{"0", "0", "0"};
    // Lower case, padded blanks and other letters count as neither, leaving only the final "W":
    // one win, no losses.
    QTest::newRow("only what is written W or L counts")
        << QStringList{"w", "l", " ", "", "W ", " L", "X", "W"} << QStringList{"1", "0", "100"};
    // The 40000 losses are held at 32767, so the one win is 1/32768 of the results, about 0.00305,
    // shown as 0.003.
    QStringList manyLosses(40000, QStringLiteral("L"));
    manyLosses << "W";
    QTest::newRow("losses stop at the 16-bit top")
        << manyLosses << QStringList{"1", "32767", "0.003"};
}

void TalliesTest::winLoss() {
    QFETCH(QStringList, results);
    QFETCH(QStringList, texts);
    const WinLossTexts t = winLossTexts(winLossOf(results));
    QCOMPARE((QStringList{t.wins, t.losses, t.percentage}), texts);
}

void TalliesTest::playerPoints_data() {
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("perMatch");
    // The empty score adds 0 but counts as a match: 12/3 is 4.
    QTest::newRow("an empty score is a match") << QStringList{"5", "", "7"} << "12"
                                               << "4";
    // 37/3 is shown with four places, unlike Team Points' three.
    QTest::newRow("per match rounds to 4 places") << QStringList{"10", "12", "15"} << "37"
                                                  << "12.3333";
    QTest::newRow("fractions add") << QStringList{"5.5", "7"} << "12.5"
                                   << "6.25";
    QTest::newRow("no matches") << QStringList{} << "0"
                                << "0";
    // Neither text gives a number, so the total is 0, and 0 over the two matches is 0.
    QTest::newRow("no score is a number") << QStringList{"x", ""} << "0"
                                          << "0";
    QTest::newRow("negative scores subtract") << QStringList{"-3", "5"} << "2"
                                              << "1";
}

void TalliesTest::playerPoints() {
    QFETCH(QStringList, scores);
    QFETCH(QString, total);
    QFETCH(QString, perMatch);
    const PlayerPointsTexts t = playerPointsTexts(playerPointsOf(scores));
    QCOMPARE(t.total, total);
    QCOMPARE(t.perMatch, perMatch);
}

void TalliesTest::closeNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QString>("meant"); // empty: none
    // Most rows share this roster; each row gives the name typed and the roster name it should be
    // taken for, or an empty text where closeName offers none.
    const QStringList roster{"Al", "Dave Brennan", "Zoë O'Hara", "Pat Kerr"};
    QTest::newRow("a letter dropped") << "Dave Brenan" << roster << "Dave Brennan";
    QTest::newRow("two letters off in a long name") << "Dave Brenon" << roster << "Dave Brennan";
    QTest::newRow("letters swapped") << "Dave Bernnan" << roster << "Dave Brennan";
    QTest::newRow("letter case") << "dave brennan" << roster << "Dave Brennan";
    QTest::newRow("an accent left off") << "Zoe O'Hara" << roster << "Zoë O'Hara";
    QTest::newRow("a blank too many") << "Pat  Kerr" << roster << "Pat Kerr";
    QTest::newRow("one letter off") << "Pat Karr" << roster << "Pat Kerr";
    // A name found on the roster as typed gives no suggestion.
    QTest::newRow("on the roster as typed") << "Pat Kerr" << roster << QString();
    QTest::newRow("a two-letter name is another name") << "Ed" << roster << QString();
    // Dane is one letter from Dave and Brannen two from Brennan, three in all, which is too far.
    QTest::newRow("three letters off") << "Dane Brannen" << roster << QString();
    QTest::newRow("another name altogether") << "Cy Young" << roster << QString();
    // "Pat Kera" is one letter from "Pat Kerr" but two from "Pat Kean", so the nearer name is
    // given.
    QTest::newRow("the closest wins")
        << "Pat Kera" << QStringList{"Pat Kean", "Pat Kerr"} << "Pat Kerr";
    QTest::newRow("blank") << "  " << roster << QString();
}

void TalliesTest::closeNames() {
    QFETCH(QString, typed);
    QFETCH(QStringList, roster);
    QFETCH(QString, meant);
    // value_or(QString()) turns "no name" into an empty text, so it compares equal to the rows'
    // empty meant.
    QCOMPARE(closeName(typed, roster).value_or(QString()), meant);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TalliesTest)
#include "test_tallies.moc"
