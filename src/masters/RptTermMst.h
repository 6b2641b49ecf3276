#pragma once
// The term master report window; the user list opens it to print the users instead.

#include "masters/SmallMstReportWindow.h"

namespace masters {

class RptTermMst : public SmallMstReportWindow {
    Q_OBJECT
    // Set by the user list: the window prints the company's users.
    Q_PROPERTY(bool blnUserMaster MEMBER blnUserMaster)
public:
    explicit RptTermMst(QWidget* parent = nullptr);

    bool blnUserMaster = false;

protected:
    QString ReportName() const override;
};

} // namespace masters
