#pragma once
// The company heading that report windows hand their templates as formula values.

#include "platform/report/ReportRequest.h"

namespace lib {

// CompName, CompAdd1, CompAdd2, CompCity and CompPin of the open company, in that order.
report::FormulaValues CompanyHeading();
// The company's phones as the reports print them: "<phone> / <second phone>".
QString CompanyPhones();

// The lines of the company's address that headings print. Parts the company has left empty
// are left out with their separators, so a shop without a second phone or a third address line
// gets no ", ," or ". Phone: ," on its pages.
// "<address 1> <address 2>"
QString CompanyStreetLine();
// "<city><pinJoin><pin>, <state>, <address 3>"
QString CompanyPlace(const QString& pinJoin = QStringLiteral("-"));
// The place and then ". Phone: <phone>, <second phone>"
QString CompanyPlaceLine(const QString& pinJoin = QStringLiteral("-"));
// "<phone><sep><second phone>"
QString CompanyPhoneList(const QString& sep = QStringLiteral(", "));

} // namespace lib
