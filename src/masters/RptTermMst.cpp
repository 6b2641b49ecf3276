/*
 * Gives the common small report window its title and size, and picks the user or the term report
 * by a flag read when the name is asked for.
 */
#include "masters/RptTermMst.h"

#include "masters/SmallMstReports.h"
#include "platform/ui/Form.h"

namespace masters {

RptTermMst::RptTermMst(QWidget* parent) : SmallMstReportWindow(parent)
{
    setObjectName(QStringLiteral("RptTermMst"));
    setWindowTitle(QStringLiteral("Term Master Report"));
    SetStartGeometry(1000, 1000, 5340, 3120);
}

QString RptTermMst::ReportName() const
{
    return QString::fromLatin1(blnUserMaster ? kUserReportName : kTermReportName);
}

} // namespace masters
