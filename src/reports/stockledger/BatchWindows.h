#pragma once
// The batch report windows on the register window frame: "Product Wise Stock Report" (the
// batch-wise stock summary, RptPhrmStk) and "Product Wise Stock Ledger Report" (the batch
// ledger, RptPhrmStkLedg). Both choose their batches the same way (all products or one, a
// batch number and, with it, an expiry date) and keep the rows of their last run in
// DataWork.mdb under their run key until the next run or the window closes.

#include "reports/stockledger/BatchRuns.h"
#include "reports/trade/RegisterWindow.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace stockledger {

// A window whose run writes work rows under a run key, deleted at its next run and when it
// closes.
class BatchRunWindow : public trade::RegisterWindow {
    Q_OBJECT
public:
    ~BatchRunWindow() override;
    std::int64_t RunKey() const { return runKey_; }

protected:
    using DropRun = void (*)(db::Connection& dataWork, std::int64_t key);
    BatchRunWindow(const char* name, const char* caption, DropRun drop, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    // The scope of the open company and year; location as the window's Part of the run reads it.
    static BatchScope Scope(bool withLocation);
    std::int64_t runKey_ = 0;

private:
    void Drop();
    DropRun drop_;
};

// The batch criteria: "Product" with "All" / "Selected" and the product combo (its id in the
// Tag), the batch number, the expiry date with its check box, "Show Product with &zero stock".
class BatchCriteria : public QWidget {
    Q_OBJECT
public:
    explicit BatchCriteria(QWidget* parent);
    QRadioButton* OptAll;
    QRadioButton* OptSelected;
    QComboBox* CmbSelected;
    QLineEdit* txtSrNo;
    QCheckBox* chkExpiry;     // the expiry picker's check box: clear, no expiry condition
    QDateEdit* DTPDate;
    QCheckBox* ChZeroStk;

    std::int32_t ProductId() const;
    BatchChoice Choice() const;
    // "Please select the product name." and "Enter <batch caption> of the Product."; false
    // (box shown, focus moved) when one fails.
    bool Checks();
    // Leaving the product combo: the Tag of the name typed, or "Product Name does not found".
    bool CmbSelected_Validate();
};

class RptPhrmStk : public BatchRunWindow {
    Q_OBJECT
public:
    explicit RptPhrmStk(QWidget* parent = nullptr);
    // DTPFrDt is the from-date, DTPToDt the stock as-on date (shown with "&Detail" only).
    BatchCriteria* criteria;
    QComboBox* CboGdn;
    QComboBox* CboUnit;
    QRadioButton* optDetail;
    QRadioButton* optShort;
    QRadioButton* OptWValue;
    QRadioButton* OptValue;

    SummaryChoice Choice() const;

protected:
    bool PeriodChecks() override;
    bool OwnChecks() override;
    report::Request Register() override;
};

class RptPhrmStkLedg : public BatchRunWindow {
    Q_OBJECT
public:
    explicit RptPhrmStkLedg(QWidget* parent = nullptr);
    BatchCriteria* criteria;

    LedgerChoice Choice() const;

protected:
    bool PeriodChecks() override;
    bool OwnChecks() override;
    report::Request Register() override;
};

} // namespace stockledger
