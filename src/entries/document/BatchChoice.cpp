#include "entries/document/BatchChoice.h"

#include "lib/DocIds.h"
#include "lib/AppState.h"
#include "lib/StockOnHand.h"
#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace entries {

namespace {

const QString kChoiceTitle = QStringLiteral("Message");

// Document types whose batch rows are issues of the document being edited.
using lib::doc::kOwnIssueDocIds;
// Document types of the inward lines that carry a batch's rates.
constexpr const char* kInwardDocIds = lib::doc::kBatchInWithOpeningDocIds;

// The godown and location filter of the batch rows.
QString PlaceFilter(db::Params& params, std::int16_t gdnId, std::int16_t locId)
{
    QString sql;
    if (gdnId > 0) {
        sql += QStringLiteral(" And PrdEntDet.GdnId = ?");
        params.push_back(gdnId);
    }
    if (locId > 0) {
        sql += QStringLiteral(" And PrdEntDet.LocId = ?");
        params.push_back(locId);
    }
    return sql;
}

// The column of the party's rate: its caption, whether it shows, and which rate it takes.
void DesignPartyRate(BatchListing& l)
{
    const int p = l.partyType;
    if (p == l.compType || p == 1) {
        l.partyRateCaption = QStringLiteral("Pur Rate");
        l.partyRateShown = false;
    } else if (p == 2) {
        l.partyRateCaption = QStringLiteral("Stockist Rate");
        l.partyRateShown = true;
    } else if (p == 3) {
        l.partyRateCaption = QStringLiteral("Retail Rate");
        l.partyRateShown = true;
    } else {
        l.partyRateCaption = QStringLiteral("MRP");
        l.partyRateShown = false;
    }
}

double PartyRate(const BatchListing& l, double basRate, double rate1, double rate2, double mrp)
{
    const int p = l.partyType;
    if (p == 0 || p == 4)
        return mrp;
    if (p == l.compType || p == 1)
        return basRate;
    if (p == 2)
        return rate1;
    if (p == 3)
        return rate2;
    return 0;
}

// The product's name, first unit and place label.
void ReadProduct(BatchListing& out, db::Connection& cn)
{
    auto rs = cn.OpenRecordset(QStringLiteral("Select PrdName, PrdUnit1Id from PrdMst where PrdId = ?"), {out.prdId});
    if (!rs.EOF_()) {
        out.prdName = rs[0].toString();
        out.unitId = std::int32_t(rs[1].toInt());
    }
    out.unitName = lib::GetScalarOrThrow(cn, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                         {out.unitId})
                       .toString();
    out.location = lib::GetScalarOrThrow(cn,
                                         QStringLiteral("Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = 1"),
                                         {out.prdId})
                       .toString();
    if (out.location.trimmed().isEmpty())
        out.location = QStringLiteral("Not defined");
}

// The product's batches, as a filter of PrdEntDet rows (one parameter: the product).
const QString kOfProduct = QStringLiteral(" PrdEntDet.PrdEntId In (Select PrdEntId from PrdEnt where PrdId = ?)");

// What the edited document took from each of the product's batches up to the day (none for a
// new document), in one read.
std::unordered_map<std::int32_t, double> ReadOwnIssues(const BatchQuery& q)
{
    std::unordered_map<std::int32_t, double> out;
    if (q.spId <= 0)
        return out;
    db::Params params{q.prdId};
    QString sql = QStringLiteral("Select PrdEntDet.PrdEntId, Sum(BasQty) from PrdEntDet where") + kOfProduct +
                  QStringLiteral(" And DocId In (") + QLatin1String(kOwnIssueDocIds) + QLatin1Char(')');
    sql += PlaceFilter(params, q.gdnId, q.locId);
    sql += QStringLiteral(" And DocDate < ? And SPId = ? group by PrdEntDet.PrdEntId");
    params.push_back(q.date.addDays(1));
    params.push_back(q.spId);
    for (auto rs = App::state().cnYear.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out[std::int32_t(rs[0].toInt())] = rs[1].toDouble();
    return out;
}

// Balance of one batch at the day, with what the edited document took from it (own) added back.
// known: the batch's quantities already read with the product's (none: read here).
double BatchBalance(const BatchQuery& q, std::int32_t prdEntId, const double* known, double own)
{
    lib::AppState& s = App::state();
    double balance =
        known ? *known : lib::BatchOnHandOrThrow(s.cnYear, q.newId, q.oldId, prdEntId, q.date, {q.gdnId, q.locId});
    if (q.unitId > 0)
        balance = lib::GetCnvQty(q.newId, q.prdId, 0, int(q.unitId), balance);
    return lib::R2(balance + own);
}

// The figures of a batch's inward line the list shows.
struct InwardRow {
    double basQty = 0, free = 0, basRate = 0, rate1 = 0, rate2 = 0, mrp = 0;
    int unitId = 0;
};

// Those of the document types (a list for SQL: "92,94") that the file holds rows of, as a
// subquery for "DocId In (...)". A walk of the index by batch and document type seeks each
// batch once per type listed, and a seek for a type the year never had costs as much as one
// that finds rows; the types held are found once per statement, one seek each on the index
// of the types.
QString HeldDocTypes(const char* ids)
{
    QString values;
    for (const QString& id : QString::fromLatin1(ids).split(QLatin1Char(','))) {
        values += values.isEmpty() ? QStringLiteral("(") : QStringLiteral(", (");
        values += id.trimmed() + QLatin1Char(')');
    }
    return QStringLiteral("Select Held.column1 from (values ") + values +
           QStringLiteral(") As Held where Exists (Select 1 from PrdEntDet As Moves where Moves.DocId = Held.column1)");
}

// Each batch's inward line up to the day, for all the product's batches in one read: the latest
// (of its last day, the highest Rate1, then Rate2, then the last stored) or the first (of its
// first day, the first stored). The day is found on the index alone, the rates only on its rows.
std::unordered_map<std::int32_t, InwardRow> ReadInwardLines(const BatchQuery& q)
{
    const bool first = q.ratesFrom == InwardLine::First;
    static const QString inward =
        QStringLiteral(" And PrdEntDet.DocId In (") + HeldDocTypes(kInwardDocIds) + QLatin1Char(')');
    db::Params params{q.prdId, q.newId, q.oldId};
    QString sql = QStringLiteral("Select PrdEntDet.PrdEntId, BasQty, Qty1, BasRate, Rate1, Rate2, MRPRate, UnitId from "
                                 "(Select PrdEntDet.PrdEntId As Id, ") +
                  QLatin1String(first ? "Min" : "Max") + QStringLiteral("(DocDate) As Day from PrdEntDet where") +
                  kOfProduct + QStringLiteral(" And NewId = ? And OldId = ?");
    sql += PlaceFilter(params, q.gdnId, q.locId);
    sql += inward + QStringLiteral(" And DocDate < ? group by PrdEntDet.PrdEntId) As L join PrdEntDet on "
                                   "PrdEntDet.PrdEntId = L.Id And PrdEntDet.DocDate = L.Day where PrdEntDet.NewId = ? "
                                   "And PrdEntDet.OldId = ?");
    params.push_back(q.date.addDays(1));
    params.push_back(q.newId);
    params.push_back(q.oldId);
    sql += PlaceFilter(params, q.gdnId, q.locId);
    sql += inward + (first ? QStringLiteral(" order by PrdEntDet.PrdEntId, PrdEntDet.PrdEntDetId")
                           : QStringLiteral(" order by PrdEntDet.PrdEntId, PrdEntDet.Rate1 Desc, PrdEntDet.Rate2 Desc, "
                                            "PrdEntDet.PrdEntDetId Desc"));
    std::unordered_map<std::int32_t, InwardRow> out;
    for (auto rs = App::state().cnYear.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out.try_emplace(std::int32_t(rs[0].toInt()),
                        InwardRow{rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble(),
                                  rs[5].toDouble(), rs[6].toDouble(), int(rs[7].toInt())});
    return out;
}

// The row's rates from its inward line (none: the batch has no inward line up to the day).
void TakeInwardLine(const BatchQuery& q, const BatchListing& listing, const InwardRow* in, BatchRow& row)
{
    if (!in) {
        row.freePct = QStringLiteral("0.00");
        return;
    }
    const double paid = in->basQty - in->free;
    row.freePct = paid <= 0 ? QStringLiteral("100") : lib::FmtAmt(in->free * 100.0 / paid, 2);
    row.purRateVal = lib::R2(in->basRate);
    row.purRate = lib::FmtAmt(row.purRateVal, 2);
    // The product's first unit as read with its name (0, unknown: found by the conversion).
    const auto perFirstUnit = [&](double rate) {
        return lib::GetCnvRate(q.newId, q.prdId, in->unitId, int(listing.unitId), 1, rate);
    };
    const double rate1 = perFirstUnit(in->rate1);
    row.retailRateVal = lib::R2(perFirstUnit(in->rate2));
    row.retailRate = lib::FmtAmt(row.retailRateVal, 2);
    row.mrp = lib::R2(perFirstUnit(in->mrp));
    row.partyRate = lib::R2(PartyRate(listing, in->basRate, rate1, row.retailRateVal, row.mrp));
}

lib::Refusal ChoiceBox(const QString& text, int icon, const QString& title = kChoiceTitle)
{
    return lib::Refuse(text, title, icon);
}

// The row of the caller's lines that holds the batch (0: none).
int RowHolding(const BatchLines& lines, std::int32_t prdEntId, int except = 0)
{
    for (int row = 1; row <= lines.RowCount(); ++row)
        if (row != except && lines.BatchIdAt(row) == prdEntId)
            return row;
    return 0;
}

// The batch onto the current row with the quantity given, unless another row holds it.
void TakeUnlessHeld(const BatchListing& listing, const BatchRow& batch, BatchLines& lines, double qty,
                    ChoiceOutcome& out)
{
    if (RowHolding(lines, batch.prdEntId, lines.CurrentRow()) > 0) {
        out.boxes.push_back(
            ChoiceBox(QStringLiteral("Product with same Batch No & expiry date already selected."), ui::vbInformation));
        out.close = false;
        return;
    }
    lines.Take(lines.CurrentRow(), listing, batch, qty);
}

} // namespace

int ExpMonths(const QDate& docDate, const QDate& expiry)
{
    return (expiry.year() - docDate.year()) * 12 + (expiry.month() - docDate.month());
}

BatchListing ListBatches(const BatchQuery& q, LineErrors& errors)
{
    lib::AppState& s = App::state();
    BatchListing out;
    out.prdId = q.prdId;
    out.partyType = lib::GetPartyType(s.cnMaster, q.actId);
    out.compType = lib::GetCompPartyType(s.cnSystem);
    DesignPartyRate(out);
    if (const auto err = lib::Attempt([&] { ReadProduct(out, s.cnMaster); }))
        errors.push_back(*err);

    struct Stored {
        std::int32_t id;
        QString batch;
        QString expiry;
    };
    std::vector<Stored> batches;
    if (const auto err = lib::Attempt([&] {
            for (auto rs = s.cnYear.OpenRecordset(
                     QStringLiteral("Select PrdEntId, RgEntNo, RgPgNo from PrdEnt where PrdId = ? order by PrdEntId"),
                     {q.prdId});
                 !rs.EOF_(); rs.MoveNext())
                batches.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
        }))
        errors.push_back(*err);

    // Every batch's quantities in one read; a failure leaves each batch to its own read.
    std::optional<std::unordered_map<std::int32_t, double>> qtys;
    if (!batches.empty() && lib::Attempt([&] {
            qtys = lib::BatchesOnHandOrThrow(s.cnYear, q.newId, q.oldId, q.prdId, q.date, {q.gdnId, q.locId});
        }))
        qtys.reset();
    // What the edited document took and the inward lines, each in one read: without the first no
    // balance is known and nothing is listed; without the second the batches are listed without
    // their rates.
    std::unordered_map<std::int32_t, double> own;
    std::optional<std::unordered_map<std::int32_t, InwardRow>> inward;
    if (!batches.empty()) {
        if (const auto err = lib::Attempt([&] { own = ReadOwnIssues(q); })) {
            errors.push_back(*err);
            batches.clear();
        } else if (const auto err = lib::Attempt([&] { inward = ReadInwardLines(q); })) {
            errors.push_back(*err);
        }
    }
    const double none = 0;
    for (const Stored& b : batches) {
        BatchRow row;
        row.prdEntId = b.id;
        row.batch = b.batch;
        row.expiry = db::Value(b.expiry).toDate();
        row.expiryText = row.expiry.isValid() ? lib::DayMonYearText(row.expiry) : b.expiry;
        if (const auto err = lib::Attempt([&] {
                const double* known = nullptr;
                if (qtys) {
                    const auto it = qtys->find(b.id);
                    known = it == qtys->end() ? &none : &it->second;
                }
                const auto taken = own.find(b.id);
                row.balance = BatchBalance(q, b.id, known, taken == own.end() ? 0 : taken->second);
            })) {
            errors.push_back(*err);
            continue;
        }
        if (row.balance <= 0)
            continue;
        if (inward) {
            const auto line = inward->find(b.id);
            TakeInwardLine(q, out, line == inward->end() ? nullptr : &line->second, row);
        }
        if (q.docDate.isValid() && row.expiry.isValid() && ExpMonths(q.docDate, row.expiry) > 0)
            out.avlQty += row.balance;
        out.rows.push_back(row);
    }
    // The earliest expiry first, batches without a date after the dated ones.
    if (q.byExpiry)
        std::stable_sort(out.rows.begin(), out.rows.end(), [](const BatchRow& a, const BatchRow& b) {
            if (a.expiry.isValid() != b.expiry.isValid())
                return a.expiry.isValid();
            return a.expiry.isValid() && a.expiry < b.expiry;
        });
    out.avlQty = lib::R2(out.avlQty);
    return out;
}

ChoiceOutcome ChooseBatch(const BatchListing& listing, const BatchRow& batch, BatchLines& lines, int docId)
{
    ChoiceOutcome out;
    if (batch.expiry.isValid()) {
        const int months = ExpMonths(lines.DocDate(), batch.expiry);
        if (months < 0) {
            out.boxes.push_back(ChoiceBox(QStringLiteral("This Product is expird."), ui::vbCritical));
            lines.Drop(true);
            return out;
        }
        if (months == 0)
            out.boxes.push_back(ChoiceBox(QStringLiteral("This product is expiring this month"), ui::vbInformation));
        else if (months <= 3)
            out.boxes.push_back(ChoiceBox(QStringLiteral("This product is expiring in next %1 month").arg(months),
                                    ui::vbInformation));
    }
    TakeUnlessHeld(listing, batch, lines, docId == lib::doc::kChallan ? batch.balance : 0, out);
    return out;
}

ChoiceOutcome TakeWholeBatch(const BatchListing& listing, const BatchRow& batch, BatchLines& lines)
{
    ChoiceOutcome out;
    TakeUnlessHeld(listing, batch, lines, batch.balance, out);
    return out;
}

ChoiceOutcome SpreadQty(const BatchListing& listing, double typedQty, BatchLines& lines)
{
    ChoiceOutcome out;
    const QDate docDate = lines.DocDate();
    double q = std::nearbyint(typedQty);
    int target = lines.CurrentRow();
    for (const BatchRow& b : listing.rows) {
        if (q <= 0)
            break;
        if (b.expiry.isValid() && ExpMonths(docDate, b.expiry) < 0)
            continue;
        const double take = q <= b.balance ? q : b.balance;
        if (const int held = RowHolding(lines, b.prdEntId)) {
            lines.SetQty(held, take);
            if (held == target)
                ++target;
        } else {
            if (target != lines.CurrentRow())
                lines.InsertRow(target);
            lines.Take(target, listing, b, take);
            ++target;
        }
        q = std::nearbyint(q - b.balance);
    }
    if (q > 0)
        out.boxes.push_back(ChoiceBox(QStringLiteral("Qty avalable for sale are ") + lib::NumText(typedQty - q),
                                ui::vbInformation, QStringLiteral("Information Message")));
    return out;
}

std::optional<lib::Refusal> CapQty(const BatchListing& listing, double& typed)
{
    if (typed <= listing.avlQty)
        return std::nullopt;
    typed = listing.avlQty;
    return ChoiceBox(QStringLiteral("Total quantity of product ") + listing.prdName + QStringLiteral(" available for sale is ") +
                   lib::NumText(listing.avlQty) + QLatin1Char('.'),
               ui::vbInformation, QStringLiteral("Information Message"));
}

} // namespace entries
