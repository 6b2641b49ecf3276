#include "lib/AccountLookup.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace lib {

namespace {

std::int32_t IdOf(db::Connection& cn, const QString& sql, const QString& text, std::int32_t newId)
{
    return std::int32_t(GetScalarOrThrow(cn, sql, {newId, text.trimmed().toUpper()}).toInt());
}

} // namespace

std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name)
{
    return IdOf(master, QStringLiteral("Select ActId from ActMst where NewId = ? And UCASE(TRIM(ActName)) = ?"), name,
                newId);
}

std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code)
{
    return IdOf(master, QStringLiteral("Select ActId from ActMst where NewId = ? And UCASE(TRIM(ActUsrCode1)) = ?"), code,
                newId);
}

QString AccountName(db::Connection& master, std::int32_t actId)
{
    return GetScalarOrThrow(master, QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId}).toString();
}

QString AccountCode(db::Connection& master, std::int32_t actId)
{
    return GetScalarOrThrow(master, QStringLiteral("Select ActUsrCode1 from ActMst where ActId = ?"), {actId}).toString();
}

} // namespace lib
