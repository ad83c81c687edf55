/*
 * Runs the Line-up window, where the captain marks who can play, adjusts tonight's ratings, and
 * then sees and prints the legal line-ups ranked by expected wins. refresh reads the team's
 * records and the league rules, rebuilds the roster while carrying over the ticks and typed
 * ratings, refills the opponent list, then calls buildRoster, showOpponentPlayers and rerank in
 * that order. rerank reads the boxes into roster_, works out each rated player's chance, ranks
 * with lineup::rankLineUps, and points LineUpModel at roster_ and ranking_. Session and record
 * changes are gathered by scheduleRefresh into a single later refresh.
 */
#include "lineupwindow/frmlineup.h"

#include "careers/leagueodds.h"
#include "catalogue/catalogue.h"
#include "platform/prompts.h"
#include "reports/qtprintsetup.h"
#include "session/sessioncontext.h"
#include "widgets/accessiblefactory.h"
#include "widgets/screenroom.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tallowby {

namespace {

// Used as the window title, and as its first part when a session is open.
const QString kTitle = QStringLiteral("Line-up");
// Shown in a rating's box for a player the records hold no rating of.
const QString kNoRating = QStringLiteral("none");
// The highest rating a spin box accepts; recorded ratings are clamped to it.
constexpr int kMostRating = 99;

// Builds "name (rating)" for each player in the line-up's ascending roster order, joined by
// commas.
QString playersText(const std::vector<lineup::Player>& roster, const lineup::LineUp& lineUp) {
    QStringList names;
    for (int i : lineUp.players) {
        const lineup::Player& p = roster[size_t(i)];
        names << QStringLiteral("%1 (%2)").arg(p.name).arg(p.rating);
    }
    return names.join(QStringLiteral(", "));
}

// The sheet through a print setup: its dialog, then one document per copy; a document that does
// not reach its printer or file is told, and no further copy is tried.
void printThrough(PrintSetup& setup, const lineup::LineUpSheet& sheet, const QString& title) {
    // printCopies carries out the per-copy work described above; this function only supplies the
    // sheet's drawing.
    printCopies(
        setup, QStringLiteral("Line-up"),
        [&sheet](PrintSurface& surface) { lineup::printLineUpSheet(surface, sheet); }, title);
}

} // namespace

// The ranked line-ups for the list: one row each, the best first.
class LineUpModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only pointers are kept, so the roster and ranking passed in must outlive the model, and show
    // must be called again whenever they are replaced.
    void show(const std::vector<lineup::Player>& roster, const lineup::Ranking& ranking) {
        beginResetModel();
        roster_ = &roster;
        ranking_ = &ranking;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // There are no rows until the first show.
        return parent.isValid() || !ranking_ ? 0 : int(ranking_->lineUps.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The tooltip carries the same text as the cell, so a player list cut short by the column
        // can be read in full.
        if (!index.isValid() || !ranking_ || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        const lineup::LineUp& l = ranking_->lineUps[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return playersText(*roster_, l);
        case 1:
            return l.totalRating;
        default:
            return lineup::winsText(l.expectedWins);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Vertical headers number the rows from 1, so a row's number is its rank.
        if (orientation == Qt::Vertical)
            return section + 1;
        // Horizontal sections run from 0 to 2, matching columnCount.
        const char* headings[] = {"Players", "Total\nrating", "Expected\nwins"};
        return QLatin1String(headings[section]);
    }

private:
    const std::vector<lineup::Player>* roster_ = nullptr;
    const lineup::Ranking* ranking_ = nullptr;
};

frmLineup::~frmLineup() = default;

// Every widget is created and laid out here. The first reading of the records is at the end of the
// constructor, after the signals are connected.
frmLineup::frmLineup(SessionContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("frmLineup"));
    installAccessibleFactory();

    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("lblProblem"));
    problem_->setWordWrap(true);
    problem_->hide();

    rulesLabel_ = new QLabel;
    rulesLabel_->setObjectName(QStringLiteral("lblRules"));
    rulesLabel_->setWordWrap(true);

    opponent_ = new QComboBox;
    opponent_->setObjectName(QStringLiteral("cboOpponent"));
    // Editable with NoInsert, so a team not in the records can be typed without being added to the
    // list.
    opponent_->setEditable(true);
    opponent_->setInsertPolicy(QComboBox::NoInsert);
    opponent_->setAccessibleName(QStringLiteral("Opponent team"));
    auto* opponentCaption = new QLabel(QStringLiteral("&Opponent team:"));
    opponentCaption->setBuddy(opponent_);
    opponentPlayers_ = new QLabel;
    opponentPlayers_->setObjectName(QStringLiteral("lblOpponentPlayers"));
    opponentPlayers_->setWordWrap(true);
    // Selectable and focusable, so the list of opponents can be reached and read from the
    // keyboard.
    opponentPlayers_->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                              Qt::TextSelectableByMouse);
    opponentPlayers_->setFocusPolicy(Qt::StrongFocus);
    // filling_ is set while refresh refills the box, which changes its text. refresh then calls
    // both of these itself.
    connect(opponent_, &QComboBox::currentTextChanged, this, [this] {
        if (filling_)
            return;
        showOpponentPlayers();
        rerank();
    });

    rosterBox_ = new QWidget;
    rosterGrid_ = new QGridLayout(rosterBox_);
    rosterGrid_->setContentsMargins(4, 4, 4, 4);
    auto* rosterArea = new QScrollArea;
    rosterArea->setObjectName(QStringLiteral("scrRoster"));
    rosterArea->setWidget(rosterBox_);
    rosterArea->setWidgetResizable(true);
    rosterArea->setAccessibleName(QStringLiteral("Roster"));

    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("lblLineups"));
    verdict_->setWordWrap(true);
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("tblLineups"));
    list_->setAccessibleName(QStringLiteral("Legal line-ups, best first"));
    listModel_ = new LineUpModel(this);
    list_->setModel(listModel_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    // The arrows move through the line-ups; Tab goes on to the buttons.
    list_->setTabKeyNavigation(false);
    // The players column takes any width left over.
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Sized to their headings once: sizing them to thousands of rows would cost a frame.
    for (int c : {1, 2}) {
        list_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        list_->horizontalHeader()->resizeSection(c, list_->horizontalHeader()->sectionSizeHint(c));
    }
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verdict_->setBuddy(list_);

    basis_ = new QLabel;
    basis_->setObjectName(QStringLiteral("lblBasis"));
    basis_->setWordWrap(true);

    print_ = new QPushButton(QStringLiteral("&Print Sheet..."));
    print_->setObjectName(QStringLiteral("cmdPrint"));
    connect(print_, &QPushButton::clicked, this, &frmLineup::printSheet);
    pdf_ = new QPushButton(QStringLiteral("Save as P&DF..."));
    pdf_->setObjectName(QStringLiteral("cmdSavePdf"));
    connect(pdf_, &QPushButton::clicked, this, &frmLineup::saveSheetAsPdf);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* opponentRow = new QHBoxLayout;
    opponentRow->addWidget(opponentCaption);
    opponentRow->addWidget(opponent_, 1);
    leftLayout->addLayout(opponentRow);
    leftLayout->addWidget(opponentPlayers_);
    leftLayout->addWidget(rosterArea, 1);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(rulesLabel_);
    rightLayout->addWidget(verdict_);
    rightLayout->addWidget(list_, 1);
    rightLayout->addWidget(basis_);

    // The splitter's panes cannot collapse, so neither the roster nor the list can be dragged out
    // of sight.
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("splLineup"));
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    // The left pane keeps its size when the window grows, and the line-up list gets the extra
    // space.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(pdf_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Escape closes the window like the Close button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    openWithinScreen(this, QSize(980, 640));

    // Both signals lead to the same deferred reading.
    for (auto change : {&SessionContext::sessionChanged, &SessionContext::recordsChanged})
        connect(&context_, change, this, &frmLineup::scheduleRefresh);
    refresh();
}

// Several signals during one command call this repeatedly. The flag makes all but the first do
// nothing.
void frmLineup::scheduleRefresh() {
    // A command writes several times over; one reading after it is enough, and none while the
    // window is closed (it reads again when it is opened).
    if (refreshPending_)
        return;
    // refresh clears the flag as it starts, so a change made after that reading schedules another.
    refreshPending_ = true;
    if (isVisible())
        QMetaObject::invokeMethod(this, &frmLineup::refresh, Qt::QueuedConnection);
}

// A reading held back while the window was hidden happens when it is shown.
void frmLineup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (refreshPending_)
        refresh();
}

// "session, day" when a night is selected, otherwise just the session's display name. It is used
// for the sheet's title and the PDF's suggested name.
QString frmLineup::place() const {
    const QString session = context_.displayName();
    const std::optional<NightId> night = context_.selectedNight();
    return night ? QStringLiteral("%1, %2").arg(session,
                                                QLatin1String(tallowby::night(*night).dayName))
                 : session;
}

// Reading the records replaces history_, rules_, the tally, the model, the race chart and roster_,
// and then rebuilds the whole roster grid.
void frmLineup::refresh() {
    setWindowTitle(context_.displayName().isEmpty()
                       ? kTitle
                       : QStringLiteral("%1 - %2").arg(kTitle, context_.displayName()));
    // Cleared first, so that a change signalled during this reading schedules a new one.
    refreshPending_ = false;
    const QString path = context_.filePath();
    // A copy of the old roster, from which ticks and typed ratings are carried over below.
    const std::vector<lineup::Player> before = roster_;
    // Cleared first, so that with no session or a failed read every figure below is worked out
    // from empty records.
    history_ = {};
    problem_->hide();
    if (path.isEmpty()) {
        problem_->setText(QStringLiteral("No session is open."));
        problem_->show();
    }
    if (!path.isEmpty()) {
        if (Status s = season::readTeamHistory(path, &history_); !s) {
            problem_->setText(s.error());
            problem_->show();
        }
    }
    rules_ = readLeagueRules(QFileInfo(path).absolutePath());
    rulesLabel_->setText(
        QStringLiteral("League rules: five players rated %1 or less together, at most %2 of "
                       "them rated %3 or more.")
            .arg(rules_.ratingCap)
            .arg(rules_.maxHighRated)
            .arg(rules_.highRating));

    // The tally of the records gives the counts shown in the basis line.
    tally_ = season::tallyOf(history_.matches);
    model_ = careers::leagueWinModel(path, &tally_);
    races_ = lineup::raceChartOf(history_);
    QString basis =
        QStringLiteral("Chances stand on %1 matches of the team's records").arg(tally_.matches());
    if (tally_.leftOut() > 0)
        basis += QStringLiteral(" (%1 left out: %2 without a race, %3 without both ratings, %4 "
                                "without W or L)")
                     .arg(tally_.leftOut())
                     .arg(tally_.withoutRace())
                     .arg(tally_.withoutRating())
                     .arg(tally_.withoutResult());
    // The model's weight is shown as a whole percent; for example, 0.735 shows as 74%.
    basis += QStringLiteral(", leaning %1% on the fit and the rest on the race alone.")
                 .arg(std::lround(model_.weight() * 100));
    basis_->setText(basis);

    // Ticks and typed ratings stay with the players still on the roster; a rating not typed
    // follows the records.
    roster_ = lineup::rosterOf(history_);
    // recorded keeps this reading's ratings, so that the next refresh can tell a typed rating from
    // a recorded one.
    std::map<QString, int> recorded;
    for (lineup::Player& p : roster_) {
        // A recorded rating outside the spin box's range is clamped into it: 120 becomes 99, and
        // -3 becomes 0.
        p.rating = std::clamp(p.rating, 0, kMostRating);
        recorded[p.name] = p.rating;
        const auto kept = std::find_if(before.begin(), before.end(),
                                       [&](const lineup::Player& b) { return b.name == p.name; });
        if (kept != before.end()) {
            // A rating is kept only when it differs from what the records gave last time. If the
            // records said 40 and 45 was typed, 45 stays. If 40 was left alone and the records now
            // say 42, 42 is shown.
            const auto was = recordedRatings_.find(p.name);
            if (was != recordedRatings_.end() && was->second != kept->rating)
                p.rating = kept->rating;
            // The boxes of a player without a rating were not to be ticked.
            if (kept->rating > 0) {
                p.available = kept->available;
                p.mustPlay = kept->mustPlay;
            }
            // Played-already is carried over even for an unrated player, since its box is never
            // disabled.
            p.playedAlready = kept->playedAlready;
        }
    }

    // Replaced only after the loop, because the loop compares against the previous reading.
    recordedRatings_ = std::move(recorded);

    // The typed or chosen team is kept across the refill; setCurrentText on an editable box
    // restores it even when the team is no longer in the list.
    filling_ = true;
    const QString team = opponent_->currentText();
    opponent_->clear();
    opponent_->addItem(QString());
    opponent_->addItems(lineup::opponentTeams(history_));
    opponent_->setCurrentText(team);
    filling_ = false;
    buildRoster();
    showOpponentPlayers();
    rerank();
}

// Rebuilt whole on every refresh, so rows_ and roster_ stay index-aligned: row i, grid row i+1,
// shows roster_[i].
void frmLineup::buildRoster() {
    // Row widgets are deleted through rows_, then whatever the grid still holds is taken out and
    // deleted, so each rebuild starts from an empty grid.
    for (const RosterRow& r : rows_) {
        for (QWidget* w : std::initializer_list<QWidget*>{r.name, r.rating, r.available, r.mustPlay,
                                                          r.played, r.chance})
            delete w;
    }
    rows_.clear();
    while (QLayoutItem* item = rosterGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList headings{
        QStringLiteral("Player"),     QStringLiteral("Rating"),
        QStringLiteral("Chance"),     QStringLiteral("Available"),
        QStringLiteral("Must\nplay"), QStringLiteral("Played\nalready\nthis week")};
    // Grid row 0 holds the headings.
    for (int c = 0; c < headings.size(); ++c) {
        auto* heading = new QLabel(headings[c]);
        heading->setObjectName(QStringLiteral("lblHeading%1").arg(c));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        rosterGrid_->addWidget(heading, 0, c, c == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    for (size_t i = 0; i < roster_.size(); ++i) {
        const lineup::Player& p = roster_[i];
        // Player rows start below the headings.
        const int row = int(i) + 1;
        RosterRow r;
        r.name = new QLabel(p.name);
        r.name->setObjectName(QStringLiteral("lblPlayer%1").arg(i));
        r.rating = new QSpinBox;
        r.rating->setObjectName(QStringLiteral("spnRating%1").arg(i));
        r.rating->setRange(0, kMostRating);
        // The minimum 0 shows as "none", so a rating of 0 means the player has no rating.
        r.rating->setSpecialValueText(kNoRating);
        r.rating->setValue(p.rating);
        // Wide enough for "none" with some room to spare, instead of stretching across the column.
        r.rating->setMaximumWidth(r.rating->fontMetrics().horizontalAdvance(kNoRating) * 3);
        r.rating->setAccessibleName(QStringLiteral("Rating of %1 tonight").arg(p.name));
        // The name's label is the spin box's buddy, so the name labels the rating for
        // accessibility.
        r.name->setBuddy(r.rating);
        r.available = new QCheckBox;
        r.available->setObjectName(QStringLiteral("chkAvailable%1").arg(i));
        r.available->setAccessibleName(QStringLiteral("%1 available").arg(p.name));
        r.available->setChecked(p.available);
        r.mustPlay = new QCheckBox;
        r.mustPlay->setObjectName(QStringLiteral("chkMustPlay%1").arg(i));
        r.mustPlay->setAccessibleName(QStringLiteral("%1 must play").arg(p.name));
        r.mustPlay->setChecked(p.mustPlay);
        r.played = new QCheckBox;
        r.played->setObjectName(QStringLiteral("chkPlayed%1").arg(i));
        r.played->setAccessibleName(QStringLiteral("%1 played already this week").arg(p.name));
        r.played->setChecked(p.playedAlready);
        r.chance = new QLabel;
        r.chance->setObjectName(QStringLiteral("lblChance%1").arg(i));
        r.chance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rosterGrid_->addWidget(r.name, row, 0);
        rosterGrid_->addWidget(r.rating, row, 1);
        rosterGrid_->addWidget(r.chance, row, 2);
        rosterGrid_->addWidget(r.available, row, 3, Qt::AlignHCenter);
        rosterGrid_->addWidget(r.mustPlay, row, 4, Qt::AlignHCenter);
        rosterGrid_->addWidget(r.played, row, 5, Qt::AlignHCenter);
        rows_.push_back(r);

        // A must-play player is available, and one not available does not play.
        connect(r.mustPlay, &QCheckBox::toggled, this, [this, i](bool on) {
            // Ticking must-play also ticks available. The i captured here indexes rows_, which
            // stays valid until the next buildRoster deletes these boxes and their connections.
            if (on && !rows_[i].available->isChecked())
                rows_[i].available->setChecked(true);
            rerank();
        });
        connect(r.available, &QCheckBox::toggled, this, [this, i](bool on) {
            // Unticking available clears must-play, so the two boxes never disagree.
            if (!on && rows_[i].mustPlay->isChecked())
                rows_[i].mustPlay->setChecked(false);
            rerank();
        });
        // Every box and rating change reranks at once.
        connect(r.played, &QCheckBox::toggled, this, &frmLineup::rerank);
        connect(r.rating, &QSpinBox::valueChanged, this, &frmLineup::rerank);
    }
    // An empty row below the last player and an empty column 6 take up the extra space, keeping
    // the grid packed at the top left.
    rosterGrid_->setRowStretch(int(roster_.size()) + 1, 1);
    rosterGrid_->setColumnStretch(6, 1);
    if (roster_.empty()) {
        auto* none = new QLabel(QStringLiteral("The roster is empty: add players with Options > "
                                               "Add/Edit Players."));
        none->setWordWrap(true);
        // The note spans every heading column.
        rosterGrid_->addWidget(none, 1, 0, 1, int(headings.size()));
    }
    // The roster is shown whole in width where the screen has room, and scrolls where not.
    if (auto* area = findChild<QScrollArea*>(QStringLiteral("scrRoster")))
        area->setMinimumWidth(
            std::min(rosterBox_->sizeHint().width() +
                         area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth(),
                     screen() ? screen()->availableGeometry().width() * 9 / 20 : 480));
    // The tab order follows the rows: each player's rating and boxes, then the next player's.
    setTabOrder(opponent_, opponentPlayers_);
    // Tab runs from the opponent box to its player text, then through each row's four inputs, and
    // on to the list and the buttons.
    QWidget* previous = opponentPlayers_;
    for (const RosterRow& r : rows_) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{r.rating, r.available, r.mustPlay, r.played}) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, list_);
    setTabOrder(list_, print_);
    setTabOrder(print_, pdf_);
    // The Close button is not kept in a member, so it is found by its object name.
    setTabOrder(pdf_, findChild<QPushButton*>(QStringLiteral("cmdClose")));
}

// The bound on both sizes covers rows_ and roster_ falling out of step between a refresh and its
// buildRoster.
void frmLineup::readBoxes() {
    for (size_t i = 0; i < rows_.size() && i < roster_.size(); ++i) {
        lineup::Player& p = roster_[i];
        p.rating = rows_[i].rating->value();
        // A player without a rating cannot be weighed against the cap.
        const bool rated = p.rating > 0;
        // Disabled boxes keep their ticks, so typing a rating brings back what was ticked before.
        rows_[i].available->setEnabled(rated);
        rows_[i].mustPlay->setEnabled(rated);
        // An unrated player is never available or must-play, whatever the boxes show.
        p.available = rated && rows_[i].available->isChecked();
        p.mustPlay = rated && rows_[i].mustPlay->isChecked();
        // Played-already is read whether or not the player has a rating.
        p.playedAlready = rows_[i].played->isChecked();
    }
}

// likely_ is replaced here and is then used by rerank for every chance, so a change of team has to
// be followed by rerank.
void frmLineup::showOpponentPlayers() {
    likely_ = lineup::likelyOpponents(history_, opponent_->currentText().trimmed());
    const QString team = opponent_->currentText().trimmed();
    QStringList met;
    for (const lineup::LikelyOpponent& o : likely_)
        met << QStringLiteral("%1 %2 (%3)").arg(o.name).arg(o.rating).arg(o.matches);
    // Same exact-name test as likelyOpponents, so "met before" is shown only when likely_ holds
    // just that team's players.
    const bool teamMet = !team.isEmpty() && lineup::opponentTeams(history_).contains(team);
    QString text;
    if (likely_.empty())
        text = QStringLiteral("No opponent in the records: each chance is against an opponent "
                              "rated the same.");
    else if (teamMet)
        text = QStringLiteral("Met before, with their latest rating and matches against us: %1.")
                   .arg(met.join(QStringLiteral(", ")));
    else
        text = QStringLiteral("%1: every opponent in the records, with their latest rating and "
                              "matches against us, stands in (%2 players).")
                   .arg(team.isEmpty() ? QStringLiteral("No team chosen")
                                       : QStringLiteral("%1 not met before").arg(team))
                   .arg(likely_.size());
    // The same text serves as the accessible name, so a screen reader reads the list of players.
    opponentPlayers_->setText(text);
    opponentPlayers_->setAccessibleName(text);
}

// readBoxes runs first, so ratings and ticks typed since the last ranking are used.
void frmLineup::rerank() {
    readBoxes();
    for (size_t i = 0; i < roster_.size(); ++i) {
        lineup::Player& p = roster_[i];
        // Unrated players get a chance of 0 and a blank cell; they are unavailable, so they never
        // enter a line-up.
        p.chance = p.rating > 0 ? lineup::chanceAgainst(model_, races_, p.rating, likely_) : 0;
        if (i < rows_.size()) {
            const QString text = p.rating > 0 ? lineup::percentText(p.chance) : QString();
            rows_[i].chance->setText(text);
            rows_[i].chance->setAccessibleName(
                p.rating > 0 ? QStringLiteral("%1's chance %2").arg(p.name, text)
                             : QStringLiteral("%1 has no rating").arg(p.name));
        }
    }
    // The line-up chosen stays chosen while it is still legal.
    std::optional<std::array<int, lineup::kLineUpSize>> chosen;
    // The chosen line-up is read before ranking_ is replaced, while the current row still indexes
    // the old list.
    if (const QModelIndex current = list_->currentIndex();
        current.isValid() && size_t(current.row()) < ranking_.lineUps.size())
        chosen = ranking_.lineUps[size_t(current.row())].players;

    // ranking_ is replaced and the model is reset onto it straight away, so the view never reads a
    // stale row count.
    ranking_ = lineup::rankLineUps(roster_, rules_);
    listModel_->show(roster_, ranking_);
    if (!ranking_.stoppedBy.isEmpty()) {
        verdict_->setText(QStringLiteral("No legal line-up: %1").arg(ranking_.stoppedBy));
    } else if (ranking_.legalCount > qint64(ranking_.lineUps.size())) {
        verdict_->setText(QStringLiteral("&Line-ups: %1 are legal; the best %2, best first.")
                              .arg(ranking_.legalCount)
                              .arg(ranking_.lineUps.size()));
    } else {
        verdict_->setText(
            QStringLiteral("&Line-ups: %1 legal, best first.").arg(ranking_.legalCount));
    }
    // The & that marks the shortcut for the list is stripped from the description.
    list_->setAccessibleDescription(verdict_->text().remove(QLatin1Char('&')));
    // The row stays at 0, the best, unless the earlier choice is still legal. It is matched by its
    // set of players, since their indexes are kept sorted.
    int row = 0;
    if (chosen) {
        for (size_t i = 0; i < ranking_.lineUps.size(); ++i) {
            if (ranking_.lineUps[i].players == *chosen)
                row = int(i);
        }
    }
    // An empty ranking leaves no current row, which sheet treats as nothing to print.
    if (!ranking_.lineUps.empty())
        list_->setCurrentIndex(listModel_->index(row, 0));
    // Printing and PDF need a chosen line-up.
    print_->setEnabled(!ranking_.lineUps.empty());
    pdf_->setEnabled(!ranking_.lineUps.empty());
}

// The title, opponent, rules and basis are always filled. The players and totals are filled only
// when a current row indexes a ranked line-up.
lineup::LineUpSheet frmLineup::sheet() const {
    lineup::LineUpSheet s;
    s.title = place();
    s.opponent = opponent_->currentText().trimmed();
    s.ratingCap = rules_.ratingCap;
    s.maxHighRated = rules_.maxHighRated;
    s.highRating = rules_.highRating;
    s.basis = basis_->text();
    const QModelIndex current = list_->currentIndex();
    // Returns the sheet without players, which the two callers below take as nothing to print.
    if (!current.isValid() || size_t(current.row()) >= ranking_.lineUps.size())
        return s;
    const lineup::LineUp& l = ranking_.lineUps[size_t(current.row())];
    for (int i : l.players) {
        const lineup::Player& p = roster_[size_t(i)];
        s.players.push_back({p.name, p.rating, p.chance});
    }
    s.totalRating = l.totalRating;
    s.highRated = l.highRated;
    s.expectedWins = l.expectedWins;
    return s;
}

// A sheet with no players is not printed.
void frmLineup::printSheet() {
    const lineup::LineUpSheet s = sheet();
    if (s.players.empty())
        return;
    printWithSetup(this,
                   [&s](PrintSetup& setup) { printThrough(setup, s, QStringLiteral("Print")); });
}

void frmLineup::saveSheetAsPdf() {
    const lineup::LineUpSheet s = sheet();
    if (s.players.empty())
        return;
    // Commas are removed and runs of spaces collapsed, so "Spring, Tuesday" suggests "Spring
    // Tuesday line-up.pdf" in the working folder.
    const QString name = QStringLiteral("%1 line-up.pdf").arg(place()).remove(QLatin1Char(','));
    QString path =
        prompts().chooseFile({FileChoiceSpec::Kind::SaveFile, QStringLiteral("Save as PDF"),
                              QDir(QDir::currentPath()).filePath(name.simplified()),
                              QStringLiteral("PDF files (*.pdf)")});
    if (path.isEmpty())
        return;
    // A name typed without any suffix gets ".pdf"; a name with another suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    // The same printThrough path as printing, with a setup that writes to the chosen file.
    PdfFileSetup setup(this, path);
    printThrough(setup, s, QStringLiteral("Save as PDF"));
}

} // namespace tallowby
