#include "printing/sales/RptSales.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LineAmount.h"
#include "lib/PrintCaptions.h"
#include "lib/PrnSettings.h"
#include "platform/db/Connection.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/sales/BillText.h"
#include "printing/sales/Print5X6.h"
#include "printing/sales/Print6X6.h"
#include "printing/sales/Print8X6.h"
#include "printing/sales/Print8X6Disc.h"
#include "printing/sales/PrintFendrax.h"
#include "printing/sales/PrintHolvane8X6.h"
#include "printing/sales/PrintRetl5X6.h"
#include "printing/sales/PrintRetlUmbrisa.h"
#include "printing/sales/PrintSalesBill99.h"
#include "printing/sales/PrintWemsly.h"
#include "shell/frame/FormRegistry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The sales bill template is compiled into the printing library.
static void InitSalesReportResources()
{
    Q_INIT_RESOURCE(SalesReports);
}

namespace printing {

namespace salesprint {

const QString kResources = QStringLiteral(":/printing/sales");
const char* const kNotAllowed = "Printing format is not allowd here.";
const char* const kNoFormat = "Either selected printing format is not valid OR format not selected.";

// A layout entry of the saved bill the dialog was handed.
std::function<bool(int, std::int32_t, QString*)> Layout(bool (*print)(int, std::int32_t))
{
    return [print](int docId, std::int32_t spId, QString*) { return print(docId, spId); };
}

} // namespace salesprint

const std::vector<RptSales::TextLayout>& RptSales::TextLayouts()
{
    // A code whose layout is not in this version shows the registry's box.
    static const std::vector<TextLayout> table{
        {"1", [](int docId, std::int32_t spId, QString*) { return pharma::PrintBill(QStringLiteral("1"), {docId, spId}); }},
        {"2", {}, salesprint::kNotAllowed},
        {"3", {}, salesprint::kNotAllowed},
        {"4", salesprint::Layout(PrintSalesBill99)},
        {"5", salesprint::Layout(PrintBill6X6)},
        {"6", salesprint::Layout(PrintBillFendrax)},
        {"7", salesprint::Layout(PrintBill5X6)},
        {"10", salesprint::Layout(PrintRetl5X6)},
        {"14", salesprint::Layout(PrintBill8X6)},
        {"16", salesprint::Layout(PrintBill8X6Disc)},
        {"17", salesprint::Layout(PrintRetlUmbrisa)},
        // The Wemsly layouts hand the printed net's words back to the dialog.
        {"18", [](int docId, std::int32_t spId, QString* words) { return PrintBillWemsly(docId, spId, words); }},
        {"19", salesprint::Layout(PrintBillHolvane8X6)},
        {"20", salesprint::Layout(PrintBillKorvel8X6)},
        {"21", [](int docId, std::int32_t spId, QString* words) { return PrintBillWemslySNR(docId, spId, words); }},
        {"25", salesprint::Layout(PrintBillCaldro8X6)},
    };
    return table;
}

QString RptSales::ShippedTemplateName()
{
    return QStringLiteral("RPTPI");
}

RptSales::RptSales(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptSales"));
    setWindowTitle(QStringLiteral("Sales Invoice Report"));
    const std::vector<QRadioButton*> modes = AddPrintModes(
        {{"optTextMode", "&Text Mode"}, {"optWinMode", "&Window Mode"}, {"OptText66", "Text Mode (&6 X 6)"}});
    optTextMode = modes[0];
    optWinMode = modes[1];
    OptText66 = modes[2];
    SetStartGeometry(2500, 2500, 4800, 4200);
}

void RptSales::Form_Load()
{
    setWindowTitle(QStringLiteral("Sales Invoice Report"));
    // The formats and heading lines come from the company's settings file: when it cannot be
    // read the dialog says so once and prints nothing.
    try {
        App::state().cnSetting.OpenRecordset(
            QStringLiteral("Select count(*) from PrnFrmt where NewId = ? And DocId = ?"), {App::state().intNewId, intDocId});
        App::state().cnSetting.OpenRecordset(QStringLiteral("Select count(*) from RptHead"));
        cmdOk->setEnabled(true);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Settings"), e);
        cmdOk->setEnabled(false);
    }
}

QString RptSales::FailureLabel() const
{
    return QStringLiteral("Printing");
}

std::optional<bool> RptSales::PrintOtherwise()
{
    if (!optPrinter->isChecked() || !optTextMode->isChecked())
        return std::nullopt;
    return PrintText();
}

bool RptSales::PrintText()
{
    const QString code = lib::GetPrnFrmt(intDocId, lib::kPrnModeText).value(0).trimmed();
    return PrintTextLayout(TextLayouts(), code, intDocId, lngPrnTrnId, &strAmtInWords);
}

bool RptSales::PrintTextLayout(const std::vector<TextLayout>& table, const QString& code, int docId, std::int32_t spId,
                               QString* amtInWords)
{
    for (const TextLayout& layout : table) {
        if (code != QLatin1String(layout.code))
            continue;
        if (layout.refusal) {
            ui::MsgBox(QString::fromLatin1(layout.refusal), ui::vbInformation, QStringLiteral("Validation message"));
            return false;
        }
        if (!layout.print) {
            shell::ShowFormNotAvailable();
            return false;
        }
        return layout.print(docId, spId, amtInWords);
    }
    ui::MsgBox(QString::fromLatin1(salesprint::kNoFormat), ui::vbInformation);
    return false;
}

void RptSales::PrepareRun()
{
    // A new company prints its bills at once: the program's template goes into the reports
    // folder when it is not there (a folder that cannot be written leaves it out).
    InitSalesReportResources();
    // The template's line amounts come from the one line rule.
    lib::RegisterLineAmountSql();
    try {
        report::EnsureShippedTemplate(salesprint::kResources, ShippedTemplateName());
    } catch (const std::exception&) {
    }
}

std::optional<report::Request> RptSales::ReportRequest()
{
    lib::AppState& s = App::state();
    const QString name = lib::GetPrnFrmt(intDocId, lib::kPrnModeTemplate).value(0).trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(lib::NoTemplateText(intDocId), ui::vbInformation, QStringLiteral("Validation Message"));
        return std::nullopt;
    }
    // The bill may have been deleted on another computer since its window handed it over.
    auto bill = s.cnYear.OpenRecordset(QStringLiteral("Select SttsId from SP where SPId = ?"), {lngPrnTrnId});
    if (bill.EOF_()) {
        ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbInformation, QStringLiteral("Message"));
        return std::nullopt;
    }
    // A bill of the head office ("1") carries the company's address, any other the
    // registered office's.
    const bool headOffice = bill[0].toString().trimmed() == QLatin1String("1");
    report::Request rq(name);
    rq.filter.Where(QStringLiteral("SPId"), report::Op::Equal, db::Value(std::int32_t(lngPrnTrnId)));
    const lib::Headings head = lib::ReadRptHead(s.cnSetting, s.intNewId, intDocId);
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("CompAdd1"), headOffice ? s.strCompAdd1 : s.strCompROAdd1)
        .Set(QStringLiteral("CompAdd2"), headOffice ? s.strCompAdd2 : s.strCompROAdd2)
        .Set(QStringLiteral("CompCity"), headOffice ? s.strCompCity : s.strCompROCity)
        .Set(QStringLiteral("CompPin"), headOffice ? s.strCompPin : s.strCompROZip)
        .Set(QStringLiteral("CompState"), s.strCompState)
        .Set(QStringLiteral("CompPhone"), s.strCompPhone + QStringLiteral(" / ") + s.strCompPhone2)
        .Set(QStringLiteral("LST"), s.strCompSSTNo)
        .Set(QStringLiteral("CST"), s.strCompCSTNo)
        .Set(QStringLiteral("NetAmt"), billtext::SavedNet(s.cnYear, lngPrnTrnId))
        .Set(QStringLiteral("AmtInWords"), strAmtInWords);
    for (int i = 0; i < 5; ++i)
        rq.formulas.Set(QStringLiteral("txtLine%1").arg(i + 1), head[size_t(i)]);
    InitSalesReportResources();
    if (report::BaseReportName(name).compare(ShippedTemplateName(), Qt::CaseInsensitive) == 0)
        rq.fallback = report::ShippedTemplate(salesprint::kResources, ShippedTemplateName());
    return rq;
}

} // namespace printing
