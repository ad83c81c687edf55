// The win chances fitted on the team's own matches: races and ratings as the records hold them,
// cases worked by hand, a simulated league whose chances are known, and a fit on few matches.
#include "odds/winmodel.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace tallowby;
using odds::Race;

// Registers std::optional<double> so that it can be a column type for addColumn and QFETCH in
// ratings_data.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

double logistic(double z) {
    // Maps any real number into (0, 1). For example, logistic(-0.41574) is 0.39754, as used in
    // handWorkedFit.
    return 1 / (1 + std::exp(-z));
}

double logit(double p) {
    // The inverse of logistic, defined only for p strictly between 0 and 1. For example,
    // logit(0.25) is ln(1/3), which is -1.09861.
    return std::log(p / (1 - p));
}

// A race chart as handicapped leagues set one: the better player needs more games.
Race chartRace(int rating, int opponent) {
    // Rating 2 or 3 needs 3 games, 5 needs 4, 6 needs 5 and 7 needs 6. So chartRace(7, 2) is {6,
    // 3}.
    const int own = 3 + std::max(0, rating - 3) / 2 + (rating >= 6 ? 1 : 0);
    const int other = 3 + std::max(0, opponent - 3) / 2 + (opponent >= 6 ? 1 : 0);
    return {own, other};
}

} // namespace

class OddsTest : public QObject {
    Q_OBJECT
private slots:
    void races_data();
    void races();
    void ratings_data();
    void ratings();
    void raceOnlyChance_data();
    void raceOnlyChance();
    void unreadableRecordsAreLeftOutAndCounted();
    void noMatchesGiveTheRaceOnlyChance();
    void handWorkedFit();
    void simulatedLeagueIsRecovered_data();
    void simulatedLeagueIsRecovered();
    void fewMatchesStayNearTheRaceOnlyChance_data();
    void fewMatchesStayNearTheRaceOnlyChance();
};

void OddsTest::races_data() {
    QTest::addColumn<QString>("text");
    // A row with own set to 0 expects no race at all, so the opponent column is not checked for
    // it.
    QTest::addColumn<int>("own"); // 0: not a race
    QTest::addColumn<int>("opponent");
    QTest::newRow("plain") << "5/4" << 5 << 4;
    QTest::newRow("spaced") << " 5 / 4 " << 5 << 4;
    QTest::newRow("longest") << "99/1" << 99 << 1;
    QTest::newRow("too long") << "100/2" << 0 << 0;
    QTest::newRow("no games") << "0/3" << 0 << 0;
    QTest::newRow("dash") << "5-4" << 0 << 0;
    QTest::newRow("blank") << "" << 0 << 0;
    QTest::newRow("half") << "5/" << 0 << 0;
    QTest::newRow("three parts") << "5/4/3" << 0 << 0;
    QTest::newRow("words") << "a/b" << 0 << 0;
    QTest::newRow("negative") << "-5/4" << 0 << 0;
}

void OddsTest::races() {
    QFETCH(QString, text);
    QFETCH(int, own);
    QFETCH(int, opponent);
    const std::optional<Race> race = odds::parseRace(text);
    // has_value must be true exactly for the rows with a nonzero own count.
    QCOMPARE(race.has_value(), own != 0);
    if (race) {
        QCOMPARE(race->own, own);
        QCOMPARE(race->opponent, opponent);
    }
}

void OddsTest::ratings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("rating");
    QTest::newRow("whole") << "5" << std::optional<double>(5);
    QTest::newRow("real") << "5.0" << std::optional<double>(5);
    QTest::newRow("fraction") << "4.5" << std::optional<double>(4.5);
    QTest::newRow("spaced") << " 6 " << std::optional<double>(6);
    QTest::newRow("plus") << "+3" << std::optional<double>(3);
    QTest::newRow("blank") << "" << std::optional<double>();
    QTest::newRow("text") << "six" << std::optional<double>();
    QTest::newRow("exponent") << "1e300" << std::optional<double>();
    QTest::newRow("not a number") << "nan" << std::optional<double>();
    QTest::newRow("out of reach") << "5000" << std::optional<double>();
    QTest::newRow("trailing") << "5x" << std::optional<double>();
}

void OddsTest::ratings() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, rating);
    QCOMPARE(odds::parseRating(text), rating);
}

void OddsTest::raceOnlyChance_data() {
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("opponent");
    QTest::addColumn<double>("chance");
    // The player's a-th win comes after k < b losses: sum of C(a-1+k, k) / 2^(a+k).
    QTest::newRow("1/1") << 1 << 1 << 0.5;
    QTest::newRow("2/1: two wins in a row") << 2 << 1 << 0.25;
    QTest::newRow("1/2: not two losses in a row") << 1 << 2 << 0.75;
    QTest::newRow("3/2: 1/8 + 3/16") << 3 << 2 << 5.0 / 16;
    QTest::newRow("2/3: 1/4 + 2/8 + 3/16") << 2 << 3 << 11.0 / 16;
    QTest::newRow("even 5/5") << 5 << 5 << 0.5;
    // The races 5/4 and 4/5 describe the same match from each side, so their chances must add up
    // to 1.
    QTest::newRow("5/4 and 4/5 add to 1") << 5 << 4 << 1 - odds::raceOnlyChance({4, 5});
    QTest::newRow("99/1: 2^-99") << 99 << 1 << std::ldexp(1.0, -99);
}

void OddsTest::raceOnlyChance() {
    QFETCH(int, own);
    QFETCH(int, opponent);
    QFETCH(double, chance);
    // Every expected chance must be matched to within 1e-12.
    QVERIFY(std::abs(odds::raceOnlyChance({own, opponent}) - chance) < 1e-12);
}

void OddsTest::unreadableRecordsAreLeftOutAndCounted() {
    odds::MatchTally tally;
    struct Record {
        const char *rating, *opponentRating, *race, *winLose;
    };
    const Record records[] = {
        {"5", "4", "5/4", "W"}, {"5.0", "4", "5/4", "L"}, // read
        {"5", "4", "", "W"},    {"5", "4", "5-4", "L"},   // no race
        {"", "4", "5/4", "W"},  {"5", "x", "5/4", "W"},   // no rating
        {"5", "4", "5/4", "w"}, {"5", "4", "5/4", " "},   // no result, as the statistics read it
    };
    for (const Record& r : records)
        tally.addRecord(r.rating, r.opponentRating, r.race, r.winLose);
    QCOMPARE(tally.matches(), 2);
    QCOMPARE(tally.withoutRace(), 2);
    QCOMPARE(tally.withoutRating(), 2);
    QCOMPARE(tally.withoutResult(), 2);
    // The two readable records share ratings 5 against 4 and the race 5/4, with "5.0" read as 5.
    // So they fall into one cell holding one win.
    QCOMPARE(tally.cells().size(), size_t(1));
    QCOMPARE(tally.cells().begin()->second.wins, 1);
    // The fit reports only the 2 records that were read.
    QCOMPARE(odds::WinModel::fit(tally).matches(), 2);
}

void OddsTest::noMatchesGiveTheRaceOnlyChance() {
    // An empty tally gives the race-only chance for any ratings, compared exactly.
    const odds::WinModel model = odds::WinModel::fit({});
    for (const Race race : {Race{5, 4}, Race{2, 3}, Race{7, 7}})
        QCOMPARE(model.chance(7, 2, race), odds::raceOnlyChance(race));
}

void OddsTest::handWorkedFit() {
    // 300 matches between equal players in an even race, 200 won. Only the constant has
    // anything to fit: 200 - 300 s(b0) - b0 = 0 gives b0 = 0.68287, s(b0) = 0.66439, and the
    // other two stay where the race-only chance puts them. 300 matches weigh 300/400.
    odds::MatchTally tally;
    // add takes the rating, the opponent's rating, the race, whether the match was won, and a
    // count. Both groups have equal ratings and even races, so neither the rating term nor the
    // race term has anything to fit.
    tally.add(5, 5, {3, 3}, true, 200);
    tally.add(4, 4, {2, 2}, false, 100);
    const odds::WinModel model = odds::WinModel::fit(tally);
    QVERIFY(std::abs(model.coefficients()[0] - 0.68287) < 1e-4);
    QCOMPARE(model.coefficients()[1], 0.0);
    QCOMPARE(model.coefficients()[2], 1.0);
    QCOMPARE(model.weight(), 0.75);
    // The chance blends the fit and the race-only chance by the weight: 0.75 × 0.66439 + 0.25 ×
    // 0.5 gives 0.62329.
    QVERIFY(std::abs(model.chance(5, 5, {3, 3}) - (0.75 * 0.66439 + 0.25 * 0.5)) < 1e-4);
    // In a 2/1 race: s(0.68287 + logit 1/4) = s(-0.41574) = 0.39754, shrunk toward 1/4.
    QVERIFY(std::abs(model.chance(6, 6, {2, 1}) - (0.75 * 0.39754 + 0.25 * 0.25)) < 1e-4);
}

void OddsTest::simulatedLeagueIsRecovered_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<double>("constant");
    QTest::addColumn<double>("perPoint");
    QTest::addColumn<double>("race");
    QTest::newRow("a strong team, races that under-handicap") << 7u << 0.3 << 0.35 << 0.8;
    QTest::newRow("races that balance the ratings") << 11u << 0.0 << 0.6 << 1.0;
    QTest::newRow("a weak team, ratings that say little") << 2026u << -0.4 << 0.1 << 1.2;
}

void OddsTest::simulatedLeagueIsRecovered() {
    QFETCH(unsigned, seed);
    QFETCH(double, constant);
    QFETCH(double, perPoint);
    QFETCH(double, race);
    // The true chance uses the same form as the model: a constant, plus perPoint times the rating
    // gap, plus race times the logit of the chart race's race-only chance.
    const auto truth = [&](int r, int o) {
        return logistic(constant + perPoint * (r - o) +
                        race * logit(odds::raceOnlyChance(chartRace(r, o))));
    };
    // A fixed seed makes the 5000 simulated matches the same on every run.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> rating(2, 7);
    std::uniform_real_distribution<double> toss(0, 1);
    odds::MatchTally tally;
    for (int i = 0; i < 5000; ++i) {
        const int r = rating(random);
        const int o = rating(random);
        tally.add(r, o, chartRace(r, o), toss(random) < truth(r, o));
    }
    const odds::WinModel model = odds::WinModel::fit(tally);
    double worst = 0;
    for (int r = 2; r <= 7; ++r) {
        // Only pairs at most four rating points apart are checked, so rating 2 is checked against
        // opponents 2 to 6.
        for (int o = std::max(2, r - 4); o <= std::min(7, r + 4); ++o)
            worst = std::max(worst, std::abs(model.chance(r, o, chartRace(r, o)) - truth(r, o)));
    }
    QVERIFY2(worst <= odds::kTolerance, qPrintable(QString::number(worst)));
}

void OddsTest::fewMatchesStayNearTheRaceOnlyChance_data() {
    QTest::addColumn<int>("matches");
    QTest::newRow("one") << 1;
    QTest::newRow("five") << 5;
    QTest::newRow("nineteen") << 19;
}

void OddsTest::fewMatchesStayNearTheRaceOnlyChance() {
    // As one-sided as matches can be: every favourite lost a race the chart favoured.
    QFETCH(int, matches);
    odds::MatchTally tally;
    // The favourite needs 2 wins against 5. The race-only chance is 1/4 + 2/8 + 3/16 + 4/32 +
    // 5/64, which gives 0.890625, yet every one of these matches is recorded as lost.
    for (int i = 0; i < matches; ++i)
        tally.add(7, 2, {2, 5}, false);
    const odds::WinModel model = odds::WinModel::fit(tally);
    // The bound is the weight for this number of matches, so one match gives 1/(1 +
    // kShrinkMatches).
    const double near = double(matches) / (matches + odds::kShrinkMatches);
    for (int r = 2; r <= 7; ++r) {
        for (int o = 2; o <= 7; ++o) {
            const Race race = chartRace(r, o);
            const double moved = std::abs(model.chance(r, o, race) - odds::raceOnlyChance(race));
            // Because the chance is a weighted blend, as handWorkedFit shows, even a fitted chance
            // of 0 or 1 moves the result from the race-only chance by at most the weight.
            QVERIFY2(moved <= near,
                     qPrintable(QStringLiteral("%1 against %2 moved %3").arg(r).arg(o).arg(moved)));
        }
    }
    // And it does lean the way the matches went.
    QVERIFY(model.chance(7, 2, {2, 5}) < odds::raceOnlyChance({2, 5}));
}

// The odds need no widgets, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(OddsTest)
#include "test_odds.moc"
