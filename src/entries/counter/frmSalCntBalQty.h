#pragma once
// "Quantity of Selected Product" for the counter: the batches of a product with what is free
// for the counter (CounterChooser.h). "&Ok" puts the selected batch on the counter line (boxes
// as the choice gives them; the dialog stays when the choice says so); "&Cancel" leaves the
// line without a batch.

#include "entries/counter/CounterChooser.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace entries::counter {

class frmSalCntBalQty : public QDialog {
    Q_OBJECT
public:
    // The lines and the current one the choice is written into.
    frmSalCntBalQty(std::vector<TicketLine>& lines, int current, const QDate& counterDate, int taxBase,
                    QWidget* parent = nullptr);

    void showPhrmQty(std::int32_t prdId, std::int32_t exceptDetId);
    void cmdOk_Click();
    void cmdCancel_Click();

    bool chosen = false;
    QLabel* lblPrdName;
    QLabel* LblUnit;
    QTreeWidget* lvwClrQty;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void reject() override;

private:
    std::vector<TicketLine>& lines_;
    int current_;
    QDate date_;
    int taxBase_;
    CounterListing listing_;
};

} // namespace entries::counter
