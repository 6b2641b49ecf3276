/*
 * Looks up products by pattern, parts, extra-field values or source, and fills a picker with
 * groups and products, through select statements that keep no state between calls. The searches
 * build a condition and its parameter list side by side and pass both to one row reader; the
 * picker lists and the id look-ups have a shared reader each. Placeholders are positional, so
 * parameters must be pushed in the order their question marks stand in the finished SQL. The
 * searches are limited to one company by NewId, while the picker lists and the group look-ups are
 * not.
 */
#include "masters/ProductSearch.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace masters {

namespace {

// Relies on the column order code, name, id in the caller's select and puts the id first in the
// result. A query with other columns or another order would fill the wrong members without an
// error.
std::vector<FoundProduct> searchRows(db::Connection& cn, const QString& sql, const db::Params& params)
{
    std::vector<FoundProduct> rows;
    auto rs = cn.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[2].toInt()), rs[0].toString(), rs[1].toString()});
    return rows;
}

// Expects the id in the first column and the name in the second.
std::vector<TreeNodeRow> pickerRows(db::Connection& cn, const QString& sql, const db::Params& params = {})
{
    std::vector<TreeNodeRow> rows;
    auto rs = cn.OpenRecordset(sql, params);
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return rows;
}

// A null value turns into 0 through toInt, which FindProductByNameStart takes as no match. A
// database failure is thrown, so it can't be mistaken for a 0.
std::int32_t searchScalarId(db::Connection& cn, const QString& sql, const db::Params& params)
{
    return std::int32_t(lib::GetScalarOrThrow(cn, sql, params).toInt());
}

// The counterpart of UCASE(TRIM(...)) in the queries; both sides must be normalised alike or equal
// names would not match.
QString trimUpper(const QString& text)
{
    return text.trimmed().toUpper();
}

} // namespace

// Empty text gives an empty list without a query. Otherwise the form of the text picks one of
// three conditions, each on the same column that also sorts the result.
lib::Result<std::vector<FoundProduct>> SearchByPattern(db::Connection& cn, std::int16_t newId, PatternColumn column,
                                                       const QString& text)
{
    if (text.isEmpty())
        return std::vector<FoundProduct>{};
    const QString c = column == PatternColumn::Name ? QStringLiteral("PrdName") : QStringLiteral("PrdCode");
    QString condition;
    db::Params params = {newId};
    if (text.contains(QLatin1Char('*'))) {
        // With "*bolt" the parameter is "BOLT", found at any position of the column.
        condition = QStringLiteral("instr(UCASE(TRIM(%1)), ?) > 0").arg(c);
        params.push_back(trimUpper(text.mid(1)));
    } else if (text.startsWith(QLatin1Char('?'))) {
        qsizetype k = 0;
        while (k < text.size() && text[k] == QLatin1Char('?'))
            ++k;
        if (text.indexOf(QLatin1Char('?'), k) >= 0)
            return lib::Refuse(QStringLiteral("Selection Criteria string is not correct."),
                               QStringLiteral("Validation Message"));
        const QString rest = text.mid(k);
        condition = QStringLiteral("UCASE(TRIM(MID(%1, ?, ?))) = ?").arg(c);
        params.push_back(k + 1);
        params.push_back(rest.size());
        params.push_back(trimUpper(rest));
    } else {
        condition = QStringLiteral("MID(UCASE(TRIM(%1)), 1, ?) = ?").arg(c);
        params.push_back(text.size());
        params.push_back(trimUpper(text));
    }
    return searchRows(cn,
                     QStringLiteral("select PrdCode, PrdName, PrdId from PrdMst where NewId = ? and %1 order by %2, PrdId")
                         .arg(condition, c),
                     params);
}

std::vector<FoundProduct> SearchByParts(db::Connection& cn, std::int16_t newId,
                                        const std::array<std::int32_t, kPartCount>& parts)
{
    QStringList terms;
    db::Params params = {newId};
    // The column follows from the slot, so an id matches only as the same part. Parts {0, 7, 0, 0,
    // 9} give "PrdId2 = ? or PrdId5 = ?" with 7 and 9.
    for (int i = 0; i < kPartCount; ++i)
        if (parts[size_t(i)] > 0) {
            terms << QStringLiteral("PrdId%1 = ?").arg(i + 1);
            params.push_back(parts[size_t(i)]);
        }
    // The parentheses keep the or-terms under the company condition; without them other companies'
    // products would match. With no part chosen the condition drops out and the company's whole
    // product list comes back.
    const QString where = terms.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(terms.join(QStringLiteral(" or ")));
    return searchRows(
        cn, QStringLiteral("select PrdCode, PrdName, PrdId from PrdMst where NewId = ?%1 order by PrdName, PrdId").arg(where),
        params);
}

// One matching pair is enough. The join yields a row for each matching field value, so a product
// that meets two pairs appears twice. An empty list of pairs returns a row for each stored value,
// and products without any are absent.
std::vector<FoundProduct> SearchByFields(db::Connection& cn, std::int16_t newId,
                                         const std::vector<std::pair<std::int32_t, QString>>& values)
{
    QStringList terms;
    db::Params params = {newId};
    for (const auto& [field, value] : values) {
        terms << QStringLiteral("(PrdDetFld.PrdFldId = ? and PrdDetFld.PrdFldVal = ?)");
        params.push_back(field);
        params.push_back(value);
    }
    const QString where = terms.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(terms.join(QStringLiteral(" or ")));
    return searchRows(cn,
                     QStringLiteral("select PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdId from PrdMst, PrdDetFld where "
                                    "PrdMst.PrdId = PrdDetFld.PrdId and PrdMst.NewId = ?%1 order by PrdMst.PrdName, "
                                    "PrdMst.PrdId, PrdDetFld.PrdDetFldId")
                         .arg(where),
                     params);
}

// A product with several source lines for the account is listed once for each line.
std::vector<FoundProduct> SearchBySource(db::Connection& cn, std::int16_t newId, std::int32_t actId)
{
    return searchRows(cn,
                     QStringLiteral("select PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdId from PrdMst, PrdSource where "
                                    "PrdMst.PrdId = PrdSource.PrdId and PrdMst.NewId = ? and PrdSource.ActId = ? order by "
                                    "PrdMst.PrdName, PrdMst.PrdId, PrdSource.PrdSourceId"),
                     {newId, actId});
}

std::vector<TreeNodeRow> PickerMainGroups(db::Connection& cn)
{
    return pickerRows(cn, QStringLiteral("select PrdGrpMnId, PrdGrpMnName from PrdGrpMn order by PrdGrpMnId"));
}

std::vector<TreeNodeRow> PickerSubGroups(db::Connection& cn, std::int32_t mainId)
{
    return pickerRows(cn, QStringLiteral("select PrdGrpId, PrdGrpName from PrdGrpMst where PrdGrpMnId = ? order by PrdGrpId"),
                     {mainId});
}

std::vector<TreeNodeRow> PickerProducts(db::Connection& cn)
{
    return pickerRows(cn, QStringLiteral("select PrdId, PrdName from PrdMst order by PrdId"));
}

// Selects by name rather than id, so main groups whose names differ only in case or outer blanks
// are pooled.
std::vector<TreeNodeRow> PickerProductsOfMain(db::Connection& cn, const QString& mainName)
{
    return pickerRows(cn,
                     QStringLiteral("select PrdMst.PrdId, PrdMst.PrdName from PrdMst, PrdGrpMst, PrdGrpMn where "
                                    "PrdMst.PrdGrpId = PrdGrpMst.PrdGrpId and PrdGrpMst.PrdGrpMnId = PrdGrpMn.PrdGrpMnId "
                                    "and UCASE(TRIM(PrdGrpMn.PrdGrpMnName)) = ? order by PrdMst.PrdId"),
                     {trimUpper(mainName)});
}

std::vector<TreeNodeRow> PickerProductsOfSub(db::Connection& cn, std::int32_t subId)
{
    return pickerRows(cn, QStringLiteral("select PrdId, PrdName from PrdMst where PrdGrpId = ? order by PrdId"), {subId});
}

std::int32_t FindMainGroupId(db::Connection& cn, const QString& name)
{
    return searchScalarId(cn, QStringLiteral("select PrdGrpMnId from PrdGrpMn where UCASE(TRIM(PrdGrpMnName)) = ? order by PrdGrpMnId"),
                    {trimUpper(name)});
}

std::int32_t FindSubGroupId(db::Connection& cn, const QString& name)
{
    return searchScalarId(cn, QStringLiteral("select PrdGrpId from PrdGrpMst where UCASE(TRIM(PrdGrpName)) = ? order by PrdGrpId"),
                    {trimUpper(name)});
}

// When several products share the name, the order puts the lowest id first.
std::int32_t FindProductId(db::Connection& cn, std::int16_t newId, const QString& name)
{
    return searchScalarId(cn,
                    QStringLiteral("select PrdId from PrdMst where NewId = ? and UCASE(TRIM(PrdName)) = ? order by PrdId"),
                    {newId, trimUpper(name)});
}

std::int32_t FindProductByNameStart(db::Connection& cn, std::int16_t newId, const QString& text)
{
    const QString wanted = trimUpper(text);
    // A prefix of length 0 would equal the start of every name and pick an arbitrary first
    // product.
    if (wanted.isEmpty())
        return 0;
    // A full match wins over longer names that start the same; only an id of 0 leads on to the
    // prefix query.
    if (const std::int32_t exact = FindProductId(cn, newId, wanted))
        return exact;
    // The length is taken from the trimmed text, so it agrees with the value compared. For "bol"
    // the names BOLT and BOLT 10 both qualify, and BOLT sorts first.
    return searchScalarId(cn,
                          QStringLiteral("select PrdId from PrdMst where NewId = ? and MID(UCASE(TRIM(PrdName)), 1, ?) = ? "
                                         "order by UCASE(TRIM(PrdName)), PrdId limit 1"),
                          {newId, wanted.size(), wanted});
}

// Reads by id alone, without a company check; nullopt means no such row.
std::optional<PickedProduct> ReadPickedProduct(db::Connection& cn, std::int32_t prdId)
{
    auto rs = cn.OpenRecordset(QStringLiteral("select PrdCode, PrdUnit1Id, PrdNoCtrl, PrdId1, PrdId2, PrdId3, PrdId4, "
                                              "PrdId5 from PrdMst where PrdId = ?"),
                               {prdId});
    if (rs.EOF_())
        return std::nullopt;
    PickedProduct p;
    p.id = prdId;
    p.code = rs[0].toString();
    p.unit1 = std::int32_t(rs[1].toInt());
    p.noCtrl = rs[2].toString();
    // Part columns start at index 3, after code, unit and number control, so a column added to the
    // select before PrdId1 must shift this offset.
    for (int i = 0; i < kPartCount; ++i)
        p.parts[size_t(i)] = std::int32_t(rs[3 + i].toInt());
    return p;
}

} // namespace masters
