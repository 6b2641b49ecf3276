#pragma once
// The expiry windows: "Medicine Expiry Report" with its ageing buckets (RptMedExp) and the
// expiry within a month or a range of months (RptMedExp1). Neither has a period: the as-on
// date is not bound to the financial year. A picker that may be left empty has a check box
// beside it (clear: no date).

#include "reports/stockledger/BatchWindows.h"
#include "reports/stockledger/ExpiryRuns.h"

class QLabel;

namespace stockledger {

class RptMedExp : public BatchRunWindow {
    Q_OBJECT
public:
    explicit RptMedExp(QWidget* parent = nullptr);
    QRadioButton* OptExpry;
    QRadioButton* OptExpd;
    QDateEdit* DTPDate;
    QLineEdit* txtAge1;
    QLineEdit* txtAge2;
    QLineEdit* txtAge3;
    QLabel* LblCnd[4];

    AgeingChoice Choice() const;

protected:
    bool PeriodChecks() override { return true; }
    bool OwnChecks() override;
    report::Request Register() override;

private:
    void SetConditionLabels();
};

class RptMedExp1 : public BatchRunWindow {
    Q_OBJECT
public:
    explicit RptMedExp1(QWidget* parent = nullptr);
    QRadioButton* OptOnDt;
    QDateEdit* DTPDate;
    QRadioButton* OptInRng;
    QCheckBox* chkEx1;
    QDateEdit* dtpEx1;
    QCheckBox* chkEx2;
    QDateEdit* dtpEx2;

    RangeChoice Choice() const;

protected:
    bool PeriodChecks() override { return true; }
    bool OwnChecks() override;
    report::Request Register() override;

private:
    void FollowOption();
};

} // namespace stockledger
