#pragma once
// Templates that ship inside the program as Qt resources (a library's .qrc lists its
// <name>.rpt.json files under a folder such as ":/accounts/reports"). The program writes a
// shipped template into the report folder when the folder has none of that name, so a user
// may adjust the file and keep it; a folder that cannot be written to still prints with the
// shipped template.

#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QString>

namespace report {

// The shipped template <resourceFolder>/<base name>.rpt.json. Throws ReportError when the
// program has no template of that name.
ReportTemplate ShippedTemplate(const QString& resourceFolder, const QString& name);

// Writes the shipped template into the folder (empty: the program's report folder) unless a
// file of that name is there; returns its path. Throws ReportError.
QString EnsureShippedTemplate(const QString& resourceFolder, const QString& name, const QString& folder = QString());

// A request for the shipped report: the file written when missing (a failure to write is
// left alone) and the shipped template as the fallback. Throws ReportError for a name the
// program does not ship.
Request ShippedRequest(const QString& resourceFolder, const QString& name);

} // namespace report
