/*
 * Turns the template name a derived window supplies into its print request, or none when empty.
 */
#include "masters/SmallMstReportWindow.h"

#include "masters/SmallMstReports.h"

namespace masters {

std::optional<report::Request> SmallMstReportWindow::ReportRequest()
{
    const QString name = ReportName();
    if (name.isEmpty())
        return std::nullopt;
    return SmallMstReportRequest(name);
}

} // namespace masters
