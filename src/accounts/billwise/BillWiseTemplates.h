#pragma once
// The report templates of the bill-wise windows ship inside the program (billwise_reports.qrc)
// and are written into the program's report folder when missing there.

#include "platform/report/ReportRequest.h"

#include <QString>

namespace billwise {

// The request for one of the shipped bill-wise templates ("rptBillWisRpt", "RptOpBal", ...),
// with the company heading and phones as formula values. Throws report::ReportError for a
// name not shipped.
report::Request BillWiseReportRequest(const QString& name);

// The shipped template of the name written into the folder (empty: the report folder).
QString EnsureBillWiseTemplate(const QString& name, const QString& folder = QString());

} // namespace billwise
