#include "reports/stockledger/RptStockLedger.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "reports/stockledger/StockLedgerBuild.h"

#include <QVBoxLayout>

namespace stockledger {

RptStockLedger::RptStockLedger(QWidget* parent)
    : StockWindow("RptStockLedger", "Stock Ledger Report", "Printer", "StkLdgr.doc", parent)
{
    SetStartGeometry(3000, 1000, 7530, 5115);
    product = new ProductChoice(this, Criteria());
    txtPrdId = product->txtPrdId;
    cboProduct = product->cboProduct;
    cmdAdvSrchPrd = product->cmdAdvSrchPrd;
}

bool RptStockLedger::Checks()
{
    return product->Chosen(QStringLiteral("Message..")) && GodownChosen(QStringLiteral("Message..")) && DatesInYear() &&
           StartNotAfterEnd();
}

bool RptStockLedger::FillWorkTable()
{
    const QString label = QStringLiteral("(InsertStockRecords)");
    std::vector<LedgerRow> rows;
    const bool read = Read(label, [&] {
        lib::AppState& s = App::state();
        const std::optional<Product> p = ReadProduct(s.cnMaster, product->ProductId());
        if (!p)
            return;
        const RunNames names = RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId);
        rows = ProductLedger(lib::ReportYear(), Scope(), *p, names, false);
    });
    return read && ReplaceRun(label, [&](LedgerWriter& w) { WriteRows(w, rows); });
}

report::Request RptStockLedger::Register()
{
    return RunReport("RptStkLdgr");
}

} // namespace stockledger
