#pragma once
// The wholesale 8x6 text bill ("Bill8X6.txt", 80 columns, pages of 36 lines): a standard sales
// bill (7) as a cash or credit memo, a sales return (11), a quotation (77), a goods received
// note (9) and the delivery challans (10, 171). Every page: the top margin, the heading, the
// item area (serial, the name 35 characters a line, quantity, unit, rate, amount), the
// page-end block with the carried-forward sums and the page number, or the footer on the last
// page (totals, the net in words, dispatch and tax numbers), and the bottom margin. The next
// page opens with its heading and the brought-forward sums. Challan 171 never turns a page.
// Any other document type is refused with a box and nothing is printed.

#include <QString>
#include <cstdint>

namespace printing {

// Prints the saved document spId of type docId and sends it to the text printer. True when
// sent.
bool PrintBill8X6(int docId, std::int32_t spId);
// The same pages into another layout's page file (the tax invoices print the documents that
// are no bill or return so).
bool PrintBill8X6As(int docId, std::int32_t spId, const QString& fileName);

} // namespace printing
