#pragma once
// The Dovrin retail bills: 8x6 (code "5") and 5x6 (code "6").

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintDovrin8X6(const BillToPrint& bill);
bool PrintDovrin5X6(const BillToPrint& bill);

} // namespace printing::pharma
