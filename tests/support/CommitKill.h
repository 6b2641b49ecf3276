#pragma once
// Stops the process inside SQLite's work on the files of one folder, to show what a kill (or a
// power cut) at that moment leaves behind: at the nth sync of a file, or just before the
// super-journal or a journal is deleted. A commit across several files syncs each file's
// journal, writes and syncs each file, then deletes the super-journal (the moment the save
// counts as committed) and then each journal; the points fall between those steps.
//
//   // in a forked child:
//   CommitKill kill(folder);                   // installed; counts, stops nothing yet
//   ... open, begin, write ...
//   kill.Arm(CommitKill::Sync, 4);             // the 4th sync from now kills the process
//   tr.Commit();                               // does not return when there is a 4th sync
//
// Run a save once unarmed and read Seen() to learn how many points of each kind its commit
// has. By default the process is killed (SIGKILL: nothing of it runs after); a test may give
// another action. Connections opened before the CommitKill are not watched. It is a
// testsupport::VfsShim: one shim at a time.

#include "support/VfsShim.h"

#include <functional>

class CommitKill : private testsupport::VfsShim {
public:
    enum Point {
        Sync,                 // a file of the folder is synced (journal, super-journal or data file)
        SuperJournalDelete,   // the super-journal of a commit across files is deleted
        JournalDelete,        // a file's rollback journal is deleted
    };

    explicit CommitKill(const QString& folder);

    // From now, the nth point of that kind (1: the next) runs action before the file system
    // acts; without an action the process kills itself. Resets the counts.
    void Arm(Point point, int nth, std::function<void()> action = {});
    void Disarm();
    // Points of that kind met since the CommitKill was made or last armed.
    int Seen(Point point) const { return seen_[point]; }

private:
    int onSync(const char* path, int openFlags) override;
    int onDelete(const char* path) override;
    void met(Point point);
    int seen_[3] = {0, 0, 0};
    bool armed_ = false;
    Point point_ = Sync;
    int nth_ = 0;
    std::function<void()> action_;
};
