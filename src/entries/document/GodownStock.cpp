/*
 * Pairs godowns of the current company and location with a product's stock at a date, as ready
 * display text. GodownStockList reads the names first, then asks ClosingStock for each;
 * ClosingStockText formats a single figure the same way. Company and location come from the shared
 * App::state().
 */
#include "entries/document/GodownStock.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/StockOnHand.h"
#include "lib/UnitCnv.h"

namespace entries {

namespace {

double ClosingStock(std::int32_t prdId, std::int32_t gdnId, const QDate& date)
{
    lib::AppState& s = App::state();
    return lib::ProductOnHand(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), prdId, date,
                              {std::int16_t(gdnId), std::int16_t(s.intLocId)});
}

} // namespace

std::vector<GodownStockItem> GodownStockList(std::int32_t prdId, const QDate& date, LineErrors& errors)
{
    lib::AppState& s = App::state();
    std::vector<GodownStockItem> items;
    // The list is declared outside the step, so after a failed query the code still goes on to add
    // the blank entry.
    LineStep(errors, [&] {
        db::Recordset rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select GdnId, GdnName from GdnMst where NewId = ? And LocId = ? Order by GdnName"),
            {s.intNewId, s.intLocId});
        for (; !rs.EOF_(); rs.MoveNext())
            items.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), 0, QString()});
    });
    // With no product the unit stays empty and GetUnit isn't called.
    const QString unit = prdId > 0 ? lib::GetUnit(prdId, 1) : QString();
    for (GodownStockItem& g : items) {
        g.stock = ClosingStock(prdId, g.gdnId, date);
        g.text = g.name + QLatin1Char(' ') + lib::FmtAmt(g.stock, 2) + QLatin1Char(' ') + unit;
    }
    items.push_back({0, QString(), 0, QStringLiteral(" ")});
    return items;
}

QString ClosingStockText(std::int32_t prdId, std::int32_t gdnId, const QDate& date)
{
    return lib::FmtAmt(ClosingStock(prdId, gdnId, date), 2) + QLatin1Char(' ') + lib::GetUnit(prdId, 1);
}

} // namespace entries
