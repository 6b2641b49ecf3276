// The challan window's saved challans and commands: a challan read and shown, the billed lock
// of Edit and Delete, Save (the checks, the over-issue question, the one transaction), and
// Print and Save & Print through the print dialog "RptPhrmBill".

#include "entries/challan/FrmDCPhrm.h"

#include "entries/document/BillPrint.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/SalesLoad.h"
#include "entries/document/WindowSteps.h"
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

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entries {

using docwin::Step;

// --- a saved challan -----------------------------------------------------------------------------

bool FrmDCPhrm::ShowChallan(std::int32_t id)
{
    std::optional<LoadedBill> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadBill(id, opt_); });
    // A missing bill or one of another document type is turned away before the window or dc_ is
    // touched, so the challan already on show stays as it was.
    if (!loaded || loaded->bill.header.docId != kDocChallan)
        return false;
    lib::ClearLockForm(this);
    dc_ = std::move(loaded->bill);
    keys_ = loaded->keys;
    // The loaded keys stay in keys_ for the next Save, which passes them to BillValid and
    // SaveChallan; newBill is cleared so that they describe an existing challan.
    keys_.newBill = false;
    lngTrnId = id;
    lngTemp = id;
    ShowHeader();
    ShowLines();
    ShowTotals();
    entry_->DocumentShown({FG});
    return true;
}

void FrmDCPhrm::ShowHeader()
{
    const SalesHeader& h = dc_.header;
    showing_ = true;
    ShowHeaderBoxes(h);
    lib::SelCboItem(CboGdn, h.gdnId, QString());
    ui::SetTag(CboGdn, QString::number(h.gdnId));
    lib::SelCboItem(CboCost, h.costId, QString());
    ui::SetTag(CboCost, QString::number(h.costId));
    LblDrName->setText(h.doctorName);
    // The document counts freight types from 1 and the list from 0: type 2 shows entry 1, and any
    // other value shows entry 0. ReadCharges turns it back with currentIndex() + 1.
    CmbFrieghtType->setCurrentIndex(dc_.footer.freightType == 2 ? 1 : 0);
    TxtFrieghtValue->setText(lib::FmtAmt(dc_.footer.freightVal, 2));
    // The tax type is matched by the entry's data, not its position; findData gives -1 for a type
    // not in the list, and the first entry is shown instead.
    const int tax = CboTax->findData(dc_.footer.taxType);
    CboTax->setCurrentIndex(tax >= 0 ? tax : 0);
    showing_ = false;
    ShowParty(h.partyId);
}

std::optional<lib::Refusal> FrmDCPhrm::Billed(ChallanCommand command)
{
    std::optional<lib::Refusal> billed;
    Step(QStringLiteral("Validating "), [&] { billed = ChallanBilled(App::state().cnYear, lngTrnId, command); });
    return billed;
}

// --- save ----------------------------------------------------------------------------------------

bool FrmDCPhrm::Save()
{
    // Lowered first so that every early return below leaves SaveOk() false, even after an earlier
    // save that succeeded.
    blnSaveOk = false;
    FG->CancelEdit();
    if (!charges_->Footer()->Check(dc_.footer.chgBox))
        return false;
    ReadBoxes();
    // BillValid puts its questions through this callback, so the check itself opens no message
    // box; only a Yes answer lets it go on.
    lib::Result<BillCheck> check = BillValid(dc_, keys_, [](const QString& text, const QString& title) {
        return ui::MsgBox(text, ui::vbYesNo, title) == ui::vbYes;
    });
    // Done before the result is looked at, so that the date box and dc_ agree after a refusal as
    // well.
    DTPDate->setDate(dc_.header.docDate);
    if (!check) {
        // A refusal without text has nothing to show in a box, so only the focus moves to the
        // grid.
        if (check.refusal().text.isEmpty())
            FG->setFocus();
        else
            lib::ShowRefusal(this, check.refusal());
        if (check->line >= 0)
            FG->SetRow(binding_->GridRow(size_t(check->line)));
        return false;
    }
    const lib::Result<SalesBillKeys> saved = SaveChallan(dc_, keys_, opt_, check.value());
    if (!saved) {
        // What was typed stays, with the number typed.
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // The id and net are kept before the reset below, because CmdsavePrint_Click prints from
    // lngTemp and netSaved_ once Save has returned.
    lngTemp = saved->spId;
    netSaved_ = dc_.footer.net;
    blnSaveOk = true;
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.lngPrnTrnId = lngTemp;
    h.strAmtInWords = printing::QnToWords(dc_.footer.net, 0);
    App::state().dtWorkDate = dc_.header.docDate;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    SetDefault();
    TxtDocPrefix->setFocus();
    return true;
}

void FrmDCPhrm::CmdSave_Click()
{
    // The result can be dropped here: Save shows its own refusals, and SaveOk() keeps the outcome.
    Save();
}

// --- printing ------------------------------------------------------------------------------------

void FrmDCPhrm::Print(std::int32_t spId, const QString& caption, double net)
{
    Step(QStringLiteral("Printing "), [&] {
        lib::AppState& s = App::state();
        // Party and date come from the saved row, not the boxes, which Save has already reset when
        // Save & Print gets here. Without a row no dialog opens.
        auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select Act1Id, DocDate from SP where SPId = ?"), {spId});
        if (rs.EOF_())
            return;
        printing::PrintHandOver& h = printing::PrintHandOver::Get();
        h.intDocId = kDocChallan;
        h.lngPrnTrnId = spId;
        shell::FormRegistry& forms = shell::FormRegistry::global();
        if (!forms.IsRegistered(kBillPrintForm)) {
            shell::ShowFormNotAvailable();
            return;
        }
        forms.Open(shell::OpenRequest(kBillPrintForm, shell::OpenMode::Modal)
                       .caption(caption)
                       .member("lngPartyId", std::int32_t(rs[0].toInt()))
                       .member("dtDocDate1", rs[1].toDate())
                       .member("dblBilAmt", net));
    });
}

void FrmDCPhrm::CmdPrint_Click()
{
    if (lngTrnId <= 0)
        return;
    entry_->ShowNumberOf(lngTrnId);
    // The net comes from the label because netSaved_ belongs to the last save, not to the challan
    // on show. The words must be set here, since Print leaves strAmtInWords alone and Save fills
    // it only on its own path.
    const double net = db::Val(LblNet->text());
    printing::PrintHandOver::Get().strAmtInWords = printing::QnToWords(net, 0);
    Print(lngTrnId, QStringLiteral("Delivery Challan"), net);
}

void FrmDCPhrm::CmdsavePrint_Click()
{
    if (Save())
        Print(lngTemp, QStringLiteral("Delivery Challan Report"), netSaved_);
}

} // namespace entries
