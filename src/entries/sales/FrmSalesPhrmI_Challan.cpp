// The sales invoice window's challan pulls: one challan by the number typed in TxtDcNo (a new
// bill only), or the challans ticked in "Search for Voucher" by CmdDC. The pulls themselves
// work on the document (ChallanPull.h); the window asks the questions and shows the result.

#include "entries/FrmMultiDocSrch.h"
#include "entries/document/ChallanPull.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "shell/EntryBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace entries {

using docwin::Step;
using docwin::TagId;

namespace {

const QString kMessageTitle = QStringLiteral("Message");

} // namespace

void FrmSalesPhrmI::ConnectChallan()
{
    shell::ValidateOnLeave(TxtDcNo, [this] { return TxtDcNo_Validate(); });
    connect(CmdDC, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdDC_Click);
}

// One line with a challan id above 0 is enough. The stock box may be freed only when this is
// false.
bool FrmSalesPhrmI::DcLines() const
{
    for (const SalesLine& l : bill_.lines)
        if (l.dcId > 0)
            return true;
    return false;
}

// Puts a pulled document on the window. ShowHeader and showTotals must come before CalBillTot,
// which begins by reading the boxes: without them the old boxes would overwrite the pulled header
// and charges.
void FrmSalesPhrmI::ShowPulled(const LineErrors& errors)
{
    docwin::StepBoxes(pulling_, errors);
    ShowHeader();
    showTotals();
    CalBillTot();
    // Ticked after the totals, because showing them unticks this box on a walk-in bill.
    ChkUpStk->setChecked(true);
    ChkUpStk->setEnabled(false);
}

// Links the typed challan to a new bill and, if the user agrees, copies its lines. Returns false
// only when the challan is already taken.
bool FrmSalesPhrmI::TxtDcNo_Validate()
{
    if (entry_->Mode() != EntryMode::New)
        return true;
    pulling_ = QStringLiteral("Validating ");
    // The box emptied or no challan of that number: a plain reference, the stock box free.
    auto plainText = [this] {
        // Without the tag the number is plain text, and readHeader finds no challan id behind it.
        ui::SetTag(TxtDcNo, QString());
        ChkUpStk->setEnabled(!DcLines());
        return true;
    };
    const QString typed = TxtDcNo->text().trimmed();
    if (typed.isEmpty())
        return plainText();
    ChallanByNo found;
    Step(pulling_, [&] { found = FindChallanByNo(typed, DTPDate->date()); });
    if (found.count == 0)
        return plainText();
    if (found.count > 1) {
        ui::MsgBox(QStringLiteral("More than one delivery challan has this number. Pick it from the list."),
                   ui::vbInformation, QStringLiteral("Information message"));
        return plainText();
    }
    ui::SetTag(TxtDcNo, QString::number(found.spId));
    if (ui::MsgBox(QStringLiteral("Do you want to copy contents of DC."), ui::vbYesNo | ui::vbQuestion, kMessageTitle) !=
        ui::vbYes) {
        ui::SetTag(TxtDcNo, QString());
        ChkUpStk->setEnabled(!DcLines());
        // Declining the copy drops the lines already in the bill, then recalculates the totals for
        // the empty grid.
        bill_.lines.clear();
        bill_.footer.chgBox = kChgLines;
        CalBillTot();
        return true;
    }

    // Taken already: the focus stays until the number is changed or emptied.
    std::optional<lib::Refusal> taken;
    // The bill's own id is passed along with the challan's, to tell its own hold on the challan
    // from another bill's.
    Step(pulling_, [&] { taken = ChallanTaken(App::state().cnYear, found.spId, keys_.spId); });
    if (taken) {
        lib::ShowRefusal(*taken);
        return false;
    }
    Challan dc;
    Step(pulling_, [&] { dc = ReadChallan(found.spId); });
    if (!dc.lines.empty()) {
        // The boxes are read first so that typed values are in the document before the pull and
        // survive ShowPulled, which writes the document back.
        readHeader();
        readCharges();
        // The question comes only when a party is already chosen and differs from the challan's.
        // On No the link is removed and the lines stay as they were.
        if (bill_.header.partyId > 0 && dc.partyId != bill_.header.partyId &&
            ui::MsgBox(QStringLiteral("This DC no. is not of selected party. Do you want to copy and change the party name."),
                       ui::vbYesNo | ui::vbQuestion, QString()) != ui::vbYes) {
            ui::SetTag(TxtDcNo, QString());
            return true;
        }
        LineErrors errors;
        PullChallanByNo(bill_, opt_, dc, errors);
        ShowPulled(errors);
        return true;
    }
    // A challan without lines copies nothing but stays linked through the tag, with the stock box
    // ticked and locked.
    ChkUpStk->setChecked(true);
    ChkUpStk->setEnabled(false);
    return true;
}

void FrmSalesPhrmI::CmdDC_Click()
{
    pulling_ = QStringLiteral("Dc Click ");
    readHeader();
    readCharges();
    // The picker lists challans by party, so a party id is needed first.
    if (bill_.header.partyId == 0) {
        ui::MsgBox(QStringLiteral("Please select party."), ui::vbInformation, kMessageTitle);
        if (CmbParty->isEnabled() && CmbParty->isVisible())
            CmbParty->setFocus();
        return;
    }
    const std::vector<std::int32_t> picked =
        FrmMultiDocSrch::Pick(kDocChallan, bill_.header.partyId, DTPDate->date());
    // Nothing ticked leaves the bill unchanged.
    if (picked.empty())
        return;
    std::vector<Challan> challans;
    // The challans are read in the order picked, before the pull changes the bill. Failures of the
    // pull collect in errors, and ShowPulled reports them together.
    Step(pulling_, [&] {
        for (const std::int32_t id : picked)
            challans.push_back(ReadChallan(id));
    });
    LineErrors errors;
    PullChallans(bill_, opt_, challans, errors);
    ShowPulled(errors);
}

} // namespace entries
