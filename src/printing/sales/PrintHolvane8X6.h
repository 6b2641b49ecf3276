#pragma once
// The tax invoices. The Holvane tax invoice ("Holvane8X6.txt", 80 columns, pages of 36 lines): a standard sales
// bill as a "TAX INVOICE" with the party's address and tax numbers from ActDet, the challan,
// due date and destination; the lines of the 8x6 bill with an "Exempt rate" line under a line
// that has one; a 13-line footer with the VAT certificate, the total, the tax under its label
// (by SP.STaxType), the other addition under the company's caption FldCap3 ("Add Other"
// without one), the grand total and its words, the company's first heading line and the
// signatures. A sales return prints the same pages after a heading of its own; the quotation,
// goods received note and challans print as in the 8x6 bill into the same file. Every page is
// exactly 36 lines.

#include <cstdint>

namespace printing {

// Prints the saved document spId of type docId and sends it. True when sent.
bool PrintBillHolvane8X6(int docId, std::int32_t spId);
// The Caldro tax invoice: the Holvane pages without the exempt-rate lines.
bool PrintBillCaldro8X6(int docId, std::int32_t spId);
// The Korvel tax invoice: the name 30 characters a line with the litres (SPDet.Qty2) and the
// amount before the line discount beside it, and a 15-line footer of its own certificate, the
// gross total, the discounts, tax, other addition and net, the quantity and litres, and the
// company's first two heading lines; no words. Its page end is as long as its footer.
bool PrintBillKorvel8X6(int docId, std::int32_t spId);

} // namespace printing
