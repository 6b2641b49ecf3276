// The counter window's bill: Save and Save & Print of the finalised ticket, the print in the
// layout of the company's format code for type 93, and the near-expiry ticker.

#include "entries/counter/FrmSalCounter.h"

#include "entries/counter/FrmScrollSet.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintHandOver.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace entries::counter {

using docwin::Step;

namespace {

// The text layouts a counter bill may be printed in, by the company's format code for type 93.
bool KnownLayout(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 10;
}

} // namespace

void FrmSalCounter::CmdSave_Click()
{
    if (!blnFinalise)
        return;
    if (SaveBill(false))
        CmdCancel_Click();
}

void FrmSalCounter::CmdPrint_Click()
{
    if (!blnFinalise)
        return;
    if (SaveBill(true))
        CmdCancel_Click();
}

bool FrmSalCounter::SaveBill(bool print)
{
    if (!Fg->CommitOpenEdit())
        return false;
    CounterBill bill;
    bill.day = Day();
    bill.salCntId = lngSalCntId;
    bill.lines = lines_;
    bill.footer = Footer();
    bill.remark = txtRmk->text();
    // The lines typed since the ticket was loaded are stored first, so the ticket holds what
    // is billed.
    for (int r = 1; r <= int(lines_.size()); ++r)
        if (!CheckAndSaveLine(r))
            return false;
    bill.lines = lines_;
    int row = -1;
    std::optional<lib::Refusal> refused;
    Step(QStringLiteral("Validating "), [&] { refused = ValidateCounterBill(bill, row); }, kCounterStepTitle);
    if (refused) {
        lib::ShowRefusal(this, *refused);
        if (row >= 0) {
            // The row of the line named: lines of other tickets are not billed, so count.
            int seen = -1;
            for (int r = 0; r < int(lines_.size()); ++r)
                if (lines_[std::size_t(r)].salCntId == lngSalCntId && lines_[std::size_t(r)].prdId > 0 && ++seen == row)
                    Fg->SetRow(r + 1);
        }
        return false;
    }
    const lib::Result<CounterBillSaved> saved = SaveCounterBill(bill);
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        // Billed or taken off elsewhere: the window goes back to the queue without it.
        if (saved.refused(CounterRefused::TicketTaken))
            CmdCancel_Click();
        return false;
    }
    lib::AppState& s = App::state();
    s.dtWorkDate = bill.day.date;
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.lngPrnTrnId = saved->keys.spId;
    h.strAmtInWords = printing::QnToWords(saved->net, 0);
    ResetCounter();
    if (print)
        PrintBill(saved->keys.spId);
    return true;
}

void FrmSalCounter::PrintBill(std::int32_t spId)
{
    lib::AppState& s = App::state();
    QString code;
    Step(QStringLiteral("Printing "), [&] {
        code = lib::GetScalarOrThrow(s.cnSetting,
                                     QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? and DocId = ? and OldId = 2"),
                                     {s.intNewId, lib::doc::kWholesale})
                   .toString();
    }, kCounterStepTitle);
    if (!KnownLayout(code)) {
        ui::MsgBox(QString::fromLatin1(printing::pharma::kNoLayoutText), ui::vbInformation, QString());
        return;
    }
    // The counter prints the wholesale bill in the company's layout of type 93 (codes 1 to 10).
    Step(QStringLiteral("Printing "), [&] {
        printing::pharma::PrintBill(code, {lib::doc::kWholesale, spId});
    }, kCounterStepTitle);
}

void FrmSalCounter::FillExpList()
{
    Timer1->stop();
    picExpiring->clear();
    const QDate today = sys::Today();
    lblExpiring->setText(ExpiringCaption(today, iExpMnth));
    QStringList entries;
    const lib::AppState& s = App::state();
    Step(QStringLiteral("Loading "), [&] { entries = ExpiryEntries(today, iExpMnth, s.intNewId, s.intOldId, s.intLocId); },
         kCounterStepTitle);
    ticker_ = TickerText(entries);
    Timer1->start(iSpeed);
}

void FrmSalCounter::TickerTick()
{
    tickerView_ = ticker_.Tick();
    picExpiring->setText(tickerView_);
    if (ticker_.Empty())
        Timer1->stop();
}

void FrmSalCounter::lblExpiring_Click()
{
    FrmScrollSet dlg(this);
    ui::ExecModal(dlg);
    if (dlg.ok) {
        iExpMnth = dlg.months;
        iSpeed = dlg.speed;
    }
    FillExpList();
}

} // namespace entries::counter
