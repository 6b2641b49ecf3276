#pragma once
// The one-customer layout of the standard sales bill ("SalesBillGastrel.txt"): an "INVOICE CUM
// DELIVERY CHALLAN" page in condensed print of 75 columns for a dot-matrix printer: the
// company's heading, the party's name and address with the bill's number and date, the lines
// (serial, name, quantity, rate, discount value and amount, 33 lines of item area and no page
// turn: a longer bill runs on), the gross, discount, add-other ("Transport") and round-off
// beside the tax numbers and the net in words, the net, the order and challan references and
// the terms. Nothing of the program prints in it: it stands ready for the customer's own menu.

#include <cstdint>

namespace printing {

// Prints the saved standard sales bill spId and sends it to the company's text printer. True
// when sent.
bool PrintBillGastrel(std::int32_t spId);

} // namespace printing
