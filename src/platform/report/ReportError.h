#pragma once
// The one error every report call raises: a missing or unreadable template, a query that
// fails, a filter naming a field the report does not have, an output that cannot be
// written. Its text is fit to show in a box as it stands.

#include <QString>
#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The template file of a report is not there, and the report has no template to fall back on.
class MissingTemplateError : public ReportError {
public:
    explicit MissingTemplateError(const QString& path);
    const QString& path() const { return path_; }   // the file looked for

private:
    QString path_;
};

} // namespace report
