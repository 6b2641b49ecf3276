#pragma once
// The company's accounts looked up by what a user types: the name or the code (ActUsrCode1),
// trimmed and in any case, the value bound. Every entry window, voucher and report that takes
// an account by name or code asks here. Reads throw db::DbError; 0 or "" stands for none.

#include <QString>
#include <cstdint>

namespace db {
class Connection;
}

namespace lib {

// The company's account of that name or code; 0 when none.
std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name);
std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code);

// An account's name and code ("" when it has none).
QString AccountName(db::Connection& master, std::int32_t actId);
QString AccountCode(db::Connection& master, std::int32_t actId);

} // namespace lib
