#pragma once
// What every document's save computes the same way for a line: its quantity and rate in the
// product's first unit, and the batch movement row of a batch-controlled line. Read inside
// the company save, through its connection (the master file attached as "Mst.").

#include "entries/document/TradeDocWriter.h"

#include <cstdint>

namespace entries {

struct FirstUnit {
    std::int32_t unitId = 0;   // the product's first unit
    double qty = 0;            // the line's quantity in it
    double rate = 0;           // the line's rate per one of it
};

// The line's quantity and rate (in unitId, 0 the first unit) in the product's first unit.
// Throws db::DbError.
FirstUnit ToFirstUnit(db::Connection& save, std::int16_t newId, std::int32_t prdId, std::int32_t unitId, double qty,
                      double rate);

// The batch movement of an outward line: quantity and rate as entered and in the first unit,
// the MRP, and the batch's own stockist and retail rates (Rate1, Rate2) on the document's
// date in its godown. Throws db::DbError.
PrdEntDetRow OutwardBatchMove(const DocStamp& stamp, std::int32_t prdEntId, std::int32_t unitId, double qty,
                              double rate, const FirstUnit& first, double mrp);

} // namespace entries
