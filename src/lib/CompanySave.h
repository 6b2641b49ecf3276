#pragma once
// The save of a document that writes the open company's files together: the year file, the
// company master file and StockLog.mdb.

#include "platform/db/CrossFileTransaction.h"

namespace lib {

// Begins the one transaction of such a save on the year connection (cnYear), with the master
// file attached as db::schema::Master and StockLog.mdb as db::schema::StockLog: the save's SQL
// names their tables "Mst.PrdMst", "SLog.StkLog" (an unqualified ActMst or PrdMst is the year
// file's own copy), and the commit keeps all three files or none. Throws db::DbError.
//
//   auto tr = lib::BeginCompanySave();
//   App::state().cnYear.Execute("update Mst.PrdMst set ... where PrdId = ?", {...});
//   tr.Commit();
db::CrossFileTransaction BeginCompanySave();

} // namespace lib
