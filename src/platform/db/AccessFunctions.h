#pragma once
// SQL functions the program's queries were written with (UCASE, LCASE, NZ, VAL, FORMAT,
// IIF, MID, LEN, CDBL, CLNG, CINT, CSTR, INT), registered on every connection.

struct sqlite3;

namespace db {

void RegisterAccessFunctions(sqlite3* db);

// A numeric SQL function of the program's own (its arguments as numbers, Null as 0), registered
// with the functions above on every connection opened after it is added. Adding a name twice
// keeps the first.
using NumberFunction = double (*)(const double* args, int count);
void AddNumberFunction(const char* name, int args, NumberFunction fn);

} // namespace db
