#include "entries/document/BatchChoice.h"

#include "lib/DocIds.h"
#include "lib/AppState.h"
#include "lib/StockOnHand.h"
#include "lib/StockSums.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <array>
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

// The party's rate among the line's rates (rate1 worked out only for the type that takes it).
double PartyRate(const BatchListing& l, double basRate, const auto& rate1, double rate2, double mrp)
{
    const int p = l.partyType;
    if (p == 0 || p == 4)
        return mrp;
    if (p == l.compType || p == 1)
        return basRate;
    if (p == 2)
        return rate1();
    if (p == 3)
        return rate2;
    return 0;
}

// The product's name, first unit and place label, and the party's type, in one read (the
// party's type read on its own when that read fails).
void ReadProduct(BatchListing& out, std::int32_t actId, LineErrors& errors)
{
    db::Connection& cn = App::state().cnMaster;
    std::optional<int> partyType;
    if (const auto err = lib::Attempt([&] {
            auto rs = cn.OpenRecordset(
                QStringLiteral(
                    "Select (Select MWLL from ActDet where ActId = ?), PrdName, PrdUnit1Id, (Select "
                    "UnitSName from UnitMst where UnitId = ifnull(PrdMst.PrdUnit1Id, 0)), (Select PrdFldVal "
                    "from PrdDetFld where PrdId = PrdMst.PrdId And PrdFldId = 1) from PrdMst where PrdId = ?"),
                {actId, out.prdId});
            if (!rs.EOF_()) {
                partyType = lib::PartyTypeOf(rs[0].toString());
                out.prdName = rs[1].toString();
                out.unitId = std::int32_t(rs[2].toInt());
                out.unitName = rs[3].toString();
                out.location = rs[4].toString();
                return;
            }
            out.unitName = lib::GetScalarOrThrow(cn, QStringLiteral("Select UnitSName from UnitMst where UnitId = 0"))
                               .toString();
            out.location = lib::GetScalarOrThrow(
                               cn, QStringLiteral("Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = 1"),
                               {out.prdId})
                               .toString();
        }))
        errors.push_back(*err);
    out.partyType = partyType ? *partyType : lib::GetPartyType(cn, actId);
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
        out[std::int32_t(rs.FieldInt(0))] = rs.FieldDouble(1);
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
    return QStringLiteral("Select Held.column1 from (values ") + lib::DocIdValues(QLatin1String(ids)) +
           QStringLiteral(") As Held where Exists (Select 1 from PrdEntDet As Moves where Moves.DocId = Held.column1)");
}

// The line's BasQty, Qty1, BasRate, Rate1, Rate2, MRPRate and UnitId, from column `at` on of
// the current row of a statement that has them.
InwardRow InwardOfRow(const db::Recordset& rs, int at = 1)
{
    return {rs.FieldDouble(at),     rs.FieldDouble(at + 1), rs.FieldDouble(at + 2), rs.FieldDouble(at + 3),
            rs.FieldDouble(at + 4), rs.FieldDouble(at + 5), int(rs.FieldInt(at + 6))};
}

// The inward lines the year keeps for each batch and place (BatchInward): of each batch the
// first of its places' lines in the list's order. None when the year keeps none, or when a
// latest line kept is dated from the day after on (which line came before it the movements
// tell); a first line so dated means the place had none before.
std::optional<std::unordered_map<std::int32_t, InwardRow>> KeptInwardLines(const BatchQuery& q)
{
    db::Connection& cn = App::state().cnYear;
    if (!lib::KeepsBatchInward(cn))
        return std::nullopt;
    const bool first = q.ratesFrom == InwardLine::First;
    db::Params params{q.date.addDays(1), q.prdId, q.newId, q.oldId};
    QString sql = QStringLiteral("Select BatchInward.PrdEntId, BasQty, Qty1, BasRate, Rate1, Rate2, MRPRate, UnitId, "
                                 "PrdEntDet.DocDate < ? from BatchInward join PrdEntDet on PrdEntDet.PrdEntDetId = "
                                 "BatchInward.") +
                  QLatin1String(first ? "FirstId" : "LastId") +
                  QStringLiteral(" where BatchInward.PrdEntId In (Select PrdEntId from PrdEnt where PrdId = ?) And "
                                 "BatchInward.NewId = ? And BatchInward.OldId = ?");
    sql += PlaceFilter(params, q.gdnId, q.locId).replace(QStringLiteral("PrdEntDet."), QStringLiteral("BatchInward."));
    sql += first ? QStringLiteral(" order by BatchInward.PrdEntId, PrdEntDet.DocDate, PrdEntDet.PrdEntDetId")
                 : QStringLiteral(" order by BatchInward.PrdEntId, PrdEntDet.DocDate Desc, PrdEntDet.Rate1 Desc, "
                                  "PrdEntDet.Rate2 Desc, PrdEntDet.PrdEntDetId Desc");
    std::unordered_map<std::int32_t, InwardRow> out;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        if (rs.FieldInt(8) == 0) {
            if (!first)
                return std::nullopt;
            continue;
        }
        out.try_emplace(std::int32_t(rs.FieldInt(0)), InwardOfRow(rs));
    }
    return out;
}

// Each batch's inward line up to the day read from the movements, for all the product's
// batches in one read.
std::unordered_map<std::int32_t, InwardRow> MovementInwardLines(const BatchQuery& q)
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
        out.try_emplace(std::int32_t(rs.FieldInt(0)), InwardOfRow(rs));
    return out;
}

// Each batch's inward line up to the day, for all the product's batches in one read: the latest
// (of its last day, the highest Rate1, then Rate2, then the last stored) or the first (of its
// first day, the first stored). Those the year keeps when they tell; else the day is found on
// the index alone, the rates only on its rows.
std::unordered_map<std::int32_t, InwardRow> ReadInwardLines(const BatchQuery& q)
{
    if (auto kept = KeptInwardLines(q))
        return std::move(*kept);
    return MovementInwardLines(q);
}


// The row's rates from its inward line (none: the batch has no inward line up to the day).
void TakeInwardLine(const BatchQuery& q, const BatchListing& listing, const InwardRow* in, BatchRow& row)
{
    if (!in) {
        row.line = BatchRow::Line::None;
        return;
    }
    row.line = BatchRow::Line::Found;
    const double paid = in->basQty - in->free;
    row.allFree = paid <= 0;
    row.freePctVal = row.allFree ? 100 : in->free * 100.0 / paid;
    row.purRateVal = lib::R2(in->basRate);
    // A rate per the product's first unit as read with its name (0, unknown: found by the
    // conversion), to the paisa; a rate of that unit is only rounded.
    const bool firstUnit = std::int16_t(in->unitId) == std::int16_t(listing.unitId);
    const auto perFirstUnit = [&](double rate) {
        return lib::R2(firstUnit ? rate : lib::GetCnvRate(q.newId, q.prdId, in->unitId, int(listing.unitId), 1, rate));
    };
    row.retailRateVal = perFirstUnit(in->rate2);
    row.mrp = perFirstUnit(in->mrp);
    row.partyRate = PartyRate(
        listing, row.purRateVal, [&] { return perFirstUnit(in->rate1); }, row.retailRateVal, row.mrp);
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

// Calendar months from one month to another, each given by its year and month.
int MonthsFrom(int fromYear, int fromMonth, int year, int month)
{
    return (year - fromYear) * 12 + (month - fromMonth);
}

} // namespace

QString BatchRow::FreePct() const
{
    switch (line) {
    case Line::NotRead: return QString();
    case Line::None: return QStringLiteral("0.00");
    case Line::Found: break;
    }
    return allFree ? QStringLiteral("100") : lib::FmtAmt(freePctVal, 2);
}

QString BatchRow::PurRate() const
{
    return line == Line::Found ? lib::FmtAmt(purRateVal, 2) : QString();
}

QString BatchRow::RetailRate() const
{
    return line == Line::Found ? lib::FmtAmt(retailRateVal, 2) : QString();
}

int ExpMonths(const QDate& docDate, const QDate& expiry)
{
    int docYear = 0, docMonth = 0, year = 0, month = 0;
    docDate.getDate(&docYear, &docMonth, nullptr);
    expiry.getDate(&year, &month, nullptr);
    return MonthsFrom(docYear, docMonth, year, month);
}

namespace {

// A batch of the product as stored, with what the reads found of it.
struct StoredBatch {
    std::int32_t id = 0;
    QString batch;
    QString expiry;
    std::optional<double> qty;        // base units at the day (none: read on its own)
    std::optional<InwardRow> line;    // its inward line up to the day (none: without rates)
};

// The product's batches with their balances and inward lines in one read, where the year's
// kept rows tell them for one place at the day: a godown and a location named, the running
// balances and inward lines kept, and no movement nor opening row dated after the day (so that
// every inward line kept is dated up to the day). False: they do not tell, and nothing is read.
bool ReadKeptBatches(const BatchQuery& q, std::vector<StoredBatch>& batches)
{
    db::Connection& cn = App::state().cnYear;
    if (q.gdnId <= 0 || q.locId <= 0 || !lib::KeepsBatchBal(cn) || !lib::KeepsBatchInward(cn))
        return false;
    const bool first = q.ratesFrom == InwardLine::First;
    // [first]. Without a movement dated after the day, else no row (and the reads of their own
    // list the product; one without batches costs a read more). The test is a table of one row
    // or none, read first: made once for the statement, where a test in the where clause would
    // be looked at again on every batch. The rows come in no order: sorted here, which costs
    // less than the statement's sort.
    static const std::array<QString, 2> kSql = [] {
        std::array<QString, 2> texts;
        for (const bool firstLine : {false, true})
            texts[firstLine] =
                QStringLiteral("Select e.PrdEntId, e.RgEntNo, e.RgPgNo, b.Qty, d.PrdEntDetId, "
                               "d.BasQty, d.Qty1, d.BasRate, d.Rate1, d.Rate2, d.MRPRate, d.UnitId from (Select 1 "
                               "Where Not ") +
                lib::MovesOrOpeningFromSql() +
                QStringLiteral(") As Unmoved Cross Join PrdEnt e left join BatchBal b on b.PrdEntId = e.PrdEntId And "
                               "b.NewId = ? And b.OldId = ? And b.GdnId = ? And b.LocId = ? left join BatchInward k on "
                               "k.PrdEntId = e.PrdEntId And k.NewId = ? And k.OldId = ? And k.GdnId = ? And k.LocId = ? "
                               "left join PrdEntDet d on d.PrdEntDetId = k.") +
                QLatin1String(firstLine ? "FirstId" : "LastId") + QStringLiteral(" where e.PrdId = ?");
        return texts;
    }();
    const QString& sql = kSql[first];
    const db::Params params{lib::stock::DayAfter(q.date), q.newId, q.oldId, q.gdnId, q.locId, q.newId, q.oldId,
                            q.gdnId, q.locId, q.prdId};
    // Room for a product's usual batches at once, rather than grown row by row.
    constexpr std::size_t kUsualBatches = 256;
    batches.reserve(kUsualBatches);
    static const QString kNoText;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        // The running balance (none: 0); the line: none when the batch has none kept (Null). A
        // product's batches mostly share expiries: the text of the batch before is shared.
        const QString& lastExpiry = batches.empty() ? kNoText : batches.back().expiry;
        batches.push_back({std::int32_t(rs.FieldInt(0)), rs.FieldText(1), rs.FieldText(2, lastExpiry), rs.FieldDouble(3),
                           rs.FieldIsNull(4) ? std::nullopt : std::optional<InwardRow>(InwardOfRow(rs, 5))});
    }
    if (batches.empty())
        return false;
    // Mostly the batch numbers follow the order the batches were stored in.
    const auto byId = [](const StoredBatch& a, const StoredBatch& b) { return a.id < b.id; };
    if (!std::is_sorted(batches.begin(), batches.end(), byId))
        std::sort(batches.begin(), batches.end(), byId);
    return true;
}

// The batches with their balances and inward lines: in one read where the year's kept rows
// tell them, else by reads of their own: the batches, every batch's quantities at once (a
// failure leaves each batch to its own read), the inward lines (a failure lists the batches
// without their rates). And what the edited document took, in one read: without it no balance
// is known and nothing is listed. True when the inward lines were read.
bool ReadListed(const BatchQuery& q, std::vector<StoredBatch>& batches, std::unordered_map<std::int32_t, double>& own,
                LineErrors& errors)
{
    lib::AppState& s = App::state();
    bool joined = false;
    if (lib::Attempt([&] { joined = ReadKeptBatches(q, batches); })) {
        // Its failure is told by the reads below.
        batches.clear();
        joined = false;
    }
    if (!joined) {
        if (const auto err = lib::Attempt([&] {
                for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select PrdEntId, RgEntNo, RgPgNo from PrdEnt "
                                                                     "where PrdId = ? order by PrdEntId"),
                                                      {q.prdId});
                     !rs.EOF_(); rs.MoveNext())
                    batches.push_back({std::int32_t(rs.FieldInt(0)), rs.FieldText(1),
                                       rs.FieldText(2, batches.empty() ? QString() : batches.back().expiry),
                                       std::nullopt, std::nullopt});
            }))
            errors.push_back(*err);
        std::optional<std::unordered_map<std::int32_t, double>> qtys;
        if (!batches.empty() && !lib::Attempt([&] {
                qtys = lib::BatchesOnHandOrThrow(s.cnYear, q.newId, q.oldId, q.prdId, q.date, {q.gdnId, q.locId});
            }))
            for (StoredBatch& b : batches) {
                const auto it = qtys->find(b.id);
                b.qty = it == qtys->end() ? 0.0 : it->second;
            }
    }
    if (batches.empty())
        return false;
    if (const auto err = lib::Attempt([&] { own = ReadOwnIssues(q); })) {
        errors.push_back(*err);
        batches.clear();
        return false;
    }
    if (joined)
        return true;
    std::unordered_map<std::int32_t, InwardRow> inward;
    if (const auto err = lib::Attempt([&] { inward = ReadInwardLines(q); })) {
        errors.push_back(*err);
        return false;
    }
    for (StoredBatch& b : batches)
        if (const auto it = inward.find(b.id); it != inward.end())
            b.line = it->second;
    return true;
}

// An expiry as the list shows it: its date (invalid: none) and text, with the year and month
// of the date, read from the text stored.
struct ListedExpiry {
    QString stored;
    QDate date;
    QString text;
    int year = 0, month = 0;
};

ListedExpiry ReadExpiry(const QString& stored)
{
    ListedExpiry out{stored, {}, {}, 0, 0};
    // Mostly "dd/Mon/yyyy", its parts read at once; else the date of the text, as read.
    int year = 0, month = 0, day = 0;
    bool asWritten = false;
    if (db::DayMonthNameYearParts(stored, year, month, day, &asWritten))
        out.date = QDate(year, month, day);
    if (!out.date.isValid()) {
        asWritten = false;
        out.date = db::Value(stored).toDate();
        out.date.getDate(&year, &month, &day);
    }
    // Mostly stored as the list writes it: that text itself.
    out.text = !out.date.isValid() || asWritten ? stored
               : year < 1 || year > 9999        ? lib::DayMonYearText(out.date)
                                                : lib::DayMonYearText(year, month, day, stored);
    out.year = year;
    out.month = month;
    return out;
}

} // namespace

std::unordered_map<std::int32_t, double> TakenByLines(const BatchLines* lines, std::int16_t gdnId)
{
    std::unordered_map<std::int32_t, double> out;
    if (!lines)
        return out;
    for (int row = 1; row <= lines->RowCount(); ++row)
        if (row != lines->CurrentRow())
            if (const std::int32_t id = lines->BatchIdAt(row); id > 0)
                out[id] += lines->TakenAt(row, gdnId);
    return out;
}

BatchListing ListBatches(const BatchQuery& q, LineErrors& errors, const BatchLines* lines)
{
    lib::AppState& s = App::state();
    BatchListing out;
    out.prdId = q.prdId;
    ReadProduct(out, q.actId, errors);
    out.compType = lib::GetCompPartyType(s.cnSystem);
    DesignPartyRate(out);

    std::vector<StoredBatch> batches;
    std::unordered_map<std::int32_t, double> own;
    const bool ratesRead = ReadListed(q, batches, own, errors);
    // What the stored document took comes back; what its lines take now goes.
    for (const auto& [id, qty] : TakenByLines(lines, q.gdnId))
        own[id] -= qty;
    int docYear = 0, docMonth = 0;
    q.docDate.getDate(&docYear, &docMonth, nullptr);
    out.rows.reserve(batches.size());
    std::optional<ListedExpiry> expiry;   // of the batch before
    for (StoredBatch& b : batches) {
        BatchRow row;
        row.prdEntId = b.id;
        row.batch = std::move(b.batch);
        if (const auto err = lib::Attempt([&] {
                const auto back = own.find(b.id);
                row.balance = BatchBalance(q, b.id, b.qty ? &*b.qty : nullptr, back == own.end() ? 0 : back->second);
            })) {
            errors.push_back(*err);
            continue;
        }
        if (row.balance <= 0)
            continue;
        // A product's batches mostly share expiries: a text as the batch before's is read once.
        if (!expiry || expiry->stored != b.expiry)
            expiry = ReadExpiry(b.expiry);
        row.expiry = expiry->date;
        row.expiryText = expiry->text;
        if (ratesRead)
            TakeInwardLine(q, out, b.line ? &*b.line : nullptr, row);
        // ExpMonths from the document's date, its month worked out once.
        if (q.docDate.isValid() && row.expiry.isValid() &&
            MonthsFrom(docYear, docMonth, expiry->year, expiry->month) > 0)
            out.avlQty += row.balance;
        out.rows.push_back(std::move(row));
    }
    // The earliest expiry first, batches without a date after the dated ones, in the order
    // stored among equals. Batches are mostly stored in that order already; else their places
    // are sorted and the rows moved once.
    const auto earlier = [](const BatchRow& a, const BatchRow& b) {
        if (a.expiry.isValid() != b.expiry.isValid())
            return a.expiry.isValid();
        return a.expiry.isValid() && a.expiry < b.expiry;
    };
    if (q.byExpiry && !std::is_sorted(out.rows.begin(), out.rows.end(), earlier)) {
        std::vector<std::size_t> order(out.rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return earlier(out.rows[a], out.rows[b]); });
        std::vector<BatchRow> sorted;
        sorted.reserve(order.size());
        for (const std::size_t i : order)
            sorted.push_back(std::move(out.rows[i]));
        out.rows = std::move(sorted);
    }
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
            lines.AddQty(held, take);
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
