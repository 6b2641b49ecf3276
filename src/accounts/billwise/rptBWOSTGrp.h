#pragma once
// "Bill Wise Outstanding Group": the pending bills of every party of an account group,
// receivable, payable or both.

#include "accounts/billwise/BillWiseReportFrame.h"

namespace billwise {

class rptBWOSTGrp : public BillWiseReportFrame {
    Q_OBJECT
public:
    explicit rptBWOSTGrp(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QRadioButton* optRec;
    QRadioButton* optPay;
    QRadioButton* OptRecPay;
    QRadioButton* optSalPur;
    QRadioButton* optAll;

protected:
    std::optional<WorkFill> Fill() override;
    QString TemplateName() const override { return QStringLiteral("rptBillWisGrp"); }
    QString AccountTitle() const override;
    QString FailureLabel() const override { return QStringLiteral("(Printing) "); }
};

} // namespace billwise
