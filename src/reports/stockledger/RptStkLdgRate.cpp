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
    const QString label = QStringLiteral("(InsertStockRecord)");
    std::vector<FifoRow> rows;
    const bool read = ReadProductRun(label, [&](const Product& p, const RunNames& names) {
        rows = FifoLedger(lib::ReportYear(), Scope(), p, names);
    });
    return read && ReplaceRun(label, [&](LedgerWriter& w) {
               Progress(0, int(rows.size()));
               int done = 0;
               for (const FifoRow& r : rows) {
                   w.AddLots(w.Add(r.row), r.lots);
                   Progress(++done);
               }
           });
}

report::Request RptStkLdgRate::Register()
{
    return RunReport("RptStkLdgrRate");
}

} // namespace stockledger
