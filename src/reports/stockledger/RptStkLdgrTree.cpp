/*
 * Builds a stock ledger for the products of the ticked sub groups and shows it in a list window or
 * through a report template. FillWorkTable turns the ticks into products and hands them to the
 * virtual ProductsCursor, so a derived window can change the rows without repeating the run.
 */
#include "reports/stockledger/RptStkLdgrTree.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "platform/ui/ModalDialog.h"
#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockTree.h"

#include <QVBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>

namespace stockledger {

RptStkLdgrTree::RptStkLdgrTree(QWidget* parent)
    : RptStkLdgrTree({"RptStkLdgrTree", "Stock Ledger Report", "LVWStkLdg", "Ledger", "(InsertStockRecords)"}, parent)
{
}

// names_ keeps the bare pointers and not copies of the texts, so callers must pass strings that
// outlive the window, as string literals do.
RptStkLdgrTree::RptStkLdgrTree(const Names& names, QWidget* parent)
    : StockWindow(names.window, names.caption, "Print Preview", "StkLdgr.doc", parent), names_(names)
{
    SetStartGeometry(1100, 100, 10125, 6825);
    groups = new GroupTree(this, Criteria());
    TvwPrd = groups->TvwPrd;
    chSel = groups->chSel;
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        // A failing fill is reported here and not thrown on, so the window still opens.
        lib::ShowNamedInfoBox(QStringLiteral("(Populating)"), e);
    }
}

bool RptStkLdgrTree::Checks()
{
    return GodownChosen(QStringLiteral("Message")) && DatesInYear() && StartNotAfterEnd();
}

std::unique_ptr<LedgerCursor> RptStkLdgrTree::ProductsCursor(std::vector<Product> products, const RunNames& names)
{
    return TreeLedgerCursor(lib::ReportYear(), Scope(), std::move(products), names);
}

bool RptStkLdgrTree::FillWorkTable()
{
    // The ticks are read once before the run; the function refers to this local vector, which
    // lives until FillRun returns.
    const std::vector<std::int32_t> subGroups = groups->TickedSubGroups();
    return FillRun(QString::fromLatin1(names_.buildLabel), [this, &subGroups](const RunNames& names) {
        lib::AppState& s = App::state();
        return ProductsCursor(ProductsOfGroups(s.cnMaster, s.intNewId, subGroups), names);
    });
}

void RptStkLdgrTree::ShowList()
{
    LedgerList list(names_.list, names_.listCaption, ListPrints(), this);
    const QString format = ListDateFormat();
    // The list is fed before it is shown. ExecModal then blocks until the user closes it, and only
    // after that is the progress bar hidden.
    list.Feed(LedgerListHeading(DTPFrDt->date(), DTPToDt->date(), format, ChosenGodown(), CboGdn->currentText()), lSLID,
              format, QString::fromLatin1(names_.buildLabel));
    ui::ExecModal(list);
    PrgBar1->hide();
}

report::Request RptStkLdgrTree::Register()
{
    return RunReport("RptStkLdgrTree");
}

} // namespace stockledger
