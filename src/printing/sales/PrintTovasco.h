#pragma once
// The Tovasco 8x6 layout ("BillDisc8X6.txt") on one customer's stationery. Its standard format
// ("33") prints a sales bill or return with the party's address, the line discount per cent and
// value beside the rate, and a footer of the other charges under the company's captions
// (FldCap3, FldCap4) and the net (the round-off in it, the tax not); the format "48" prints the
// same values only, on pre-printed forms, with the words without their leading "Rupees ". The
// challans (10, 171) print as in the discount layout. Any other type is refused with a box.

#include <QString>
#include <cstdint>

namespace printing {

// Prints the saved document spId of type docId in the format `variant` ("48", or any other
// code for the standard format) and sends it. True when sent.
bool PrintSal8X6Tovasco(int docId, std::int32_t spId, const QString& variant);

} // namespace printing
