#pragma once
// The bill-wise step of an entry document's save: the shared step of accounts/billwise
// (BillWiseStep.h there, which the opening balances take too), with the entry windows' box of
// a failed read. For each party the document posts to, the party's open items are allocated
// in the bill-wise window before the save, while no transaction is open, and the rows are
// written inside the save's transaction with the number and voucher the document takes there
// (SaveWithBillWise below runs the two together):
//
//   std::optional<BillWiseRows> dr = GatherBillWise({debitKey, isNew, savedDebitActId});
//   if (!dr) return;                                   // its box was shown
//   std::optional<BillWiseRows> cr = GatherBillWise({creditKey, isNew, savedCreditActId});
//   if (!cr) return;
//   ... inside the save:  SaveBillWise(cn, *dr, finalKey); SaveBillWise(cn, *cr, finalKey);

#include "accounts/billwise/BillWiseStep.h"

#include <optional>
#include <vector>

namespace entries {

using billwise::BillWiseRows;
using billwise::BillWiseSide;
using billwise::SaveBillWise;

using billwise::SaveWithBillWise;

// billwise::GatherBillWise with the box "(Saving): <number> <description>" of a failed read.
std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side);
// The same for each side in turn (a document of two parties, or of none); nothing when one
// stopped. With SaveWithBillWise, so that a bill settled meanwhile on another computer takes
// the step again instead of losing the save:
//
//   auto saved = SaveWithBillWise([&] { return GatherSides({side}); },
//                                 [&](const std::vector<BillWiseRows>& rows) { return SaveDoc(doc, &rows[0]); });
std::optional<std::vector<BillWiseRows>> GatherSides(const std::vector<BillWiseSide>& sides);

} // namespace entries
