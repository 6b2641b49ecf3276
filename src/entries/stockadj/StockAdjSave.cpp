/*
 * Checks, writes and deletes stock adjustments as company saves. SaveStockAdj runs CheckStockAdj
 * before any transaction, then hands SaveRun to lib::RunCompanySave; SaveRun settles the number,
 * builds the rows, writes them and, for a shortage with batches, measures the balances again
 * afterwards. The order matters: the year-end balances must be read before the write, and the
 * cover check must see the written rows. Refusals of the shared writer are translated into
 * StockAdjRefused reasons, so callers deal with one set of codes.
 */
#include "entries/stockadj/StockAdjSave.h"

#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/StockOnHand.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace entries::stockadj {

namespace {

// Rounds to two decimals, halves away from zero: 2.346 becomes 234.6, then 235, then 2.35.
double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The same texts serve save, delete and the checks that run ahead of the save, so a database
// failure looks alike wherever it arises. The reason is kept as an int because the refusal type is
// shared with other documents.
lib::SaveErrorBoxes ErrorBoxes()
{
    lib::SaveErrorBoxes b;
    b.busyText = QStringLiteral("Someone else on network is working on same data. Please save after some time. Id:\r\n");
    b.busyTitle = QStringLiteral("Message");
    b.busyIcon = ui::vbInformation;
    b.errorTail = QStringLiteral("\r\rPlease save after some time.");
    b.errorTitle = QStringLiteral("Informative message");
    b.errorIcon = ui::vbExclamation;
    b.reason = int(StockAdjRefused::Database);
    return b;
}

// The rows of the document, its batches found or made inside the save.
TradeDoc Rows(db::Connection& cn, const StockAdjDoc& doc, const StockAdjType& type, std::int32_t docNo)
{
    lib::AppState& s = App::state();
    const StockAdjHeader& h = doc.header;
    TradeDoc rows;
    rows.kind = StockAdjKind();
    // The number comes in separately because doc.header.docNo may have been replaced by a free
    // one; using the header's own would store the wrong number.
    rows.stamp = DocStamp::Current(doc.docId, h.docDate, h.docPref, docNo, h.gdnId, h.costId);
    rows.sf1 = SF1Row{};
    int srNo = 0;
    for (const StockAdjLine& l : doc.lines) {
        const auto baseUnit = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?"), {l.prdId})
                .toInt());
        // Quantity and rate stay as typed when the line is already in the base unit. Otherwise
        // both are converted, each with its own call, since a larger quantity in a smaller unit
        // goes with a smaller rate.
        double basQty = l.qty, basRate = l.rate;
        if (l.unitId != baseUnit) {
            basQty = lib::GetCnvQtyInSave(cn, s.intNewId, l.prdId, l.unitId, baseUnit, l.qty);
            basRate = lib::GetCnvRateInSave(cn, s.intNewId, l.prdId, l.unitId, baseUnit, 1, l.rate);
        }
        TradeDocLine line;
        // Lines are numbered from 1 in the order of the document; loading sorts by this number, so
        // the order survives a save.
        line.sf2.srNo = ++srNo;
        line.sf2.prdId = l.prdId;
        line.sf2.qty = l.qty;
        line.sf2.unitId = l.unitId;
        line.sf2.rate = l.rate;
        line.sf2.basQty = Round2(basQty);
        line.sf2.basRate = Round2(basRate);
        if (type.batches) {
            PrdEntDetRow b;
            // The movement row needs a batch id, so the batch is found or made here, before
            // anything of the document is written. It is identified by product, batch number and
            // trimmed expiry text.
            b.prdEntId = lib::MakeBatch(cn, s.intNewId, {l.prdId, l.batchNo, l.expiry.trimmed()}).prdEntId;
            b.prdQty = l.qty;
            b.unitId = l.unitId;
            // A shortage carries no rate in its movement, yet basRate below still holds the line's
            // converted rate.
            b.prdRate = type.shortage ? 0.0 : l.rate;
            b.basQty = line.sf2.basQty;
            b.basRate = line.sf2.basRate;
            if (!type.shortage) {
                // The window takes no MRP, stockist or retail rate: the excess brings the batch in
                // at the rates it already has at the date, so a bill after it is offered them.
                const auto rate = [&](lib::BatchRateField which) {
                    return lib::R2(lib::GetBatchRateOrThrow(std::int16_t(s.intNewId), std::int16_t(s.intOldId),
                                                            b.prdEntId, h.docDate, std::int16_t(l.unitId),
                                                            std::int16_t(h.gdnId), std::int16_t(s.intLocId), which));
                };
                b.mrpRate = rate(lib::kBatchMRPRate);
                b.rate1 = rate(lib::kBatchRate1);
                b.rate2 = rate(lib::kBatchRate2);
            }
            line.batch = b;
        }
        rows.lines.push_back(std::move(line));
    }
    return rows;
}

// Balances are sums of doubles and can miss 0 by a trace. Only a balance below minus this value
// counts as negative: -0.00000001 passes, -0.01 does not.
constexpr double kQtyEpsilon = 0.0000001;

// The balances of a shortage's batches in its godown at the end of `date`, every batch read
// in one statement (one without rows: 0).
std::map<std::int32_t, double> BatchBalances(db::Connection& cn, const TradeDoc& rows, std::int32_t gdnId,
                                             const QDate& date)
{
    lib::AppState& s = App::state();
    std::map<std::int32_t, double> out;
    // Several lines on one batch collapse into one entry, so the batch is judged by its whole
    // balance and not line by line.
    for (const TradeDocLine& l : rows.lines)
        if (l.batch)
            out.emplace(l.batch->prdEntId, 0.0);
    if (out.empty())
        return out;
    std::vector<std::int32_t> ids;
    ids.reserve(out.size());
    for (const auto& [prdEntId, balance] : out)
        ids.push_back(prdEntId);
    // Only batches with rows come back here; the others keep the 0.0 entered above.
    for (const auto& [prdEntId, balance] :
         lib::BatchesOnHandOrThrow(cn, s.intNewId, s.intOldId, ids, date,
                                   {std::int16_t(gdnId), std::int16_t(s.intLocId)}))
        out[prdEntId] = balance;
    return out;
}

// Called once before the write and, when needed, once after it. Both calls use the same rows, so
// the two maps hold the same batches and can be compared.
std::map<std::int32_t, double> YearEndBalances(db::Connection& cn, const TradeDoc& rows, std::int32_t gdnId)
{
    return BatchBalances(cn, rows, gdnId, App::state().dtYrToDt);
}

// A shortage's batches, its own rows written: none below 0 at the document date, and none
// left below 0 at the year's end that the save lowered there (a later issue may have counted
// on the stock). `before`: the year-end balances read before the writes.
bool ShortageCovered(db::Connection& cn, const TradeDoc& rows, const StockAdjHeader& h,
                     const std::map<std::int32_t, double>& before)
{
    // The document's own movements are already in these balances, so the quantity taken must not
    // be subtracted again.
    const std::map<std::int32_t, double> atDate = BatchBalances(cn, rows, h.gdnId, h.docDate);
    for (const auto& [prdEntId, balance] : atDate)
        if (balance < -kQtyEpsilon)
            return false;
    // With no movement dated after the document's day, the year's end holds the same balances.
    const bool later =
        h.docDate > App::state().dtYrToDt ||
        lib::GetScalarOrThrow(cn, QStringLiteral("Select ") + lib::MovesFromSql(), {lib::stock::DayAfter(h.docDate)})
                .toInt() != 0;
    // A batch already short is not held against this document unless it gets worse. From -5 to -5
    // passes, from -5 to -8 is refused, from 2 to -1 is refused. Without later movements the map
    // is atDate, which has passed the stricter test above.
    for (const auto& [prdEntId, yearEnd] : later ? YearEndBalances(cn, rows, h.gdnId) : atDate) {
        const auto old = before.find(prdEntId);
        if (yearEnd < -kQtyEpsilon && (old == before.end() || yearEnd < old->second - kQtyEpsilon))
            return false;
    }
    return true;
}

// Runs inside the transaction on its connection. An empty optional means written; a refusal
// returned after the write has to undo it, which is left to the company save around it.
std::optional<lib::Refusal> SaveRun(db::Connection& cn, const StockAdjDoc& doc, const StockAdjType& type,
                                    SavedStockAdj& saved)
{
    lib::AppState& s = App::state();
    // Set afresh at the start of the run. An edited document keeps its id and number; only one
    // without an id asks for a free number.
    saved = SavedStockAdj{doc.sf1Id, doc.header.docNo};
    if (doc.sf1Id <= 0)
        saved.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, doc.docId, doc.header.docPref, doc.header.docNo,
                                StockAdjSeries());
    const TradeDoc rows = Rows(cn, doc, type, saved.docNo);
    const bool shortage = type.batches && type.shortage;
    // Must stand before WriteTradeDoc: read later, it would already contain this document's new
    // rows and nothing would appear lowered. When rewriting a shortage it still includes the old
    // rows, so saving the same quantity again leaves the balance unchanged.
    const std::map<std::int32_t, double> before =
        shortage ? YearEndBalances(cn, rows, doc.header.gdnId) : std::map<std::int32_t, double>{};
    TradeDocKeys keys;
    keys.sf1Id = doc.sf1Id;
    keys.mark = doc.mark;
    // An excess whose batches no longer cover their issues is refused by the writer.
    if (auto refused = WriteTradeDoc(cn, rows, keys)) {
        if (refused->is(LaterIssuesRefused::BatchShort)) {
            refused->reason = int(StockAdjRefused::NegativeStock);
            return refused->Focusing("FG");
        }
        // Any other refusal of the writer is reported as the document being deleted or changed
        // meanwhile, with the writer's own text kept.
        refused->reason = int(StockAdjRefused::Deleted);
        return refused;
    }
    // A new document's id arrives in keys through the write, so it can be taken only now.
    saved.sf1Id = keys.sf1Id;
    if (shortage && !ShortageCovered(cn, rows, doc.header, before))
        return lib::Refuse(StockAdjRefused::Balance, QStringLiteral("Product Quantity is more than balance quantity"),
                           QStringLiteral("Message"), ui::vbCritical)
            .Focusing("FG");
    return std::nullopt;
}

} // namespace

// Stops at the first fault, and its order decides which message the user sees. badLine is optional
// and is touched only when one particular line is at fault, so the caller should preset it to a
// value such as -1.
lib::Result<> CheckStockAdj(const StockAdjDoc& doc, int* badLine)
{
    if (doc.lines.empty())
        return lib::Refuse(StockAdjRefused::NoLines, QStringLiteral("Please select at least one product."),
                           QStringLiteral("Validation message"))
            .Focusing("FG");
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].qty <= 0) {
            if (badLine)
                *badLine = int(i);
            return lib::Refuse(StockAdjRefused::ZeroQty, QStringLiteral("Quantity can not be zero."),
                               QStringLiteral("Validation Message"))
                .Focusing("FG");
        }
    if (doc.header.gdnId <= 0)
        return lib::Refuse(StockAdjRefused::NoGodown, QStringLiteral("Select Godown of the product."),
                           QStringLiteral("Validation Message"))
            .Focusing("CboGdn");
    if (doc.header.costId <= 0)
        return lib::Refuse(StockAdjRefused::NoCost, QStringLiteral("Select cost enter."),
                           QStringLiteral("Validation Message"))
            .Focusing("CboCost");
    // Every line's unit must be among its product's units, because the conversion to the base unit
    // relies on it. The index handed out counts from 0, in document order.
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const StockAdjLine& l = doc.lines[i];
        bool own = false;
        for (const ProductUnit& u : ProductUnits(l.prdId))
            own = own || u.unitId == l.unitId;
        if (!own) {
            if (badLine)
                *badLine = int(i);
            lib::Refusal r = UnitNotFound(l.unitName).Focusing("FG");
            r.reason = int(StockAdjRefused::UnitNotProducts);
            return r;
        }
    }
    return {};
}

// An id of 0 or less means a new document. The result carries the id and number actually stored,
// and the number can differ from the one in doc.
lib::Result<SavedStockAdj> SaveStockAdj(const StockAdjDoc& doc)
{
    const StockAdjType* type = StockAdjTypeOf(doc.docId);
    if (!type)
        return lib::Refuse(StockAdjRefused::Database, QStringLiteral("Not a stock adjustment."), QString());
    // The checks read the master database outside the company save, so their exceptions are turned
    // into the same refusal here instead of escaping to the caller.
    try {
        if (auto checked = CheckStockAdj(doc); !checked)
            return checked.refusal();
    } catch (const std::exception& e) {
        return lib::SaveErrorRefusal(e, ErrorBoxes(), doc.sf1Id);
    }
    SavedStockAdj saved;
    lib::CompanySaveRun run;
    // saved is captured by reference and filled during the run; it may be used only after
    // RunCompanySave has returned without a refusal.
    run.writes = [&](db::Connection& cn) { return SaveRun(cn, doc, *type, saved); };
    run.boxes = ErrorBoxes();
    // Evaluated when asked for, not now: it gives the id known at that moment, which is 0 for a
    // new document until the writer has assigned one.
    run.busyId = [&] { return std::int64_t(saved.sf1Id); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return saved;
}

// Asking to delete an unknown type or an id of 0 or less succeeds without touching the database,
// as does a document already gone.
lib::Result<> DeleteStockAdj(int docId, std::int32_t sf1Id, const QByteArray& mark)
{
    const StockAdjType* type = StockAdjTypeOf(docId);
    if (!type || sf1Id <= 0)
        return {};
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Only a document of this type; one deleted meanwhile deletes nothing.
        if (!lib::RecExistsOrThrow(cn, QStringLiteral("Select SF1Id from SF1 where SF1Id = ? And DocId = ?"),
                                   {sf1Id, docId}))
            return std::nullopt;
        TradeDocKeys keys;
        keys.sf1Id = sf1Id;
        keys.mark = mark;
        // A changed document and one whose stock is needed later both come back as refusals; the
        // test on DocumentChanged tells them apart for the caller.
        auto refused = DeleteTradeDoc(cn, StockAdjKind(), docId, keys);
        if (refused)
            refused->reason =
                int(refused->is(WriteRefused::DocumentChanged) ? StockAdjRefused::Deleted : StockAdjRefused::InUse);
        return refused;
    };
    run.boxes = ErrorBoxes();
    run.busyId = [&] { return std::int64_t(sf1Id); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

} // namespace entries::stockadj
