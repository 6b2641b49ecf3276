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

} // namespace report
