#pragma once
// The two 72-line tax invoices, codes "13" (TaxInv.txt, a 32-line footer with the party's
// account summary) and "14" (TaxInvNew.txt, a 27-line footer without it). Every document type
// prints with the same "TAX INVOICE" heading, item lines and footer; the type only chooses the
// margins (Frmt1; none: a box, then margins 0).

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

bool PrintTaxInv(const BillToPrint& bill);
bool PrintTaxInvNew(const BillToPrint& bill);

} // namespace printing::pharma
