#pragma once
// Helpers the stock sums share (internal to the library).

#include "lib/LibErrors.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace lib::stock {

// The first day after `date` as the text a DocDate is compared with ("yyyy-MM-dd"), so
// "DocDate < ?" takes in the whole day, times of day included.
db::Value DayAfter(const QDate& date);
db::Value DayOf(const QDate& date);

// Sum of a part. `fromWhere` is the query from its FROM on; qtyCol, basCol and unitCol name
// the columns of the rows summed. unitId 0 sums basCol in the database; any other unit sums
// qtyCol per row unit and converts each unit's total with GetCnvQty (its box or its throw as
// the mode says). Null counts 0. Throws db::DbError.
double SumPart(OnFail mode, db::Connection& cn, const QString& fromWhere, const db::Params& params,
               const QString& qtyCol, const QString& basCol, const QString& unitCol, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId);

// GetCnvQty (ShowBox) or GetCnvQtyOrThrow (Throw).
double ConvertedQty(OnFail mode, std::int16_t newId, std::int32_t prdId, std::int16_t fromUnit, std::int16_t toUnit,
                    double qty);

} // namespace lib::stock
