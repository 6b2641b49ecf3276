#pragma once
// "Party Wise Stock Ledger Report": what one party's stock documents moved, product by
// product, with the party's own opening quantity (its documents before the start date), the
// lines and a running balance, in a chosen unit and godown, through the template
// RptStkLdgrPrty to the screen, a printer or the fixed file RptStkLdgrPrty.txt.

#include "reports/stockledger/StockWindow.h"

namespace stockledger {

class RptStkLdgParty : public StockWindow {
    Q_OBJECT
public:
    explicit RptStkLdgParty(QWidget* parent = nullptr);

    QLineEdit* TxtParty;
    QComboBox* CmbParty;
    QGroupBox* fraPrd;
    QRadioButton* OptPrdAll;   // OptPrd(0)
    QRadioButton* OptPrdSel;   // OptPrd(1)
    QComboBox* cboProduct;
    QLineEdit* txtPrdId;       // the product's code; its "Tag" the product id
    QPushButton* cmdAdvSrchPrd;

    // The party by its code: an unknown code, or an account outside the party groups (whose
    // choice is then cleared), gives "There is no party with this code." and keeps the focus.
    bool TxtParty_Validate();
    // The party by its name: "There is no party with this name." keeps the focus and the
    // party chosen before.
    bool CmbParty_Validate();
    bool cboProduct_Validate();
    void cmdAdvSrchPrd_Click();
    std::int32_t PartyId() const { return partyId_; }

protected:
    bool Checks() override;
    bool FillWorkTable() override;
    report::Request Register() override;

private:
    std::int32_t partyId_ = 0;
};

} // namespace stockledger
