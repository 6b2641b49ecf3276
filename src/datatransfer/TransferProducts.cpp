// The products of a transfer: matched by name, an added one with its groups, name parts,
// suppliers, rates, field values, godown rates and unit conversions, every id carried by name.
#include "datatransfer/TransferRun.h"
#include "datatransfer/TransferTables.h"

#include "lib/AppState.h"

namespace datatransfer {

namespace {

// Inserts a row of the open company's master file under the table's next key; returns it.
std::int64_t InsertNext(TransferRun& run, std::int64_t key, const QString& table, const QString& keyColumn,
                        QStringList columns, db::Params values)
{
    columns.prepend(keyColumn);
    values.insert(values.begin(), key);
    InsertMasterRow(run.cnTarget, table, columns, values);
    return key;
}

struct SourceRow {
    const QStringList& columns;
    const std::vector<db::Value>& row;
    db::Value operator[](const char* c) const
    {
        const int i = ColumnIndex(columns, QString::fromLatin1(c));
        return i < 0 ? db::Value() : row[std::size_t(i)];
    }
};

} // namespace

std::int64_t TransferRun::ImpPrdMainGroup(std::int64_t srcId)
{
    if (srcId <= 0)
        return 0;
    auto rs = cnSrcMaster.OpenRecordset(
        QStringLiteral("select PrdGrpMnName, PrdGrpMnCode from PrdGrpMn where PrdGrpMnId = ?"), {srcId});
    if (rs.EOF_())
        return 0;
    const QString name = rs[0].toString();
    const QString code = rs[1].toString();
    rs.Close();
    const NamedTable& t = NamedTableOf(QStringLiteral("PrdGrpMn"));
    if (const std::int64_t found = TargetKey(t.table, name))
        return found;
    const std::int64_t id = InsertNext(*this, d->nextKey(*this, t.table, t.key), t.table, t.key,
                                       {QStringLiteral("NewId"), QStringLiteral("PrdGrpMnName"),
                                        QStringLiteral("PrdGrpMnCode"), QStringLiteral("PrdGrpMnRmk")},
                                       {App::state().intNewId, name, code, QString()});
    d->added(*this, t, name, id);
    ++productCounts[0];
    return id;
}

std::int64_t TransferRun::ImpPrdSubGroup(std::int64_t srcId)
{
    if (srcId <= 0)
        return 0;
    auto rs = cnSrcMaster.OpenRecordset(
        QStringLiteral("select PrdGrpName, PrdGrpMnId, PrdGrpCode, PrdGrpRmk from PrdGrpMst where PrdGrpId = ?"), {srcId});
    if (rs.EOF_())
        return 0;
    const QString name = rs[0].toString();
    const std::int64_t srcMain = rs[1].toInt();
    const QString code = rs[2].toString();
    const QString remark = rs[3].toString();
    rs.Close();
    const NamedTable& t = NamedTableOf(QStringLiteral("PrdGrpMst"));
    if (const std::int64_t found = TargetKey(t.table, name))
        return found;   // reused whatever main group it has
    const std::int64_t main = ImpPrdMainGroup(srcMain);
    if (progress2)
        progress2(1, variant == TransferVariant::Merge ? 12 : 10, true);
    const std::int64_t id = InsertNext(*this, d->nextKey(*this, t.table, t.key), t.table, t.key,
                                       {QStringLiteral("NewId"), QStringLiteral("PrdGrpName"),
                                        QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpCode"),
                                        QStringLiteral("PrdGrpRmk")},
                                       {App::state().intNewId, name, main, code, remark});
    d->added(*this, t, name, id);
    ++productCounts[1];
    return id;
}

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
    const std::int64_t id = InsertNext(*this, d->nextKey(*this, t.table, t.key), t.table, t.key,
                                       {t.name, QStringLiteral("NewId")}, {name, App::state().intNewId});
    d->added(*this, t, name, id);
    ++productCounts[std::size_t(1 + part)];
    return id;
}

void TransferRun::ImpProduct()
{
    const bool merge = variant == TransferVariant::Merge;
    const int bar2Max = merge ? 12 : 10;
    if (status)
        status(QStringLiteral("Product Master"));
    productCounts = {};
    lngMrgCount = 0;
    if (progress1)
        progress1(0, 0);
    auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select * from PrdMst where NewId = ? order by PrdId"), {intSrcCompId});
    const QStringList columns = rs.FieldNames();
    const auto rows = rs.ReadAll();
    rs.Close();
    if (progress1 && !rows.empty())
        progress1(0, int(rows.size()));
    if (progress2)
        progress2(0, bar2Max, true);

    int done = 0;
    for (const auto& row : rows) {
        const SourceRow f{columns, row};
        const QString name = f["PrdName"].toString();
        if (TargetKey(QStringLiteral("PrdMst"), name) == 0) {
            if (progress2)
                progress2(0, bar2Max, true);
            inSavepoint(QStringLiteral("Product \"%1\"").arg(name), [&] { addProduct(row, columns); });
        }
        if (progress1)
            progress1(++done, int(rows.size()));
    }
    if (progress2)
        progress2(0, bar2Max, false);

    static const char* const labels[] = {"Product Main Groups Merged : ", "Product Sub Groups Merged : ",
                                         "Product Part1 Merged : ",       "Product Part2 Merged : ",
                                         "Product Part3 Merged : ",       "Product Part4 Merged : ",
                                         "Product Part5 Merged : "};
    for (std::size_t i = 0; i < productCounts.size(); ++i)
        log << QString::fromLatin1(labels[i]) + QString::number(productCounts[i]);
    log << QStringLiteral("Products Merged : ") + QString::number(lngMrgCount);
}

void TransferRun::addProduct(const std::vector<db::Value>& row, const QStringList& columns)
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
    for (int part = 1; part <= 5; ++part) {
        parts[std::size_t(part - 1)] = ImpPrdPart(f[QStringLiteral("PrdId%1").arg(part).toLatin1().constData()].toInt(), part);
        if (progress2)
            progress2(2 + part, bar2Max, true);
    }
    std::int64_t unit1 = Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id"]);
    if (merge && unit1 == 0)
        unit1 = 1;
    const std::int64_t unit2 = merge ? Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id2"].toInt()) : 0;
    const std::int64_t unit3 = merge ? Translate(QStringLiteral("UnitMst"), f["PrdUnit1Id3"].toInt()) : 0;

    QString code = f["PrdCode"].toString();
    if (!code.trimmed().isEmpty()) {
        auto used = cnTarget.OpenRecordset(
            QStringLiteral("select PrdName from Mst.PrdMst where NewId = ? and PrdCode = ? limit 1"), {s.intNewId, code});
        if (!used.EOF_()) {
            log << QStringLiteral("Product \"%1\" added without its code \"%2\": \"%3\" has it")
                       .arg(name, code, used[0].toString());
            code.clear();
        }
    }

    const NamedTable& t = NamedTableOf(QStringLiteral("PrdMst"));
    const std::int64_t prdId = InsertNext(
        *this, d->nextKey(*this, t.table, t.key), t.table, t.key,
        QString::fromLatin1("NewId,PrdName,PrdSpec,PrdCode,PrdType,PrdGrpId,PrdUnit1Id,PrdUnit1Id2,PrdUnit1Id3,"
                            "PrdMinLevel,PrdMaxLevel,PrdReOrd,PrdTerifCls,PrdIdMark,PrdChaptHead,PrdNoCtrl,PrdExt1,"
                            "PrdExt2,PrdId1,PrdId2,PrdId3,PrdId4,PrdId5")
            .split(QLatin1Char(',')),
        {s.intNewId, name, f["PrdSpec"].toString(), code, f["PrdType"].toString(), group, unit1, unit2, unit3,
         f["PrdMinLevel"], f["PrdMaxLevel"], f["PrdReOrd"], f["PrdTerifCls"].toString(), f["PrdIdMark"].toString(),
         f["PrdChaptHead"].toString(), f["PrdNoCtrl"].toString(), f["PrdExt1"].toString(), f["PrdExt2"].toString(),
         parts[0], parts[1], parts[2], parts[3], parts[4]});
    d->added(*this, t, name, prdId);
    productChildren(f["PrdId"].toInt(), prdId);
    ++lngMrgCount;
}

void TransferRun::productChildren(std::int64_t srcPrdId, std::int64_t newPrdId)
{
    const lib::AppState& s = App::state();
    const bool merge = variant == TransferVariant::Merge;
    const int bar2Max = merge ? 12 : 10;
    int step = 7;
    auto each = [&](const char* table, const char* key, const std::function<std::pair<QStringList, db::Params>(const SourceRow&)>& make) {
        auto rs = cnSrcMaster.OpenRecordset(QStringLiteral("select * from %1 where PrdId = ? order by %2").arg(QLatin1String(table), QLatin1String(key)),
                                            {srcPrdId});
        const QStringList columns = rs.FieldNames();
        const auto rows = rs.ReadAll();
        rs.Close();
        for (const auto& row : rows) {
            auto [cols, values] = make(SourceRow{columns, row});
            cols.prepend(QStringLiteral("PrdId"));
            values.insert(values.begin(), newPrdId);
            InsertNext(*this, d->nextKey(*this, QLatin1String(table), QLatin1String(key)), QLatin1String(table),
                       QLatin1String(key), cols, values);
        }
        if (progress2)
            progress2(++step, bar2Max, true);
    };
    const QString units = QStringLiteral("UnitMst");
    const QString accounts = QStringLiteral("ActMst");
    each("PrdSource", "PrdSourceId", [&](const SourceRow& r) {
        return std::pair{QStringList{QStringLiteral("PrdSourceDt"), QStringLiteral("ActId"), QStringLiteral("SupplCode")},
                         db::Params{r["PrdSourceDt"], Translate(accounts, r["ActId"]), r["SupplCode"].toString()}};
    });
    each("PrtyWRate", "PrtyWRateId", [&](const SourceRow& r) {
        return std::pair{QString::fromLatin1("NewId,RateType,UnitId,RateDate,ActId,PurRate,SalRate").split(QLatin1Char(',')),
                         db::Params{s.intNewId, r["RateType"].toString(),
                                    merge ? Translate(units, r["UnitId"]) : std::int64_t(0), r["RateDate"],
                                    Translate(accounts, r["ActId"]), r["PurRate"], r["SalRate"]}};
    });
    each("PrdDetFld", "PrdDetFldId", [&](const SourceRow& r) {
        return std::pair{QStringList{QStringLiteral("PrdFldId"), QStringLiteral("PrdFldVal")},
                         db::Params{Translate(QStringLiteral("PrdFld"), r["PrdFldId"]), r["PrdFldVal"].toString()}};
    });
    if (!merge)
        return;
    each("PrdGdnRate", "PGRId", [&](const SourceRow& r) {
        return std::pair{
            QString::fromLatin1("NewId,LocId,GdnId,UnitId,RateDate,PurRate,SalRate,PrdGdnExt").split(QLatin1Char(',')),
            db::Params{s.intNewId, s.intLocId, Translate(QStringLiteral("GdnMst"), r["GdnId"]), Translate(units, r["UnitId"]),
                       r["RateDate"], r["PurRate"], r["SalRate"], QString()}};
    });
    each("UnitCnv", "UnitCnvId", [&](const SourceRow& r) {
        return std::pair{QString::fromLatin1("NewId,FrUnitId,Factor,ToUnitId").split(QLatin1Char(',')),
                         db::Params{s.intNewId, Translate(units, r["FrUnitId"]), r["Factor"], Translate(units, r["ToUnitId"])}};
    });
}

} // namespace datatransfer
