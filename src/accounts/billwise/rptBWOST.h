#pragma once
// "Bill Wise Outstanding": one party's pending bills with interest, its bills with the
// documents that adjusted them, or a payment letter listing its pending bills.

#include "accounts/billwise/BillWiseReportFrame.h"

namespace billwise {

class rptBWOST : public BillWiseReportFrame {
    Q_OBJECT
public:
    explicit rptBWOST(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QRadioButton* optPend;
    QRadioButton* optAdj;
    QRadioButton* optPendLet;
    QRadioButton* optAll;
    QRadioButton* optSal;
    QRadioButton* optPur;
    QCheckBox* chkInt;
    QLineEdit* txtIntRate;

protected:
    lib::Result<> CheckRun() override;
    std::optional<WorkFill> Fill() override;
    QString TemplateName() const override;
    QString NothingFoundText() const override;
    void AddToRequest(report::Request& rq) override;
    QString FailureLabel() const override { return QStringLiteral("(Printing) "); }

private:
    // The run's criteria as the window shows them.
    PartyCriteria RunCriteria() const;
    // The two fills of the run: the pending bills (for the list and the letter) and the
    // adjusted bills.
    WorkFill FillPendBills();
    WorkFill ProsRptAd();
};

} // namespace billwise
