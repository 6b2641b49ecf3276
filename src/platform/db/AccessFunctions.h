#pragma once
// SQL functions the program's queries were written with (UCASE, LCASE, NZ, VAL, FORMAT,
// IIF, MID, LEN, CDBL, CLNG, CINT, CSTR, INT), registered on every connection.

struct sqlite3;

namespace db {

void RegisterAccessFunctions(sqlite3* db);

} // namespace db
