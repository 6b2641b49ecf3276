#pragma once
// "Bill Wise Outstanding Detail Report": one party's bills with the documents that adjusted
// them, up to an as-on date, read by the template straight from the bill-wise tables.

#include "accounts/billwise/BillWiseReportFrame.h"

namespace billwise {

class RptBWDetl : public BillWiseReportFrame {
    Q_OBJECT
public:
    explicit RptBWDetl(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

protected:
    lib::Result<> CheckRun() override;
    std::optional<WorkFill> Fill() override { return std::nullopt; }
    QString TemplateName() const override { return QStringLiteral("RptAgAAdj"); }
    void AddToRequest(report::Request& rq) override;
    QString FailureLabel() const override { return QStringLiteral("(Reporting) "); }
};

} // namespace billwise
