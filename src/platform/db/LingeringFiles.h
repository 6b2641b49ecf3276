#pragma once
// Files left attached to a connection after a save, for the next save that asks for them: a
// window that saves document after document into another file (the counter into DataWork.mdb)
// would otherwise detach and attach it at every save, and each DETACH or ATTACH expires every
// prepared statement of the connection.
//
// A lingering file holds no lock between transactions. Every write transaction locks every
// attached file, so a transaction begun on the connection without asking for the file detaches
// it first; a transaction that asked for it and then rolls back (or could not begin) detaches
// it too, and closing the connection forgets it. A file found removed or replaced on disk is
// attached anew by the next save that names it (Connection::Attach).
//
//   {
//       db::LingerRequest linger(cnYear, db::schema::DataWork);
//       db::CrossFileTransaction tr(cnYear, {{db::schema::DataWork, path, true}});   // kept after it
//       ...
//       tr.Commit();
//   }

#include <QString>

namespace db {

class Connection;

// While it lives, the next transaction begun on the connection keeps the file attached (or
// about to be attached) under the schema name, and once committed leaves it lingering. An ask
// no transaction took (the save's files could not be attached) goes with the guard.
class LingerRequest {
public:
    LingerRequest(Connection& cn, const char* schema);
    ~LingerRequest();
    LingerRequest(const LingerRequest&) = delete;
    LingerRequest& operator=(const LingerRequest&) = delete;

private:
    Connection& cn_;
    QString schema_;
};

// Whether the file attached under the schema name lingers (or is asked for by a request).
bool Lingers(const Connection& cn, const QString& schema);

// The connection's own calls at the turns of its outermost transaction (Connection.cpp).
namespace lingering {
// Before BEGIN: a file left attached for other saves goes, unless this transaction asked for it
// (one still read by a recordset stays, locked as any attached file, and goes at the end).
void BeforeBegin(Connection& cn);
// After COMMIT: the kept files linger for the next save that asks; one that could not go at the
// begin goes now.
void AfterCommit(Connection& cn);
// After a rollback or a failed begin: a save that did not commit leaves nothing attached.
void AfterRollback(Connection& cn);
// Forgets the file (detached) or every file of the connection (closed).
void Forget(const Connection* cn, const QString* schema = nullptr);
} // namespace lingering

} // namespace db
