#pragma once
// "Report of Opening Balance": prints the opening balances of the company year through the
// template RptOpBal, to the screen, a printer or a file.

#include "lib/ReportOutputWindow.h"

namespace billwise {

class RptOpBal : public lib::ReportOutputWindow {
    Q_OBJECT
public:
    explicit RptOpBal(QWidget* parent = nullptr);

protected:
    std::optional<report::Request> ReportRequest() override;
    QString FailureLabel() const override { return QStringLiteral("(Ok Click) "); }
};

} // namespace billwise
