#pragma once
// The plain 80-column text bill (code "1"): the pharma sales invoices and the standard sales bill.

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintBillDb(const BillToPrint& bill);

} // namespace printing::pharma
