#pragma once
// The Fendrax bill ("FendraxBill6X6.txt") on the customer's stationery: the bill number and
// date on one line, the lines in condensed print without serial numbers (the name 27
// characters a line, quantity with its unit, rate, amount), at a page turn the carried
// quantity and amount and the page number, and a footer of the narration, the bill's discount
// (only when there is one), the total quantity and the net. Whatever document the SP row is
// prints in this layout.

#include <cstdint>

namespace printing {

// Prints the saved document spId with the margins of docId and sends it. True when sent.
bool PrintBillFendrax(int docId, std::int32_t spId);

} // namespace printing
