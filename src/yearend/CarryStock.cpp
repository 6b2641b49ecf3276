// Stock of products without batches carried into the next year, at the chosen rate.

#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
#include "lib/RowBatch.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
double GetRevPurRateOrThrow(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                            std::int16_t locId, std::int16_t unitId)
{
    lib::AppState& s = S();
    db::Recordset rs = lib::stock::LatestDocLine(
        s.cnYear,
        QStringLiteral("SPDet.BasQty, SPDet.BasRate, SPDet.Qty, SPDet.Rate, SPDet.UnitId, SPDet.Disc1Rate, "
                       "SPDet.Disc3Rate, SPDet.ExRate, SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate"),
        prdId, s.intNewId, s.intOldId, date, docIds, gdnId, locId);
    if (rs.EOF_())
        return 0;
    double q = rs[0].toDouble();
    double r = rs[1].toDouble();
    if (unitId != 0) {
        const std::int16_t lineUnit = std::int16_t(rs[4].toInt());
        q = rs[2].toDouble();
        r = rs[3].toDouble();
        if (unitId != lineUnit) {
            const double amount = q * r;
            q = lib::GetCnvQtyOrThrow(s.intNewId, prdId, lineUnit, unitId, q);
            r = q != 0 ? amount / q : 0;
        }
    }
    if (q == 0)
        return 0;
    const double g = q * r;
    const double g1 = g - g * rs[5].toDouble() / 100;
    const double g2 = g1 - g1 * rs[6].toDouble() / 100;
    const double a = g2 + g2 * rs[7].toDouble() / 100;
    const double net = a - a * rs[8].toDouble() / 100 + a * rs[9].toDouble() / 100 + a * rs[10].toDouble() / 100 -
                       a * rs[11].toDouble() / 100;
    return net / q;
}

double GetRevPurRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId)
{
    return lib::ReadPart(lib::OnFail::ShowBox, QStringLiteral("GetRevPurRate"), 0.0,
                         [&] { return GetRevPurRateOrThrow(date, prdId, docIds, gdnId, locId, unitId); });
}

// ---------------------------------------------------------------------------------------
lib::Result<> CarryPrdStk(const NextYear& next, RateBy by, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating Product Stock ...");
    // What the next year gets, read from the open year before the step's transaction begins
    // (a rate routine's box never waits with the next year's file locked).
    struct Row {
        std::int32_t prdId;
        std::int16_t unitId;
        std::int16_t gdnId;
        double qty;
        double rate;
    };
    std::vector<Row> rows;
    std::optional<CarriedPlaces> places;
    int products = 0;
    try {
        const std::vector<Product> list = ProductsOf(false);
        const std::vector<std::int16_t> godowns = GodownsOfLocation();
        places.emplace(list, godowns);
        // Every godown's positions in the base unit, in one pass over the year's lines, summed
        // by the place of each product and godown carried.
        std::vector<double> nets(places->size(), 0.0);
        lib::stock::AddBasePositionsByGodownOrThrow(s.dtYrToDt, s.cnYear, QStringLiteral("CL"), s.intNewId, s.intOldId,
                                                    s.intLocId, [&](std::int16_t gdnId, std::int32_t prdId, double qty) {
                                                        if (const std::ptrdiff_t at = places->Of(gdnId, prdId); at >= 0)
                                                            nets[std::size_t(at)] += qty;
                                                    });
        const CarryRates rates(by);
        products = int(list.size());
        rows.reserve(list.size() * godowns.size());
        for (const Product& p : list) {
            for (const std::int16_t g : godowns) {
                const double qty = nets[std::size_t(places->Of(g, p.prdId))];
                rows.push_back({p.prdId, p.unitId, g, qty, qty == 0 ? 0.0 : rates.Of(p.prdId, g)});
            }
        }
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
    return RunStep(stage, next, kCarryStock, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        // The first row of each product and godown carried, with what a carry writes in it: a
        // row that holds it already is left as it is, so a run over an unchanged year writes
        // nothing. Found by the row carried (a row of a product or godown not carried stays).
        struct Found {
            std::int64_t id = 0;   // 0: none
            bool same = false;     // holds what the carry would write, but for UnitId, Qty and Rate
            std::int64_t unitId = 0;
            double qty = 0, rate = 0;
        };
        // A row's place is its place in `rows`.
        std::vector<Found> first(rows.size());
        // The next year's file holds that year's rows: they are read in stored order by a scan
        // of the table (its index by year would find each row again and sort them by key).
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select OpStkId, PrdId, GdnId, DocId = 99 And LocId = ? And Qty = BasQty And Rate = "
                                "BasRate And RefId = '1' And Rmk = '' And PrdExt1 = '' And PrdExt2 = '' And PrdExt3 = '' "
                                "And PrdExt4 = '' And PrdExt5 = '' And UserId = ? And CostId = 0, UnitId, Qty, Rate from "
                                "OpStk not indexed where NewId = ? And OldId = ? order by OpStkId"),
                 {s.intLocId, s.intUserId, newId, next.oldId});
             !rs.EOF_(); rs.MoveNext()) {
            const std::ptrdiff_t at = places->Of(std::int16_t(rs.FieldInt(2)), rs.FieldInt(1));
            if (at < 0 || first[std::size_t(at)].id != 0)
                continue;
            first[std::size_t(at)] = {rs.FieldInt(0), rs.FieldInt(3) != 0, rs.FieldInt(4), rs.FieldDouble(5),
                                      rs.FieldDouble(6)};
        }
        NextKey ids(nx, QStringLiteral("Select max(OpStkId) from OpStk"));
        NextKey srNos(nx, QStringLiteral("Select max(SrNo) from OpStk where NewId = ? And OldId = ?"),
                      {newId, next.oldId});
        // New rows go in many at a time; nothing in the step reads them back. Or Fail: a
        // statement that fails keeps no journal of its own, the step's transaction takes back
        // all it wrote.
        lib::RowBatch inserts(nx, QStringLiteral("Insert or Fail into OpStk (OpStkId, NewId, OldId, SrNo, PrdId, DocId, "
                                                 "LocId, GdnId, UnitId, Qty, Rate, BasQty, BasRate, RefId, Rmk, PrdExt1, "
                                                 "PrdExt2, PrdExt3, PrdExt4, PrdExt5, UserId, CostId) values (?, ?, ?, "
                                                 "?, ?, 99, ?, ?, ?, ?, ?, ?, ?, '1', '', '', '', '', '', '', ?, 0)"));
        Tell(progress, 0, products);
        int done = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const Found& found = first[i];
            if (r.qty == 0) {
                if (found.id != 0)
                    nx.Execute(QStringLiteral("Delete from OpStk where OpStkId = ?"), {found.id});
            } else {
                if (found.id == 0) {
                    // A new row is written whole at once.
                    inserts.Add({ids.Take(), newId, next.oldId, srNos.Take(), r.prdId, s.intLocId, r.gdnId, r.unitId,
                                 r.qty, r.rate, r.qty, r.rate, s.intUserId});
                } else if (!found.same || found.unitId != r.unitId || found.qty != r.qty || found.rate != r.rate) {
                    nx.Execute(QStringLiteral("Update OpStk set DocId = 99, LocId = ?, GdnId = ?, UnitId = ?, Qty = ?, "
                                              "Rate = ?, BasQty = ?, BasRate = ?, RefId = '1', Rmk = '', PrdExt1 = '', "
                                              "PrdExt2 = '', PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = ?, "
                                              "CostId = 0 where OpStkId = ?"),
                               {s.intLocId, r.gdnId, r.unitId, r.qty, r.rate, r.qty, r.rate, s.intUserId, found.id});
                }
            }
            if (i + 1 == rows.size() || rows[i + 1].prdId != r.prdId)
                Tell(progress, ++done, products);
        }
        inserts.Flush();
    });
}

} // namespace yearend
