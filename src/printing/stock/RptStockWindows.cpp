/*
 * Turns the document type left in the shared ReportHandOver into a stock report. One table maps
 * the type to caption, template and heading; showEvent takes the caption from it and ReportRequest
 * the rest. Both windows inherit this work unchanged and differ in object name alone, so the
 * handed-over type decides what is printed.
 */
#include "printing/stock/RptStockWindows.h"

#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/ReportHeading.h"
#include "platform/report/ShippedTemplates.h"
#include "shell/frame/ReportHandOver.h"

static void InitStockReportResources()
{
    Q_INIT_RESOURCE(stock_reports);
}

namespace printing {

namespace {

const QString kFolder = QStringLiteral(":/printing/stock");

// Shortage and excess share a template and are told apart by the heading: 82 and 83 both run
// RptShortStk.
constexpr StockPrintRow kRows[] = {
    {82, "RptStock", "Shortage Of Stock", "RptShortStk", "Shortage Of Stock"},
    {83, "RptStock", "Excess Of Stock", "RptShortStk", "Excess Of Stock"},
    {99, "RptPhrmStock", "Opening Stock", "RptPhrmOpStk", nullptr},
    {100, "RptPhrmStock", "Shortage Of Stock", "RptPhrmShortStk", "Shortage Of Stock"},
    {101, "RptPhrmStock", "Excess Of Stock", "RptPhrmShortStk", "Excess Of Stock"},
};

// Read afresh on each call, so the hand-over must still hold this window's type when the report is
// requested.
int HandedDocId()
{
    return shell::ReportHandOver::Get().intDocId;
}

} // namespace

const StockPrintRow* StockPrintRowOf(int docId)
{
    // The pointer refers to the static table and needs no freeing; an unknown type gives nullptr,
    // which callers must test.
    for (const StockPrintRow& r : kRows)
        if (r.docId == docId)
            return &r;
    return nullptr;
}

RptStockBase::RptStockBase(const char* name, QWidget* parent) : lib::ReportOutputWindow(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Report View"));
    SetStartGeometry(1000, 1000, 5340, 3060);
}

void RptStockBase::showEvent(QShowEvent* event)
{
    // The table's caption replaces the caller's once the window shows.
    if (const StockPrintRow* row = StockPrintRowOf(HandedDocId()))
        setWindowTitle(QString::fromLatin1(row->caption));
    lib::ReportOutputWindow::showEvent(event);
}

std::optional<report::Request> RptStockBase::ReportRequest()
{
    const StockPrintRow* row = StockPrintRowOf(HandedDocId());
    if (!row)
        return std::nullopt;
    lib::SetCrWindow(ReportControl());
    // The resource has to be registered before ShippedRequest looks for the template in kFolder.
    InitStockReportResources();
    const QString name = QString::fromLatin1(row->templateName);
    report::Request rq = report::ShippedRequest(kFolder, name);
    // This assignment replaces the whole formula set, so RptHdng must be set after it.
    rq.formulas = lib::CompanyHeading();
    if (row->heading)
        rq.formulas.Set(QStringLiteral("RptHdng"), QString::fromLatin1(row->heading));
    const lib::AppState& s = App::state();
    // Opening stock is picked by type and the current NewId and OldId, and lngTemp is ignored. The
    // other types pick one document: lngTemp 57 gives SF1Id = 57.
    if (row->docId == 99)
        rq.filter.Where(QStringLiteral("DocId"), report::Op::Equal, 99)
            .Where(QStringLiteral("NewId"), report::Op::Equal, int(s.intNewId))
            .Where(QStringLiteral("OldId"), report::Op::Equal, int(s.intOldId));
    else
        rq.filter.Where(QStringLiteral("SF1Id"), report::Op::Equal, db::Value(lngTemp));
    return rq;
}

RptStock::RptStock(QWidget* parent) : RptStockBase("RptStock", parent) {}

RptPhrmStock::RptPhrmStock(QWidget* parent) : RptStockBase("RptPhrmStock", parent) {}

} // namespace printing
