// The challan window's boxes read into the document and the totals (the bill's rules on the
// challan's options); the charge boxes at work are BillCharges'.

#include "entries/challan/FrmDCPhrm.h"

#include "entries/document/WindowSteps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace entries {

using docwin::ItemData;

void FrmDCPhrm::ReadBoxes()
{
    SalesHeader& h = dc_.header;
    ReadHeaderBoxes(h);
    h.docId = kDocChallan;
    h.cash = false;
    h.doctorName = LblDrName->text();
    ReadCharges();
}

void FrmDCPhrm::ReadCharges()
{
    charges_->Read();
    SalesFooter& f = dc_.footer;
    if (CboTax->currentIndex() < 0 && CboTax->count() > 0)
        CboTax->setCurrentIndex(0);
    f.taxType = ItemData(CboTax);
    f.freightType = CmbFrieghtType->currentIndex() + 1;
    f.freightVal = db::Val(TxtFrieghtValue->text());
}

void FrmDCPhrm::ShowTotals()
{
    charges_->Show();
}

void FrmDCPhrm::CalBillTot()
{
    ReadBoxes();
    charges_->Total();
    ShowLines();
    ShowTotals();
}

} // namespace entries
