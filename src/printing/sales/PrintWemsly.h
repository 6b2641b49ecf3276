#pragma once
// The Wemsly bill ("WemslyBill.txt"), printed on the customer's own stationery: no company name
// and no column captions, only the bill number, date and party at fixed places, the lines in
// condensed print (serial, the name 30 characters then pieces of 32, quantity with its unit,
// rate, amount), carried and brought-forward amounts at a page turn, and a footer of the
// discount, the net and its words. Whatever document the SP row is prints in this layout.
//
// The variant with the linked return (PrintBillWemslySNR) prints after the bill's lines the
// sales return whose SPId is the bill's SP.LinkId under a "Sales Return" divider (its rows
// numbered from 1), nets the return off the bill, and names the salesman under the footer;
// a row without its unit prints the product's base unit. Every page is 36 lines.

#include <QString>
#include <cstdint>

namespace printing {

// Print the saved document spId with the margins of docId and send it to the text printer.
// `words`, when given, receives the printed net in words (without " Only"). True when sent.
bool PrintBillWemsly(int docId, std::int32_t spId, QString* words = nullptr);
bool PrintBillWemslySNR(int docId, std::int32_t spId, QString* words = nullptr);

} // namespace printing
