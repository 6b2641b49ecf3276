#pragma once

#include "schema/SchemaDef.h"

#include <vector>

namespace schema {

// The year file's kept tables: each batch's running balance (BatchBal) and its first and
// latest inward line (BatchInward).
std::vector<KeptTableDef> yearKeptTables();

} // namespace schema
