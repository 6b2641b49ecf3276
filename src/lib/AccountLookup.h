#pragma once
// The company's accounts looked up by what a user types: the name or the code (ActUsrCode1),
// trimmed and in any case, the value bound. Every entry window, voucher and report that takes
// an account by name or code asks here. Reads throw db::DbError; 0 or "" stands for none.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace lib {

// The company's account of that name or code; 0 when none.
std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name);
std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code);

// The group types (ActGrpMst.ActGrpType, trimmed, any case) a look-up keeps: the accounts of
// those types, or with exclude every account of a type not listed (an account of a group
// without a type is in neither).
struct GroupTypes {
    QStringList types;
    bool exclude = false;
    static GroupTypes In(QStringList t) { return {std::move(t), false}; }
    static GroupTypes NotIn(QStringList t) { return {std::move(t), true}; }
};
std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name, const GroupTypes& types);
std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code, const GroupTypes& types);

struct AccountItem {
    std::int32_t actId = 0;
    QString name;
};
// The company's accounts of those group types by name, for a list.
std::vector<AccountItem> AccountList(db::Connection& master, std::int32_t newId, const GroupTypes& types);
// The trimmed, upper-cased group type of an account ("" when none).
QString AccountGroupType(db::Connection& master, std::int32_t actId);
// An account's group (0 when none).
std::int32_t AccountGroup(db::Connection& master, std::int32_t actId);

// An account's name and code ("" when it has none).
QString AccountName(db::Connection& master, std::int32_t actId);
QString AccountCode(db::Connection& master, std::int32_t actId);

} // namespace lib
