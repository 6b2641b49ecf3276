/*
 * Reads groups and accounts of the master file for choosing from, and reads and stores the
 * bye-down definitions in ActDef1. The group and account lists select id, code and name in that
 * order and go through Read, which takes the columns by position. Queries by group type get one
 * placeholder per type, so parameters must be pushed in the order of the question marks. Both
 * saves go through SaveRow, which updates the row of a company, type and account if there is one.
 */
#include "accounts/billwise/ByeDownDefinitions.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace billwise {

namespace {

// Three types give "?, ?, ?", for an IN list whose length varies while its values stay bound. With
// n 0 the IN list is left empty.
QString Placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

void AddAll(db::Params& p, const QStringList& values)
{
    for (const QString& v : values)
        p.push_back(v);
}

std::vector<NamedId> Read(db::Recordset rs)
{
    std::vector<NamedId> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
    return out;
}

// For the types only the column side is trimmed and put in upper case, so the list passed in must
// be upper case already; the text is treated alike on both sides. `column` goes into the SQL as
// text and must be a name from the code. IFNULL turns a missing code into '', so empty text finds
// a group without one. Of several matches the lowest ActGrpId wins.
std::optional<NamedId> Group(db::Connection& master, std::int32_t newId, const QStringList& types,
                             const QString& column, const QString& text)
{
    db::Params p;
    AddAll(p, types);
    p.push_back(text.trimmed().toUpper());
    p.push_back(newId);
    std::vector<NamedId> found =
        Read(master.OpenRecordset(QStringLiteral("Select ActGrpId, ActGrpCode, ActGrpName from ActGrpMst where "
                                                 "UCASE(TRIM(ActGrpType)) IN (%1) And UCASE(TRIM(IFNULL(%2, ''))) = ? "
                                                 "And NewId = ? order by ActGrpId")
                                      .arg(Placeholders(int(types.size())), column),
                                  p));
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// Type, SupActId and company together are the key. The first save of a key inserts a row; a later
// one changes only its ByDnActId, so the row keeps its id. If a key has several rows, the one with
// the lowest id is updated. An error before Commit leaves the stored definition as it was.
void SaveRow(db::Connection& master, std::int32_t newId, const QString& type, std::int32_t supActId,
             std::int32_t byDnActId)
{
    db::Transaction tr(master);
    const db::Value row = lib::GetScalarOrThrow(master,
                                                QStringLiteral("Select ActDef1Id from ActDef1 where ByDnType = ? And "
                                                               "SupActId = ? And NewId = ? order by ActDef1Id"),
                                                {type, supActId, newId})
                              .value();
    if (row.isNull())
        master.Execute(QStringLiteral("Insert into ActDef1 (ActDef1Id, NewId, ByDnType, SupActId, ByDnActId) values "
                                      "(?, ?, ?, ?, ?)"),
                       {lib::GetNextIdOrThrow(master, QStringLiteral("Select max(ActDef1Id) from ActDef1")), newId, type,
                        supActId, byDnActId});
    else
        master.Execute(QStringLiteral("Update ActDef1 set ByDnActId = ? where ActDef1Id = ?"), {byDnActId, row});
    tr.Commit();
}

} // namespace

std::vector<NamedId> GroupsOfTypes(db::Connection& master, std::int32_t newId, const QStringList& types)
{
    db::Params p;
    AddAll(p, types);
    p.push_back(newId);
    return Read(master.OpenRecordset(QStringLiteral("Select ActGrpId, ActGrpCode, ActGrpName from ActGrpMst where "
                                                    "UCASE(TRIM(ActGrpType)) IN (%1) And NewId = ? order by ActGrpName")
                                         .arg(Placeholders(int(types.size()))),
                                     p));
}

std::vector<NamedId> AccountsOfGroup(db::Connection& master, std::int32_t newId, std::int32_t grpId)
{
    return Read(master.OpenRecordset(QStringLiteral("Select ActId, ActUsrCode1, ActName from ActMst where ActGrpId = ? "
                                                    "And NewId = ? order by ActName"),
                                     {grpId, newId}));
}

// The join drops an account whose group is missing. NewId is tested on the account, not on the
// group.
std::vector<NamedId> AccountsOfTypes(db::Connection& master, std::int32_t newId, const QStringList& types)
{
    db::Params p;
    AddAll(p, types);
    p.push_back(newId);
    return Read(master.OpenRecordset(QStringLiteral("Select ActMst.ActId, ActMst.ActUsrCode1, ActMst.ActName from "
                                                    "ActGrpMst, ActMst where ActGrpMst.ActGrpId = ActMst.ActGrpId And "
                                                    "UCASE(TRIM(ActGrpType)) IN (%1) And ActMst.NewId = ? order by ActName")
                                         .arg(Placeholders(int(types.size()))),
                                     p));
}

std::optional<NamedId> GroupByCode(db::Connection& master, std::int32_t newId, const QStringList& types,
                                   const QString& code)
{
    return Group(master, newId, types, QStringLiteral("ActGrpCode"), code);
}

std::optional<NamedId> GroupByName(db::Connection& master, std::int32_t newId, const QStringList& types,
                                   const QString& name)
{
    return Group(master, newId, types, QStringLiteral("ActGrpName"), name);
}

// The left join keeps an account whose group row is missing, so the caller can tell an account
// that does not exist (nullopt) from one outside the types (ofTypes false). The query gives the
// group type trimmed and in upper case and the comparison is exact, so `types` must be upper case
// too.
std::optional<FoundAccount> FindAccount(db::Connection& master, std::int32_t newId, bool byCode, const QString& text,
                                        const QStringList& types)
{
    db::Recordset rs = master.OpenRecordset(
        QStringLiteral("Select ActMst.ActId, ActMst.ActUsrCode1, ActMst.ActName, UCASE(TRIM(ActGrpMst.ActGrpType)) from "
                       "ActMst left join ActGrpMst on ActGrpMst.ActGrpId = ActMst.ActGrpId where "
                       "UCASE(TRIM(IFNULL(ActMst.%1, ''))) = ? And ActMst.NewId = ? order by ActMst.ActId")
            .arg(byCode ? QStringLiteral("ActUsrCode1") : QStringLiteral("ActName")),
        {text.trimmed().toUpper(), newId});
    if (rs.EOF_())
        return std::nullopt;
    FoundAccount f;
    f.account = {std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()};
    f.ofTypes = types.contains(rs[3].toString());
    return f;
}

// Searches by id alone, without the company. An unknown id gives an entry with id 0 and empty
// texts.
NamedId AccountById(db::Connection& master, std::int32_t actId)
{
    std::vector<NamedId> found = Read(
        master.OpenRecordset(QStringLiteral("Select ActId, ActUsrCode1, ActName from ActMst where ActId = ?"), {actId}));
    return found.empty() ? NamedId{} : found.front();
}

std::int32_t OwnByDnAccount(db::Connection& master, std::int32_t newId)
{
    return std::int32_t(
        lib::GetScalarOrThrow(master, QStringLiteral("Select ByDnActId from ActDef1 where ByDnType = '1' And NewId = ? "
                                                     "order by ActDef1Id"),
                              {newId})
            .toDouble());
}

std::int32_t ByDnAccountOf(db::Connection& master, std::int32_t newId, std::int32_t supActId)
{
    return std::int32_t(lib::GetScalarOrThrow(master,
                                              QStringLiteral("Select ByDnActId from ActDef1 where ByDnType = '2' And "
                                                             "SupActId = ? And NewId = ? order by ActDef1Id"),
                                              {supActId, newId})
                            .toDouble());
}

// Latest means added last, not changed last, since SaveRow keeps the id on an update. With rows 4
// and 7 stored, saving the definition of row 4 again still gives row 7 here.
std::optional<ByDnDef> LatestByDnDef(db::Connection& master, std::int32_t newId)
{
    db::Recordset rs = master.OpenRecordset(QStringLiteral("Select SupActId, ByDnActId from ActDef1 where ByDnType = '2' "
                                                           "And NewId = ? order by ActDef1Id desc"),
                                            {newId});
    if (rs.EOF_())
        return std::nullopt;
    return ByDnDef{std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt())};
}

void SaveByDnDef(db::Connection& master, std::int32_t newId, std::int32_t supActId, std::int32_t byDnActId)
{
    SaveRow(master, newId, QStringLiteral("2"), supActId, byDnActId);
}

// The own definition belongs to no single account, so SupActId is 0. SaveRow searches by it, so it
// must stay the same for a second save to find the first row.
void SaveOwnByDn(db::Connection& master, std::int32_t newId, std::int32_t byDnActId)
{
    SaveRow(master, newId, QStringLiteral("1"), 0, byDnActId);
}

} // namespace billwise
