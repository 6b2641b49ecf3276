#pragma once
// The deletion of a saved return: the sales return's check that its goods may leave their
// batches again, then one transaction that releases the party's bill-wise items and removes
// every row the save wrote. A batch the sales return created stays, without movements.

#include "entries/returns/ReturnDoc.h"
#include "lib/Result.h"

namespace entries {

// Sales return: each batch line asked through lib::AllowEditDel (new quantity 0: the line
// leaves its batch); the first refused line (after AllowEditDel's own box "Stock of batch No.
// ... will go negative.") refuses with "Can't Delete. Some Transactions are using this
// entry.". The purchase return always may.
lib::Result<> ChkDelReturn(const ReturnDoc& doc, const ReturnKeys& keys);

// Removes the return's rows and releases its bill-wise items in one transaction; any failure
// rolls everything back and comes back as the "Deleting " box.
lib::Result<> DeleteReturn(const ReturnDoc& doc, const ReturnKeys& keys);
// The purchase return's delete by its own name.
inline lib::Result<> DeletePurReturn(const ReturnDoc& doc, const ReturnKeys& keys)
{
    return DeleteReturn(doc, keys);
}

} // namespace entries
