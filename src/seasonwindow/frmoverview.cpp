#include "seasonwindow/frmoverview.h"

#include "careers/leagueodds.h"
#include "session/sessiondocument.h"

#include "careers/eligibility.h"
#include "catalogue/catalogue.h"
#include "platform/prompts.h"
#include "reports/qtprintsetup.h"
#include "season/teamhistory.h"
#include "seasonwindow/frmchartsfocus.h"
#include "seasonwindow/frmoverviewnames.h"
#include "seasonwindow/frmweekcharts.h"
#include "seasonwindow/weekaxis.h"
#include "session/sessioncontext.h"
#include "stats/playerstats.h"
#include "widgets/chartimage.h"
#include "widgets/screenroom.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tallowby {

namespace {

constexpr int kPercentColumn = 4;
constexpr int kSortRole = Qt::UserRole;
// Shown for a figure that had nothing to count: never 0, which would be a real figure.
const QString kNoFigure = QStringLiteral("-");

// The standings' figures sort by value, and a figure with nothing to count after every real one
// whichever way the column is sorted: the order is kept for the items to read.
class StandingsModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    void sort(int column, Qt::SortOrder order) override {
        order_ = order;
        QStandardItemModel::sort(column, order);
    }
    Qt::SortOrder order() const { return order_; }

private:
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

class FigureItem : public QStandardItem {
public:
    using QStandardItem::QStandardItem;
    bool operator<(const QStandardItem& other) const override {
        const QVariant a = data(kSortRole);
        const QVariant b = other.data(kSortRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        // Going down the model puts the greater first: there, no figure is the least.
        const auto* standings = dynamic_cast<const StandingsModel*>(model());
        const bool descending = standings && standings->order() == Qt::DescendingOrder;
        return descending ? !a.isValid() && b.isValid() : a.isValid() && !b.isValid();
    }
};

// Beside the season's figures, the wins the team's own chances expected of each player against
// the wins won, over the matches with both ratings and a race.
const QStringList kExpectationHeadings{QStringLiteral("Expected Wins"),
                                       QStringLiteral("Actual Wins")};

QStringList shownHeadings() {
    return season::standingsHeadings() + kExpectationHeadings;
}

// Why a column's figure is missing, told by its tool tip and to a screen reader.
QString noFigureNote(int column) {
    if (column >= season::standingsHeadings().size())
        return QStringLiteral("no match with both ratings and a race to weigh");
    const RatedAgainst kinds[] = {RatedAgainst::Any, RatedAgainst::Equal, RatedAgainst::Higher,
                                  RatedAgainst::Lower};
    if (column >= kPercentColumn && column < kPercentColumn + 4)
        return nothingCountedNote(kinds[column - kPercentColumn], 1, {});
    return QStringLiteral("nothing to count");
}

// After them, each player's standing for the playoffs.
const QStringList kEligibilityHeadings{"Needed", "Weeks Left", "Playoffs"};

QStringList tableHeadings() {
    return shownHeadings() + kEligibilityHeadings;
}

// A standing's texts as the table shows them, with the wins expected and the player's marks for
// the playoffs.
QStringList shownTexts(const season::Standing& standing,
                       const std::map<QString, season::Expectation>& expected,
                       const careers::Eligibility& eligibility) {
    QStringList texts = standing.texts();
    if (const auto e = expected.find(standing.player); e != expected.end())
        texts << QString::number(e->second.expected, 'f', 2) << QString::number(e->second.won);
    else
        texts << QString() << QString();
    for (qsizetype c = 1; c < texts.size(); ++c) {
        if (texts.at(c).isEmpty())
            texts[c] = kNoFigure;
    }
    return texts << QString::number(eligibility.needed) << QString::number(eligibility.weeksLeft)
                 << eligibility.mark();
}

// The chart for paper, its lines' marks made for the width it is drawn at.
QImage paperChart(QChartView* view, std::initializer_list<season::BrokenLine*> lines) {
    return chartImage(view, [&lines](double scale) {
        for (season::BrokenLine* line : lines)
            line->setMarkScale(scale);
    });
}

} // namespace

frmOverview::~frmOverview() = default;

frmOverview::frmOverview(SessionContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context),
      nightChanges_(new season::NightChanges(this)) {
    setObjectName(QStringLiteral("frmOverview"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("tblStandings"));
    model_ = new StandingsModel(this);
    model_->setHorizontalHeaderLabels(tableHeadings());
    model_->setSortRole(kSortRole);
    table_->setModel(model_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(kPercentColumn, Qt::DescendingOrder);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    // The arrow keys walk the rows; Tab has to lead on to the charts and the buttons, or a
    // keyboard user could never leave the table.
    table_->setTabKeyNavigation(false);
    // The columns fit their contents and are not dragged wider or narrower. Sized once after each
    // filling rather than by the header, which measures every cell again at each event of the
    // table's showing.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    // On a small screen the table gives way to the charts down to a few rows; it scrolls.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             3 * table_->verticalHeader()->defaultSectionSize());
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    choosePlayer(model_->item(current.row(), 0)->text());
            });

    teamChart_ =
        season::newChartView(QStringLiteral("chartTeam"), QStringLiteral("Team score by week"));
    playerChart_ = season::newChartView(QStringLiteral("chartPlayer"), QString());
    QChart* team = teamChart_->chart();
    teamWeeks_ = new season::WeekAxis(teamChart_);
    teamScore_ = season::valueAxis(team, QStringLiteral("Score"), Qt::AlignLeft);
    scores_ = std::make_unique<season::BrokenLine>(team, QStringLiteral("Score"),
                                                   teamWeeks_->axis(), teamScore_);
    average_ = new QLineSeries;
    QPen dashed = average_->pen();
    dashed.setStyle(Qt::DashLine);
    average_->setPen(dashed);
    season::attach(team, average_, teamWeeks_->axis(), teamScore_);
    QChart* player = playerChart_->chart();
    playerWeeks_ = new season::WeekAxis(playerChart_);
    percentAxis_ = season::valueAxis(player, QStringLiteral("Percent"), Qt::AlignLeft);
    season::setValueRange(percentAxis_, 0, 100);
    pointsAxis_ = season::valueAxis(player, QStringLiteral("Points per match"), Qt::AlignRight);
    // The three lines often meet (a player who wins every match): each keeps a look of its own.
    using Look = season::BrokenLine::Look;
    percentage_ =
        std::make_unique<season::BrokenLine>(player, QStringLiteral("Winning percentage"),
                                             playerWeeks_->axis(), percentAxis_, Look::Circles);
    percentHigher_ = std::make_unique<season::BrokenLine>(
        player, QStringLiteral("Against higher rated"), playerWeeks_->axis(), percentAxis_,
        Look::SquaresDashed);
    pointsPerMatch_ = std::make_unique<season::BrokenLine>(
        player, QStringLiteral("Points per match"), playerWeeks_->axis(), pointsAxis_,
        Look::TrianglesDotted);
    player->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // Qt Charts cuts a side axis's title to the height of the plot: the charts stay tall enough
    // for the longest one, whatever the font, above their own title, labels and legend.
    const QFontMetrics titles(pointsAxis_->titleFont());
    const int plot = titles.horizontalAdvance(pointsAxis_->titleText()) + 2 * titles.height();
    for (QChartView* v : {teamChart_, playerChart_})
        v->setMinimumHeight(plot + 9 * v->fontMetrics().height());

    gaps_ = new QLabel;
    gaps_->setObjectName(QStringLiteral("lblGaps"));
    gaps_->setWordWrap(true);
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("lblProblem"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto* print = new QPushButton(QStringLiteral("&Print..."));
    print->setObjectName(QStringLiteral("cmdPrint"));
    connect(print, &QPushButton::clicked, this, &frmOverview::printSummary);
    auto* pdf = new QPushButton(QStringLiteral("Save as P&DF..."));
    pdf->setObjectName(QStringLiteral("cmdSavePdf"));
    connect(pdf, &QPushButton::clicked, this, &frmOverview::saveSummaryAsPdf);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(close);

    auto* charts = new QWidget;
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->addWidget(teamChart_, 1);
    chartsLayout->addWidget(gaps_);
    chartsLayout->addWidget(playerChart_, 1);

    // The charts keep a height they can be read at and scroll when the screen has less.
    auto* chartsArea = new QScrollArea;
    chartsArea->setObjectName(QStringLiteral("scrCharts"));
    chartsArea->setWidget(charts);
    chartsArea->setWidgetResizable(true);
    chartsArea->setFrameShape(QFrame::NoFrame);
    chartsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bringTabbedChartsIntoView(chartsArea);

    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("splOverview"));
    split->setChildrenCollapsible(false);
    split->addWidget(table_);
    split->addWidget(chartsArea);
    split->handle(1)->setObjectName(QStringLiteral("splOverviewHandle"));
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Room for a team's roster and both charts, where the screen has it.
    openWithinScreen(this, QSize(880, 900));

    player_ = context_.player();
    for (auto change : {&SessionContext::sessionChanged, &SessionContext::selectedNightChanged,
                        &SessionContext::recordsChanged})
        connect(&context_, change, this, &frmOverview::scheduleRefresh);
    nameOverviewForReaders(this);
    refresh();
}

void frmOverview::scheduleRefresh() {
    // A command reads its sources several times over; one reading after it is enough.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, &frmOverview::refresh, Qt::QueuedConnection);
}

void frmOverview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (refreshPending_)
        refresh();
}

void frmOverview::refresh() {
    refreshPending_ = false;
    const std::optional<NightId> selected = context_.selectedNight();
    sessionName_ = context_.displayName();
    nightName_ = selected ? QString::fromLatin1(night(*selected).dayName) : QString();
    setWindowTitle(QStringLiteral("Season Overview - ") + shownPlace());

    QString problem;
    const QString path = context_.filePath();
    // The grid reads its rows anew on every drill-down and view, and tells so; the night's
    // records are read again only when the file may hold others than those shown.
    if (selected && !path.isEmpty() &&
        !nightChanges_->changedSinceLastAsked(context_.document().openedStore(), path, *selected))
        return;
    records_.clear();
    expected_.clear();
    // The wins each player's chances expected are weighed in the same pass as the records.
    season::NightOdds odds;
    if (!selected) {
        problem = QStringLiteral("No league night is selected.");
    } else if (path.isEmpty()) {
        problem = QStringLiteral("No session is open.");
    } else if (Status s = season::readNightRecordsAndOdds(path, *selected, &records_, &odds); !s) {
        problem = s.error();
    } else {
        const odds::WinModel model = careers::leagueWinModel(path, &odds.tally);
        for (const season::Expectation& e : season::expectations(odds, model))
            expected_[e.player] = e;
    }
    if (!problem.isEmpty())
        nightChanges_->forget();
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());

    rules_ = readLeagueRules(path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath());
    fillStandings(season::standingsOf(records_));
    drawTeamChart();
    drawPlayerChart();
}

void frmOverview::fillStandings(const std::vector<season::Standing>& standings) {
    // A reading that changes nothing leaves the table as it is, its scrolling and choice too.
    QList<QStringList> shown;
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model_->columnCount(); ++c)
            row << model_->item(r, c)->text();
        shown << row;
    }
    const int weeks = careers::weeksPlayed(records_);
    // The lifetime count needs every season's files; the careers window gives it.
    const auto eligibility = [&](const season::Standing& s) {
        return careers::eligibilityOf(s.matches, weeks, s.matches, rules_);
    };
    QList<QStringList> fresh;
    for (const season::Standing& s : standings)
        fresh << shownTexts(s, expected_, eligibility(s));
    std::sort(shown.begin(), shown.end());
    std::sort(fresh.begin(), fresh.end());
    if (shown == fresh && !shown.isEmpty())
        return;
    const int sortColumn = table_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = table_->horizontalHeader()->sortIndicatorOrder();
    model_->removeRows(0, model_->rowCount());
    for (const season::Standing& s : standings) {
        QList<QStandardItem*> items;
        const careers::Eligibility e = eligibility(s);
        const QStringList texts = shownTexts(s, expected_, e);
        const qsizetype playoffs = texts.size() - 1;
        for (qsizetype c = 0; c < texts.size(); ++c) {
            if (c == 0) {
                auto* item = new QStandardItem(texts.at(c));
                item->setData(texts.at(c), kSortRole);
                items << item;
                continue;
            }
            auto* item = new FigureItem(texts.at(c));
            if (c == playoffs) {
                // The fewest matches wanted in the most weeks first.
                item->setData(e.needed * 1000 - e.weeksLeft, kSortRole);
                item->setToolTip(QStringLiteral("%1 of the %2 matches the playoffs ask for, %3 "
                                                "of the session's %4 weeks left")
                                     .arg(e.played)
                                     .arg(rules_.playoffMatches)
                                     .arg(e.weeksLeft)
                                     .arg(rules_.weeksInSession));
                if (e.tight()) {
                    QFont bold = item->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                items << item;
                continue;
            }
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (texts.at(c) == kNoFigure) {
                const QString note = noFigureNote(static_cast<int>(c));
                item->setToolTip(note);
                item->setData(note, Qt::AccessibleTextRole);
            } else {
                // Figures sort by their value, not their text ("9.091" below "27.273").
                item->setData(texts.at(c).toDouble(), kSortRole);
            }
            items << item;
        }
        model_->appendRow(items);
    }
    table_->sortByColumn(sortColumn, order);
    table_->resizeColumnsToContents();
    // The roster list shows no player until the user picks one; the chart then follows the
    // player at the top of the standings rather than nobody.
    if (player_.trimmed().isEmpty() && model_->rowCount() > 0)
        player_ = model_->item(0, 0)->text();
    const QList<QStandardItem*> chosen = model_->findItems(player_, Qt::MatchExactly, 0);
    if (!chosen.isEmpty()) {
        const QSignalBlocker block(table_->selectionModel());
        table_->selectRow(chosen.first()->row());
    }
}

void frmOverview::drawTeamChart() {
    const std::vector<season::WeekPoint> points = season::teamScores(records_.weeks);
    double low = 0;
    double high = 1;
    QStringList gaps;
    for (const season::WeekPoint& p : points) {
        if (p.value) {
            low = std::min(low, *p.value);
            high = std::max(high, *p.value);
        } else {
            gaps << p.week;
        }
    }
    const double average = season::teamAverage(records_.weeks);
    const auto [first, last] = teamWeeks_->setWeeks(points);
    season::setValueRange(teamScore_, std::min(low, average), std::max(high, average));
    scores_->setPoints(points);
    const QString name =
        QStringLiteral("Team Points average %1").arg(season::teamAverageText(records_.weeks));
    if (average_->name() != name)
        average_->setName(name);
    QList<QPointF> line;
    if (!points.empty())
        line = {{first, average}, {last, average}};
    if (average_->points() != line)
        average_->replace(line);
    QStringList notes;
    if (!gaps.isEmpty())
        notes << QStringLiteral("No score as a number in week %1.")
                     .arg(gaps.join(QStringLiteral(", ")));
    // Matches of a week without a result count for the players but in no week of the team's.
    if (const QStringList unresulted = season::weeksWithoutResult(records_); !unresulted.isEmpty())
        notes << (unresulted.size() == 1
                      ? QStringLiteral("Week %1: no result entered; the players' figures count "
                                       "its matches.")
                      : QStringLiteral("Weeks %1: no result entered; the players' figures count "
                                       "their matches."))
                     .arg(unresulted.join(QStringLiteral(", ")));
    gaps_->setText(notes.join(QLatin1Char(' ')));
    gaps_->setVisible(!notes.isEmpty());
}

void frmOverview::drawPlayerChart() {
    const QString title = player_.isEmpty() ? QStringLiteral("No player chosen")
                                            : QStringLiteral("%1 week by week").arg(player_);
    if (playerChart_->chart()->title() != title) {
        playerChart_->chart()->setTitle(title);
        // A screen reader names the chart as the eye reads its title: after the player.
        playerChart_->setAccessibleName(QStringLiteral("Player chart: ") + title);
    }
    const season::PlayerProgress progress = season::playerProgress(records_, player_);
    double most = 1;
    for (const season::WeekPoint& p : progress.pointsPerMatch)
        most = std::max(most, p.value.value_or(0));
    playerWeeks_->setWeeks(progress.percentage);
    season::setValueRange(pointsAxis_, 0, most);
    percentage_->setPoints(progress.percentage);
    percentHigher_->setPoints(progress.percentHigher);
    pointsPerMatch_->setPoints(progress.pointsPerMatch);
}

void frmOverview::choosePlayer(const QString& player) {
    if (player == player_)
        return;
    player_ = player;
    drawPlayerChart();
}

season::SeasonSummary frmOverview::summary() const {
    season::SeasonSummary s;
    s.title = QStringLiteral("Season Summary - ") + shownPlace();
    // The page keeps the season's own figures: beside them the names would have no room, and
    // the wins expected and the marks for the playoffs stay on the screen.
    s.headings = season::standingsHeadings();
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < s.headings.size(); ++c)
            row << model_->item(r, c)->text();
        s.rows << row;
    }
    s.note = gaps_->text();
    s.teamChart = paperChart(teamChart_, {scores_.get()});
    s.playerChart =
        paperChart(playerChart_, {percentage_.get(), percentHigher_.get(), pointsPerMatch_.get()});
    return s;
}

void frmOverview::printSummary() {
    const season::SeasonSummary s = summary();
    printWithSetup(this, [&s](PrintSetup& setup) {
        season::printSeasonSummaryCopies(setup, s, QStringLiteral("Print"));
    });
}

QString frmOverview::shownPlace() const {
    return nightName_.isEmpty() ? sessionName_
                                : QStringLiteral("%1, %2").arg(sessionName_, nightName_);
}

QString frmOverview::pdfName() const {
    QString name = QStringLiteral("%1 %2 summary.pdf").arg(sessionName_, nightName_);
    return QDir(QDir::currentPath()).filePath(name.simplified());
}

void frmOverview::saveSummaryAsPdf() {
    QString path =
        prompts().chooseFile({FileChoiceSpec::Kind::SaveFile, QStringLiteral("Save as PDF"),
                              pdfName(), QStringLiteral("PDF files (*.pdf)")});
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    PdfFileSetup setup(this, path);
    season::printSeasonSummaryCopies(setup, summary(), QStringLiteral("Save as PDF"));
}

} // namespace tallowby
