// The sales invoice window's save: Save (F6) checks the bill on the window, settles its
// bill-wise rows, writes it (SalesSave.h) and clears the window for the next bill; a walk-in
// bill starts the next one at once.
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/SalesSave.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "platform/ui/FlexGrid.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace entries {

void FrmSalesPhrmI::cmdSave_Click()
{
    SaveBill();
    if (intCashActId > 0 && pubSalCash == 1 && blnSaveOk) {
        entry_->New();
        SetCaption(QStringLiteral("Sales Bill/ Invoice - Walk In"));
    }
}

void FrmSalesPhrmI::SaveBill()
{
    blnSaveOk = false;
    FG->CancelEdit();
    if (!charges_->Footer()->Check(bill_.footer.chgBox))
        return;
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
    // The bill-wise rows, settled before the save: a cash bill posts to the cash account, which
    // keeps no bill-wise items.
    const SalesHeader& h = bill_.header;
    const BillWiseSide side{BillWiseKey(h, h.cash ? kCashActId : h.partyId, keys_.file1Id, bill_.footer.rndNet),
                            keys_.newBill, keys_.billActId};
    // The walk-in bill's patient row is saved with it.
    const PatientDetails patient{CboPatName->currentText(), CboDrName->currentText(), TxtAdd1->text(), TxtCity->text()};
    const std::optional<lib::Result<SalesBillKeys>> settled = SaveWithBillWise(
        [&] { return GatherSides({side}); },
        [&](const std::vector<BillWiseRows>& rows) {
            return entries::SaveBill(bill_, keys_, opt_, check.value(), &rows[0], pubSalCash == 1 ? &patient : nullptr);
        });
    if (!settled)
        return;
    const lib::Result<SalesBillKeys>& saved = *settled;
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

} // namespace entries
