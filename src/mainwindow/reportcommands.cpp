// The three printed reports, started from the main window.
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/app.h"
#include "reports/qtprintsetup.h"
#include "reports/recordreports.h"

namespace tallowby {

// The report runs the commands on the records; the window lends it the print dialog.
template <typename Report> void frmQuillmoor::runReport(Report report) {
    // Each copy hands events to the window system, and the report goes on using the window.
    const Application::InUse inUse;
    RecordReports window(*context_, *records_);
    printWithSetup(this, [&](PrintSetup& setup) { report(window, setup); });
}

void frmQuillmoor::printWeeklyReport() {
    runReport([](ReportWindow& w, PrintSetup& s) { tallowby::printWeeklyReport(w, s); });
}

void frmQuillmoor::printPlayerReport() {
    runReport([](ReportWindow& w, PrintSetup& s) { tallowby::printPlayerReport(w, s); });
}

void frmQuillmoor::printMatchResults() {
    runReport([](ReportWindow& w, PrintSetup& s) { tallowby::printMatchResults(w, s); });
}

} // namespace tallowby
