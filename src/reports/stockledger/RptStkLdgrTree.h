#pragma once
// "Stock Ledger Report" of the ticked product groups: the ledger of every product of the
// ticked sub groups, with the group names and the unit on every row, shown in the list window
// "Ledger" ("Screen"), in the preview of the template RptStkLdgrTree ("Print Preview") or in
// the fixed file StkLdgr.doc ("File"). The free-quantity ledger is the same window over the
// free quantities (RptFrQtyLdgTree.h).

#include "reports/stockledger/StockLedgerBuild.h"
#include "reports/stockledger/StockWindow.h"

#include <memory>
#include <vector>

class QCheckBox;
class QTreeWidget;

namespace stockledger {

class GroupTree;

class RptStkLdgrTree : public StockWindow {
    Q_OBJECT
public:
    explicit RptStkLdgrTree(QWidget* parent = nullptr);

    GroupTree* groups;
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;

protected:
    // The window and its list window by name and caption.
    struct Names {
        const char* window;
        const char* caption;
        const char* list;
        const char* listCaption;
        const char* buildLabel;
    };
    RptStkLdgrTree(const Names& names, QWidget* parent);

    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;
    bool ShowsList() const override { return true; }
    void ShowList() override;

    // The run over the products of the ticked sub groups (TreeLedgerCursor).
    virtual std::unique_ptr<LedgerCursor> ProductsCursor(std::vector<Product> products, const RunNames& names);
    // The list window's look: printable (the stock ledger) or not, its dates' format.
    virtual bool ListPrints() const { return true; }
    virtual QString ListDateFormat() const { return QStringLiteral("dd/MM/yyyy"); }

private:
    Names names_;
};

} // namespace stockledger
