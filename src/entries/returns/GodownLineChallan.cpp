/*
 * Hands the challan to SaveChallan with a callback that runs ReturnBalanceRefusal on the
 * connection it is given, passing id 0 for a new bill.
 */
#include "entries/returns/GodownLineChallan.h"

#include "entries/challan/ChallanSave.h"
#include "entries/returns/ReturnSave.h"

namespace entries {

lib::Result<ReturnKeys> SaveGodownLineChallan(ReturnDoc& doc, const ReturnKeys& keys, const SalesOptions& options)
{
    const std::int32_t spId = keys.newBill ? 0 : keys.spId;
    return SaveChallan(doc.bill, keys, options, BillCheck{},
                       [&doc, spId](db::Connection& cn) { return ReturnBalanceRefusal(cn, doc, spId); });
}

} // namespace entries
