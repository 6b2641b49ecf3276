/*
 * Drives the print dialog that titles itself by document type and prints one SP document as text
 * or through a report template. PrintOtherwise takes the Printer and Text Mode case and looks the
 * company's layout code up in TextLayouts, using the lookup it shares with RptSales. For the other
 * choices it returns no value, and ReportRequest describes the template run: name, SPId filter,
 * company formulas and a built-in fallback. PrepareRun registers the resources and SQL and puts
 * the shipped templates in place. The caller sets intDocId, lngPrnTrnId and strAmtInWords
 * beforehand.
 */
#include "printing/sales/RptSalesBill.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LineAmount.h"
#include "lib/PrnSettings.h"
#include "platform/db/Connection.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/sales/Print6X6.h"
#include "printing/sales/Print8X6.h"
#include "printing/sales/Print8X6Disc.h"
#include "printing/sales/PrintTovasco.h"

#include <QRadioButton>

// The challan templates are compiled into the printing library.
static void InitChallanReportResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper stands outside
    // printing.
    Q_INIT_RESOURCE(SalesReports);
}

namespace printing {

namespace {

const QString kResources = QStringLiteral(":/printing/sales");
const char* const kNotAllowed = "Printing format is not allowd here.";

std::function<bool(int, std::int32_t, QString*)> Layout(bool (*print)(int, std::int32_t))
{
    // Adapts a two-argument print function to the table's signature. The words pointer is dropped,
    // so strAmtInWords stays as the caller set it.
    return [print](int docId, std::int32_t spId, QString*) { return print(docId, spId); };
}

// The templates of three parts name the product's parts by the company's captions.
bool ThreePart(const QString& name)
{
    // Case and outer blanks do not matter: "RptDc3Part" becomes "RPTDC3PART" and matches, and so
    // does a company's own template whose name ends in 3part.
    return report::BaseReportName(name).trimmed().toUpper().endsWith(QLatin1String("3PART"));
}

} // namespace

const std::vector<RptSalesBill::TextLayout>& RptSalesBill::TextLayouts()
{
    // Built on the first call and kept, so the returned reference stays valid. Codes are compared
    // as text and the first match wins; an entry with a refusal text shows that box instead of
    // printing.
    static const std::vector<TextLayout> table{
        {"1", [](int docId, std::int32_t spId, QString*) { return pharma::PrintBill(QStringLiteral("1"), {docId, spId}); }},
        {"2", {}, kNotAllowed},
        {"3", {}, kNotAllowed},
        {"5", Layout(PrintBill6X6)},
        {"14", Layout(PrintBill8X6)},
        {"16", Layout(PrintBill8X6Disc)},
        {"33", [](int docId, std::int32_t spId, QString*) { return PrintSal8X6Tovasco(docId, spId, QStringLiteral("33")); }},
    };
    return table;
}

QStringList RptSalesBill::ShippedTemplateNames()
{
    // These names serve both for writing the templates in PrepareRun and for choosing the fallback
    // in ReportRequest, so they must match the names in the resource.
    return {QStringLiteral("RPTDCOSKERV"), QStringLiteral("RPTDC3PART")};
}

QString RptSalesBill::CaptionOf(int docId)
{
    switch (docId) {
    case 7:
    case 110:
    case 112: return QStringLiteral("Sales Invoice Report");
    case 8:
    case 109:
    case 111: return QStringLiteral("Purchase Voucher Report");
    case 9: return QStringLiteral("GRN Report");
    case 10: return QStringLiteral("Delivery Challan Report");
    case 11: return QStringLiteral("Sales Return Report");
    case 12: return QStringLiteral("Purchase Return Report");
    default: return QString();
    }
}

RptSalesBill::RptSalesBill(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptSalesBill"));
    setWindowTitle(QStringLiteral("Report View"));
    // Text Mode is chosen as the dialog opens.
    const std::vector<QRadioButton*> modes = AddPrintModes({{"optTextMode", "Text Mode"}, {"optWinMode", "Window Mode"}});
    // The indexes follow the order of the list given to AddPrintModes; reordering that list swaps
    // the two buttons.
    optTextMode = modes[0];
    optWinMode = modes[1];
    SetStartGeometry(2500, 2500, 5340, 3330);
}

void RptSalesBill::Form_Load()
{
    // An unlisted document type gives an empty caption and leaves the title alone.
    if (const QString caption = CaptionOf(intDocId); !caption.isEmpty())
        setWindowTitle(caption);
}

void RptSalesBill::showEvent(QShowEvent* event)
{
    // The title is set on showing, not in the constructor, because intDocId still holds its
    // default of 10 there.
    Form_Load();
    lib::ReportOutputWindow::showEvent(event);
}

QString RptSalesBill::FailureLabel() const
{
    return QStringLiteral("Printing");
}

std::optional<bool> RptSalesBill::PrintOtherwise()
{
    // No value means the text path does not apply; true or false is the outcome of a text print.
    if (!optPrinter->isChecked() || !optTextMode->isChecked())
        return std::nullopt;
    // The text layouts take nothing of the template settings.
    const QString code = lib::GetPrnFrmt(intDocId, lib::kPrnModeText).value(0).trimmed();
    // A blank code matches no entry, so it ends in the invalid-format box and false.
    return RptSales::PrintTextLayout(TextLayouts(), code, intDocId, lngPrnTrnId, &strAmtInWords);
}

void RptSalesBill::PrepareRun()
{
    InitChallanReportResources();
    lib::RegisterLineAmountSql();
    // A new company prints its challans at once: the program's templates go into the reports
    // folder when they are not there (a folder that cannot be written leaves them out).
    for (const QString& name : ShippedTemplateNames()) {
        // The try sits inside the loop so that a failure on one template still lets the next be
        // written.
        try {
            report::EnsureShippedTemplate(kResources, name);
        } catch (const std::exception&) {
        }
    }
}

std::optional<report::Request> RptSalesBill::ReportRequest()
{
    lib::AppState& s = App::state();
    const QString name = lib::GetPrnFrmt(intDocId, lib::kPrnModeTemplate).value(0).trimmed();
    // Returning no request after the box stops the run before a report without a name is built.
    if (name.isEmpty()) {
        ui::MsgBox(lib::NoTemplateText(intDocId), ui::vbInformation, QStringLiteral("Validation Message"));
        return std::nullopt;
    }
    report::Request rq(name);
    rq.filter.Where(QStringLiteral("SPId"), report::Op::Equal, db::Value(std::int32_t(lngPrnTrnId)));
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("CompAdd1"), s.strCompAdd1)
        .Set(QStringLiteral("CompAdd2"), s.strCompAdd2)
        .Set(QStringLiteral("CompCity"), s.strCompCity)
        .Set(QStringLiteral("CompPin"), s.strCompPin)
        .Set(QStringLiteral("CompState"), s.strCompState)
        .Set(QStringLiteral("CompPhone"), s.strCompPhone)
        .Set(QStringLiteral("LST"), s.strCompSSTNo)
        .Set(QStringLiteral("CST"), s.strCompCSTNo)
        .Set(QStringLiteral("RptHdng"), QStringLiteral("Delivery Challan"))
        .Set(QStringLiteral("AmtInWords"), strAmtInWords);
    // Only the first caption row by PrdCapId is used. Without a row Part1 to Part3 are not set
    // here.
    if (ThreePart(name)) {
        auto caps = s.cnMaster.OpenRecordset(
            QStringLiteral("Select Cap1, Cap2, Cap3 from PrdCaption where NewId = ? order by PrdCapId"), {s.intNewId});
        if (!caps.EOF_())
            rq.formulas.Set(QStringLiteral("Part1"), caps[0].toString())
                .Set(QStringLiteral("Part2"), caps[1].toString())
                .Set(QStringLiteral("Part3"), caps[2].toString());
    }
    // The fallback below reads from the resource, so it is registered here as well as in
    // PrepareRun.
    InitChallanReportResources();
    // The comparison ignores case, so "rptdc3part" gets the built-in RPTDC3PART as fallback; a
    // company's own template name gets none.
    for (const QString& shipped : ShippedTemplateNames())
        if (report::BaseReportName(name).compare(shipped, Qt::CaseInsensitive) == 0)
            rq.fallback = report::ShippedTemplate(kResources, shipped);
    return rq;
}

} // namespace printing
