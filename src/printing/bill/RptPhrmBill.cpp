#include "printing/bill/RptPhrmBill.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintHandOver.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"

#include <QRadioButton>

// The shipped bill template is compiled into the printing library.
static void InitPrintingReportResources()
{
    Q_INIT_RESOURCE(PrintingReports);
}

namespace printing {

RptPhrmBill::RptPhrmBill(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptPhrmBill"));
    setWindowTitle(QStringLiteral("Report View"));
    const std::vector<QRadioButton*> modes =
        AddPrintModes({{"optWinMode", "Window Mode"}, {"optTextMode", "Text Mode"}});
    optWinMode = modes[0];
    optTextMode = modes[1];
    SetStartGeometry(2500, 2500, 4800, 4200);
}

QString RptPhrmBill::FailureLabel() const
{
    return QStringLiteral("Printing");
}

std::optional<bool> RptPhrmBill::PrintOtherwise()
{
    if (!optPrinter->isChecked() || !optTextMode->isChecked())
        return std::nullopt;
    const PrintHandOver& h = PrintHandOver::Get();
    return pharma::PrintSavedBill(h.intDocId, h.lngPrnTrnId);
}

std::optional<report::Request> RptPhrmBill::ReportRequest()
{
    lib::AppState& s = App::state();
    const PrintHandOver& h = PrintHandOver::Get();
    const std::optional<double> net = pharma::SavedNet({h.intDocId, h.lngPrnTrnId});
    if (!net) {
        ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbExclamation, QStringLiteral("Message"));
        return std::nullopt;
    }
    InitPrintingReportResources();
    report::Request rq = report::ShippedRequest(QStringLiteral(":/printing/reports"), QStringLiteral("RptPhrmBill"));
    rq.params.insert(QStringLiteral("SPId"), db::Value(h.lngPrnTrnId));
    const QString pref =
        lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocPref from SP where SPId = ?"), {h.lngPrnTrnId}).toString();
    const QString no =
        lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocNo from SP where SPId = ?"), {h.lngPrnTrnId}).toString();
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("Caption"), windowTitle())
        .Set(QStringLiteral("BillNo"), pref.trimmed() + no)
        .Set(QStringLiteral("BillDate"), dtDocDate1.toString(QStringLiteral("dd/MM/yyyy")))
        .Set(QStringLiteral("Party"),
             lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"), {lngPartyId})
                 .toString())
        .Set(QStringLiteral("NetAmt"), lib::FmtAmt(*net, 2))
        .Set(QStringLiteral("AmtInWords"), h.strAmtInWords);
    return rq;
}

} // namespace printing
