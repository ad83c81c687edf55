/*
 * Shows the careers of every player in the league's history. The players table carries each
 * player's playoff eligibility for the open session and night. For the chosen player the window
 * shows the seasons with a career total, a chart of percent by season, and the opponents met.
 * refresh reads the careers and the league rules, fills the players table and then calls
 * choosePlayer, which fills the seasons, chart and opponents from careers_. Changes in the session
 * context only mark a refresh as pending: it runs queued while the window is shown, or else at its
 * next show. Printing and PDF copy the seasons table as shown, and CSV export reads the career
 * again.
 */
#include "careerswindow/frmcareers.h"

#include "careers/eligibility.h"
#include "careerswindow/historyprogress.h"
#include "platform/prompts.h"
#include "reports/qtprintsetup.h"
#include "season/csvexport.h"
#include "session/sessioncontext.h"
#include "stats/playerstats.h"
#include "widgets/chartimage.h"
#include "widgets/screenroom.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tallowby {

using careers::Career;
using careers::CareerSeason;
using careers::Rivalry;

namespace {

// The role each item's sort value is kept in; newTable makes it the sort role of each model.
constexpr int kSortRole = Qt::UserRole;
const QString kTitle = QStringLiteral("Player Careers");
const QString kNoFigure = QStringLiteral("-");

const QStringList kPlayerHeadings{"Player",     "Matches",  "This Session", "Needed",
                                  "Weeks Left", "Playoffs", "Later Rounds"};
const QStringList kSeasonHeadings{"Session", "Night",   "Matches",  "Won",     "Lost",
                                  "Percent", "% Equal", "% Higher", "% Lower", "per/Match"};
const QStringList kRivalHeadings{"Opponent", "Matches", "Won-Lost", "Last Met", "Last Rating"};
constexpr int kFirstPercent = 5;

// Items sort by the value kept in kSortRole; an item without one after every other.
class SortedItem : public QStandardItem {
public:
    using QStandardItem::QStandardItem;
    // When only one item has a sort value, the one without counts as smaller, so it comes first in
    // ascending order and last in descending. Only numberItem with empty text leaves an item
    // without one.
    bool operator<(const QStandardItem& other) const override {
        const QVariant a = data(kSortRole);
        const QVariant b = other.data(kSortRole);
        if (a.isValid() != b.isValid())
            return b.isValid();
        // If either value is text, both are compared as text, ignoring case. Otherwise both are
        // compared as numbers, so 9 sorts before 10.
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
        return a.toDouble() < b.toDouble();
    }
};

// Without a sort value given, the item sorts by its own text, an empty text included.
QStandardItem* textItem(const QString& text, const QVariant& sortValue = {}) {
    auto* item = new SortedItem(text);
    item->setData(sortValue.isValid() ? sortValue : QVariant(text), kSortRole);
    return item;
}

// An empty figure shows "-" and gets no sort value. Otherwise the item sorts by the number in its
// text, "12.5" as 12.5, unless another value is given.
QStandardItem* numberItem(const QString& text, const QVariant& sortValue = {}) {
    auto* item = new SortedItem(text.isEmpty() ? kNoFigure : text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!text.isEmpty())
        item->setData(sortValue.isValid() ? sortValue : QVariant(text.toDouble()), kSortRole);
    return item;
}

// A percentage with the number of matches it stands on: "60.870 (23)".
QString percentText(const QString& percent, int decided) {
    // An empty percent gives an empty text, which numberItem then shows as "-".
    return percent.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(percent).arg(decided);
}

QStandardItem* percentItem(const QString& heading, const QString& percent, int decided) {
    // The sort value is the percent alone, so the count in brackets never changes the order.
    auto* item = numberItem(percentText(percent, decided), percent.toDouble());
    const QString read =
        percent.isEmpty()
            ? QStringLiteral("%1: no figure, no match won or lost to count").arg(heading)
            : QStringLiteral("%1: %2, of %3 %4 won or lost")
                  .arg(heading, percent)
                  .arg(decided)
                  .arg(decided == 1 ? QStringLiteral("match") : QStringLiteral("matches"));
    // Screen readers and the tool tip get the same sentence, such as "Percent: 60.870, of 23
    // matches won or lost".
    item->setData(read, Qt::AccessibleTextRole);
    item->setToolTip(read);
    return item;
}

QString nightName(NightId night) {
    return QString::fromLatin1(tallowby::night(night).dayName);
}

// The texts of a season's row (or the career's), as shown.
QStringList rowTexts(const QString& session, const QString& night, const season::Standing& s,
                     const careers::Decided& d) {
    // In the printed career row an empty figure reads "-", as the table's empty cells do.
    const auto shown = [](const QString& t) { return t.isEmpty() ? kNoFigure : t; };
    return {session,
            night,
            QString::number(s.matches),
            s.wins,
            s.losses,
            shown(percentText(s.percentage, d.all)),
            shown(percentText(s.percentEqual, d.equal)),
            shown(percentText(s.percentHigher, d.higher)),
            shown(percentText(s.percentLower, d.lower)),
            s.perMatch};
}

// A chart's room for each season is narrow: "Fa24" for Fall 2024, "Sp25", "Su25".
QString shortSeasonName(const careers::SeasonName& season) {
    // "Fall 2024" gives "Fa" and 24 gives "24". A year such as 2005 is padded to "05".
    return season.text().left(2) +
           QString::number(season.year % 100).rightJustified(2, QLatin1Char('0'));
}

QString lastMetText(const Rivalry& r) {
    // The week is added only when the rivalry records one, giving "Fall 2024, week 7".
    return r.lastWeek.isEmpty() ? r.last.text()
                                : QStringLiteral("%1, week %2").arg(r.last.text(), r.lastWeek);
}

// A player's name as part of a file name: the characters no file name may hold become "_".
QString fileNamePart(const QString& name) {
    QString part = name;
    for (QChar& c : part) {
        // Control characters are replaced as well as the listed signs. A name left empty after
        // trimming becomes "player".
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return part.trimmed().isEmpty() ? QStringLiteral("player") : part.trimmed();
}

QTableView* newTable(const char* name, const QString& readerName, QStandardItemModel* model) {
    auto* table = new QTableView;
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(readerName);
    model->setSortRole(kSortRole);
    table->setModel(model);
    table->setSortingEnabled(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    // Tab leads on to the next part of the window; the arrows walk the rows.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // The table is never shorter than its header and two rows.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            2 * table->verticalHeader()->defaultSectionSize());
    return table;
}

QLabel* captionFor(const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption);
    // The buddy lets the caption's underlined letter move focus to the table.
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmCareers::~frmCareers() = default;

// Qt::Window keeps the form a window of its own even when it has a parent.
frmCareers::frmCareers(SessionContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("frmCareers"));
    setWindowTitle(kTitle);

    sources_ = new QLabel;
    sources_->setObjectName(QStringLiteral("lblSources"));
    sources_->setWordWrap(true);
    sources_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    refused_ = new QLabel;
    refused_->setObjectName(QStringLiteral("lblRefused"));
    refused_->setWordWrap(true);
    refused_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The refusals line stays hidden until refresh finds a file that was refused.
    refused_->hide();

    playersModel_ = new QStandardItemModel(this);
    playersModel_->setHorizontalHeaderLabels(kPlayerHeadings);
    players_ = newTable("tblPlayers", QStringLiteral("Players"), playersModel_);
    players_->sortByColumn(0, Qt::AscendingOrder);
    // Rows removed while refilling give an invalid index, which is ignored. Otherwise the name in
    // column 0 of the new row is chosen.
    connect(players_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    choosePlayer(playersModel_->item(current.row(), 0)->text());
            });

    playerTitle_ = new QLabel;
    playerTitle_->setObjectName(QStringLiteral("lblPlayer"));
    QFont bold = playerTitle_->font();
    bold.setBold(true);
    playerTitle_->setFont(bold);
    seasonsModel_ = new QStandardItemModel(this);
    seasonsModel_->setHorizontalHeaderLabels(kSeasonHeadings);
    seasons_ = newTable("tblSeasons", QStringLiteral("Seasons"), seasonsModel_);
    seasons_->sortByColumn(0, Qt::AscendingOrder);
    total_ = new QLabel;
    total_->setObjectName(QStringLiteral("lblTotal"));
    total_->setWordWrap(true);
    total_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    rivalsModel_ = new QStandardItemModel(this);
    rivalsModel_->setHorizontalHeaderLabels(kRivalHeadings);
    rivals_ = newTable("tblHeadToHead", QStringLiteral("Opponents"), rivalsModel_);
    // The opponents start sorted by Last Met, newest first, through the rank fillRivals gives that
    // column.
    rivals_->sortByColumn(3, Qt::DescendingOrder);

    chart_ = new QChartView;
    chart_->setObjectName(QStringLiteral("chartCareer"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(360, 150);
    chart_->setFocusPolicy(Qt::TabFocus);
    QChart* chart = chart_->chart();
    chart->legend()->hide();
    // The player's name stands above the seasons and in the printed page's title: a title that
    // changed with the player would lay the whole chart out again at every choice.
    chart->setTitle(QStringLiteral("Percent by season"));
    chart->setMargins(QMargins(2, 2, 2, 2));
    line_ = new QLineSeries;
    line_->setName(QStringLiteral("Percent"));
    marks_ = new QScatterSeries;
    marks_->setMarkerSize(8);
    chart->addSeries(line_);
    chart->addSeries(marks_);
    seasonAxis_ = new QCategoryAxis;
    seasonAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    seasonAxis_->setTitleText(QStringLiteral("Sp Spring, Su Summer, Fa Fall"));
    QFont small = seasonAxis_->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    seasonAxis_->setLabelsFont(small);
    auto* percentAxis = new QValueAxis;
    // With 6 ticks over 0 to 100 the axis is marked every 20 percent.
    percentAxis->setRange(0, 100);
    percentAxis->setTickCount(6);
    percentAxis->setLabelFormat(QStringLiteral("%d"));
    percentAxis->setTitleText(QStringLiteral("Percent"));
    chart->addAxis(seasonAxis_, Qt::AlignBottom);
    chart->addAxis(percentAxis, Qt::AlignLeft);
    // Both series share both axes. drawChart attaches them again whenever it swaps the season
    // axis.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(line_), static_cast<QAbstractSeries*>(marks_)}) {
        s->attachAxis(seasonAxis_);
        s->attachAxis(percentAxis);
    }

    auto* print = new QPushButton(QStringLiteral("&Print..."));
    print->setObjectName(QStringLiteral("cmdPrint"));
    connect(print, &QPushButton::clicked, this, &frmCareers::printSummary);
    auto* pdf = new QPushButton(QStringLiteral("Save as P&DF..."));
    pdf->setObjectName(QStringLiteral("cmdSavePdf"));
    connect(pdf, &QPushButton::clicked, this, &frmCareers::saveSummaryAsPdf);
    auto* csv = new QPushButton(QStringLiteral("E&xport to CSV..."));
    csv->setObjectName(QStringLiteral("cmdExport"));
    connect(csv, &QPushButton::clicked, this, &frmCareers::exportCsv);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {print, pdf, csv, close})
        buttons->addWidget(b);

    // Only the part at place stretchOf takes up spare height in the pane.
    const auto pane = [](std::initializer_list<QWidget*> parts, int stretchOf) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (QWidget* p : parts)
            l->addWidget(p, i++ == stretchOf ? 1 : 0);
        return w;
    };
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->setChildrenCollapsible(false);
    lower->addWidget(chart_);
    lower->addWidget(pane({captionFor(QStringLiteral("&Opponents"), rivals_), rivals_}, 1));
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    lower->setSizes({420, 580});
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("splCareers"));
    split->setChildrenCollapsible(false);
    split->addWidget(pane({captionFor(QStringLiteral("P&layers"), players_), players_}, 1));
    split->addWidget(pane(
        {playerTitle_, captionFor(QStringLiteral("&Seasons"), seasons_), seasons_, total_}, 2));
    split->addWidget(lower);
    // The players get two shares of the height, and the seasons and the lower row three each.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sources_);
    layout->addWidget(refused_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Tab reads the window as the eye does: players, seasons, chart, opponents, buttons.
    const QList<QWidget*> order{players_, seasons_, chart_, rivals_, print, pdf, csv, close};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    openWithinScreen(this, QSize(1000, 760));

    // Each of the three context signals only schedules a refresh; none reads the files directly.
    for (auto change : {&SessionContext::sessionChanged, &SessionContext::selectedNightChanged,
                        &SessionContext::recordsChanged})
        connect(&context_, change, this, &frmCareers::scheduleRefresh);
    // This player is the one refresh tries to keep chosen, if the history holds matches for them.
    player_ = context_.player();
}

// refreshPending_ folds many signals into one reading. A hidden window only keeps the flag for
// showEvent.
void frmCareers::scheduleRefresh() {
    // Only a shown window reads the league's files again, once after a command's changes.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    if (isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag is checked again because showEvent may already have refreshed before
                // the queued call runs.
                if (refreshPending_)
                    refresh();
            },
            Qt::QueuedConnection);
}

void frmCareers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (refreshPending_)
        refresh();
}

void frmCareers::refresh() {
    refreshPending_ = false;
    // With no file open, the league folder is taken as the current directory.
    const QString folder =
        context_.filePath().isEmpty() ? QDir::currentPath() : leagueFolderOf(context_.filePath());
    std::shared_ptr<const careers::Careers> read = readCareers(this, folder);
    // A null result means the reading was cancelled, and careers_ keeps the figures read before.
    if (!read) {
        sources_->setText(QStringLiteral("Reading the league's files was cancelled: the figures "
                                         "shown are those read before, if any."));
        return;
    }
    careers_ = std::move(read);
    rules_ = readLeagueRules(folder);
    sources_->setText(careers_->sourcesText());
    const QStringList refusals = careers_->refusals();
    // Only three refusals are shown in full. With 5 refusals the line holds three and "and 2
    // more", and the tool tip lists all five.
    QStringList shown = refusals.mid(0, 3);
    if (refusals.size() > 3)
        shown << QStringLiteral("and %1 more (in this line's tool tip)").arg(refusals.size() - 3);
    refused_->setText(shown.join(QLatin1Char('\n')));
    refused_->setToolTip(refusals.join(QLatin1Char('\n')));
    refused_->setVisible(!refusals.isEmpty());
    fillPlayers();
    // The chosen player is kept only if they have matches in the new history. Otherwise the first
    // player is chosen, or none when there are no players.
    if (player_.isEmpty() || careers_->lifetimeMatches(player_) == 0)
        player_ = careers_->players().empty() ? QString() : careers_->players().front().name;
    const QString chosen = player_;
    // Clearing player_ stops choosePlayer from skipping the refill for an unchanged name.
    player_.clear();
    choosePlayer(chosen);
}

void frmCareers::fillPlayers() {
    // The sort column and order are saved so that the refilled table keeps them.
    const int sortColumn = players_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = players_->horizontalHeader()->sortIndicatorOrder();
    playersModel_->removeRows(0, playersModel_->rowCount());
    const std::optional<SessionId> session = context_.session();
    const std::optional<NightId> night = context_.selectedNight();
    // The open night's standings are used only when both a session and a night are selected;
    // currentNight may still find none.
    const careers::HistoryNight* open =
        session && night ? careers_->currentNight(*session, *night) : nullptr;
    std::vector<season::Standing> openStandings;
    int weeks = 0;
    if (open) {
        openStandings = season::standingsOf(open->records);
        weeks = careers::weeksPlayed(open->records);
    }
    // The heading is the session's display name and the first three letters of the night, or "This
    // Session" when no night is selected.
    const QString sessionHeading =
        session && night ? QStringLiteral("%1 %2").arg(
                               QString::fromLatin1(tallowby::session(*session).displayName),
                               nightName(*night).left(3))
                         : QStringLiteral("This Session");
    playersModel_->setHorizontalHeaderItem(2, new QStandardItem(sessionHeading));
    for (const careers::PlayerEntry& p : careers_->players()) {
        QList<QStandardItem*> row{textItem(p.name), numberItem(QString::number(p.matches))};
        const auto standing =
            std::find_if(openStandings.begin(), openStandings.end(),
                         [&p](const season::Standing& s) { return s.player == p.name; });
        // Players without a standing on the open night get empty text cells for every column after
        // Matches.
        if (standing == openStandings.end()) {
            for (int c = 2; c < kPlayerHeadings.size(); ++c)
                row << textItem(QString());
        } else {
            const careers::Eligibility e =
                careers::eligibilityOf(standing->matches, weeks, p.matches, rules_);
            row << numberItem(QString::number(e.played)) << numberItem(QString::number(e.needed))
                << numberItem(QString::number(e.weeksLeft));
            // The sort value groups players by matches still needed and then by weeks left.
            // Eligible with 3 weeks left gives -3. Needing 1 with 2 weeks left gives 98, and with
            // 5 weeks left gives 95, so the tighter case sorts later.
            QStandardItem* mark = textItem(e.mark(), e.needed * 100 - e.weeksLeft);
            if (e.tight()) {
                QFont f = mark->font();
                f.setBold(true);
                mark->setFont(f);
            }
            mark->setToolTip(QStringLiteral("%1 of the %2 matches the playoffs ask for, %3 of "
                                            "the session's %4 weeks left")
                                 .arg(e.played)
                                 .arg(rules_.playoffMatches)
                                 .arg(e.weeksLeft)
                                 .arg(rules_.weeksInSession));
            // The Later Rounds column sorts by the lifetime count, not by its text.
            row << mark << textItem(e.lifetimeText(), e.lifetime);
        }
        playersModel_->appendRow(row);
    }
    players_->sortByColumn(sortColumn, order);
    players_->resizeColumnsToContents();
}

void frmCareers::choosePlayer(const QString& player) {
    // Choosing the player already shown does nothing, and neither does choosing before any history
    // has been read.
    if (!careers_ || player == player_)
        return;
    player_ = player;
    const Career career = careers_->careerOf(player);
    const QList<QStandardItem*> found = playersModel_->findItems(player, Qt::MatchExactly, 0);
    // The row is selected with signals blocked, so the change in selection does not call
    // choosePlayer again.
    if (!found.isEmpty() && players_->currentIndex().row() != found.first()->row()) {
        const QSignalBlocker block(players_->selectionModel());
        players_->selectRow(found.first()->row());
    }
    // A player with no seasons, the empty name included, shows as no choice.
    playerTitle_->setText(career.seasons.empty()
                              ? QStringLiteral("No player chosen")
                              : QStringLiteral("%1: %2 %3")
                                    .arg(player)
                                    .arg(career.seasons.size())
                                    .arg(career.seasons.size() == 1
                                             ? QStringLiteral("season and night")
                                             : QStringLiteral("seasons and nights")));
    // The window is painted once, with every part filled.
    setUpdatesEnabled(false);
    // The order of these calls matters: fillRivals reads player_, and drawChart puts player_ in
    // the chart's accessible name.
    fillSeasons(career);
    drawChart(career);
    fillRivals();
    setUpdatesEnabled(true);
}

void frmCareers::fillSeasons(const Career& career) {
    const int sortColumn = seasons_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = seasons_->horizontalHeader()->sortIndicatorOrder();
    seasonsModel_->removeRows(0, seasonsModel_->rowCount());
    for (const CareerSeason& s : career.seasons) {
        const season::Standing& st = s.standing;
        // The Session column sorts by season place times ten plus the night. Fall 2024 is place
        // 6074, so its nights sort from 60740 up, after every earlier season.
        seasonsModel_->appendRow(
            {textItem(s.season.text(), s.season.place() * 10 + static_cast<int>(s.night)),
             textItem(nightName(s.night), static_cast<int>(s.night)),
             numberItem(QString::number(st.matches)), numberItem(st.wins), numberItem(st.losses),
             percentItem(kSeasonHeadings[5], st.percentage, s.decided.all),
             percentItem(kSeasonHeadings[6], st.percentEqual, s.decided.equal),
             percentItem(kSeasonHeadings[7], st.percentHigher, s.decided.higher),
             percentItem(kSeasonHeadings[8], st.percentLower, s.decided.lower),
             numberItem(st.perMatch)});
    }
    seasons_->sortByColumn(sortColumn, order);
    seasons_->resizeColumnsToContents();
    const season::Standing& t = career.total;
    const careers::Decided& d = career.totalDecided;
    const auto part = [](const QString& what, const QString& percent, int decided) {
        return percent.isEmpty() ? QStringLiteral("%1 -").arg(what)
                                 : QStringLiteral("%1 %2").arg(what, percentText(percent, decided));
    };
    // The first arg fills %1. The call with eight texts then fills %2 to %9 in order. A career
    // with no seasons leaves the line empty.
    total_->setText(
        career.seasons.empty()
            ? QString()
            : QStringLiteral("Career: %1 matches, won %2, lost %3; %4; %5; %6; %7; %8 points, "
                             "%9 per match")
                  .arg(t.matches)
                  .arg(t.wins, t.losses, part(QStringLiteral("percent"), t.percentage, d.all),
                       part(QStringLiteral("equal"), t.percentEqual, d.equal),
                       part(QStringLiteral("higher"), t.percentHigher, d.higher),
                       part(QStringLiteral("lower"), t.percentLower, d.lower), t.totalPoints,
                       t.perMatch));
}

// Each season's x value is its place in career.seasons, so labels and marks line up. A season
// without a percent keeps its label but gets no mark, which leaves a gap in the line.
void frmCareers::drawChart(const Career& career) {
    QStringList labels;
    QList<QPointF> points;
    // The second night of a session stands beside the first, unnamed: an axis's labels must
    // differ, and an invisible mark tells them apart.
    int previous = -1;
    int unnamed = 0;
    for (size_t i = 0; i < career.seasons.size(); ++i) {
        const CareerSeason& s = career.seasons[i];
        const bool again = s.season.place() == previous;
        previous = s.season.place();
        // Each repeated season gets one more zero-width space than the last, so every unnamed
        // label stays distinct.
        labels << (again ? QString(++unnamed, QChar(0x200B)) : shortSeasonName(s.season));
        if (!s.standing.percentage.isEmpty())
            points << QPointF(static_cast<double>(i), s.standing.percentage.toDouble());
    }
    // Players of one league mostly share their seasons: the axis they share stays, for an axis
    // made anew lays its labels out and draws them afresh, most of what choosing a player costs.
    if (labels != seasonAxis_->categoriesLabels()) {
        // A fresh axis filled before it is shown: one shown lays the chart out again at each
        // label.
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setTitleText(seasonAxis_->titleText());
        axis->setLabelsFont(seasonAxis_->labelsFont());
        // Laid on their side the labels have the chart's height to stand in, not a season's
        // share of its width, where more than a few would be cut short.
        axis->setLabelsAngle(-90);
        // The axis runs half a step beyond the first and last marks. With a single season last is
        // 1, giving the range -0.5 to 1.5.
        axis->setStartValue(-0.5);
        for (qsizetype i = 0; i < labels.size(); ++i)
            axis->append(labels[i], static_cast<double>(i));
        const double last = std::max<double>(1, static_cast<double>(labels.size()) - 1);
        axis->setRange(-0.5, last + 0.5);
        QChart* chart = chart_->chart();
        // The old axis is taken off the chart and deleted before the new one is added and attached
        // to both series.
        chart->removeAxis(seasonAxis_);
        delete seasonAxis_;
        seasonAxis_ = axis;
        chart->addAxis(seasonAxis_, Qt::AlignBottom);
        line_->attachAxis(seasonAxis_);
        marks_->attachAxis(seasonAxis_);
    }
    // Both series take the same points, a line through the marks.
    line_->replace(points);
    marks_->replace(points);
    const QString title = QStringLiteral("%1: percent by season").arg(player_);
    QStringList read;
    for (const CareerSeason& s : career.seasons)
        read << QStringLiteral("%1 %2: %3")
                    .arg(s.season.text(), nightName(s.night),
                         s.standing.percentage.isEmpty() ? QStringLiteral("no figure")
                                                         : s.standing.percentage);
    chart_->setAccessibleName(QStringLiteral("Chart: ") + title);
    // The description lists every season, with "no figure" where there is no percent, so that a
    // screen reader gets what the chart draws.
    chart_->setAccessibleDescription(read.join(QStringLiteral("; ")));
}

void frmCareers::fillRivals() {
    const int sortColumn = rivals_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = rivals_->horizontalHeader()->sortIndicatorOrder();
    rivalsModel_->removeRows(0, rivalsModel_->rowCount());
    const std::vector<Rivalry> rivals = careers_->rivalriesOf(player_);
    for (size_t i = 0; i < rivals.size(); ++i) {
        const Rivalry& r = rivals[i];
        // The Won-Lost column sorts by its difference, so 5-3 sorts as 2.
        QStandardItem* record = textItem(r.wonLost(), r.won - r.lost);
        record->setData(QStringLiteral("Won-Lost: %1 won, %2 lost").arg(r.won).arg(r.lost),
                        Qt::AccessibleTextRole);
        // Most recent first is the order they come in.
        rivalsModel_->appendRow({textItem(r.opponent), numberItem(QString::number(r.matches)),
                                 record,
                                 textItem(lastMetText(r), static_cast<int>(rivals.size() - i)),
                                 numberItem(r.lastRating, r.lastRating.toDouble())});
    }
    rivals_->sortByColumn(sortColumn, order);
    rivals_->resizeColumnsToContents();
}

season::SeasonSummary frmCareers::summary() const {
    season::SeasonSummary s;
    // An empty player_ leaves the title ending in the dash.
    s.title = QStringLiteral("Player Career - ") + player_;
    s.headings = kSeasonHeadings;
    s.rowsName = QStringLiteral("seasons");
    // Rows are copied as shown, in the table's current sort order and with the "-" and bracketed
    // counts of its cells.
    for (int r = 0; r < seasonsModel_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < seasonsModel_->columnCount(); ++c)
            row << seasonsModel_->item(r, c)->text();
        s.rows << row;
    }
    // The career row is built from careerOf again, since the table holds no total row.
    if (careers_ && !player_.isEmpty()) {
        const Career career = careers_->careerOf(player_);
        if (!career.seasons.empty())
            s.rows << rowTexts(QStringLiteral("Career"), QString(), career.total,
                               career.totalDecided);
    }
    s.note = sources_->text();
    // The chart is taken as an image of the view as it stands.
    s.teamChart = chartImage(chart_);
    return s;
}

void frmCareers::printSummary() {
    const season::SeasonSummary s = summary();
    // s is captured by reference and lives until printWithSetup returns.
    printWithSetup(this, [&s](PrintSetup& setup) {
        season::printSeasonSummaryCopies(setup, s, QStringLiteral("Print"));
    });
}

void frmCareers::saveSummaryAsPdf() {
    // The default file is "<player> career.pdf" in the current directory. An empty path means the
    // choice was cancelled.
    QString path = prompts().chooseFile(
        {FileChoiceSpec::Kind::SaveFile, QStringLiteral("Save as PDF"),
         QDir(QDir::currentPath())
             .filePath(QStringLiteral("%1 career.pdf").arg(fileNamePart(player_))),
         QStringLiteral("PDF files (*.pdf)")});
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".pdf". Any other extension is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    PdfFileSetup setup(this, path);
    season::printSeasonSummaryCopies(setup, summary(), QStringLiteral("Save as PDF"));
}

void frmCareers::exportCsv() {
    const QString title = QStringLiteral("Export to CSV");
    // A refusal is shown when no player is chosen, before any folder is asked for.
    if (!careers_ || player_.isEmpty()) {
        prompts().message(
            {QStringLiteral("No player is chosen."), title, Buttons::Ok, Icon::Exclamation});
        return;
    }
    const QString folder =
        prompts().chooseFile({FileChoiceSpec::Kind::Folder,
                              QStringLiteral("Export the career of %1 to CSV").arg(player_),
                              QDir::homePath(),
                              {}});
    if (folder.isEmpty())
        return;
    using season::CsvValue;
    // Text and number cells differ only in the flag each CsvValue carries.
    const auto text = [](const QString& t) { return CsvValue{t, true}; };
    const auto number = [](const QString& t) { return CsvValue{t, false}; };
    const Career career = careers_->careerOf(player_);
    const auto seasonRecord = [&](const QString& session, const QString& year, const QString& night,
                                  const season::Standing& st, const careers::Decided& d) {
        return season::CsvRecord{text(player_),
                                 text(session),
                                 number(year),
                                 text(night),
                                 number(QString::number(st.matches)),
                                 number(st.wins),
                                 number(st.losses),
                                 number(st.percentage),
                                 number(QString::number(d.all)),
                                 number(st.percentEqual),
                                 number(QString::number(d.equal)),
                                 number(st.percentHigher),
                                 number(QString::number(d.higher)),
                                 number(st.percentLower),
                                 number(QString::number(d.lower)),
                                 number(st.totalPoints),
                                 number(st.perMatch)};
    };
    QList<season::CsvRecord> seasonRows;
    for (const CareerSeason& s : career.seasons) {
        const QString name = s.season.text();
        // The session name is the text before the first space, "Fall 2024" giving "Fall". The year
        // goes in its own column.
        seasonRows << seasonRecord(name.section(QLatin1Char(' '), 0, 0),
                                   QString::number(s.season.year), nightName(s.night), s.standing,
                                   s.decided);
    }
    // The career row leaves the year and night empty.
    if (!career.seasons.empty())
        seasonRows << seasonRecord(QStringLiteral("Career"), QString(), QString(), career.total,
                                   career.totalDecided);
    QList<season::CsvRecord> rivalRows;
    for (const Rivalry& r : careers_->rivalriesOf(player_))
        rivalRows << season::CsvRecord{text(player_),
                                       text(r.opponent),
                                       number(QString::number(r.matches)),
                                       number(QString::number(r.won)),
                                       number(QString::number(r.lost)),
                                       text(r.first.text()),
                                       text(r.last.text()),
                                       text(r.lastWeek),
                                       text(r.lastRating)};
    // Both files share the player's name made fit for a file name.
    const QString base = fileNamePart(player_);
    const std::vector<season::CsvFile> files{
        {base + QStringLiteral(" career.csv"),
         season::csvFile({"Player", "Session", "Year", "Night", "Matches", "Won", "Lost", "Percent",
                          "Percent Of", "% Equal", "% Equal Of", "% Higher", "% Higher Of",
                          "% Lower", "% Lower Of", "Total Points", "per/Match"},
                         seasonRows)},
        {base + QStringLiteral(" opponents.csv"),
         season::csvFile({"Player", "Opponent", "Matches", "Won", "Lost", "First Met", "Last Met",
                          "Last Week", "Last Rating"},
                         rivalRows)}};
    QStringList written;
    // When writing fails, only the error is shown and no success message follows.
    if (const Status s = season::writeCsvFiles(folder, files, &written); !s) {
        prompts().message({s.error(), title, Buttons::Ok, Icon::Critical});
        return;
    }
    // The message names the folder and both files.
    prompts().message(
        {QStringLiteral("The career of %1 was written to %2:\n\n%3")
             .arg(player_, QDir::toNativeSeparators(folder),
                  QStringList{files[0].fileName, files[1].fileName}.join(QLatin1Char('\n'))),
         title, Buttons::Ok, Icon::None});
}

} // namespace tallowby
