#pragma once
// The Vornakel tax invoice (code "7") and the TravikMed two-part bill (codes "9" and "11").

#include "printing/pharma/PharmaLayouts.h"

namespace printing::pharma {

// Vornakel.txt: 36-line pages of an 11-line heading with the party's tax numbers, item lines in
// line-number order with the manufacturer and the net line amount, and a 12-line footer with
// the discount and tax totals and the VAT declaration. Sales invoices (93, 210) only.
bool PrintVornakel(const BillToPrint& bill);

// TravikMedDC.txt: one run of lines without margins or page turns, every item written twice on
// one line (a short record copy, a vertical bar, the customer's full copy). A sales invoice
// (93, 210) gets its own "TAX INVOICE" heading and footer; a delivery challan (95) the
// two-part challan heading and footer, where code 9 adds the company, "Received By" and the
// jurisdiction and code 11 leaves them out.
bool PrintTravikMedDC(const BillToPrint& bill, int fmtCode);

} // namespace printing::pharma
