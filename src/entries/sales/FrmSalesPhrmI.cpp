/*
 * Sets up the bill window and moves data between its controls and the document in bill_. Form_Load
 * runs once and in a fixed order, because the reset needs the options, the grid binding and the
 * lists that earlier steps prepare. CalBillTot copies the boxes into bill_, totals it and writes
 * the lines and totals back, so a value put only into bill_ is lost unless its box is filled
 * first. A pubSalCash of 1 selects the walk-in bill throughout, and showing_ marks the window's
 * own writes to its boxes.
 */
#include "entries/sales/FrmSalesPhrmI.h"

#include "entries/document/HeaderLookups.h"
#include "entries/document/BillTotals.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "lib/QAUtil01.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace entries {

namespace {

using docwin::ItemData;
using docwin::Step;
using docwin::TagId;

double Num(const QLineEdit* box)
{
    return db::Val(box->text());
}

} // namespace

// --- opening --------------------------------------------------------------------------------

void FrmSalesPhrmI::Form_Load()
{
    // A second call does nothing; running the steps again would wipe the bill on the window
    // through SetDefault.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Sales Bill\\Invoice"));
    EntryTexts texts;
    // The walk-in bill begins a new bill with an unknown number without asking.
    if (pubSalCash != 1)
        texts.addNew = QStringLiteral("Do you want to add new Sales bill?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.lastOfSeries = QStringLiteral("Last Bill of the series");
    texts.firstOfSeries = QStringLiteral("First Bill of the series");
    texts.emptyTitle = QStringLiteral("Search Bill");
    texts.cancelQuestion = QStringLiteral("Are you sure to cancel the bill? The lines typed will be lost.");
    entry_->SetDocument(intLocalDocId, std::move(texts));
    blnFirstAct = true;
    intCashActId = 0;
    MoveFrame(50, 0);
    bill_.header.docId = intLocalDocId;
    // The options come before the reset: SetDefault picks the visible tax and charge boxes by
    // opt_.iTaxPos, and SetWalkIn passes opt_ on to the clearing of the walk-in fields.
    ReadFormOpt();
    SetGridProp();
    PopLists();
    lib::ClearLockForm(this);
    SetDefault();
    SetHdrMaxLen();
    // The customisation rows of the wholesale bill serve both kinds.
    Step(QStringLiteral("Loading "), [&] { lib::ApplyFormDef(this, kDocWholesale); });
    // SetDefault has already applied the walk-in layout, but the customisation rows ran after it.
    // Applying it again gives it the last word on which fields and columns stay hidden.
    SetWalkIn();
    if (pubSalCash == 1) {
        entry_->New();
        ShowCashParty();
    }
    entry_->ShowCalled();
}

void FrmSalesPhrmI::ReadFormOpt()
{
    Step(QStringLiteral("Validating "), [&] {
        opt_ = ReadSalesOptions(pubSalCash);
        // A code other than 0, 9 or A leaves the label's text as it was.
        if (opt_.strRateSys == QLatin1String("0"))
            lblRateSys->setText(QStringLiteral("Pick rate from purchase"));
        else if (opt_.strRateSys == QLatin1String("9"))
            lblRateSys->setText(QStringLiteral("Pick rate from general rate definition"));
        else if (opt_.strRateSys == QLatin1String("A"))
            lblRateSys->setText(QStringLiteral("Pick rate from party's rate definition"));
        // This only informs, and the opening goes on. With iTaxPos at 0, SetDefault shows the
        // footer tax boxes (not 2) and hides the TxtFGRate and TxtFGVal pair (not 1).
        if (opt_.iTaxPos <= 0)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                           QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
    });
}

void FrmSalesPhrmI::PopLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        // Both lists are emptied first, so filling them again does not double their items. The
        // order of the freight items matters, because readCharges stores the position and not the
        // text.
        for (QComboBox* c : {CboTax, CmbFrieghtType})
            c->clear();
        for (const TaxTypeItem& t : kTaxTypes)
            lib::AddCboItem(CboTax, QString::fromLatin1(t.name), t.code);
        CboTax->setCurrentIndex(0);
        CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
        header_->PopLists();
        // The cash account: the last "Cash Account" in name order among the party accounts.
        for (auto rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId <> 13 and ActId <> 14 And "
                                "ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
                 {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            if (rs[1].toString().trimmed().compare(QLatin1String("Cash Account"), Qt::CaseInsensitive) == 0)
                intCashActId = int(rs[0].toInt());
    });
}

// Hides or shows a field together with its caption label; hiding the control alone would leave its
// label standing. A field without a caption is handled by the null test.
void FrmSalesPhrmI::setHidden(QWidget* control, bool hidden)
{
    control->setHidden(hidden);
    if (QLabel* cap = CaptionOf(control))
        cap->setHidden(hidden);
}

// Applies the layout of the bill kind. The wholesale branch only hides the patient frame, and the
// walk-in branch only hides fields and columns. Nothing here shows them again, so pubSalCash has
// to be settled before the window loads.
void FrmSalesPhrmI::SetWalkIn()
{
    Step(QStringLiteral("Set Default "), [&] {
        if (pubSalCash != 1) {
            fremDoctor->hide();
            return;
        }
        fremDoctor->show();
        for (QLabel* l : {lblDoctor, lblPatient, LblDrName, LblPatName})
            l->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 TxtDueDays, DTPDueDate, TxtDcNo, CmdDC, DTPDCDate, TxtDestination, CboArea, DTPDispDocDate, TxtDispTrue,
                 TxtSalCode, CboSalName, TxtOrderNo, DTPOrderDate, TxtDispDocNo, CboCost, CboGdn, TxtTermDelevary,
                 LblNetPrft, ChkUpStk, CmbFrieghtType, TxtFrieghtValue, LblTotFG, CboTax, TxtSTaxRate, TxtSTaxVal,
                 TxtFGRate, TxtFGVal, lblFGCaption})
            setHidden(w, true);
        for (SalCol c : {SalCol::FreeQty, SalCol::ActRate, SalCol::Amount, SalCol::AddOnFG, SalCol::AddOth, SalCol::LessOth,
                         SalCol::BatchBal, SalCol::NoCtrl, SalCol::BatchRate, SalCol::PrdEntId, SalCol::MRP, SalCol::TaxCode,
                         SalCol::MRPBase, SalCol::Profit, SalCol::PurRate, SalCol::DcNo, SalCol::DcId})
            hideCol(c);
        // The document is cleared first and the boxes are written from it next. In the other order
        // the boxes would show the old values, and the next readHeader would bring them back.
        ClrCashSalFlds(bill_, opt_, nullptr);
        showWalkInReset();
    });
}

void FrmSalesPhrmI::SetHdrMaxLen()
{
    const std::pair<QLineEdit*, int> lengths[] = {{TxtDocPrefix, 20}, {TxtOrderNo, 20},    {TxtDispTrue, 50},
                                                  {TxtDispDocNo, 20}, {TxtDestination, 50}, {TxtTermDelevary, 50},
                                                  {TxtDcNo, 20}};
    for (const auto& [box, length] : lengths)
        box->setMaxLength(length);
}

// Returns the window to an empty bill in browse mode: boxes, document, keys and patient fields. It
// uses binding_ without a null test, so the grid must have been set up before the first call.
void FrmSalesPhrmI::SetDefault()
{
    Step(QStringLiteral("Set Default "), [&] {
        lib::AppState& s = App::state();
        fremDoctor->setEnabled(true);
        entry_->BrowseMode();
        lib::SetDtpDefault(this);
        // Tags hold the ids behind the typed text. readHeader takes the challan id from the tag of
        // TxtDcNo, so a tag left over would tie the next bill to the previous bill's challan.
        for (QObject* o : std::initializer_list<QObject*>{TxtDcNo, TxtParty, LblDrName})
            ui::SetTag(o, QString());
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
        lblDoctor->clear();
        lblPatient->clear();
        // iTaxPos decides both groups: 1 shows the tax boxes and the TxtFGRate pair, 2 shows
        // neither, and other values show the tax boxes alone.
        const bool footer = opt_.iTaxPos != 2;
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->setHidden(!footer);
        for (QWidget* w : std::initializer_list<QWidget*>{lblFGCaption, TxtFGRate, TxtFGVal})
            w->setHidden(opt_.iTaxPos != 1);
        // The new document loses its kind, so docId is set again at once. Zeroing lngTrnId tells
        // the browsing code that no saved bill is on screen.
        bill_ = SalesBill();
        bill_.header.docId = intLocalDocId;
        keys_ = SalesBillKeys();
        lngTrnId = 0;
        binding_->Show();
        header_->ProposeCostGdn();
        CmbFrieghtType->setCurrentIndex(CmbFrieghtType->count() > 0 ? 0 : -1);
        CboTax->setCurrentIndex(CboTax->count() > 0 ? 0 : -1);
        optCash->setChecked(true);
        header_->optCash_Click();
        TxtDocPrefix->setText(
            LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, intLocalDocId, lib::OnFail::ShowBox));
        // This must follow the setHidden calls above, which would otherwise show the tax boxes
        // again on a walk-in bill.
        SetWalkIn();
        // The keys were emptied above, so the date is taken again from the date box, after the
        // date boxes have had their defaults.
        keys_.billDate = DTPDate->date();
        SetCostGdn();
    });
    ResetPatient();
}

// --- reading and showing the document -------------------------------------------------------

void FrmSalesPhrmI::readHeader()
{
    SalesHeader& h = bill_.header;
    ReadHeaderBoxes(h);
    h.docId = intLocalDocId;
    // isHidden tells only whether the control itself was hidden, so the answer also holds while
    // the window is not yet on screen, where isVisible would be false.
    h.dueDateShown = !DTPDueDate->isHidden() && !DTPDate->isHidden();
    h.cash = optCash->isChecked();
    h.sManId = TagId(TxtSalCode);
    h.salCode = TxtSalCode->text();
    h.areaId = TagId(CboArea);
    h.dontUpdateStock = ChkUpStk->isChecked();
    h.dcNo = TxtDcNo->text();
    h.dcgrn = TagId(TxtDcNo);
    h.dcDate = DTPDCDate->date();
    h.doctorName = CboDrName->currentText();
    h.patientName = CboPatName->currentText();
}

void FrmSalesPhrmI::readCharges()
{
    charges_->Read();
    SalesFooter& f = bill_.footer;
    f.taxType = ItemData(CboTax);
    // The stored type is the list position plus one: "To Pay" gives 1, "Paid" gives 2, and no
    // selection (-1) gives 0.
    f.freightType = CmbFrieghtType->currentIndex() + 1;
    f.freightVal = Num(TxtFrieghtValue);
}

// The binding may not exist yet when this is called; then there is no grid to fill and nothing
// happens.
void FrmSalesPhrmI::ShowLines()
{
    if (binding_)
        binding_->Show();
}

// Puts the walk-in bill's unused boxes back to the document's header values, and the freight, tax
// and charge boxes to zero. It runs after each showing of the totals, so values do not linger in
// hidden boxes and get read into the bill.
void FrmSalesPhrmI::showWalkInReset()
{
    if (pubSalCash != 1)
        return;
    const SalesHeader& h = bill_.header;
    showing_ = true;
    TxtDueDays->setText(QString::number(h.dueDays));
    TxtDcNo->setText(h.dcNo);
    TxtDispTrue->setText(h.dispThrough);
    TxtSalCode->setText(h.salCode);
    TxtOrderNo->setText(h.orderNo);
    TxtDispDocNo->setText(h.dispDocNo);
    TxtTermDelevary->setText(h.termsDelivery);
    TxtDestination->setText(h.destination);
    TxtFrieghtValue->setText(QStringLiteral("0"));
    for (QLineEdit* b : {TxtSTaxRate, TxtSTaxVal, TxtFGRate, TxtFGVal})
        b->setText(QStringLiteral("0"));
    for (QComboBox* c : {CboArea, CboSalName, CmbFrieghtType, CboTax})
        c->setCurrentIndex(-1);
    ChkUpStk->setChecked(false);
    showing_ = false;
}

// The tax type is selected only on the wholesale bill, since the walk-in reset clears that list.
// showing_ is a plain flag and not a counter, so it is switched off before showWalkInReset sets
// and clears it itself.
void FrmSalesPhrmI::showTotals()
{
    charges_->Show();
    if (pubSalCash != 1) {
        showing_ = true;
        const int taxIndex = CboTax->findData(bill_.footer.taxType);
        if (taxIndex != CboTax->currentIndex())
            CboTax->setCurrentIndex(taxIndex);
        showing_ = false;
    }
    showWalkInReset();
}

// Both reads come before the total, so the sums use what is in the boxes now. Lines and totals are
// shown afterwards because totalling works on the document alone.
void FrmSalesPhrmI::CalBillTot()
{
    readHeader();
    readCharges();
    charges_->Total();
    ShowLines();
    showTotals();
}

// --- party and activation -------------------------------------------------------------------

bool FrmSalesPhrmI::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Activated();
    return ui::Form::event(e);
}

// Acts on the first activation of a loaded walk-in window only. blnFirstAct is cleared before the
// party is shown, so an activation that arrives meanwhile does not start it again.
void FrmSalesPhrmI::Activated()
{
    if (!loaded_ || !blnFirstAct || pubSalCash != 1)
        return;
    blnFirstAct = false;
    ShowCashParty();
}

// Selects the account PopLists found; an id of 0 means there was none, and party and focus stay as
// they are. The focus goes to the patient name only if that box is enabled and its frame is not
// hidden.
void FrmSalesPhrmI::ShowCashParty(bool tagParty)
{
    if (intCashActId <= 0)
        return;
    lib::SelCboItem(CmbParty, intCashActId, QString());
    if (tagParty)
        header_->PartyChosen();
    if (CboPatName->isEnabled() && !fremDoctor->isHidden())
        CboPatName->setFocus();
}

// The controller gets the key first; a key it handles goes no further, and the others reach the
// form's own handling.
void FrmSalesPhrmI::keyPressEvent(QKeyEvent* e)
{
    if (entry_->FunctionKey(e->key()))
        return;
    ui::Form::keyPressEvent(e);
}

} // namespace entries

