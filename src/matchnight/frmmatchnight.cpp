/*
 * Implements a window-modal dialog for entering one league night's week: the week number, the
 * opponent team, the team score and a table of match lines. open() refuses without a session or
 * night, writes the main window's pending edits, and reads the opening data before it builds the
 * form. settleWeek checks a typed week against the file and may load that week's records for
 * correction. baseline_ holds the sheet as last shown, which lets hasChanges and reject detect
 * unsaved typing. Problems found at Save stay in shownProblems_ and are rechecked on every edit,
 * so their marks go as values are corrected. save writes through the session's store when the
 * form's file is the open document, then announces the change and closes.
 */
#include "matchnight/frmmatchnight.h"

#include "matchnight/frmmatchchances.h"

#include "data/sessionstore.h"
#include "matchnight/frmmatchtable.h"
#include "matchnight/matchtablemodel.h"
#include "platform/prompts.h"
#include "session/sessioncontext.h"
#include "session/sessiondocument.h"
#include "stats/closenames.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace tallowby {

using namespace matchnight;

namespace {

const QString kTitle = QStringLiteral("Match Night");

QString dayName(NightId night) {
    return QString::fromLatin1(tallowby::night(night).dayName);
}

// Which typed matches have no rating, their own or their opponent's: they count in the players'
// overall figures only. Empty when every match has both.
QString unratedNote(const NightSheet& sheet) {
    // Numbers of the matches to list; a line without a Match number is listed by its position, so
    // the third line with an empty Match cell appears as "3".
    QStringList matches;
    for (size_t i = 0; i < sheet.lines.size(); ++i) {
        const MatchLine& line = sheet.lines[i];
        // Blank lines and lines with no player are never reported.
        if (!line.hasValue() || line.cells[Player].trimmed().isEmpty())
            continue;
        if (!line.cells[Rating].trimmed().isEmpty() && !line.cells[OPRating].trimmed().isEmpty())
            continue;
        const QString number = line.cells[Match].trimmed();
        matches << (number.isEmpty() ? QString::number(i + 1) : number);
    }
    if (matches.isEmpty())
        return {};
    // Example: matches 1, 3 and 4 give "Matches 1, 3 and 4 have no rating: they count ..."; a lone
    // match 2 gives "Match 2 has no rating: it counts ...".
    const bool one = matches.size() == 1;
    const QString last = matches.takeLast();
    const QString list = matches.isEmpty()
                             ? last
                             : matches.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("%1 %2 %3 no rating: %4 in the overall figures only, not against "
                          "equally, higher or lower rated opponents.")
        .arg(one ? QStringLiteral("Match") : QStringLiteral("Matches"), list,
             one ? QStringLiteral("has") : QStringLiteral("have"),
             one ? QStringLiteral("it counts") : QStringLiteral("they count"));
}

// The second button, No, is the default, so a plain Enter never confirms a question that discards
// typing.
Answer ask(const QString& question) {
    return prompts().message(
        {question, kTitle, Buttons::YesNo, Icon::Question, DefaultButton::Second});
}

} // namespace

// The dialog hides itself only in its base class's destructor, and the focus leaving a field then
// would reach this form's handlers after it is gone: the fields stop talking to it first.
frmMatchNight::~frmMatchNight() {
    // A null signal and method drop every connection from the field to this form, including
    // editingFinished, which would otherwise call settleWeek.
    for (QObject* field : {week_, opponentTeam_, teamScore_})
        disconnect(field, nullptr, this, nullptr);
}

namespace {

// The form reads the open session through its store; a store that cannot be had leaves the read to
// open the file itself, which then tells what is wrong with it.
NightFile fileOf(SessionContext& context, const QString& path) {
    // The store's status is thrown away: on failure the read opens the path itself and reports its
    // own error.
    SessionDocument& document = context.document();
    Status ignored;
    // The document's store is used only when it holds this very path; otherwise only the path is
    // passed on.
    if (document.filePath() == path) {
        if (SessionStore* store = document.store(&ignored))
            return {path, store};
    }
    return {path};
}

} // namespace

// Returns null when refused or when reading fails, after telling the user; a failed
// writePendingEdits returns null with no message of its own here.
frmMatchNight* frmMatchNight::open(SessionContext& context, QWidget* parent) {
    const std::optional<NightId> night = context.selectedNight();
    const auto refuse = [](const QString& why) {
        prompts().message({why, kTitle, Buttons::Ok, Icon::Exclamation});
        return nullptr;
    };
    if (!context.session() || context.filePath().isEmpty())
        return refuse(QStringLiteral("No session is open."));
    if (!night)
        return refuse(QStringLiteral("No league night is selected."));
    // The form reads the file: an edit still in the main window's fields goes there first.
    if (!context.writePendingEdits())
        return nullptr;
    // The night's opening data (roster and offered week) is read before any widget exists, so a
    // failure leaves nothing half built.
    NightOpening opening;
    if (const Status s = readNightOpening(fileOf(context, context.filePath()), *night, &opening);
        !s) {
        prompts().message({QStringLiteral("The Match Night form cannot open:\n%1").arg(s.error()),
                           kTitle, Buttons::Ok, Icon::Critical});
        return nullptr;
    }
    // The constructor takes the opening by move; roster_ holds its roster from then on.
    auto* form = new frmMatchNight(context, *night, std::move(opening), parent);
    // The form deletes itself when closed, so the returned pointer is valid only until then.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// path_ is fixed at construction, so a later change of the open session does not redirect this
// form's reads and writes.
frmMatchNight::frmMatchNight(SessionContext& context, NightId night, NightOpening opening,
                             QWidget* parent)
    : QDialog(parent), context_(context), night_(night), path_(context.filePath()),
      roster_(std::move(opening.roster)) {
    setObjectName(QStringLiteral("frmMatchNight"));
    setWindowTitle(
        QStringLiteral("%1 - %2, %3").arg(kTitle, context.displayName(), dayName(night)));
    buildControls();
    // loaded_ then holds only the offered week, so settleWeek treats that week as already settled
    // and reads nothing while it is unchanged.
    WeekOnFile fresh;
    fresh.week = opening.offeredWeek;
    showSheet(blankSheet(opening.offeredWeek), fresh);
    // The week is selected, so the first typing replaces the offered number.
    week_->setFocus();
    week_->selectAll();
}

void frmMatchNight::buildControls() {
    // Places a caption above its edit in the given column; the event filter gives the edit its
    // Enter handling.
    const auto field = [this](const char* name, const QString& caption, QGridLayout* grid,
                              int column) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        grid->addWidget(label, 0, column);
        grid->addWidget(edit, 1, column);
        edit->installEventFilter(this);
        // An edit answers a refusal: the mark goes once the value is touched.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            // Clears this field's mark, then lets recheck drop any shown problem the edit has
            // cured.
            markField(edit, {});
            recheck();
        });
        return edit;
    };
    auto* top = new QGridLayout;
    week_ = field("txtWeek", QStringLiteral("&Week"), top, 0);
    opponentTeam_ = field("txtOpponentTeam", QStringLiteral("&Opponent Team"), top, 1);
    teamScore_ = field("txtTeamScore", QStringLiteral("Team S&core"), top, 2);
    // The width of eight zeros caps the week and score fields; the opponent column takes the spare
    // width through its stretch.
    const int digits = week_->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    week_->setMaximumWidth(digits);
    teamScore_->setMaximumWidth(digits);
    top->setColumnStretch(1, 1);
    // Runs when focus leaves the week or Enter is pressed; the destructor cuts this connection
    // first.
    connect(week_, &QLineEdit::editingFinished, this, [this] { settleWeek(); });

    model_ = new MatchTableModel(this);
    table_ = new MatchTableView(this);
    table_->setObjectName(QStringLiteral("tblMatches"));
    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Matches"));
    table_->setItemDelegate(new CellDelegate(table_));
    // The player column gets its own delegate built over the roster; the other columns share the
    // generic cell delegate.
    table_->setItemDelegateForColumn(Player, new PlayerDelegate(roster_, table_));
    auto* tableLabel = new QLabel(QStringLiteral("&Matches"), this);
    tableLabel->setBuddy(table_);
    const QFontMetrics fm = table_->fontMetrics();
    // Name columns start at 18 average characters; the others get their heading plus three
    // characters, never under six. For example, with 7-pixel characters and a 35-pixel heading,
    // the width is max(56, 42) = 56.
    for (int c = 0; c < ColumnCount; ++c) {
        const bool name = c == Player || c == Opponent;
        const int room = fm.horizontalAdvance(columnHeading(c)) + fm.averageCharWidth() * 3;
        table_->horizontalHeader()->resizeSection(
            c, name ? fm.averageCharWidth() * 18 : std::max(room, fm.averageCharWidth() * 6));
    }
    table_->horizontalHeader()->setStretchLastSection(true);
    // A name longer than its column widens it, so that it shows whole; the table then scrolls.
    const auto fitNames = [this, fm] {
        for (const int c : {Player, Opponent}) {
            int wanted = fm.averageCharWidth() * 18;
            for (int row = 0; row < model_->rowCount(); ++row)
                wanted =
                    std::max(wanted, fm.horizontalAdvance(model_->index(row, c).data().toString()) +
                                         fm.averageCharWidth() * 3);
            if (table_->horizontalHeader()->sectionSize(c) < wanted)
                table_->horizontalHeader()->resizeSection(c, wanted);
        }
    };
    // On a reset every row is measured again; a single edited cell triggers this only in a name
    // column.
    connect(model_, &QAbstractItemModel::modelReset, this, fitNames);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [fitNames](const QModelIndex& from, const QModelIndex& to) {
                if (from == to && (from.column() == Player || from.column() == Opponent))
                    fitNames();
            });
    // A typed player may bring a rating with it, and every single-cell edit rechecks the shown
    // problems.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from == to && from.column() == Player)
                    prefillRating(from.row());
                // A cell typed; the marks' own repainting spans the table.
                if (from == to)
                    recheck();
            });
    // Adding or removing a line can cure or shift line problems, so both recheck.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, change, this, [this] { recheck(); });

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ratingNote_ = new QLabel(this);
    ratingNote_->setObjectName(QStringLiteral("lblRatingNote"));
    ratingNote_->setWordWrap(true);
    // Stays hidden until unratedNote finds a match with no rating.
    ratingNote_->hide();

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Enter belongs to the fields and cells (it moves on); on a button it presses it.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    addMatch_ = button("cmdAddMatch", QStringLiteral("&Add Match"));
    removeMatch_ = button("cmdRemoveMatch", QStringLiteral("&Remove Match"));
    save_ = button("cmdSave", QStringLiteral("&Save"));
    cancel_ = button("cmdCancel", QStringLiteral("Cancel"));
    save_->setToolTip(QStringLiteral("Save the night (Ctrl+S)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addMatch_);
    buttons->addWidget(removeMatch_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tableLabel);
    layout->addWidget(table_, 1);
    // Owned by the dialog; it reads the model's lines, so it must not outlive model_, which has
    // the same parent.
    layout->addWidget(new matchnight::MatchChances(path_, *model_, this));
    layout->addWidget(ratingNote_);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    connect(addMatch_, &QPushButton::clicked, this, [this] {
        // The open cell editor is committed first, so its value goes into its own row before any
        // row is added or removed.
        table_->finishEditing();
        const int row = model_->appendLine();
        table_->setCurrentIndex(model_->index(row, Player));
        table_->setFocus();
    });
    connect(removeMatch_, &QPushButton::clicked, this, [this] {
        table_->finishEditing();
        // The current row stays current after the removal, or the new last row when the last was
        // removed; with no rows left, none is set.
        const int row = table_->currentIndex().row();
        model_->removeLine(row);
        if (model_->rowCount() > 0)
            table_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1),
                                                  table_->currentIndex().column()));
        table_->setFocus();
    });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel_, &QPushButton::clicked, this, &frmMatchNight::reject);
    // Ctrl+S does what the Save button does.
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });
    orderTabs();

    // Rows are one and a half font heights tall.
    table_->verticalHeader()->setDefaultSectionSize(fm.height() + fm.height() / 2);
    // Room for the five lines and a few reasons under them, within the screen's free area.
    QSize room(std::max(fm.averageCharWidth() * 100, sizeHint().width()), fm.height() * 28);
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
        room = room.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(room);
}

// added is measured before the lookup is set: when the model already has ColumnCount columns, this
// call adds the record column, and the form grows once; later calls only replace the lookup.
void frmMatchNight::showRecords(RecordLookup lookup) {
    const bool added = model_->columnCount() == ColumnCount;
    model_->setRecordLookup(std::move(lookup));
    if (!added)
        return;
    // The form grows by the record's room, as far as the screen has it.
    const QFontMetrics fm = table_->fontMetrics();
    // Room for a sample record text plus two characters.
    const int room =
        fm.horizontalAdvance(QStringLiteral("10-10 since Summer 2026")) + fm.averageCharWidth() * 2;
    table_->horizontalHeader()->resizeSection(RecordColumn, room);
    QSize wanted(width() + room, height());
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (screen)
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // expandedTo keeps the form from shrinking when the screen cap falls below its current size.
    resize(wanted.expandedTo(size()));
    // Grown to the right, it is brought back onto the screen where that pushed it off.
    if (screen) {
        const QRect free = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // An overhang past the right or bottom edge moves the form left or up by that amount; min
        // with zero means it never moves right or down.
        if (!free.contains(frame))
            move(pos() + QPoint(std::min(0, free.right() - frame.right()),
                                std::min(0, free.bottom() - frame.bottom())));
    }
}

void frmMatchNight::orderTabs() {
    const QList<QWidget*> order{week_,     opponentTeam_, teamScore_, table_,
                                addMatch_, removeMatch_,  save_,      cancel_};
    // Chains each widget to the next, so Tab follows the visual order from the week to Cancel.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Only a plain Enter is handled, and it is always consumed. On a button it clicks. On a field it
// moves on like Tab, except that the week moves on only if settleWeek returned true.
bool frmMatchNight::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isPlainEnter(static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        b->click();
        return true;
    }
    if (watched == week_) {
        if (settleWeek())
            opponentTeam_->setFocus(Qt::TabFocusReason);
    } else if (watched == opponentTeam_) {
        teamScore_->setFocus(Qt::TabFocusReason);
    } else if (watched == teamScore_) {
        // From the team score, Enter goes to the first cell of the table.
        table_->setCurrentIndex(model_->index(0, 0));
        table_->setFocus(Qt::TabFocusReason);
    }
    return true;
}

// Reads the sheet from the widgets, so baseline_ and the checks see exactly what is shown.
NightSheet frmMatchNight::sheet() const {
    NightSheet s;
    s.week = week_->text();
    s.opponentTeam = opponentTeam_->text();
    s.teamScore = teamScore_->text();
    s.lines = model_->lines();
    return s;
}

void frmMatchNight::showSheet(const NightSheet& sheet, const WeekOnFile& loaded) {
    // loaded_ is set first: settleWeek and save compare against it.
    loaded_ = loaded;
    week_->setText(sheet.week);
    opponentTeam_->setText(sheet.opponentTeam);
    teamScore_->setText(sheet.teamScore);
    model_->setLines(sheet.lines);
    for (QLineEdit* f : {week_, opponentTeam_, teamScore_})
        markField(f, {});
    table_->setCurrentIndex(model_->index(0, 0));
    // The baseline is read back from the widgets after filling them, so hasChanges is false right
    // after any showSheet.
    baseline_ = this->sheet();
    // Clearing the shown problems means the recheck just below only refreshes the rating note.
    shownProblems_.clear();
    recheck();
    if (loaded.isEmpty()) {
        message_->clear();
        return;
    }
    // Example: week 7 on file with its result and 3 matches reads "Week 7 is on file: its result
    // and 3 matches are shown for correction ...".
    message_->setText(
        QStringLiteral("Week %1 is on file: its %2 and %3 shown for correction. Save writes the "
                       "changes to those records; nothing is added twice.")
            .arg(loaded.week,
                 loaded.weekly ? QStringLiteral("result") : QStringLiteral("missing result"),
                 loaded.matches.size() == 1
                     ? QStringLiteral("1 match are")
                     : QStringLiteral("%1 matches are").arg(loaded.matches.size())));
}

// With countWeek false the week field is left out, so settleWeek does not count a changed week
// number as typing to lose.
bool frmMatchNight::hasChanges(bool countWeek) const {
    NightSheet now = sheet();
    if (!countWeek)
        now.week = baseline_.week;
    return now != baseline_;
}

// Returns true when nothing had to be reloaded: the week is not a number, is unchanged, or is a
// new number with nothing on file for it or for the week shown. It returns false after a failed
// read, a refusal or a reload, and Enter and save then stop there so the user sees the new state.
bool frmMatchNight::settleWeek() {
    const std::optional<QString> week = weekNumber(week_->text());
    if (!week || *week == loaded_.week)
        return true; // a week that is no number is told at Save
    WeekOnFile onFile;
    if (const Status s = readWeek(fileOf(context_, path_), night_, *week, &onFile); !s) {
        failed(QStringLiteral("The records of week %1 could not be read").arg(*week), s);
        // A week that cannot be read is undone to the last settled week.
        week_->setText(baseline_.week);
        return false;
    }
    // Neither week has records, so only the number moves; the typed lines are kept.
    if (onFile.isEmpty() && loaded_.isEmpty()) {
        // Still a new week, only with another number.
        loaded_.week = *week;
        baseline_.week = week_->text();
        return true;
    }
    // A question is asked only when something besides the week was typed; otherwise the switch
    // happens silently.
    if (hasChanges(false)) {
        const QString question =
            onFile.isEmpty()
                ? QStringLiteral("Start week %1 afresh and lose the changes to week %2?")
                : QStringLiteral("Week %1 already has records on %3. Show them for correction "
                                 "and lose what you typed for week %2?");
        if (ask(question.arg(*week, baseline_.week, dayName(night_))) != Answer::Yes) {
            week_->setText(baseline_.week);
            week_->setFocus();
            week_->selectAll();
            return false;
        }
    }
    const QString typed = week_->text();
    // Example: week 7 shown with typed lines, user enters 8, week 8 has records; after Yes, week
    // 8's records replace the lines and loaded_ becomes week 8.
    showSheet(onFile.isEmpty() ? blankSheet(*week) : sheetOf(onFile), onFile);
    // The week stays as it was typed until it is written.
    week_->setText(typed);
    baseline_.week = typed;
    return false;
}

void frmMatchNight::markField(QLineEdit* field, const QString& reason) {
    // An empty reason clears both the colour and the tool tip; the reason also goes to the
    // accessible description for screen readers.
    field->setStyleSheet(reason.isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { background: #ffc8c8; color: black; }"));
    field->setToolTip(reason);
    field->setAccessibleDescription(reason);
}

// Updates the rating note, then narrows the shown problems without adding any. Problems appear
// only at Save; each edit keeps only those shown that the check still finds at the same field,
// line and column, taking the fresh reason.
void frmMatchNight::recheck() {
    const NightSheet now = sheet();
    const QString note = unratedNote(now);
    ratingNote_->setText(note);
    ratingNote_->setVisible(!note.isEmpty());
    if (shownProblems_.empty())
        return;
    const std::vector<Problem> found = checkSheet(now);
    std::vector<Problem> still;
    for (const Problem& shown : shownProblems_) {
        for (const Problem& p : found) {
            if (p.field == shown.field && p.line == shown.line && p.column == shown.column) {
                still.push_back(p);
                break;
            }
        }
    }
    // Marks are redrawn only when the kept set differs from what is shown.
    if (still != shownProblems_)
        showProblems(still, false);
}

void frmMatchNight::showProblems(const std::vector<Problem>& problems, bool afterSave) {
    // Every field mark is cleared before the current problems are marked again, so a cured field
    // loses its colour.
    shownProblems_ = problems;
    for (QLineEdit* f : {week_, opponentTeam_, teamScore_})
        markField(f, {});
    // Cell problems are marked by the model; field problems by markField below.
    model_->markProblems(problems);
    if (problems.empty()) {
        message_->clear();
        return;
    }
    QStringList reasons;
    for (const Problem& p : problems) {
        reasons << p.reason;
        if (p.field == Field::Week)
            markField(week_, p.reason);
        else if (p.field == Field::OpponentTeam)
            markField(opponentTeam_, p.reason);
        else if (p.field == Field::TeamScore)
            markField(teamScore_, p.reason);
    }
    // Example: two problems give "Nothing was saved. 2 values need correcting:" followed by one
    // reason per line.
    message_->setText(
        QStringLiteral("Nothing was saved. %1:\n%2")
            .arg(problems.size() == 1
                     ? QStringLiteral("One value needs correcting")
                     : QStringLiteral("%1 values need correcting").arg(problems.size()),
                 reasons.join(QLatin1Char('\n'))));
    // While editing only the marks change; after a Save the message is announced as an alert and
    // focus goes to the first problem.
    if (!afterSave)
        return;
    QAccessibleEvent alert(message_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    const Problem& first = problems.front();
    if (first.field == Field::Cell) {
        table_->setCurrentIndex(model_->index(first.line, first.column));
        table_->setFocus();
        return;
    }
    QLineEdit* f = first.field == Field::Week           ? week_
                   : first.field == Field::OpponentTeam ? opponentTeam_
                                                        : teamScore_;
    f->setFocus();
    f->selectAll();
}

// Asks once about each distinct player who is not on the roster, going down the lines. Names
// answered Yes are appended to added. A false return means the user went back to the form.
bool frmMatchNight::askAboutNewPlayers(QStringList* added) {
    QStringList asked;
    for (const MatchLine& line : model_->lines()) {
        const QString name = line.cells[Player].trimmed();
        if (!line.hasValue() || name.isEmpty() || roster_.contains(name) || asked.contains(name))
            continue;
        asked << name;
        // A slip of the keyboard must not join the roster by a press of Enter: the question
        // about a name close to one of the roster answers Yes by putting that one in.
        if (const std::optional<QString> meant = closeName(name, roster_)) {
            const Answer a = prompts().message(
                {QStringLiteral("%1 is not on the roster. Did you mean %2?\n\nYes puts %2 in "
                                "the form, to be saved after a look; No goes on with %1 as "
                                "typed; Cancel goes back to the form.")
                     .arg(name, *meant),
                 kTitle, Buttons::YesNoCancel, Icon::Question, DefaultButton::First});
            if (a == Answer::Yes)
                putMeantName(name, *meant);
            if (a != Answer::No)
                return false;
        }
        // No leaves the name off the roster but goes on saving.
        const Answer a = prompts().message(
            {QStringLiteral("%1 is not on the roster. Add %1 to the roster?").arg(name), kTitle,
             Buttons::YesNoCancel, Icon::Question, DefaultButton::First});
        if (a == Answer::Cancel)
            return false;
        if (a == Answer::Yes)
            *added << name;
    }
    return true;
}

// Every line whose trimmed player equals the typed name gets the meant name, and the first such
// line takes focus. Each set goes through setData, so prefillRating and recheck run for it too.
void frmMatchNight::putMeantName(const QString& typed, const QString& meant) {
    int first = -1;
    const std::vector<MatchLine> lines = model_->lines();
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        if (lines[r].cells[Player].trimmed() != typed)
            continue;
        model_->setData(model_->index(r, Player), meant, Qt::EditRole);
        if (first < 0)
            first = r;
    }
    message_->setText(QStringLiteral("%1 was put in for %2. Nothing is saved yet: look the night "
                                     "over and save it.")
                          .arg(meant, typed));
    table_->setCurrentIndex(model_->index(first, Player));
    table_->setFocus();
}

// Fills an empty Rating cell for the line's player: first from the nearest earlier line of the
// same player that has a rating, then from the file.
void frmMatchNight::prefillRating(int row) {
    const std::vector<MatchLine>& lines = model_->lines();
    const QString player = lines[row].cells[Player].trimmed();
    if (player.isEmpty() || !lines[row].cells[Rating].trimmed().isEmpty())
        return;
    // Tonight's own earlier match of the player is the latest of all.
    QString rating;
    // The loop walks upward and stops at the first non-empty rating, so a nearer line without a
    // rating is passed over.
    for (int r = row - 1; r >= 0 && rating.isEmpty(); --r) {
        if (lines[r].cells[Player].trimmed() == player)
            rating = lines[r].cells[Rating].trimmed();
    }
    // A rating is only a help in typing: without one from the file the cell stays empty.
    if (rating.isEmpty() && !latestRating(fileOf(context_, path_), night_, player, &rating))
        return;
    if (!rating.isEmpty())
        model_->setData(model_->index(row, Rating), rating, Qt::EditRole);
}

// Steps in order: commit the cell editor, settle the week (a reload stops the save), check, ask
// about new players, write the main window's edits, write the night, then announce and close. Each
// step that fails or is refused returns false with the form left open.
bool frmMatchNight::save() {
    table_->finishEditing();
    if (!settleWeek())
        return false;
    const NightSheet s = sheet();
    // The check is told whether the loaded week already had its weekly result.
    const std::vector<Problem> problems = checkSheet(s, loaded_.weekly);
    showProblems(problems);
    if (!problems.empty())
        return false;
    QStringList added;
    if (!askAboutNewPlayers(&added))
        return false;
    if (!context_.writePendingEdits())
        return false;
    // Through the open session's store, so that the save is a step Undo can take back.
    Status st;
    SessionDocument& document = context_.document();
    // The same file goes through the document's store; if the store cannot be had, st keeps its
    // error and the save reports it below.
    if (document.filePath() == path_) {
        if (SessionStore* store = document.store(&st))
            st = saveNight(*store, night_, s, loaded_, added);
    } else {
        // Another file is written directly by path.
        st = saveNight(path_, night_, s, loaded_, added);
    }
    if (!st) {
        failed(QStringLiteral("The night could not be saved"), st);
        return false;
    }
    // The main window shows the night with what was written, and so does every view of it.
    context_.setSelectedNight(night_);
    context_.announceRecordsChanged();
    emit saved(night_, *weekNumber(s.week));
    QDialog::accept();
    return true;
}

void frmMatchNight::failed(const QString& what, const Status& status) {
    prompts().message({QStringLiteral("%1:\n%2\n\nWhat you typed is still in the form.")
                           .arg(what, status.error()),
                       kTitle, Buttons::Ok, Icon::Critical});
}

// Also reached by Escape and by closing the window; any change, including to the week, is
// confirmed before it is lost.
void frmMatchNight::reject() {
    table_->finishEditing();
    if (hasChanges(true) &&
        ask(QStringLiteral("What you typed for week %1 has not been saved. Close the form and "
                           "lose it?")
                .arg(week_->text().trimmed())) != Answer::Yes)
        return;
    QDialog::reject();
}

} // namespace tallowby
