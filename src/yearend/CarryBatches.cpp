// The open year's batch rows completed, and each batch's stock carried into the next year.

#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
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
#include <map>
#include <unordered_map>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {

// The pharma documents whose lines carry batches.
constexpr const char* kBatchDocIds = "92,93,94,95,96,97,210";

QString BatchKey(std::int64_t prdId, std::int64_t gdnId, std::int64_t locId, const QString& number,
                 const QString& expiry)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(prdId)
        .arg(gdnId)
        .arg(locId)
        .arg(lib::BatchMatch::StoredNumber(number), expiry.trimmed().toUpper());
}

QString PairKey(std::int64_t a, std::int64_t b) { return QStringLiteral("%1|%2").arg(a).arg(b); }

} // namespace

lib::Result<int> FillBatchRows(const Progress& progress)
{
    lib::AppState& s = S();
    try {
        db::Connection& cn = s.cnYear;
        db::Transaction tr(cn);
        const QString docIds = QString::fromLatin1(kBatchDocIds);
        // Only the lines without a movement are read: a sound year gives none, so the pass
        // costs one walk of the lines against the movements' (SPId, SPDetId) index. Each line
        // comes with the stock voucher its document's link names (the first link).
        const std::vector<std::vector<db::Value>> lines =
            cn.OpenRecordset(
                  QStringLiteral("Select SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CostId, SP.UserId, "
                                 "SPDet.SPDetId, SPDet.SrNo, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, SPDet.Rate, "
                                 "SPDet.UnitId, SPDet.BasQty, SPDet.BasRate, SPDet.MRPRate, SPDet.PGdnId, "
                                 "SPDet.RgEntNo, SPDet.RgPgNo, coalesce((Select m.EngnFrTrnId from MdlsDefM m where "
                                 "m.MdlFrTrnId = SP.SPId And m.MdlId = 20 And m.EngnId = 2 order by m.MdlDefMId "
                                 "limit 1), 0) from SP cross join SPDet on SPDet.SPId = SP.SPId where SP.NewId = ? "
                                 "And SP.OldId = ? And SP.DocId in (") +
                      docIds +
                      QStringLiteral(") And not exists (Select 1 from PrdEntDet e where e.SPId = SP.SPId And "
                                     "e.SPDetId = SPDet.SPDetId And e.DocId in (") +
                      docIds + QStringLiteral(")) order by SP.SPId, SPDet.SPDetId"),
                  {s.intNewId, s.intOldId})
                .ReadAll();
        int maximum = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i == 0 || lines[i][0].toInt() != lines[i - 1][0].toInt())
                ++maximum;
        Tell(progress, 0, maximum);
        lib::BatchBook book(cn, s.intNewId);
        NextKey ids(cn, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        const QString lineOfVoucher =
            QStringLiteral("Select SF2Id from SF2 where SF1Id = ? And SrNo = ? And PrdId = ? order by SF2Id limit 1");
        int added = 0;
        std::int64_t lastDoc = 0;
        int done = 0;
        for (const std::vector<db::Value>& l : lines) {
            const std::int64_t spId = l[0].toInt();
            if (spId != lastDoc) {
                if (lastDoc != 0)
                    Tell(progress, std::min(++done, maximum), maximum);
                lastDoc = spId;
            }
            const std::int32_t prdId = std::int32_t(l[9].toInt());
            lib::ReceiptBatch batch{prdId, l[18].toString(), l[19].toString(), true};
            const std::int32_t prdEntId = book.Make(batch).prdEntId;
            const std::int64_t spDetId = l[7].toInt();
            const std::int64_t sf1 = l[20].toInt();
            const std::int64_t sf2 = lib::GetScalarOrThrow(cn, lineOfVoucher, {sf1, l[8].toInt(), prdId}).toInt();
            const QDate docDate = l[2].toDate();
            const std::int16_t gdnId = std::int16_t(l[17].toInt());
            const std::int16_t unitId = std::int16_t(l[13].toInt());
            const double rate1 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, docDate, unitId,
                                                                        gdnId, s.intLocId, lib::kBatchRate1));
            const double rate2 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, docDate, unitId,
                                                                        gdnId, s.intLocId, lib::kBatchRate2));
            cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, "
                                      "BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, "
                                      "?, ?, ?, '')"),
                       {ids.Take(), prdEntId, s.intNewId, s.intOldId, gdnId, s.intLocId, l[1], spId, spDetId, sf1, sf2,
                        docDate, l[3].isNull() ? db::Value(QString()) : l[3], l[4],
                        l[10].toDouble() + l[11].toDouble(), unitId, l[12], l[14], l[15], rate1, rate2, l[16], l[5],
                        l[6]});
            ++added;
        }
        if (lastDoc != 0)
            Tell(progress, std::min(++done, maximum), maximum);

        // Opening-stock rows without a movement: their batch, and an opening movement on the
        // year's first day.
        const std::vector<std::vector<db::Value>> openings =
            cn.OpenRecordset(QStringLiteral("Select o.OpStkId, o.PrdId, o.PrdExt1, o.PrdExt2, o.GdnId, o.Qty, o.Rate, "
                                            "o.UnitId, o.BasQty, o.BasRate, o.Rate3, o.CostId, o.UserId from OpStk o "
                                            "where o.DocId = ? And o.NewId = ? And o.OldId = ? And not exists (Select "
                                            "1 from PrdEntDet d where d.DocId = o.DocId And d.SPId = o.OpStkId) order "
                                            "by o.OpStkId"),
                             {lib::doc::kOpeningStock, s.intNewId, s.intOldId})
                .ReadAll();
        const int total = maximum + int(openings.size());
        int row = 0;
        for (const std::vector<db::Value>& o : openings) {
            Tell(progress, maximum + ++row, total);
            const std::int32_t prdId = std::int32_t(o[1].toInt());
            const std::int32_t prdEntId = book.Make({prdId, o[2].toString(), o[3].toString(), true}).prdEntId;
            const std::int16_t gdnId = std::int16_t(o[4].toInt());
            const std::int16_t unitId = std::int16_t(o[7].toInt());
            const double rate1 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, s.dtYrFrDt,
                                                                        unitId, gdnId, s.intLocId, lib::kBatchRate1));
            const double rate2 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, s.dtYrFrDt,
                                                                        unitId, gdnId, s.intLocId, lib::kBatchRate2));
            cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, "
                                      "BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, "
                                      "?, ?, ?, '')"),
                       {ids.Take(), prdEntId, s.intNewId, s.intOldId, gdnId, s.intLocId, lib::doc::kOpeningStock,
                        o[0], s.dtYrFrDt, o[5], unitId, o[6], o[8], o[9], rate1, rate2, o[10], o[11], o[12]});
            ++added;
        }
        tr.Commit();
        return added;
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("Updating Entries"), e);
    }
}

lib::Result<> CarryBatchStk(const NextYear& next, RateBy by, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating");
    const std::int16_t newId = s.intNewId;
    // Each batch and godown of the open year with its closing balance and what its line
    // carries, read before the step's transaction begins.
    struct Row {
        std::int32_t prdId;
        std::int16_t unitId;
        std::int16_t gdnId;
        QString number, expiry;
        double qty = 0;
        double rate = 0, rate1 = 0, rate2 = 0, mrp = 0;
        QString taxType;
        double taxRate = 0;
        bool lastOfProduct = false;
    };
    std::vector<Row> rows;
    int products = 0;
    try {
        const std::vector<Product> list = ProductsOf(true);
        const std::vector<std::int16_t> godowns = GodownsOfLocation();
        products = int(list.size());
        // The batches of every product, read at once.
        struct Batch {
            std::int32_t prdEntId;
            QString number, expiry;
        };
        std::unordered_map<std::int32_t, std::vector<Batch>> batchesOf;
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select PrdId, PrdEntId, RgEntNo, RgPgNo from PrdEnt where NewId = ? order by PrdEntId"),
                 {newId});
             !rs.EOF_(); rs.MoveNext())
            batchesOf[std::int32_t(rs[0].toInt())].push_back(
                {std::int32_t(rs[1].toInt()), rs[2].toString(), rs[3].toString()});
        const std::vector<Batch> none;
        const CarryRates rates(by);
        int read = 0;
        for (const Product& p : list) {
            const auto of = batchesOf.find(p.prdId);
            const std::vector<Batch>& batches = of == batchesOf.end() ? none : of->second;
            bool taxRead = false;
            QString taxType;
            double taxRate = 0;
            for (const std::int16_t g : godowns) {
                if (batches.empty())
                    break;
                const auto qtys = lib::GetProductBatchQtysOrThrow(s.cnYear, newId, s.intOldId, p.prdId, s.dtYrToDt, g,
                                                                  s.intLocId, QStringLiteral("CL"));
                bool rated = false;
                double rate = 0;
                for (const Batch& b : batches) {
                    Row r{p.prdId, p.unitId, g, b.number, b.expiry};
                    const auto q = qtys.find(b.prdEntId);
                    r.qty = q == qtys.end() ? 0.0 : q->second.balance();
                    if (r.qty != 0) {
                        if (!rated) {
                            rate = rates.Of(p.prdId, g);
                            rated = true;
                        }
                        if (!taxRead) {
                            // The product's latest purchase line: its tax type and rate.
                            db::Recordset t = lib::stock::LatestDocLine(
                                s.cnYear, QStringLiteral("SPDet.PrdExt5, SPDet.ExRate"), p.prdId, newId, s.intOldId,
                                s.dtYrToDt, QString::number(lib::doc::kPurchase), 0, 0);
                            const int type = t.EOF_() ? 0 : int(db::Val(t[0].toString().left(1)));
                            taxType = QStringLiteral(" ") + QString::number(type);
                            taxRate = t.EOF_() ? 0 : t[1].toDouble();
                            taxRead = true;
                        }
                        r.rate = rate;
                        r.taxType = taxType;
                        r.taxRate = taxRate;
                        const lib::BatchInRates in = lib::GetBatchInRates(s.cnYear, newId, s.intOldId, p.prdId,
                                                                          b.prdEntId, s.dtYrToDt, g, s.intLocId);
                        r.rate1 = in.rate1;
                        r.rate2 = in.rate2;
                        r.mrp = in.mrp;
                    }
                    rows.push_back(std::move(r));
                }
            }
            if (!rows.empty() && rows.back().prdId == p.prdId)
                rows.back().lastOfProduct = true;
            Tell(progress, ++read, products);
        }
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }

    return RunStep(stage, next, kCarryBatches, [&](db::Connection& nx) {
        const std::int16_t nxtOld = next.oldId;
        // The rows an earlier run wrote, each with what it holds of what a carry writes in it: a row
        // that holds it already is left as it is, so a run over an unchanged year writes nothing.
        struct Written {
            std::int64_t id;
            db::Params values;   // the values a carry writes, as the row holds them
        };
        std::unordered_map<QString, Written> lineOf;   // product|godown|location|number|expiry -> its line
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select OpStkId, PrdId, GdnId, LocId, PrdExt1, PrdExt2, GdnId, Qty, UnitId, Rate, BasQty, "
                                "BasRate, RefId, Rmk, PrdExt3, PrdExt4, PrdExt5, UserId, CostId, Rate1, Rate2, Rate3, "
                                "Rate4, Rate5, TaxType, TaxRate, TaxVal from OpStk where NewId = ? And OldId = ? order "
                                "by OpStkId"),
                 {newId, nxtOld});
             !rs.EOF_(); rs.MoveNext()) {
            Written w{rs[0].toInt(), {}};
            for (int c = 3; c < rs.FieldCount(); ++c)
                w.values.push_back(rs[c]);
            lineOf.emplace(BatchKey(rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toString(), rs[5].toString()),
                           std::move(w));
        }
        std::unordered_map<QString, Written> moveOf;   // batch|godown -> its movement (location understood)
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select PrdEntDetId, PrdEntId, GdnId, SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, "
                                "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, "
                                "MRPRate, CostId, UserId, Ext from PrdEntDet where NewId = ? And OldId = ? And LocId = ? "
                                "And DocId = 99 order by PrdEntDetId"),
                 {newId, nxtOld, s.intLocId});
             !rs.EOF_(); rs.MoveNext()) {
            Written w{rs[0].toInt(), {}};
            for (int c = 3; c < rs.FieldCount(); ++c)
                w.values.push_back(rs[c]);
            moveOf.emplace(PairKey(rs[1].toInt(), rs[2].toInt()), std::move(w));
        }
        // Whether a row holds the values (compared as the engine compares them: a number with a
        // number, a text with a text, Null with nothing).
        const auto holds = [](const db::Params& stored, const db::Params& values) {
            if (stored.size() != values.size())
                return false;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const db::Value& a = stored[i];
                const db::Value& b = values[i];
                if (a.isNull() || b.isNull() || a.isText() != b.isText())
                    return false;
                if (a.isText() ? a.toString() != b.toString() : a.toDouble() != b.toDouble())
                    return false;
            }
            return true;
        };
        NextKey stkIds(nx, QStringLiteral("Select Max(OpStkId) from OpStk"));
        NextKey srNos(nx, QStringLiteral("Select max(SrNo) from OpStk where NewId = ? And OldId = ?"), {newId, nxtOld});
        NextKey moveIds(nx, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        lib::BatchBook book(nx, newId);
        const QDate nxtFrom = next.from.isValid() ? next.from : s.dtYrToDt.addDays(1);

        Tell(progress, 0, products);
        int done = 0;
        for (const Row& r : rows) {
            const lib::ReceiptBatch line{r.prdId, r.number, r.expiry, true};
            const QString key = BatchKey(r.prdId, r.gdnId, s.intLocId, r.number, r.expiry);
            if (r.qty == 0) {
                if (const std::int32_t nextBatch = book.Find(line)) {
                    if (const auto m = moveOf.find(PairKey(nextBatch, r.gdnId)); m != moveOf.end()) {
                        nx.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {m->second.id});
                        moveOf.erase(m);
                    }
                }
                if (const auto l = lineOf.find(key); l != lineOf.end()) {
                    nx.Execute(QStringLiteral("Delete from OpStk where OpStkId = ?"), {l->second.id});
                    lineOf.erase(l);
                }
            } else {
                const std::int32_t nextBatch = book.Make(line).prdEntId;
                const QString none;
                const db::Params lineValues{s.intLocId, r.number,  r.expiry,      r.gdnId,   r.qty,   r.unitId,
                                            r.rate,     r.qty,     r.rate,        QStringLiteral("1"), none, none,
                                            none,       none,      s.intUserId,   1,         r.rate1, r.rate2,
                                            r.mrp,      0,         0,             r.taxType, r.taxRate, 0};
                std::int64_t stkId = 0;
                bool lineHolds = false;
                if (const auto l = lineOf.find(key); l != lineOf.end()) {
                    stkId = l->second.id;
                    lineHolds = holds(l->second.values, lineValues);
                } else {
                    stkId = stkIds.Take();
                    nx.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId) values "
                                              "(?, ?, ?, 99, ?, ?)"),
                               {stkId, newId, nxtOld, srNos.Take(), r.prdId});
                    lineOf.emplace(key, Written{stkId, {}});
                }
                if (!lineHolds)
                    nx.Execute(QStringLiteral("Update OpStk set LocId = ?, GdnId = ?, Qty = ?, UnitId = ?, Rate = ?, "
                                              "BasQty = ?, BasRate = ?, RefId = '1', Rmk = '', PrdExt1 = ?, PrdExt2 = ?, "
                                              "PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = ?, CostId = 1, "
                                              "Rate1 = ?, Rate2 = ?, Rate3 = ?, Rate4 = 0, Rate5 = 0, TaxType = ?, "
                                              "TaxRate = ?, TaxVal = 0 where OpStkId = ?"),
                               {s.intLocId, r.gdnId, r.qty, r.unitId, r.rate, r.qty, r.rate, r.number, r.expiry,
                                s.intUserId, r.rate1, r.rate2, r.mrp, r.taxType, r.taxRate, stkId});
                // The movement is written whole at once: the running batch balance of the
                // file follows it by its triggers.
                const db::Params moveValues{stkId,  nxtFrom, r.qty,   r.unitId, r.rate, r.qty,
                                            r.rate, r.rate1, r.rate2, r.mrp,    s.intUserId};
                if (const auto m = moveOf.find(PairKey(nextBatch, r.gdnId)); m != moveOf.end()) {
                    const db::Params stored{stkId, 0,      0,      0,       nxtFrom.toString(Qt::ISODate), none,
                                            0,     r.qty,  r.unitId, r.rate, r.qty,  r.rate, 0, 0, 0, r.rate1,
                                            r.rate2, r.mrp, 1,     s.intUserId, none};
                    if (!holds(m->second.values, stored)) {
                        db::Params params = moveValues;
                        params.emplace_back(m->second.id);
                        nx.Execute(QStringLiteral("Update PrdEntDet set SPId = ?, SPDetId = 0, SF1Id = 0, SF2Id = 0, "
                                                  "DocDate = ?, DocPref = '', DocNo = 0, PrdQty = ?, UnitId = ?, "
                                                  "PrdRate = ?, BasQty = ?, BasRate = ?, Qty1 = 0, Qty2 = 0, Qty3 = 0, "
                                                  "Rate1 = ?, Rate2 = ?, MRPRate = ?, CostId = 1, UserId = ?, Ext = '' "
                                                  "where PrdEntDetId = ?"),
                                   params);
                    }
                } else {
                    const std::int64_t moveId = moveIds.Take();
                    db::Params params{moveId, nextBatch, newId, nxtOld, r.gdnId, s.intLocId};
                    params.insert(params.end(), moveValues.begin(), moveValues.end());
                    nx.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, GdnId, "
                                              "LocId, SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, "
                                              "UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, "
                                              "MRPRate, CostId, UserId, Ext) values (?, ?, ?, ?, 99, ?, ?, ?, 0, 0, 0, "
                                              "?, '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1, ?, '')"),
                               params);
                    moveOf.emplace(PairKey(nextBatch, r.gdnId), Written{moveId, {}});
                }
            }
            if (r.lastOfProduct)
                Tell(progress, ++done, products);
        }
    });
}

} // namespace yearend
