#pragma once
// "Stock Ledger Ratewise FIFO": the stock ledger of one product with, after every movement,
// the stock on hand in lots by rate (receipts add to the lot of their rate or open one at the
// end, issues take from the oldest lots first, a shortfall leaves a negative lot), through the
// template RptStkLdgrRate to the screen, a printer or the fixed file StkLdgrRate.doc.

#include "reports/stockledger/StockWindow.h"

namespace stockledger {

class RptStkLdgRate : public StockWindow {
    Q_OBJECT
public:
    explicit RptStkLdgRate(QWidget* parent = nullptr);

    ProductChoice* product;
    QLineEdit* txtPrdId;
    QComboBox* cboProduct;
    QPushButton* cmdAdvSrchPrd;
    bool txtPrdId_Validate() { return product->txtPrdId_Validate(); }
    bool cboProduct_Validate() { return product->cboProduct_Validate(); }
    void cmdAdvSrchPrd_Click() { product->cmdAdvSrchPrd_Click(); }

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
};

} // namespace stockledger
