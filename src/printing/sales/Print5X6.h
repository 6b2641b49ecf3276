#pragma once
// The 5x6 bill ("BillZelmoor.txt", 50 columns, pages of 36 lines): the company's name, address
// and phones, the bill number, "CASH", "CARD" or the party by the bill's group, condensed lines
// (serial, the name 35 characters a line, quantity with its unit, MRP as "Actual Rt", rate,
// amount), and a 6-line footer: the quantity, discount and net, the words, the company's
// message of the document type and "Thanks! Visit Again". A page that turns ends in the carried
// sums and its number, in as many lines as the footer, so every page is 36 lines. Whatever
// document the SP row is prints in this layout; a bill that is gone is "Bill not found.".

#include <cstdint>

namespace printing {

// Prints the saved document spId with the margins of docId and sends it. True when sent.
bool PrintBill5X6(int docId, std::int32_t spId);

} // namespace printing
