#pragma once
// The masters the sales invoice's header names, looked up by name or code (trimmed, any
// case, values bound): the party of a cash or credit bill, the salesman (an account of group
// 23), the sales area. Godowns and cost centres are settings/LocalCostSet.h's. Every read
// throws db::DbError; 0 or "" stands for none.

#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace entries {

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
// Whether the account is of a group type the bill accepts.
bool AcceptedParty(db::Connection& master, std::int32_t actId, bool cash);

// The company's account of that name or code (ActUsrCode1); 0 when none.
std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name);
std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code);
// The company's salesman of that name or code; 0 when none.
std::int32_t SalesmanByName(db::Connection& master, std::int32_t newId, const QString& name);
std::int32_t SalesmanByCode(db::Connection& master, std::int32_t newId, const QString& code);
// The company's sales area of that name; 0 when none.
std::int32_t AreaByName(db::Connection& master, std::int32_t newId, const QString& name);

// An account's name and code ("" when it has none).
QString AccountName(db::Connection& master, std::int32_t actId);
QString AccountCode(db::Connection& master, std::int32_t actId);

} // namespace entries
