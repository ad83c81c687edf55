// The Season menu of the main window: the overview and the export of the open session.
#pragma once

namespace tallowby {

class frmQuillmoor;
class frmOverview;

// Answers the main window's Season menu: its Overview and Export to CSV.
void installSeasonMenu(frmQuillmoor& window);

// The window's overview, made and shown if it is not there yet, then brought to the front.
frmOverview* showOverview(frmQuillmoor& window);

// Asks for a folder and writes the open session's CSV files into it.
void exportSessionToCsv(frmQuillmoor& window);

} // namespace tallowby
