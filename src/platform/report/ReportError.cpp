#include "platform/report/ReportError.h"

namespace report {

ReportError::ReportError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

MissingTemplateError::MissingTemplateError(const QString& path)
    : ReportError(QStringLiteral("The report template %1 is missing.").arg(path)), path_(path)
{
}

} // namespace report
