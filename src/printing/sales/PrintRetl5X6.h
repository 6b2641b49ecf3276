#pragma once
// The retail 5x6 memo ("Retl5X6.txt", 50 columns, 36-line pages): the company heading, the bill
// number with "CASH MEMO", "CARD MEMO" or "CREDIT MEMO" by the group kept on the bill, the
// customer (the account of SP.CNTId), condensed lines (serial, the name 43 characters a line,
// quantity, rate, amount), and a 15-line footer: the total, the net in words, the company's
// message of the document type, the terms, tax numbers, signature and the salesman. Whatever
// document the SP row is prints in this layout.

#include <cstdint>

namespace printing {

// Prints the saved document spId with the margins of docId and sends it. True when sent.
bool PrintRetl5X6(int docId, std::int32_t spId);

} // namespace printing
