#pragma once
// The retail tax invoices whose item lines follow the delivery challans: TravikMed general
// (codes "8", "12" and "16"; "16" prints no balance), Pumbleth (code "17") and Teskaro
// (code "18", with its 5 % and 12.5 % tax rows).

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintTravikMedGen(const BillToPrint& bill, int code);
bool PrintPumbleth(const BillToPrint& bill);
bool PrintTeskaro(const BillToPrint& bill);

} // namespace printing::pharma
