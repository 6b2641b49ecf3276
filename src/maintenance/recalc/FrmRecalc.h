#pragma once
// "Recalculate Utility": recomputes the documents of the ticked classes and the Patti
// vouchers of the open year (Recalc.h), class by class, with their progress shown.

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

namespace maintenance {

struct RecalcClass;

class FrmRecalc : public ui::Form {
    Q_OBJECT
public:
    explicit FrmRecalc(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QCheckBox* ChkSales;
    QCheckBox* ChkSalRet;
    QCheckBox* ChkPur;
    QCheckBox* chkSalEx;
    QCheckBox* chkSalExTrd;
    QCheckBox* ChkPurExc;
    QCheckBox* ChkPurRet;
    QCheckBox* chkPatti;
    QCheckBox* ChkDc;
    QCheckBox* ChkGRN;
    QPushButton* CmdReCalc;
    QPushButton* cmdClose;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;

    void CmdReCalc_Click();

private:
    void InitRecalcForm();
    // Runs one ticked class; false when the command ends here (a failure).
    bool RunClass(QCheckBox* box, const RecalcClass& cls);
    // The question after the Sales and Sale Return steps; false: the command ends.
    bool AskContinue();
    void Progress(int bar, int value, int maximum);

    bool blnDone = false;
};

} // namespace maintenance
