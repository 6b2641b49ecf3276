#pragma once
// The save of a document that writes the open company's files together: the year file, the
// company master file and, when the save asks for them, StockLog.mdb, DataWork.mdb and the
// company's settings file.
//
// The master file is attached to the year connection (cnYear) when the company is opened and
// stays attached while it is open: reads before a save name its tables ("Mst.PrdMst") too,
// every document save writes or reads it, and attaching it anew at every save would expire
// every prepared statement of the connection. StockLog.mdb is one file for every company, so
// it is attached only for a save that logs an over-issue (a file attached to the connection
// is locked by every write transaction on it); the settings file likewise only when asked, and
// detached again after the save. DataWork, asked for by the counter with every bill, lingers
// after a committed save for the next one (db/LingeringFiles.h): any other transaction on the
// connection, a rollback or a failed begin detaches it first.

#include "lib/Result.h"
#include "platform/db/CrossFileTransaction.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace lib {

// The files a save writes besides the year file and the master file.
struct CompanySaveFiles {
    bool stockLog = false;   // StockLog.mdb as db::schema::StockLog ("SLog.StkLog")
    bool dataWork = false;   // DataWork.mdb as db::schema::DataWork ("Wrk.TmpBW")
    bool settings = false;   // the settings file as db::schema::Setting ("Stg.FormDef")
};

// Begins the one transaction of such a save on cnYear: the save's SQL names the attached
// files' tables "Mst.PrdMst", "SLog.StkLog" (an unqualified ActMst or PrdMst is the year
// file's own copy), and the commit keeps every file or none. Throws db::DbError.
//
//   auto tr = lib::BeginCompanySave({.stockLog = true});
//   App::state().cnYear.Execute("update Mst.PrdMst set ... where PrdId = ?", {...});
//   tr.Commit();
db::CrossFileTransaction BeginCompanySave(const CompanySaveFiles& files = {});

// The boxes of a failed save, in the document's own words.
struct SaveErrorBoxes {
    // Another computer holds the files or rows (a lock conflict): the text, followed by the
    // document's id, its title and icon.
    QString busyText;
    QString busyTitle;
    int busyIcon = 0;
    // Whether the busy text ends with the document's id.
    bool busyNamesId = true;
    // The engine ended the transaction on its own (0x8004D00E): this text under the busy title
    // and icon ("": the busy box).
    QString endedText;
    // Any other failure (a full disk, a read-only file, a second duplicate key ...):
    // "(Saving): <the engine's text, naming the file> <number> <source>" and this tail.
    QString errorTail;
    QString errorTitle;
    int errorIcon = 0;
    // The reason the refusal carries.
    int reason = 0;
};

// One run of a document's writes inside the save's transaction, on the year connection: none
// to commit, or the refusal that rolls the run back.
using SaveWrites = std::function<std::optional<Refusal>(db::Connection& cn)>;

struct CompanySaveRun {
    CompanySaveFiles files;
    SaveWrites writes;
    SaveErrorBoxes boxes;
    // The id the busy box names: the document's key as far as the failed run took it.
    std::function<std::int64_t()> busyId;
    // Called between the two runs of a duplicate key, with no transaction open (the document
    // shows its box there and takes its keys anew).
    std::function<void()> beforeRetry;
};

// Runs the save: begins the company save, runs the writes and commits. A duplicate key
// (another writer between Max + 1 and the insert) rolls back and runs the writes once more;
// a second one, and every other failure, rolls back and comes back as the document's box. A
// refusal of the writes comes back as it is. Shows no box itself.
std::optional<Refusal> RunCompanySave(const CompanySaveRun& run);

// The box of a failed save (for a failure caught outside the runner).
Refusal SaveErrorRefusal(const std::exception& e, const SaveErrorBoxes& boxes, std::int64_t busyId);

// The boxes every trade document's save shares: the busy box under "Help message - Save bill
// after some time" and any other failure under "Informative message" with "Please save this
// bill after some time."; the caller adds its busy text and, where it has one, its text for a
// transaction the engine ended.
SaveErrorBoxes BillSaveBoxes(int reason);

} // namespace lib
