#pragma once
// The print of a saved stock adjustment: the print window of its type (RptStock for the plain
// types, RptPhrmStock for those with batches) shown modal with the type's caption, the type and
// the document handed over (PrintHandOver intDocId, lngPrnTrnId).

#include "entries/stockadj/StockAdjDoc.h"

namespace entries::stockadj {

// The print window's registered name for the type.
QString PrintFormOf(const StockAdjType& type);
// Shows the print window of the document; the box of a form not available when it is not
// registered.
void PrintStockAdj(const StockAdjType& type, std::int32_t sf1Id);

} // namespace entries::stockadj
