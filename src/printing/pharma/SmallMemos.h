#pragma once
// The narrow memos of single customers: the TravikMed cash memo (code "10") and the Feltomb
// 4x6 memo (code "15").

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintTravikMedCash(const BillToPrint& bill);
bool PrintFeltomb4X6(const BillToPrint& bill);

} // namespace printing::pharma
