#pragma once
// The product tree of a company (main groups, their sub groups, their products) and the
// delete of a product, without any window.

#include "lib/Result.h"
#include "masters/MasterUse.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

struct TreeNodeRow {
    std::int32_t id = 0;
    QString name;
};

struct TreeSubGroup {
    TreeNodeRow group;
    std::vector<TreeNodeRow> products;    // by name
};

struct TreeMainGroup {
    TreeNodeRow group;
    std::vector<TreeSubGroup> subGroups;  // by name
};

// The company's main groups by name, each with its sub groups and their products.
// Throws db::DbError.
std::vector<TreeMainGroup> ReadProductTree(db::Connection& cn, std::int16_t newId);

// Whether the product may be deleted: no year file of the company has a document line,
// stock line, opening stock, batch or booking of it. A year file that cannot be opened keeps
// the product ("File " + its name + " not found"). Throws db::DbError.
lib::Result<> CanDelPrd(const UseScope& scope, std::int32_t prdId);

// Whether the product row is there. Throws db::DbError.
bool ProductExists(db::Connection& cn, std::int32_t prdId);

// Deletes the product with the rows that belong to it alone (field values, suppliers,
// conversions, rates, godown rates, taxes, godown levels) in one transaction, so a product
// added later under the same key inherits nothing. A product gone meanwhile is refused
// ("Select Product For Delete"). Throws db::DbError after rolling back.
lib::Result<> DeletePrd(db::Connection& cn, std::int32_t prdId);

// Reads the shared product and unit lists of the program state again after products or
// units changed. A failed read leaves them as they were (the next company opening reads them).
void ReloadSharedLists();

} // namespace masters
