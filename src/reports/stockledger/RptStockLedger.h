#pragma once
// "Stock Ledger Report": the stock ledger of one product over a period (opening, every receipt
// and issue with its document, party, rate and running balance), in the product's base,
// second or third unit, for all godowns or one, through the template RptStkLdgr to the
// screen, a printer or the fixed file StkLdgr.doc.

#include "reports/stockledger/StockWindow.h"

namespace stockledger {

class RptStockLedger : public ProductStockWindow {
    Q_OBJECT
public:
    explicit RptStockLedger(QWidget* parent = nullptr);

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
};

} // namespace stockledger
