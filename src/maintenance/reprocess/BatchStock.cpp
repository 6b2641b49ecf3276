/*
 * Rebuilds the PrdEntDet stock movements of the open company and year from their sources: the
 * opening stock rows and the lines of the trade documents. The rates on the old movements are read
 * into memory first, then those movements are deleted, then openings and document lines are
 * written again class by class. One batch book and one key counter serve the whole run, so both
 * kinds of source draw on the same batches and number sequence. The kept tables are compared last,
 * once the movements are complete. All of it happens in one transaction on the year connection,
 * and a failure comes back as a refusal instead of the counts.
 */
#include "maintenance/reprocess/BatchStock.h"

#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchRates.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <unordered_map>
#include <vector>

namespace maintenance {

namespace {

// The movements the rebuild writes again.
constexpr const char* kRebuiltDocIds = "99, 85, 92, 93, 94, 95, 96, 97, 210";

// The array order is the writing order. The inward classes stand before the outward ones, so an
// inward movement gets a lower PrdEntDetId than an outward one. Each type listed in a class must
// also be in kRebuiltDocIds, otherwise a second run would add its movements again without removing
// the first ones.
struct BatchClass {
    const char* step;
    const char* docIds;
    bool inward;   // its lines carry their own stockist and retail rates
};
constexpr BatchClass kClasses[] = {
    {"Purchase", "92", true},  {"GRN", "94", true}, {"Sales return", "96", true},
    {"Sales", "93, 210", false}, {"DC", "95", false}, {"Purchase return", "97", false},
};

// Keys Max + 1 read once inside the run's transaction, then counted on.
class Keys {
public:
    Keys(db::Connection& cn, const char* sql) : cn_(cn), sql_(QString::fromLatin1(sql)) {}
    std::int64_t Take()
    {
        // Zero means that no key has been read yet. With a highest key of 500 the first call reads
        // 501, and later calls give 502 and 503 without a query. This holds only while nothing
        // else inserts into the table during the run.
        last_ = last_ > 0 ? last_ + 1 : lib::GetNextIdOrThrow(cn_, sql_);
        return last_;
    }

private:
    db::Connection& cn_;
    QString sql_;
    std::int64_t last_ = 0;
};

// Takes 26 values for 30 columns: Qty2, Qty3, ExumRate and SalRate are fixed at 0. Both callers
// bind by position, so a changed column means changing both value lists too.
const QString kInsert = QStringLiteral(
    "Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, SF1Id, SF2Id, "
    "DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, "
    "CostId, UserId, Ext, ExumRate, SalRate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
    "?, ?, ?, ?, ?, ?, 0, 0)");

} // namespace

// Both callbacks may be empty. They run while the transaction is open, and a standard exception
// thrown by one ends the run like a database error.
lib::Result<BatchStockRun> ReprocBatchStock(const std::function<void(int, int)>& progress,
                                            const std::function<void(const QString&)>& step)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    // The value counts the rows already finished, so three rows report 0, 1 and 2 of 3 and the
    // maximum itself is not reached. An empty list reports nothing.
    const auto tell = [&](int value, int maximum) {
        if (progress)
            progress(value, maximum);
    };
    BatchStockRun run;
    try {
        db::Transaction tr(cn);
        // A line's movement keeps the stockist and retail rates its save gave it (the counter
        // bill and the older invoice forms give none); a line without one takes them as below.
        std::unordered_map<std::int64_t, std::pair<double, double>> kept;
        // Has to come before the delete, which removes these very rows. Opening movements are
        // written with SPDetId 0 and so stay out of the map. If a line has several movements,
        // emplace keeps the rates of the first one read.
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select SPDetId, Rate1, Rate2 from PrdEntDet where NewId = ? and "
                                                       "OldId = ? and SPDetId > 0 and DocId in (") +
                                            QLatin1String(kRebuiltDocIds) + QLatin1Char(')'),
                                        {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            kept.emplace(rs[0].toInt(), std::make_pair(rs[1].toDouble(), rs[2].toDouble()));
        cn.Execute(QStringLiteral("Delete from PrdEntDet where NewId = ? and OldId = ? and DocId in (") +
                       QLatin1String(kRebuiltDocIds) + QLatin1Char(')'),
                   {s.intNewId, s.intOldId});
        lib::BatchBook book(cn, std::int16_t(s.intNewId));
        Keys ids(cn, "Select max(PrdEntDetId) from PrdEntDet");

        if (step)
            step(QStringLiteral("Opening stock"));
        const std::vector<std::vector<db::Value>> openings =
            cn.OpenRecordset(QStringLiteral("Select OpStkId, PrdId, PrdExt1, PrdExt2, GdnId, LocId, DocId, Qty, UnitId, "
                                            "Rate, BasQty, BasRate, Rate1, Rate2, Rate3, CostId, UserId from OpStk "
                                            "where NewId = ? and OldId = ? order by OpStkId"),
                             {s.intNewId, s.intOldId})
                .ReadAll();
        int row = 0;
        for (const std::vector<db::Value>& o : openings) {
            tell(row++, int(openings.size()));
            const std::int32_t prdEntId =
                book.Make({std::int32_t(o[1].toInt()), o[2].toString(), o[3].toString(), true}).prdEntId;
            // The opening's OpStkId goes into the SPId column, with 0 for the line and stock
            // voucher keys. The movement is dated on the first day of the year, and Rate3 becomes
            // its MRPRate.
            cn.Execute(kInsert, {ids.Take(), prdEntId, s.intNewId, s.intOldId, o[4], o[5], o[6], o[0], 0, 0, 0,
                                 s.dtYrFrDt, QString(), 0, o[7], o[8], o[9], o[10], o[11], 0, o[12], o[13], o[14],
                                 o[15], o[16], QString()});
            ++run.movements;
        }

        // Each line with the stock voucher its document's first stock link names and the
        // voucher's line of the same number and product.
        const QString lines = QStringLiteral(
            "Select SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.GdnId, SP.LocId, SP.CostId, SP.UserId, "
            "d.SPDetId, d.SrNo, d.PrdId, d.Qty, d.Qty1, d.UnitId, d.Rate, d.BasQty, d.BasRate, d.MRPRate, d.RgEntNo, "
            "d.RgPgNo, d.PGdnId, d.Disc2Rate, d.Disc2Val, d.RetlCode, coalesce((Select m.EngnFrTrnId from MdlsDefM m "
            "where m.MdlFrTrnId = SP.SPId and m.MdlId = 20 and m.EngnId = 2 order by m.MdlDefMId limit 1), 0) "
            "from SP cross join SPDet d on d.SPId = SP.SPId where SP.NewId = ? and SP.OldId = ? and SP.DocId in (%1) "
            "order by SP.SPId, d.SPDetId");
        // When a voucher repeats the same number and product, the lowest SF2Id is taken.
        const QString lineOfVoucher =
            QStringLiteral("Select SF2Id from SF2 where SF1Id = ? and SrNo = ? and PrdId = ? order by SF2Id limit 1");
        for (const BatchClass& c : kClasses) {
            if (step)
                step(QString::fromLatin1(c.step));
            // The rows are read completely before the first insert, which also gives the progress
            // its maximum.
            const std::vector<std::vector<db::Value>> rows =
                cn.OpenRecordset(lines.arg(QLatin1String(c.docIds)), {s.intNewId, s.intOldId}).ReadAll();
            row = 0;
            for (const std::vector<db::Value>& l : rows) {
                tell(row++, int(rows.size()));
                const std::int32_t prdId = std::int32_t(l[11].toInt());
                // For document lines RgEntNo and RgPgNo take the places that PrdExt1 and PrdExt2
                // have for openings.
                const std::int32_t prdEntId = book.Make({prdId, l[19].toString(), l[20].toString(), true}).prdEntId;
                // The line's own godown, else the header's.
                const std::int64_t gdnId = l[21].toInt() > 0 ? l[21].toInt() : l[5].toInt();
                const std::int64_t sf1 = l[25].toInt();
                const std::int64_t sf2 =
                    sf1 > 0 ? lib::GetScalarOrThrow(cn, lineOfVoucher, {sf1, l[10].toInt(), prdId}).toInt() : 0;
                const QDate docDate = l[2].toDate();
                double rate1 = 0, rate2 = 0;
                // Being in the map decides, not the value: a line kept with rates 0 and 0 is
                // written with 0 and 0 again and does not fall through to the branches below.
                if (const auto k = kept.find(l[9].toInt()); k != kept.end()) {
                    rate1 = k->second.first;
                    rate2 = k->second.second;
                } else if (c.inward) {
                    // Inward lines hold these two rates in Disc2Rate and Disc2Val.
                    rate1 = lib::R2(l[22].toDouble());
                    rate2 = lib::R2(l[23].toDouble());
                } else {
                    const std::int16_t unitId = std::int16_t(l[14].toInt());
                    // Looked up for the batch on the document's own date, with the line's unit and
                    // the godown chosen above, so the rate belongs to the same place as the
                    // movement.
                    rate1 = lib::R2(lib::GetBatchRateOrThrow(std::int16_t(s.intNewId), std::int16_t(s.intOldId), prdEntId,
                                                             docDate, unitId, std::int16_t(gdnId),
                                                             std::int16_t(l[6].toInt()), lib::kBatchRate1));
                    rate2 = lib::R2(lib::GetBatchRateOrThrow(std::int16_t(s.intNewId), std::int16_t(s.intOldId), prdEntId,
                                                             docDate, unitId, std::int16_t(gdnId),
                                                             std::int16_t(l[6].toInt()), lib::kBatchRate2));
                }
                // PrdQty is Qty plus Qty1, while Qty1 is also stored on its own: 10 and 2 give a
                // PrdQty of 12 with Qty1 2. BasQty is copied from the line as it stands. A null
                // DocPref or RetlCode is written as an empty text.
                cn.Execute(kInsert,
                           {ids.Take(), prdEntId, s.intNewId, s.intOldId, gdnId, l[6], l[1], l[0], l[9], sf1, sf2,
                            docDate, l[3].isNull() ? db::Value(QString()) : l[3], l[4], l[12].toDouble() + l[13].toDouble(),
                            l[14], l[15], l[16], l[17], l[13], rate1, rate2, l[18], l[7], l[8],
                            l[24].isNull() ? db::Value(QString()) : l[24]});
                ++run.movements;
            }
        }
        // The running balances the triggers kept while the movements went and came, against
        // a rebuild from the movements.
        run.differing = int(schema::CompareKeptTables(cn, QStringLiteral("QNDATF.MDB")).size());
        if (run.differing > 0)
            schema::RebuildKeptTables(cn, QStringLiteral("QNDATF.MDB"));
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        // The text joins description, number and source with spaces, and the error itself travels
        // along in the refusal. The counts gathered so far are dropped.
        lib::Refusal r = lib::Refuse(QStringLiteral("(Reprocess Batch Wise Stock) ") + err.description + QLatin1Char(' ') +
                                         QString::number(err.number) + QLatin1Char(' ') + err.source,
                                     QStringLiteral("Information message"), ui::vbInformation);
        r.error = err;
        return r;
    }
    return run;
}

} // namespace maintenance
