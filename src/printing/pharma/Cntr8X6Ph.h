#pragma once
// The counter-sale pharma bill (code "3").

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintCntr8X6Ph(const BillToPrint& bill);

} // namespace printing::pharma
