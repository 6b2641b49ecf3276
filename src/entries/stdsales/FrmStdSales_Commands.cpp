// The standard windows' saved documents and commands: a document read and shown, the pull of a
// challan into a bill, the billed lock of a challan's Edit and Delete, Save (the checks, the
// bill-wise step before the transaction, the one transaction), and Print and Save & Print
// through the print dialog of the document ("RptSales" for the bills, "RptSalesBill" for the
// challans).

#include "entries/stdsales/FrmStdSales.h"

#include "entries/document/BillWiseStep.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/WindowSteps.h"
#include "entries/stdsales/StdGrid.h"
#include "entries/stdsales/StdPull.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace entries {

using docwin::Step;

// --- a saved document ----------------------------------------------------------------------------

bool FrmStdSales::ShowDoc(std::int32_t id)
{
    // The load fills a local first, so an id that yields no document returns false with the
    // window, doc_ and keys_ still as they were.
    std::optional<LoadedStdDoc> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadStdDoc(id, opt_); });
    if (!loaded)
        return false;
    lib::ClearLockForm(this);
    doc_ = std::move(loaded->doc);
    keys_ = loaded->keys;
    // With newBill false, the pull and EditedId pass this document's spId on instead of 0.
    keys_.newBill = false;
    lngTrnId = id;
    lngTemp = id;
    challanDriver_ = kChgLines;
    // The stock balance of each line is taken afresh here. TakeStock reads the date and godown
    // from doc_.header, so doc_ has to be in place before this step, and the step has to come
    // before ShowLines.
    Step(QStringLiteral("Displaying "), [&] {
        for (SalesLine& l : doc_.lines)
            grid_->TakeStock(l);
    });
    ShowHeader();
    ShowLines();
    ShowTotals();
    entry_->DocumentShown({Fg});
    return true;
}

// Writes the header from the document into the boxes, after a load as well as after a pull. The
// party comes last, once its list has been refilled for cash or credit.
void FrmStdSales::ShowHeader()
{
    const SalesHeader& h = doc_.header;
    showing_ = true;
    ShowHeaderBoxes(h);
    ShowFreightBoxes(h, doc_.footer);
    if (optCash) {
        (h.cash ? optCash : optCredit)->setChecked(true);
        // The option's own change event does not count while showing_ is up, so the party list is
        // refilled by hand. The flag is down for that call and goes up again for the boxes that
        // follow.
        showing_ = false;
        RefillParties();
        showing_ = true;
    }
    lib::SelCboItem(CboGdn, h.gdnId, QString());
    ui::SetTag(CboGdn, QString::number(h.gdnId));
    lib::SelCboItem(CboCost, h.costId, QString());
    ui::SetTag(CboCost, QString::number(h.costId));
    // The tag carries the id of the linked challan, while the box text carries its number; no
    // challan leaves the tag empty.
    if (TxtDcNo)
        ui::SetTag(TxtDcNo, h.dcgrn > 0 ? QString::number(h.dcgrn) : QString());
    if (ChkUpStk)
        ChkUpStk->setChecked(h.dontUpdateStock);
    if (CboTax) {
        // findData gives -1 for a tax type the list does not hold, and the first entry is chosen
        // then.
        const int tax = CboTax->findData(doc_.footer.taxType);
        CboTax->setCurrentIndex(tax >= 0 ? tax : 0);
    }
    showing_ = false;
    ShowParty(h.partyId);
}

std::optional<lib::Refusal> FrmStdSales::Billed(StdChallanCommand command)
{
    std::optional<lib::Refusal> billed;
    Step(QStringLiteral("Validating "), [&] { billed = StdChallanBilled(App::state().cnYear, lngTrnId, command); });
    return billed;
}

// --- the challan pulled into a bill ----------------------------------------------------------------

bool FrmStdSales::TxtDcNo_Validate()
{
    // True lets the box be left. There is nothing to pull on a form without the box, or while a
    // document is only shown.
    if (!TxtDcNo || !entry_->Entering())
        return true;
    // Only a changed number pulls: leaving the box again keeps the lines as edited.
    const QString typed = TxtDcNo->text();
    if (typed == pulledText_)
        return true;
    // An open cell editor is dropped first, because the pull may replace the line it stands on.
    // The boxes are then read so that the pull works on the header as typed.
    Fg->CancelEdit();
    ReadBoxes();
    PullResult r;
    const bool ok = !lib::Attempt([&] {
        r = PullStdChallan(doc_, opt_, keys_.newBill ? 0 : keys_.spId,
                           [](const QString& question) { return ui::MsgBox(question, ui::vbYesNo) == ui::vbYes; },
                           CompanyRounding());
    });
    // A failed attempt still lets the box be left. pulledText_ keeps its old value, so leaving the
    // box again tries the same number once more.
    if (!ok)
        return true;
    // A refusal holds the box and also leaves pulledText_ alone, so the number is checked again on
    // the next try.
    if (r.box) {
        lib::ShowRefusal(this, *r.box);
        return false;
    }
    pulledText_ = typed;
    const bool pulled = r.outcome == PullOutcome::Pulled;
    ShowHeader();
    // ShowHeader has just rewritten the header boxes from the document, so the typed number and
    // its tag must be put back after it, not before.
    TxtDcNo->setText(typed);
    ui::SetTag(TxtDcNo, pulled ? QString::number(doc_.header.dcgrn) : QString());
    // A pulled challan ticks the box, an emptied number unticks it, and any other outcome keeps
    // the tick as ShowHeader left it. While a pulled challan stands, the user can't change it.
    ChkUpStk->setChecked(pulled || (r.outcome != PullOutcome::Emptied && ChkUpStk->isChecked()));
    ChkUpStk->setEnabled(!pulled);
    ShowLines();
    ShowTotals();
    return true;
}

// --- save ----------------------------------------------------------------------------------------

bool FrmStdSales::SaveDoc()
{
    // Cleared first, so that every early return below leaves Saved() false.
    blnSaved = false;
    Fg->CancelEdit();
    // CalcTotals also reads the boxes into doc_, so the checks and the save work on what the
    // window shows now.
    CalcTotals();
    SalesHeader& h = doc_.header;
    const bool bill = IsStdBill(opt_.form);
    // The checks put the index of the offending line here; -1 means the refusal belongs to no
    // line.
    int line = -1;
    std::optional<lib::Refusal> refused;
    if (bill) {
        // The account of the pulled challan, handed to the bill's check; it stays 0 when no
        // challan is linked.
        std::int32_t challanActId = 0;
        Step(QStringLiteral("Validating "), [&] {
            if (h.dcgrn > 0)
                challanActId = std::int32_t(
                    lib::GetScalarOrThrow(App::state().cnYear, QStringLiteral("Select Act1Id from SP where SPId = ?"),
                                          {h.dcgrn})
                        .toInt());
        });
        refused = ValidateSalesBill(doc_, challanActId, &line);
    } else {
        refused = CheckChallan(doc_, &line);
    }
    // Runs only when the first check passed, so the user gets one refusal at a time and line
    // belongs to that refusal.
    if (!refused)
        refused = StdLineGodowns(doc_, opt_, &line);
    // The date boxes are set from the document before a refusal can show, so both agree whether
    // the save goes on or stops.
    showing_ = true;
    DTPDate->setDate(h.docDate);
    DTPDueDate->setDate(h.dueDate);
    showing_ = false;
    if (refused) {
        lib::ShowRefusal(this, *refused);
        if (line >= 0)
            grid_->ShowLineAt(size_t(line));
        return false;
    }
    // Two levels of failure: an empty optional means the bill-wise step ended without a save,
    // while a filled one may still hold the refusal of the save itself.
    std::optional<lib::Result<SalesBillKeys>> settled;
    if (bill) {
        // The bill-wise rows, settled before the save: a cash bill posts to the cash account,
        // which keeps no bill-wise items.
        const BillWiseSide side{StdBillWiseKey(doc_, h.cash ? kCashActId : h.partyId, keys_.file1Id), keys_.newBill,
                                keys_.billActId};
        // One side goes in, so the rows come back as a single entry and rows[0] is the one
        // belonging to this bill.
        settled = SaveWithBillWise([&] { return GatherSides({side}); },
                                   [&](const std::vector<BillWiseRows>& rows) {
                                       return SaveSalesBill(doc_, keys_, opt_, &rows[0]);
                                   });
        if (!settled)
            return false;
    } else {
        settled = SaveChallan(doc_, keys_, opt_);
    }
    const lib::Result<SalesBillKeys>& saved = *settled;
    if (!saved) {
        // What was typed stays, with the number the save took.
        TxtDocNo->setText(QString::number(h.docNo));
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // The id and the net are kept in members because ResetDoc below starts a new document;
    // CmdsavePrint_Click prints from these two.
    lngTemp = saved->spId;
    netSaved_ = doc_.footer.rndNet;
    blnSaved = true;
    printing::PrintHandOver& handOver = printing::PrintHandOver::Get();
    handOver.lngPrnTrnId = lngTemp;
    handOver.strAmtInWords = printing::QnToWords(doc_.footer.rndNet, 0);
    // h refers into doc_, so its date must be taken before ResetDoc.
    App::state().dtWorkDate = h.docDate;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetDoc();
    TxtDocPrefix->setFocus();
    return true;
}

void FrmStdSales::CmdSave_Click()
{
    // The result can be dropped: SaveDoc shows its refusals itself and resets the window on
    // success.
    SaveDoc();
}

// --- printing ------------------------------------------------------------------------------------

void FrmStdSales::Print(std::int32_t spId, double net)
{
    // The values go out twice, through the shared PrintHandOver and as members of the dialog
    // opened. The hand-over is filled before the registration check, so it is set even when the
    // dialog is not available.
    const QString form = IsStdBill(opt_.form) ? QStringLiteral("RptSales") : QStringLiteral("RptSalesBill");
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.intDocId = StdDocId(opt_.form);
    h.lngPrnTrnId = spId;
    h.strAmtInWords = printing::QnToWords(net, 0);
    shell::FormRegistry& forms = shell::FormRegistry::global();
    if (!forms.IsRegistered(form)) {
        shell::ShowFormNotAvailable();
        return;
    }
    forms.Open(shell::OpenRequest(form, shell::OpenMode::Modal)
                   .member("intDocId", StdDocId(opt_.form))
                   .member("lngPrnTrnId", spId)
                   .member("strAmtInWords", h.strAmtInWords));
}

void FrmStdSales::CmdPrint_Click()
{
    // Without a saved document on the window there is no id to print.
    if (lngTrnId <= 0)
        return;
    entry_->ShowNumberOf(lngTrnId);
    // The document is still on the window, so the net is read back from its label; Save & Print
    // can't do this, as its window is already reset.
    Print(lngTrnId, db::Val(LblNet->text()));
}

void FrmStdSales::CmdsavePrint_Click()
{
    // Prints lngTemp rather than lngTrnId, since a successful save has already moved the window on
    // to a new document.
    if (SaveDoc())
        Print(lngTemp, netSaved_);
}

} // namespace entries
