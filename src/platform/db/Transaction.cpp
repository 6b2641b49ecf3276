#include "platform/db/Transaction.h"

namespace db {

Transaction::Transaction(Connection& cn) : cn_(cn), generation_(cn.generation_), level_(0)
{
    cn_.BeginTrans();
    level_ = cn_.TransLevel();
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    try {
        Rollback();
    } catch (...) {
        // Nothing a destructor can report; the engine ends the transaction with the file.
    }
}

bool Transaction::sameFile() const
{
    return cn_.IsOpen() && cn_.generation_ == generation_;
}

void Transaction::Commit()
{
    if (!active_)
        throw DbError(ErrNo::Command, QStringLiteral("No transaction is active."));
    if (!sameFile() || cn_.TransLevel() != level_)
        throw DbError(ErrNo::Command, QStringLiteral("The transaction was ended outside its guard."));
    cn_.CommitTrans();
    active_ = false;
}

void Transaction::Rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (!sameFile())
        return;   // the file was closed or re-opened: its transaction went with it
    // A guard made inside this one and still open (only when guards outlive their scopes)
    // is undone with it.
    while (cn_.TransLevel() >= level_)
        cn_.RollbackTrans();
}

} // namespace db
