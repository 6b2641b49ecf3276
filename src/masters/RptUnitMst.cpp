/*
 * Gives the common small report window its title and size and one fixed report name, with no
 * document type or flag to set.
 */
#include "masters/RptUnitMst.h"

#include "masters/SmallMstReports.h"
#include "platform/ui/Form.h"

namespace masters {

RptUnitMst::RptUnitMst(QWidget* parent) : SmallMstReportWindow(parent)
{
    setObjectName(QStringLiteral("RptUnitMst"));
    setWindowTitle(QStringLiteral("Unit Master Report"));
    SetStartGeometry(1000, 1000, 5340, 3120);
}

QString RptUnitMst::ReportName() const
{
    return QString::fromLatin1(kUnitReportName);
}

} // namespace masters
