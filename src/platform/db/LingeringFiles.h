#pragma once
// Files left attached to a connection after a save, for the next save that asks for them: a
// window that saves document after document into another file (the counter into DataWork.mdb)
// would otherwise detach and attach it at every save, and each DETACH or ATTACH expires every
// prepared statement of the connection. Every write transaction locks every attached file, so
// any transaction begun on the connection detaches the lingering files first, but for the ones
// asked for by that transaction (LingerAfterNextTransaction before it begins).
//
//   db::LingerAfterNextTransaction(cnYear, db::schema::DataWork);
//   db::CrossFileTransaction tr(cnYear, {{db::schema::DataWork, path, true}});   // kept after it

#include <QString>

namespace db {

class Connection;

// The file attached (or about to be attached) under the schema name stays attached through the
// next transaction begun on the connection and lingers after it.
void LingerAfterNextTransaction(Connection& cn, const QString& schema);
// Whether the file attached under the schema name lingers (or is asked for by the next
// transaction).
bool Lingers(const Connection& cn, const QString& schema);

} // namespace db
