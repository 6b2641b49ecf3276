#include "platform/report/ReportError.h"

namespace report {

ReportError::ReportError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

} // namespace report
