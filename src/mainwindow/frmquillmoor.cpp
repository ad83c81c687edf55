#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "mainwindow/app.h"
#include "mainwindow/failures.h"
#include "mainwindow/opendialog.h"
#include "mainwindow/readernames.h"
#include "mainwindow/resize.h"
#include "platform/prompts.h"
#include "stats/recordvalues.h"
#include "widgets/taborder.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>

namespace tallowby {

namespace {

const char* const kStatisticsLabels[] = {"Label16", "Label17", "Label18", "Label19",
                                         "Label20", "Label21", "Label23", "Label24",
                                         "Label25", "Label26", "Label27", "Label28"};
const char* const kPointsLabels[] = {"Label30", "Label31", "Label32", "Label33"};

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
    nameFieldsAndFigures(*this);
    buildPanels();
    orderTabsAsRead(centralWidget());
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
    showFailure(status);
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
