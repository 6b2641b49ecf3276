#pragma once
// "Bill Wise Aging Analysis": one party's pending bills of one side, spread over four periods
// whose limits the user sets in days.

#include "accounts/billwise/BillWiseReportFrame.h"

namespace billwise {

class rptBWAgin : public BillWiseReportFrame {
    Q_OBJECT
public:
    explicit rptBWAgin(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QRadioButton* optRec;
    QRadioButton* optPay;
    QLineEdit* txtAge1;
    QLineEdit* txtAge2;
    QLineEdit* txtAge3;

    // The check of the limits ("FormValid"): its box and false when refused.
    bool FormValid();

protected:
    lib::Result<> CheckRun() override;
    std::optional<WorkFill> Fill() override;
    QString TemplateName() const override { return QStringLiteral("rptBillWisAge"); }
    void AddToRequest(report::Request& rq) override;
    QString FailureLabel() const override { return QStringLiteral("(Ok Click) "); }
};

} // namespace billwise
