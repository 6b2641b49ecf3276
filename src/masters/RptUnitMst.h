#pragma once
// The unit master report window: the units of the company's master file.

#include "masters/SmallMstReportWindow.h"

namespace masters {

class RptUnitMst : public SmallMstReportWindow {
    Q_OBJECT
public:
    explicit RptUnitMst(QWidget* parent = nullptr);

protected:
    QString ReportName() const override;
};

} // namespace masters
