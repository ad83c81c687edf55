// Reads the league's history for a window, with a progress bar and Cancel when it takes long.
#pragma once

#include "careers/careers.h"
#include "matchnight/matchtablemodel.h"

#include <memory>

class QWidget;

namespace tallowby {

// The league folder of the open session file: the folder that holds it.
QString leagueFolderOf(const QString& sessionPath);

// Reads every session file of the league folder and its archive, the league folder's own files
// as sessions of this year. A reading that lasts longer than half a second shows its progress
// over the parent with a Cancel; nothing when cancelled.
std::shared_ptr<const careers::Careers> readCareers(QWidget* parent, const QString& leagueFolder);

// Match Night's record of a line: "3-1 since Fall 2025", or "first meeting".
matchnight::RecordLookup recordLookup(std::shared_ptr<const careers::Careers> careers);

} // namespace tallowby
