#pragma once
// The Brevant pharma bill (code "4").

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintBrevant8X6(const BillToPrint& bill);

} // namespace printing::pharma
