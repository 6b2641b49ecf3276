#pragma once
// "Reprocess Entries": rebuilds the vouchers, links and bill-wise rows of the pharma sales
// invoices and purchases of a period, and the batch movements of the year (Reprocess.h).

#include "platform/ui/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace maintenance {

struct ReprocRequest;

class frmReproc : public ui::Form {
    Q_OBJECT
public:
    explicit frmReproc(QWidget* parent = nullptr);

    QLabel* Label1;
    QDateEdit* DTPFrDt;
    QLabel* Label2;
    QDateEdit* DTPToDt;
    QGroupBox* Frame1;
    QCheckBox* chkCounter;
    QCheckBox* chkSalPhrm;
    QCheckBox* chkSalStd;
    QCheckBox* ChkPurRet;
    QCheckBox* chkPurPhrm;
    QCheckBox* chkRepBatch;
    QPushButton* cmdReset;
    QPushButton* cmdProc;
    QPushButton* cmdClose;
    QProgressBar* pg;
    QLabel* lblInfo;

    void cmdReset_Click();
    void cmdProc_Click();

private:
    void Form_Load();
    ReprocRequest Request() const;
    void Progress(int value, int maximum);
    void RunBatchStock();
};

} // namespace maintenance
