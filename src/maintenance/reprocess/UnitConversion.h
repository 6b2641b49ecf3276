#pragma once
// "Reprocess Unit Conversion": the base-unit quantity and rate (BasQty, BasRate) of the open
// year's opening stock, document lines, stock lines and batch movements recomputed from the
// products' unit conversions as they now stand, in one transaction. Shows no box.

#include "lib/Result.h"

#include <functional>

namespace maintenance {

// Each row gets the quantity its own save moves, in the product's first unit (a document
// line's free quantity included, the opening stock's not), and its rate per first unit, both
// to two decimals; a document's stock lines and batch movements take its lines' values, a
// stock adjustment's batch movements its stock lines'. A row that holds its values already is
// not written again. Answers the rows gone through (opening rows, document lines and stock
// adjustment lines). A failure rolls the whole run back and comes back as its box.
lib::Result<int> ReprocessUnitCnv(const std::function<void(int, int)>& progress = {});

} // namespace maintenance
