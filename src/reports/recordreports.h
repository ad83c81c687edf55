// A report run on the commands on the records, with the window or without it.
#pragma once

#include "reports/reports.h"
#include "session/recordcommands.h"

namespace tallowby {

class RecordReports : public ReportWindow {
public:
    RecordReports(const SessionContext& context, RecordCommands& records)
        : context_(context), records_(records) {}

    const SessionContext& context() const override { return context_; }
    // A report goes on whatever Weekly View meets, as the figures do: an edit that could not be
    // written was told by the command itself, and records that cannot be read are told when the
    // copy begins on them.
    void weeklyView() override { goOnPast(records_.weeklyView()); }
    void teamPoints() override { records_.teamPoints(); }
    void playerStats() override { records_.playerStats(); }
    void playerPoints() override { records_.playerPoints(); }

private:
    const SessionContext& context_;
    RecordCommands& records_;
};

} // namespace tallowby
