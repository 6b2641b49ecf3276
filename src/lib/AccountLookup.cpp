/*
 * Turns a typed name or code into an ActId, and an ActId into a name, code or group. Typed text is
 * trimmed and upper-cased here and the column gets the same treatment in the SQL, so both sides
 * compare alike. Look-ups limited by group type share one query text joined to ActGrpMst, which
 * each caller extends with its own condition or order; the plain ones by name or code read ActMst
 * alone.
 */
#include "lib/AccountLookup.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace lib {

namespace {

// The query must take the company first and the text second, the order in which the values are
// bound.
std::int32_t IdOf(db::Connection& cn, const QString& sql, const QString& text, std::int32_t newId)
{
    return std::int32_t(GetScalarOrThrow(cn, sql, {newId, text.trimmed().toUpper()}).toInt());
}

// "Select ActMst.ActId ... and the group type condition", its values after newId.
QString TypedQuery(const QString& columns, const GroupTypes& types, db::Params& params)
{
    // Each type adds its mark and its value in the same pass, so the two stay in step: two types
    // give "in (?,?)" and two more params.
    QStringList marks;
    for (const QString& t : types.types) {
        marks << QStringLiteral("?");
        params.push_back(t.trimmed().toUpper());
    }
    return QStringLiteral("Select %1 from ActMst, ActGrpMst where ActMst.NewId = ? And ActMst.ActGrpId = ActGrpMst.ActGrpId "
                          "And UCASE(TRIM(ActGrpType)) %2 in (%3)")
        .arg(columns, types.exclude ? QStringLiteral("not") : QString(), marks.join(QLatin1Char(',')));
}

// `column` goes into the SQL as text, so it must be a fixed column name and not something typed.
std::int32_t TypedIdOf(db::Connection& cn, const char* column, const QString& text, std::int32_t newId,
                       const GroupTypes& types)
{
    db::Params params{newId};
    QString sql = TypedQuery(QStringLiteral("ActMst.ActId"), types, params);
    // This condition ends the text, so its value is pushed after the company and the types. The
    // order puts the lowest ActId first when several accounts match.
    sql += QStringLiteral(" And UCASE(TRIM(%1)) = ? order by ActMst.ActId").arg(QLatin1String(column));
    params.push_back(text.trimmed().toUpper());
    return std::int32_t(GetScalarOrThrow(cn, sql, params).toInt());
}

} // namespace

std::int32_t AccountByName(db::Connection& master, std::int32_t newId, const QString& name, const GroupTypes& types)
{
    return TypedIdOf(master, "ActName", name, newId, types);
}

std::int32_t AccountByCode(db::Connection& master, std::int32_t newId, const QString& code, const GroupTypes& types)
{
    return TypedIdOf(master, "ActUsrCode1", code, newId, types);
}

std::vector<AccountItem> AccountList(db::Connection& master, std::int32_t newId, const GroupTypes& types)
{
    db::Params params{newId};
    const QString sql = TypedQuery(QStringLiteral("ActMst.ActId, ActName"), types, params) + QStringLiteral(" order by ActName");
    std::vector<AccountItem> out;
    for (auto rs = master.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return out;
}

// Found by ActId alone, with no company condition, as are the group, name and code below.
QString AccountGroupType(db::Connection& master, std::int32_t actId)
{
    return GetScalarOrThrow(master,
                            QStringLiteral("Select UCASE(TRIM(ActGrpType)) from ActMst, ActGrpMst where ActMst.ActId = ? "
                                           "And ActGrpMst.ActGrpId = ActMst.ActGrpId"),
                            {actId})
        .toString();
}

std::int32_t AccountGroup(db::Connection& master, std::int32_t actId)
{
    return std::int32_t(GetScalarOrThrow(master, QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {actId}).toInt());
}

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
