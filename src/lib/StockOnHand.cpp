/*
 * Reduces the quantities read by the batch and stock-row readers to single closing balances, per
 * batch or per product. The batch functions keep only balance() of what a reader returns; the
 * product functions build on them, with KeptByBatchOrThrow choosing between summed batches and
 * GetPosOrThrow. Stock is read on the caller's connection, but the batch flag comes from the
 * master connection in App::state(), so both must be usable before a product is asked for.
 */
#include "lib/StockOnHand.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/MdlStock.h"

namespace lib {

double BatchOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                          const QDate& date, StockPlace place)
{
    return GetBatchQtysOrThrow(cn, newId, oldId, prdEntId, date, place.gdnId, place.locId, QStringLiteral("CL"))
        .balance();
}

std::array<double, 2> BatchOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                         std::int32_t prdEntId, const std::array<QDate, 2>& days, StockPlace place)
{
    const std::array<BatchQtys, 2> q = GetBatchQtysOnDaysOrThrow(cn, newId, oldId, prdEntId, days, place.gdnId, place.locId);
    return {q[0].balance(), q[1].balance()};
}

std::unordered_map<std::int32_t, double> BatchesOnHandOrThrow(db::Connection& cn, std::int16_t newId,
                                                              std::int16_t oldId, std::int32_t prdId,
                                                              const QDate& date, StockPlace place)
{
    std::unordered_map<std::int32_t, double> out;
    // Only batches the reader returns get an entry, so a caller should look ids up with find and
    // take a missing one as 0.
    for (const auto& [prdEntId, qtys] :
         GetProductBatchQtysOrThrow(cn, newId, oldId, prdId, date, place.gdnId, place.locId, QStringLiteral("CL")))
        out[prdEntId] = qtys.balance();
    return out;
}

std::unordered_map<std::int32_t, double> BatchesOnHandOrThrow(db::Connection& cn, std::int16_t newId,
                                                              std::int16_t oldId,
                                                              const std::vector<std::int32_t>& prdEntIds,
                                                              const QDate& date, StockPlace place)
{
    std::unordered_map<std::int32_t, double> out;
    for (const auto& [prdEntId, qtys] : GetListedBatchQtysOrThrow(cn, newId, oldId, prdEntIds, date, place.gdnId,
                                                                  place.locId, QStringLiteral("CL")))
        out[prdEntId] = qtys.balance();
    return out;
}

bool KeptByBatchOrThrow(std::int32_t prdId)
{
    // Compared as trimmed text, so " 1 " counts as kept by batch, while "01" or an empty value
    // does not.
    return GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select PrdNoCtrl from PrdMst where PrdId = ?"),
                            {prdId})
               .toString()
               .trimmed() == QLatin1String("1");
}

double ProductOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                            const QDate& date, StockPlace place)
{
    // An id of 0 or below is answered before any query, so a row with no product chosen cannot
    // fail here.
    if (prdId <= 0)
        return 0;
    // The closing zeros leave the figure in base units and unfiltered by cost centre, to match the
    // batch sums below.
    if (!KeptByBatchOrThrow(prdId))
        return GetPosOrThrow(date, date, prdId, cn, QStringLiteral("CL"), newId, oldId, place.gdnId, place.locId, 0, 0);
    double total = 0;
    // Balances are added with their sign: 10, 4 and -2 give 12, and a product with no batches
    // gives 0.
    for (const auto& [prdEntId, balance] : BatchesOnHandOrThrow(cn, newId, oldId, prdId, date, place))
        total += balance;
    return total;
}

double ProductOnHand(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                     const QDate& date, StockPlace place)
{
    // The box says "GetPos" even when the batch flag or a batch read failed. The returned 0 looks
    // like empty stock, so code that must stop on a failure needs the throwing form.
    return ReadPart(OnFail::ShowBox, QStringLiteral("GetPos"), 0.0,
                    [&] { return ProductOnHandOrThrow(cn, newId, oldId, prdId, date, place); });
}

} // namespace lib
