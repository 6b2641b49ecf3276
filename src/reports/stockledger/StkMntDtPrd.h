#pragma once
// "Stock Ledger" (rptStkMntDtPrd): the date-wise stock movement of the ticked products, for
// all godowns or one, in the base, second or third unit. "File" writes the text pages to
// StkLdgr.txt in the program folder (the window has no file name box).
//
// "Report View" (RptStkLog): the stock log of the open company.

#include "reports/stockledger/BatchWindows.h"
#include "reports/stockledger/StkMntRuns.h"

class QTreeWidget;

namespace stockledger {

class rptStkMntDtPrd : public BatchRunWindow {
    Q_OBJECT
public:
    explicit rptStkMntDtPrd(QWidget* parent = nullptr);
    // DTPFrDt is the start date, DTPToDt the end date.
    QRadioButton* OptGdnAll;
    QRadioButton* OptGdnSel;
    QComboBox* CboGdn;
    QComboBox* CboUnit;
    QCheckBox* chkSelAll;
    QTreeWidget* lvwProducts;

    MovementChoice Choice() const;
    // Leaving the godown combo: the id of the name typed, or "Godown name not found in the
    // master.".
    bool CboGdn_Validate();
    // The file the "File" choice writes.
    static QString TextFile();

protected:
    bool PeriodChecks() override;
    bool OwnChecks() override;
    report::Request Register() override;
    std::optional<bool> PrintOtherwise() override;

private:
    std::int32_t gdnId_ = 0;
};

class RptStkLog : public trade::RegisterWindow {
    Q_OBJECT
public:
    explicit RptStkLog(QWidget* parent = nullptr);

protected:
    bool PeriodChecks() override { return true; }
    report::Request Register() override;
};

} // namespace stockledger
