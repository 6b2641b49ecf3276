#pragma once
// The location master report window: prints the master list the hand-over document type
// names when Ok is pressed (2 godowns, 4 cost centres, 5 areas; 1 locations, 3 stores).

#include "masters/SmallMstReportWindow.h"

namespace masters {

class RptLocMst : public SmallMstReportWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
public:
    explicit RptLocMst(QWidget* parent = nullptr);

    int intDocId = 0;   // the master listed: 2 godowns, 4 cost centres, 5 areas

    QPushButton* CmdFile;   // enabled while File is chosen

    void CmdFile_Click();

protected:
    QString ReportName() const override;
};

} // namespace masters
