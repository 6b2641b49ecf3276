// The sales invoice window's saved bills: a bill shown by its number, by the up and down
// buttons along its series, from the search list, or from a ledger line; an unknown number
// starts a new bill.

#include "entries/frmSrchPhrmDoc.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/sales/SalesLoad.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/DrillDownHandOver.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entries {

using docwin::Step;

namespace {

const QString kOtherSettings = QStringLiteral(
    "This bill was saved in different settings. To keep this setting you must edit and save this document, other wise "
    "the the data will be saved as per earlier setting olny.");

} // namespace

// Up and down share Browse and differ only in its flag. The number box is checked when it is left,
// so moving the focus can itself load a bill or start a new one.
void FrmSalesPhrmI::ConnectBrowse()
{
    connect(cmdUp, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { Browse(false); });
    connect(CmdSearch, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdSearch_Click);
    shell::ValidateOnLeave(TxtDocNo, [this] { return TxtDocNo_Validate(); });
}

// Reads the bill before touching the window, so when none is found the bill on screen stays and
// the caller gets false. It does not enable the buttons for every case; callers add the ones they
// need.
bool FrmSalesPhrmI::ShowSavedBill(std::int32_t spId)
{
    std::optional<LoadedBill> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadBill(spId, opt_); });
    if (!loaded)
        return false;
    ShowBill(loaded->bill, loaded->keys);
    // lngTrnId is copied after ShowBill, and PatSPId must be set before ShowPatInfo, which works
    // from it.
    lngTemp = lngTrnId;
    PatSPId = lngTrnId;
    ShowPatInfo();
    // The names stored with the bill are written after ShowPatInfo, so they replace what it put in
    // the labels.
    if (loaded->hasPatInfo) {
        lblDoctor->setText(loaded->doctor);
        lblPatient->setText(loaded->patient);
    }
    if (loaded->otherSettings)
        ui::MsgBox(kOtherSettings, ui::vbInformation, QStringLiteral("Informative message"));
    return true;
}

// Puts the stored number and prefix of a bill back into the boxes, replacing what was typed over
// them. An id of 0 empties both.
void FrmSalesPhrmI::ShowNumberOf(std::int32_t spId)
{
    lib::AppState& s = App::state();
    TxtDocNo->setText(spId > 0 ? lib::GetScalar(s.cnYear, QStringLiteral("Select DocNo from SP where SPId = ?"), {spId}).toString()
                               : QString());
    TxtDocPrefix->setText(
        spId > 0 ? lib::GetScalar(s.cnYear, QStringLiteral("Select DocPref from SP where SPId = ?"), {spId}).toString()
                 : QString());
}

// Returns true to let the focus go and false to keep it in the box. An empty box resets the
// window, a known number shows its bill, and another number leads to a new bill.
bool FrmSalesPhrmI::TxtDocNo_Validate()
{
    // Text the window writes itself is not an entry, and a disabled box means a bill is already
    // being typed or is locked.
    if (showing_ || !TxtDocNo->isEnabled())
        return true;
    if (TxtDocNo->text().trimmed().isEmpty()) {
        TxtDocPrefix->clear();
        lib::ClearForm(this);
        SetDefault();
        // SetDefault proposes the last prefix used, so the prefix is cleared again to leave both
        // boxes empty.
        TxtDocPrefix->clear();
        return true;
    }
    std::int32_t spId = 0;
    Step(QStringLiteral("Validating "), [&] {
        spId = FindBillId(intLocalDocId, TxtDocPrefix->text(), std::int32_t(db::Val(TxtDocNo->text())));
    });
    if (spId > 0 && ShowSavedBill(spId)) {
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdSearch})
            w->setEnabled(true);
        return true;
    }
    // The walk-in bill skips the question. On No, the number of the bill still on screen returns,
    // or blanks when lngTrnId is 0.
    if (pubSalCash != 1 &&
        ui::MsgBox(QStringLiteral("Do you want to add new Sales bill?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral("Question")) != ui::vbYes) {
        ShowNumberOf(lngTrnId);
        TxtDocNo->setFocus();
        blnNewBill = false;
        return false;
    }
    StartNewBill();
    return true;
}

// Keeps the user from leaving a half-typed bill by browsing or by changing its number. It has to
// run after UnlockForm, which would undo it.
void FrmSalesPhrmI::lockBrowsing()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdSearch, cmdPrint,
                                                      TxtDocPrefix, TxtDocNo})
        w->setEnabled(false);
}

void FrmSalesPhrmI::StartNewBill()
{
    browse_.Close();
    CmdsavePrint->setEnabled(true);
    // The typed prefix and number are kept aside because ClearForm empties the boxes and
    // SetDefault proposes another prefix. They go back under showing_, so the writes do not count
    // as entries.
    const QString prefix = TxtDocPrefix->text();
    const QString number = TxtDocNo->text();
    lib::UnlockForm(this);
    lib::ClearForm(this);
    SetDefault();
    FG->SetTextMatrix(1, 0, QStringLiteral("1"));
    showing_ = true;
    TxtDocPrefix->setText(prefix);
    TxtDocNo->setText(number);
    showing_ = false;
    // With the number box disabled, TxtDocNo_Validate accepts at once, so moving the focus to the
    // date does not ask about the same number again.
    lockBrowsing();
    if (DTPDate->isVisible() && DTPDate->isEnabled())
        DTPDate->setFocus();
    blnNewBill = true;
    keys_ = SalesBillKeys();
    keys_.billDate = DTPDate->date();
}

// Moves along the series from the prefix and number in the boxes. At either end a message appears
// and the bill on screen stays; the return statements leave only the step, not more.
void FrmSalesPhrmI::Browse(bool up)
{
    Step(up ? QStringLiteral("Up Click ") : QStringLiteral("Down Click"), [&] {
        const BillBrowse::Move move =
            browse_.Step(up, intLocalDocId, TxtDocPrefix->text(), std::int32_t(db::Val(TxtDocNo->text())));
        switch (move) {
        case BillBrowse::Move::Last:
            ui::MsgBox(QStringLiteral("Last Bill of the series"), ui::vbInformation, QString());
            return;
        case BillBrowse::Move::First:
            ui::MsgBox(QStringLiteral("First Bill of the series"), ui::vbInformation, QString());
            return;
        // An empty series clears the window in both directions, but only the down button also runs
        // the full reset.
        case BillBrowse::Move::Empty:
            ui::MsgBox(QStringLiteral("No records"), ui::vbInformation, QStringLiteral("Search Bill"));
            lib::ClearForm(this);
            if (!up)
                SetDefault();
            return;
        case BillBrowse::Move::Shown:
            break;
        }
        if (ShowSavedBill(browse_.Current()))
            for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, cmdPrint})
                w->setEnabled(true);
    });
}

void FrmSalesPhrmI::CmdSearch_Click()
{
    bool shown = false;
    Step(QStringLiteral("Searching "), [&] {
        if (TxtDocNo->isEnabled() && TxtDocNo->isVisible())
            TxtDocNo->setFocus();
        // Restores the number of the bill on screen, in case another was typed but not accepted.
        if (lngTrnId > 0)
            ShowNumberOf(lngTrnId);
        blnNewBill = false;
        // Cancel leaves the bill on screen, which is shown again.
        if (const std::int32_t chosen = frmSrchPhrmDoc::Pick(intLocalDocId); chosen > 0)
            lngTrnId = chosen;
        // If the list gives no choice, lngTrnId keeps its value: with bill 40 on screen,
        // cancelling shows 40 again, and choosing 55 shows 55. With no bill on screen and no
        // choice it is 0, and the search ends with empty boxes.
        shown = lngTrnId > 0 && ShowSavedBill(lngTrnId);
        if (!shown) {
            TxtDocNo->clear();
            if (TxtDocPrefix->isVisible() && TxtDocPrefix->isEnabled())
                TxtDocPrefix->setFocus();
            return;
        }
        // The bill now comes from the list, so the walk begun by the up and down buttons is ended.
        browse_.Close();
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, cmdPrint})
            w->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{TxtDocPrefix, TxtDcNo})
            w->setEnabled(false);
        // A retail bill found by search is for viewing: its fields, grid and both save buttons are
        // disabled.
        if (intLocalDocId == kDocRetail)
            for (QWidget* w : std::initializer_list<QWidget*>{
                     CboDrName, CboPatName, TxtAdd1,    TxtCity,    FG,         TxtParty,    CmbParty,  TxtDocPrefix, TxtDocNo,
                     DTPDate,   LblGross,  txtRmk,     TxtDiscRate, CboTax,    TxtDiscVal,  TxtSTaxVal, TxtSTaxRate,  TxtAORate,
                     TxtAOVal,  TxtLORate, TxtLOVal,   TxtFGRate,  TxtFGVal,   cmdSave,     CmdsavePrint})
                w->setEnabled(false);
    });
    // The failed search above empties the number box, and that is the sign used here to cancel on
    // the retail form.
    if (intLocalDocId == kDocRetail && TxtDocNo->text().trimmed().isEmpty())
        CmdCancel_Click();
}

// Shows the bill another window asked for. The id is taken and zeroed before use, so one request
// is served once, even when the bill cannot be shown.
void FrmSalesPhrmI::ShowCalledBill()
{
    auto& handOver = shell::DrillDownHandOver::Get();
    const std::int32_t called = handOver.lngCallTrnId;
    handOver.lngCallTrnId = 0;
    if (called <= 0)
        return;
    if (ShowSavedBill(called))
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, cmdPrint})
            w->setEnabled(true);
    browse_.Close();
}

} // namespace entries
