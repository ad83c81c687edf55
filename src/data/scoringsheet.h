// The blank printable scoring form that the Scoring Form dialog opens, in each of its formats.
#pragma once

#include "data/status.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tallowby {

inline constexpr const char* kScoringSheetName = "SCORING.html";
inline constexpr const char* kScoringDocumentName = "Scoring Form.doc";
inline constexpr const char* kScoringWorksheetName = "Scoring Form.wks";

// The sheet's page: one league night's five matches with the fields of a match record, race and
// score boxes and the team totals, laid out to print on one landscape page.
QString scoringSheetHtml();

// The same form for a word processor, in Rich Text Format: every word processor reads it, also
// under the name .doc, which is the name the dialog offers it by.
QByteArray scoringDocumentRtf();

// The same form for a spreadsheet program, as a Lotus 1-2-3 worksheet (the .wks format that
// spreadsheet programs read): the headings and match numbers in the cells, the rest to fill in.
QByteArray scoringWorksheetWks();

struct ScoringFormFile {
    const char* name;
    QByteArray (*content)();
};

// Every format of the form, in the order the dialog offers them.
QList<ScoringFormFile> scoringFormFiles();

enum class SheetWrite { Created, Kept };

// Writes the form into folder unless a file of that name is already there, which is kept as it
// is. A failed write leaves no partial file behind.
Status writeScoringForm(const QString& folder, const ScoringFormFile& form,
                        SheetWrite* outcome = nullptr);
// The HTML sheet alone.
Status writeScoringSheet(const QString& folder, SheetWrite* outcome = nullptr);

} // namespace tallowby
