/*
 * Reads godowns and cost centres from the master database, and keeps one godown and cost choice
 * per company name and NewId in LclCostSet. Name lookups compare trimmed, upper-case text on both
 * sides, so case and outer spaces do not matter. Reading and saving a setting share one query, so
 * a save updates the very row that a read returns.
 */
#include "settings/LocalCostSet.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace settings {

namespace {

// Expects the id in the first column and the name in the second; a null name becomes an empty
// string, and an empty result gives an empty list.
std::vector<MasterItem> items(db::Connection& cn, const QString& sql)
{
    std::vector<MasterItem> out;
    auto rs = cn.OpenRecordset(sql);
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].isNull() ? QString() : rs[1].toString()});
    return out;
}

// The query's placeholders must come in the order NewId, then name, because the values are bound
// by position.
std::int32_t idByName(db::Connection& cn, const QString& sql, std::int32_t newId, const QString& name)
{
    return lib::GetScalarOrThrow(cn, sql, {newId, name.trimmed().toUpper()}).toInt();
}

// Should several rows match, the lowest LclCostSetId wins. The placeholders here take the name
// first and NewId second, the reverse of the godown and cost lookups.
const QString kFindLclCostRow = QStringLiteral(
    "select LclCostSetId, CompName, GdnId, CostId from LclCostSet "
    "where upper(trim(CompName)) = ? and NewId = ? order by LclCostSetId");

} // namespace

std::vector<MasterItem> GodownItems(db::Connection& cnMaster)
{
    return items(cnMaster, QStringLiteral("select GdnId, GdnName from GdnMst order by GdnId"));
}

std::vector<MasterItem> CostItems(db::Connection& cnMaster)
{
    return items(cnMaster, QStringLiteral("select CostId, CostName from CostMst order by CostId"));
}

// Narrows the match to one LocId; the overload without locId searches every location of that
// NewId.
std::int32_t GodownIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name, std::int32_t locId)
{
    return lib::GetScalarOrThrow(cnMaster,
                                 QStringLiteral("Select GdnId from GdnMst where NewId = ? And upper(trim(GdnName)) = ? "
                                                "And LocId = ?"),
                                 {newId, name.trimmed().toUpper(), locId})
        .toInt();
}

std::int32_t GodownIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name)
{
    return idByName(cnMaster, QStringLiteral("Select GdnId from GdnMst where NewId = ? And upper(trim(GdnName)) = ?"),
                    newId, name);
}

std::int32_t CostIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name, std::int32_t locId)
{
    return lib::GetScalarOrThrow(cnMaster,
                                 QStringLiteral("Select CostId from CostMst where NewId = ? And upper(trim(CostName)) = ? "
                                                "And LocId = ?"),
                                 {newId, name.trimmed().toUpper(), locId})
        .toInt();
}

std::int32_t CostIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name)
{
    return idByName(cnMaster, QStringLiteral("Select CostId from CostMst where NewId = ? And upper(trim(CostName)) = ?"),
                    newId, name);
}

std::optional<LclCostSetting> FindLclCostSet(db::Connection& cnSetting, std::int32_t newId, const QString& compName)
{
    auto rs = cnSetting.OpenRecordset(kFindLclCostRow, {compName.trimmed().toUpper(), newId});
    if (rs.EOF_())
        return std::nullopt;
    LclCostSetting row;
    row.id = rs[0].toInt();
    // Cuts the name to the same length that SaveLclCostSet applies, so callers get at most
    // kCompNameLength characters.
    row.compName = rs[1].isNull() ? QString() : rs[1].toString().left(kCompNameLength);
    row.gdnId = rs[2].toInt();
    row.costId = rs[3].toInt();
    return row;
}

std::int32_t SaveLclCostSet(db::Connection& cnSetting, std::int32_t newId, const QString& compName,
                            std::int32_t gdnId, std::int32_t costId)
{
    // The stored name is cut but not trimmed, while the search trims both sides. With row 7
    // holding "ABC Ltd", saving " abc ltd " finds row 7 and rewrites its name with the spaces
    // kept, as long as it fits the length.
    const QString stored = compName.left(kCompNameLength);
    db::Transaction tr(cnSetting);
    // Zero stands for "no row found" and selects the insert branch below.
    std::int32_t id = 0;
    {
        // The inner block ends the recordset's life before the update or insert runs on the same
        // connection.
        auto rs = cnSetting.OpenRecordset(kFindLclCostRow, {compName.trimmed().toUpper(), newId});
        if (!rs.EOF_())
            id = rs[0].toInt();
    }
    if (id != 0) {
        cnSetting.Execute(QStringLiteral("update LclCostSet set NewId = ?, CompName = ?, GdnId = ?, CostId = ? "
                                         "where LclCostSetId = ?"),
                          {newId, stored, gdnId, costId, id});
    } else {
        // The new key is taken inside the transaction, so finding the highest id and inserting the
        // row belong to one unit of work.
        id = std::int32_t(lib::GetNextIdOrThrow(cnSetting, QStringLiteral("select max(LclCostSetId) from LclCostSet")));
        cnSetting.Execute(QStringLiteral("insert into LclCostSet (LclCostSetId, NewId, CompName, GdnId, CostId) "
                                         "values (?, ?, ?, ?, ?)"),
                          {id, newId, stored, gdnId, costId});
    }
    // A failing statement throws past this line, so an id is returned only after the commit.
    tr.Commit();
    return id;
}

} // namespace settings
