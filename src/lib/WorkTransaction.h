#pragma once
// A write transaction on DataWork.mdb, the work file of the report runs that every window and
// every computer sharing the folder writes to, which shows that it waits while another
// computer holds the file's write lock: from the moment the wait begins the busy cursor is up
// and the notice (the main window's status bar) names the file and says that another
// computer is writing to it, with the seconds waited, until the lock is taken or the
// connection's busy timeout gives up; then the caller's box follows.
//
//   lib::WorkTransaction tr(dataWork);   // may wait here, saying so
//   dataWork.Execute(...);
//   tr.Commit();

#include "platform/db/Transaction.h"

#include <QString>
#include <functional>
#include <memory>

namespace lib {

class WorkTransaction {
public:
    // Begins it (inside one already open on the connection, a savepoint, which never waits).
    // Throws db::DbError as db::Transaction does, the notice taken down first.
    explicit WorkTransaction(db::Connection& dataWork);
    ~WorkTransaction();
    WorkTransaction(const WorkTransaction&) = delete;
    WorkTransaction& operator=(const WorkTransaction&) = delete;

    void Commit() { tr_.Commit(); }

private:
    struct Wait;
    std::unique_ptr<Wait> wait_;   // while beginning only
    db::Transaction tr_;
};

// The notice of a wait of that many seconds for the file.
QString LockWaitText(const QString& path, int seconds);

// What shows a wait's notice; an empty text takes it down. Returns the one it replaces.
using LockWaitNotice = std::function<void(const QString& text)>;
LockWaitNotice SetLockWaitNotice(LockWaitNotice notice);
// The notice the program shows by default: in the status bar of its main window.
LockWaitNotice StatusBarLockWaitNotice();

} // namespace lib
