#pragma once
// The masters an entry document's header names, looked up by name or code (trimmed, any
// case, values bound): the party of a cash or credit document, the salesman (an account of
// group 23), the sales area. Accounts by name or code are lib/AccountLookup.h's, godowns and
// cost centres settings/LocalCostSet.h's. Every read throws db::DbError; 0 or "" stands for
// none.

#include "lib/AccountLookup.h"
#include "lib/LibFun01.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace entries {

// The cash account: the party of a cash document.
inline constexpr std::int32_t kCashActId = 1;
// The group of the salesmen and the group a party added from the bill is proposed in.
inline constexpr std::int32_t kSalesmenGrpId = 23;
inline constexpr std::int32_t kDebtorsGrpId = 4;
// Accounts never offered as a party: the opening difference (both kinds) and the closing
// stock (credit bills).
inline constexpr std::int32_t kOpeningDiffActId = 13;
inline constexpr std::int32_t kClosingStockActId = 14;

struct PartyItem {
    std::int32_t actId = 0;
    QString name;
};

// The parties a bill offers by name: accounts of group types ASST, LIAB, EMPY and PRTY, with
// CASH for a cash bill.
std::vector<PartyItem> PartyList(db::Connection& master, std::int32_t newId, bool cash);
// The company's product names in order, as the grids' product name lists offer them.
QStringList ProductNames(db::Connection& master, std::int32_t newId);
// Whether the account is of a group type the bill accepts.
bool AcceptedParty(db::Connection& master, std::int32_t actId, bool cash);

// The company's salesman of that name or code; 0 when none.
std::int32_t SalesmanByName(db::Connection& master, std::int32_t newId, const QString& name);
std::int32_t SalesmanByCode(db::Connection& master, std::int32_t newId, const QString& code);
// The company's sales area of that name; 0 when none.
std::int32_t AreaByName(db::Connection& master, std::int32_t newId, const QString& name);

// The prefix of the latest document of that type in the open year (the latest by date, then
// the last written), which a new document proposes; "" when the year has none. `mode` says
// whether a failed read shows its box or throws.
QString LastDocPrefix(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t docId,
                      lib::OnFail mode = lib::OnFail::Throw);

} // namespace entries
