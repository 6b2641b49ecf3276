#pragma once
// The year file's copies of the company's accounts and products (its own ActMst and PrdMst,
// which the report templates read beside the documents).

#include <functional>

namespace lib {

// Brings the copies up to date when the master file's flag PrdUpd.PrdUpd1 says products
// changed (every product save sets it): an account or product the year file has gets the
// master's name, one it lacks is copied whole (for the open company, year, location and user).
// The copy runs in one transaction over both files; a row that cannot be copied is left out
// and the others are copied, and the flag is cleared only when every row was copied, so the
// next run tries the rest again. Each failed row shows "(Updating master in Trn) " with its
// error (title "Information message") once the transaction has ended. With the flag clear
// nothing is read. progress(done, total) is called after each row of each of the two lists.
void UpdMstInTrn(const std::function<void(int done, int total)>& progress = {});

} // namespace lib
