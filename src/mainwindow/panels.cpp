/*
 * Three edit panels over one bound source each: weekly results, single games and player names.
 * Each constructor binds its fields to columns, and buttonClicked runs the toolbar's Add, Save,
 * Delete and Hide; the pending edit is written through writeEdits before the panel adds, moves or
 * hides, and a refused write ends the command there. The weekly panel asks before a second result
 * for a week and offers to delete a week's matches with it; the games panel copies a name from the
 * player list; the players panel steps round its names both ways. The weekly and games panels emit
 * wroteFile after a write or delete, and every panel emits hidden once its frame is hidden.
 */
#include "mainwindow/panels.h"

#include "catalogue/catalogue.h"
#include "data/boundsource.h"
#include "data/querycatalogue.h"
#include "mainwindow/windowface.h"
#include "platform/prompts.h"
#include "session/failures.h"
#include "stats/recordvalues.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace tallowby {

// The panels go on past every failing step, as their design asks, and tell nothing but their
// questions; an edit that cannot be written is the exception: it is shown, and kept.

namespace {

// Every delete asks with OK and Cancel; the second button is the default, so Enter alone deletes
// nothing.
MessageBoxSpec deleteQuestion(const QString& text) {
    return {text, QStringLiteral("Delete"), Buttons::OkCancel, Icon::Critical,
            DefaultButton::Second};
}

// The night whose weekly table it is; none for a match table (Edit Weekly then edits a match).
const LeagueNight* nightOfWeeklyTable(const QString& table) {
    // Compared without regard to case.
    for (const LeagueNight& n : kNights) {
        if (table.compare(QLatin1String(n.weeklyTable), Qt::CaseInsensitive) == 0)
            return &n;
    }
    return nullptr;
}

// The same week, whichever way it is written ("3", "03", " 3").
bool sameWeek(const QString& a, const QString& b) {
    // When both texts read as a stored week, those forms are compared; when either does not, the
    // trimmed texts must match exactly.
    const std::optional<QString> x = storedWeek(a);
    const std::optional<QString> y = storedWeek(b);
    return x && y ? *x == *y : a.trimmed() == b.trimmed();
}

} // namespace

WeeklyPanel::WeeklyPanel(QWidget* window, const WindowFace& face, BoundSource* weekly)
    : EditPanel(window, face, weekly,
                {face.fmWeekly, face.Toolbar2, true, {face.Text1, face.Text2, face.Text3}}) {
    // Text11 and Label6 show Week and Score a second time, bound to the same columns as Text1 and
    // Text3.
    const std::pair<QWidget*, const char*> fields[] = {{face.Text1, "Week"},
                                                       {face.Text2, "Opponent"},
                                                       {face.Text3, "Score"},
                                                       {face.Text11, "Week"},
                                                       {face.Label6, "Score"}};
    for (const auto& [field, column] : fields)
        bind(field, column);
}

void WeeklyPanel::buttonClicked(PanelButton button) {
    // A new record is added only when the week check passes and the write goes through; focus goes
    // back to the week field either way.
    if (button == PanelButton::Add) {
        if (weekMayBeSaved() && writeEdits({source_}, OnRefusedEdit::Stop)) {
            emit wroteFile();
            goOnPast(source_->addNew());
        }
        face_.Text1->setFocus();
    } else if (button == PanelButton::Save) {
        // Tested on the field's text as shown, before anything is written.
        if (face_.Text1->text().isEmpty()) {
            prompts().message({QStringLiteral("A Week Number must be entered!"),
                               QStringLiteral("Week Number"), Buttons::Ok, Icon::Exclamation});
            // A weekly row without a week could never be found again: it must not be written.
            // A new row stays, blank, so that its week can still be typed.
            source_->revertPending();
            face_.Text2->setText(QString());
            face_.Text3->setText(QString());
            return;
        }
        if (!weekMayBeSaved())
            return;
        // The panel stays on the record just saved, so that what is typed next edits it.
        if (writeEdits({source_}, OnRefusedEdit::Stop))
            emit wroteFile();
    } else if (button == PanelButton::Delete) {
        // Without a current record there is nothing to ask about.
        if (!source_->hasCurrentRecord())
            return;
        const QString week = face_.Text1->text();
        if (prompts().message(
                deleteQuestion(QStringLiteral("Are you sure you want to delete week ") + week +
                               QStringLiteral(" ?"))) != Answer::Ok)
            return;
        // The week's row and any matches accepted in matchesToDeleteToo go in one call; wroteFile
        // is emitted even after a failure is shown.
        showFailure(source_->deleteCurrentWith(matchesToDeleteToo()));
        emit wroteFile();
    } else if (button == PanelButton::Hide) {
        // Hide runs the same week check and write as Save; the frame stays shown when either
        // refuses.
        if (!weekMayBeSaved() || !writeEdits({source_}, OnRefusedEdit::Stop))
            return;
        frame_->hide();
        emit hidden();
    }
}

// Returns true to let the write go on. Example: week 3 typed over a read week of 5 on a night's
// table where another row holds week 03 brings the question; Yes saves, No puts the focus back on
// the week and selects it.
bool WeeklyPanel::weekMayBeSaved() {
    const LeagueNight* night = nightOfWeeklyTable(source_->table());
    const QString typed = source_->fieldText(QStringLiteral("Week"));
    // Only a week being typed can make a second result of a week: one read stays as it is.
    if (!night || !source_->hasPendingEdit() || typed.trimmed().isEmpty() ||
        typed == source_->readFieldText(QStringLiteral("Week")))
        return true;
    ResultSet results;
    if (!source_->copyRows(buildQuery(QueryId::WeeklyAll, night->id), &results))
        return true; // the write that follows tells what is wrong with the file
    RowTable& rows = results.rows.table();
    const int week = rows.columnIndex(QStringLiteral("Week"));
    const int opponentColumn = rows.columnIndex(QStringLiteral("Opponent"));
    // Without a Week column there is nothing to compare.
    if (week < 0)
        return true;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The record being edited is skipped by rowid, so its own earlier week never counts as a
        // second result.
        if (rows.rowid(r) == source_->currentRowid() || !sameWeek(rows.cell(r, week), typed))
            continue;
        const QString opponent = opponentColumn < 0 ? QString() : rows.cell(r, opponentColumn);
        const Answer a = prompts().message(
            {QStringLiteral("%1 already has a result for week %2%3. Save a second result for "
                            "week %2?")
                 .arg(QLatin1String(night->dayName), rows.cell(r, week),
                      opponent.isEmpty() ? QString() : QStringLiteral(", against ") + opponent),
             QStringLiteral("Save"), Buttons::YesNo, Icon::Question, DefaultButton::Second});
        // Only the first clashing row asks; its answer stands for the rest.
        if (a == Answer::Yes)
            return true;
        face_.Text1->setFocus();
        face_.Text1->selectAll();
        return false;
    }
    return true;
}

// Returns the match rows to delete along with the week, or none.
std::vector<SessionStore::Removal> WeeklyPanel::matchesToDeleteToo() {
    const LeagueNight* night = nightOfWeeklyTable(source_->table());
    std::vector<SessionStore::Removal> matches;
    // A match table, or a record with a rowid below zero, has no matches to offer.
    if (!night || source_->currentRowid() < 0)
        return matches;
    // The week's matches as the grid lists them: by the very text of the result's week.
    const QString week = source_->readFieldText(QStringLiteral("Week"));
    // A failed lookup deletes only the week's row, without asking.
    if (!source_->removalsOf(buildQuery(QueryId::MatchesOfWeek, night->id, {week}), &matches) ||
        matches.empty())
        return {};
    const Answer a = prompts().message(
        {QStringLiteral("Week %1 has %2 on %3. Delete them too? No deletes only the week's "
                        "result.")
             .arg(week,
                  matches.size() == 1 ? QStringLiteral("1 match record")
                                      : QStringLiteral("%1 match records").arg(matches.size()),
                  QLatin1String(night->dayName)),
         QStringLiteral("Delete"), Buttons::YesNo, Icon::Critical, DefaultButton::Second});
    // No, the default, keeps every match and deletes only the week's result.
    if (a != Answer::Yes)
        matches.clear();
    return matches;
}

GamesPanel::GamesPanel(QWidget* window, const WindowFace& face, BoundSource* games)
    : EditPanel(window, face, games,
                {face.Frame2,
                 face.Toolbar3,
                 false,
                 {face.Text4, face.Text5, face.Text7, face.Text9, face.Combo2, face.Text6,
                  face.Text8, face.Text10, face.Text12}}) {
    // Text13 and Text19 repeat WinLose and Score, bound beside Combo2 and Text10.
    const std::pair<QWidget*, const char*> fields[] = {
        {face.Text4, "Match"},    {face.Text5, "Player"},   {face.Text6, "Rating"},
        {face.Text7, "Opponent"}, {face.Text8, "OPRating"}, {face.Text9, "Race"},
        {face.Text10, "Score"},   {face.Combo2, "WinLose"}, {face.Text12, "Week"},
        {face.Text13, "WinLose"}, {face.Text19, "Score"}};
    for (const auto& [field, column] : fields)
        bind(field, column);
    // Command2 is shown and hidden with this panel, so it is hidden in Hide below.
    connect(face.Command2, &QPushButton::clicked, this, &GamesPanel::copy);
}

void GamesPanel::buttonClicked(PanelButton button) {
    if (button == PanelButton::Add) {
        // As the weekly Add, but with no week check before the write.
        if (writeEdits({source_}, OnRefusedEdit::Stop)) {
            emit wroteFile();
            goOnPast(source_->addNew());
        }
        face_.Text4->setFocus();
    } else if (button == PanelButton::Save) {
        const QString week = face_.Text12->text();
        // No, the default, writes nothing and puts the focus on the week field.
        if (prompts().message({QStringLiteral("You entered Week number ") + week +
                                   QStringLiteral(" is this correct?"),
                               QStringLiteral("Save"), Buttons::YesNo, Icon::Question,
                               DefaultButton::Second}) != Answer::Yes) {
            face_.Text12->setFocus();
            return;
        }
        if (writeEdits({source_}, OnRefusedEdit::Stop)) {
            // After a write the panel moves on to the next record; wroteFile follows the move.
            goOnPast(source_->moveNext());
            emit wroteFile();
        }
    } else if (button == PanelButton::Hide) {
        if (!mayHide())
            return;
        frame_->hide();
        face_.Command2->hide();
        emit hidden();
    } else if (button == PanelButton::Delete) {
        if (!source_->hasCurrentRecord())
            return;
        const QString player = face_.Text5->text();
        if (prompts().message(deleteQuestion(QStringLiteral("Are you sure you want to delete ") +
                                             player + QStringLiteral(" ?"))) != Answer::Ok)
            return;
        // Refreshed after the delete whether or not it failed, and wroteFile is emitted
        // regardless.
        showFailure(source_->deleteCurrent());
        goOnPast(source_->refresh());
        emit wroteFile();
    }
}

void GamesPanel::copy() {
    const QString name = face_.Combo1->currentText();
    // The copied name is an edit of the record like a typed one.
    source_->setFieldText(QStringLiteral("Player"), name);
    face_.Text5->setText(name);
    // Focus passes on to the rating, the field after the name.
    face_.Text6->setFocus();
}

PlayersPanel::PlayersPanel(QWidget* window, const WindowFace& face, BoundSource* players)
    : EditPanel(window, face, players, {face.fmPlayers, face.Toolbar4, false, {face.Text14}}) {
    bind(face.Text14, "Players");
    connect(face.cmdPrev, &QPushButton::clicked, this, &PlayersPanel::previous);
    connect(face.cmdNext, &QPushButton::clicked, this, &PlayersPanel::next);
}

void PlayersPanel::buttonClicked(PanelButton button) {
    if (button == PanelButton::Add) {
        // The players panel never emits wroteFile.
        if (writeEdits({source_}, OnRefusedEdit::Stop))
            goOnPast(source_->addNew());
        face_.Text14->setFocus();
    } else if (button == PanelButton::Delete) {
        if (!source_->hasCurrentRecord())
            return;
        const QString name = face_.Text14->text();
        if (prompts().message(deleteQuestion(QStringLiteral("Are you sure you want to delete ") +
                                             name + QStringLiteral(" ?"))) != Answer::Ok)
            return;
        // Refreshed after the delete whether or not it failed.
        showFailure(source_->deleteCurrent());
        goOnPast(source_->refresh());
    } else if (button == PanelButton::Hide) {
        if (!mayHide())
            return;
        frame_->hide();
        emit hidden();
    } else if (button == PanelButton::Save) {
        // The panel stays on the name just saved.
        if (writeEdits({source_}, OnRefusedEdit::Stop))
            goOnPast(source_->requery());
    }
}

void PlayersPanel::next() {
    // A refused write keeps the panel on the record; an empty list has nothing to step to.
    if (!writeEdits({source_}, OnRefusedEdit::Stop) || source_->recordCount() == 0)
        return;
    // Past the last name the first follows.
    goOnPast(source_->moveNext());
    // Example: with three names, Next on the third moves past the end, eof holds, and the first
    // name is shown.
    if (source_->eof())
        goOnPast(source_->moveFirst());
}

void PlayersPanel::previous() {
    if (!writeEdits({source_}, OnRefusedEdit::Stop) || source_->recordCount() == 0)
        return;
    goOnPast(source_->movePrevious());
    // Likewise Previous on the first name moves before the start, bof holds, and the last name is
    // shown.
    if (source_->bof())
        goOnPast(source_->moveLast());
}

} // namespace tallowby
