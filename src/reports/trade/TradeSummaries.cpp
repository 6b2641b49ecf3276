/*
 * Builds the requests behind two register windows, with the work in free functions and the windows
 * only passing on what was chosen. The date-wise summary is filtered straight on the documents'
 * own fields. The pending challans take a detour: their ids are read from the year's data, written
 * to a work table under a run key, and the report is then filtered on that key. FillWorkTable
 * therefore has to run before Register, which reads the key.
 */
#include "reports/trade/TradeSummaries.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/ReportHeading.h"
#include "lib/RunKeys.h"
#include "platform/report/ShippedTemplates.h"
#include "lib/YearPickers.h"
#include "platform/sys/Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QVBoxLayout>

namespace trade {

namespace {

QString SL(const char* text)
{
    return QString::fromLatin1(text);
}

bool SummarySales(int docId)
{
    return lib::InDocIdList("5,7,14,87,93,135,141,224", docId);
}

bool SummaryPurchases(int docId)
{
    return lib::InDocIdList("6,8,13,86,92,134,225", docId);
}

// One row per challan goes in, on the connection and under the key the caller gives, so the rows
// belong to that run alone; an empty list adds none.
void InsertPending(db::Connection& dataWork, std::int64_t key, const std::vector<std::int64_t>& challans)
{
    for (std::int64_t sp : challans)
        dataWork.Execute(SL("Insert into SPTmp (TmpId, SpTmpId, SourceId) values (?, ?, 0)"), {qint64(key), qint64(sp)});
}

} // namespace

QList<db::Value> SummaryDocIds(int docId, bool excise)
{
    // The tick counts only for these pairs. Type 224 without it widens to the whole sales invoice
    // list, type 7 with it narrows to 224, and type 5 stays 5 either way.
    if (docId == 7 || docId == 224)
        return excise ? QList<db::Value>{224} : DocIdValues(lib::kSalInvDocIds);
    if (docId == 8 || docId == 225)
        return excise ? QList<db::Value>{225} : DocIdValues(lib::kPurDocIds);
    return {docId};
}

QString SummaryTitle(int docId, bool excise, const Period& period)
{
    QString word;
    if (SummarySales(docId))
        word = SL("Sales");
    else if (SummaryPurchases(docId))
        word = SL("Purchase");
    else
        return QString();
    // Type 8 with the tick gives "Date Wise Purchase Manufacturing report - " and the period.
    return SL("Date Wise ") + word + (excise ? SL(" Manufacturing") : QString()) + SL(" report - ") + PeriodText(period);
}

report::Request VoucherSummary(const VoucherSummaryChoice& c)
{
    report::Request rq = RegisterRequest(SL("RptSales.rpt"), c.period, SummaryTitle(c.docId, c.excise, c.period));
    // The documents that posted an accounting voucher.
    rq.filter.Where(SL("Posted"), report::Op::Equal, 1);
    rq.filter.WhereIn(SL("DocId"), SummaryDocIds(c.docId, c.excise));
    return rq;
}

RptSummary::RptSummary(QWidget* parent) : RegisterWindow("RptSummary", "Date Wise Sales Report", SL("dd-MM-yyyy"), parent)
{
    SetStartGeometry(2500, 1500, 5340, 3540);
    ChkExcise = new QCheckBox(SL("Excise Manifacturing"), this);
    ChkExcise->setObjectName(SL("ChkExcise"));
    Criteria()->addWidget(ChkExcise);
}

report::Request RptSummary::Register()
{
    return VoucherSummary({intDocId, ChosenPeriod(), ChkExcise->isChecked()});
}

std::vector<std::int64_t> PendingChallans(const Period& period)
{
    lib::AppState& s = App::state();
    // Both end dates are included. The inner select tests no date, so a bill made after the period
    // also takes its challan off the list.
    auto rs = s.cnYear.OpenRecordset(
        SL("Select c.SPId from SP c where c.DocId in (10, 89) and c.NewId = ? and c.OldId = ? and c.DocDate >= ? and "
           "c.DocDate <= ? and not exists (Select 1 from SP b where b.DCGRN = c.SPId and b.DocId in (7, 87)) "
           "order by c.SPId"),
        {s.intNewId, s.intOldId, period.from, period.to});
    std::vector<std::int64_t> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back(rs[0].toInt());
    return out;
}

std::int64_t WritePendingRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<std::int64_t>& challans)
{
    return lib::ReplaceWorkRun(dataWork, SL("SPTmp"), SL("TmpId"), oldKey,
                               [&](std::int64_t key) { InsertPending(dataWork, key, challans); });
}

report::Request PendingChallanReport(std::int64_t runKey, const Period& period)
{
    report::Request rq = report::ShippedRequest(SL(kTemplateFolder), SL("RptPendDC.rpt"));
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(SL("CompPhone1"), lib::CompanyPhones());
    rq.formulas.Set(SL("RptHdng"), SL("Pending DC Report from ") + period.from.toString(SL("dd/MM/yyyy")) + SL(" to ") +
                                       period.to.toString(SL("dd/MM/yyyy")));
    rq.filter.Where(SL("TmpId"), report::Op::Equal, qint64(runKey));
    return rq;
}

RptPendDC::RptPendDC(QWidget* parent) : RegisterWindow("RptPendDC", "Pending DC Report", SL("dd-MM-yyyy"), parent)
{
    SetStartGeometry(2500, 1500, 5340, 3540);
    lblRpt->hide();
    // The last date proposed is today, or the year's nearer end when today is not in the year.
    lib::ProposeInYear(DTPToDt, sys::Today());
    // The table and key column named here have to agree with the insert in InsertPending and the
    // filter in PendingChallanReport.
    UseWorkTable("SPTmp", "TmpId");
    AddProgressBar();
}

bool RptPendDC::FillWorkTable()
{
    const std::vector<std::int64_t> challans = PendingChallans(ChosenPeriod());
    // Both branches below share this write, so an empty period also goes through ReplaceRun, with
    // no rows to insert.
    const auto write = [&] {
        ReplaceRun([&](std::int64_t key) { InsertPending(App::state().cnDataWork, key, challans); });
    };
    // A period without challans runs with the bar left hidden.
    if (challans.empty())
        write();
    else
        WithProgress(int(challans.size()), write);
    return true;
}

report::Request RptPendDC::Register()
{
    return PendingChallanReport(RunKey(), ChosenPeriod());
}

} // namespace trade
