#include "masters/RptTermMst.h"

#include "masters/SmallMstReports.h"
#include "platform/ui/Form.h"

namespace masters {

RptTermMst::RptTermMst(QWidget* parent) : SmallMstReportWindow(parent)
{
    setObjectName(QStringLiteral("RptTermMst"));
    setWindowTitle(QStringLiteral("Term Master Report"));
    resize(ui::TwipsToPixels(5340), ui::TwipsToPixels(3120));
}

QString RptTermMst::ReportName() const
{
    return QString::fromLatin1(blnUserMaster ? kUserReportName : kTermReportName);
}

void RptTermMst::showEvent(QShowEvent* event)
{
    SmallMstReportWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        move(ui::TwipsToPixels(1000), ui::TwipsToPixels(1000));
    }
}

} // namespace masters
