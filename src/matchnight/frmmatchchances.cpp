/*
 * Fills a label under the Match Night table with the expected chance for each line once its
 * player, opponent, both ratings and race are filled in. The constructor fits the win model once
 * from the session file's tally. After that, every data change, reset, row insert or row removal
 * in the table model reruns showChances, which rebuilds the text, hides the label while the text
 * is empty, and tells assistive tools the new name.
 */
#include "matchnight/frmmatchchances.h"

#include "careers/leagueodds.h"
#include "lineup/lineupsheet.h"
#include "matchnight/matchtablemodel.h"
#include "season/teamhistory.h"

#include <QAccessible>

namespace tallowby::matchnight {

// Any missing or unparsable value among player, opponent, the two ratings and race yields an empty
// string, which showChances skips.
QString lineChance(const odds::WinModel& model, const MatchLine& line) {
    const std::optional<double> rating = odds::parseRating(line.cells[Rating]);
    const std::optional<double> opponentRating = odds::parseRating(line.cells[OPRating]);
    const std::optional<odds::Race> race = odds::parseRace(line.cells[Race]);
    const QString player = line.cells[Player].trimmed();
    if (player.isEmpty() || line.cells[Opponent].trimmed().isEmpty() || !rating ||
        !opponentRating || !race)
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(line.cells[Match].trimmed(), player,
             lineup::percentText(model.chance(*rating, *opponentRating, *race)));
}

MatchChances::MatchChances(const QString& sessionPath, const MatchTableModel& lines,
                           QWidget* parent)
    : QLabel(parent), lines_(lines) {
    setObjectName(QStringLiteral("lblChances"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A file that cannot be read leaves the race-only chances: the form says why elsewhere.
    // The tally alone, in one pass over the records: the form needs no player's history.
    season::NightOdds odds;
    // If the file cannot be read, model_ keeps its default-constructed state and the lines are
    // still scored by it.
    if (season::readNightOdds(sessionPath, std::nullopt, &odds))
        model_ = careers::leagueWinModel(sessionPath, &odds.tally);
    connect(&lines_, &QAbstractItemModel::dataChanged, this, &MatchChances::showChances);
    connect(&lines_, &QAbstractItemModel::modelReset, this, &MatchChances::showChances);
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&lines_, change, this, &MatchChances::showChances);
    showChances();
}

void MatchChances::showChances() {
    QStringList chances;
    for (const MatchLine& line : lines_.lines()) {
        if (const QString chance = lineChance(model_, line); !chance.isEmpty())
            chances << chance;
    }
    const QString text = chances.isEmpty()
                             ? QString()
                             : QStringLiteral("Expected chances (from %1 matches): %2")
                                   .arg(model_.matches())
                                   .arg(chances.join(QStringLiteral(", ")));
    // An unchanged text returns early, so an edit that leaves the chances the same sends no
    // accessibility event.
    if (text == this->text())
        return;
    setText(text);
    setVisible(!text.isEmpty());
    setAccessibleName(text);
    // The label's accessible name carries the chances, so screen readers are told it changed.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

} // namespace tallowby::matchnight
