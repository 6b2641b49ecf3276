#pragma once
// The wholesale 8x6 bill with a discount column ("BillDisc8X6.txt", 80 columns, 36-line pages):
// a standard sales bill (7) with the line discount per cent beside the rate, the name 30
// characters a line, and a 13-line footer that prints the tax (under the company's caption
// FldCap2 of the sales bill), the round-off and the net apart from the total of the lines.
// The delivery challans (10, 171) print the 8x6 bill's columns, the discounts in the total line
// and a receiver's signature. Any other document type, a sales return included, is refused
// with a box and nothing is printed.

#include <cstdint>

namespace printing {

// Prints the saved bill spId (type docId) and sends it to the text printer. True when sent.
bool PrintBill8X6Disc(int docId, std::int32_t spId);

} // namespace printing
