#pragma once
// The wholesale 6x6 text bill ("Bill6X6.txt", 50 columns, pages of 36 lines): the documents of
// the 8x6 bill (sales bill 7, return 11, quotation 77, goods received note 9, challans 10 and
// 171) on a narrower page. Headings, totals and rules print in normal width, the item lines
// condensed (serial, the name 43 characters a line, quantity, rate, amount; no unit). A page
// ends in the carried-forward sums and its number, the last in the footer. Challan 171 never
// turns a page. Any other document type is refused with a box and nothing is printed.

#include <cstdint>

namespace printing {

// Prints the saved document spId of type docId and sends it. True when sent.
bool PrintBill6X6(int docId, std::int32_t spId);

} // namespace printing
