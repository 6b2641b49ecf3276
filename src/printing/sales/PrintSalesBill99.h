#pragma once
// The counter strip of the sales bill print dialog ("SalesBill99.txt"): no pages and no
// margins, one strip 75 condensed columns wide: the company heading, the bill number and
// date, the rows (serial, the name 30 characters a line, quantity, rate, amount; the MRP
// column stays blank), and a foot with the number of rows, the total quantity and the bill's
// net. It prints the saved bill (SP and SPDet), not an open entry form: the rate is the saved
// rate and the amount the bill's line amount, so the strip agrees with every other printout.

#include <cstdint>

namespace printing {

// Prints the saved bill spId and sends it to the text printer. True when sent.
bool PrintSalesBill99(int docId, std::int32_t spId);

} // namespace printing
