/*
 * Adapts the tree ledger window to free quantities: it passes its own names to the base
 * constructor, supplies a different cursor over the same products and sets two formulas. The
 * checks, the group tree and the work-table run are inherited from RptStkLdgrTree.
 */
#include "reports/stockledger/RptFrQtyLdgTree.h"

#include "lib/ReportConnections.h"
#include "reports/stockledger/StockLedgerBuild.h"

namespace stockledger {

RptFrQtyLdgTree::RptFrQtyLdgTree(QWidget* parent)
    : RptStkLdgrTree({"RptFrQtyLdgTree", "Free Qty Ledger Report", "LVWFrQtyLdg", "Free Qty Ledger",
                      "(InsertStockRecord)"},
                     parent)
{
    SetStartGeometry(1100, 100, 10125, 6825);
}

std::unique_ptr<LedgerCursor> RptFrQtyLdgTree::ProductsCursor(std::vector<Product> products, const RunNames& names)
{
    return FreeQtyTreeCursor(lib::ReportYear(), Scope(), std::move(products), names);
}

report::Request RptFrQtyLdgTree::Register()
{
    report::Request rq = RunReport("RptStkLdgrTree");
    // The stock ledger prints through the same template, so the heading that tells this report
    // apart is set on the request here.
    rq.formulas.Set(QStringLiteral("DateValues"), DateValues(QStringLiteral("From Date : ")));
    rq.formulas.Set(QStringLiteral("RptHdng"), QStringLiteral("Free Quantity Ledger Report"));
    return rq;
}

} // namespace stockledger
