#pragma once
// Products with their groups, name parts and base units, customers or suppliers, loaded from
// the import database Import.mdb that a user fills (its tables Products, Customers and
// Suppliers, every column text) into the open company. A row whose name the company has is
// skipped; nothing existing changes. One transaction: the import is whole or absent.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QString>
#include <cstdint>

namespace datatransfer {

enum class ImportKind { Products = 0, Customers = 1, Suppliers = 2 };

// Checks the folder's Import.mdb, imports the kind in one transaction and commits; the shared
// lists and the year file's copies of the masters follow. Returns the number of rows added
// (products, or accounts) or the refusal's box (nothing written).
lib::Result<int> ImportFromFolder(const QString& folder, ImportKind kind);

// The imports themselves, on the open year connection with the company master file attached,
// inside the caller's transaction; each returns the rows it added. Throw db::DbError.
int ImportProducts(db::Connection& importCn);
int ImportParties(db::Connection& importCn, int kind);   // 1 customers, 2 suppliers

// The open company's sub group of that name (under the main group, "MAIN GROUP" when empty),
// and main group of that name, added when missing.
std::int64_t GetPrdSubGroupId(const QString& subGroup, const QString& mainGroup);
std::int64_t GetPrdMainGroupId(const QString& mainGroup);

} // namespace datatransfer
