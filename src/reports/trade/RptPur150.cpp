/*
 * Prints one voucher: ReportRequest() gives a request only for type 150, looks up the template
 * name with Type150Format() and builds the request with Type150Voucher(). A returned nullopt means
 * there is nothing to print, with a message when the format is what is missing. The caller has to
 * set intDocId and lngPrnTrnId before the window is shown, since the title and the request depend
 * on them.
 */
#include "reports/trade/RptPur150.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/ReportHeading.h"
#include "platform/report/ReportError.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "reports/trade/TradeRegisters.h"

#include <QGroupBox>

namespace trade {

namespace {

QString VL(const char* text)
{
    return QString::fromLatin1(text);
}

constexpr int kType150 = 150;

} // namespace

std::optional<QString> Type150Format(int docId)
{
    lib::AppState& s = App::state();
    const QString name = lib::GetScalar(s.cnSetting,
                                        VL("Select FrmtName from PrnFrmt where NewId = ? And OldId = 1 And DocId = ?"),
                                        {s.intNewId, docId})
                             .toString()
                             .trimmed();
    if (name.isEmpty() || !sys::IsBareFileName(name))
        return std::nullopt;
    return name;
}

report::Request Type150Voucher(const QString& format, std::int64_t spId)
{
    const lib::AppState& s = App::state();
    report::Request rq(format);
    // When ShippedRequest() throws, the assignment doesn't happen and rq keeps the request made
    // from the plain name above.
    try {
        // A template the program ships under that name; otherwise the file of the reports folder.
        rq = report::ShippedRequest(VL(kTemplateFolder), format);
    } catch (const report::ReportError&) {
    }
    rq.filter.Where(VL("SPId"), report::Op::Equal, qint64(spId));
    // This replaces the whole formula set, so it has to come before the single Set() calls.
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(VL("CompState"), s.strCompState);
    rq.formulas.Set(VL("CompPhone"), lib::CompanyPhones());
    rq.formulas.Set(VL("LST"), s.strCompSSTNo);
    rq.formulas.Set(VL("CST"), s.strCompCSTNo);
    rq.formulas.Set(VL("RptHdng"), VL("Purchase Voucher"));
    return rq;
}

RptPur150::RptPur150(QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(VL("RptPur150"));
    setWindowTitle(VL("Report View"));
    fraOutPut->setTitle(VL("Destination"));
    SetStartGeometry(2500, 2500, 4440, 3165);
}

void RptPur150::showEvent(QShowEvent* event)
{
    // The constructor is too early for this test, as intDocId is still 0 there.
    if (intDocId == kType150)
        setWindowTitle(VL("Purchase Report"));
    lib::ReportOutputWindow::showEvent(event);
}

std::optional<report::Request> RptPur150::ReportRequest()
{
    // Only type 150 has a voucher print here.
    if (intDocId != kType150)
        return std::nullopt;
    const std::optional<QString> format = Type150Format(intDocId);
    if (!format) {
        ui::MsgBox(VL("Print format for this not set.\n\nGo to menu 'Utilities\\Document print format setting' and set "
                      "the print format for this document."),
                   ui::vbInformation, VL("Informative message"));
        return std::nullopt;
    }
    return Type150Voucher(*format, lngPrnTrnId);
}

} // namespace trade
