#pragma once
// A sales bill's bill-wise rows (entries/document/BillWiseStep.h): the bill is the debit
// account's document of side "1", settling the account's credit items with its rounded net.

#include "entries/document/BillWiseStep.h"
#include "entries/document/SalesBill.h"

namespace entries {

// The bill's bill-wise identity under the account, with its voucher and rounded net.
billwise::DocKey BillWiseKey(const SalesHeader& h, std::int32_t actId, std::int32_t file1Id, double rndNet);

// What a save writes of the bill's bill-wise rows, settled before it.
using SalesBillWise = BillWiseRows;

} // namespace entries
