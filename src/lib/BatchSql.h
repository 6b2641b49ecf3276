#pragma once
// The pieces of SQL over one batch's rows (PrdEntDet with its document's header) that the batch
// balance reads share.

#include "lib/DocIds.h"
#include "lib/StockSums.h"

#include <QString>
#include <array>
#include <cstdint>

namespace lib::batchsql {

// Rows of one batch of a company and year, each with its document's header when it has one.
inline const QString kBatchFrom = QStringLiteral(
    " from PrdEntDet left join SP on SP.SPId = PrdEntDet.SPId where PrdEntDet.PrdEntId = ? And PrdEntDet.NewId = ? "
    "And PrdEntDet.OldId = ?");

// A document movement counts when its document moves stock; the shortage and excess entries
// have no document header and always count.
inline const QString kCounts =
    QStringLiteral("(SP.UpStk = '1' Or PrdEntDet.DocId In (%1,%2))").arg(doc::kShortage).arg(doc::kExcess);
// The opening rows of a batch.
inline const QString kOpeningRow = QStringLiteral("PrdEntDet.DocId = %1").arg(doc::kOpeningStock);

inline QString InList(const char* ids)
{
    return QStringLiteral("PrdEntDet.DocId In (") + QString::fromLatin1(ids) + QLatin1Char(')');
}

// One text per combination of the godown and location filters (stock::IdFilterText's
// `filters`), for a static made once: every line of a save reads them.
template <typename Make>
std::array<QString, 4> TextsByFilters(Make make)
{
    std::array<QString, 4> texts;
    for (unsigned filters = 0; filters < texts.size(); ++filters)
        texts[filters] = make(filters);
    return texts;
}

// The values of the batch's rows and of the godown and location conditions given (the
// filters of BatchWhereText).
inline unsigned BatchParams(db::Params& params, std::int32_t prdEntId, std::int16_t newId, std::int16_t oldId,
                     std::int32_t gdnId, std::int32_t locId)
{
    params.insert(params.end(), {prdEntId, newId, oldId});
    return stock::AddIdParams(params, {gdnId, locId});
}

inline QString BatchWhereText(unsigned filters)
{
    return kBatchFrom + stock::IdFilterText(filters, {"PrdEntDet.GdnId", "PrdEntDet.LocId"});
}

// The batch's rows and the godown and location conditions.
inline QString BatchWhere(db::Params& params, std::int32_t prdEntId, std::int16_t newId, std::int16_t oldId,
                   std::int32_t gdnId, std::int32_t locId)
{
    return BatchWhereText(BatchParams(params, prdEntId, newId, oldId, gdnId, locId));
}

} // namespace lib::batchsql
