// Random use of the whole program against a plain model of the session files: after every command
// the file holds exactly what the user's actions meant, and every file stays sound.
//
// TALLOWBY_DRILL_SEQUENCES sets how many sequences run (50 by default), TALLOWBY_DRILL_SEED the
// seed of the first one; sequence i uses seed + i. A failure names its seed and its commands.
#include "mainwindow/cleardialog.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/optionnames.h"
#include "platform/prompts.h"
#include "reports/recordingsurface.h"
#include "stats/recordvalues.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/model.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include <unistd.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// What the process was doing, for the moment it crashes: no test output survives a crash.
std::string g_crashNote;

extern "C" void onCrash(int sig) {
    const char head[] = "\n*** the drill crashed; ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, g_crashNote.data(), g_crashNote.size());
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Answers every message box at random (going ahead more often than not) and records it with its
// answer; an input box gets the text the command prepared.
class RandomPrompts : public Prompts {
public:
    explicit RandomPrompts(std::mt19937& rng) : rng_(rng) { setPrompts(this); }
    ~RandomPrompts() override { setPrompts(nullptr); }

    struct Shown {
        MessageBoxSpec spec;
        Answer answer;
    };

    Answer message(const MessageBoxSpec& spec) override {
        const bool goAhead = alwaysGoAhead || std::bernoulli_distribution(0.7)(rng_);
        Answer a = Answer::Ok;
        if (spec.buttons == Buttons::OkCancel)
            a = goAhead ? Answer::Ok : Answer::Cancel;
        else if (spec.buttons == Buttons::YesNo)
            a = goAhead ? Answer::Yes : Answer::No;
        shown.push_back({spec, a});
        return a;
    }

    QString input(const InputBoxSpec& spec) override {
        if (!typed) {
            unplannedInputs << spec.title;
            return {};
        }
        const QString t = *typed;
        typed.reset();
        return t;
    }

    // The answer given to the first box with this title since the command began.
    std::optional<Answer> answerTo(const QString& title) const {
        for (const Shown& s : shown) {
            if (s.spec.title == title)
                return s.answer;
        }
        return std::nullopt;
    }

    // The answer to the first box since the command began whose text holds the words.
    std::optional<Answer> answerToText(const QString& words) const {
        for (const Shown& s : shown) {
            if (s.spec.text.contains(words))
                return s.answer;
        }
        return std::nullopt;
    }

    // The answers, in order, to the boxes that ask whether to go on without an edit that could
    // not be written.
    std::vector<Answer> answersToLosingAnEdit() const {
        std::vector<Answer> out;
        for (const Shown& s : shown) {
            if (s.spec.buttons == Buttons::YesNo &&
                s.spec.text.contains(QLatin1String("anyway and lose the edit")))
                out.push_back(s.answer);
        }
        return out;
    }

    std::optional<QString> typed;
    bool alwaysGoAhead = false;
    std::vector<Shown> shown;
    QStringList unplannedInputs;

private:
    std::mt19937& rng_;
};

// A field of the window bound to a column, and the panel it sits in.
struct BoundField {
    const char* name;
    int source; // 0 Data1, 1 Data2, 2 Data3
    const char* column;
    const char* panel;
};

const BoundField kFields[] = {
    {"Text1", 0, "Week", "fmWeekly"},      {"Text2", 0, "Opponent", "fmWeekly"},
    {"Text3", 0, "Score", "fmWeekly"},     {"Text4", 1, "Match", "Frame2"},
    {"Text5", 1, "Player", "Frame2"},      {"Text6", 1, "Rating", "Frame2"},
    {"Text7", 1, "Opponent", "Frame2"},    {"Text8", 1, "OPRating", "Frame2"},
    {"Text9", 1, "Race", "Frame2"},        {"Text10", 1, "Score", "Frame2"},
    {"Combo2", 1, "WinLose", "Frame2"},    {"Text12", 1, "Week", "Frame2"},
    {"Text14", 2, "Players", "fmPlayers"},
};

// Texts a user types, by the kind of column. Numbers are written the way the file gives them
// back (a numeric column keeps 7 for "007", by design).
const QStringList kWeeks{"1", "2", "3", "7", "16", "99", "", "  ", "O'Neil", "4 "};
const QStringList kNames{"Pat O'Neil", "José Núñez", "Al", "Zed \"Z\"", "", "%_", "Ann-Marie"};
const QStringList kNumbers{"0", "1", "3", "5", "12", "-4", "7.5", "", "x"};
const QStringList kResults{"W", "L", "", " ", "X"};
const QStringList kRaces{"3/3", "4/2", "", "5"};

QStringList vocabularyFor(const QString& column) {
    if (column == QLatin1String("Week"))
        return kWeeks;
    if (column == QLatin1String("WinLose"))
        return kResults;
    if (column == QLatin1String("Race"))
        return kRaces;
    if (column == QLatin1String("Match") || column == QLatin1String("Rating") ||
        column == QLatin1String("OPRating") || column == QLatin1String("Score"))
        return kNumbers;
    return kNames;
}

// What one step of the user's did to the file's rows, as the model saw it: each row as it was
// before and after (none: not there). Undo puts back the one, Redo the other, and only over rows
// still exactly as the step left them.
struct ModelStep {
    struct Row {
        QString table;
        qint64 rowid = -1;
        std::optional<QStringList> before, after;
    };
    std::vector<Row> rows;
};

// How often Undo and Redo ran over all sequences, to show that the drill reaches them.
struct ReplayCounts {
    int typing = 0; // Undo Typing
    int undone = 0;
    int redone = 0;
    int refused = 0; // over rows changed since
    int byKeys = 0;
};

struct Pending {
    QString table;
    qint64 rowid = -1;
    bool isNew = false;
    std::map<QString, QString> values;
    // The record as the source read it: its edit is written only while the row still holds it.
    std::map<QString, QString> read;
};

class Sequence {
public:
    explicit Sequence(quint32 seed);
    ~Sequence();

    // Runs the commands; false with failure() set at the first divergence.
    bool run(int commands);
    QString failure() const { return failure_; }
    int commandsRun() const { return log_.size(); }

private:
    frmQuillmoor* w() const { return app_.window(); }
    BoundSource* source(int i) const {
        return i == 0   ? boundSource(w(), "Data1")
               : i == 1 ? boundSource(w(), "Data2")
                        : boundSource(w(), "Data3");
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <typename T> const T& pickFrom(const QList<T>& list) {
        return list.at(pick(list.size()));
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    bool visible(const char* name) const {
        QWidget* c = control(w(), name);
        return c && c->isVisibleTo(w());
    }
    // A button a person can reach: shown and not covered whole by a panel lying over it.
    bool pressable(const char* name) const {
        auto* b = control<QAbstractButton>(w(), name);
        return b && AppDriver::whyNotPressable(b).isEmpty();
    }

    // Whether the values typed in source i would be taken, as its value check judges them.
    bool passes(int i) const;
    // The model's side of the user's actions. A commit writes a source's edit; an edit of a
    // record that is gone or no longer holds what was read is refused (false): nothing is
    // written, the edit is given up and the user must be told.
    bool commit(int i);
    void commitAll() {
        for (int i = 0; i < 3; ++i)
            commit(i);
    }
    // Every edit is written, as the window does before it goes or before Clear: an edit that is
    // refused asks whether to go on without it, and No stops there. True when it went on.
    bool commitAllOrAsk();
    void discard(int i) { pending_[i].reset(); }
    // The match records of the night of that weekly table whose week is that very text.
    void removeMatchesOfWeek(const QString& weeklyTable, const QString& week, ModelStep* step);
    // A row's removal as part of a step.
    void removeRow(const QString& table, qint64 rowid, ModelStep* step);
    // A step the user's command wrote; none when it changed no row. The oldest of more than
    // 100 steps goes, and steps undone go with the next one written.
    void written(ModelStep step);
    void forgetSteps() {
        steps_.clear();
        done_ = 0;
    }
    // The current row of a source as it was read (what an edit or a delete is checked against).
    std::map<QString, QString> readValues(int i) const;
    bool edit(int i, const QString& column, const QString& text,
              const std::map<QString, QString>& read);
    SessionModel& file() { return files_.at(session_); }
    QString displayName() const {
        return QString::fromLatin1(tallowby::session(session_).displayName);
    }

    // The commands; each returns what it did, for the log, or an empty text when it cannot run now.
    QString nightClick();
    QString weeklyView();
    QString gridClick(bool twice);
    QString type();
    QString openPanel();
    QString panelButton();
    QString browseRoster();
    QString copy();
    QString chooseRosterName();
    QString figures();
    QString report();
    QString clearOpen();
    QString clearAnswer();
    QString backup();
    QString restore();
    QString changeSession();
    QString otherProgram();
    QString undoRedo(bool back);

    void runMenu(const char* menuItem, const char* toolbarKey);
    void pressPanel(const char* toolbar, const char* key);
    void watchGrid();
    void onGridClick();
    void onGridDoubleClick();

    // Compares the files with the model and the prompts shown with those the command may show.
    bool check(const QString& what);
    bool finish();
    bool diverged(const QString& what, const QStringList& details);

public:
    ReplayCounts replays;

private:
    quint32 seed_;
    std::mt19937 rng_;
    LeagueFolder league_{SessionContent::Demo};
    QTemporaryDir media_;
    AppDriver app_;
    RandomPrompts prompts_{rng_};
    RecordingPrinter printer_;

    std::map<SessionId, SessionModel> files_;
    std::map<QString, SessionModel> backups_;
    SessionId session_ = SessionId::Summer;
    bool closed_ = false; // the window's sources were closed by a backup or restore
    std::array<std::optional<Pending>, 3> pending_;
    std::vector<ModelStep> steps_;
    size_t done_ = 0; // steps_[0 .. done_) are in the file
    WindowState flagsBefore_;
    int refusals_ = 0;         // edits refused since the last check; each must be told
    int refusalsAtClick_ = 0;  // when the grid gesture began
    qint64 clickedRowid_ = -1; // the grid row clicked, as the weekly source had read it
    QString clickedTable_;
    QString clickedWeek_;
    std::optional<QString> clickedPlayer_;
    QStringList expectedTitles_;
    QStringList log_;
    QString failure_;
    QMetaObject::Connection clickWatch_, doubleClickWatch_;
};

Sequence::Sequence(quint32 seed) : seed_(seed), rng_(seed) {
    setPrintSetup(&printer_);
    for (const Session& s : kSessions)
        files_.emplace(s.id, SessionModel::read(league_.sessionPath(s.id)));
    session_ = kSessions[pick(3)].id;
    app_.openSession(session_);
    watchGrid();
}

Sequence::~Sequence() {
    setPrintSetup(nullptr);
    QObject::disconnect(clickWatch_);
    QObject::disconnect(doubleClickWatch_);
}

bool Sequence::passes(int i) const {
    if (!pending_[i] || i == 2)
        return true;
    for (const auto& [column, text] : pending_[i]->values) {
        if (!checkRecordValue(column, text).ok)
            return false;
    }
    return true;
}

bool Sequence::commit(int i) {
    if (!pending_[i])
        return true;
    Pending p = *pending_[i];
    // A number or result the figures could not count is refused before anything is written; the
    // edit stays, to be put right.
    for (auto& [column, text] : p.values) {
        const RecordValue checked =
            i == 2 ? RecordValue{true, text, {}} : checkRecordValue(column, text);
        if (!checked.ok)
            return false;
        text = checked.stored;
    }
    pending_[i].reset();
    if (p.isNew) {
        if (!p.values.empty()) {
            const qint64 rowid = file().insert(p.table, p.values);
            written({{{p.table, rowid, std::nullopt, file().row(p.table, rowid)}}});
        }
        return true;
    }
    if (!file().holds(p.table, p.rowid, p.read)) {
        ++refusals_;
        return false;
    }
    const std::optional<QStringList> before = file().row(p.table, p.rowid);
    file().update(p.table, p.rowid, p.values);
    written({{{p.table, p.rowid, before, file().row(p.table, p.rowid)}}});
    // The other sources learn what was stored: an edit of theirs of the same record, as read
    // alike, is then held against the record as it now is.
    const QStringList& columns = file().table(p.table).columns;
    const QStringList& now = file().table(p.table).rows.at(p.rowid);
    for (std::optional<Pending>& other : pending_) {
        if (!other || other->isNew || other->rowid != p.rowid ||
            other->table.compare(p.table, Qt::CaseInsensitive) != 0)
            continue;
        bool alike = true;
        for (const auto& [column, text] : other->read) {
            for (const auto& [mine, was] : p.read) {
                if (mine.compare(column, Qt::CaseInsensitive) == 0 && was != text)
                    alike = false;
            }
        }
        if (!alike)
            continue;
        for (auto& [column, text] : other->read) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (columns.at(c).compare(column, Qt::CaseInsensitive) == 0)
                    text = now.at(c);
            }
        }
    }
    return true;
}

bool Sequence::commitAllOrAsk() {
    const std::vector<Answer> answers = prompts_.answersToLosingAnEdit();
    size_t asked = 0;
    for (int i = 0; i < 3; ++i) {
        if (commit(i))
            continue;
        const bool goOn = asked < answers.size() && answers[asked] == Answer::Yes;
        ++asked;
        if (!goOn)
            return false;
        discard(i); // a refused value is given up with the edit
    }
    return true;
}

void Sequence::removeRow(const QString& table, qint64 rowid, ModelStep* step) {
    step->rows.push_back({table, rowid, file().row(table, rowid), std::nullopt});
    file().remove(table, rowid);
}

void Sequence::written(ModelStep step) {
    if (step.rows.empty())
        return;
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    if (steps_.size() > 100)
        steps_.erase(steps_.begin());
    done_ = steps_.size();
}

void Sequence::removeMatchesOfWeek(const QString& weeklyTable, const QString& week,
                                   ModelStep* step) {
    for (const LeagueNight& n : kNights) {
        if (weeklyTable.compare(QLatin1String(n.weeklyTable), Qt::CaseInsensitive) != 0)
            continue;
        const QString matches = QLatin1String(n.matchTable);
        const TableModel& t = file().table(matches);
        const qsizetype c = t.columns.indexOf(QStringLiteral("Week"));
        std::vector<qint64> gone;
        for (const auto& [rowid, row] : t.rows) {
            if (row.value(c) == week)
                gone.push_back(rowid);
        }
        for (const qint64 rowid : gone)
            removeRow(matches, rowid, step);
    }
}

std::map<QString, QString> Sequence::readValues(int i) const {
    std::map<QString, QString> read;
    BoundSource* s = source(i);
    if (!s->hasCurrentRecord())
        return read;
    for (const QString& column : s->columns())
        read[column] = s->fieldText(column);
    return read;
}

bool Sequence::edit(int i, const QString& column, const QString& text,
                    const std::map<QString, QString>& read) {
    BoundSource* s = source(i);
    if (!pending_[i])
        pending_[i] = Pending{s->table(), s->currentRowid(), false, {}, read};
    Pending& p = *pending_[i];
    const qint64 rowid = p.isNew ? -1 : p.rowid;
    if (s->currentRowid() != rowid || s->table().compare(p.table, Qt::CaseInsensitive) != 0) {
        diverged(QStringLiteral("the window edits another row than the one being edited"),
                 {QStringLiteral("edited %1 rowid %2, now on %3 rowid %4")
                      .arg(p.table)
                      .arg(rowid)
                      .arg(s->table())
                      .arg(s->currentRowid())});
        return false;
    }
    p.values[column] = text;
    return true;
}

void Sequence::runMenu(const char* menuItem, const char* toolbarKey) {
    if (toolbarKey && chance(0.5)) {
        AppDriver::click(control<QToolBar>(w(), "Toolbar1"), toolbarKey);
        return;
    }
    auto* action = w()->findChild<QAction*>(QLatin1String(menuItem));
    if (!action)
        qFatal("no menu item %s", menuItem);
    action->trigger();
}

void Sequence::pressPanel(const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w(), toolbar), key);
}

// The grid's Click and DblClick reach the model as the window receives them, so that a gesture
// counts exactly the clicks it delivered. Each is applied after the window's own handler, with
// the mode the window was in before it.
void Sequence::watchGrid() {
    QObject::disconnect(clickWatch_);
    QObject::disconnect(doubleClickWatch_);
    clickWatch_ = QObject::connect(gridOf(w()), &DataGrid::cellClicked, w(),
                                   [this](int, int) { onGridClick(); });
    doubleClickWatch_ = QObject::connect(gridOf(w()), &DataGrid::cellDoubleClicked, w(),
                                         [this] { onGridDoubleClick(); });
}

// A click anywhere on a row opens that row's record, never another one: in a week's matches the
// games source stands on the clicked match (or on no record, when the query cannot find the row:
// no player written in it, or changed by another program), in the weeks the row's week is shown.
void Sequence::onGridClick() {
    const WindowState before = flagsBefore_;
    flagsBefore_ = w()->state();
    if (before.playerStats)
        return;
    const bool written = commit(before.weekMatches ? 1 : 0);
    if (!written || refusals_ != refusalsAtClick_ || clickedRowid_ < 0)
        return;
    if (before.weekMatches) {
        BoundSource* games = boundSource(w(), "Data2");
        if (games->hasCurrentRecord() && games->currentRowid() != clickedRowid_)
            diverged(QStringLiteral("a click opened another match than the one clicked"),
                     {QStringLiteral("clicked rowid %1, Edit Games on rowid %2")
                          .arg(clickedRowid_)
                          .arg(games->currentRowid())});
        return;
    }
    BoundSource* weekly = boundSource(w(), "Data1");
    if (weekly->hasCurrentRecord() && weekly->fieldText(QStringLiteral("Week")) != clickedWeek_)
        diverged(QStringLiteral("a click opened another week than the row's"),
                 {QStringLiteral("clicked week \"%1\", Edit Weekly on week \"%2\"")
                      .arg(clickedWeek_, weekly->fieldText(QStringLiteral("Week")))});
}

void Sequence::onGridDoubleClick() {
    const WindowState before = flagsBefore_;
    flagsBefore_ = w()->state();
    if (before.playerStats || before.weekMatches)
        return;
    const bool written = commit(0);
    if (!written || refusals_ != refusalsAtClick_ || clickedRowid_ < 0)
        return;
    BoundSource* weekly = boundSource(w(), "Data1");
    if (!weekly->isOpen())
        return; // closed by a backup or restore: nothing was read
    for (int r = 0; r < weekly->recordCount(); ++r) {
        const QString week = weekly->cellText(r, weekly->columnIndex(QStringLiteral("Week")));
        if (week != clickedWeek_)
            return (void)diverged(QStringLiteral("a double-click showed another week than the "
                                                 "row's"),
                                  {QStringLiteral("clicked week \"%1\", a match of week \"%2\"")
                                       .arg(clickedWeek_, week)});
    }
}

QString Sequence::nightClick() {
    const LeagueNight& n = kNights[pick(5)];
    const bool shown = w()->state().shownDayName == QLatin1String(n.dayName);
    AppDriver::click(w(), nightOptionName(n.id));
    // Another night is shown at once: Edit Games' edit, then Weekly View's, are written first;
    // one that cannot be written keeps the night shown.
    if (!shown && commit(1))
        (void)commit(0);
    return QStringLiteral("night %1").arg(QLatin1String(n.caption));
}

QString Sequence::weeklyView() {
    runMenu("mnuWeeklyView", "Weekly");
    // Edit Games closes with the view it stood on: its edit is written first, and one that
    // cannot be written keeps the view as it was.
    if (commit(1))
        (void)commit(0);
    return QStringLiteral("Weekly View");
}

QString Sequence::gridClick(bool twice) {
    DataGrid* g = gridOf(w());
    const int rows = g->model()->rowCount();
    const int columns = g->model()->columnCount();
    if (rows == 0 || columns == 0)
        return {};
    const int r = pick(rows);
    const int c = pick(columns);
    const QString cell = g->model()->index(r, c).data().toString();
    const QPoint at = g->visualRect(g->model()->index(r, c)).center();
    flagsBefore_ = w()->state();
    BoundSource* weekly = boundSource(w(), "Data1");
    clickedRowid_ = weekly->rowidAt(r);
    clickedTable_ = weekly->table();
    clickedWeek_ = weekly->cellText(r, weekly->columnIndex(QStringLiteral("Week")));
    refusalsAtClick_ = refusals_;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    return QStringLiteral("%1 cell %2,%3 \"%4\"")
        .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
        .arg(r)
        .arg(c)
        .arg(cell);
}

QString Sequence::type() {
    QList<const BoundField*> open;
    for (const BoundField& f : kFields) {
        if (visible(f.panel))
            open << &f;
    }
    if (open.isEmpty())
        return {};
    const BoundField& f = *pickFrom(open);
    const QString text = pickFrom(vocabularyFor(QLatin1String(f.column)));
    QWidget* field = control(w(), f.name);
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = qobject_cast<QComboBox*>(field)->lineEdit();
    const bool accepts = !line->isReadOnly();
    const bool canKeep = source(f.source)->hasCurrentRecord();
    const QString before = line->text();
    const std::map<QString, QString> read = readValues(f.source);
    typeInto(field, text);
    const QString did = QStringLiteral("type %1 \"%2\"").arg(QLatin1String(f.name), text);
    if (!accepts)
        return did + QStringLiteral(" (read-only, nothing typed)");
    if (!canKeep) {
        // Nothing can take the text, so the field must not hold it as if it would be saved.
        if (!line->isReadOnly() && line->text() != before)
            diverged(QStringLiteral("a field kept typed text that nothing can save"),
                     {QStringLiteral("%1 holds \"%2\"").arg(QLatin1String(f.name), line->text())});
        return did + QStringLiteral(" (refused: no current record)");
    }
    // The user sees what the field holds; that is what the edit means to write. Typing a field's
    // own text again is an edit too (another panel may have changed the record meanwhile); only
    // emptying an empty field is none.
    if (line->text() != before || !text.isEmpty())
        edit(f.source, QLatin1String(f.column), line->text(), read);
    return did;
}

QString Sequence::openPanel() {
    if (chance(0.5)) {
        runMenu("mnuEditWeekly", "Edit Weekly");
        return QStringLiteral("Edit Weekly");
    }
    runMenu("mnuPlayers", "Add/Edit");
    return QStringLiteral("Add/Edit Players");
}

QString Sequence::panelButton() {
    struct Panel {
        const char* panel;
        const char* toolbar;
        int source;
    };
    const Panel panels[] = {
        {"fmWeekly", "Toolbar2", 0}, {"Frame2", "Toolbar3", 1}, {"fmPlayers", "Toolbar4", 2}};
    QList<const Panel*> open;
    for (const Panel& p : panels) {
        if (visible(p.panel))
            open << &p;
    }
    if (open.isEmpty())
        return {};
    const Panel& p = *pickFrom(open);
    const char* keys[] = {"Add", "Save", "Delete", "Hide"};
    const char* key = keys[pick(4)];
    const QString k = QLatin1String(key);
    const int i = p.source;
    BoundSource* s = source(i);

    // Edit Weekly asks before it writes a week the night already has a result for; No keeps the
    // edit unwritten, and the panel where it was.
    const auto weekKept = [&] {
        if (i != 0)
            return true;
        expectedTitles_ << QStringLiteral("Save");
        return prompts_.answerToText(QStringLiteral("already has a result for week")) != Answer::No;
    };
    if (k == QLatin1String("Add")) {
        const bool open = s->isOpen();
        const QString table = s->table();
        pressPanel(p.toolbar, key);
        // An edit that cannot be written keeps the panel where it was: no new row is begun.
        if (weekKept() && commit(i) && open)
            pending_[i] = Pending{table, -1, true, {}, {}};
    } else if (k == QLatin1String("Save")) {
        if (i == 0 && lineEdit(w(), "Text1")->text().isEmpty()) {
            expectedTitles_ << QStringLiteral("Week Number");
            pressPanel(p.toolbar, key);
            // A new row stays, blank, for its week to be typed; an edit of a record is undone.
            if (pending_[0] && pending_[0]->isNew)
                pending_[0]->values.clear();
            else
                discard(0);
        } else if (i == 1) {
            expectedTitles_ << QStringLiteral("Save");
            pressPanel(p.toolbar, key);
            if (prompts_.answerTo(QStringLiteral("Save")) == Answer::Yes)
                commit(1);
        } else {
            pressPanel(p.toolbar, key);
            if (weekKept())
                commit(i);
        }
    } else if (k == QLatin1String("Delete")) {
        const bool hasRecord = s->hasCurrentRecord();
        const qint64 rowid = s->currentRowid();
        const QString table = s->table();
        // A record is deleted only while it is still the one read; one already gone is no loss,
        // one changed or replaced meanwhile stays and the user is told.
        const std::map<QString, QString> read = pending_[i] ? pending_[i]->read : readValues(i);
        expectedTitles_ << QStringLiteral("Delete");
        pressPanel(p.toolbar, key);
        if (hasRecord && prompts_.answerTo(QStringLiteral("Delete")) == Answer::Ok) {
            // A week's result may take the week's matches with it, when the user says so; a
            // result already gone is no loss, and its matches still go as asked.
            // The week and its matches are one step.
            ModelStep step;
            const auto matchesToo = [&] {
                if (prompts_.answerToText(QStringLiteral("Delete them too?")) == Answer::Yes)
                    removeMatchesOfWeek(table,
                                        read.count(QStringLiteral("Week"))
                                            ? read.at(QStringLiteral("Week"))
                                            : QString(),
                                        &step);
            };
            if (rowid >= 0 && file().holds(table, rowid, read)) {
                removeRow(table, rowid, &step);
                matchesToo();
            } else if (rowid >= 0 && file().has(table, rowid)) {
                ++refusals_;
            } else if (rowid >= 0) {
                matchesToo();
            }
            written(std::move(step));
            discard(i);
        }
    } else {
        // Hide: Edit Weekly writes its edit and shows the weekly view; Edit Games shows the weekly
        // view, which writes Data1's edit, unless a value typed there cannot be saved: it then
        // says why and stays open; the players panel only refills the roster list.
        const bool refused = i == 1 && !passes(1);
        pressPanel(p.toolbar, key);
        if (i != 2 && !refused && weekKept())
            (void)commit(0);
    }
    return QStringLiteral("%1 %2").arg(QLatin1String(p.toolbar), k);
}

QString Sequence::browseRoster() {
    const bool next = chance(0.5);
    if (!visible("fmPlayers") || !pressable(next ? "cmdNext" : "cmdPrev"))
        return {};
    AppDriver::click(w(), next ? "cmdNext" : "cmdPrev");
    commit(2);
    return next ? QStringLiteral(">") : QStringLiteral("<");
}

QString Sequence::copy() {
    if (!pressable("Command2"))
        return {};
    const QString name = control<QComboBox>(w(), "Combo1")->currentText();
    const bool hasRecord = boundSource(w(), "Data2")->hasCurrentRecord();
    const std::map<QString, QString> read = readValues(1);
    AppDriver::click(w(), "Command2");
    if (hasRecord && !edit(1, QStringLiteral("Player"), name, read))
        return QStringLiteral("Copy");
    return QStringLiteral("Copy \"%1\"").arg(name);
}

QString Sequence::chooseRosterName() {
    auto* roster = control<QComboBox>(w(), "Combo1");
    if (roster->count() > 0 && chance(0.7)) {
        roster->setCurrentIndex(pick(roster->count()));
        return QStringLiteral("roster list: choose \"%1\"").arg(roster->currentText());
    }
    const QString name = pickFrom(kNames);
    typeInto(roster, name);
    return QStringLiteral("roster list: type \"%1\"").arg(name);
}

QString Sequence::figures() {
    switch (pick(3)) {
    case 0:
        runMenu("mnuPoints", "Points");
        commit(0);
        return QStringLiteral("Team Points");
    case 1:
        if (!pressable("Command1"))
            return {};
        AppDriver::click(w(), "Command1");
        commit(0);
        commit(1);
        return QStringLiteral("Player Stats");
    default:
        if (!pressable("cmdPoints"))
            return {};
        AppDriver::click(w(), "cmdPoints");
        commit(0);
        commit(1);
        return QStringLiteral("Player Points");
    }
}

QString Sequence::report() {
    const int copies = pick(3);
    printer_.copies = copies == 0 ? std::nullopt : std::optional<int>(copies);
    switch (pick(3)) {
    case 0:
        expectedTitles_ << QStringLiteral("Weekly Report");
        runMenu("mnuPrint", "Print1");
        commit(0);
        return QStringLiteral("Print Weekly Report, %1 copies").arg(copies);
    case 1: {
        const QString week = pickFrom(kWeeks);
        prompts_.typed = week;
        runMenu("mnuMatch", "Print3");
        commit(0);
        return QStringLiteral("Print Match Results \"%1\", %2 copies").arg(week).arg(copies);
    }
    default:
        expectedTitles_ << QStringLiteral("Player Report") << QStringLiteral("Players Average");
        runMenu("mnuPrintPlayer", "Print2");
        if (copies > 0 && prompts_.answerTo(QStringLiteral("Player Report")) == Answer::Ok) {
            commit(0);
            commit(1);
        }
        return QStringLiteral("Print Player Report, %1 copies").arg(copies);
    }
}

QString Sequence::clearOpen() {
    runMenu("mnuClear", "Clear");
    return QStringLiteral("Clear Session");
}

QString Sequence::clearAnswer() {
    ClearDialog* dialog = ClearDialog::of(w());
    if (!dialog || !dialog->isVisible())
        return {};
    if (chance(0.3)) {
        AppDriver::click(dialog, "CancelButton");
        return QStringLiteral("Clear Records: Cancel");
    }
    const std::optional<NightId> n = w()->currentNight();
    AppDriver::click(dialog, "OKButton");
    // Pending edits are written first; one that cannot be written asks whether to clear anyway.
    if (!closed_ && !commitAllOrAsk())
        return QStringLiteral("Clear Records: OK, then No to losing an edit");
    pending_ = {};
    if (n) {
        ModelStep step;
        for (const char* table : {night(*n).weeklyTable, night(*n).matchTable}) {
            const QString name = QLatin1String(table);
            std::vector<qint64> rowids;
            for (const auto& [rowid, row] : file().table(name).rows)
                rowids.push_back(rowid);
            for (const qint64 rowid : rowids)
                removeRow(name, rowid, &step);
        }
        written(std::move(step));
    }
    return QStringLiteral("Clear Records: OK");
}

QString Sequence::backup() {
    const QStringList paths{media_.filePath(QStringLiteral("first.mdb")),
                            media_.filePath(QStringLiteral("second copy.mdb")),
                            media_.filePath(QStringLiteral("missing/third.mdb")), QString()};
    const QString path = pickFrom(paths);
    prompts_.typed = path;
    const QString confirmation = QStringLiteral("Backup Info - ") + displayName();
    expectedTitles_ << confirmation << QStringLiteral("Backup") << QStringLiteral("Backup Failed");
    runMenu("mnuBackup", "Backup");
    if (prompts_.answerTo(confirmation) == Answer::Ok && !path.isEmpty()) {
        // An edit that cannot be written asks whether to go on without it; No keeps the window.
        if (!closed_ && !commitAllOrAsk())
            return QStringLiteral("Backup to \"%1\", then No to losing an edit").arg(path);
        // The file is closed for the copy, also for one that fails: its steps go with it.
        forgetSteps();
        // A copy that failed leaves the window working on the file as before.
        if (!path.contains(QLatin1String("missing"))) {
            closed_ = true;
            backups_[path] = file();
        }
    }
    prompts_.typed.reset();
    return QStringLiteral("Backup to \"%1\"").arg(path);
}

QString Sequence::restore() {
    QStringList paths{media_.filePath(QStringLiteral("never made.mdb")), QString()};
    for (const auto& [path, content] : backups_)
        paths << path << path;
    const QString path = pickFrom(paths);
    prompts_.typed = path;
    const QString confirmation = QStringLiteral("Restore Info - ") + displayName();
    expectedTitles_ << confirmation << QStringLiteral("Restore")
                    << QStringLiteral("Restore Failed");
    runMenu("mnuRestore", nullptr);
    if (prompts_.answerTo(confirmation) == Answer::Ok && backups_.count(path)) {
        if (!closed_ && !commitAllOrAsk())
            return QStringLiteral("Restore from \"%1\", then No to losing an edit").arg(path);
        closed_ = true;
        forgetSteps();
        file() = backups_.at(path);
    }
    prompts_.typed.reset();
    return QStringLiteral("Restore from \"%1\"").arg(path);
}

QString Sequence::changeSession() {
    runMenu("mnuSession", "Session");
    const SessionId chosen = kSessions[pick(3)].id;
    app_.openSession(chosen);
    if (!closed_ && !commitAllOrAsk())
        return QStringLiteral("Change Session to %1, then No to losing an edit")
            .arg(QLatin1String(tallowby::session(chosen).displayName));
    session_ = chosen;
    closed_ = false;
    pending_ = {};
    forgetSteps();
    watchGrid();
    return QStringLiteral("Change Session to %1")
        .arg(QLatin1String(tallowby::session(chosen).displayName));
}

// Another copy of the program on the same file deletes, adds and changes rows between the user's
// commands, so that the rows the window shows, and the edits pending on them, may be of records
// that are gone, changed, or whose rowid another record has taken.
QString Sequence::otherProgram() {
    QStringList tables;
    for (int i = 0; i < 3; ++i) {
        if (!source(i)->table().isEmpty())
            tables << source(i)->table();
    }
    if (const std::optional<NightId> n = w()->currentNight())
        tables << QLatin1String(night(*n).weeklyTable) << QLatin1String(night(*n).matchTable);
    if (tables.isEmpty())
        return {};
    const QString table = pickFrom(tables);
    const TableModel& t = file().table(table);
    const QString quoted = QLatin1Char('"') + table + QLatin1Char('"');
    const auto anyRowid = [&]() -> qint64 {
        auto it = t.rows.begin();
        std::advance(it, pick(static_cast<int>(t.rows.size())));
        return it->first;
    };
    const auto stored = [](const QString& text) { return text.isEmpty() ? QVariant() : text; };
    const auto add = [&] {
        std::map<QString, QString> values;
        QStringList names, marks;
        QVariantList bound;
        for (const QString& column : t.columns) {
            values[column] = pickFrom(vocabularyFor(column));
            names << column;
            marks << QStringLiteral("?");
            bound << stored(values[column]);
        }
        league_.exec(session_,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     bound);
        return file().insert(table, values);
    };
    switch (pick(4)) {
    case 0: {
        if (t.rows.empty())
            return {};
        const qint64 rowid = anyRowid();
        league_.exec(session_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted),
                     {rowid});
        file().remove(table, rowid);
        return QStringLiteral("another program deletes %1 rowid %2").arg(table).arg(rowid);
    }
    case 1:
        return QStringLiteral("another program adds %1 rowid %2").arg(table).arg(add());
    case 2: {
        if (t.rows.empty())
            return {};
        const qint64 rowid = anyRowid();
        const QString column = pickFrom(t.columns);
        const QString text = pickFrom(vocabularyFor(column));
        league_.exec(session_,
                     QStringLiteral("UPDATE %1 SET \"%2\" = ? WHERE rowid = ?").arg(quoted, column),
                     {stored(text), rowid});
        file().update(table, rowid, {{column, text}});
        return QStringLiteral("another program sets %1 rowid %2 %3 \"%4\"")
            .arg(table)
            .arg(rowid)
            .arg(column, text);
    }
    default: {
        // The last row goes and a new one takes its rowid, as after Clear.
        if (t.rows.empty())
            return {};
        const qint64 last = t.rows.rbegin()->first;
        league_.exec(session_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted),
                     {last});
        file().remove(table, last);
        return QStringLiteral("another program replaces %1 rowid %2 by rowid %3")
            .arg(table)
            .arg(last)
            .arg(add());
    }
    }
}

// Undo or Redo as a person chooses them: from the Edit menu as it opens, or by their keys where
// no field would take the keys for its own text.
QString Sequence::undoRedo(bool back) {
    const char* name = back ? "mnuUndo" : "mnuRedo";
    const QString verb = back ? QStringLiteral("Undo") : QStringLiteral("Redo");
    auto* undo = w()->findChild<QAction*>(QStringLiteral("mnuUndo"));
    auto* redo = w()->findChild<QAction*>(QStringLiteral("mnuRedo"));
    auto* action = back ? undo : redo;
    const bool typing =
        std::any_of(pending_.begin(), pending_.end(), [](const auto& p) { return p.has_value(); });
    // A field, or the roster list, takes the keys to undo its own typing.
    QWidget* focus = qApp->focusWidget();
    const auto* list = qobject_cast<QComboBox*>(focus);
    const bool byKeys = w()->isActiveWindow() && !qobject_cast<QLineEdit*>(focus) &&
                        !(list && list->isEditable()) && chance(0.5);
    if (!byKeys)
        emit w()->findChild<QMenu*>(QStringLiteral("mnuEdit"))->aboutToShow();

    const bool undoExpected = typing || done_ > 0;
    const bool redoExpected = !typing && done_ < steps_.size();
    const bool typingShown = undo->text() == QLatin1String("&Undo Typing");
    if (undo->isEnabled() != undoExpected || redo->isEnabled() != redoExpected ||
        typingShown != typing) {
        diverged(QStringLiteral("the Edit menu offers other than the steps written"),
                 {QStringLiteral("Undo %1 \"%2\", Redo %3 \"%4\"; expected Undo %5%6, Redo %7")
                      .arg(undo->isEnabled() ? "enabled" : "disabled", undo->text())
                      .arg(redo->isEnabled() ? "enabled" : "disabled", redo->text())
                      .arg(undoExpected ? "enabled" : "disabled", typing ? " for typing" : "")
                      .arg(redoExpected ? "enabled" : "disabled"),
                  QStringLiteral("model: %1 steps, %2 in the file").arg(steps_.size()).arg(done_)});
        return verb;
    }
    const QString how = byKeys ? QStringLiteral(" by the keys") : QString();
    const QString shownName = action->text().remove(QLatin1Char('&'));
    if (byKeys) {
        ++replays.byKeys;
        focus = focus ? focus : w();
        if (back)
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        else if (chance(0.5))
            QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (action->isEnabled()) {
        AppDriver::chooseMenu(w(), name);
    }
    if (back ? !undoExpected : !redoExpected)
        return verb + how + QStringLiteral(" (not offered)");
    if (back && typing) {
        // What was typed goes, unwritten; a row begun and not written goes with it.
        ++replays.typing;
        pending_ = {};
        return shownName + how;
    }
    const ModelStep& step = steps_[back ? done_ - 1 : done_];
    const bool asLeft = std::all_of(step.rows.begin(), step.rows.end(), [&](const auto& r) {
        return file().row(r.table, r.rowid) == (back ? r.after : r.before);
    });
    if (!asLeft) {
        // Another program changed a record of the step since: nothing is written, the user is
        // told, and the step stays where it is.
        ++replays.refused;
        expectedTitles_ << verb;
        if (!prompts_.answerTo(verb))
            diverged(verb + QStringLiteral(" wrote over records changed since without a word"),
                     {shownName});
        return shownName + how + QStringLiteral(" (refused: changed since)");
    }
    for (const ModelStep::Row& r : step.rows)
        file().put(r.table, r.rowid, back ? r.before : r.after);
    back ? --done_ : ++done_;
    ++(back ? replays.undone : replays.redone);
    return shownName + how;
}

bool Sequence::diverged(const QString& what, const QStringList& details) {
    if (!failure_.isEmpty())
        return false;
    QStringList lines{QStringLiteral("seed %1 (rerun alone: TALLOWBY_DRILL_SEED=%1 "
                                     "TALLOWBY_DRILL_SEQUENCES=1): %2")
                          .arg(seed_)
                          .arg(what)};
    for (const QString& d : details.mid(0, 20))
        lines << QStringLiteral("    ") + d;
    lines << QStringLiteral("  commands:");
    for (int i = 0; i < log_.size(); ++i)
        lines << QStringLiteral("    %1. %2").arg(i + 1).arg(log_.at(i));
    failure_ = lines.join(QLatin1Char('\n'));
    return false;
}

bool Sequence::check(const QString& what) {
    QStringList unexpected;
    for (const RandomPrompts::Shown& s : prompts_.shown) {
        if (expectedTitles_.contains(s.spec.title))
            continue;
        // Once its sources are closed the window can only say so.
        if (closed_ && s.spec.icon == Icon::Critical && s.spec.title == QLatin1String("Tallowby"))
            continue;
        // An edit or delete of a record removed or changed meanwhile is given up, and the window
        // says so (also in the box that asks whether to go on without it).
        if (s.spec.icon == Icon::Critical && s.spec.text.contains(QLatin1String("meanwhile")))
            continue;
        // So is a value typed that the figures could not count, naming its field.
        if (s.spec.icon == Icon::Critical && s.spec.text.contains(QLatin1String(": \"")))
            continue;
        unexpected << QStringLiteral("\"%1\": %2").arg(s.spec.title, s.spec.text);
    }
    for (const QString& title : prompts_.unplannedInputs)
        unexpected << QStringLiteral("input box \"%1\"").arg(title);
    if (refusals_ > 0) {
        const bool told = std::any_of(prompts_.shown.begin(), prompts_.shown.end(),
                                      [](const RandomPrompts::Shown& s) {
                                          return s.spec.text.contains(QLatin1String("meanwhile"));
                                      });
        if (!told)
            unexpected << QStringLiteral("(none: an edit or a delete was refused without a word)");
        refusals_ = 0;
    }
    prompts_.shown.clear();
    prompts_.unplannedInputs.clear();
    expectedTitles_.clear();
    if (!unexpected.isEmpty())
        return diverged(QStringLiteral("unexpected prompt after ") + what, unexpected);

    const QStringList differences =
        file().differences(SessionModel::read(league_.sessionPath(session_)));
    if (!differences.isEmpty())
        return diverged(QStringLiteral("the file differs from the model after ") + what,
                        differences);
    return failure_.isEmpty();
}

bool Sequence::finish() {
    // Every edit still pending is written when the window goes; the user closes it anyway when
    // one cannot be.
    prompts_.alwaysGoAhead = true;
    if (!w()->writePendingEdits())
        return diverged(QStringLiteral("pending edits could not be written at the end"), {});
    if (!closed_)
        commitAll();
    if (!check(QStringLiteral("the last edits were written")))
        return false;
    for (const Session& s : kSessions) {
        const QString path = league_.sessionPath(s.id);
        if (const QStringList d = files_.at(s.id).differences(SessionModel::read(path));
            !d.isEmpty())
            return diverged(QStringLiteral("%1 differs from the model at the end")
                                .arg(QLatin1String(s.fileName)),
                            d);
        if (const QString answer = integrityCheck(path); answer != QLatin1String("ok"))
            return diverged(QStringLiteral("integrity check of ") + path, {answer});
    }
    for (const auto& [path, content] : backups_) {
        if (const QStringList d = content.differences(SessionModel::read(path)); !d.isEmpty())
            return diverged(QStringLiteral("the backup %1 differs from the model").arg(path), d);
        if (const QString answer = integrityCheck(path); answer != QLatin1String("ok"))
            return diverged(QStringLiteral("integrity check of ") + path, {answer});
    }
    // A copy leaves nothing else behind, in the league folder or beside the backups.
    const QStringList league =
        QDir(league_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (league != QStringList{"FallSession.mdb", "SpringSession.mdb", "SummerSession.mdb"})
        return diverged(QStringLiteral("stray files in the league folder"), league);
    const QStringList media =
        QDir(media_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : media) {
        if (!backups_.count(media_.filePath(name)))
            return diverged(QStringLiteral("stray file beside the backups"), {name});
    }
    return true;
}

bool Sequence::run(int commands) {
    struct Weighted {
        int weight;
        std::function<QString()> run;
    };
    const std::vector<Weighted> table{
        {6, [this] { return nightClick(); }},
        {5, [this] { return weeklyView(); }},
        {10, [this] { return gridClick(false); }},
        {6, [this] { return gridClick(true); }},
        {16, [this] { return type(); }},
        {4, [this] { return openPanel(); }},
        {14, [this] { return panelButton(); }},
        {4, [this] { return browseRoster(); }},
        {3, [this] { return copy(); }},
        {4, [this] { return chooseRosterName(); }},
        {6, [this] { return figures(); }},
        {3, [this] { return report(); }},
        {1, [this] { return clearOpen(); }},
        {2, [this] { return clearAnswer(); }},
        {1, [this] { return backup(); }},
        {1, [this] { return restore(); }},
        {1, [this] { return changeSession(); }},
        {3, [this] { return otherProgram(); }},
        {4, [this] { return undoRedo(true); }},
        {3, [this] { return undoRedo(false); }},
    };
    std::vector<int> weights;
    for (const Weighted& c : table)
        weights.push_back(c.weight);
    std::discrete_distribution<int> which(weights.begin(), weights.end());

    const QString header = QStringLiteral("seed %1, session %2").arg(seed_).arg(displayName());
    while (log_.size() < commands) {
        const QString did = table.at(which(rng_)).run();
        if (did.isEmpty() && failure_.isEmpty())
            continue; // not possible now; another command instead
        log_ << did;
        g_crashNote = (header + QStringLiteral(", after these commands:\n  ") +
                       log_.join(QStringLiteral("\n  ")) + QLatin1Char('\n'))
                          .toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!failure_.isEmpty() || !check(did))
            return false;
    }
    return finish();
}

quint32 envNumber(const char* name, quint32 fallback) {
    bool ok = false;
    const quint32 v = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? v : fallback;
}

} // namespace

class DrillRandomTest : public QObject {
    Q_OBJECT
private slots:
    void randomUseMatchesTheModel();
    void aClickOnTheSelectedNightKeepsIt();
};

// The first divergence the drill found: the hidden session options counted as members of the
// night options' group, so a click on the night already selected left no night selected.
void DrillRandomTest::aClickOnTheSelectedNightKeepsIt() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    for (const LeagueNight& n : kNights) {
        AppDriver::click(w, nightOptionName(n.id));
        AppDriver::click(w, nightOptionName(n.id));
        QCOMPARE(w->currentNight(), std::optional(n.id));
        QCOMPARE(w->currentSession(), std::optional(SessionId::Fall));
    }
}

void DrillRandomTest::randomUseMatchesTheModel() {
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onCrash);
    const quint32 sequences = envNumber("TALLOWBY_DRILL_SEQUENCES", 50);
    const quint32 firstSeed = envNumber("TALLOWBY_DRILL_SEED", 1);
    qint64 commands = 0;
    ReplayCounts replays;
    for (quint32 i = 0; i < sequences; ++i) {
        const quint32 seed = firstSeed + i;
        std::mt19937 lengths(seed ^ 0x9e3779b9u);
        const int length = std::uniform_int_distribution<int>(20, 100)(lengths);
        Sequence sequence(seed);
        const bool ok = sequence.run(length);
        commands += sequence.commandsRun();
        replays.typing += sequence.replays.typing;
        replays.undone += sequence.replays.undone;
        replays.redone += sequence.replays.redone;
        replays.refused += sequence.replays.refused;
        replays.byKeys += sequence.replays.byKeys;
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(sequence.failure()));
        QVERIFY2(ok, qPrintable(QStringLiteral("seed %1 diverged from the model; its commands are "
                                               "listed above")
                                    .arg(seed)));
    }
    // Printed past QtTest, which stops printing messages once a long run reaches its limit of
    // warnings.
    std::fprintf(stderr,
                 "%u sequences, %lld commands, 0 divergences (seeds %u to %u); among them %d Undo "
                 "Typing, %d steps undone, %d redone, %d refused over records changed since; %d "
                 "by the keys\n",
                 sequences, commands, firstSeed, firstSeed + sequences - 1, replays.typing,
                 replays.undone, replays.redone, replays.refused, replays.byKeys);
}

QTEST_MAIN(DrillRandomTest)
#include "test_drill_random.moc"
