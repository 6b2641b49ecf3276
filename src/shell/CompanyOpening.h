#pragma once
// Opening a company year, without windows: the preference string's defaults, the year's
// dates, the company and year files, the company's details, the shared lists, then the steps
// other subsystems add to every opening (the salesmen group repair of maintenance).

#include <QString>
#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

namespace shell {

// Shows the open company and its year's dates ("01-Apr-2010 - 31-Mar-2011"); two empty
// texts when an opening failed and nothing is open.
using YearShown = std::function<void(const QString& company, const QString& years)>;

// Opens the company year. Returns false (after a box) when the year cannot be opened;
// nothing is then left half open.
bool OpenCompanyYear(std::int16_t newId, std::int16_t oldId, const QString& companyName,
                     const YearShown& shown = {});

// Work another subsystem does on the company's master file at every opening, after the
// shared lists are read, in the order added. A step of the same name replaces the one
// registered before; an empty step removes it.
using OpeningStep = std::function<void(db::Connection& cnMaster)>;
void AddOpeningStep(const QString& name, OpeningStep step);

// Reads the company's parties (asset, liability, employee and cash accounts) into rsActList.
// Throws db::DbError; the list is left as it was then.
void ReadPartyList();

// Reads the company's products, parties and units into the shared lists.
void OpenSharedLists();

// Reads the product lists again when the company's products changed since they were read
// (lib::ProductListStamp), so a product made anywhere is found at once. A read that fails
// leaves the lists as they were.
void RefreshProductLists();

} // namespace shell
