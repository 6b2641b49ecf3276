#include "printing/bill/RptPhrmBill.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/PartyBalances.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"

#include <QRadioButton>

// The shipped bill templates are compiled into the printing library.
static void InitPrintingReportResources()
{
    Q_INIT_RESOURCE(PrintingReports);
}

namespace printing {

namespace {

const QString kResources = QStringLiteral(":/printing/reports");

// The template that shows the party's balances under the bill.
const QString kBalanceTemplate = QStringLiteral("RptPhrmSalBil01");

// The document's own party, date and posted net: what its balance figures are taken at.
struct DocParty {
    std::int32_t actId = 0;
    QDate date;
    double net = 0;
};

std::optional<DocParty> ReadDocParty(const PrintHandOver& h)
{
    const std::optional<double> net = pharma::SavedNet({h.intDocId, h.lngPrnTrnId});
    if (!net)
        return std::nullopt;
    auto rs = App::state().cnYear.OpenRecordset(QStringLiteral("Select Act1Id, DocDate from SP where SPId = ?"),
                                                {h.lngPrnTrnId});
    if (rs.EOF_())
        return std::nullopt;
    return DocParty{std::int32_t(rs[0].toInt()), rs[1].toDate(), *net};
}

// The party's balance at the document's date, the one before the document, and its latest
// receipt on or before that date (amount and date; none: 0 and empty).
void SetBalances(report::FormulaValues& f, const DocParty& p)
{
    const PartyBalances b = ReadPartyBalances(p.actId, p.date, p.net);
    f.Set(QStringLiteral("PreBal"), lib::FmtAmt(b.previous, 2))
        .Set(QStringLiteral("TotBal"), lib::FmtAmt(b.balance, 2))
        .Set(QStringLiteral("LastPayAmt"), lib::FmtAmt(b.lastPayAmt, 2))
        .Set(QStringLiteral("LastPayDate"), b.lastPayDate);
}

} // namespace

QStringList RptPhrmBill::ShippedTemplates()
{
    return {kBalanceTemplate,
            QStringLiteral("RptLestwickBill"),
            QStringLiteral("RptStokistBill"),
            QStringLiteral("RptBilCnt"),
            QStringLiteral("RptSalPhrmWS1"),
            QStringLiteral("RptSalPhrmSer"),
            QStringLiteral("RPTPHRMPURBILL"),
            QStringLiteral("RPTPHRMGRNBILL"),
            QStringLiteral("RPTPHRMDCBILL"),
            QStringLiteral("RPTPHRMSLSRETBILL"),
            QStringLiteral("RptPhrmPurRet")};
}

RptPhrmBill::RptPhrmBill(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptPhrmBill"));
    setWindowTitle(QStringLiteral("Report View"));
    const std::vector<QRadioButton*> modes =
        AddPrintModes({{"optWinMode", "&Window Mode"}, {"optTextMode", "&Text Mode"}});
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
    // The code is compared as it is stored: one with a blank around it names no layout.
    const QString code = lib::GetPrnFrmt(h.intDocId, lib::kPrnModeText).value(0);
    if (code != code.trimmed()) {
        ui::MsgBox(QString::fromLatin1(pharma::kNoLayoutText), ui::vbInformation);
        return false;
    }
    return pharma::PrintBill(code, {h.intDocId, h.lngPrnTrnId});
}

void RptPhrmBill::PrepareRun()
{
    // The program's templates go into the reports folder when they are not there, so the
    // company's formats name files that exist (a folder that cannot be written leaves them out).
    InitPrintingReportResources();
    for (const QString& name : ShippedTemplates()) {
        try {
            report::EnsureShippedTemplate(kResources, name);
        } catch (const std::exception&) {
        }
    }
}

std::optional<report::Request> RptPhrmBill::ReportRequest()
{
    lib::AppState& s = App::state();
    const PrintHandOver& h = PrintHandOver::Get();
    const QStringList format = lib::GetPrnFrmt(h.intDocId, lib::kPrnModeTemplate);
    const QString name = format.value(0).trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Report file Name not found."), ui::vbInformation, QStringLiteral("Validation Message"));
        return std::nullopt;
    }
    const std::optional<DocParty> doc = ReadDocParty(h);
    if (!doc) {
        ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbExclamation, QStringLiteral("Message"));
        return std::nullopt;
    }
    report::Request rq(name);
    rq.filter.Where(QStringLiteral("SPId"), report::Op::Equal, db::Value(h.lngPrnTrnId));
    // Values as they are: a name with an apostrophe prints whole.
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("CompAdd1"), s.strCompAdd1)
        .Set(QStringLiteral("CompAdd2"), s.strCompAdd2)
        .Set(QStringLiteral("CompCity"), s.strCompCity)
        .Set(QStringLiteral("CompPin"), s.strCompPin)
        .Set(QStringLiteral("CompState"), s.strCompState)
        .Set(QStringLiteral("CompPhone"), s.strCompPhone)
        .Set(QStringLiteral("LST"), s.strCompSSTNo)
        .Set(QStringLiteral("CST"), s.strCompCSTNo)
        .Set(QStringLiteral("RptHdng"), format.value(1))
        .Set(QStringLiteral("RIW"), h.strAmtInWords.isEmpty() ? QString() : h.strAmtInWords + QStringLiteral(" Only"))
        .Set(QStringLiteral("DrugLicNo"), s.strCompExRegNo)
        .Set(QStringLiteral("NetAmt"), lib::FmtAmt(doc->net, 2));
    const QString base = report::BaseReportName(name);
    if (base.compare(kBalanceTemplate, Qt::CaseInsensitive) == 0)
        SetBalances(rq.formulas, *doc);
    InitPrintingReportResources();
    if (ShippedTemplates().contains(base, Qt::CaseInsensitive))
        rq.fallback = report::ShippedTemplate(kResources, base);
    return rq;
}

} // namespace printing
