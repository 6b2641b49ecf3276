/*
 * Holds the table of the four stock adjustment types and reads the units a product may be counted
 * in. A DocId is resolved to a row of the table, whose fields then tell how that type differs. A
 * unit name is searched only among the product's own units, so a unit that exists in UnitMst but
 * belongs to other products is not found.
 */
#include "entries/stockadj/StockAdjDoc.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

namespace entries::stockadj {

const std::vector<StockAdjType>& StockAdjTypes()
{
    // Built at the first call and kept until the program ends, so pointers into it stay valid.
    static const std::vector<StockAdjType> types = {
        {lib::doc::kShortagePlain, false, true, "FrmShortStk", "Shortage of Stock", "Shortage Stock Report",
         "Are you sure to delete the bill?", true},
        {lib::doc::kExcessPlain, false, false, "FrmExcsStk", "Excess Of Stock", "Excess Stock Report",
         "Are you sure to delete the stock entry?", true},
        {lib::doc::kShortage, true, true, "FrmShortStkPhrm", "Shortage of Stock", "Shortage Stock Report",
         "Are you sure to delete the bill?", false},
        {lib::doc::kExcess, true, false, "FrmExcsStkPhrm", "Excess Of Stock", "Excess Stock Report",
         "Are you sure to delete the stock entry?", false},
    };
    return types;
}

const StockAdjType* StockAdjTypeOf(int docId)
{
    // The loop takes references; the address of a copy would be dead after the return.
    for (const StockAdjType& t : StockAdjTypes())
        if (t.docId == docId)
            return &t;
    return nullptr;
}

TradeDocKind StockAdjKind()
{
    TradeDocKind k;
    k.hasSP = false;
    return k;
}

DocSeriesTable StockAdjSeries()
{
    // Derived from the kind above, so the two cannot drift apart.
    return DocSeriesTable::Of(StockAdjKind());
}

std::vector<ProductUnit> ProductUnits(std::int32_t prdId)
{
    lib::AppState& s = App::state();
    std::vector<ProductUnit> units;
    auto rs = s.cnMaster.OpenRecordset(
        QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
    if (rs.EOF_())
        return units;
    for (int i = 0; i < 3; ++i) {
        // Unused unit slots are skipped and the order is kept: ids 4, 0, 7 give two units, 4 then
        // 7.
        const auto id = std::int32_t(rs[i].toInt());
        if (id <= 0)
            continue;
        const QString name =
            lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {id})
                .toString();
        units.push_back({id, name});
    }
    return units;
}

std::int32_t ProductUnitByName(std::int32_t prdId, const QString& text)
{
    // Both sides are trimmed and upper-cased, so " pcs" finds "PCS". If two units share a name,
    // the first slot wins.
    const QString wanted = text.trimmed().toUpper();
    for (const ProductUnit& u : ProductUnits(prdId))
        if (u.name.trimmed().toUpper() == wanted)
            return u.unitId;
    return 0;
}

lib::Refusal UnitNotFound(const QString& text)
{
    return lib::Refuse(QStringLiteral("The following Unit not found in master.\r\n") + text,
                       QStringLiteral("Informative message"), ui::vbInformation);
}

} // namespace entries::stockadj
