#pragma once
// The master lists the small report windows print: godowns, cost centres, areas, stores,
// locations, terms, units and users, and the product master list. Their templates ship inside the program and are written into
// the program's report folder when missing there, so a user may adjust a file and keep it.

#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QString>

namespace masters {

// The location report window's template by the hand-over document type: 1 locations,
// 2 godowns, 3 stores, 4 cost centres, 5 areas; "" for any other.
QString LocReportName(int docId);

inline constexpr const char* kTermReportName = "RptTermMst";
inline constexpr const char* kUserReportName = "RptUserMst";
inline constexpr const char* kUnitReportName = "RptUnitMst";
inline constexpr const char* kProductReportName = "RptPrdMst";

// A shipped template ("RptGdnMst"). Throws report::ReportError for a name not shipped.
report::ReportTemplate ShippedReportTemplate(const QString& name);

// Writes the shipped template into the folder (empty: the program's report folder) unless
// one of that name is there; returns its path. Throws report::ReportError.
QString EnsureShippedReportTemplate(const QString& name, const QString& folder = QString());

// The company heading of these reports: CompName, CompAdd1, CompAdd2, CompCity, CompPin.
report::FormulaValues SmallMstReportHeading();

// The request for one of these reports of the current company; the shipped template stands
// in when the folder has none (and cannot be given one).
report::Request SmallMstReportRequest(const QString& name);


} // namespace masters
