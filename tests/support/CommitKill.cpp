/*
 * Counts the shim's syncs and deletions by kind, and at the armed one runs an action or kills the
 * process before SQLite gets its answer.
 */
#include "support/CommitKill.h"

#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

CommitKill::CommitKill(const QString& folder) : VfsShim(folder) {}

void CommitKill::Arm(Point point, int nth, std::function<void()> action)
{
    seen_[0] = seen_[1] = seen_[2] = 0;
    armed_ = true;
    point_ = point;
    nth_ = nth;
    action_ = std::move(action);
}

void CommitKill::Disarm()
{
    armed_ = false;
    action_ = nullptr;
}

void CommitKill::met(Point point)
{
    ++seen_[point];
    if (!armed_ || point != point_ || seen_[point] != nth_)
        return;
    // Disarmed before the action runs, so a sync or deletion the action causes itself cannot set
    // it off again.
    armed_ = false;
    if (action_)
        action_();
    else
        ::kill(::getpid(), SIGKILL);
}

int CommitKill::onSync(const char*, int)
{
    met(Sync);
    return SQLITE_OK;
}

int CommitKill::onDelete(const char* path)
{
    met(IsSuperJournal(path) ? SuperJournalDelete : JournalDelete);
    return SQLITE_OK;
}
