/*
 * Writes the opening stock lines of one godown and cost centre, with their batches, movements and
 * the year's opening value, in one save. SaveOpStk first runs CheckLines on the input alone, then
 * hands a single function holding the writes to RunCompanySave. There a line with a product gets
 * its base quantity, then its OpStk row, then its batch, then a movement carrying the ids of both.
 * StoredRows finds the stored row that a line without one of its own takes over, and must be told
 * of each row written. Removed lines go first, and the stock value is summed last from the rows as
 * stored.
 */
#include "entries/openstock/OpeningStock.h"
#include "entries/document/LaterIssues.h"
#include "entries/document/TradeDocWriter.h"

#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace entries {

namespace {

constexpr int kOpStkDoc = lib::doc::kOpeningStock;

// Starts from the boxes shared by bills, with Database as the refusal's reason, and replaces three
// fields; the rest stay as BillSaveBoxes sets them.
lib::SaveErrorBoxes OpStkErrorBoxes()
{
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(OpStkRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time.");
    b.busyNamesId = false;
    b.endedText = QStringLiteral("\nData not saved, try saving later on");
    return b;
}

// Builds a refusal that also names the control to return to: "CboGdn" and "CboCost" for the two
// choices, "FG" for a fault in a line.
lib::Refusal Validation(OpStkRefused why, const QString& text, const char* focus)
{
    return lib::Refuse(why, text, QStringLiteral("Validation Message")).Focusing(focus);
}

// Goes through db::Value so that typed and stored expiries are read by the same conversion. Text
// that is no date gives an invalid QDate, which CheckLines relies on to refuse the line.
QDate ExpiryDay(const QString& expiry)
{
    return db::Value(expiry.trimmed()).toDate();
}

// Two lines that would be one stored row: the same product, batch, expiry day and MRP.
bool SameRow(const OpStkLine& a, const OpStkLine& b)
{
    // The MRP is compared exactly, so two lines that differ only in MRP are two rows. Two empty
    // expiries give two invalid dates, which compare equal, so lines without an expiry can be
    // twins as well.
    return a.prdId == b.prdId && a.batch.trimmed().compare(b.batch.trimmed(), Qt::CaseInsensitive) == 0 &&
           ExpiryDay(a.expiry) == ExpiryDay(b.expiry) && a.expiry.trimmed().isEmpty() == b.expiry.trimmed().isEmpty() &&
           a.mrp == b.mrp;
}

// Returns the first fault found, going down the lines in order, or nullopt when the lines may be
// saved. Later steps count on it: a line with a product has a batch, an expiry that is empty or
// readable, amounts in range and no twin.
std::optional<lib::Refusal> CheckLines(const OpStkSaveInput& in)
{
    if (in.gdnId <= 0)
        return Validation(OpStkRefused::NoGodown, QStringLiteral("Select Godown of the product."), "CboGdn");
    if (in.costId <= 0)
        return Validation(OpStkRefused::NoCostCentre, QStringLiteral("Select cost enter."), "CboCost");
    // Twins share a product: each line is held against the earlier lines of its product only.
    std::unordered_map<std::int32_t, std::vector<std::size_t>> earlier;
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const OpStkLine& l = in.lines[i];
        // A line without a product is skipped but still counted, so the line numbers in the
        // messages are positions in in.lines plus one.
        if (l.prdId <= 0)
            continue;
        // The batch is part of what identifies a stored row in StoredRows::Match, so a blank one
        // is refused before the expiry is looked at.
        if (l.batch.trimmed().isEmpty())
            return Validation(OpStkRefused::NoBatch,
                              QStringLiteral("Please enter Batch No. for Product - ") + l.prdName.trimmed() +
                                  QStringLiteral(" (line ") + QString::number(i + 1) + QLatin1Char(')'),
                              "FG");
        // An empty expiry is allowed; only text that cannot be read as a date is refused. It
        // shares the reason NoBatch with a missing batch, so a caller can tell the two apart by
        // the text only.
        if (!l.expiry.trimmed().isEmpty() && !ExpiryDay(l.expiry).isValid())
            return Validation(OpStkRefused::NoBatch,
                              QStringLiteral("Please enter correct Expiry Date for Product - ") + l.prdName.trimmed() +
                                  QStringLiteral(" (line ") + QString::number(i + 1) + QLatin1Char(')'),
                              "FG");
        // Each value by the caption of its column in the grid.
        const std::pair<double, const char*> values[] = {
            {l.qty, "Qty"}, {l.freeQty, "Free Qty"}, {l.rate, "Rate"}, {l.rate1, "Stockist Rate"},
            {l.rate2, "Retailer Rate"}, {l.mrp, "MRP"}, {l.taxRate, "Tax Rate"}, {l.taxVal, "Tax Val"},
            {l.value(), "Value"}};
        // The last entry is the product of quantity and rate: both factors can be in range while
        // their product is not.
        for (const auto& [v, caption] : values)
            if (!lib::InAmountRange(v))
                return Validation(OpStkRefused::Beyond,
                                  ui::LineColumnText(int(i) + 1, QLatin1String(caption)) + QString::number(v, 'g', 15) +
                                      QStringLiteral(" of product ") + l.prdName.trimmed() + QLatin1Char(' ') +
                                      lib::BeyondRangeText(),
                                  "FG");
        std::vector<std::size_t>& same = earlier[l.prdId];
        for (const std::size_t j : same) {
            // Twins cannot both be kept: the first would be written and recorded in StoredRows,
            // and the second, if it had no row of its own, would match that row and overwrite it.
            if (SameRow(in.lines[j], l))
                return Validation(OpStkRefused::TwinLines,
                                  QStringLiteral("Lines ") + QString::number(j + 1) + QStringLiteral(" and ") +
                                      QString::number(i + 1) +
                                      QStringLiteral(" have the same product, batch, expiry date and MRP: ") +
                                      l.prdName.trimmed() + QLatin1Char(' ') + l.batch.trimmed(),
                                  "FG");
        }
        same.push_back(i);
    }
    return std::nullopt;
}

// Reports a broken expectation as a DbError, the same type InsertOpeningMove promises its callers,
// so it leaves the save by the route of a failed statement. The error number is 0 because no
// statement failed.
[[noreturn]] void Fail(const QString& text)
{
    throw db::DbError(0, text, 0, QStringLiteral("SaveOpStk"));
}

// The stored rows a line without one of its own may take over: the opening rows (DocId 99,
// RefId 1) of the company and year in the save's godown, cost centre and location, read once
// a product for the save (a save of many lines would otherwise read them again for each
// line) and kept true as the save writes rows.
class StoredRows {
public:
    StoredRows(db::Connection& cn, const lib::AppState& s, std::int32_t gdnId, std::int32_t costId)
        : cn_(cn), s_(s), gdnId_(gdnId), costId_(costId)
    {
    }

    // The row the line takes over: same product, batch (trimmed, any case), expiry day and
    // MRP, the first by OpStkId; 0 when none.
    std::int64_t Match(const OpStkLine& l)
    {
        // Brought to the form that Key gives the stored batch, so the loop can compare plain
        // strings.
        const QString batch = l.batch.trimmed().toUpper();
        const QString expiry = l.expiry.trimmed();
        for (const Row& r : Product(l.prdId)) {
            // A row whose batch or MRP is Null never matches, not even a line with MRP 0.
            if (!r.batch || *r.batch != batch || r.mrp.isNull() || r.mrp.toDouble() != l.mrp)
                continue;
            const QString stored = r.expiry.trimmed();
            // A line without an expiry takes only a row without one. Otherwise the days are
            // compared and not the texts; the line's day is valid after CheckLines, so a stored
            // expiry that is empty or unreadable cannot equal it.
            if (expiry.isEmpty() ? stored.isEmpty() : ExpiryDay(stored) == ExpiryDay(expiry))
                return r.id;
        }
        return 0;
    }

    // The row `id` now holds the line (in this godown, cost centre and location), its batch
    // as written.
    void Wrote(std::int64_t id, const OpStkLine& l, const QString& batch)
    {
        // Takes the row out of the list it was kept in, since a rewrite may change its product,
        // batch, expiry or MRP. If row 5 moves from product 12 to 30, a later line of product 12
        // must no longer find it. The erase relies on owners_ and products_ naming the same rows.
        if (const auto was = owners_.find(id); was != owners_.end()) {
            std::vector<Row>& rows = products_[was->second];
            rows.erase(std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; }));
            owners_.erase(was);
        }
        const auto kept = products_.find(l.prdId);
        // Nothing is lost by returning here: the caller has already written the row, so the first
        // Product call for this product reads it with the rest.
        if (kept == products_.end())
            return;   // read from the file when first asked
        std::vector<Row>& rows = kept->second;
        // Inserts before the first larger id to keep the order by OpStkId that Match depends on:
        // row 7 goes between 5 and 9.
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id > id; });
        rows.insert(at, Row{id, Key(db::Value(batch)), db::Value(l.mrp), l.expiry.trimmed()});
        owners_[id] = l.prdId;
    }

private:
    // The columns that Match compares, with the batch already in its comparing form so it is
    // converted once per row and not for each line.
    struct Row {
        std::int64_t id = 0;
        std::optional<QString> batch;   // Trim(Ucase(PrdExt1)); none for Null
        db::Value mrp;                  // Rate3
        QString expiry;                 // PrdExt2
    };

    // The batch as the database's Trim(Ucase(...)) gives it: upper-cased, blanks off both ends.
    static std::optional<QString> Key(const db::Value& stored)
    {
        // Null stays apart from an empty batch, so that Match can pass over it.
        if (stored.isNull())
            return std::nullopt;
        QString key = stored.toString().toUpper();
        // Strips the space character only, where trimmed() would take tabs and line breaks too.
        qsizetype from = 0, to = key.size();
        while (from < to && key[from] == QLatin1Char(' '))
            ++from;
        while (to > from && key[to - 1] == QLatin1Char(' '))
            --to;
        return key.mid(from, to - from);
    }

    // Reads the product's rows on the first request and afterwards returns the kept list. The
    // reference stays good while other products are added, as an unordered_map does not move its
    // elements.
    std::vector<Row>& Product(std::int32_t prdId)
    {
        // The empty list made here also marks the product as read, so a product with no stored
        // rows is queried once and not for each of its lines.
        const auto [it, added] = products_.try_emplace(prdId);
        if (added) {
            auto rs = cn_.OpenRecordset(QStringLiteral("Select OpStkId, PrdExt1, Rate3, PrdExt2 from OpStk where NewId = ? "
                                                       "And OldId = ? And DocId = ? And RefId = 1 And GdnId = ? And "
                                                       "CostId = ? And LocId = ? And PrdId = ? Order By OpStkId"),
                                        {s_.intNewId, s_.intOldId, kOpStkDoc, gdnId_, costId_, s_.intLocId, prdId});
            for (; !rs.EOF_(); rs.MoveNext()) {
                it->second.push_back({rs[0].toInt(), Key(rs[1]), rs[2], rs[3].toString()});
                // Lets Wrote find the list holding a row from its id alone.
                owners_[rs[0].toInt()] = prdId;
            }
        }
        return it->second;
    }

    // Both are references, so the connection and the state must outlive this object; SaveOpStk
    // makes it inside the function that does the writes.
    db::Connection& cn_;
    const lib::AppState& s_;
    std::int32_t gdnId_, costId_;
    std::unordered_map<std::int32_t, std::vector<Row>> products_;   // in OpStkId order
    std::unordered_map<std::int64_t, std::int32_t> owners_;         // a kept row -> its product
};

// A line's quantity and rate in the product's first unit, stored as BasQty and BasRate beside the
// figures as entered.
struct BaseQty {
    double qty = 0;
    double rate = 0;
};

// The product's first unit, read once a save.
using FirstUnits = std::map<std::int32_t, std::int64_t>;

// Looks the first unit up once per product through firstUnits, then converts quantity and rate
// separately. A line already in that unit keeps its figures untouched and needs no conversion
// call.
BaseQty ToBaseUnit(db::Connection& cn, const lib::AppState& s, const OpStkLine& l, FirstUnits& firstUnits)
{
    auto known = firstUnits.find(l.prdId);
    if (known == firstUnits.end())
        known = firstUnits
                    .emplace(l.prdId, lib::GetScalarOrThrow(cn, QStringLiteral("Select PrdUnit1Id from Mst.PrdMst "
                                                                               "where PrdId = ?"),
                                                            {l.prdId})
                                          .toInt())
                    .first;
    const std::int64_t first = known->second;
    // Without a first unit there is nothing to convert to, so the whole save stops here.
    if (first <= 0)
        Fail(QStringLiteral("The product ") + l.prdName.trimmed() + QStringLiteral(" has no first unit."));
    if (l.unitId == first)
        return {l.qty, l.rate};
    return {lib::GetCnvQtyInSave(cn, s.intNewId, l.prdId, l.unitId, int(first), l.qty),
            lib::GetCnvRateInSave(cn, s.intNewId, l.prdId, l.unitId, int(first), 1, l.rate)};
}

// Wraps the key lookup so that a key of zero or less is never used: elsewhere in the save 0 means
// that there is no row or movement.
std::int64_t NextId(db::Connection& cn, const QString& sql)
{
    const std::int64_t id = lib::GetNextIdOrThrow(cn, sql);
    if (id <= 0)
        Fail(QStringLiteral("No next id: ") + sql);
    return id;
}

// Writes the row's columns that a shown or new line sets; a matched row keeps its free
// quantity, remark and spare columns.
void WriteRow(db::Connection& cn, const lib::AppState& s, const OpStkSaveInput& in, const OpStkLine& l, int srNo,
              std::int64_t id, const BaseQty& base, bool matched)
{
    // The values are bound by position, so their order must follow the question marks in the
    // statement below. RefId is a literal there and has no value here. A tax type of 0 or less is
    // stored as empty text and not as 0.
    db::Params p{s.intNewId, s.intOldId, in.gdnId, s.intLocId, kOpStkDoc, srNo, l.prdId,
                 matched ? l.batch.trimmed() : l.batch, l.expiry.trimmed(), l.qty, l.unitId, l.rate, base.qty,
                 base.rate, l.taxType > 0 ? QString::number(l.taxType) : QString(), l.taxRate, l.taxVal, in.costId,
                 s.intUserId, l.rate1, l.rate2, l.mrp};
    QString sql = QStringLiteral("Update OpStk set NewId = ?, OldId = ?, GdnId = ?, LocId = ?, DocId = ?, SrNo = ?, "
                                 "PrdId = ?, PrdExt1 = ?, PrdExt2 = ?, Qty = ?, UnitId = ?, Rate = ?, BasQty = ?, "
                                 "BasRate = ?, TaxType = ?, TaxRate = ?, TaxVal = ?, RefId = 1, CostId = ?, UserId = ?, "
                                 "Rate1 = ?, Rate2 = ?, Rate3 = ?");
    // The free quantity of a matched line is not written at all. For a line shown from its own
    // row, Qty1 takes the grid's value and the spare columns are cleared.
    if (!matched) {
        sql += QStringLiteral(", PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', Rmk = '', Rate4 = 0, Rate5 = 0, Qty1 = ?");
        p.push_back(l.freeQty);
    }
    sql += QStringLiteral(" where OpStkId = ?");
    p.push_back(id);
    // Exactly one row must change. If the row was deleted meanwhile, the count is 0 and the save
    // fails, so no movement is written for a row that does not exist.
    if (cn.Execute(sql, p) != 1)
        Fail(QStringLiteral("The opening stock row ") + QString::number(id) + QStringLiteral(" is no longer there."));
}

// A new row, whole.
void InsertRow(db::Connection& cn, const lib::AppState& s, const OpStkSaveInput& in, const OpStkLine& l, int srNo,
               std::int64_t id, const BaseQty& base)
{
    // RefId 1 is a literal between TaxVal and the four empty texts, so the values pass straight
    // from the tax value to the cost centre. StoredRows looks for that same RefId and DocId.
    cn.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, PrdExt1, "
                              "PrdExt2, Qty, UnitId, Rate, BasQty, BasRate, TaxType, TaxRate, TaxVal, RefId, PrdExt3, "
                              "PrdExt4, PrdExt5, Rmk, CostId, UserId, Rate1, Rate2, Rate3, Rate4, Rate5, Qty1) values "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '', '', '', '', ?, ?, ?, ?, ?, "
                              "0, 0, ?)"),
               {id, s.intNewId, s.intOldId, in.gdnId, s.intLocId, kOpStkDoc, srNo, l.prdId, l.batch, l.expiry.trimmed(),
                l.qty, l.unitId, l.rate, base.qty, base.rate,
                l.taxType > 0 ? QString::number(l.taxType) : QString(), l.taxRate, l.taxVal, in.costId, s.intUserId,
                l.rate1, l.rate2, l.mrp, l.freeQty});
}

// The opening movement of a new row.
void InsertMove(db::Connection& cn, const lib::AppState& s, const OpStkSaveInput& in, const OpStkLine& l,
                std::int64_t moveId, std::int64_t opStkId, std::int32_t prdEntId, const BaseQty& base)
{
    // SPId carries the OpStkId, which is how WriteMove and the removal of a line find this
    // movement again. It is dated the first day of the year, and the free quantity is not passed
    // on to it.
    cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                              "SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, "
                              "Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext, ExumRate, SalRate) values (?, "
                              "?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, '', 0, 0)"),
               {moveId, prdEntId, s.intNewId, s.intOldId, in.gdnId, s.intLocId, kOpStkDoc, opStkId, s.dtYrFrDt, l.qty,
                l.unitId, l.rate, base.qty, base.rate, l.rate1, l.rate2, l.mrp, in.costId, s.intUserId});
}

// The line's one opening movement: the one it came with, else the row's own, rewritten; any
// other opening movement of the row goes. The row's movements are read once.
void WriteMove(db::Connection& cn, const lib::AppState& s, const OpStkSaveInput& in, const OpStkLine& l,
               std::int64_t opStkId, std::int32_t prdEntId, const BaseQty& base)
{
    std::int64_t moveId = 0;
    std::vector<std::int64_t> own;   // the row's movements of this company and year, in key order
    {
        // The second column is the company and year condition itself, so one read gives all
        // movements of the row and tells which belong to this year. Its two values come first in
        // the list because its question marks do.
        auto rs = cn.OpenRecordset(QStringLiteral("Select PrdEntDetId, NewId = ? And OldId = ? from PrdEntDet where "
                                                  "DocId = ? And SPId = ? order by PrdEntDetId"),
                                   {s.intNewId, s.intOldId, kOpStkDoc, opStkId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const std::int64_t id = rs[0].toInt();
            // The id the line came with counts only if it is among this row's movements; a stale
            // id falls through to the choices below.
            if (l.moveId > 0 && id == l.moveId)
                moveId = id;
            if (rs[1].toInt() != 0)
                own.push_back(id);
        }
    }
    // With movements 20 and 24 and no usable id on the line, 20 is kept and rewritten and 24 is
    // deleted below.
    if (moveId <= 0 && !own.empty())
        moveId = own.front();
    // Inserts only the key, company and year; the update at the end fills in the rest, so a new
    // and a kept movement end with the same columns set.
    if (moveId <= 0) {
        moveId = NextId(cn, QStringLiteral("Select Max(PrdEntDetId) from PrdEntDet"));
        cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, NewId, OldId) values (?, ?, ?)"),
                   {moveId, s.intNewId, s.intOldId});
    }
    for (const std::int64_t other : own)
        if (other != moveId)
            cn.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {other});
    cn.Execute(QStringLiteral("Update PrdEntDet set PrdEntId = ?, GdnId = ?, LocId = ?, DocId = ?, SPId = ?, SPDetId = 0, "
                              "SF1Id = 0, SF2Id = 0, DocDate = ?, DocPref = '', DocNo = 0, PrdQty = ?, UnitId = ?, "
                              "PrdRate = ?, BasQty = ?, BasRate = ?, Qty1 = 0, Qty2 = 0, Qty3 = 0, Rate1 = ?, Rate2 = ?, "
                              "MRPRate = ?, CostId = ?, UserId = ?, Ext = '', ExumRate = 0, SalRate = 0 where "
                              "PrdEntDetId = ?"),
               {prdEntId, in.gdnId, s.intLocId, kOpStkDoc, opStkId, s.dtYrFrDt, l.qty, l.unitId, l.rate, base.qty,
                base.rate, l.rate1, l.rate2, l.mrp, in.costId, s.intUserId, moveId});
}

// The year's opening stock value in the settings file.
void WriteStockValue(db::Connection& cn, const lib::AppState& s)
{
    // Sums over every godown and cost centre of the year, not just the one being saved, so it has
    // to run after the rows are written. Coalesce gives 0 when no row is left.
    const double value = lib::GetScalarOrThrow(cn, QStringLiteral("Select Coalesce(Sum(Qty * Rate), 0) from OpStk "
                                                                  "where NewId = ? And OldId = ?"),
                                               {s.intNewId, s.intOldId})
                             .toDouble();
    std::int64_t id = lib::GetScalarOrThrow(cn, QStringLiteral("Select Min(StkSetId) from Stg.StkSet where NewId = ? "
                                                               "And OldId = ?"),
                                            {s.intNewId, s.intOldId})
                          .toInt();
    // No settings row for this company and year yet: add a bare one for the update below to fill.
    if (id <= 0) {
        id = NextId(cn, QStringLiteral("Select Max(StkSetId) from Stg.StkSet"));
        cn.Execute(QStringLiteral("Insert into Stg.StkSet (StkSetId, NewId, OldId) values (?, ?, ?)"),
                   {id, s.intNewId, s.intOldId});
    }
    cn.Execute(QStringLiteral("Update Stg.StkSet set OpStkValBS = ?, OpStkVal = 0, ClStkVal = 0 where StkSetId = ?"),
               {value, id});
}

} // namespace

// InsertMove takes only the godown and cost centre from the save input, so an input with just
// those two set is enough. The key is read afresh on each call.
void InsertOpeningMove(db::Connection& cn, const OpStkLine& l, std::int32_t gdnId, std::int32_t costId,
                       std::int64_t opStkId, std::int32_t prdEntId, double basQty, double basRate)
{
    OpStkSaveInput in;
    in.gdnId = gdnId;
    in.costId = costId;
    InsertMove(cn, App::state(), in, l, NextId(cn, QStringLiteral("Select Max(PrdEntDetId) from PrdEntDet")), opStkId,
               prdEntId, BaseQty{basQty, basRate});
}

const std::vector<OpStkTaxType>& OpStkTaxTypes()
{
    // The names must stay in upper case, because OpStkTaxCode compares them with the typed text in
    // upper case. No entry has number 5, so OpStkTaxName(5) is empty.
    static const std::vector<OpStkTaxType> types{{"VATE", 1}, {"CST", 2}, {"LST", 3}, {"RST", 4}, {"VATI", 6}};
    return types;
}

int OpStkTaxCode(const QString& typed)
{
    const QString up = typed.toUpper();
    // "VAT" is accepted as a second spelling of "VATE": "vat" gives 1, which OpStkTaxName turns
    // back into "VATE". Blanks are not stripped, so " vat" gives 0.
    if (up == QLatin1String("VAT"))
        return 1;
    for (const OpStkTaxType& t : OpStkTaxTypes())
        if (up == QLatin1String(t.name))
            return t.id;
    return 0;
}

QString OpStkTaxName(int id)
{
    for (const OpStkTaxType& t : OpStkTaxTypes())
        if (t.id == id)
            return QString::fromLatin1(t.name);
    return QString();
}

// Returns one id for each input line, in the same order, or the refusal from the checks, from the
// writes or from the run itself.
lib::Result<std::vector<std::int64_t>> SaveOpStk(const OpStkSaveInput& in)
{
    if (auto refused = CheckLines(in))
        return *refused;
    const lib::AppState& s = App::state();
    std::vector<std::int64_t> ids;
    lib::CompanySaveRun run;
    // WriteStockValue writes to Stg.StkSet, so the run needs the settings file as well as the
    // year's.
    run.files.settings = true;
    run.boxes = OpStkErrorBoxes();
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Compared before the first write, while the digest still describes the lines as others
        // left them. An empty mark skips the comparison.
        if (!in.mark.isEmpty() && OpStkMark(cn, in.gdnId, in.costId) != in.mark)
            return lib::Refuse(OpStkRefused::Changed, QString::fromLatin1(kDocChangedText), QString(),
                               ui::vbExclamation)
                .Focusing("FG");
        // A line without a product keeps its 0, so ids[i] still belongs to in.lines[i].
        ids.assign(in.lines.size(), 0);
        StoredRows stored(cn, s, in.gdnId, in.costId);
        // A save that only adds rows raises the stock of its batches and lowers none: it
        // removes no row, rewrites no row of its own and takes over no stored row (no line
        // matches one before the writes, and a line cannot match a row an earlier line adds,
        // twins being refused). Only a save that may lower a batch reads what the year's
        // opening rows counted of each batch, before any is changed, to check it after.
        bool mayLower = !in.removed.empty();
        // With removed lines this loop does not run at all, so StoredRows reads nothing before the
        // deletes below and cannot offer a deleted row to a line.
        for (std::size_t i = 0; i < in.lines.size() && !mayLower; ++i) {
            const OpStkLine& l = in.lines[i];
            mayLower = l.prdId > 0 && (l.opStkId > 0 || stored.Match(l) > 0);
        }
        std::optional<LaterIssuesGuard> guard;
        if (mayLower)
            guard.emplace(cn, LaterIssuesGuard::AllOfType, kOpStkDoc, 0);
        // The affected counts are not checked, so removing a row that is already gone is no error.
        // The movement is also deleted by its own id, which covers an entry that has no row id.
        for (const OpStkRemoved& r : in.removed) {
            if (r.opStkId > 0) {
                cn.Execute(QStringLiteral("Delete from OpStk where OpStkId = ? And NewId = ? And OldId = ?"),
                           {r.opStkId, s.intNewId, s.intOldId});
                cn.Execute(QStringLiteral("Delete from PrdEntDet where DocId = ? And SPId = ? And NewId = ? And "
                                          "OldId = ?"),
                           {kOpStkDoc, r.opStkId, s.intNewId, s.intOldId});
            }
            if (r.moveId > 0)
                cn.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ? And DocId = ?"),
                           {r.moveId, kOpStkDoc});
        }
        // New keys are Max + 1, read once: the save holds the write lock from its first statement.
        std::int64_t lastRow = 0, lastMove = 0;
        FirstUnits firstUnits;
        lib::BatchBook batches(cn, s.intNewId);
        for (std::size_t i = 0; i < in.lines.size(); ++i) {
            const OpStkLine& l = in.lines[i];
            if (l.prdId <= 0)
                continue;
            const BaseQty base = ToBaseUnit(cn, s, l, firstUnits);
            std::int64_t id = l.opStkId;
            // Match is asked only when the line has no row of its own. If it returns 57, id is 57
            // and matched is true; if it returns 0, id stays 0 and the line becomes a new row. A
            // line with its own row has both flags false.
            const bool matched = id <= 0 && (id = stored.Match(l)) > 0;
            const bool isNew = id <= 0;
            if (isNew) {
                // The first new row reads the key and later ones count on from it: 41 from the
                // file, then 42 and 43 without another query. The serial number is the line's
                // position, so skipped lines leave gaps.
                id = lastRow = lastRow > 0 ? lastRow + 1 : NextId(cn, QStringLiteral("Select Max(OpStkId) from OpStk"));
                InsertRow(cn, s, in, l, int(i + 1), id, base);
            } else {
                WriteRow(cn, s, in, l, int(i + 1), id, base, matched);
            }
            // Comes after the row is written, because Wrote may leave the product to be read from
            // the file later.
            stored.Wrote(id, l, matched ? l.batch.trimmed() : l.batch);
            // Has to precede the movement, which stores the batch's PrdEntId.
            const lib::MadeBatch batch = batches.Make({l.prdId, l.batch, l.expiry});
            if (isNew) {
                lastMove = lastMove > 0 ? lastMove + 1 : NextId(cn, QStringLiteral("Select Max(PrdEntDetId) from PrdEntDet"));
                InsertMove(cn, s, in, l, lastMove, id, batch.prdEntId, base);
            } else {
                WriteMove(cn, s, in, l, id, batch.prdEntId, base);
                lastMove = 0;   // a movement may have been added: read the key again
            }
            ids[i] = id;
        }
        WriteStockValue(cn, s);
        cn.Execute(QStringLiteral("Update OpStk set CostId = 1 where CostId = 0"));
        // Runs only if the guard was set up, and after the rows and movements have reached their
        // final state. The reason is replaced by this save's own code for batches.
        if (auto refused = guard ? guard->Check(cn, LaterIssuesGuard::Edit) : std::nullopt) {
            refused->reason = int(OpStkRefused::Batches);
            return refused->Focusing("FG");
        }
        return std::nullopt;
    };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return ids;
}

} // namespace entries
