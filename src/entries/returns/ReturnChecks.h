#pragma once
// The checks of a return before its save (ValidateDoc): the header (party, number, godown),
// that it has lines, its gross, net and due date, then each line's amount and total and, on
// the purchase return, a batch held by two lines and the batch's dated balance (the save
// tests the balance again inside its transaction).

#include "entries/returns/ReturnDoc.h"
#include "lib/Result.h"

namespace entries {

// The first refusal, focusing the control it names; none when the return may be saved.
// Throws db::DbError.
std::optional<lib::Refusal> ValidateReturn(const ReturnDoc& doc, const ReturnKeys& keys, bool docNoEmpty);

} // namespace entries
