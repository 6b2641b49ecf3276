// The sales invoice window's header and saved bills: the entry-window controller and the
// header checks over its controls, the number and the dates, and a saved bill shown by its
// number, along its series, from the search list or from a ledger line.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/SalesDelete.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "shell/EntryBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace entries {

using docwin::Step;
using docwin::TagId;

namespace {

const QString kOtherSettings = QStringLiteral(
    "This bill was saved in different settings. To keep this setting you must edit and save this document, other wise "
    "the the data will be saved as per earlier setting olny.");

} // namespace

// Hands the entry window and the entry header their controls together with the callbacks that do
// this window's own part. The controls must exist by now, and the callbacks hold this window, so
// they are valid only during its lifetime.
void FrmSalesPhrmI::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { SetDefault(); };
    steps.show = [this](std::int32_t id) { return ShowSavedBill(id); };
    steps.begun = [this](bool cleared) {
        // Only a cleared grid needs its first line number written again; lines that were kept have
        // theirs.
        if (cleared)
            FG->SetTextMatrix(1, 0, QStringLiteral("1"));
        keys_ = SalesBillKeys();
        keys_.billDate = DTPDate->date();
    };
    steps.afterNew = [this] {
        if (pubSalCash == 1) {
            // The walk-in bill's own patient belongs to the new bill, not to what is typed on it.
            CboPatName->setCurrentIndex(-1);
            CboPatName->setEditText(QStringLiteral("Walk In"));
            ShowCashParty(true);
        }
        // Runs after the cash party is set, so the totals are worked out on the new bill's final
        // header.
        CalBillTot();
    };
    steps.editOpened = [this] {
        // A bill made from challans keeps "Don't Update Stock" as they left it.
        ChkUpStk->setEnabled(!DcLines() && TagId(TxtDcNo) <= 0);
        keys_.newBill = false;
    };
    // The boxes are read into bill_.header before the deletion, and the outcome goes back to the
    // entry window as the result.
    steps.remove = [this] {
        readHeader();
        return DeleteBill(bill_, keys_);
    };
    steps.cancelled = [this] {
        // Other sales windows have nothing of their own to restore; the walk-in bill gets its
        // caption and its standing patient back.
        if (pubSalCash != 1)
            return;
        SetCaption(QStringLiteral("Sales Bill/ Invoice - Walk In"));
        CboPatName->setCurrentIndex(-1);
        lib::SelCboItem(CboPatName, 0, QStringLiteral("Walk In"));
    };
    steps.searched = [this](bool shown) { Searched(shown); };
    steps.holdsLines = [this] { return !bill_.lines.empty(); };
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, cmdPrint, cmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, cmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->Connect(cmdSave, [this] { cmdSave_Click(); });
    header_ = new EntryHeader(this, {optCash, optCredit, TxtParty, CmbParty, TxtSalCode, CboSalName, CboArea, CboCost, CboGdn},
                              {[this] { return !bill_.lines.empty(); },
                               [this] {
                                   // The cell being edited belongs to a line about to go, so the
                                   // edit is dropped before the lines are cleared and the empty
                                   // grid is shown.
                                   FG->CancelEdit();
                                   bill_.lines.clear();
                                   ShowLines();
                                   // Marks the change as one of the lines, the same mark the grid
                                   // sets, before the totals are worked out again.
                                   bill_.footer.chgBox = kChgLines;
                                   CalBillTot();
                               }});
}

void FrmSalesPhrmI::ConnectHeaderFields()
{
    // The pattern accepts digits only and also an empty box, so "12" passes and "12a" cannot be
    // typed. Each validator is owned by its box.
    for (QLineEdit* box : {TxtDueDays, TxtDocNo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    shell::ValidateOnLeave(TxtDocPrefix, [this] { return TxtDocPrefix_Validate(); });
    shell::ValidateOnLeave(TxtDocNo, [this] { return TxtDocNo_Validate(); });
    shell::ValidateOnLeave(DTPDate, [this] { return DTPDate_Validate(); });

    FollowDueDays(this, showing_);
    FollowDocDate(DTPDate, {DTPDCDate}, this);
}

// --- number and dates --------------------------------------------------------------------------

bool FrmSalesPhrmI::TxtDocPrefix_Validate()
{
    // The prefix is never refused here: whatever PrefixEntered does, the result is true.
    entry_->PrefixEntered();
    return true;
}

bool FrmSalesPhrmI::TxtDocNo_Validate()
{
    // While a saved bill is being shown the number is taken as it is; otherwise the entry window
    // decides, and may itself bring up a bill.
    return showing_ || entry_->NumberEntered();
}

bool FrmSalesPhrmI::DTPDate_Validate()
{
    const lib::AppState& s = App::state();
    const QDate fitted = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, DTPDate->date());
    if (fitted != DTPDate->date())
        DTPDate->setDate(fitted);
    // Due days count from the fitted date and not from the one typed: 20 March with 15 due days
    // gives 4 April.
    DTPDueDate->setDate(fitted.addDays(int(db::Val(TxtDueDays->text()))));
    return true;
}

// --- a saved bill on the window ----------------------------------------------------------

void FrmSalesPhrmI::ShowHeader()
{
    const SalesHeader& h = bill_.header;
    // Raised before the first box is filled and lowered after the last, so that handlers looking
    // at showing_ can tell filling from typing.
    showing_ = true;
    ShowHeaderBoxes(h);
    header_->Show({h.cash, h.partyId, h.gdnId, h.costId, h.sManId, h.salCode, h.areaId});
    ChkUpStk->setChecked(h.dontUpdateStock);
    TxtDcNo->setText(h.dcNo);
    // An empty tag stands for no challan. The editOpened step reads it to decide whether "Don't
    // Update Stock" may be changed.
    ui::SetTag(TxtDcNo, h.dcgrn > 0 ? QString::number(h.dcgrn) : QString());
    DTPDCDate->setDate(h.dcDate.isValid() ? h.dcDate : h.docDate);
    CboDrName->setEditText(h.doctorName);
    CboPatName->setEditText(h.patientName);
    showing_ = false;
}

// bill_, keys_ and lngTrnId are set before the Show calls that read them, and DocumentShown comes
// last, when the window already holds the whole bill.
void FrmSalesPhrmI::ShowBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    lib::ClearLockForm(this);
    bill_ = bill;
    bill_.header.docId = intLocalDocId;
    keys_ = keys;
    keys_.newBill = false;
    lngTrnId = keys.spId;
    ShowHeader();
    ShowLines();
    showTotals();
    entry_->DocumentShown({fremDoctor, FG});
}

bool FrmSalesPhrmI::ShowSavedBill(std::int32_t spId)
{
    std::optional<LoadedBill> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadBill(spId, opt_); });
    // Nothing on the window has been touched yet, so a bill that does not load leaves the earlier
    // contents in place.
    if (!loaded)
        return false;
    ShowBill(loaded->bill, loaded->keys);
    // ShowBill has just set lngTrnId from the keys, so the copies must follow it, and ShowPatInfo
    // comes after PatSPId has the new id.
    lngTemp = lngTrnId;
    PatSPId = lngTrnId;
    ShowPatInfo();
    // Written after ShowPatInfo, so the names loaded with the bill are the ones that stay.
    if (loaded->hasPatInfo) {
        lblDoctor->setText(loaded->doctor);
        lblPatient->setText(loaded->patient);
    }
    // The bill is already on the window when the message comes up, and it counts as shown either
    // way.
    if (loaded->otherSettings)
        ui::MsgBox(kOtherSettings, ui::vbInformation, QStringLiteral("Informative message"));
    return true;
}

void FrmSalesPhrmI::Searched(bool shown)
{
    if (shown) {
        TxtDcNo->setEnabled(false);
        // A retail bill found by search is for viewing: its header, grid, charge boxes and both
        // save commands are disabled after ShowBill has enabled some of them.
        if (intLocalDocId == kDocRetail)
            for (QWidget* w : std::initializer_list<QWidget*>{
                     CboDrName, CboPatName, TxtAdd1,    TxtCity,    FG,         TxtParty,    CmbParty,  TxtDocPrefix, TxtDocNo,
                     DTPDate,   LblGross,  txtRmk,     TxtDiscRate, CboTax,    TxtDiscVal,  TxtSTaxVal, TxtSTaxRate,  TxtAORate,
                     TxtAOVal,  TxtLORate, TxtLOVal,   TxtFGRate,  TxtFGVal,   cmdSave,     CmdsavePrint})
                w->setEnabled(false);
    }
    // Tested after a search that found a bill and after one that did not: a retail window left
    // without a number goes back to its cancelled state.
    if (intLocalDocId == kDocRetail && TxtDocNo->text().trimmed().isEmpty())
        entry_->Cancel();
}

} // namespace entries
