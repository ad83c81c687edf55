/*
 * Builds the HTML scoring form and writes the scoring form files into a folder, never replacing a
 * file already there. scoringFormFiles pairs each file name with a function that makes its bytes.
 * writeScoringForm calls that function only once a new file has been opened. writeScoringSheet
 * writes the last entry of that list, the HTML sheet.
 */
#include "data/scoringsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tallowby {

namespace {

constexpr int kMatches = 5;
constexpr int kGameBoxes = 11; // enough for the longest race the league plays

// &#9744; is a ballot box. Putting all eleven in one cell, which the CSS keeps from wrapping,
// gives one box per game.
QString gameBoxes() {
    QString boxes;
    for (int i = 0; i < kGameBoxes; ++i)
        boxes += QStringLiteral("&#9744;");
    return QStringLiteral("<td class=\"boxes\">%1</td>").arg(boxes);
}

// &nbsp; keeps an empty cell from collapsing, and the class sets the column's width.
QString blank(const char* cls = "entry") {
    return QStringLiteral("<td class=\"%1\">&nbsp;</td>").arg(QLatin1String(cls));
}

} // namespace

QString scoringSheetHtml() {
    QString rows;
    // Each row makes eleven cells in the order of the eleven headings: number, name, rating, race,
    // boxes, score, then name, rating, boxes, score and result.
    for (int match = 1; match <= kMatches; ++match) {
        rows += QStringLiteral("<tr><td class=\"number\">%1</td>").arg(match);
        rows += blank("name") + blank() + blank("race");
        rows += gameBoxes() + blank("score");
        rows += blank("name") + blank() + gameBoxes() + blank("score");
        rows += QStringLiteral("<td class=\"result\">W &nbsp; L</td></tr>\n");
    }

    // arg fills the lowest-numbered %n marker, which must stay the rows' %1. Every percent sign in
    // the CSS is followed by ";" or a space, so none of them is taken as a marker.
    return QStringLiteral(
               R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Tallowby Scoring Form</title>
<style>
@page { size: landscape; margin: 12mm; }
body { font-family: Arial, "Liberation Sans", sans-serif; font-size: 11pt; margin: 0; }
h1 { font-size: 18pt; margin: 0 0 4mm 0; }
table { border-collapse: collapse; width: 100%; }
td, th { border: 1px solid #000; padding: 5px; vertical-align: middle; }
th { background: #e8e8e8; font-size: 9pt; }
.heading td { border: none; padding: 2px 6px 6px 0; }
.line { border-bottom: 1px solid #000; }
.matches td { height: 11mm; }
.number { text-align: center; font-weight: bold; width: 5%; }
.name { width: 13%; }
.race { width: 7%; }
.score { width: 6%; }
.boxes { font-size: 13pt; white-space: nowrap; letter-spacing: 1px; }
.result { text-align: center; white-space: nowrap; font-weight: bold; }
.totals td { font-weight: bold; height: 10mm; }
.weekly { margin-top: 5mm; width: 60%; }
.weekly td { height: 8mm; }
.hint { font-size: 8.5pt; margin-top: 4mm; }
.signatures { margin-top: 6mm; }
.signatures td { border: none; border-bottom: 1px solid #000; height: 9mm; width: 45%; }
.signatures td.gap { border: none; width: 10%; }
</style>
</head>
<body>
<h1>Tallowby Scoring Form</h1>
<table class="heading" border="0" cellspacing="0" cellpadding="3">
<tr><td>Session: ______________________</td><td>Night: ______________________</td>
<td>Week: __________</td><td>Date: ______________</td></tr>
<tr><td colspan="2">Our team: ______________________________________</td>
<td colspan="2">Opposing team: ______________________________________</td></tr>
</table>
<table class="matches" border="1" cellspacing="0" cellpadding="5">
<tr><th>Match</th><th>Player</th><th>Rating</th><th>Race</th>
<th>Games won (tick one box a game)</th><th>Score</th>
<th>Opponent</th><th>Rating</th><th>Games won (tick one box a game)</th><th>Score</th>
<th>Win/Lose</th></tr>
%1<tr class="totals"><td colspan="5">Team totals</td><td class="score">&nbsp;</td>
<td colspan="3">Opposing team totals</td><td class="score">&nbsp;</td>
<td class="result">W ____ L ____</td></tr>
</table>
<table class="weekly" border="1" cellspacing="0" cellpadding="5">
<tr><th>Week</th><th>Opponent</th><th>Score</th></tr>
<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>
</table>
<p class="hint">Circle W or L for our player in every match. Race: the games each player needs,
for example 5-4. Enter each match in Edit Games (Match, Player, Rating, Opponent, Rating, Race,
Score, Win/Lose, Week) and the night's result in Edit Weekly (Week, Opponent, Score); the Week
must be written the same way in both.</p>
<table class="signatures" border="0" cellspacing="0">
<tr><td>Captain</td><td class="gap">&nbsp;</td><td>Opposing captain</td></tr>
</table>
</body>
</html>
)")
        .arg(rows);
}

QList<ScoringFormFile> scoringFormFiles() {
    // writeScoringSheet takes the last entry, so the HTML sheet must stay last. Its text is turned
    // into UTF-8 to match the page's meta charset.
    return {{kScoringDocumentName, &scoringDocumentRtf},
            {kScoringWorksheetName, &scoringWorksheetWks},
            {kScoringSheetName, [] { return scoringSheetHtml().toUtf8(); }}};
}

Status writeScoringForm(const QString& folder, const ScoringFormFile& form, SheetWrite* outcome) {
    const QString path = QDir(folder).filePath(QString::fromUtf8(form.name));
    const QString shown = QDir::toNativeSeparators(path);
    // An existing file counts as success with the outcome Kept. The outcome pointer may be null.
    if (QFileInfo::exists(path)) {
        if (outcome)
            *outcome = SheetWrite::Kept;
        return {};
    }
    QFile file(path);
    // NewOnly: a file that appeared since the test above is never overwritten either.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The open failed because the file now exists, which is treated as Kept. Any other failure
        // is reported with the path in the platform's separators.
        if (file.exists()) {
            if (outcome)
                *outcome = SheetWrite::Kept;
            return {};
        }
        return Status::failure(
            QStringLiteral("%1 cannot be written: %2").arg(shown, file.errorString()));
    }
    // The content is only produced once the new file is open.
    const QByteArray bytes = form.content();
    qint64 written = 0;
    // write may take fewer bytes than asked, so the loop repeats. A result of 0 or less stops it
    // and leaves written short, which is reported below.
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    // The data counts as written only after flush succeeds, because flush is what pushes buffered
    // bytes to the file.
    const bool complete = written == bytes.size() && file.flush();
    file.close();
    // The error is checked after close too, since closing can fail to write the last bytes.
    if (!complete || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        // The partial file is removed. Left in place, a later call would find it and keep it as
        // Kept.
        file.remove();
        return Status::failure(QStringLiteral("%1 cannot be written: %2").arg(shown, reason));
    }
    if (outcome)
        *outcome = SheetWrite::Created;
    return {};
}

// Writes only the HTML sheet, through the same no-overwrite path as the other forms.
Status writeScoringSheet(const QString& folder, SheetWrite* outcome) {
    return writeScoringForm(folder, scoringFormFiles().constLast(), outcome);
}

} // namespace tallowby
