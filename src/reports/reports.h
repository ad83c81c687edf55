// The weekly report, the match results of one week and the player report.
#pragma once

#include "catalogue/catalogue.h"
#include "reports/printsetup.h"

#include <optional>

namespace tallowby {

// What the reports read of the main window and the commands of it they run.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    virtual std::optional<SessionId> session() const = 0; // by the hidden session flags
    virtual std::optional<NightId> night() const = 0;     // by the night options
    virtual QString text(const char* name) const = 0;     // a text item or the roster list
    virtual QString caption(const char* label) const = 0;
    virtual void weeklyView() = 0;
    virtual void teamPoints() = 0;
    virtual void playerStats() = 0;
    virtual void playerPoints() = 0;
};

// Each report asks its question (or for the week), shows the print setup dialog and prints one
// document per copy. Nothing is reported to the user when a step fails.
void printWeeklyReport(ReportWindow& window, PrintSetup& setup);
void printMatchResults(ReportWindow& window, PrintSetup& setup);
void printPlayerReport(ReportWindow& window, PrintSetup& setup);

} // namespace tallowby
