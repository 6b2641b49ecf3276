#pragma once
// The Umbrisa retail bill ("RetlUmbrisa8X6.txt") on the customer's stationery, 100 condensed
// columns: the customer's name in three pieces of 17, the date, the customer's code (the
// account of SP.CNTId) and the bill number at fixed places; the lines (quantity, the name 50
// characters a line, rate, amount) with a side panel of the bill number, date and the bill's
// total quantity in double width beside the item area's 2nd, 3rd and 9th places (the 1st, 2nd
// and 8th after a page's B/F line); the net in double width at every page end; and a footer of
// the words, the lines' total, discount, tax, other charges and the net. Whatever document the
// SP row is prints in this layout.

#include <cstdint>

namespace printing {

// Prints the saved document spId with the margins of docId and sends it. True when sent.
bool PrintRetlUmbrisa(int docId, std::int32_t spId);

} // namespace printing
