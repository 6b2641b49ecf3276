#pragma once
// "Transfer Stock Next Year": completes the batch rows of the open year's documents, then
// carries every batch's closing stock per godown into the year that follows it.

#include "platform/ui/Form.h"
#include "yearend/CarryControls.h"

class QLabel;
class QPushButton;

namespace yearend {

class frmStkNxtYr : public ui::Form {
    Q_OBJECT
public:
    explicit frmStkNxtYr(QWidget* parent = nullptr);

    RateOptions rates;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    QProgressBar* PrgBar;
    QLabel* lblUpBal;
    QLabel* lblMessage;

    // The completion and the carry; false when the lookup or a step stopped.
    bool cmdUpdate_Click();
    // A batch carry left unfinished: said in a box and finished with the rate it was started
    // with (done by itself once the window is first shown). False when a step stopped.
    bool FinishUnfinished();

private:
    bool carry(const NextYear& next, const CarryRun& run);
    bool running_ = false;
};

} // namespace yearend
