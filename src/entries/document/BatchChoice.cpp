#include "entries/document/BatchChoice.h"

#include "lib/DocIds.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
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

// Balance of one batch at the day, with what the edited document took from it added back.
// known: the batch's quantities already read with the product's (none: read here).
double BatchBalance(const BatchQuery& q, std::int32_t prdEntId, const lib::BatchQtys* known = nullptr)
{
    lib::AppState& s = App::state();
    double balance = known ? known->balance()
                           : lib::GetBatchQtysOrThrow(s.cnYear, q.newId, q.oldId, prdEntId, q.date, q.gdnId, q.locId,
                                                      QStringLiteral("Cl"))
                                 .balance();
    if (q.unitId > 0)
        balance = lib::GetCnvQty(q.newId, q.prdId, 0, int(q.unitId), balance);
    if (q.spId > 0) {
        db::Params params{prdEntId};
        QString sql = QStringLiteral("Select Sum(BasQty) from PrdEntDet where DocId In (") +
                      QLatin1String(kOwnIssueDocIds) + QStringLiteral(") And PrdEntId = ?");
        sql += PlaceFilter(params, q.gdnId, q.locId);
        sql += QStringLiteral(" And DocDate < ? And SPId = ?");
        params.push_back(q.date.addDays(1));
        params.push_back(q.spId);
        balance += lib::GetScalarOrThrow(s.cnYear, sql, params).toDouble();
    }
    return lib::R2(balance);
}

// The rates of the batch's latest inward line.
void ReadInwardLine(const BatchQuery& q, BatchListing& listing, BatchRow& row)
{
    lib::AppState& s = App::state();
    db::Params params{q.newId, q.oldId};
    QString sql = QStringLiteral("Select BasQty, Qty1, BasRate, Rate1, Rate2, MRPRate, UnitId from PrdEntDet where "
                                 "NewId = ? And OldId = ?");
    sql += PlaceFilter(params, q.gdnId, q.locId);
    sql += QStringLiteral(" And PrdEntId = ? And DocId In (") + QLatin1String(kInwardDocIds) +
           QStringLiteral(") And DocDate < ? Order by DocDate Desc, Rate1 Desc, Rate2 Desc limit 1");
    params.push_back(row.prdEntId);
    params.push_back(q.date.addDays(1));
    auto rs = s.cnYear.OpenRecordset(sql, params);
    if (rs.EOF_()) {
        row.freePct = QStringLiteral("0.00");
        return;
    }
    const double basQty = rs[0].toDouble();
    const double free = rs[1].toDouble();
    const double paid = basQty - free;
    row.freePct = paid <= 0 ? QStringLiteral("100") : lib::FmtAmt(free * 100.0 / paid, 2);
    row.purRateVal = lib::R2(rs[2].toDouble());
    row.purRate = lib::FmtAmt(row.purRateVal, 2);
    const int lineUnit = int(rs[6].toInt());
    const auto perFirstUnit = [&](double rate) { return lib::GetCnvRate(q.newId, q.prdId, lineUnit, 0, 1, rate); };
    const double rate1 = perFirstUnit(rs[3].toDouble());
    row.retailRateVal = lib::R2(perFirstUnit(rs[4].toDouble()));
    row.retailRate = lib::FmtAmt(row.retailRateVal, 2);
    row.mrp = lib::R2(perFirstUnit(rs[5].toDouble()));
    row.partyRate = lib::R2(PartyRate(listing, rs[2].toDouble(), rate1, row.retailRateVal, row.mrp));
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
    std::optional<std::unordered_map<std::int32_t, lib::BatchQtys>> qtys;
    if (!batches.empty() && lib::Attempt([&] {
            qtys = lib::GetProductBatchQtysOrThrow(s.cnYear, q.newId, q.oldId, q.prdId, q.date, q.gdnId, q.locId,
                                                   QStringLiteral("Cl"));
        }))
        qtys.reset();
    const lib::BatchQtys none;
    for (const Stored& b : batches) {
        BatchRow row;
        row.prdEntId = b.id;
        row.batch = b.batch;
        row.expiry = db::Value(b.expiry).toDate();
        row.expiryText = row.expiry.isValid() ? row.expiry.toString(QStringLiteral("dd/MMM/yyyy")) : b.expiry;
        bool listed = false;
        if (const auto err = lib::Attempt([&] {
                const lib::BatchQtys* known = nullptr;
                if (qtys) {
                    const auto it = qtys->find(b.id);
                    known = it == qtys->end() ? &none : &it->second;
                }
                row.balance = BatchBalance(q, b.id, known);
                if (row.balance <= 0)
                    return;
                listed = true;
                ReadInwardLine(q, out, row);
            }))
            errors.push_back(*err);
        if (!listed)
            continue;
        if (q.docDate.isValid() && row.expiry.isValid() && ExpMonths(q.docDate, row.expiry) > 0)
            out.avlQty += row.balance;
        out.rows.push_back(row);
    }
    // The earliest expiry first, batches without a date after the dated ones.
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
    if (RowHolding(lines, batch.prdEntId, lines.CurrentRow()) > 0) {
        out.boxes.push_back(
            ChoiceBox(QStringLiteral("Product with same Batch No & expiry date already selected."), ui::vbInformation));
        out.close = false;
        return out;
    }
    lines.Take(lines.CurrentRow(), listing, batch, docId == lib::doc::kChallan ? batch.balance : 0);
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
