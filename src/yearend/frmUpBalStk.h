#pragma once
// "Update Next Year Balances": carries the ticked figures of the open year into the year that
// follows it once more (account balances, stock of products without batches, unadjusted
// amounts), each step in its own transaction on the next year's file. Opened on a run of these
// steps that did not finish, it says so and finishes it.

#include "platform/ui/Form.h"
#include "yearend/CarryControls.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace yearend {

class frmUpBalStk : public ui::Form {
    Q_OBJECT
public:
    explicit frmUpBalStk(QWidget* parent = nullptr);

    QCheckBox* chActBal;
    QCheckBox* chPrdStk;
    QCheckBox* chAgA;
    RateOptions rates;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    QProgressBar* PrgBar;
    QLabel* lblMessage;

    // The ticked steps in order; false when the lookup or a step stopped.
    bool cmdUpdate_Click();
    // A run of these steps left unfinished: said in a box and finished with the choices it
    // was started with (done by itself once the window is first shown). False when a step
    // stopped.
    bool FinishUnfinished();

private:
    bool carry(const NextYear& next, const CarryRun& run);
    bool running_ = false;
};

} // namespace yearend
