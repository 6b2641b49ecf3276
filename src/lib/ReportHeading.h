#pragma once
// The company heading that report windows hand their templates as formula values.

#include "platform/report/ReportRequest.h"

namespace lib {

// CompName, CompAdd1, CompAdd2, CompCity and CompPin of the open company, in that order.
report::FormulaValues CompanyHeading();
// The company's phones as the reports print them: "<phone> / <second phone>".
QString CompanyPhones();

} // namespace lib
