#pragma once

#include <QString>

namespace db {

// Refuses (DbError) a statement that begins a transaction control (BEGIN, COMMIT, END, ROLLBACK,
// SAVEPOINT, RELEASE): transactions are begun and ended only through db::Transaction. The
// first form takes one statement of a UTF-8 script, from p to end.
void refuseTransactionControl(const char* p, const char* end);
void refuseTransactionControl(const QString& sql);

} // namespace db
