/*
 * Supplies what the trial balance window adds to its base TBWindow: the rows of the run, the
 * screen list, the text page with its printer, and the template request. BuildRows gives the rows,
 * while the list and the template are handed only the key lngTBWrkId and take the stored run from
 * there. FinalRequest and TBStdRequest are free functions: the first puts the company heading and
 * date on a shipped template, the second calls it and adds the heading line and the filter on one
 * run.
 */
#include "reports/final/rptTotBal.h"

#include "reports/final/frmTotBal.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/ReportConnections.h"
#include "platform/print/PrinterPort.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/text/TextPrintJob.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitFinalReportResources()
{
    Q_INIT_RESOURCE(final_reports);
}

namespace finals {

rptTotBal::rptTotBal(QWidget* parent) : TBWindow(lib::AccountSource::Accounts(), QStringLiteral("Account"), parent)
{
    setObjectName(QStringLiteral("rptTotBal"));
    setWindowTitle(QStringLiteral("Trial Balance"));
    SetStartGeometry(2500, 1000, 6060, 5100);
    AddCostCentres("cboCost");
    // No account is chosen here: the account row stays hidden.
    if (auto* top = findChild<QFormLayout*>(QStringLiteral("criteriaTop")))
        top->setRowVisible(0, false);
    FitDatesOnLeave();
}

void rptTotBal::Form_Load()
{
    LoadFrame(Dates::Today);
}

std::vector<TBRow> rptTotBal::BuildRows()
{
    lib::AppState& s = App::state();
    return BuildTBStd(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, ChosenCostId()}, AsOn());
}

void rptTotBal::ShowFailure(const lib::LibError& err) const
{
    lib::ShowNamedInfoBox(QStringLiteral("QAActBal"), err);
}

void rptTotBal::ShowOnScreen()
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    // The cost centre travels with the open request, so the list has it before a line can lead to
    // the drill-down. The fill follows only when the form opened and is of the expected type.
    auto* list = qobject_cast<frmTotBal*>(forms.Open(
        shell::OpenRequest(QStringLiteral("frmTotBal"))
            .member("intCostIdTB", int(ChosenCostId()))
            .caption(QStringLiteral("Trial Balance of  - ") + (cboCost ? cboCost->currentText() : QString()))));
    if (list)
        list->FillTotBalList(lngTBWrkId);
}

bool rptTotBal::OpenTextPage(printing::TextPrintJob& job)
{
    return job.OpenIn(sys::ProgramFolder(), QStringLiteral("TotBal.txt"));
}

QString rptTotBal::TextPrinter() const
{
    return QString::fromLatin1(print::kPortName);
}

std::optional<report::Request> rptTotBal::ReportRequest()
{
    lib::SetCrWindow(ReportControl());
    return TBStdRequest(QStringLiteral("RptTotBal"), lngTBWrkId, AsOn(), QStringLiteral("Trial Balance"), QString());
}

report::Request FinalRequest(const QString& templateName, const QString& onDate)
{
    // Has to come before ShippedRequest, which looks for the template under the resource path;
    // resources linked from a static library are not found until they are registered.
    InitFinalReportResources();
    const lib::AppState& s = App::state();
    report::Request rq = report::ShippedRequest(QStringLiteral(":/reports/final"), templateName);
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName);
    rq.formulas.Set(QStringLiteral("Address"), s.strCompAdd1 + QStringLiteral(" ") + s.strCompAdd2);
    rq.formulas.Set(QStringLiteral("City"), s.strCompCity + QStringLiteral(" - ") + s.strCompPin);
    rq.formulas.Set(QStringLiteral("OnDate"), onDate);
    return rq;
}

report::Request TBStdRequest(const QString& templateName, std::int64_t runKey, const QDate& asOn,
                             const QString& heading, const QString& frmCall)
{
    report::Request rq = FinalRequest(templateName, asOn.toString(QStringLiteral("dd/MM/yyyy")));
    rq.formulas.Set(QStringLiteral("RptHdng"), heading);
    // FrmCall is set only when the caller gives a text; otherwise the request goes without that
    // formula.
    if (!frmCall.isEmpty())
        rq.formulas.Set(QStringLiteral("FrmCall"), frmCall);
    // Holds the report to the rows of this one run.
    rq.filter.Where(QStringLiteral("TBStdId"), report::Op::Equal, runKey);
    return rq;
}

} // namespace finals
