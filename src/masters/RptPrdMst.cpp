/*
 * Runs one of two reports through the common output window, chosen by intDocId at the time of the
 * run. Both PrepareRun and ReportRequest test for 1, so they have to agree on what that value
 * means.
 */
#include "masters/RptPrdMst.h"

#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "masters/ActMstReport.h"
#include "platform/ui/Form.h"

namespace masters {

RptPrdMst::RptPrdMst(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptPrdMst"));
    setWindowTitle(QStringLiteral("Product Master Report"));
    SetStartGeometry(3000, 2000, 5340, 3120);
}

void RptPrdMst::PrepareRun()
{
    lib::SetCrWindow(ReportControl());
    // The template is ensured for the account report alone.
    if (intDocId == 1)
        EnsureAccountReportTemplate();
}

std::optional<report::Request> RptPrdMst::ReportRequest()
{
    // Any value other than 1 gives the product report.
    return intDocId == 1 ? AccountReportRequest() : ProductReportRequest();
}

QString RptPrdMst::FailureLabel() const
{
    return QStringLiteral("(Ok Click)");
}

} // namespace masters
