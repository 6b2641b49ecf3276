#pragma once
// Templates that ship inside the program as Qt resources (a library's .qrc lists its
// <name>.rpt.json files under a folder such as ":/accounts/reports"). The program writes a
// shipped template into the report folder when the folder has none of that name, so a user
// may adjust the file and keep it; a folder that cannot be written to still prints with the
// shipped template.
//
// A file that is exactly a template an earlier release shipped (the user never changed it) is
// replaced by this release's template, so a shop that upgrades gets the newer layout and
// queries; a file that matches no shipped version is the shop's own and is never touched.

#include "platform/report/ReportRequest.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>
#include <span>

namespace report {

// The shipped template <resourceFolder>/<base name>.rpt.json. Throws ReportError when the
// program has no template of that name.
ReportTemplate ShippedTemplate(const QString& resourceFolder, const QString& name);

// Writes the shipped template into the folder (empty: the program's report folder) unless a
// file of that name is there, or replaces the file there when it is an earlier shipped version
// left as it was; returns its path. `look`, when given, takes the look at the file that found it
// unchanged since it was last judged. Throws ReportError.
QString EnsureShippedTemplate(const QString& resourceFolder, const QString& name, const QString& folder = QString(),
                              std::optional<TemplateLook>* look = nullptr);

// A request for the shipped report: the file written when missing (a failure to write is
// left alone) and the shipped template as the fallback. Throws ReportError for a name the
// program does not ship.
Request ShippedRequest(const QString& resourceFolder, const QString& name);

// What a template is known by among the shipped versions: a digest of the template as this
// program writes it, its name left out (callers spell names in several cases). Two files that
// read as the same template have the same digest, whatever their spacing.
QByteArray TemplateDigest(ReportTemplate tpl);

// One template as a release shipped it.
struct ShippedVersion {
    const char* name;     // base name, any case
    const char* digest;   // TemplateDigest, hex
};

// Every version of every template the program has shipped, this release's included.
std::span<const ShippedVersion> ShippedVersions();

// Whether that digest is a version of the named template that the program shipped.
bool IsShippedVersion(const QString& name, const QByteArray& digest);

} // namespace report
