#include "maintenance/reprocess/UnitConversion.h"

#include "entries/document/DocLines.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace maintenance {

namespace {

// The stock adjustments, whose stock voucher is the document.
constexpr const char* kStkAdjDocIds = "52, 53, 82, 83, 100, 101, 102, 103";

struct Base {
    double qty = 0;
    double rate = 0;
};

// The products' first units, read once for a run: a row in its product's first unit (or in
// unit 0) keeps its quantity and rate, as entries::ToFirstUnit gives them, without a read of
// its product; any other row, or a product not listed, is converted by ToFirstUnit.
class FirstUnits {
public:
    explicit FirstUnits(db::Connection& cn)
    {
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select PrdId, PrdUnit1Id from Mst.PrdMst")); !rs.EOF_();
             rs.MoveNext())
            units_.emplace(std::int32_t(rs[0].toInt()), std::int32_t(rs[1].toInt()));
    }
    Base ToBase(db::Connection& cn, std::int16_t newId, const db::Value& prdId, const db::Value& unitId, double qty,
                double rate) const
    {
        const std::int32_t prd = std::int32_t(prdId.toInt()), unit = std::int32_t(unitId.toInt());
        if (const auto it = units_.find(prd); it != units_.end() && (unit == 0 || unit == it->second))
            return {lib::R2(qty), lib::R2(rate)};
        const entries::FirstUnit first = entries::ToFirstUnit(cn, newId, prd, unit, qty, rate);
        return {lib::R2(first.qty), lib::R2(first.rate)};
    }

private:
    std::unordered_map<std::int32_t, std::int32_t> units_;
};

// Whether a value stored holds the number, as the engine compares them (a number with a
// number; Null or a text holds none).
bool Holds(const db::Value& stored, double value)
{
    return (stored.type() == db::Value::Type::Integer || stored.type() == db::Value::Type::Real) &&
           stored.toDouble() == value;
}

// Whether a row read with its base quantity and rate at `at`, then the count of the rows
// following it that hold others, holds the base values b, and every row following it too.
bool Held(const std::vector<db::Value>& row, std::size_t at, const Base& b)
{
    return Holds(row[at], b.qty) && Holds(row[at + 1], b.rate) && row[at + 2].toInt() == 0;
}

} // namespace

lib::Result<int> ReprocessUnitCnv(const std::function<void(int, int)>& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const auto newId = std::int16_t(s.intNewId);
    int rewritten = 0;
    try {
        db::Transaction tr(cn);
        // Each row with the base quantity and rate it holds; an opening row and an adjustment
        // line with how many of the rows that follow them (their movements) hold others.
        const std::vector<std::vector<db::Value>> openings =
            cn.OpenRecordset(QStringLiteral("Select OpStkId, PrdId, UnitId, Qty, Rate, DocId, BasQty, BasRate, (Select "
                                            "count(*) from PrdEntDet e where e.SPId = OpStk.OpStkId and e.DocId = "
                                            "OpStk.DocId and e.SPDetId = 0 and (e.BasQty, e.BasRate) is not "
                                            "(OpStk.BasQty, OpStk.BasRate)) from OpStk where NewId = ? and OldId = ? and "
                                            "RefId = 1 order by SrNo"),
                             {s.intNewId, s.intOldId})
                .ReadAll();
        const std::vector<std::vector<db::Value>> lines =
            cn.OpenRecordset(
                  QStringLiteral("Select d.SPDetId, d.PrdId, d.UnitId, d.Qty, d.Rate, d.Qty1, d.SPId, d.SrNo, "
                                 "coalesce((Select m.EngnFrTrnId from MdlsDefM m where m.MdlFrTrnId = SP.SPId and "
                                 "m.MdlId in (2, 20) and m.EngnId = 2 order by m.MdlDefMId limit 1), 0), d.BasQty, "
                                 "d.BasRate from SP cross join SPDet d on d.SPId = SP.SPId where SP.NewId = ? and "
                                 "SP.OldId = ? order by SP.SPId, d.SPDetId"),
                  {s.intNewId, s.intOldId})
                .ReadAll();
        // The lines some of whose stock lines (of any stock link of its document) or movements
        // hold other base values than the line, each read in one pass over them.
        std::unordered_set<std::int64_t> followersDiffer;
        for (const char* sql :
             {"Select e.SPDetId from PrdEntDet e join SPDet d on d.SPDetId = e.SPDetId and d.SPId = e.SPId where "
              "e.SPDetId > 0 and (e.BasQty, e.BasRate) is not (d.BasQty, d.BasRate)",
              "Select d.SPDetId from SF2 t join MdlsDefM m on m.EngnFrTrnId = t.SF1Id join SPDet d on d.SPId = "
              "m.MdlFrTrnId and d.SrNo = t.SrNo and d.PrdId = t.PrdId where m.EngnId = 2 and m.MdlId in (2, 20) and "
              "(t.BasQty, t.BasRate) is not (d.BasQty, d.BasRate)"})
            for (auto rs = cn.OpenRecordset(QString::fromLatin1(sql)); !rs.EOF_(); rs.MoveNext())
                followersDiffer.insert(rs[0].toInt());
        const std::vector<std::vector<db::Value>> adjustments =
            cn.OpenRecordset(QStringLiteral("Select t.SF2Id, t.PrdId, t.UnitId, t.Qty, t.Rate, t.BasQty, t.BasRate, "
                                            "(Select count(*) from PrdEntDet e where e.SF2Id = t.SF2Id and e.SPId = 0 and "
                                            "(e.BasQty, e.BasRate) is not (t.BasQty, t.BasRate)) from SF1 cross join "
                                            "SF2 t on t.SF1Id = SF1.SF1Id where SF1.NewId = ? and SF1.OldId = ? and "
                                            "SF1.DocId in (") +
                                 QLatin1String(kStkAdjDocIds) + QStringLiteral(") order by t.SF2Id"),
                             {s.intNewId, s.intOldId})
                .ReadAll();
        const FirstUnits units(cn);
        const int total = int(openings.size() + lines.size() + adjustments.size());
        int done = 0;
        const auto tell = [&] {
            ++done;
            if (progress)
                progress(done, total);
        };

        // A row that already holds its values is left as it is: it is not written again, and
        // the kept tables' triggers do not run for it (a run after a few conversions changed
        // writes the rows of those products alone). A row that holds them with every row that
        // follows it is passed over without a statement.
        const auto update = [](const char* table, const char* rows) {
            return QStringLiteral("Update %1 set BasQty = ?, BasRate = ? where %2 and (BasQty is not ? or BasRate is not ?)")
                .arg(QLatin1String(table), QLatin1String(rows));
        };
        const QString opening = update("OpStk", "OpStkId = ?"),
                      openingMove = update("PrdEntDet", "SPId = ? and DocId = ? and SPDetId = 0"),
                      line = update("SPDet", "SPDetId = ?"),
                      lineStock = update("SF2", "SF1Id = ? and SrNo = ? and PrdId = ?"),
                      lineMove = update("PrdEntDet", "SPId = ? and SPDetId = ?"),
                      adjustment = update("SF2", "SF2Id = ?"),
                      adjustmentMove = update("PrdEntDet", "SF2Id = ? and SPId = 0");
        const auto values = [](const Base& b, db::Params keys) {
            db::Params p{b.qty, b.rate};
            p.insert(p.end(), keys.begin(), keys.end());
            p.insert(p.end(), {b.qty, b.rate});
            return p;
        };
        for (const std::vector<db::Value>& o : openings) {
            const Base b = units.ToBase(cn, newId, o[1], o[2], o[3].toDouble(), o[4].toDouble());
            ++rewritten;
            tell();
            if (Held(o, 6, b))
                continue;
            cn.Execute(opening, values(b, {o[0]}));
            cn.Execute(openingMove, values(b, {o[0], o[5]}));
        }
        for (const std::vector<db::Value>& l : lines) {
            // What the line moves: its quantity and free quantity.
            const Base b = units.ToBase(cn, newId, l[1], l[2], l[3].toDouble() + l[5].toDouble(), l[4].toDouble());
            ++rewritten;
            tell();
            if (Holds(l[9], b.qty) && Holds(l[10], b.rate) && !followersDiffer.count(l[0].toInt()))
                continue;
            cn.Execute(line, values(b, {l[0]}));
            if (l[8].toInt() > 0)
                cn.Execute(lineStock, values(b, {l[8], l[7], l[1]}));
            cn.Execute(lineMove, values(b, {l[6], l[0]}));
        }
        for (const std::vector<db::Value>& a : adjustments) {
            const Base b = units.ToBase(cn, newId, a[1], a[2], a[3].toDouble(), a[4].toDouble());
            ++rewritten;
            tell();
            if (Held(a, 5, b))
                continue;
            cn.Execute(adjustment, values(b, {a[0]}));
            cn.Execute(adjustmentMove, values(b, {a[0]}));
        }
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("(Reprocess Unit Conversion) ") + err.description +
                                         QLatin1Char(' ') + QString::number(err.number) + QLatin1Char(' ') + err.source,
                                     QStringLiteral("Information message"), ui::vbInformation);
        r.error = err;
        return r;
    }
    return rewritten;
}

} // namespace maintenance
