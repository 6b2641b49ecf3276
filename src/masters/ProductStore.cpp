/*
 * Joins three flat product queries into one tree in memory, and refuses or carries out the removal
 * of a product. While the tree is built, the positions of the groups just read are recorded, and
 * the next query's rows are hung in place through them. CanDelPrd looks for uses in the year
 * files, while DeletePrd tests only that the product row exists, so the use check has to come
 * first. ReloadSharedLists is a separate step for the caller once the data has changed.
 */
#include "masters/ProductStore.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/CompanyOpening.h"

#include <unordered_map>

namespace masters {

std::vector<TreeMainGroup> ReadProductTree(db::Connection& cn, std::int16_t newId)
{
    std::vector<TreeMainGroup> tree;
    // Indexes are kept, not pointers, because the vector moves its elements as it grows.
    std::unordered_map<std::int32_t, size_t> mainAt;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select PrdGrpMnId, PrdGrpMnName from PrdGrpMn where NewId = ? order by PrdGrpMnName"), {newId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const auto id = std::int32_t(rs[0].toInt());
        // Taken before the push, so it is the position the new group is about to get: 0 for the
        // first row.
        mainAt[id] = tree.size();
        tree.push_back({{id, rs[1].toString()}, {}});
    }
    // Where each sub group sits: (main group index, sub group index).
    std::unordered_map<std::int32_t, std::pair<size_t, size_t>> subAt;
    rs = cn.OpenRecordset(QStringLiteral("select PrdGrpId, PrdGrpMnId, PrdGrpName from PrdGrpMst where NewId = ? "
                                         "order by PrdGrpName"),
                          {newId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const auto main = mainAt.find(std::int32_t(rs[1].toInt()));
        // A sub group whose main group was not read is left out; it gets no entry in subAt, so its
        // products drop out below too.
        if (main == mainAt.end())
            continue;
        auto& subs = tree[main->second].subGroups;
        const auto id = std::int32_t(rs[0].toInt());
        // With 3 sub groups already under the main group at index 2, the new one is recorded as
        // (2, 3).
        subAt[id] = {main->second, subs.size()};
        subs.push_back({{id, rs[2].toString()}, {}});
    }
    rs = cn.OpenRecordset(
        QStringLiteral("select PrdId, PrdGrpId, PrdName from PrdMst where NewId = ? order by PrdName"), {newId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const auto sub = subAt.find(std::int32_t(rs[1].toInt()));
        if (sub != subAt.end())
            tree[sub->second.first].subGroups[sub->second.second].products.push_back(
                {std::int32_t(rs[0].toInt()), rs[2].toString()});
    }
    return tree;
}

lib::Result<> CanDelPrd(const UseScope& scope, std::int32_t prdId)
{
    static const std::vector<UseColumn> yearUse = {
        {QStringLiteral("SPDet"), QStringLiteral("PrdId")}, {QStringLiteral("SF2"), QStringLiteral("PrdId")},
        {QStringLiteral("OpStk"), QStringLiteral("PrdId")}, {QStringLiteral("PrdEnt"), QStringLiteral("PrdId")},
        {QStringLiteral("Book2"), QStringLiteral("PrdId")}};
    // No tables of the master file are passed as uses: the product's companion rows there are
    // removed by DeletePrd, so they need not block it.
    const MasterUse use = FindMasterUse(scope, prdId, yearUse);
    if (use.state == MasterUse::State::Used)
        return lib::Refuse(
            QStringLiteral("There are some transactions for this product, therefore it can not be deleted."),
            QStringLiteral("Message"), 16);
    if (use.state == MasterUse::State::FileMissing)
        return lib::Refuse(QStringLiteral("File ") + use.file + QStringLiteral(" not found"),
                           QStringLiteral("validation Message"), 16);
    return {};
}

bool ProductExists(db::Connection& cn, std::int32_t prdId)
{
    return lib::RecExistsOrThrow(cn, QStringLiteral("select PrdId from PrdMst where PrdId = ?"), {prdId});
}

lib::Result<> DeletePrd(db::Connection& cn, std::int32_t prdId)
{
    static const char* const companions[] = {"PrdDetFld", "PrdSource", "UnitCnv", "PrtyWRate",
                                             "PrdGdnRate", "PrdTax",    "PrdGdnSet"};
    db::Transaction tr(cn);
    if (!ProductExists(cn, prdId))
        return lib::Refuse(QStringLiteral("Select Product For Delete"), QStringLiteral("validation message"));
    // The product row goes last, after its companion rows. Table names are put into the text since
    // a placeholder can stand for a value but not for a table.
    for (const char* table : companions)
        cn.Execute(QStringLiteral("delete from %1 where PrdId = ?").arg(QString::fromLatin1(table)), {prdId});
    cn.Execute(QStringLiteral("delete from PrdMst where PrdId = ?"), {prdId});
    tr.Commit();
    return {};
}

void ReloadSharedLists()
{
    // With the master file closed there is nothing to read from, and the lists stay as they are.
    if (!App::state().cnMaster.IsOpen())
        return;
    try {
        shell::OpenSharedLists();
    } catch (const std::exception&) {
        // The lists keep what they had.
    }
}

} // namespace masters
