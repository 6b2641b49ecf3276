#include "reports/stockledger/RptStkLdgRate.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "reports/stockledger/StockLedgerBuild.h"

#include <QVBoxLayout>

namespace stockledger {

RptStkLdgRate::RptStkLdgRate(QWidget* parent)
    : StockWindow("RptStkLdgRate", "Stock Ledger Ratewise FIFO", "Printer", "StkLdgrRate.doc", parent)
{
    SetStartGeometry(3000, 1000, 7530, 5115);
    SetPeriodCaptions(QStringLiteral("Start Date :"), QStringLiteral("As On Date :"));
    product = new ProductChoice(this, Criteria());
    txtPrdId = product->txtPrdId;
    cboProduct = product->cboProduct;
    cmdAdvSrchPrd = product->cmdAdvSrchPrd;
}

bool RptStkLdgRate::Checks()
{
    return product->Chosen(QStringLiteral("Billing..")) && GodownChosen(QStringLiteral("Message..")) && DatesInYear() &&
           StartNotAfterEnd();
}

bool RptStkLdgRate::FillWorkTable()
{
    const QString label = QStringLiteral("(InsertStockRecord)");
    std::vector<FifoRow> rows;
    const bool read = Read(label, [&] {
        lib::AppState& s = App::state();
        const std::optional<Product> p = ReadProduct(s.cnMaster, product->ProductId());
        if (!p)
            return;
        const RunNames names = RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId);
        rows = FifoLedger(lib::ReportYear(), Scope(), *p, names);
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
