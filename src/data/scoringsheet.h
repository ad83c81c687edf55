// The blank printable scoring sheet "SCORING.html" that the Scoring Form dialog opens.
#pragma once

#include "data/status.h"

#include <QString>

namespace tallowby {

inline constexpr const char* kScoringSheetName = "SCORING.html";

// The sheet's page: one league night's five matches with the fields of a match record, race and
// score boxes and the team totals, laid out to print on one landscape page.
QString scoringSheetHtml();

enum class SheetWrite { Created, Kept };

// Writes the sheet into folder unless a file of that name is already there, which is kept as it
// is. A failed write leaves no partial file behind.
Status writeScoringSheet(const QString& folder, SheetWrite* outcome = nullptr);

} // namespace tallowby
