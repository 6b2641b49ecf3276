/*
 * Runs the print dialog of one quotation and decides between two ways of output. Printer with a
 * text mode goes straight to the 6 x 6 or 8 x 6 bill printer; other choices go through a report
 * request built on the company's template. Both ways work on intDocId and lngPrnTrnId, which the
 * opener sets before a run. The program's own template is compiled in as a resource and serves
 * both to fill the reports folder and as a fallback.
 */
#include "printing/quotation/RptQuotBill.h"
#include "printing/sales/Print6X6.h"
#include "printing/sales/Print8X6.h"

#include "lib/AppState.h"
#include "lib/PrnSettings.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QRadioButton>

// Stays outside the namespace because Q_INIT_RESOURCE declares a global symbol and does not work
// inside one.
static void InitQuotReportResources()
{
    Q_INIT_RESOURCE(QuotReports);
}

namespace printing {

namespace {

const QString kQuotResources = QStringLiteral(":/printing/quotation");

} // namespace

QString RptQuotBill::ShippedTemplateName()
{
    return QStringLiteral("RPTQUOT");
}

RptQuotBill::RptQuotBill(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptQuotBill"));
    setWindowTitle(QStringLiteral("Quotation Report"));
    // The buttons are picked up by position below, so the order of this list and the four indexes
    // have to change together.
    const std::vector<QRadioButton*> modes =
        AddPrintModes({{"optTextMode", "&Text Mode (Stanard)"}, {"OptText66", "Text Mode (&6 X 6)"},
                       {"OptText86", "Text Mode (&8 X 6)"}, {"optWinMode", "&Window Mode"}});
    optTextMode = modes[0];
    OptText66 = modes[1];
    OptText86 = modes[2];
    optWinMode = modes[3];
    // The standard text layout has no page for a quotation.
    optTextMode->setEnabled(false);
    OptText66->setChecked(true);
    SetStartGeometry(2500, 2500, 4800, 4500);
}

void RptQuotBill::Form_Load()
{
    setWindowTitle(QStringLiteral("Quotation Report"));
    optScreen->setChecked(true);
    OptText66->setChecked(true);
}

QString RptQuotBill::FailureLabel() const
{
    return QStringLiteral("Printing");
}

// An empty result means that this choice is not a text print and is left to the report; a bool is
// the outcome of a text print. A text mode chosen together with Screen or File also gives the
// empty result.
std::optional<bool> RptQuotBill::PrintOtherwise()
{
    if (!optPrinter->isChecked() || optWinMode->isChecked())
        return std::nullopt;
    // The quotation prints in the standard bill's 8 x 6 or 6 x 6 text layout.
    return OptText86->isChecked() ? PrintBill8X6(intDocId, lngPrnTrnId) : PrintBill6X6(intDocId, lngPrnTrnId);
}

void RptQuotBill::PrepareRun()
{
    InitQuotReportResources();
    try {
        // A failure to write the template does not stop the run, since ReportRequest can still
        // attach the built-in copy.
        report::EnsureShippedTemplate(kQuotResources, ShippedTemplateName());
    } catch (const std::exception&) {
    }
}

std::optional<report::Request> RptQuotBill::ReportRequest()
{
    lib::AppState& s = App::state();
    // value(0) gives an empty string for an empty list, so a missing format and a blank one both
    // end in the message.
    const QString name = lib::GetPrnFrmt(intDocId, lib::kPrnModeTemplate).value(0).trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Printing format for this has not been set.\r\n\r\nGo to menu 'Utilities\\Document "
                                  "print format setting', set the format and proceed."),
                   ui::vbInformation, QStringLiteral("Validation Message"));
        return std::nullopt;
    }
    // The filter reaches the terms subreport by its SPId as well.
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
        .Set(QStringLiteral("CST"), s.strCompCSTNo);
    InitQuotReportResources();
    // The fallback is attached just when the format names the program's own template, in upper or
    // lower case. A company's own template gets none.
    if (report::BaseReportName(name).compare(ShippedTemplateName(), Qt::CaseInsensitive) == 0)
        rq.fallback = report::ShippedTemplate(kQuotResources, ShippedTemplateName());
    return rq;
}

} // namespace printing
