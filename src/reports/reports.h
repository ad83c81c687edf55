// The weekly report, the match results of one week and the player report.
#pragma once

#include "reports/printsetup.h"
#include "session/sessioncontext.h"

namespace tallowby {

// The window a report prints from: the context it reads (session, nights, player, figures) and
// the commands it runs, which bring the context's figures up to date.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    virtual const SessionContext& context() const = 0;
    virtual void weeklyView() = 0;
    virtual void teamPoints() = 0;
    virtual void playerStats() = 0;
    virtual void playerPoints() = 0;
};

// Each report asks its question (or for the week), shows the print setup dialog and prints one
// document per copy. A copy whose records cannot be read, or that did not reach its printer or
// file, is told to the user and ends the report.
void printWeeklyReport(ReportWindow& window, PrintSetup& setup);
void printMatchResults(ReportWindow& window, PrintSetup& setup);
void printPlayerReport(ReportWindow& window, PrintSetup& setup);

} // namespace tallowby
