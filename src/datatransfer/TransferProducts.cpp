// The products of a transfer: matched by name, an added one with its groups, name parts,
// suppliers, rates, field values, godown rates and unit conversions, every id carried by name.
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"

#include "lib/AppState.h"

#include <optional>

namespace datatransfer {

namespace {

// Reads a source row by column name. It holds references only, so the column list and the row must
// outlive it.
struct SourceRow {
    const SourceColumns& columns;
    const std::vector<db::Value>& row;
    db::Value operator[](const char* c) const
    {
        // A column the source table does not have reads as a default db::Value instead of failing,
        // so callers need not test for it.
        const int i = columns.At(c);
        return i < 0 ? db::Value() : row[std::size_t(i)];
    }
};

// The products added a savepoint at a time (TransferRun::writeRows).
constexpr std::size_t kProductsASavepoint = 256;

} // namespace

// Gives the open company's key of a source main group, matched by name, and adds the group when
// the name is missing. The result is 0 for a key of 0 or less and for a key the source has no row
// for.
std::int64_t TransferRun::ImpPrdMainGroup(std::int64_t srcId)
{
    if (srcId <= 0)
        return 0;
    // The source's main group, read once a routine (the source does not change meanwhile).
    std::optional<std::pair<QString, QString>> source;
    // Many products share a group, so within a routine the source row is kept after the first
    // read. A key without a source row is not kept here and is asked for again.
    if (d->inRoutine && d->sourceMains.contains(srcId)) {
        source = d->sourceMains.value(srcId);
    } else {
        auto rs = cnSrcMaster.OpenRecordset(
            QStringLiteral("select PrdGrpMnName, PrdGrpMnCode from PrdGrpMn where PrdGrpMnId = ?"), {srcId});
        if (!rs.EOF_())
            source = std::pair{rs[0].toString(), rs[1].toString()};
        rs.Close();
        if (d->inRoutine && source)
            d->sourceMains.insert(srcId, *source);
    }
    if (!source)
        return 0;
    const auto& [name, code] = *source;
    const NamedTable& t = NamedTableOf(QStringLiteral("PrdGrpMn"));
    if (const std::int64_t found = TargetKey(t.table, name))
        return found;
    // The key is taken, the row written, and only then is the name registered. If the insert
    // throws, the name index does not hold a group that is not there; once registered, the next
    // product of this group finds it instead of adding it again.
    const std::int64_t id = d->nextKey(*this, t.table, t.key);
    cnTarget.Execute(insertSql(t.table, {t.key, QStringLiteral("NewId"), QStringLiteral("PrdGrpMnName"),
                                         QStringLiteral("PrdGrpMnCode"), QStringLiteral("PrdGrpMnRmk")}),
                     {id, App::state().intNewId, name, code, QString()});
    d->added(*this, t, name, id);
    // Slot 0 counts main groups, slot 1 sub groups and slots 2 to 6 the parts 1 to 5. ImpProduct
    // prints its labels in the same order.
    ++productCounts[0];
    return id;
}

// Works like ImpPrdMainGroup, one level lower: the source row gives the name, the name gives the
// open company's key, and a missing group is added together with its main group.
std::int64_t TransferRun::ImpPrdSubGroup(std::int64_t srcId)
{
    if (srcId <= 0)
        return 0;
    // The source's sub group, read once a routine (the source does not change meanwhile).
    Impl::SourceGroup g;
    if (d->inRoutine && d->sourceGroups.contains(srcId)) {
        g = d->sourceGroups.value(srcId);
    } else {
        auto rs = cnSrcMaster.OpenRecordset(
            QStringLiteral("select PrdGrpName, PrdGrpMnId, PrdGrpCode, PrdGrpRmk from PrdGrpMst where PrdGrpId = ?"), {srcId});
        // The main group's key is the second column of the query but the last member filled here,
        // so the indexes are deliberately out of sequence.
        if (!rs.EOF_())
            g = {true, rs[0].toString(), rs[2].toString(), rs[3].toString(), rs[1].toInt()};
        rs.Close();
        // Unlike the main groups, a key without a source row is remembered too, with found left
        // false, so it is not queried again.
        if (d->inRoutine)
            d->sourceGroups.insert(srcId, g);
    }
    if (!g.found)
        return 0;
    const QString& name = g.name;
    const NamedTable& t = NamedTableOf(QStringLiteral("PrdGrpMst"));
    if (const std::int64_t found = TargetKey(t.table, name))
        return found;   // reused whatever main group it has
    // Done only when the sub group has to be added, and before its insert, because the new row
    // stores the main group's new key.
    const std::int64_t main = ImpPrdMainGroup(g.main);
    if (progress2)
        progress2(1, variant == TransferVariant::Merge ? 12 : 10, true);
    const std::int64_t id = d->nextKey(*this, t.table, t.key);
    cnTarget.Execute(insertSql(t.table, {t.key, QStringLiteral("NewId"), QStringLiteral("PrdGrpName"),
                                         QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpCode"),
                                         QStringLiteral("PrdGrpRmk")}),
                     {id, App::state().intNewId, name, main, g.code, g.remark});
    d->added(*this, t, name, id);
    ++productCounts[1];
    return id;
}

// Part n lives in table PrdMst<n>, so part 3 is looked up in PrdMst3. It is matched by name and
// added when missing. A source key below 1, a part outside 1 to 5 or a missing source row gives 0,
// which the product row then stores.
std::int64_t TransferRun::ImpPrdPart(std::int64_t srcId, int part)
{
    if (srcId < 1 || part < 1 || part > 5)
        return 0;
    const NamedTable& t = NamedTableOf(QStringLiteral("PrdMst%1").arg(part));
    auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select %1 from %2 where %3 = ?").arg(t.name, t.table, t.key),
                                        {srcId});
    if (rs.EOF_())
        return 0;
    const QString name = rs[0].toString();
    rs.Close();
    if (const std::int64_t found = TargetKey(t.table, name))
        return found;
    const std::int64_t id = d->nextKey(*this, t.table, t.key);
    cnTarget.Execute(insertSql(t.table, {t.key, t.name, QStringLiteral("NewId")}), {id, name, App::state().intNewId});
    d->added(*this, t, name, id);
    // Part 1 counts in slot 2 and part 5 in slot 6, behind the two group counters.
    ++productCounts[std::size_t(1 + part)];
    return id;
}

// Works in three passes: the names of the source company's products, the full rows of those the
// open company lacks, then the writing in batches through writeRows, with addProduct doing one
// product. The counters are shared fields that writeRows puts back when a batch fails, so they
// must be cleared before the first batch.
void TransferRun::ImpProduct()
{
    const bool merge = variant == TransferVariant::Merge;
    const int bar2Max = merge ? 12 : 10;
    const Impl::Routine keys(*d);
    if (status)
        status(QStringLiteral("Product Master"));
    productCounts = {};
    lngMrgCount = 0;
    if (progress1)
        progress1(0, 0);
    // The names first: a product the open company has is passed over without reading its row.
    auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select PrdId, PrdName from PrdMst where NewId = ? order by PrdId"),
                                        {intSrcCompId});
    const auto names = rs.ReadAll();
    rs.Close();
    if (progress1 && !names.empty())
        progress1(0, int(names.size()));
    if (progress2)
        progress2(0, bar2Max, true);

    // The whole rows of the products the open company lacked when the step began.
    SourceColumns columns;
    QHash<std::int64_t, std::vector<db::Value>> wanted;
    {
        // Keys whose name has no match yet. When the set is empty the wide read below is skipped
        // altogether; otherwise one pass over the company's products replaces a query for each
        // missing one.
        QSet<std::int64_t> missing;
        for (const auto& n : names)
            if (TargetKey(QStringLiteral("PrdMst"), n[1].toString()) == 0)
                missing.insert(n[0].toInt());
        if (!missing.isEmpty()) {
            auto full = cnSrcMaster.OpenRecordset(QStringLiteral("select * from PrdMst where NewId = ? order by PrdId"),
                                                  {intSrcCompId});
            columns = SourceColumns(full.FieldNames());
            const int at = columns.At("PrdId");
            for (; !full.EOF_(); full.MoveNext())
                if (missing.contains(full.Field(at).toInt()))
                    wanted.insert(full.Field(at).toInt(), full.Row());
        }
    }

    // With 600 products the batches hold 256, 256 and 88. A larger batch means fewer savepoints
    // but more rows to repeat one by one when a row in it fails.
    for (std::size_t first = 0; first < names.size(); first += kProductsASavepoint) {
        const std::size_t count = std::min(kProductsASavepoint, names.size() - first);
        writeRows(
            count,
            [&](std::size_t i) {
                const auto& n = names[first + i];
                // Asked again although the missing ones are known: if two source products are
                // called "Bolt" and "BOLT ", both were missing at the start, but adding the first
                // registers the name and the second is then passed over.
                if (TargetKey(QStringLiteral("PrdMst"), n[1].toString()) == 0) {
                    if (progress2)
                        progress2(0, bar2Max, true);
                    // The row is looked up and left in place, because writeRows may call this a
                    // second time for the same product after a failed batch.
                    const auto row = wanted.constFind(n[0].toInt());
                    if (row != wanted.cend())
                        addProduct(*row, columns);
                }
                // Counts products passed over as well as added ones. After a failed batch the bar
                // steps back to the start of that batch and climbs again.
                if (progress1)
                    progress1(int(first + i + 1), int(names.size()));
            },
            [&](std::size_t i) { return QStringLiteral("Product \"%1\"").arg(names[first + i][1].toString()); });
    }
    if (progress2)
        progress2(0, bar2Max, false);

    // The order must follow the slots of productCounts: main groups, sub groups, then parts 1 to
    // 5.
    static const char* const labels[] = {"Product Main Groups Merged : ", "Product Sub Groups Merged : ",
                                         "Product Part1 Merged : ",       "Product Part2 Merged : ",
                                         "Product Part3 Merged : ",       "Product Part4 Merged : ",
                                         "Product Part5 Merged : "};
    for (std::size_t i = 0; i < productCounts.size(); ++i)
        log << QString::fromLatin1(labels[i]) + QString::number(productCounts[i]);
    log << QStringLiteral("Products Merged : ") + QString::number(lngMrgCount);
}

// Adds one product in order of dependence: group, parts and units first, since the row stores
// their new keys, then the row itself, then the child rows that need its key. It catches nothing,
// so a database error reaches writeRows or writeRow, which undoes the product as a whole.
void TransferRun::addProduct(const std::vector<db::Value>& row, const SourceColumns& columns)
{
    const lib::AppState& s = App::state();
    const bool merge = variant == TransferVariant::Merge;
    const int bar2Max = merge ? 12 : 10;
    const SourceRow f{columns, row};
    const QString name = f["PrdName"].toString();

    const std::int64_t group = ImpPrdSubGroup(f["PrdGrpId"].toInt());
    if (progress2)
        progress2(2, bar2Max, true);
    std::array<std::int64_t, 5> parts{};
    static const char* const partColumns[] = {"PrdId1", "PrdId2", "PrdId3", "PrdId4", "PrdId5"};
    // For part 3 this reads PrdId3, fills parts[2] and moves the bar to 5; after part 5 the bar
    // stands at 7.
    for (int part = 1; part <= 5; ++part) {
        parts[std::size_t(part - 1)] = ImpPrdPart(f[partColumns[part - 1]].toInt(), part);
        if (progress2)
            progress2(2 + part, bar2Max, true);
    }
    // A unit without a namesake gives 0. A merge then falls back to unit key 1, while an import
    // stores the 0.
    std::int64_t unit1 = Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id"]);
    if (merge && unit1 == 0)
        unit1 = 1;
    // The second and third units are carried in a merge only; an import writes 0 for both.
    const std::int64_t unit2 = merge ? Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id2"].toInt()) : 0;
    const std::int64_t unit3 = merge ? Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id3"].toInt()) : 0;

    QString code = f["PrdCode"].toString();
    // A code already in use does not stop the product: it is added with an empty code and the log
    // names the holder. A blank code is not checked, so many products may go without one.
    if (!code.trimmed().isEmpty()) {
        if (const auto holder = codeHolder(QStringLiteral("PrdMst"), QStringLiteral("PrdCode"), code)) {
            log << QStringLiteral("Product \"%1\" added without its code \"%2\": \"%3\" has it")
                       .arg(name, code, *holder);
            code.clear();
        }
    }

    const NamedTable& t = NamedTableOf(QStringLiteral("PrdMst"));
    // The values below are bound by position, so a column added or moved here needs the same
    // change in the value list.
    static const QStringList added = QString::fromLatin1(
        "PrdId,NewId,PrdName,PrdSpec,PrdCode,PrdType,PrdGrpId,PrdUnit1Id,PrdUnit1Id2,PrdUnit1Id3,PrdMinLevel,PrdMaxLevel,"
        "PrdReOrd,PrdTerifCls,PrdIdMark,PrdChaptHead,PrdNoCtrl,PrdExt1,PrdExt2,PrdId1,PrdId2,PrdId3,PrdId4,PrdId5")
        .split(QLatin1Char(','));
    const std::int64_t prdId = d->nextKey(*this, t.table, t.key);
    cnTarget.Execute(insertSql(t.table, added),
        {prdId, s.intNewId, name, f["PrdSpec"].toString(), code, f["PrdType"].toString(), group, unit1, unit2, unit3,
         f["PrdMinLevel"], f["PrdMaxLevel"], f["PrdReOrd"], f["PrdTerifCls"].toString(), f["PrdIdMark"].toString(),
         f["PrdChaptHead"].toString(), f["PrdNoCtrl"].toString(), f["PrdExt1"].toString(), f["PrdExt2"].toString(),
         parts[0], parts[1], parts[2], parts[3], parts[4]});
    // Registers the name and the code for the rest of the run, so that a later source product with
    // the same name is passed over and one with the same code loses it.
    d->added(*this, t, name, prdId);
    codeAdded(t.table, code, name);
    productChildren(f["PrdId"].toInt(), prdId);
    ++lngMrgCount;
}

// Copies the product's rows from the child tables, giving them new keys and the new product's key.
// Accounts, units, fields and godowns are carried by name through Translate, so one without a
// namesake is stored as 0 and the row is still written.
void TransferRun::productChildren(std::int64_t srcPrdId, std::int64_t newPrdId)
{
    const lib::AppState& s = App::state();
    const bool merge = variant == TransferVariant::Merge;
    const int bar2Max = merge ? 12 : 10;
    // Goes on from where addProduct left the bar, at 2 + 5 = 7. The three tables of an import
    // bring it to 10 and the five of a merge to 12, which is bar2Max in both cases.
    int step = 7;
    // cols: the columns make gives values of, after the key and PrdId.
    auto each = [&](const char* table, const char* key, const QStringList& cols,
                    const std::function<db::Params(const SourceRow&)>& make) {
        const QString name = QLatin1String(table);
        // Within a routine the source table is read once, in product order, at the first
        // product that wants it; a product called for bare reads its own rows.
        SourceColumns own;
        std::vector<std::vector<db::Value>> ownRows;
        const SourceColumns* columns = &own;
        const std::vector<db::Value>* rows = nullptr;   // the product's rows, `count` of them
        std::size_t count = 0;
        if (d->inRoutine) {
            auto it = d->children.find(name);
            if (it == d->children.end()) {
                Impl::ChildRows read;
                auto rs = cnSrcMaster.OpenRecordset(
                    QStringLiteral("select * from %1 order by PrdId, %2").arg(name, QLatin1String(key)));
                read.columns = SourceColumns(rs.FieldNames());
                const int at = read.columns.At("PrdId");
                for (; !rs.EOF_(); rs.MoveNext()) {
                    const db::Value& prd = rs.Field(at);
                    // A row whose PrdId is not an integer can belong to no product and is left out
                    // of the index.
                    if (prd.type() != db::Value::Type::Integer)
                        continue;
                    // Notes where a product's rows start and how many follow. PrdIds 4, 4, 9 give
                    // 4 → (0, 2) and 9 → (2, 1). This holds only because the query sorts by PrdId,
                    // which keeps a product's rows side by side.
                    auto& [start, n] = read.byProduct[prd.toInt()];
                    if (n == 0)
                        start = read.rows.size();
                    ++n;
                    read.rows.push_back(rs.Row());
                }
                // Stored only after the whole table is read, so a read that throws leaves no
                // half-filled entry to be taken for a complete one.
                it = d->children.emplace(name, std::move(read)).first;
            }
            columns = &it->second.columns;
            const auto found = it->second.byProduct.constFind(srcPrdId);
            if (found != it->second.byProduct.cend()) {
                // Points into the stored rows, which are not changed after the read, so the
                // pointer stays good for the loop below.
                rows = &it->second.rows[found->first];
                count = found->second;
            }
        } else {
            auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select * from %1 where PrdId = ? order by %2").arg(name, QLatin1String(key)),
                                                {srcPrdId});
            own = SourceColumns(rs.FieldNames());
            ownRows = rs.ReadAll();
            rows = ownRows.data();
            count = ownRows.size();
        }
        if (count > 0) {
            const QString& sql = insertSql(name, QStringList{QLatin1String(key), QStringLiteral("PrdId")} + cols);
            for (std::size_t r = 0; r < count; ++r) {
                db::Params values = make(SourceRow{*columns, rows[r]});
                // make gives the values of cols alone. The new key and product key go in front,
                // matching the column list of the statement, which also begins with the key and
                // PrdId.
                values.insert(values.begin(), {d->nextKey(*this, name, QLatin1String(key)), newPrdId});
                cnTarget.Execute(sql, values);
            }
        }
        if (progress2)
            progress2(++step, bar2Max, true);
    };
    const QString units = QStringLiteral("UnitMst");
    const QString accounts = QStringLiteral("ActMst");
    auto L = [](const char* columns) { return QString::fromLatin1(columns).split(QLatin1Char(',')); };
    static const QStringList sourceCols = L("PrdSourceDt,ActId,SupplCode");
    static const QStringList rateCols = L("NewId,RateType,UnitId,RateDate,ActId,PurRate,SalRate");
    static const QStringList fieldCols = L("PrdFldId,PrdFldVal");
    static const QStringList godownCols = L("NewId,LocId,GdnId,UnitId,RateDate,PurRate,SalRate,PrdGdnExt");
    static const QStringList cnvCols = L("NewId,FrUnitId,Factor,ToUnitId");
    each("PrdSource", "PrdSourceId", sourceCols, [&](const SourceRow& r) {
        return db::Params{r["PrdSourceDt"], Translate(accounts, r["ActId"]), r["SupplCode"].toString()};
    });
    // An import stores unit 0 for these rates, whatever unit the source row names.
    each("PrtyWRate", "PrtyWRateId", rateCols, [&](const SourceRow& r) {
        return db::Params{s.intNewId, r["RateType"].toString(), merge ? Translate(units, r["UnitId"]) : std::int64_t(0),
                          r["RateDate"], Translate(accounts, r["ActId"]), r["PurRate"], r["SalRate"]};
    });
    each("PrdDetFld", "PrdDetFldId", fieldCols, [&](const SourceRow& r) {
        return db::Params{Translate(QStringLiteral("PrdFld"), r["PrdFldId"]), r["PrdFldVal"].toString()};
    });
    // An import ends here, having copied suppliers, rates and field values only.
    if (!merge)
        return;
    // The location is the open one, not the source's. The godown is found by name, which works for
    // newly carried godowns because RunMasters adds them before the products.
    each("PrdGdnRate", "PGRId", godownCols, [&](const SourceRow& r) {
        return db::Params{s.intNewId, s.intLocId, Translate(QStringLiteral("GdnMst"), r["GdnId"]), Translate(units, r["UnitId"]),
                          r["RateDate"], r["PurRate"], r["SalRate"], QString()};
    });
    each("UnitCnv", "UnitCnvId", cnvCols, [&](const SourceRow& r) {
        return db::Params{s.intNewId, Translate(units, r["FrUnitId"]), r["Factor"], Translate(units, r["ToUnitId"])};
    });
}

} // namespace datatransfer
