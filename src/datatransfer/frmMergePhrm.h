#pragma once
// "Merge" (frmMergePhrm) and "Import Data From Tarvelo 1.0" (FrmImp10To11): one window, its
// differences as data (TransferVariant). The user gives the source folder, picks a company
// and year in "Select Company", ticks what to copy and presses "&Ok"; the run (TransferRun.h)
// copies, writes the log and the window closes.

#include "datatransfer/TransferRun.h"
#include "platform/ui/Form.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace datatransfer {

class frmMergePhrm : public ui::Form {
    Q_OBJECT
public:
    explicit frmMergePhrm(TransferVariant variant = TransferVariant::Merge, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Dir1;
    QPushButton* cmdBrowse;
    QPushButton* CmdSelComp;
    QLabel* lblComp;
    QLabel* lblCompName;
    QGroupBox* Frame1;
    QCheckBox* ChMaster;
    QCheckBox* ChTrans;
    std::array<QCheckBox*, kDocSteps> docBoxes{};   // ChDC ... ChCr, in the run's order
    QLabel* Picture1;
    QProgressBar* PrgBar1;
    QProgressBar* PrgBar2;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

    void CmdSelComp_Click();
    void ChTrans_Click();
    void CmdOk_Click();

    const TransferSource& source() const { return source_; }

private:
    TransferVariant variant_;
    TransferSource source_;
    void setRunning(bool running);
};

} // namespace datatransfer
