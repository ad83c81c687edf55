// The three printed reports, started from the main window.
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/app.h"
#include "reports/qtprintsetup.h"
#include "reports/reports.h"
#include "session/failures.h"

namespace tallowby {

namespace {

class WindowForReports : public ReportWindow {
public:
    explicit WindowForReports(frmQuillmoor* w) : w_(w) {}

    const SessionContext& context() const override { return w_->context(); }
    // A report goes on whatever these commands meet, as the statistics do: an edit that could
    // not be written has been shown to the user by the command itself.
    void weeklyView() override { goOnPast(w_->weeklyView()); }
    void teamPoints() override { w_->teamPoints(); }
    void playerStats() override { w_->playerStats(); }
    void playerPoints() override { w_->playerPoints(); }

private:
    frmQuillmoor* w_;
};

template <typename Report> void run(frmQuillmoor* w, Report report) {
    // Each copy hands events to the window system, and the report goes on using the window.
    const Application::InUse inUse;
    WindowForReports window(w);
    printWithSetup(w, [&](PrintSetup& setup) { report(window, setup); });
}

} // namespace

void frmQuillmoor::printWeeklyReport() {
    run(this, [](ReportWindow& w, PrintSetup& s) { tallowby::printWeeklyReport(w, s); });
}

void frmQuillmoor::printPlayerReport() {
    run(this, [](ReportWindow& w, PrintSetup& s) { tallowby::printPlayerReport(w, s); });
}

void frmQuillmoor::printMatchResults() {
    run(this, [](ReportWindow& w, PrintSetup& s) { tallowby::printMatchResults(w, s); });
}

} // namespace tallowby
