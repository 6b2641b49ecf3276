#pragma once
// The master report window of products and accounts: the output (screen, printer or file)
// is chosen, and Ok prints the report its document type (intDocId) names when Ok is
// pressed: 1 the account master report, 2 the product master report.

#include "lib/ReportOutputWindow.h"

namespace masters {

class RptPrdMst : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
public:
    explicit RptPrdMst(QWidget* parent = nullptr);

    int intDocId = 2;   // 1 the account master report, 2 the product master report

protected:
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    QString FailureLabel() const override;
};

} // namespace masters
