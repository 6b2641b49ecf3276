/*
 * Runs the plain stock ledger of a single product. FillProductRun receives a function that makes
 * the cursor from the report year, the scope, the product and the run names, and Register names
 * the template that prints the rows.
 */
#include "reports/stockledger/RptStockLedger.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "reports/stockledger/StockLedgerBuild.h"

#include <QVBoxLayout>

namespace stockledger {

RptStockLedger::RptStockLedger(QWidget* parent)
    : ProductStockWindow("RptStockLedger", "Stock Ledger Report", "Printer", "StkLdgr.doc", parent)
{
}

bool RptStockLedger::Checks()
{
    return ProductRunChecks(QStringLiteral("Message.."));
}

bool RptStockLedger::FillWorkTable()
{
    return FillProductRun(QStringLiteral("(InsertStockRecords)"), [this](const Product& p, const RunNames& names) {
        return ProductLedgerCursor(lib::ReportYear(), Scope(), p, names, false);
    });
}

report::Request RptStockLedger::Register()
{
    return RunReport("RptStkLdgr");
}

} // namespace stockledger
