#pragma once
// The save of the delivery challan with a godown per line (ChallanDGKind): the challan's rows
// (SaveChallan: no voucher, one stock link), each batch line tested inside the transaction
// against what its batch gives in the line's godown on the challan's date (ReturnBalanceRefusal:
// "Product Quantity is more than balance quantity"); an over-issue is refused outright, no
// question is asked and nothing is logged.

#include "entries/returns/ReturnDoc.h"
#include "lib/Result.h"

namespace entries {

lib::Result<ReturnKeys> SaveGodownLineChallan(ReturnDoc& doc, const ReturnKeys& keys, const SalesOptions& options);

} // namespace entries
