#include "masters/RptUnitMst.h"

#include "masters/SmallMstReports.h"
#include "platform/ui/Form.h"

namespace masters {

RptUnitMst::RptUnitMst(QWidget* parent) : SmallMstReportWindow(parent)
{
    setObjectName(QStringLiteral("RptUnitMst"));
    setWindowTitle(QStringLiteral("Unit Master Report"));
    resize(ui::TwipsToPixels(5340), ui::TwipsToPixels(3120));
}

QString RptUnitMst::ReportName() const
{
    return QString::fromLatin1(kUnitReportName);
}

void RptUnitMst::showEvent(QShowEvent* event)
{
    SmallMstReportWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        move(ui::TwipsToPixels(1000), ui::TwipsToPixels(1000));
    }
}

} // namespace masters
