// The sales invoice window's printing: Print (F5) of the bill shown, and Save, Print and New
// (F12), which prints the bill just saved in the company's print mode. Both hand the bill to
// the print dialog "RptPhrmBill" through the form registry, with the rounded net its voucher
// posted (File1.DocAmt) in words, and give the program's document type back afterwards.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/SalesSave.h"
#include "entries/document/BillPrint.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace entries {

using docwin::Step;

namespace {

const QString kPrintForm = kBillPrintForm;

// The document type the print dialog prints, held for the time of a print.
class PrintingDocType {
public:
    explicit PrintingDocType(int docId) : saved_(printing::PrintHandOver::Get().intDocId)
    {
        printing::PrintHandOver::Get().intDocId = docId;
    }
    ~PrintingDocType() { printing::PrintHandOver::Get().intDocId = saved_; }
    PrintingDocType(const PrintingDocType&) = delete;
    PrintingDocType& operator=(const PrintingDocType&) = delete;

private:
    int saved_;
};

using PrintedBill = FrmSalesPhrmI::PrintedBill_;

// The rounded net the saved bill's voucher posted (nothing when it has no voucher): what its
// print words, whatever the rounding settings make of its lines now. Throws db::DbError.
std::optional<double> PostedNet(std::int32_t spId)
{
    db::Connection& year = App::state().cnYear;
    const std::int32_t file1Id = ReadTradeDocKeys(year, BillKind(), spId).file1Id;
    if (file1Id <= 0)
        return std::nullopt;
    return lib::GetScalarOrThrow(year, QStringLiteral("Select DocAmt from File1 where File1Id = ?"), {file1Id}).toDouble();
}

shell::OpenRequest PrintRequest(const PrintedBill& b)
{
    return shell::OpenRequest(kPrintForm, shell::OpenMode::Modal)
        .caption(b.caption)
        .member("lngPartyId", b.partyId)
        .member("dtDocDate1", b.date)
        .member("dblBilAmt", b.net);
}

// Prints without the dialog: destination and mode chosen, Ok run, the dialog unloaded.
void PrintDirect(const PrintedBill& b, const char* destination, const char* mode)
{
    PrintBillDirect({b.caption, b.partyId, b.date, b.net}, destination, mode);
}

} // namespace

void FrmSalesPhrmI::ConnectPrint()
{
    entry_->Connect(cmdPrint, [this] { cmdPrint_Click(); });
    entry_->Connect(CmdsavePrint, [this] { CmdsavePrint_Click(); });
}

void FrmSalesPhrmI::cmdPrint_Click()
{
    Step(QStringLiteral("Printing "), [&] {
        entry_->ShowNumberOf(lngTrnId);
        printing::PrintHandOver& h = printing::PrintHandOver::Get();
        h.lngPrnTrnId = lngTrnId;
        h.strAmtInWords = printing::QnToWords(PostedNet(lngTrnId).value_or(db::Val(LblRndNet->text())), 0);
        const PrintingDocType type(intLocalDocId);
        shell::FormRegistry::global().Open(PrintRequest(
            {QStringLiteral("Sales Invoice"), docwin::TagId(TxtParty), DTPDate->date(), db::Val(LblNet->text())}));
    });
}

void FrmSalesPhrmI::PrintByMode(const PrintedBill_& bill)
{
    Step(QStringLiteral("Save Printing "), [&] {
        const PrintedBill& b = bill;
        switch (opt_.intPrnMode) {
        case 0: PrintDirect(b, "optPrinter", "optTextMode"); break;
        case 1: PrintDirect(b, "optPrinter", "optWinMode"); break;
        case 2: PrintDirect(b, "optScreen", "optWinMode"); break;
        case 3: shell::FormRegistry::global().Open(PrintRequest(b)); break;
        default: break;
        }
    });
}

void FrmSalesPhrmI::CmdsavePrint_Click()
{
    SaveBill();
    if (!blnSaveOk)
        return;   // refused: nothing printed, the bill stays for correction
    Step(QStringLiteral("Save & Print "), [&] {
        lib::AppState& s = App::state();
        const std::int32_t spId = printing::PrintHandOver::Get().lngPrnTrnId;
        PrintedBill b;
        b.caption = QStringLiteral("Sales Invoice Report");
        b.partyId = std::int32_t(
            lib::GetScalar(s.cnYear, QStringLiteral("Select Act1Id from SP where SPId = ?"), {spId}).toInt());
        b.date = lib::GetScalar(s.cnYear, QStringLiteral("Select DocDate from SP where SPId = ?"), {spId}).toDate();
        b.net = PostedNet(spId).value_or(0);
        {
            const PrintingDocType type(intLocalDocId);
            PrintByMode(b);
            // Further copies from the dialog on the wholesale form.
            if (intLocalDocId != kDocRetail)
                shell::FormRegistry::global().Open(PrintRequest(b));
        }
        if (intLocalDocId == kDocRetail)
            entry_->New();
        ShowCashParty();
    });
}

} // namespace entries
