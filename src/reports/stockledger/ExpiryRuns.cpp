/*
 * Selects the batches still in stock at an as-on date by the month they expire in, and turns them
 * into rows for the ageing and the range report. Months are compared as single running numbers, so
 * days within a month do not matter for the selection. Both builders go through InStock and then
 * add what their report needs: buckets and a first purchase rate, or sale and purchase rates and a
 * supplier. The rows of either report go into TmpMedExp, where the run key returned by
 * WriteExpiryRun is what the request filters on.
 */
#include "reports/stockledger/ExpiryRuns.h"

#include "lib/BatchRates.h"
#include "lib/DocIds.h"
#include "lib/RunKeys.h"

#include <algorithm>

namespace stockledger {

namespace {

// Numbers the months without a gap at the year's end: December 2025 is 2025 * 12 + 11 = 24311 and
// January 2026 is 24312, so a difference of keys is a number of months.
int MonthKey(const QDate& d)
{
    return d.year() * 12 + d.month() - 1;
}

// The batches whose expiry month lies from `first` to `last` (month keys, both included), with
// their stock at the end of the as-on day above 0.
struct Candidate {
    BatchInfo batch;
    double stock;
};
// An empty BatchChoice takes every batch, and godown 0 sums all godowns. The result keeps the
// PrdEntId order of ChooseBatches, which the range report relies on for ties.
std::vector<Candidate> InStock(db::Connection& year, const BatchScope& scope, const QDate& asOn, int first, int last)
{
    std::vector<Candidate> out;
    const std::vector<BatchInfo> batches = ChooseBatches(year, {});
    if (batches.empty())
        return out;
    const auto balances = BalancesAt(year, scope, 0, asOn);
    for (const BatchInfo& b : batches) {
        if (!b.expiry.isValid())
            continue;
        const int month = MonthKey(b.expiry);
        if (month < first || month > last)
            continue;
        // A batch missing from the balances is treated like one at 0 or below: it is left out.
        const auto it = balances.find(b.prdEntId);
        if (it != balances.end() && it->second > 0)
            out.push_back({b, it->second});
    }
    return out;
}

// The BasRate of each batch's first purchase-side line (by row) on or before the date.
std::unordered_map<std::int32_t, double> FirstPurRates(db::Connection& year, const BatchScope& scope, const QDate& date)
{
    std::unordered_map<std::int32_t, double> rates;
    // Relies on the database returning BasRate from the row that Min picks, since BasRate is
    // neither grouped nor summed. The date bound is the next day, exclusive: for 30-Apr-2025 it is
    // before 01-May-2025, which keeps rows of the 30th that carry a time.
    auto rs = year.OpenRecordset(Latin("Select d.PrdEntId, d.BasRate, Min(d.PrdEntDetId) from PrdEntDet d where d.NewId = ? "
                                       "And d.OldId = ? And d.DocDate < ? And d.DocId In (") +
                                     Latin(lib::doc::kBatchPurRateDocIds) + Latin(") group by d.PrdEntId"),
                                 {scope.newId, scope.oldId, date.addDays(1)});
    for (; !rs.EOF_(); rs.MoveNext())
        rates[std::int32_t(rs[0].toInt())] = rs[1].toDouble();
    return rates;
}

} // namespace

// Tests run in this order because three zeros would otherwise be reported as a fault of the second
// limit. A first limit of 0 is fine when the others rise: 0, 3, 6 passes, while 3, 3, 9 sends the
// focus to box 1.
std::optional<LimitFault> AgeingLimitsFault(const int limits[3])
{
    if (limits[0] == 0 && limits[1] == 0 && limits[2] == 0)
        return LimitFault{"Enter aging month conditions properly.", 0};
    if (limits[1] <= limits[0])
        return LimitFault{"Second aging month should be more than first.", 1};
    if (limits[2] <= limits[1])
        return LimitFault{"Third aging month should be more than second.", 2};
    return std::nullopt;
}

// Each limit belongs to its own bucket. With limits 3, 6, 9 and an as-on date in April 2025, an
// expiry in August 2025 is 4 months away and falls in bucket 2; one in July is 3 away and stays in
// bucket 1. Beyond 9 it is bucket 4.
int AgeingBucket(const AgeingChoice& c, const QDate& expiry)
{
    const int m = MonthKey(c.asOn), x = MonthKey(expiry);
    // Months away from the as-on month on the report's side.
    const int away = c.expired ? m - x : x - m;
    if (away < 0)
        return 0;
    for (int bucket = 0; bucket < 3; ++bucket)
        if (away <= c.limits[bucket])
            return bucket + 1;
    return 4;
}

QString AgeingHeading(bool expired)
{
    return expired ? Latin("Medicine Expired Report") : Latin("Medicine Expiry Report");
}

std::vector<ExpiryRow> BuildExpiryAgeing(db::Connection& year, const BatchScope& scope, const AgeingChoice& c)
{
    const int m = MonthKey(c.asOn);
    // Both sides include the as-on month, so a batch expiring in that month is in the expiry and
    // in the expired report. 1 << 30 lies beyond the key of any real date and leaves the range
    // open.
    const auto batches = c.expired ? InStock(year, scope, c.asOn, 0, m) : InStock(year, scope, c.asOn, m, 1 << 30);
    std::vector<ExpiryRow> rows;
    if (batches.empty())
        return rows;
    const auto rates = FirstPurRates(year, scope, c.asOn);
    for (const Candidate& b : batches) {
        ExpiryRow r;
        r.prdEntId = b.batch.prdEntId;
        r.stock = b.stock;
        const auto rate = rates.find(r.prdEntId);
        r.purRate = rate == rates.end() ? 0 : rate->second;
        // The whole stock goes into one bucket and the other three stay 0; bucket 1 is months[0].
        if (const int bucket = AgeingBucket(c, b.batch.expiry); bucket > 0)
            r.months[size_t(bucket - 1)] = b.stock;
        rows.push_back(r);
    }
    return rows;
}

report::Request ExpiryAgeingRequest(std::int64_t runKey, const AgeingChoice& c)
{
    report::Request rq = BatchReportRequest(Latin("RptMedExp"));
    for (int i = 0; i < 3; ++i)
        rq.formulas.Set(Latin("Mnth") + QString::number(i + 1), QString::number(c.limits[i]));
    rq.formulas.Set(Latin("OnDate"), c.asOn.toString(Latin("dd/MM/yyyy")));
    rq.formulas.Set(Latin("RptType"), c.expired ? Latin("2") : Latin("1"));
    rq.formulas.Set(Latin("RptHdng"), AgeingHeading(c.expired));
    // The table can hold rows of other runs, so the key has to limit the report to this one.
    rq.filter.Where(Latin("MedExpId"), report::Op::Equal, runKey);
    return rq;
}

std::vector<ExpiryRow> BuildExpiryRange(db::Connection& year, const BatchScope& scope, const RangeChoice& c)
{
    // Without a range both ends are the as-on month. In a range, a bound left invalid opens that
    // end: only a last month of August 2025 gives keys 0 to 24307.
    int first = MonthKey(c.asOn), last = first;
    if (c.inRange) {
        first = c.first.isValid() ? MonthKey(c.first) : 0;
        last = c.last.isValid() ? MonthKey(c.last) : 1 << 30;
    }
    std::vector<Candidate> batches = InStock(year, scope, c.asOn, first, last);
    // A range sorts by the full expiry date, then product; a single month sorts by product alone.
    // The stable sort leaves equal batches in PrdEntId order.
    std::stable_sort(batches.begin(), batches.end(), [&](const Candidate& a, const Candidate& b) {
        if (c.inRange && a.batch.expiry != b.batch.expiry)
            return a.batch.expiry < b.batch.expiry;
        return a.batch.prdId < b.batch.prdId;
    });
    std::vector<ExpiryRow> rows;
    for (const Candidate& b : batches) {
        ExpiryRow r;
        r.prdEntId = b.batch.prdEntId;
        r.stock = b.stock;
        r.salRate = lib::GetBatchSalRate(year, scope.newId, scope.oldId, b.batch.prdId, r.prdEntId, c.asOn, 0, 0);
        r.purRate = lib::GetBatchPurRate(year, scope.newId, scope.oldId, b.batch.prdId, r.prdEntId, c.asOn, 0, 0);
        // The supplier comes from the batch's purchase line with the lowest PrdEntDetId; a batch
        // without one gets 0.
        auto rs = year.OpenRecordset(Latin("Select SP.Act1Id from PrdEntDet d, SP where d.SPId = SP.SPId And d.DocId = ? "
                                           "And d.PrdEntId = ? order by d.PrdEntDetId limit 1"),
                                     {lib::doc::kPurchase, r.prdEntId});
        r.purActId = rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
        rows.push_back(r);
    }
    return rows;
}

report::Request ExpiryRangeRequest(std::int64_t runKey)
{
    report::Request rq = BatchReportRequest(Latin("RptMedExp1"));
    rq.filter.Where(Latin("MedExpId"), report::Op::Equal, runKey);
    return rq;
}

std::int64_t WriteExpiryRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<ExpiryRow>& rows)
{
    // The callback receives the new key and must write it into each row, since the request finds
    // the run by it. GdnId is a fixed 0 because the stock covers all godowns; a range run leaves
    // the four month columns at 0.
    return lib::ReplaceWorkRun(dataWork, Latin("TmpMedExp"), Latin("MedExpId"), oldKey, [&](std::int64_t key) {
        for (const ExpiryRow& r : rows)
            dataWork.Execute(Latin("Insert into TmpMedExp (MedExpId, PrdEntId, GdnId, Stock, PurRate, SalRate, Mnth1Stk, "
                                   "Mnth2Stk, Mnth3Stk, Mnth4Stk, PurActId) values (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, r.prdEntId, r.stock, r.purRate, r.salRate, r.months[0], r.months[1], r.months[2],
                              r.months[3], r.purActId});
    });
}

// Has the DropRun signature, so both expiry windows pass it to BatchRunWindow as their clean-up.
void DeleteExpiryRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, Latin("TmpMedExp"), Latin("MedExpId"), key);
}

} // namespace stockledger
