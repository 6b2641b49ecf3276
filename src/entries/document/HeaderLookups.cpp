/*
 * Reads the names and ids a document header needs, on the connection the caller passes in.
 * Searches by name or code go through Key and IdOf, so both sides of the comparison are trimmed
 * and upper-cased. The party list and the party check share Types, which keeps their accepted
 * group types alike.
 */
#include "entries/document/HeaderLookups.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace entries {

namespace {

// The text goes straight into an IN list, so it must stay a fixed, quoted list and never carry
// typed input.
QString Types(bool cash)
{
    return cash ? QStringLiteral("'ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH'") : QStringLiteral("'ASST', 'LIAB', 'EMPY', 'PRTY'");
}

// Mirrors the UCASE(TRIM(...)) of the queries: " north " becomes "NORTH".
QString Key(const QString& text)
{
    return text.trimmed().toUpper();
}

// When no row matches, the empty value converts to 0; a failed read throws instead.
std::int32_t IdOf(db::Connection& cn, const QString& sql, const db::Params& params)
{
    return std::int32_t(lib::GetScalarOrThrow(cn, sql, params).toInt());
}

} // namespace

QStringList ProductNames(db::Connection& master, std::int32_t newId)
{
    QStringList names;
    for (auto rs = master.OpenRecordset(QStringLiteral("Select PrdName from PrdMst where NewId = ? order by PrdName"),
                                        {newId});
         !rs.EOF_(); rs.MoveNext())
        names << rs[0].toString();
    return names;
}

// The two-argument arg fills both places at once: %1 excludes the closing stock account for a
// credit bill and is empty for a cash bill, %2 is the type list. The bound values must follow the
// question marks: the company, then the opening difference account.
std::vector<PartyItem> PartyList(db::Connection& master, std::int32_t newId, bool cash)
{
    std::vector<PartyItem> out;
    for (db::Recordset rs = master.OpenRecordset(
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId <> ? %1And TRIM(ActGrpType) in (%2) "
                            "order by ActName")
                 .arg(cash ? QString() : QStringLiteral("and ActId <> %1 ").arg(kClosingStockActId), Types(cash)),
             {newId, kOpeningDiffActId});
         !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return out;
}

// Tests the group type alone: unlike PartyList it neither filters by company nor leaves out
// accounts 13 and 14.
bool AcceptedParty(db::Connection& master, std::int32_t actId, bool cash)
{
    return lib::RecExistsOrThrow(master,
                                 QStringLiteral("Select ActGrpMst.ActGrpId from ActMst, ActGrpMst where "
                                                "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId = ? and "
                                                "TRIM(ActGrpType) in (%1)")
                                     .arg(Types(cash)),
                                 {actId});
}

std::int32_t SalesmanByName(db::Connection& master, std::int32_t newId, const QString& name)
{
    return IdOf(master,
                QStringLiteral("Select ActId from ActMst where NewId = ? And ActGrpId = ? And UCASE(TRIM(ActName)) = ?"),
                {newId, kSalesmenGrpId, Key(name)});
}

std::int32_t SalesmanByCode(db::Connection& master, std::int32_t newId, const QString& code)
{
    return IdOf(master,
                QStringLiteral("Select ActId from ActMst where NewId = ? And ActGrpId = ? And UCASE(TRIM(ActUsrCode1)) = ?"),
                {newId, kSalesmenGrpId, Key(code)});
}

std::int32_t AreaByName(db::Connection& master, std::int32_t newId, const QString& name)
{
    return IdOf(master, QStringLiteral("Select AreaId from AreaMst where NewId = ? And UCASE(TRIM(AreaName)) = ?"),
                {newId, Key(name)});
}

// One value is taken, from the first row, so the sort decides: of two documents on the latest
// date, SPId 42 wins over 41.
QString LastDocPrefix(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t docId, lib::OnFail mode)
{
    return lib::GetScalar(mode, year,
                          QStringLiteral("Select DocPref from SP where NewId = ? And OldId = ? And DocId = ? "
                                         "Order by DocDate Desc, SPId Desc"),
                          {newId, oldId, docId})
        .toString();
}

} // namespace entries
