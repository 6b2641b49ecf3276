/*
 * Prepares requests for the bill-wise reports from the built-in templates, with the company's
 * heading and phones filled in.
 */
#include "accounts/billwise/BillWiseTemplates.h"

#include "lib/ReportHeading.h"
#include "platform/report/ShippedTemplates.h"

// The shipped templates are compiled into the accounts library.
static void InitBillWiseReportResources()
{
    // The macro declares a function, so it must stay outside any namespace.
    Q_INIT_RESOURCE(billwise_reports);
}

namespace billwise {

namespace {

const QString kFolder = QStringLiteral(":/accounts/reports");

} // namespace

report::Request BillWiseReportRequest(const QString& name)
{
    InitBillWiseReportResources();
    report::Request rq = report::ShippedRequest(kFolder, name);
    rq.formulas = lib::CompanyHeading();
    // Set after the heading, whose assignment replaces the whole formula set.
    rq.formulas.Set(QStringLiteral("CompPhone"), lib::CompanyPhones());
    return rq;
}

QString EnsureBillWiseTemplate(const QString& name, const QString& folder)
{
    InitBillWiseReportResources();
    return report::EnsureShippedTemplate(kFolder, name, folder);
}

} // namespace billwise
