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
    const QString label = QStringLiteral("(InsertStockRecords)");
    std::vector<LedgerRow> rows;
    const bool read = ReadProductRun(label, [&](const Product& p, const RunNames& names) {
        rows = ProductLedger(lib::ReportYear(), Scope(), p, names, false);
    });
    return read && ReplaceRun(label, [&](LedgerWriter& w) { WriteRows(w, rows); });
}

report::Request RptStockLedger::Register()
{
    return RunReport("RptStkLdgr");
}

} // namespace stockledger
