/*
 * Drives one print run of a voucher from the dialog's choices. PrintOtherwise takes the run only
 * for Printer with Text Mode and writes the text pages; for the other choices it returns no value,
 * which leaves the run to the template request built by ReportRequest. Both paths look up their
 * layout by intDocId and print the one voucher in lngPrnTrnId, so the opener must set these fields
 * before Ok. PrepareRun supplies the template path with the shipped templates.
 */
#include "printing/voucher/RptVoucherWP.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/PrnSettings.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"
#include "printing/voucher/VoucherText.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The voucher templates are compiled into the printing library.
static void InitVoucherReportResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace, so this helper stands at global scope;
    // resources linked in from a static library are not registered without such a call.
    Q_INIT_RESOURCE(VoucherReports);
}

namespace printing {

namespace vchprint {

const QString kResources = QStringLiteral(":/printing/voucher");

QString CaptionOf(int docId)
{
    switch (docId) {
    case 62: return QStringLiteral("Cash Deposit Report");
    case 63: return QStringLiteral("Cash Withdrawal Report");
    case 67: return QStringLiteral("Receipt Voucher Report");
    case 68: return QStringLiteral("Payment Voucher Report");
    case 69: return QStringLiteral("Journal Voucher Report");
    case 70: return QStringLiteral("Debit Note Report");
    case 71: return QStringLiteral("Credit Note Report");
    default: return QStringLiteral("Report View");
    }
}

} // namespace vchprint

using namespace vchprint;

// ReportRequest also uses this list to decide which names get a built-in fallback, so a template
// added to the resource must be added here too.
QStringList RptVoucherWP::ShippedTemplates()
{
    return {QStringLiteral("RptCD"),     QStringLiteral("RptCW"),     QStringLiteral("RptRVWP"),
            QStringLiteral("RptPVWP"),   QStringLiteral("RptJVWP"),   QStringLiteral("RptDrNtWP"),
            QStringLiteral("RptCrNtWP"), QStringLiteral("RptChqPrn")};
}

RptVoucherWP::RptVoucherWP(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QStringLiteral("RptVoucherWP"));
    setWindowTitle(QStringLiteral("Report View"));
    // The buttons are picked by position below, so the order of this list and the indexes must
    // change together.
    const std::vector<QRadioButton*> modes =
        AddPrintModes({{"optWinMode", "&Window Mode"}, {"optTextMode", "&Text Mode"}});
    optWinMode = modes[0];
    optTextMode = modes[1];
    optTextMode->setChecked(true);
}

void RptVoucherWP::Form_Load()
{
    setWindowTitle(CaptionOf(intDocId));
}

void RptVoucherWP::showEvent(QShowEvent* event)
{
    // intDocId may have been set or changed since Form_Load, so the caption is worked out again at
    // each show.
    setWindowTitle(CaptionOf(intDocId));
    lib::ReportOutputWindow::showEvent(event);
}

QString RptVoucherWP::FailureLabel() const
{
    return QStringLiteral("Printing");
}

std::optional<bool> RptVoucherWP::PrintOtherwise()
{
    if (!optPrinter->isChecked() || !optTextMode->isChecked())
        return std::nullopt;
    // value(0) turns an empty answer into an empty string, so a missing format and a blank one
    // both end in the message below.
    const QString code = lib::GetPrnFrmt(intDocId, lib::kPrnModeText).value(0).trimmed();
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("Printing format is not defined."), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        return false;
    }
    QString written;
    if (code == QLatin1String("8") || code == QLatin1String("55"))
        written = PrintVoucherText(intDocId, lngPrnTrnId, VoucherPitch::Wide8x6);
    else if (code == QLatin1String("9"))
        written = PrintVoucherText(intDocId, lngPrnTrnId, VoucherPitch::Narrow5x6);
    else
        return false;   // a code of no voucher layout prints nothing
    lastText_ = written;
    return !written.isEmpty();
}

void RptVoucherWP::PrepareRun()
{
    // A new company prints its vouchers at once: the program's templates go into the reports
    // folder when they are not there (a folder that cannot be written leaves them out).
    InitVoucherReportResources();
    for (const QString& name : ShippedTemplates()) {
        // The catch is inside the loop, so one template that fails does not keep the rest from
        // being written.
        try {
            report::EnsureShippedTemplate(kResources, name);
        } catch (const std::exception&) {
        }
    }
}

std::optional<report::Request> RptVoucherWP::ReportRequest()
{
    const lib::AppState& s = App::state();
    // A cheque has one fixed template and skips the format lookup, so its run does not stop with
    // the message below.
    const QString name = blnChqPrn ? QStringLiteral("RptChqPrn.rpt") : lib::GetPrnFrmt(intDocId, lib::kPrnModeTemplate).value(0);
    if (name.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Report File not Selected."), ui::vbInformation, QStringLiteral("Validation Message"));
        return std::nullopt;
    }
    report::Request rq(name.trimmed());
    // One voucher: its File2 lines (a deposit its notes, a withdrawal its own row) by the
    // template's query.
    rq.filter.Where(QStringLiteral("File1Id"), report::Op::Equal, db::Value(std::int32_t(lngPrnTrnId)));
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("Address"), s.strCompAdd1 + QLatin1Char(' ') + s.strCompAdd2)
        .Set(QStringLiteral("City"), s.strCompCity + QStringLiteral(" - ") + s.strCompPin)
        .Set(QStringLiteral("RIW"), strAmtInWords)
        .Set(QStringLiteral("CompPhone"), QStringLiteral("Ph. ") + s.strCompPhone);
    InitVoucherReportResources();
    const QString base = report::BaseReportName(name);
    // Only a shipped name, in any letter case, gets the built-in copy to fall back on.
    if (ShippedTemplates().contains(base, Qt::CaseInsensitive))
        rq.fallback = report::ShippedTemplate(kResources, base);
    return rq;
}

} // namespace printing
