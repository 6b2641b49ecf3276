// The sales invoice window's commands and modes: Edit, Delete, Cancel and Close with their
// function keys, New (F8), and a saved bill shown on the window.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/sales/SalesDelete.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmEdtDelPass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace entries {

using docwin::Step;
using docwin::TagId;

// Only three buttons are wired here. FunctionKey goes through click() on the same buttons, so a
// key and the mouse end in the same slot.
void FrmSalesPhrmI::ConnectCommands()
{
    connect(CmdEdit, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdEdit_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdDelete_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdCancel_Click);
}

// The result tells whether the key is one of the window's commands, not whether the command ran:
// F3 with CmdDelete disabled still returns true and deletes nothing, while a key outside the table
// returns false.
bool FrmSalesPhrmI::FunctionKey(int key)
{
    const std::pair<int, QPushButton*> commands[] = {
        {Qt::Key_F2, CmdEdit},   {Qt::Key_F3, CmdDelete}, {Qt::Key_F5, cmdPrint},  {Qt::Key_F6, cmdSave},
        {Qt::Key_F7, CmdCancel}, {Qt::Key_F8, CmdNew},    {Qt::Key_F9, CmdSearch}, {Qt::Key_F12, CmdsavePrint},
    };
    for (const auto& [fkey, button] : commands) {
        if (fkey != key)
            continue;
        Step(QStringLiteral("Key Down "), [&] {
            // The widget in focus is dealt with before the click and before the enabled check, so
            // this step also runs when the button turns out to be disabled.
            lib::EnterToTabDtp(focusWidget(), key);
            if (button->isEnabled())
                button->click();
        });
        return true;
    }
    return false;
}

// --- a saved bill on the window ----------------------------------------------------------

void FrmSalesPhrmI::ShowHeader()
{
    lib::AppState& s = App::state();
    const SalesHeader& h = bill_.header;
    // The flag stays up while the boxes are filled by code. TxtDocNo_Validate, for one, accepts
    // the number without looking it up as long as it is set, so it has to be lowered again at the
    // end.
    showing_ = true;
    TxtDocPrefix->setText(h.docPref);
    TxtDocNo->setText(QString::number(h.docNo));
    DTPDate->setDate(h.docDate);
    // QDateEdit ignores an invalid date and would keep the one it showed before, so a bill without
    // a due date shows its own document date. The challan, order and dispatch dates below follow
    // the same rule.
    DTPDueDate->setDate(h.dueDate.isValid() ? h.dueDate : h.docDate);
    TxtDueDays->setText(QString::number(h.dueDays));
    (h.cash ? optCash : optCredit)->setChecked(true);
    // The party list depends on cash or credit, so it is refilled before the party is selected in
    // it.
    RefillParties(h.cash);
    lib::SelCboItem(CmbParty, h.partyId, QString());
    // The tag carries the party id behind the typed code. No party gives an empty tag and not "0",
    // unlike the godown and cost tags below, which are written whatever the id.
    ui::SetTag(TxtParty, h.partyId > 0 ? QString::number(h.partyId) : QString());
    Step(QStringLiteral("Validating "), [&] {
        // The word CASH needs both a cash bill and the cash account. A cash bill on another
        // account shows that account's code.
        TxtParty->setText(h.cash && h.partyId == kCashActId ? QStringLiteral("CASH") : lib::AccountCode(s.cnMaster, h.partyId));
    });
    lib::SelCboItem(CboGdn, h.gdnId, QString());
    ui::SetTag(CboGdn, QString::number(h.gdnId));
    intGdnId = h.gdnId;
    lib::SelCboItem(CboCost, h.costId, QString());
    ui::SetTag(CboCost, QString::number(h.costId));
    lib::SelCboItem(CboSalName, h.sManId, QString());
    ui::SetTag(TxtSalCode, QString::number(h.sManId));
    TxtSalCode->setText(h.salCode);
    lib::SelCboItem(CboArea, h.areaId, QString());
    ui::SetTag(CboArea, h.areaId > 0 ? QString::number(h.areaId) : QString());
    ChkUpStk->setChecked(h.dontUpdateStock);
    TxtDcNo->setText(h.dcNo);
    // CmdEdit_Click reads this tag back through TagId to tell whether the bill came from a
    // challan.
    ui::SetTag(TxtDcNo, h.dcgrn > 0 ? QString::number(h.dcgrn) : QString());
    DTPDCDate->setDate(h.dcDate.isValid() ? h.dcDate : h.docDate);
    TxtOrderNo->setText(h.orderNo);
    DTPOrderDate->setDate(h.orderDate.isValid() ? h.orderDate : h.docDate);
    TxtDispTrue->setText(h.dispThrough);
    TxtDispDocNo->setText(h.dispDocNo);
    DTPDispDocDate->setDate(h.dispDocDate.isValid() ? h.dispDocDate : h.docDate);
    TxtDestination->setText(h.destination);
    TxtTermDelevary->setText(h.termsDelivery);
    txtRmk->setText(h.remark);
    CboDrName->setEditText(h.doctorName);
    CboPatName->setEditText(h.patientName);
    showing_ = false;
}

// Puts a loaded bill on the window in browsing state. bill_ and keys_ are filled before
// ShowHeader, which reads bill_.header and not the arguments, and the browsing controls are
// enabled last, after ClearLockForm has done its work.
void FrmSalesPhrmI::ShowBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    lib::ClearLockForm(this);
    bill_ = bill;
    // The document id is the window's own, whatever the loaded bill carried, so this must follow
    // the copy above.
    bill_.header.docId = intLocalDocId;
    keys_ = keys;
    keys_.newBill = false;
    // A positive id here is how CmdNew_Click knows that a saved bill is on the form.
    lngTrnId = keys.spId;
    blnNewBill = false;
    ShowHeader();
    ShowLines();
    showTotals();
    // The browse set, and what a shown bill adds.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdNew, CmdSearch, CmdCancel, cmdClose, cmdUp, cmdDown, TxtDocPrefix,
                                                      TxtDocNo, fremDoctor, CmdEdit, CmdDelete, cmdPrint, FG})
        w->setEnabled(true);
}

// --- commands --------------------------------------------------------------------------------

void FrmSalesPhrmI::CmdNew_Click()
{
    Step(QStringLiteral("(New Click) "), [&] {
        lib::AppState& s = App::state();
        // The number is worked out from the prefix in the box, so it is read before StartNewBill
        // can touch the form.
        TxtDocNo->setText(QString::number(NextDocNo(s.cnYear, s.intNewId, s.intOldId, intLocalDocId, TxtDocPrefix->text())));
        if (lngTrnId > 0) {
            // A saved bill is on the form: the new one starts empty, as a new number typed does.
            StartNewBill();
        } else {
            blnNewBill = true;
            keys_ = SalesBillKeys();
            // The fresh keys take the date from the box, because without a saved bill the form is
            // kept as it stands and only its keys start again.
            keys_.billDate = DTPDate->date();
            lib::UnlockForm(this);
            lockBrowsing();
        }
        if (pubSalCash == 1)
            ShowCashParty(true);
        CalBillTot();
    });
}

void FrmSalesPhrmI::CmdEdit_Click()
{
    Step(QStringLiteral("Editing "), [&] {
        lib::AppState& s = App::state();
        // The check comes before anything changes, so a refusal leaves the bill shown and locked
        // as it was.
        if (!shell::ChkEdtDelPass(s.intUserId, QDate()))
            return;
        browse_.Close();
        lib::UnlockForm(this);
        lockBrowsing();
        // A bill made from challans keeps "Don't Update Stock" as they left it.
        bool fromChallans = TagId(TxtDcNo) > 0;
        // One line is enough: with dcId 0, 12 and 0 the flag becomes true even when the header
        // names no challan.
        for (const SalesLine& l : bill_.lines)
            fromChallans = fromChallans || l.dcId > 0;
        // Set after UnlockForm and lockBrowsing, so that neither can overrule it.
        ChkUpStk->setEnabled(!fromChallans);
        FG->CancelEdit();
        if (DTPDate->isVisible() && DTPDate->isEnabled())
            DTPDate->setFocus();
        blnNewBill = false;
        keys_.newBill = false;
        ShowNumberOf(lngTrnId);
    });
}

void FrmSalesPhrmI::CmdDelete_Click()
{
    Step(QStringLiteral("Deleting "), [&] {
        lib::AppState& s = App::state();
        if (!shell::ChkEdtDelPass(s.intUserId, QDate()))
            return;
        ShowNumberOf(lngTrnId);
        if (ui::MsgBox(QStringLiteral("Are you sure to delete the bill?"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
            return;
        // DeleteBill works on bill_, so the boxes are read into its header first.
        readHeader();
        if (const lib::Result<> r = DeleteBill(bill_, keys_); !r) {
            lib::ShowRefusal(this, r.refusal());   // rolled back: the bill stays as it is
            return;
        }
        // The series is read again while the prefix box still holds the deleted bill's prefix,
        // that is, before ClearForm.
        browse_.Reread(intLocalDocId, TxtDocPrefix->text());
        lib::ClearForm(this);
        lib::ClearLockForm(this);
        SetDefault();
        if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
            TxtDocPrefix->setFocus();
    });
}

void FrmSalesPhrmI::CmdCancel_Click()
{
    Step(QStringLiteral("Cancel Click "), [&] {
        FG->CancelEdit();
        browse_.Close();
        // With the id at zero, the next New takes the branch for a form without a saved bill.
        lngTrnId = 0;
        lib::ClearForm(this);
        // ClearForm comes first, then the first line gets its number 1 back in the grid's leading
        // column.
        FG->SetTextMatrix(1, 0, QStringLiteral("1"));
        lib::ClearLockForm(this);
        SetDefault();
        if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
            TxtDocPrefix->setFocus();
        blnNewBill = false;
        if (pubSalCash == 1) {
            SetCaption(QStringLiteral("Sales Bill/ Invoice - Walk In"));
            CboPatName->setCurrentIndex(-1);
            lib::SelCboItem(CboPatName, 0, QStringLiteral("Walk In"));
        }
        CmdSearch->setEnabled(true);
    });
}

// The question is asked whether or not anything was typed, and an answer other than Yes leaves the
// window open.
void FrmSalesPhrmI::cmdClose_Click()
{
    if (ui::MsgBox(QStringLiteral("Are uou sure to exit?"), ui::vbYesNo + ui::vbQuestion) == ui::vbYes)
        Unload();
}

} // namespace entries
