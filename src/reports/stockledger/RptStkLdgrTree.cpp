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
        lib::ShowNamedInfoBox(QStringLiteral("(Populating)"), e);
    }
}

bool RptStkLdgrTree::Checks()
{
    return GodownChosen(QStringLiteral("Message")) && DatesInYear() && StartNotAfterEnd();
}

std::vector<LedgerRow> RptStkLdgrTree::ProductRows(const Product& p, const RunNames& names)
{
    return ProductLedger(lib::ReportYear(), Scope(), p, names, true);
}

bool RptStkLdgrTree::FillWorkTable()
{
    return BuildProducts(groups->TickedSubGroups(), QString::fromLatin1(names_.buildLabel),
                         [this](const Product& p, const RunNames& names) { return ProductRows(p, names); });
}

void RptStkLdgrTree::ShowList()
{
    LedgerList list(names_.list, names_.listCaption, ListPrints(), this);
    const QString format = ListDateFormat();
    try {
        list.Show(LedgerListHeading(DTPFrDt->date(), DTPToDt->date(), format, ChosenGodown(), CboGdn->currentText()),
                  LedgerListRows(App::state().cnDataWork, lSLID, format));
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), e);
    }
    ui::ExecModal(list);
    PrgBar1->hide();
}

report::Request RptStkLdgrTree::Register()
{
    return RunReport("RptStkLdgrTree");
}

} // namespace stockledger
