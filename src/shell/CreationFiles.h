#pragma once
// The files of a company or year creation, made so that a creation ended at any point (a
// failure, a crash, a power cut) leaves the whole company or none of it, and no stray file.
//
// Holding the system database's write lock, a creation first writes a record of what it is
// about to make (CompanyCreation.pending in the program folder, written whole and synced).
// It then copies each template beside its target ("M1.sdb.new"), moves a file a deleted
// company left behind aside ("M1.sdb.old"), moves the copies into place, and only then
// commits the NewMst and OldMst rows. After the commit the files moved aside and the record
// are removed.
//
// RecoverCreation, run at start-up and by every creation before it begins, takes the same
// lock and settles a record left behind by the rows it names: committed rows finish the
// creation (what was moved aside is removed), missing rows undo it (what was made is
// removed, what was moved aside is put back). A year file made anew under a kept row is
// settled by its files: placed, it is kept; else the file moved aside is put back. It also removes copies, files moved aside and
// their journals that no creation under way can own.
//
//   shell::CreationFiles files(folder);
//   files.Begin(record);                       // record: ids, year file, targets
//   QString copy = files.Stage("QNDATM1.MDB", "M1.sdb", true);
//   ... write into the copy ...
//   files.Place();
//   tr.Commit();                               // the rows
//   files.Finish();

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace shell {

// What a creation records before its first file step.
struct CreationRecord {
    struct Target {
        QString name;          // bare file name in the program folder
        bool existed = false;  // a file of that name was there before the creation (replaced)
    };
    bool company = true;       // a company with its first year; false: a further year
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
    QString yearFile;
    std::vector<Target> targets;
    // A year whose row stays and whose file is made anew: no row tells how far it went, so a
    // target whose copy was placed is kept and any other is put back as it was.
    bool overwrite = false;
};

// File name of the record in the program folder.
QString CreationRecordName();

// The steps of a creation, in their order. Steps of one file name it as target; the others
// give an empty target.
enum class CreationStep {
    Recorded,        // the record is written and synced
    Copied,          // a template is copied beside its target
    Stamping,        // the copy's rows carry the ids, not yet committed in the copy
    Stamped,         // the copy's rows are committed
    MovedAside,      // the file a deleted company left is moved aside
    Placed,          // the copy is in place
    RowsCommitted,   // the NewMst and OldMst rows are committed
    AsideRemoved,    // a file moved aside is removed
    Done,            // the record is removed
};

// A test seam, called after every step. A test ends a creation at a step by throwing from
// the hook an exception that is not a std::exception: the creation then leaves its files as
// a crash at that point would (its uncommitted rows are rolled back by the engine).
using CreationStepHook = std::function<void(CreationStep step, const QString& target)>;
void SetCreationStepHook(CreationStepHook hook);
// Reports a step to the hook, when one is set.
void CreationStepDone(CreationStep step, const QString& target = QString());

class CreationFiles {
public:
    explicit CreationFiles(QString folder);
    CreationFiles(const CreationFiles&) = delete;
    CreationFiles& operator=(const CreationFiles&) = delete;

    // Writes the record whole and syncs it. Throws db::DbError.
    void Begin(const CreationRecord& record);

    // Copies the template beside the target and returns the copy's path. A replaceable
    // target that exists is moved aside at Place; any other target must not exist. Throws
    // db::DbError.
    QString Stage(const QString& templateName, const QString& target, bool replaceable);

    // Syncs the copies, moves replaced files aside and the copies into place. Throws
    // db::DbError.
    void Place();

    // After the rows are committed: removes the files moved aside, then the record. Never
    // throws; what it cannot remove the next recovery removes.
    void Finish();

    // After the rows are rolled back: removes what was made and puts back what was moved
    // aside, then the record. Never throws; when a file cannot be put back the record stays
    // for the next recovery.
    void Undo();

private:
    QString folder_;
    CreationRecord record_;
    bool begun_ = false;
};

enum class RecoveryOutcome {
    Nothing,    // no creation was left unfinished
    Finished,   // its rows were committed: its files are kept
    Undone,     // its rows were not committed: its files are gone
    Busy,       // another computer holds the system database's write lock (a creation may be
                // under way); nothing was looked at
};

struct RecoveryResult {
    RecoveryOutcome outcome = RecoveryOutcome::Nothing;
    CreationRecord record;   // the creation settled (Finished, Undone)
    QStringList removed;     // stray copies, files moved aside and journals removed
};

// Settles a creation left unfinished in the folder and removes stray files (see above).
// Takes the write lock of cnSystem (a savepoint inside a caller's transaction). waitForLock
// false gives Busy at once where another computer holds it. Throws db::DbError (naming the
// file) when the record cannot be read or a file cannot be removed or put back.
RecoveryResult RecoverCreation(db::Connection& cnSystem, const QString& folder, bool waitForLock = true);

} // namespace shell
