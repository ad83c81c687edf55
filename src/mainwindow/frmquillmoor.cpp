#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "mainwindow/app.h"
#include "mainwindow/controltable.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/fieldbindings.h"
#include "mainwindow/opendialog.h"
#include "mainwindow/panelkeys.h"
#include "mainwindow/readernames.h"
#include "mainwindow/resize.h"
#include "platform/prompts.h"
#include "stats/recordvalues.h"
#include "widgets/designfont.h"
#include "widgets/linecontrol.h"
#include "widgets/twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>

#include <algorithm>

namespace tallowby {

namespace {

const char* const kStatisticsLabels[] = {"Label16", "Label17", "Label18", "Label19",
                                         "Label20", "Label21", "Label23", "Label24",
                                         "Label25", "Label26", "Label27", "Label28"};
const char* const kPointsLabels[] = {"Label30", "Label31", "Label32", "Label33"};

// The W/L list is 495 twips wide: the style's drop-down button would leave a "W" less room than it
// takes. A narrower button gives the letter its room; the list's design size stays.
class NarrowDropDownStyle : public QProxyStyle {
public:
    explicit NarrowDropDownStyle(int buttonWidth) : buttonWidth_(buttonWidth) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return r;
        const int spare =
            QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget).width() -
            buttonWidth_;
        if (spare <= 0)
            return r;
        return part == SC_ComboBoxArrow ? r.adjusted(spare, 0, 0, 0) : r.adjusted(0, 0, spare, 0);
    }

private:
    int buttonWidth_;
};

// The controls of a container in reading order: row by row from the top, left to right within
// a row. A control whose top lies within the upper half of a row's first control stands in that
// row. A control that takes no focus itself (a panel, a toolbar) gives its own controls, in their
// reading order, where it stands.
void appendInReadingOrder(QWidget* container, QList<QWidget*>* order) {
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            children << w;
    }
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    while (!children.isEmpty()) {
        const QRect leader = children.first()->geometry();
        auto rowEnd = std::find_if(children.begin(), children.end(), [&](QWidget* w) {
            return w->y() >= leader.top() + leader.height() / 2 && w->y() > leader.top();
        });
        QList<QWidget*> row(children.begin(), rowEnd);
        children.erase(children.begin(), rowEnd);
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (QWidget* w : row) {
            if (w->focusPolicy() & Qt::TabFocus)
                *order << w;
            else
                appendInReadingOrder(w, order);
        }
    }
}

// Tab goes through the window as it reads, not in the order the controls were made.
void orderTabsAsRead(QWidget* client) {
    QList<QWidget*> tabOrder;
    appendInReadingOrder(client, &tabOrder);
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

QFont dialogFont(bool bold) {
    QFont f = designFont();
    f.setBold(bold);
    return f;
}

} // namespace

frmQuillmoor::frmQuillmoor() {
    setObjectName(QStringLiteral("frmQuillmoor"));
    setWindowTitle(QStringLiteral("Tallowby"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    data1_ = new BoundSource(QStringLiteral("Data1"), this);
    data2_ = new BoundSource(QStringLiteral("Data2"), this);
    data3_ = new BoundSource(QStringLiteral("Data3"), this);
    data2_->setRecordSource(QStringLiteral("Wednesday"));
    data3_->setRecordSource(QStringLiteral("Players"));
    // The figures read these records' numbers and results: a value they could not count is
    // refused when it would be written, rather than quietly counted as something else.
    for (BoundSource* source : {data1_, data2_})
        source->setValueCheck(
            [](const QString& column, QString* text) { return checkRecordValue(column, text); });

    buildControls();
    buildPanelToolbars();
    nameFieldsAndFigures(*this);
    reachPanelCommandsByKeyboard(*this);
    orderTabsAsRead(centralWidget());
    bindFields();
    buildMenus();
    buildToolbar();
    announceChanges();
    Resize::startFromDesign(this);
}

void frmQuillmoor::announceChanges() {
    for (BoundSource* source : {data1_, data2_, data3_})
        connect(source, &BoundSource::written, this, &frmQuillmoor::recordsMayHaveChanged);
    // Weekly View, the drill-downs and every reload after a restore or clear read Data1 anew.
    connect(data1_, &BoundSource::rowsReset, this, &frmQuillmoor::recordsMayHaveChanged);
    QStringList options;
    for (const LeagueNight& n : kNights)
        options << QLatin1String(n.option);
    for (const Session& s : kSessions)
        options << QLatin1String(s.hiddenOption);
    for (const QString& name : options) {
        connect(findChild<QRadioButton*>(name), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit recordsMayHaveChanged();
        });
    }
}

frmQuillmoor::~frmQuillmoor() {
    // The window's sources close with it.
    data1_->close();
    data2_->close();
    data3_->close();
}

void frmQuillmoor::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(dialogFont(false));
    setCentralWidget(client);
    client->resize(twipsToPixels(8865), twipsToPixels(5775));
    // The design font is not scaled with the layout: below the design size the fields and the
    // panels' buttons could no longer hold what they show, so the window stops shrinking there.
    client->setMinimumSize(client->size());

    QList<QWidget*> panels;
    for (const ControlDesign& d : mainWindowDesign()) {
        QWidget* parent = d.parent ? client->findChild<QWidget*>(QLatin1String(d.parent)) : client;
        const QString caption = QString::fromUtf8(d.caption);
        QWidget* w = nullptr;
        switch (d.kind) {
        case ControlKind::Toolbar: {
            auto* bar = new QToolBar(parent);
            bar->setMovable(false);
            bar->setFloatable(false);
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
            w = bar;
            break;
        }
        case ControlKind::Option: {
            auto* option = new QRadioButton(caption, parent);
            option->setChecked(d.flags & Checked);
            w = option;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setWordWrap(d.height >= 400); // only labels more than one line high wrap
            label->setAlignment((d.flags & Centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            w = label;
            break;
        }
        case ControlKind::Text:
            w = new QLineEdit(caption, parent);
            break;
        case ControlKind::Button:
            w = new QPushButton(caption, parent);
            break;
        case ControlKind::Combo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setEditText(caption);
            w = combo;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(caption, parent);
            frame->setAutoFillBackground(true);
            panels << frame;
            w = frame;
            break;
        }
        case ControlKind::Grid:
            grid_ = new DataGrid(data1_, parent);
            w = grid_;
            break;
        case ControlKind::Line:
            w = new LineControl(d.left, d.top, d.width, d.height, parent);
            break;
        }
        w->setObjectName(QLatin1String(d.name));
        if (d.kind != ControlKind::Line)
            setTwipsPlace(w, QRectF(d.left, d.top, d.width, d.height));
        if (d.toolTip)
            w->setToolTip(QString::fromUtf8(d.toolTip));
        if (d.flags & (Red | DarkRed)) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::WindowText,
                         d.flags & Red ? QColor(255, 0, 0) : QColor(128, 0, 0));
            w->setPalette(pal);
        }
        if (d.flags & Bold)
            w->setFont(dialogFont(true));
        if (d.flags & Hidden)
            w->setVisible(false);
    }
    auto* winLose = control<QComboBox>("Combo2");
    auto* narrow = new NarrowDropDownStyle(twipsToPixels(180));
    narrow->setParent(winLose);
    winLose->setStyle(narrow);

    // The panels lie over the grid.
    for (QWidget* panel : panels)
        panel->raise();

    // The night options are a group of their own. Left to find their group among their siblings,
    // they would count the hidden session options inside Frame1 as members too, and a click on the
    // night already selected would then clear it, leaving no night selected.
    auto* nights = new QButtonGroup(this);
    for (const LeagueNight& n : kNights) {
        auto* option = control<QRadioButton>(n.option);
        nights->addButton(option);
        const NightId id = n.id;
        connect(option, &QRadioButton::clicked, this, [this, id] { nightClicked(id); });
    }
    connect(grid_, &DataGrid::cellClicked, this,
            [this](int row, int column) { reportFailure(gridClick(row, column)); });
    connect(grid_, &DataGrid::cellDoubleClicked, this,
            [this] { reportFailure(gridDoubleClick()); });
    connect(control<QPushButton>("Command1"), &QPushButton::clicked, this,
            &frmQuillmoor::playerStats);
    connect(control<QPushButton>("cmdPoints"), &QPushButton::clicked, this,
            &frmQuillmoor::playerPoints);
    connect(control<QPushButton>("Command2"), &QPushButton::clicked, this,
            &frmQuillmoor::copyClick);
    connect(control<QPushButton>("cmdPrev"), &QPushButton::clicked, this,
            &frmQuillmoor::cmdPrevClick);
    connect(control<QPushButton>("cmdNext"), &QPushButton::clicked, this,
            &frmQuillmoor::cmdNextClick);
}

void frmQuillmoor::bindFields() {
    bindings_ = new FieldBindings(this);
    const std::pair<const char*, const char*> weekly[] = {{"Text1", "Week"},
                                                          {"Text2", "Opponent"},
                                                          {"Text3", "Score"},
                                                          {"Text11", "Week"},
                                                          {"Label6", "Score"}};
    for (const auto& [field, column] : weekly)
        bindings_->bind(control(field), data1_, QLatin1String(column));
    const std::pair<const char*, const char*> games[] = {
        {"Text4", "Match"},    {"Text5", "Player"},   {"Text6", "Rating"}, {"Text7", "Opponent"},
        {"Text8", "OPRating"}, {"Text9", "Race"},     {"Text10", "Score"}, {"Combo2", "WinLose"},
        {"Text12", "Week"},    {"Text13", "WinLose"}, {"Text19", "Score"}};
    for (const auto& [field, column] : games)
        bindings_->bind(control(field), data2_, QLatin1String(column));
    bindings_->bind(control("Text14"), data3_, QStringLiteral("Players"));
}

QLabel* frmQuillmoor::label(const char* name) const {
    return control<QLabel>(name);
}
QLineEdit* frmQuillmoor::text(const char* name) const {
    return control<QLineEdit>(name);
}

void frmQuillmoor::load(const OpenDialog& dialog) {
    centreOnScreen(this);
    for (const Session& s : kSessions) {
        if (dialog.isOptionSet(s)) {
            data1_->setDatabaseName(workingDirectoryPath(s));
            data2_->setDatabaseName(workingDirectoryPath(s));
            data3_->setDatabaseName(workingDirectoryPath(s));
            text("Text15")->setText(QString::fromLatin1(s.displayName));
            text("Text17")->setText(QString::fromLatin1(s.fileName));
        }
    }
    data1_->setRecordSource(QStringLiteral("WeeklyMon"));
    // The list's text is the player the figures are of: it starts empty, so that a name typed
    // into it is that name and nothing more, as if it had been picked.
    control<QComboBox>("Combo1")->setEditText(QString());
    const std::optional<SessionId> chosen = dialog.chosenSession();
    fillRoster(chosen ? workingDirectoryPath(session(*chosen)) : QString());
    control<QRadioButton>("Option1")->setChecked(true);
    setWindowTitle(QStringLiteral("Tallowby ") + text("Text15")->text());
    text("Text16")->setText(QStringLiteral("Monday"));

    reportFailure(weeklyView());
    // The roster source opens with the window. The games source is only read once a command
    // gives it a query, so its design table is not read for nothing.
    (void)data3_->refresh();
}

void frmQuillmoor::setOpenSession(SessionId id) {
    control<QRadioButton>(session(id).hiddenOption)->setChecked(true);
}

std::optional<SessionId> frmQuillmoor::currentSession() const {
    return findCurrentSession([this](const Session& s) {
        const auto* option = control<QRadioButton>(s.hiddenOption);
        return option && option->isChecked();
    });
}

std::optional<NightId> frmQuillmoor::currentNight() const {
    return findCurrentNight([this](const LeagueNight& n) {
        const auto* option = control<QRadioButton>(n.option);
        return option && option->isChecked();
    });
}

WindowState frmQuillmoor::state() const {
    WindowState s;
    s.displayName = text("Text15")->text();
    s.fileName = text("Text17")->text();
    s.selectedDayName = text("Text16")->text();
    s.shownDayName = text("Text18")->text();
    s.openSession = currentSession();
    s.selectedNight = currentNight();
    s.weekMatches = control("Line1")->isVisibleTo(this);
    s.playerStats = control("Label16")->isVisibleTo(this);
    return s;
}

Status frmQuillmoor::weeklyView() {
    label("Label5")->setText(QString());
    label("Label29")->setText(QString());
    for (const char* name : kStatisticsLabels)
        control(name)->hide();
    for (const char* name : kPointsLabels)
        control(name)->hide();
    const std::optional<NightId> n = currentNight();
    if (!n)
        return Status::failure(QStringLiteral("No league night is selected."));
    text("Text18")->setText(QString::fromLatin1(night(*n).dayName));
    if (Status s = saveEdits(data1_); !s)
        return s;
    data1_->setRecordSource(buildQuery(QueryId::WeeklyAll, *n));
    if (Status s = data1_->refresh(); !s)
        return s;
    control("Line1")->hide();
    return {};
}

// A click anywhere on a row stands for that row's record: its week and its player are read from
// the row, not from the cell that happened to be under the mouse.
Status frmQuillmoor::gridClick(int row, int column) {
    const auto rowText = [this, row, column](const char* name) {
        const int c = data1_->columnIndex(QLatin1String(name));
        return data1_->cellText(row, c >= 0 ? c : column);
    };
    const QString week = rowText("Week");
    const qint64 rowid = data1_->rowidAt(row);
    const QString table = data1_->table();
    lastClickedWeek_ = week;
    const WindowState st = state();
    if (st.playerStats)
        return {};
    const std::optional<NightId> n = currentNight();
    if (!n)
        return {};
    if (st.weekMatches) {
        auto* combo2 = control<QComboBox>("Combo2");
        combo2->clear();
        control("Command2")->show();
        control("Frame2")->show();
        combo2->addItem(QStringLiteral("W"));
        combo2->addItem(QStringLiteral("L"));
        if (Status s = saveEdits(data2_); !s)
            return s;
        data2_->setRecordSource(
            buildQuery(QueryId::PlayerGameOfWeek, *n, {rowText("Player"), week}));
        if (Status s = data2_->refresh(); !s)
            return s;
        // A player who played twice that week has two rows here: stand on the one clicked. A
        // row the query does not find (no player written in it) leaves no record to edit.
        if (data2_->moveToRowid(rowid).ok() || data2_->recordCount() == 0)
            return {};
        data2_->setPastEnd();
        return {};
    }
    control("fmWeekly")->show();
    if (Status s = saveEdits(data1_); !s)
        return s;
    data1_->setRecordSource(buildQuery(QueryId::WeeklyOfWeek, *n, {week}));
    if (Status s = data1_->refresh(); !s)
        return s;
    // Two weekly rows may carry the same week; the one clicked is the one edited.
    if (rowid >= 0 && table.compare(data1_->table(), Qt::CaseInsensitive) == 0)
        (void)data1_->moveToRowid(rowid);
    return {};
}

Status frmQuillmoor::gridDoubleClick() {
    const WindowState st = state();
    if (st.weekMatches || st.playerStats)
        return {};
    control("fmWeekly")->hide();
    control("Frame2")->hide();
    control("Command2")->hide();
    const std::optional<NightId> n = currentNight();
    if (!n)
        return {};
    if (Status s = saveEdits(data1_); !s)
        return s;
    data1_->setRecordSource(buildQuery(QueryId::MatchesOfWeek, *n, {lastClickedWeek_}));
    if (Status s = data1_->refresh(); !s)
        return s;
    control("Line1")->show();
    return {};
}

void frmQuillmoor::Combo() {
    const OpenDialog* dialog = Application::instance().openDialog();
    std::optional<SessionId> chosen;
    if (dialog)
        chosen = dialog->chosenSession();
    fillRoster(chosen ? workingDirectoryPath(session(*chosen)) : QString());
}

void frmQuillmoor::refillRoster() {
    const std::optional<SessionId> open = currentSession();
    fillRoster(open ? workingDirectoryPath(session(*open)) : QString());
}

void frmQuillmoor::fillRoster(const QString& path) {
    auto* combo1 = control<QComboBox>("Combo1");
    // The list offers names; it never chooses one. Its text stays what it was (the design text
    // after a load), whatever the list now holds.
    const QString text = combo1->currentText();
    const auto keepText = qScopeGuard([combo1, text] {
        combo1->setCurrentIndex(-1);
        combo1->setEditText(text);
    });
    combo1->clear();
    if (path.isEmpty())
        return;
    // A file that cannot be read leaves the list empty; the first view reports the problem.
    ResultSet roster;
    Status s;
    auto db = Engine::instance().openDatabase(path, &s);
    if (!db)
        return;
    if (db->select(buildQuery(QueryId::RosterAll, NightId::Monday), &roster)) {
        // Names are matched without regard to case: a column written "players" is the roster.
        qsizetype column = roster.columns.size() - 1;
        while (column >= 0 &&
               roster.columns.at(column).compare(QLatin1String("Players"), Qt::CaseInsensitive))
            --column;
        QStringList names;
        for (const QVariantList& row : roster.rows)
            names << (row.value(column).isNull() ? QString() : row.value(column).toString());
        combo1->addItems(names);
    }
    db->close();
}

bool frmQuillmoor::writePendingEdits() {
    return writePendingEdits(QStringLiteral("Close anyway and lose the edit?"));
}

bool frmQuillmoor::writePendingEdits(const QString& goOnQuestion) {
    for (BoundSource* source : {data1_, data2_, data3_}) {
        if (!source->hasPendingEdit())
            continue;
        const Status s = source->writePending();
        if (s)
            continue;
        const Answer a = prompts().message(
            {QStringLiteral("An edit could not be saved:\n%1\n\n%2").arg(s.error(), goOnQuestion),
             QStringLiteral("Tallowby"), Buttons::YesNo, Icon::Critical, DefaultButton::Second});
        if (a != Answer::Yes)
            return false;
        source->cancelPending();
    }
    return true;
}

void frmQuillmoor::reportFailure(const Status& status) {
    if (status.ok() || status.error().isEmpty())
        return;
    prompts().message({status.error(), QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
}

void frmQuillmoor::changeSession() {
    Application::instance().showSelectSession();
}

void frmQuillmoor::exitProgram() {
    if (!writePendingEdits())
        return;
    Engine::instance().closeAllEngineObjects();
    Application::instance().quit();
}

void frmQuillmoor::closeEvent(QCloseEvent* event) {
    if (Application::instance().inUse()) {
        // A report still prints from the window: it closes when the report has ended.
        event->ignore();
        Application::instance().whenIdle([window = QPointer<frmQuillmoor>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    if (!writePendingEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    data1_->close();
    data2_->close();
    data3_->close();
    Application::instance().quit();
}

} // namespace tallowby
