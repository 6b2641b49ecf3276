// How much of a batch a document may take on its date without any later day going short.
#include "lib/BatchQty.h"

#include "lib/BatchSql.h"
#include "lib/DocIds.h"
#include "lib/StockSums.h"

#include <array>

namespace lib {

namespace {

using batchsql::kCounts;
using batchsql::kOpeningRow;
using batchsql::InList;
using batchsql::BatchParams;
using batchsql::BatchWhereText;

// BatchAvailableOrThrow from the running balance: the closing balance at the date is the
// stored balance less the document's own rows and the later movements; each later day with an
// issue adds the later movements up to it.
//
// The batch's rows are read as few times as they must be: the later days' by the batch's index
// with the date tested first (most of a batch's rows are older and go on that test alone, before
// the columns of the place at the end of the index entry are read); the document's own rows by
// their header's index, the batch and type then tested on each (the own rows of one header, or
// rows of no header, are few; the batch's rows of the type are the year's).
double AvailableFromBalance(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                            const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int32_t ownSpId,
                            int ownDocId)
{
    static const std::array<QString, 4> kSql = [] {
        std::array<QString, 4> texts;
        const QString in = InList(kBatchInDocIds) + QStringLiteral(" And ") + kCounts;
        const QString out = InList(kBatchOutDocIds) + QStringLiteral(" And ") + kCounts;
        const QString net = QStringLiteral("case when ") + in + QStringLiteral(" then PrdEntDet.BasQty when ") + out +
                            QStringLiteral(" then -PrdEntDet.BasQty else 0 end");
        const QString joined = QStringLiteral(" from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId where ");
        for (unsigned filters = 0; filters < texts.size(); ++filters) {
            const QString place = QStringLiteral("PrdEntDet.NewId = ? And PrdEntDet.OldId = ?") +
                                  stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"});
            texts[filters] =
                // The later days' net movements without the document's own rows, and whether
                // anything went out on them ...
                QStringLiteral("With Later as (Select substr(PrdEntDet.DocDate, 1, 10) as Day, Sum(") + net +
                QStringLiteral(") as Net, Max(case when ") + out + QStringLiteral(" then 1 else 0 end) as Issued") +
                joined + QStringLiteral("PrdEntDet.PrdEntId = ? And PrdEntDet.DocDate >= ? And ") + place +
                QStringLiteral(" And Not (PrdEntDet.SPId = ? And PrdEntDet.DocId = ?) "
                               "Group by 1), "
                               // ... the closing balance at the date: the stored one less the
                               // document's own rows (those of no header too: the later days
                               // leave them out) and the later days ...
                               "Base as (Select coalesce((Select Sum(Qty) from BatchBal where PrdEntId = ? And "
                               "NewId = ? And OldId = ?") +
                stock::IdFilterText(filters, {"GdnId", "LocId"}) +
                QStringLiteral("), 0) - coalesce((Select Sum(case when ") + kOpeningRow +
                QStringLiteral(" then PrdEntDet.BasQty else ") + net + QStringLiteral(" end)") + joined +
                QStringLiteral("(PrdEntDet.SPId = ? Or PrdEntDet.SPId Is Null) And +PrdEntDet.PrdEntId = ? And "
                               "+PrdEntDet.DocId = ? And ") +
                place + QStringLiteral(" And (PrdEntDet.DocDate Is Not Null Or ") + kOpeningRow +
                QStringLiteral(")), 0) - "
                               "coalesce((Select Sum(Net) from Later), 0) as Bal) "
                               // ... and at every later day with an issue.
                               "Select Min(Bal) from (Select Bal, Null as Issued from Base union all Select (Select Bal from Base) + "
                               "Sum(Net) over (order by Day rows unbounded preceding) as Bal, Issued from Later) "
                               "where Issued = 1 Or Issued Is Null");
        }
        return texts;
    }();
    const db::Value after = stock::DayAfter(date);
    const std::int32_t own = ownSpId > 0 ? ownSpId : -1;
    db::Params params{prdEntId, after, newId, oldId};
    const unsigned filters = stock::AddIdParams(params, {gdnId, locId});
    params.insert(params.end(), {own, ownDocId});
    BatchParams(params, prdEntId, newId, oldId, gdnId, locId);
    params.insert(params.end(), {own, prdEntId, ownDocId, newId, oldId});
    stock::AddIdParams(params, {gdnId, locId});
    auto rs = cn.OpenRecordset(kSql[filters], params);
    return rs.EOF_() ? 0 : rs[0].toDouble();
}

} // namespace

double BatchAvailableOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                             const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int32_t ownSpId,
                             int ownDocId)
{
    if (KeepsBatchBal(cn))
        return AvailableFromBalance(cn, newId, oldId, prdEntId, date, gdnId, locId, ownSpId, ownDocId);
    // One text per combination of the godown and location filters, made once.
    static const std::array<QString, 4> kSql = [] {
        std::array<QString, 4> texts;
        const QString in = InList(kBatchInDocIds) + QStringLiteral(" And ") + kCounts;
        const QString out = InList(kBatchOutDocIds) + QStringLiteral(" And ") + kCounts;
        for (unsigned filters = 0; filters < texts.size(); ++filters)
            texts[filters] =
                // Each day's net movement (the opening rows on no day, before every other) and
                // whether anything went out on it ...
                QStringLiteral("With Moves as (Select case when ") + kOpeningRow +
                QStringLiteral(" then '' else substr(PrdEntDet.DocDate, 1, 10) end as Day, Sum(case when ") +
                kOpeningRow + QStringLiteral(" then PrdEntDet.BasQty when ") + in +
                QStringLiteral(" then PrdEntDet.BasQty when ") + out +
                QStringLiteral(" then -PrdEntDet.BasQty else 0 end) as Net, Max(case when ") + out +
                QStringLiteral(" then 1 else 0 end) as Issued") + BatchWhereText(filters) +
                QStringLiteral(" And Not (PrdEntDet.SPId = ? And PrdEntDet.DocId = ?) Group by 1), "
                               // ... the closing balance of each day ...
                               "Closing as (Select Day, Issued, Sum(Net) over (order by Day rows unbounded preceding) "
                               "as Bal from Moves) "
                               // ... at the date, and at every later day with an issue.
                               "Select Min(Bal) from (Select coalesce((Select Bal from Closing where Day < ? order by "
                               "Day desc limit 1), 0) as Bal union all Select Bal from Closing where Day >= ? And "
                               "Issued = 1)");
        return texts;
    }();
    db::Params params;
    const unsigned filters = BatchParams(params, prdEntId, newId, oldId, gdnId, locId);
    const db::Value after = stock::DayAfter(date);
    params.insert(params.end(), {ownSpId > 0 ? ownSpId : -1, ownDocId, after, after});
    auto rs = cn.OpenRecordset(kSql[filters], params);
    return rs.EOF_() ? 0 : rs[0].toDouble();
}

} // namespace lib
