#pragma once
// The deletion of a saved sales bill with everything its save wrote: its header and lines,
// batch movements, stock and accounting vouchers, posting links and patient row; the
// challans it took are released and its bill-wise rows too (their adjustments go back to
// the documents that made them). One transaction on the year file: a failure anywhere rolls
// all of it back and the bill stays whole.

#include "entries/document/SalesBill.h"
#include "lib/Result.h"

namespace entries {

// Deletes the bill as it was loaded: the keys of its rows and the account it was saved under
// (keys), its prefix and number as saved and its lines (bill). A failure comes back as the box
// "Deleting <number> <description>" (title "Information Message").
lib::Result<> DeleteBill(const SalesBill& bill, const SalesBillKeys& keys);

} // namespace entries
