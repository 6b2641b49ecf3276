#pragma once
// The one way to write to a data file: a guard that begins a transaction when it is made and
// rolls it back when it goes out of scope, unless Commit() ran first.
//
//   db::Transaction tr(cn);          // BEGIN IMMEDIATE: the write lock is taken here
//   cn.Execute(...);                 // a throw from here on rolls everything back
//   tr.Commit();
//
// Inside a transaction already open on the same connection the guard is a savepoint: its
// Commit() releases the savepoint into the outer transaction, and its rollback undoes only
// what was written since the guard was made. Guards on one connection end in the reverse
// order of their making (as scopes do).

#include "platform/db/Connection.h"

namespace db {

class Transaction {
public:
    // Begins the transaction (or savepoint). Throws DbError, for example when another
    // computer holds the write lock beyond the busy timeout.
    explicit Transaction(Connection& cn);
    // Rolls back unless committed. Never throws: a rollback the engine already did after an
    // I/O error, or a connection closed meanwhile, leaves nothing to undo.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits (or releases the savepoint). Throws DbError; after a failed commit the guard
    // is still active and its destructor rolls back.
    void Commit();
    // Rolls back now, for a save that ends early with a refusal. Does nothing when no longer
    // active. Throws DbError when the rollback itself fails.
    void Rollback();
    // True until Commit() or Rollback() has ended the transaction.
    bool Active() const { return active_; }

    Connection& connection() const { return cn_; }

private:
    bool sameFile() const;
    Connection& cn_;
    unsigned generation_;   // the connection's open generation, so a re-opened file is never touched
    int level_;             // the connection's transaction depth inside this guard
    bool active_ = false;
};

} // namespace db
