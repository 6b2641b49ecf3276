#pragma once
// Repairs run on a company's master file every time a company year is opened.

namespace db {
class Connection;
}

namespace maintenance {

// Makes account group 23 the salesmen group ("Salesmen", type EMPY, code SM01), adding it
// with the open company's and year's ids when it is missing. Writes only when the group is
// missing or differs, in one transaction; a failure shows its box (naming the file) and
// leaves the group as it was.
void AddSalesmenGrp(db::Connection& cn);

} // namespace maintenance
