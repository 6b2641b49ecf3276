/*
 * Runs the rate-wise ledger of a single product: ProductRunChecks guards the run, FillProductRun
 * is given a function that makes the FIFO cursor for the product, and Register names the template.
 */
#include "reports/stockledger/RptStkLdgRate.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "reports/stockledger/StockLedgerBuild.h"

#include <QVBoxLayout>

namespace stockledger {

RptStkLdgRate::RptStkLdgRate(QWidget* parent)
    : ProductStockWindow("RptStkLdgRate", "Stock Ledger Ratewise FIFO", "Printer", "StkLdgrRate.doc", parent)
{
    SetPeriodCaptions(QStringLiteral("Start Date :"), QStringLiteral("As On Date :"));
}

bool RptStkLdgRate::Checks()
{
    return ProductRunChecks(QStringLiteral("Billing.."));
}

bool RptStkLdgRate::FillWorkTable()
{
    // The function captures the window and reads Scope() when it is called, so the window must
    // exist until FillProductRun has finished with it.
    return FillProductRun(QStringLiteral("(InsertStockRecord)"), [this](const Product& p, const RunNames& names) {
        return FifoLedgerCursor(lib::ReportYear(), Scope(), p, names);
    });
}

report::Request RptStkLdgRate::Register()
{
    return RunReport("RptStkLdgrRate");
}

} // namespace stockledger
