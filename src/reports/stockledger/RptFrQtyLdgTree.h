#pragma once
// "Free Qty Ledger Report": the free quantity (SPDet.Qty1) of the trade-document lines of
// every product of the ticked sub groups, received and given, with a running free balance
// from 0 at the start date; the list window "Free Qty Ledger" ("Screen"), the preview of the
// template RptStkLdgrTree with the heading "Free Quantity Ledger Report", or StkLdgr.doc.

#include "reports/stockledger/RptStkLdgrTree.h"

namespace stockledger {

class RptFrQtyLdgTree : public RptStkLdgrTree {
    Q_OBJECT
public:
    explicit RptFrQtyLdgTree(QWidget* parent = nullptr);

protected:
    report::Request Register() override;
    std::unique_ptr<LedgerCursor> ProductsCursor(std::vector<Product> products, const RunNames& names) override;
    bool ListPrints() const override { return false; }
    QString ListDateFormat() const override { return QStringLiteral("dd-MMM-yyyy"); }
};

} // namespace stockledger
