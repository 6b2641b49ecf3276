#pragma once
// "Stock Ledger Ratewise FIFO": the stock ledger of one product with, after every movement,
// the stock on hand in lots by rate (receipts add to the lot of their rate or open one at the
// end, issues take from the oldest lots first, a shortfall leaves a negative lot), through the
// template RptStkLdgrRate to the screen, a printer or the fixed file StkLdgrRate.doc.

#include "reports/stockledger/StockWindow.h"

namespace stockledger {

class RptStkLdgRate : public ProductStockWindow {
    Q_OBJECT
public:
    explicit RptStkLdgRate(QWidget* parent = nullptr);

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
};

} // namespace stockledger
