// The sales invoice window's save: Save (F6) checks the bill on the window, settles its
// bill-wise rows, writes it (SalesSave.h) and clears the window for the next bill; a walk-in
// bill starts the next one at once.
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/sales/SalesSave.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace entries {

void FrmSalesPhrmI::cmdSave_Click()
{
    if (!ui::CommitOpenEdits(this))
        return;
    SaveBill();
    if (intCashActId > 0 && pubSalCash == 1 && blnSaveOk) {
        CmdNew_Click();
        SetCaption(QStringLiteral("Sales Bill/ Invoice - Walk In"));
        CboPatName->setCurrentIndex(-1);
        CboPatName->setEditText(QStringLiteral("Walk In"));
    }
}

void FrmSalesPhrmI::SaveBill()
{
    blnSaveOk = false;
    FG->CancelEdit();
    readHeader();
    readCharges();
    lib::Result<BillCheck> check = BillValid(bill_, keys_, [](const QString& text, const QString& title) {
        return ui::MsgBox(text, ui::vbYesNo, title) == ui::vbYes;
    });
    DTPDate->setDate(bill_.header.docDate);
    TxtDueDays->setText(QString::number(bill_.header.dueDays));
    auto focusLine = [this](int line) {
        if (line >= 0)
            FG->SetRow(line + 1);
    };
    if (!check) {
        if (check.refusal().text.isEmpty())
            FG->setFocus();
        else
            lib::ShowRefusal(this, check.refusal());
        focusLine(check->line);
        return;
    }
    SalesBillWise billWise;
    if (!GatherBillWise(billWise))
        return;
    // The walk-in bill's patient row is saved with it.
    const PatientDetails patient{CboPatName->currentText(), CboDrName->currentText(), TxtAdd1->text(), TxtCity->text()};
    const lib::Result<SalesBillKeys> saved =
        entries::SaveBill(bill_, keys_, opt_, check.value(), &billWise, pubSalCash == 1 ? &patient : nullptr);
    TxtDocNo->setText(QString::number(bill_.header.docNo));
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        if (saved.refused(SaveRefused::BillDeleted))
            App::state().dtWorkDate = bill_.header.docDate;
        return;
    }
    keys_ = saved.value();
    lngTrnId = keys_.spId;
    lngTemp = lngTrnId;
    blnSaveOk = true;
    if (pubSalCash == 1)
        PatSPId = lngTrnId;
    // Printing hands over the bill and its rounded net in words, the amount it posts.
    printing::PrintHandOver::Get().lngPrnTrnId = lngTrnId;
    printing::PrintHandOver::Get().strAmtInWords = printing::QnToWords(bill_.footer.rndNet, 0);
    App::state().dtWorkDate = bill_.header.docDate;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    SetDefault();
    if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
        TxtDocPrefix->setFocus();
}

bool FrmSalesPhrmI::GatherBillWise(SalesBillWise& billWise)
{
    lib::AppState& s = App::state();
    const SalesHeader& h = bill_.header;
    const double net = bill_.footer.rndNet;
    // A cash bill posts to the cash account, which keeps no bill-wise items.
    const std::int32_t account = h.cash ? kCashActId : h.partyId;
    bool keeps = false;
    bool oldKeeps = false;
    if (const auto err = lib::Attempt([&] {
            keeps = KeepsBillWise(account);
            if (!keys_.newBill && keys_.billActId != account)
                oldKeeps = KeepsBillWise(keys_.billActId);
        })) {
        docwin::StepBox(QStringLiteral("(Saving): "), *err);
        return false;
    }
    if (oldKeeps)
        billWise.release = BillWiseKey(h, keys_.billActId, keys_.file1Id, net);
    if (!keeps)
        return true;

    billwise::FrmBilAdjDoc* w = billwise::FrmBilAdjDoc::Load();
    w->SetDeferredSave(true);
    const lib::Result<> listed = w->PopGrid(s.cnMaster, s.cnYear, BillWiseKey(h, account, keys_.file1Id, net),
                                            keys_.newBill ? QStringLiteral("1") : QStringLiteral("2"));
    if (!listed) {
        billwise::FrmBilAdjDoc::UnloadInstance();
        lib::ShowRefusal(listed.refusal());
        return false;
    }
    // A bill that no longer covers what others applied to it is shrunk without the window.
    billWise.shrink = !keys_.newBill && w->Document().NeedsShrink();
    if (!billWise.shrink)
        ui::ExecModal(*w);
    billWise.doc = w->Document();
    billwise::FrmBilAdjDoc::UnloadInstance();
    return true;
}

} // namespace entries
