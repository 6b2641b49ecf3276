#pragma once
// Another computer in the middle of a save: a connection of its own to a data file, holding the
// file's write lock until Release() or the end of its life, so that every save of this process
// on the file waits and then fails as a lock conflict.
//
//   testsupport::OtherComputerSave other(path("M1.sdb"));
//   ... the program's save is refused, its box shown ...
//   other.Release();   // the other computer is done
//
// It is not one of this program's transactions: it takes the lock with SQLite's own BEGIN
// IMMEDIATE rather than a db::Transaction guard, so db::OpenTransactions() does not count it
// and the box the program shows about the lock is no box shown inside a transaction.

#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

class OtherComputerSave {
public:
    // Opens the file and takes its write lock; fails the test when it cannot.
    explicit OtherComputerSave(const QString& path);
    ~OtherComputerSave();
    OtherComputerSave(const OtherComputerSave&) = delete;
    OtherComputerSave& operator=(const OtherComputerSave&) = delete;

    // The other computer's connection, to write inside its save.
    db::Connection& connection() { return cn_; }
    // Ends the save without keeping anything (rolls back) and lets the lock go.
    void Release();

private:
    db::Connection cn_;
    bool holding_ = false;
};

} // namespace testsupport
