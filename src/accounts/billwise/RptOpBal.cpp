/*
 * Sets up the opening balance window and, when a report is asked for, prepares the report control
 * and returns a request for the template RptOpBal.
 */
#include "accounts/billwise/RptOpBal.h"

#include "accounts/billwise/BillWiseTemplates.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"

namespace billwise {

RptOpBal::RptOpBal(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptOpBal"));
    setWindowTitle(QStringLiteral("Report of Opening Balance"));
    SetStartGeometry(1000, 1000, 5340, 3060);
}

std::optional<report::Request> RptOpBal::ReportRequest()
{
    lib::SetCrWindow(ReportControl());
    const lib::AppState& s = App::state();
    report::Request rq = BillWiseReportRequest(QStringLiteral("RptOpBal"));
    // Both ids are needed to keep the report to the company year currently open in the application
    // state.
    rq.filter.Where(QStringLiteral("NewId"), report::Op::Equal, int(s.intNewId))
        .Where(QStringLiteral("OldId"), report::Op::Equal, int(s.intOldId));
    return rq;
}

} // namespace billwise
