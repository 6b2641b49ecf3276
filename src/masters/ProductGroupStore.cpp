/*
 * Keeps main groups and sub groups with one set of functions: tableOf supplies the table and
 * column names of a level, and the checks, saves, reads and deletes build their queries from them.
 * The public functions for checking and saving only choose the level and pass on to validGroup and
 * saveGroup. Saves and deletes open a transaction, check inside it and commit last, so a refusal
 * on the way leaves the tables unchanged. GenPrdCode only proposes a code and reserves nothing;
 * the check in the save finds out whether it was taken meanwhile.
 */
#include "masters/ProductGroupStore.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "masters/SmallMst.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace masters {

namespace {

// The names of one level's table and columns. They are put into SQL text as they stand, so they
// must stay fixed literals and never come from input. The link from a sub group to its main group
// is missing here because main groups have no such column.
struct GroupTable {
    const char* table;
    const char* id;
    const char* code;
    const char* name;
    const char* remark;
};

// The references stay good for the whole run, as both tables are static.
const GroupTable& tableOf(GroupLevel level)
{
    static const GroupTable main{"PrdGrpMn", "PrdGrpMnId", "PrdGrpMnCode", "PrdGrpMnName", "PrdGrpMnRmk"};
    static const GroupTable sub{"PrdGrpMst", "PrdGrpId", "PrdGrpCode", "PrdGrpName", "PrdGrpRmk"};
    return level == GroupLevel::Main ? main : sub;
}

QString grpText(const char* s)
{
    return QString::fromLatin1(s);
}

lib::Refusal groupRefusal(const char* text, const char* focus)
{
    return lib::Refuse(grpText(text), QStringLiteral("Validation message")).Focusing(grpText(focus));
}

// Whether another group of the company has the value, compared trimmed and case-blind.
bool groupTaken(db::Connection& cn, GroupLevel level, std::int16_t newId, std::int32_t id, const char* column,
                const QString& value)
{
    // The company limits the search and the group's own id is left out. With group 8 stored as
    // "OILS", saving group 5 as " Oils" finds it taken, while saving group 8 under its own name
    // does not.
    const GroupTable& t = tableOf(level);
    return lib::RecExistsOrThrow(cn,
                                 QStringLiteral("select %1 from %2 where UCASE(TRIM(%3)) = ? and NewId = ? and %1 <> ?")
                                     .arg(grpText(t.id), grpText(t.table), grpText(column)),
                                 {value.trimmed().toUpper(), newId, id});
}

// Stops at the first problem, so the user sees one message at a time. The tests that need no query
// come first, apart from the one for the main group.
lib::Result<> validGroup(db::Connection& cn, GroupLevel level, std::int16_t newId, const ProductGroup& g)
{
    const GroupTable& t = tableOf(level);
    const bool main = level == GroupLevel::Main;
    if (g.name.trimmed().isEmpty())
        return groupRefusal(main ? "Please enter Main Group name" : "Please enter Product Group name", "txtName");
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The name"), g.name, kPrdGroupNameLength); !tooLong.isEmpty())
        return lib::Refuse(tooLong, QStringLiteral("Validation message")).Focusing("txtName");
    // The code limit is 2 characters for a main group and 4 for a sub group, the main group's two
    // plus two of its own.
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The code"), g.code, main ? 2 : kPrdSubGroupCodeLength);
        !tooLong.isEmpty())
        return lib::Refuse(tooLong, QStringLiteral("Validation message")).Focusing("txtCode");
    if (groupTaken(cn, level, newId, g.id, t.name, g.name))
        return groupRefusal("This name already exists.", "txtName");
    // A blank code is allowed and is not compared, so several groups may go without one.
    if (!g.code.trimmed().isEmpty() && groupTaken(cn, level, newId, g.id, t.code, g.code))
        return groupRefusal(main ? "This Code already exists." : "This code already exists.", "txtCode");
    // Applies to edits as well, although the update does not write the main group, so an edited
    // sub group must still carry its mainId.
    if (!main && g.mainId <= 0)
        return groupRefusal("Please select group.", "CboGroup");
    return {};
}

// Adds the group when its id is 0 and updates it otherwise. The result is the key of the row or
// the first refusal.
lib::Result<std::int32_t> saveGroup(db::Connection& cn, GroupLevel level, const ProductGroup& g, std::int16_t newId,
                     std::int16_t locId, std::int16_t userId)
{
    const GroupTable& t = tableOf(level);
    const bool main = level == GroupLevel::Main;
    db::Transaction tr(cn);
    // An update of a deleted row would change nothing and still look like a success, because the
    // row count is not read below. This test inside the transaction catches that case.
    if (g.id != 0 && !lib::RecExistsOrThrow(cn, QStringLiteral("select %1 from %2 where %1 = ?").arg(grpText(t.id), grpText(t.table)),
                                            {g.id})) {
        return lib::Refuse(QString::fromLatin1(kRowGoneText), QStringLiteral("Validation message"));
    }
    // Runs inside the transaction even if the caller has checked before, since another computer
    // may have taken the name or code in between.
    if (lib::Result<> check = validGroup(cn, level, newId, g); !check)
        return check.refusal();
    std::int32_t id = g.id;
    if (id == 0) {
        // The highest key is taken over all companies: with 41 as the highest key in the table,
        // the new group gets 42.
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(%1) from %2").arg(grpText(t.id), grpText(t.table))));
        // The Ext column is filled by a literal '' within the SQL, so the value list is one
        // shorter than the column list. Keep this in mind when adding a column, as values are
        // matched to the question marks by position.
        if (main)
            cn.Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnCode, PrdGrpMnName, PrdGrpMnRmk, "
                                      "LocId, PrdGrpMnExt, UserId) values (?, ?, ?, ?, ?, ?, '', ?)"),
                       {id, newId, g.code, g.name, g.remark, locId, userId});
        else
            cn.Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpCode, PrdGrpName, "
                                      "PrdGrpRmk, LocId, PrdGrpExt, UserId) values (?, ?, ?, ?, ?, ?, ?, '', ?)"),
                       {id, newId, g.mainId, g.code, g.name, g.remark, locId, userId});
    } else if (main) {
        // An edit also overwrites the company, location and user with those of the person saving,
        // and empties the Ext column.
        cn.Execute(QStringLiteral("update PrdGrpMn set NewId = ?, PrdGrpMnCode = ?, PrdGrpMnName = ?, PrdGrpMnRmk = ?, "
                                  "LocId = ?, PrdGrpMnExt = '', UserId = ? where PrdGrpMnId = ?"),
                   {newId, g.code, g.name, g.remark, locId, userId, id});
    } else {
        // The main group of a sub group is fixed when it is added.
        cn.Execute(QStringLiteral("update PrdGrpMst set NewId = ?, PrdGrpCode = ?, PrdGrpName = ?, PrdGrpRmk = ?, "
                                  "LocId = ?, PrdGrpExt = '', UserId = ? where PrdGrpId = ?"),
                   {newId, g.code, g.name, g.remark, locId, userId, id});
    }
    tr.Commit();
    return id;
}

} // namespace

// Collects the serials in use, sorts them and walks up from the smallest to the first gap. Main
// codes 01, 02 and 04 give the serials 1, 2, 4 and the proposal "03"; under main group "03", the
// codes 0301 and 0302 give "0303". Numbers below the smallest serial are not offered: 05 and 06
// lead to "07".
QString GenPrdCode(db::Connection& cn, std::int16_t newId, GroupLevel level, const QString& mainCode)
{
    std::vector<std::int64_t> serials;
    db::Recordset rs;
    // A main code is a serial as a whole. For a sub group the first two characters select the main
    // group, and only the last two are counted.
    if (level == GroupLevel::Main)
        rs = cn.OpenRecordset(QStringLiteral("select PrdGrpMnCode from PrdGrpMn where NewId = ?"), {newId});
    else
        rs = cn.OpenRecordset(QStringLiteral("select PrdGrpCode from PrdGrpMst where substr(PrdGrpCode, 1, 2) = ? "
                                             "and NewId = ?"),
                              {mainCode.left(2), newId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString code = rs[0].toString();
        // A code that is no number counts as 0.
        serials.push_back(std::int64_t(db::Val(level == GroupLevel::Main ? code : code.right(2))));
    }
    // The walk compares neighbours, so it needs the serials in ascending numeric order, which the
    // queries do not provide.
    std::stable_sort(serials.begin(), serials.end());
    std::int64_t candidate = 1;
    if (!serials.empty()) {
        candidate = serials.front() + 1;
        // The candidate is one more than the serial before it. For 1, 2, 4 it is 2, which is in
        // use, then 3, which differs from 4 and ends the walk. Without a gap it ends one above the
        // largest serial.
        for (size_t i = 1; i < serials.size(); ++i) {
            if (serials[i] != candidate)
                break;
            candidate = serials[i] + 1;
        }
    }
    // The zero in front pads single digits: 7 becomes "07", while 12 becomes "012" and is cut back
    // to "12". From 100 on the leading digits are lost, so 100 gives "00".
    const QString two = (QStringLiteral("0") + QString::number(candidate)).right(2);
    return level == GroupLevel::Main ? two : mainCode + two;
}

std::optional<ProductGroup> ReadProductGroup(db::Connection& cn, GroupLevel level, std::int32_t id)
{
    const GroupTable& t = tableOf(level);
    // Main groups have no parent column, so a constant 0 is selected in its place. Both levels
    // then return five columns in the same order and share the code that reads them.
    const QString mainColumn = level == GroupLevel::Main ? QStringLiteral("0") : QStringLiteral("PrdGrpMnId");
    auto rs = cn.OpenRecordset(QStringLiteral("select %1, %2, %3, %4, %5 from %6 where %1 = ?")
                                   .arg(grpText(t.id), mainColumn, grpText(t.code), grpText(t.name), grpText(t.remark), grpText(t.table)),
                               {id});
    if (rs.EOF_())
        return std::nullopt;
    return ProductGroup{std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), rs[2].toString(), rs[3].toString(),
                        rs[4].toString()};
}

std::vector<ProductGroup> ReadMainGroups(db::Connection& cn, std::int16_t newId)
{
    std::vector<ProductGroup> groups;
    auto rs = cn.OpenRecordset(QStringLiteral("select PrdGrpMnId, PrdGrpMnCode, PrdGrpMnName, PrdGrpMnRmk from PrdGrpMn "
                                              "where NewId = ? order by PrdGrpMnName"),
                               {newId});
    // The 0 is mainId, which has no meaning for a main group.
    for (; !rs.EOF_(); rs.MoveNext())
        groups.push_back({std::int32_t(rs[0].toInt()), 0, rs[1].toString(), rs[2].toString(), rs[3].toString()});
    return groups;
}

// Both the main group and the company must match.
std::vector<ProductGroup> ReadSubGroups(db::Connection& cn, std::int16_t newId, std::int32_t mainId)
{
    std::vector<ProductGroup> groups;
    auto rs = cn.OpenRecordset(QStringLiteral("select PrdGrpId, PrdGrpMnId, PrdGrpCode, PrdGrpName, PrdGrpRmk from "
                                              "PrdGrpMst where PrdGrpMnId = ? and NewId = ? order by PrdGrpName"),
                               {mainId, newId});
    for (; !rs.EOF_(); rs.MoveNext())
        groups.push_back({std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()), rs[2].toString(), rs[3].toString(),
                          rs[4].toString()});
    return groups;
}

// Gives a dialog the checks without a save. The answer can be out of date by the time of the save,
// which therefore repeats them.
lib::Result<> ValidMainGrp(db::Connection& cn, std::int16_t newId, const ProductGroup& group)
{
    return validGroup(cn, GroupLevel::Main, newId, group);
}

lib::Result<> ValidSubGrp(db::Connection& cn, std::int16_t newId, const ProductGroup& group)
{
    return validGroup(cn, GroupLevel::Sub, newId, group);
}

// The mainId of the group is neither checked nor written at this level.
lib::Result<std::int32_t> SaveMnGrp(db::Connection& cn, const ProductGroup& group, std::int16_t newId,
                                    std::int16_t locId, std::int16_t userId)
{
    return saveGroup(cn, GroupLevel::Main, group, newId, locId, userId);
}

// The mainId is stored when the sub group is added; a later edit cannot move it to another main
// group.
lib::Result<std::int32_t> SaveSubGrp(db::Connection& cn, const ProductGroup& group, std::int16_t newId,
                                     std::int16_t locId, std::int16_t userId)
{
    return saveGroup(cn, GroupLevel::Sub, group, newId, locId, userId);
}

lib::Result<> CheckDeleteGroup(db::Connection& cn, GroupLevel level, std::int32_t id)
{
    const GroupTable& t = tableOf(level);
    // Comes first so that a group already gone is reported as such and not as free to delete.
    if (!lib::RecExistsOrThrow(cn, QStringLiteral("select %1 from %2 where %1 = ?").arg(grpText(t.id), grpText(t.table)), {id}))
        return lib::Refuse(QStringLiteral("Select Group For Delete"), QStringLiteral("validation message"));
    // A main group is held by its sub groups in PrdGrpMst, a sub group by its products in PrdMst.
    // The queries do not filter by company, so a single row of any company is enough to block the
    // delete.
    const bool hasChildren =
        level == GroupLevel::Main
            ? lib::RecExistsOrThrow(cn, QStringLiteral("select PrdGrpMnId from PrdGrpMst where PrdGrpMnId = ?"), {id})
            : lib::RecExistsOrThrow(cn, QStringLiteral("select PrdGrpId from PrdMst where PrdGrpId = ?"), {id});
    if (hasChildren)
        return lib::Refuse(
            level == GroupLevel::Main
                ? QStringLiteral(" There are some Sub Group under these Group, therefore it can't be delete")
                : QStringLiteral(" There are some Product under these Group, therefore it can't be delete"),
            QStringLiteral("Message"), 16);
    return {};
}

lib::Result<> DeleteGroup(db::Connection& cn, GroupLevel level, std::int32_t id)
{
    const GroupTable& t = tableOf(level);
    db::Transaction tr(cn);
    // Run inside the transaction, so that a sub group or product added since the user's last look
    // still stops the delete. It also makes sure that the row exists, which is why the count of
    // deleted rows is not read.
    if (auto result = CheckDeleteGroup(cn, level, id); !result)
        return result;
    cn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(grpText(t.table), grpText(t.id)), {id});
    tr.Commit();
    return {};
}

} // namespace masters
