// The main window's state: the load, the open session, the nights, the three views and the roster
// list. The session context holds all of it; the hidden controls and figure labels show it.
#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "data/sessionstore.h"
#include "mainwindow/contextviews.h"
#include "mainwindow/opendialog.h"
#include "mainwindow/optionnames.h"
#include "session/failures.h"
#include "session/recordcommands.h"
#include "session/sessiondocument.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace tallowby {

void frmQuillmoor::followContext() {
    // A set night option is the night selected, however it was set: a click, the arrow keys or
    // a screen reader's toggle.
    for (const LeagueNight& n : kNights) {
        const NightId id = n.id;
        connect(nightOption(face_, id), &QRadioButton::toggled, this, [this, id](bool on) {
            if (on)
                context_->setSelectedNight(id);
        });
    }
    // The list's text, typed or picked, is the player the player commands and the report are of.
    connect(face_.Combo1, &QComboBox::currentTextChanged, context_, &SessionContext::setPlayer);

    for (BoundSource* source : {data1_, data2_, data3_})
        connect(source, &BoundSource::written, context_, &SessionContext::announceRecordsChanged);
    // Weekly View, the drill-downs and every reload after a restore or clear read Data1 anew.
    connect(data1_, &BoundSource::rowsReset, context_, &SessionContext::announceRecordsChanged);
    connect(data1_, &BoundSource::rowsReset, this, [this] { records_->blankFiguresOfOtherRows(); });
    for (auto change : {&SessionContext::recordsChanged, &SessionContext::sessionChanged,
                        &SessionContext::selectedNightChanged})
        connect(context_, change, this, &frmQuillmoor::recordsMayHaveChanged);
    // A reader of the file (the export) goes on only once every edit is in it; one that cannot
    // be written is told, stays in its fields, and the reader stops.
    context_->setPendingWriter([this] {
        return writeEdits({data1_, data2_, data3_}, OnRefusedEdit::Stop).ok();
    });

    context_->setPendingEdits(
        [this] {
            return data1_->hasPendingEdit() || data2_->hasPendingEdit() || data3_->hasPendingEdit();
        },
        [this] {
            for (BoundSource* source : {data1_, data2_, data3_})
                source->cancelPending();
        });
    // The title carries the platform's mark of unsaved changes while a typed value waits to be
    // written; otherwise it is the window's title and nothing more.
    for (BoundSource* source : {data1_, data2_, data3_}) {
        for (auto signal : {&BoundSource::currentChanged, &BoundSource::written,
                            &BoundSource::rowsReset, &BoundSource::editGivenUp})
            connect(source, signal, this, &frmQuillmoor::showPendingMark);
    }

    // Mon is set from the start.
    context_->setSelectedNight(NightId::Monday);
    views_ = new ContextViews(context_, face_, this);
    views_->showAll();
}

void frmQuillmoor::load(const OpenDialog& dialog, std::shared_ptr<SessionStore> checked) {
    centreOnScreen(this);
    const std::optional<SessionId> chosen = dialog.chosenSession();
    const QString path = chosen ? workingDirectoryPath(session(*chosen)) : QString();
    if (chosen) {
        context_->setSession(chosen, path, std::move(checked));
        for (BoundSource* source : {data1_, data2_, data3_}) {
            source->setDatabaseName(path);
            source->setStoreSource([this, source](Status* s) {
                SessionDocument& document = context_->document();
                return document.filePath() == source->databaseName()
                           ? document.sharedStore(s)
                           : Engine::instance().openStore(source->databaseName(), s);
            });
        }
    }
    data1_->setRecordSource(QStringLiteral("WeeklyMon"));
    // The list's text is the player the figures are of: it starts empty, so that a name typed
    // into it is that name and nothing more, as if it had been picked.
    face_.Combo1->setEditText(QString());
    fillRoster(path);
    context_->setSelectedNight(NightId::Monday);
    setWindowModified(false);
    setWindowTitle(QStringLiteral("Tallowby ") + context_->displayName());

    reportFailure(weeklyView());
    // The roster source opens with the window; a file it cannot read has been told of by the
    // first view. The games source is only read once a command gives it a query, so its design
    // table is not read for nothing.
    goOnPast(data3_->refresh());
}

void frmQuillmoor::showPendingMark() {
    const bool pending = context_->hasPendingEdits();
    if (pending == isWindowModified())
        return;
    QString title = windowTitle();
    title.remove(QStringLiteral("[*]"));
    if (pending) {
        setWindowTitle(title + QStringLiteral("[*]"));
        setWindowModified(true);
    } else {
        setWindowModified(false);
        setWindowTitle(title);
    }
    context_->announcePendingEdits();
}

void frmQuillmoor::showReplayedRecords() {
    // What Undo or Redo put back or wrote again is read as the file now holds it; the rows
    // listed stay listed, and a record put back that fits a listing is in it again.
    for (BoundSource* source : {data1_, data2_, data3_}) {
        if (source->isOpen())
            reportFailure(source->requery());
    }
    refillRoster();
}

void frmQuillmoor::setOpenSession(SessionId id) {
    // The file the load opened, unless the dialog chose another session.
    context_->setSession(id, context_->session() == id ? context_->filePath()
                                                       : workingDirectoryPath(session(id)));
}

WindowState frmQuillmoor::state() const {
    WindowState s;
    s.displayName = context_->displayName();
    s.fileName = context_->fileName();
    const auto dayName = [](std::optional<NightId> n) {
        return n ? QString::fromLatin1(night(*n).dayName) : QString();
    };
    s.selectedDayName = dayName(context_->selectedNight());
    s.shownDayName = dayName(context_->shownNight());
    s.openSession = context_->session();
    s.selectedNight = context_->selectedNight();
    s.weekMatches = context_->weekMatchesMode();
    s.playerStats = context_->figures().playerStatsShown;
    return s;
}

// The commands on the records run without the window; it shows what they did.
CommandOutcome frmQuillmoor::weeklyView() {
    return records_->weeklyView();
}

CommandOutcome frmQuillmoor::weeklyViewCommand() {
    return records_->weeklyViewCommand();
}

CommandOutcome frmQuillmoor::gridClick(int row, int column) {
    return records_->gridClick(row, column);
}

CommandOutcome frmQuillmoor::gridDoubleClick() {
    return records_->gridDoubleClick();
}

void frmQuillmoor::teamPoints() {
    records_->teamPoints();
}

void frmQuillmoor::playerStats() {
    records_->playerStats();
}

void frmQuillmoor::playerPoints() {
    records_->playerPoints();
}

void frmQuillmoor::showWeeklyPanel() {
    face_.fmWeekly->show();
}

void frmQuillmoor::hideWeeklyPanel() {
    face_.fmWeekly->hide();
}

void frmQuillmoor::showGamesPanel() {
    QComboBox* winLose = face_.Combo2;
    winLose->clear();
    face_.Command2->show();
    face_.Frame2->show();
    winLose->addItem(QStringLiteral("W"));
    winLose->addItem(QStringLiteral("L"));
}

void frmQuillmoor::hideGamesPanel() {
    face_.Frame2->hide();
    face_.Command2->hide();
}

QStringList frmQuillmoor::rosterNames() const {
    QStringList names;
    const QComboBox* list = face_.Combo1;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

void frmQuillmoor::refillRoster() {
    const std::optional<SessionId> open = context_->session();
    fillRoster(open ? workingDirectoryPath(session(*open)) : QString());
}

void frmQuillmoor::fillRoster(const QString& path) {
    auto* combo1 = face_.Combo1;
    // The list offers names; it never chooses one. Its text stays what it was (the design text
    // after a load), whatever the list now holds.
    const QString text = context_->player();
    const auto keepText = qScopeGuard([combo1, text] {
        combo1->setCurrentIndex(-1);
        combo1->setEditText(text);
    });
    combo1->clear();
    if (path.isEmpty())
        return;
    // A file that cannot be read leaves the list empty; the first view reports the problem.
    ResultSet roster;
    if (data3_->copyRows(buildQuery(QueryId::RosterAll, NightId::Monday), &roster)) {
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
}

} // namespace tallowby
