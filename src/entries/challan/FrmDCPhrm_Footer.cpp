// The challan window's boxes read into the document, the totals (the bill's rules on the
// challan's options) and the footer boxes: each amount typed as a rate or a value, the other
// following, by the footer mode of the box typed into last.

#include "entries/challan/FrmDCPhrm.h"

#include "entries/document/BillTotals.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace entries {

using docwin::ItemData;
using docwin::TagId;

namespace {

double DcNum(const QLineEdit* box)
{
    return db::Val(box->text());
}

QString DcAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

} // namespace

QLineEdit* FrmDCPhrm::ChargeBox(const char* name, int code)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAlignment(Qt::AlignRight);
    b->setMaximumWidth(90);
    charges_[b] = code;
    connect(b, &QLineEdit::textChanged, this, [this, code] { ChargeChanged(code); });
    // The free goods rate is not checked as it is left.
    footer_->Add(b, code, code != kChgFGRate);
    return b;
}

void FrmDCPhrm::ReadBoxes()
{
    SalesHeader& h = dc_.header;
    h.docId = kDocChallan;
    h.docPref = TxtDocPrefix->text();
    h.docNoEmpty = TxtDocNo->text().trimmed().isEmpty();
    h.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.dueDate = DTPDueDate->date();
    h.dueDays = int(db::Val(TxtDueDays->text()));
    h.cash = false;
    h.partyId = TagId(TxtParty);
    h.partyName = CmbParty->currentText();
    h.gdnId = TagId(CboGdn);
    h.costId = TagId(CboCost);
    h.orderNo = TxtOrderNo->text();
    h.orderDate = DTPOrderDate->date();
    h.dispThrough = TxtDispTrue->text();
    h.dispDocNo = TxtDispDocNo->text();
    h.dispDocDate = DTPDispDocDate->date();
    h.destination = TxtDestination->text();
    h.termsDelivery = TxtTermDelevary->text();
    h.remark = txtRmk->text();
    h.doctorName = LblDrName->text();
    ReadCharges();
}

void FrmDCPhrm::ReadCharges()
{
    SalesFooter& f = dc_.footer;
    for (const auto& [box, code] : charges_)
        f.Box(code) = DcNum(box);
    if (CboTax->currentIndex() < 0 && CboTax->count() > 0)
        CboTax->setCurrentIndex(0);
    f.taxType = ItemData(CboTax);
    f.freightType = CmbFrieghtType->currentIndex() + 1;
    f.freightVal = DcNum(TxtFrieghtValue);
}

void FrmDCPhrm::ShowTotals()
{
    const SalesFooter& f = dc_.footer;
    showing_ = true;
    for (const auto& [box, code] : charges_)
        if (DcNum(box) != f.Box(code) || box->text().isEmpty())
            box->setText(DcAmt(f.Box(code)));
    LblGross->setText(DcAmt(f.gross));
    LblNet->setText(DcAmt(f.net));
    LblRndNet->setText(DcAmt(f.rndNet));
    LblRound->setText(DcAmt(f.round));
    LblTotFG->setText(DcAmt(f.totFG));
    LblTotMRP->setText(f.hasLines ? lib::NumText(f.totMRP) : QString());
    LblNetPrft->setText(f.hasLines ? DcAmt(f.netPrft) : QString());
    showing_ = false;
}

void FrmDCPhrm::CalBillTot()
{
    ReadBoxes();
    const std::vector<lib::LibError> errors = entries::CalBillTot(dc_, opt_, [](double net) {
        const lib::AppState& s = App::state();
        return lib::RoundNetAmt(App::state().cnSystem, s.intNewId, net);
    });
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    ShowLines();
    ShowTotals();
}

// --- the footer boxes ----------------------------------------------------------------------------

void FrmDCPhrm::ChargeChanged(int code)
{
    if (showing_)
        return;
    // The base the box is a share of: the MRP total for the tax, the free goods total for the
    // free goods, else the gross.
    const QLabel* base = (code == kChgSTaxRate || code == kChgSTaxVal)  ? LblTotMRP
                         : (code == kChgFGRate || code == kChgFGVal) ? LblTotFG
                                                                      : LblGross;
    if (db::Val(base->text()) == 0)
        return;
    SalesFooter& f = dc_.footer;
    const double typed = DcNum(footer_->Box(code));
    if (f.stored[code] != typed && f.chgBox == code) {
        f.stored[code] = typed;
        CalBillTot();
    }
}

void FrmDCPhrm::ChargeLeft(int code)
{
    QLineEdit* box = footer_->Box(code);
    SalesFooter& f = dc_.footer;
    const double typed = DcNum(box);
    if (f.stored[code] != typed && f.chgBox == code) {
        f.stored[code] = typed;
        CalBillTot();
    }
    showing_ = true;
    box->setText(DcAmt(DcNum(box)));
    showing_ = false;
}

bool FrmDCPhrm::ChargeKey(int code, int keyAscii)
{
    if (keyAscii != 13)
        dc_.footer.chgBox = code;
    if (keyAscii == 127)
        return true;   // Delete sets the mode and deletes
    if ((code == kChgDiscRate || code == kChgDiscVal) && opt_.TaxInFooter() && ItemData(CboTax) == kTaxVATI)
        return false;
    if ((code == kChgDiscVal || code == kChgAOVal || code == kChgLOVal || code == kChgSTaxVal) &&
        db::Val(LblGross->text()) == 0)
        return false;
    if (code == kChgFGVal && db::Val(LblTotFG->text()) == 0)
        return false;
    return true;
}

lib::Result<> FrmDCPhrm::FooterCheck()
{
    CalBillTot();
    return FooterRefusal(dc_.footer.Box(kChgDiscRate), dc_.footer.net);
}

} // namespace entries
