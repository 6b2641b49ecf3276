#pragma once
// The account master report (RptActMst): the company's accounts by group with their code,
// address, phones and drug licence number, headed by the company's name and address. Its
// template ships inside the program and is written into the program's report folder
// when it is missing there, so a user may adjust the file and keep the changes.

#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QString>

namespace masters {

inline constexpr const char* kAccountReportName = "RptActMst";

// The account master report's template as the program ships it.
report::ReportTemplate AccountReportTemplate();

// Writes the shipped template into the folder (empty: the program's report folder) unless
// a template of that name is there already; returns the template's path. Throws
// report::ReportError when it cannot be written.
QString EnsureAccountReportTemplate(const QString& folder = QString());

// The company heading every master report takes: CompName, Address (first and second
// address lines) and City (city and PIN).
report::FormulaValues MasterReportHeading();

// The request for the current company's account master report: only the company's
// accounts under the company's groups; the shipped template stands in when the folder has
// none.
report::Request AccountReportRequest();

// The request for the current company's product master report (RptPrdMst): the company's
// products by main and sub group with their code, units and type. Its template is written
// into the report folder when missing there and takes the company as :NewId.
report::Request ProductReportRequest();


} // namespace masters
