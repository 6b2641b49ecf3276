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
#include "lib/RepeatedTexts.h"
#include "lib/RowBatch.h"
#include "lib/SqlLists.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/EngineRows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {

// The pharma documents whose lines carry batches.
constexpr const char* kBatchDocIds = "92,93,94,95,96,97,210";

// A batch number and expiry in the key form a line of the next year is matched by: the number
// as the batch match keeps it, the expiry's text trimmed, in upper case.
QString NumberKey(const QString& number) { return lib::BatchMatch::StoredNumber(number); }
QString ExpiryKey(const QString& expiry) { return expiry.trimmed().toUpper(); }

// The texts the open year's batches carry (numbers, expiries, tax types), each numbered once as
// stored and in its key form, so that the next year's lines are found and compared by numbers:
// a stored text is looked up by its bytes as the engine holds it, and only a text that no open
// year's batch holds as it stands is made into a QString to find its key form.
class CarriedTexts {
public:
    struct Ids {
        int text = -1;   // the text as stored; -1: no open-year batch holds it so
        int key = -1;    // its key form; -1: no open-year batch has it
    };
    // keyOf: a text's key form (NumberKey, ExpiryKey); none for texts compared as they stand.
    explicit CarriedTexts(QString (*keyOf)(const QString&) = nullptr) : keyOf_(keyOf), texts_(&arena_), keys_(&arena_)
    {
    }
    CarriedTexts(const CarriedTexts&) = delete;
    CarriedTexts& operator=(const CarriedTexts&) = delete;
    // A text of the open year, numbered.
    Ids Add(const QString& text)
    {
        Utf8(text);
        const auto [at, added] = texts_.try_emplace(probe_, int(keyOfText_.size()));
        if (added)
            keyOfText_.push_back(keyOf_ ? keys_.try_emplace(keyOf_(text), int(keys_.size())).first->second : -1);
        return {at->second, keyOfText_[std::size_t(at->second)]};
    }
    // A stored text (its UTF-8 bytes): the numbers of the open year's texts it equals.
    Ids Of(std::string_view bytes)
    {
        probe_.assign(bytes.data(), bytes.size());
        if (const auto at = texts_.find(probe_); at != texts_.end())
            return {at->second, keyOfText_[std::size_t(at->second)]};
        return {-1, KeyOf(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())))};
    }
    // The same of a text read as a QString.
    Ids Of(const QString& text)
    {
        Utf8(text);
        if (const auto at = texts_.find(probe_); at != texts_.end())
            return {at->second, keyOfText_[std::size_t(at->second)]};
        return {-1, KeyOf(text)};
    }

private:
    // The text's UTF-8 bytes into probe_: a plain ASCII text (most batch numbers and expiries)
    // byte by byte, with no buffer made for it.
    void Utf8(const QString& text)
    {
        probe_.resize(std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x80) {
                const QByteArray bytes = text.toUtf8();
                probe_.assign(bytes.constData(), std::size_t(bytes.size()));
                return;
            }
            probe_[std::size_t(i)] = char(c);
        }
    }
    int KeyOf(const QString& text) const
    {
        if (!keyOf_)
            return -1;
        const auto at = keys_.find(keyOf_(text));
        return at == keys_.end() ? -1 : at->second;
    }
    QString (*keyOf_)(const QString&);
    // The tables' entries (a carry's thousands of texts, kept to its end) take their room from
    // one arena.
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<std::pmr::string, int> texts_;
    std::vector<int> keyOfText_;   // by text number
    std::pmr::unordered_map<QString, int> keys_;
    std::pmr::string probe_;
};

// Whether a row read back holds a number in each of the columns `numbers` and a text in each of
// `texts`, as stored: asked before its cells are read. A value holds what the carry writes
// only as the engine compares it: a number with a number, a text with a text, Null with
// nothing.
bool HoldsKinds(const db::EngineRows& rs, std::initializer_list<int> numbers, std::initializer_list<int> texts)
{
    for (const int n : numbers)
        if (const int kind = rs.Kind(n); kind != SQLITE_INTEGER && kind != SQLITE_FLOAT)
            return false;
    for (const int t : texts)
        if (rs.Kind(t) != SQLITE_TEXT)
            return false;
    return true;
}

// What the year's purchases give the carried rows of each product: its rate in each godown
// by "Last Purchase Rate" (the rate in the base unit of its latest line of the purchase types
// there, in the location) and the tax type and rate of its latest purchase (type 92, in any
// location), both from one pass over the purchase lines in the order of their documents' type
// index: latest by day, then document, then line (lib::stock::kLatestLineFirst's order), each
// kept as the lines pass.
struct LatestPurchases {
    struct Tax {
        QString type;   // " " and the first digit of the line's PrdExt5 (" 0" for none)
        double rate = 0;
    };
    explicit LatestPurchases(std::pmr::memory_resource* room) : rates(room), taxes(room) {}
    std::pmr::unordered_map<std::int64_t, double> rates;   // GodownProductKey -> rate
    std::pmr::unordered_map<std::int32_t, Tax> taxes;      // product -> its tax
};

// Of the products carried alone (their lines are found in the engine: most of a year's lines
// are of other products). Throws db::DbError.
// The tables' entries take their room from `room`.
LatestPurchases ReadLatestPurchases(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& to,
                                    std::int16_t locId, const std::vector<std::int32_t>& carried,
                                    std::pmr::memory_resource* room)
{
    struct Mark {
        QString day;
        std::int64_t spId = -1, spDetId = 0;
        // Whether a line is later than the one marked (any line is, before the first).
        bool Before(const QString& d, std::int64_t sp, std::int64_t det) const
        {
            if (spId < 0)
                return true;
            const int byDay = d.compare(day);
            return byDay > 0 || (byDay == 0 && std::tie(sp, det) > std::tie(spId, spDetId));
        }
    };
    struct Rate {
        Mark mark;
        double rate = 0;
    };
    struct Taxed {
        Mark mark;
        QString type;
        double rate = 0;
    };
    std::pmr::unordered_map<std::int64_t, Rate> rates(room);
    std::pmr::unordered_map<std::int32_t, Taxed> taxes(room);
    // The documents' date is not matched on its index: the type index keeps each type's
    // documents in the order they were written.
    db::Params params;
    if (locId > 0)
        params.emplace_back(locId);
    params.insert(params.end(), {newId, oldId, lib::stock::DayAfter(to), lib::JsonIdArray(carried)});
    QString day;
    for (db::Recordset rs = cn.OpenRecordset(
             QStringLiteral("Select SPDet.PrdId, SPDet.PGdnId, case when ifnull(SPDet.UnitId, 0) = 0 then SPDet.Rate "
                            "else SPDet.BasRate end, SP.DocDate, SP.SPId, SPDet.SPDetId, ") +
                 (locId > 0 ? QStringLiteral("SP.LocId = ?") : QStringLiteral("1")) +
                 QStringLiteral(", SP.DocId = %1, SPDet.PrdExt5, SPDet.ExRate from SP cross join SPDet on SPDet.SPId "
                                "= SP.SPId where SP.NewId = ? And SP.OldId = ? And +SP.DocDate < ? And SP.DocId In (")
                     .arg(lib::doc::kPurchase) +
                 QLatin1String(lib::doc::kPurDocIds) +
                 QStringLiteral(") And +SPDet.PrdId In (Select value from json_each(?))"),
             params);
         !rs.EOF_(); rs.MoveNext()) {
        const std::int64_t prdId = rs.FieldInt(0);
        // A document's lines come together: their day is the text of the line before.
        day = rs.FieldText(3, day);
        const std::int64_t spId = rs.FieldInt(4), spDetId = rs.FieldInt(5);
        if (rs.FieldInt(6) != 0) {
            Rate& r = rates[lib::GodownProductKey(std::int16_t(rs.FieldInt(1)), std::int32_t(prdId))];
            if (r.mark.Before(day, spId, spDetId))
                r = {{day, spId, spDetId}, rs.FieldDouble(2)};
        }
        if (rs.FieldInt(7) != 0) {
            Taxed& t = taxes[std::int32_t(prdId)];
            if (t.mark.Before(day, spId, spDetId))
                t = {{day, spId, spDetId}, rs.FieldText(8), rs.FieldDouble(9)};
        }
    }
    LatestPurchases out(room);
    out.rates.reserve(rates.size());
    for (const auto& [key, r] : rates)
        out.rates.emplace(key, r.rate);
    out.taxes.reserve(taxes.size());
    for (const auto& [prdId, t] : taxes)
        out.taxes.emplace(prdId, LatestPurchases::Tax{QStringLiteral(" ") +
                                                          QString::number(int(db::Val(t.type.left(1)))),
                                                      t.rate});
    return out;
}

} // namespace

namespace {

// The movements of the lines of the open year's pharma documents that have none (of one
// document when spId is above 0), each on its batch (found or made) with the stock voucher
// line its document's first stock link names, inside the caller's transaction. Only the lines
// without a movement are read: a sound year gives none, so the pass costs one walk of the
// lines against the movements' (SPId, SPDetId) index. Answers the movements added.
int FillLineMoves(db::Connection& cn, lib::BatchBook& book, NextKey& ids, std::int64_t spId,
                  const Progress& progress, int* documents, const KeptLineRates& kept = {})
{
    lib::AppState& s = S();
    const QString docIds = QString::fromLatin1(kBatchDocIds);
    db::Params params{s.intNewId, s.intOldId};
    if (spId > 0)
        params.push_back(spId);
    const std::vector<std::vector<db::Value>> lines =
        cn.OpenRecordset(
              // Each line's stock voucher (the first its document's stock link names) and that
              // voucher's stock line of the line's number and product (the first), 0 for none.
              QStringLiteral("Select l.*, coalesce((Select t.SF2Id from SF2 t where t.SF1Id = l.Sf1 And t.SrNo = "
                             "l.SrNo And t.PrdId = l.PrdId order by t.SF2Id limit 1), 0) from (Select SP.SPId, "
                             "SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CostId, SP.UserId, SPDet.SPDetId, "
                             "SPDet.SrNo, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, SPDet.Rate, SPDet.UnitId, "
                             "SPDet.BasQty, SPDet.BasRate, SPDet.MRPRate, SPDet.PGdnId, SPDet.RgEntNo, "
                             "SPDet.RgPgNo, coalesce((Select m.EngnFrTrnId from MdlsDefM m where m.MdlFrTrnId = "
                             "SP.SPId And m.MdlId = 20 And m.EngnId = 2 order by m.MdlDefMId limit 1), 0) as Sf1 "
                             "from SP cross join SPDet on SPDet.SPId = SP.SPId where SP.NewId = ? And SP.OldId = ? ") +
                  (spId > 0 ? QStringLiteral("And SP.SPId = ? ") : QString()) + QStringLiteral("And SP.DocId in (") +
                  docIds +
                  QStringLiteral(") And not exists (Select 1 from PrdEntDet e where e.SPId = SP.SPId And "
                                 "e.SPDetId = SPDet.SPDetId And e.DocId in (") +
                  docIds + QStringLiteral("))) l order by l.SPId, l.SPDetId"),
              params)
            .ReadAll();
    int maximum = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i][0].toInt() != lines[i - 1][0].toInt())
            ++maximum;
    if (documents)
        *documents = maximum;
    Tell(progress, 0, maximum);
    int added = 0;
    struct {
        bool known = false;
        std::int32_t prdId = 0;
        QString number, expiry;
        std::int32_t prdEntId = 0;
    } last;
    std::int64_t lastDoc = 0;
    int done = 0;
    for (const std::vector<db::Value>& l : lines) {
        const std::int64_t docId = l[0].toInt();
        if (docId != lastDoc) {
            if (lastDoc != 0)
                Tell(progress, std::min(++done, maximum), maximum);
            lastDoc = docId;
        }
        const std::int32_t prdId = std::int32_t(l[9].toInt());
        // Lines of one batch text follow each other (a product bought often): its batch is
        // found once for them.
        const QString number = l[18].toString(), expiry = l[19].toString();
        if (!last.known || prdId != last.prdId || number != last.number || expiry != last.expiry)
            last = {true, prdId, number, expiry, book.Make({prdId, number, expiry, true}).prdEntId};
        const std::int32_t prdEntId = last.prdEntId;
        const std::int64_t spDetId = l[7].toInt();
        const std::int64_t sf1 = l[20].toInt();
        const std::int64_t sf2 = l[21].toInt();
        const QDate docDate = l[2].toDate();
        const std::int16_t gdnId = std::int16_t(l[17].toInt());
        const std::int16_t unitId = std::int16_t(l[13].toInt());
        double rate1 = 0, rate2 = 0;
        if (const auto k = kept.find(spDetId); k != kept.end()) {
            std::tie(rate1, rate2) = k->second;
        } else {
            const lib::LineBatchRates rates =
                lib::GetBatchLineRatesOrThrow(s.intNewId, s.intOldId, prdEntId, docDate, unitId, gdnId, s.intLocId);
            rate1 = lib::RoundAmt(rates.rate1);
            rate2 = lib::RoundAmt(rates.rate2);
        }
        cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                  "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, "
                                  "BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext, "
                                  "ExumRate, SalRate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "0, 0, 0, ?, ?, ?, ?, ?, '', 0, 0)"),
                   {ids.Take(), prdEntId, s.intNewId, s.intOldId, gdnId, s.intLocId, l[1], docId, spDetId, sf1, sf2,
                    docDate, l[3].isNull() ? db::Value(QString()) : l[3], l[4], l[10].toDouble() + l[11].toDouble(),
                    unitId, l[12], l[14], l[15], rate1, rate2, l[16], l[5], l[6]});
        ++added;
    }
    if (lastDoc != 0)
        Tell(progress, std::min(++done, maximum), maximum);
    return added;
}

} // namespace

int FillDocBatchRows(db::Connection& cn, std::int32_t spId, const KeptLineRates& kept)
{
    lib::BatchBook book(cn, S().intNewId);
    NextKey ids(cn, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
    return FillLineMoves(cn, book, ids, spId, {}, nullptr, kept);
}

lib::Result<int> FillBatchRows(const Progress& progress)
{
    lib::AppState& s = S();
    try {
        db::Connection& cn = s.cnYear;
        db::Transaction tr(cn);
        lib::BatchBook book(cn, s.intNewId);
        NextKey ids(cn, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        int maximum = 0;
        int added = FillLineMoves(cn, book, ids, 0, progress, &maximum);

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
            const lib::LineBatchRates rates =
                lib::GetBatchLineRatesOrThrow(s.intNewId, s.intOldId, prdEntId, s.dtYrFrDt, unitId, gdnId, s.intLocId);
            const double rate1 = lib::RoundAmt(rates.rate1), rate2 = lib::RoundAmt(rates.rate2);
            cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, "
                                      "BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext, "
                                      "ExumRate, SalRate) values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, '', 0, ?, ?, ?, ?, "
                                      "?, 0, 0, 0, ?, ?, ?, ?, ?, '', 0, 0)"),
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
    // carries, read before the step's transaction begins: the balances of every batch in every
    // godown, the batches' first inward rates and the products' latest purchase lines each in
    // one read.
    struct Row {
        std::int32_t prdId;
        std::int16_t unitId;
        std::int16_t gdnId;
        std::int32_t prdEntId;
        QString number, expiry;
        double qty = 0;
        double rate = 0, rate1 = 0, rate2 = 0, mrp = 0;
        QString taxType;
        double taxRate = 0;
        bool lastOfProduct = false;
        std::size_t batch = 0;   // its batch in `batchTexts`
        int taxTypeId = -1;      // its tax type in `taxTypes`
        std::size_t line = 0;    // its line's place in the next year (`lineAt`)
    };
    std::vector<Row> rows;
    // The batches carried (each once, whatever its godowns) with their number and expiry
    // numbered, and the tax types carried, as the next year's lines are matched and compared.
    struct CarriedBatch {
        CarriedTexts::Ids number, expiry;
    };
    std::vector<CarriedBatch> batchTexts;
    CarriedTexts numbers(NumberKey), expiries(ExpiryKey), taxTypes;
    // The next year's line of a batch in a godown is found by its product, godown, location and
    // the batch's number and expiry in key form: its place is that of the product's first
    // carried batch of those keys (`lineBatch`) in the godown, among the places of each carried
    // batch in each godown. A product's batches are the range of `batchTexts` it has in
    // `rangeOf` (by its place in `places`).
    std::optional<CarriedPlaces> places;
    std::vector<std::pair<std::size_t, std::size_t>> rangeOf;   // first batch, batches
    std::vector<std::size_t> lineBatch;                         // by batch in `batchTexts`
    std::size_t godownCount = 0;
    // The first batch of a product's range with a number and expiry in key form, or -1.
    const auto batchWithKeys = [&](std::int32_t product, int number, int expiry) -> std::ptrdiff_t {
        const auto [first, count] = rangeOf[std::size_t(product)];
        for (std::size_t b = first; b < first + count; ++b)
            if (batchTexts[b].number.key == number && batchTexts[b].expiry.key == expiry)
                return std::ptrdiff_t(b);
        return -1;
    };
    int products = 0;
    try {
        const std::vector<Product> list = ProductsOf(true);
        const std::vector<std::int16_t> godowns = GodownsOfLocation();
        products = int(list.size());
        places.emplace(list, godowns);
        rangeOf.assign(list.size(), {0, 0});
        godownCount = godowns.size();
        struct Batch {
            std::int32_t prdEntId;
            QString number, expiry;
        };
        // The tables of thousands of small entries read here take their room from one arena,
        // given back at once when the rows are made.
        std::pmr::monotonic_buffer_resource arena;
        std::pmr::unordered_map<std::int32_t, std::pmr::vector<Batch>> batchesOf(&arena);
        batchesOf.reserve(list.size());
        lib::RepeatedTexts expiryTexts;   // each expiry's text made once
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select PrdId, PrdEntId, RgEntNo, RgPgNo from PrdEnt where NewId = ? order by PrdEntId"),
                 {newId});
             !rs.EOF_(); rs.MoveNext())
            batchesOf[std::int32_t(rs.FieldInt(0))].push_back(
                {std::int32_t(rs.FieldInt(1)), rs.FieldText(2), expiryTexts.Of(rs, 3)});
        const auto qtys = lib::GetBatchQtysByGodownOrThrow(s.cnYear, newId, s.intOldId, s.dtYrToDt, s.intLocId,
                                                           QStringLiteral("CL"));
        for (std::size_t at = 0; at < list.size(); ++at) {
            const Product& p = list[at];
            const auto of = batchesOf.find(p.prdId);
            if (of == batchesOf.end())
                continue;
            const std::size_t first = batchTexts.size();
            for (const Batch& b : of->second)
                batchTexts.push_back({numbers.Add(b.number), expiries.Add(b.expiry)});
            rangeOf[at] = {first, of->second.size()};
            // A product listed twice shares the lines of its first place.
            const std::int32_t firstPlace = places->ProductOf(p.prdId);
            for (std::size_t i = 0; i < of->second.size(); ++i)
                lineBatch.push_back(std::size_t(batchWithKeys(firstPlace, batchTexts[first + i].number.key,
                                                              batchTexts[first + i].expiry.key)));
            for (std::size_t g = 0; g < godowns.size(); ++g)
                for (std::size_t i = 0; i < of->second.size(); ++i) {
                    const Batch& b = of->second[i];
                    Row r{p.prdId, p.unitId, godowns[g], b.prdEntId, b.number, b.expiry};
                    r.batch = first + i;
                    r.line = lineBatch[first + i] * godowns.size() + g;
                    const auto q = qtys.find(lib::BatchGodownKey(b.prdEntId, godowns[g]));
                    r.qty = q == qtys.end() ? 0.0 : q->second.balance();
                    rows.push_back(std::move(r));
                }
            if (!rows.empty() && rows.back().prdId == p.prdId)
                rows.back().lastOfProduct = true;
        }
        std::vector<std::int32_t> carried;
        carried.reserve(list.size());
        for (const Product& p : list)
            carried.push_back(p.prdId);
        const LatestPurchases bought =
            ReadLatestPurchases(s.cnYear, newId, s.intOldId, s.dtYrToDt, s.intLocId, carried, &arena);
        // "Last Purchase Rate" is the latest purchase line's rate, else the product's first
        // opening row's (as CarryRates gives it); another option is read as CarryRates reads it.
        std::optional<CarryRates> otherRates;
        std::unordered_map<std::int32_t, double> openingRates;
        if (by == RateBy::LastPurchase)
            openingRates = lib::OpeningBaseRatesOrThrow(s.cnYear, newId, s.intOldId);
        else
            otherRates.emplace(by);
        const auto rateOf = [&](std::int32_t prdId, std::int16_t gdnId) {
            if (otherRates)
                return otherRates->Of(prdId, gdnId);
            const auto line = bought.rates.find(lib::GodownProductKey(gdnId, prdId));
            double rate = line == bought.rates.end() ? 0.0 : line->second;
            if (rate == 0) {
                const auto opening = openingRates.find(prdId);
                rate = opening == openingRates.end() ? 0.0 : opening->second;
            }
            return rate;
        };
        // The rates are read per base unit: the products' base units are known from their list.
        lib::UnitSizes sizes(newId);
        for (const Product& p : list)
            sizes.SetBaseUnit(p.prdId, p.unitId);
        for (const auto& [prdId, batches] : batchesOf)
            for (const Batch& b : batches)
                sizes.SetBatchProduct(b.prdEntId, prdId);
        const auto inRates =
            lib::GetBatchInRatesByGodownOrThrow(s.cnYear, newId, s.intOldId, s.dtYrToDt, s.intLocId, &sizes, &arena);
        lib::BatchInRatesElsewhere elsewhere(s.cnYear, newId, s.intOldId, s.dtYrToDt, &sizes);
        int read = 0;
        // A product's rows come godown by godown: its rate there is asked once.
        std::int64_t ratedAt = -1;
        double rate = 0;
        std::int32_t taxedPrd = -1;
        QString taxType;
        double taxRate = 0;
        int taxTypeId = -1;
        for (Row& r : rows) {
            if (r.qty != 0) {
                if (const std::int64_t at = lib::GodownProductKey(r.gdnId, r.prdId); at != ratedAt) {
                    rate = rateOf(r.prdId, r.gdnId);
                    ratedAt = at;
                }
                r.rate = rate;
                if (r.prdId != taxedPrd) {
                    const auto t = bought.taxes.find(r.prdId);
                    taxType = t == bought.taxes.end() ? QStringLiteral(" 0") : t->second.type;
                    taxRate = t == bought.taxes.end() ? 0 : t->second.rate;
                    taxTypeId = taxTypes.Add(taxType).text;
                    taxedPrd = r.prdId;
                }
                r.taxType = taxType;
                r.taxRate = taxRate;
                r.taxTypeId = taxTypeId;
                // A batch without an inward line of its own in the godown (moved there by a
                // transfer) carries the rates it came with, read once for the batch.
                const auto in = inRates.find(lib::BatchGodownKey(r.prdEntId, r.gdnId));
                const lib::BatchInRates got = in != inRates.end() ? in->second : elsewhere.Of(r.prdId, r.prdEntId);
                r.rate1 = got.rate1;
                r.rate2 = got.rate2;
                r.mrp = got.mrp;
            }
            if (r.lastOfProduct)
                Tell(progress, ++read, products);
        }
        Tell(progress, products, products);
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }

    return RunStep(stage, next, kCarryBatches, [&](db::Connection& nx) {
        const std::int16_t nxtOld = next.oldId;
        const QDate nxtFrom = next.from.isValid() ? next.from : s.dtYrToDt.addDays(1);
        // The rows an earlier run wrote, each with what it holds of what a carry writes in it: a
        // row that holds it already is left as it is, so a run over an unchanged year writes
        // nothing. The columns a carry writes alike in every row are checked by the engine
        // (`fixed`); the others come back with their kinds to be compared here (HoldsKinds).
        // A line's texts are compared by their numbers in CarriedTexts (-1: no carried batch or
        // tax type holds it as it stands); a line whose number or expiry has no carried batch's
        // key form is met by no batch and left out. Of two rows of one key the first stored is
        // the one a run keeps to.
        struct Line {
            bool held = false;    // the next year holds it
            std::int64_t id = 0;
            bool fixed = false;   // and each cell of its kind
            double gdnId = 0, qty = 0, unitId = 0, rate = 0, rate1 = 0, rate2 = 0, mrp = 0, taxRate = 0;
            int number = -1, expiry = -1, taxType = -1;
        };
        std::vector<Line> lineAt(batchTexts.size() * godownCount);
        {
            // The lines are read in stored order by a scan of the table, which holds the next
            // year's lines. A row whose key cells are not integers and texts is read again as a
            // Recordset converts them (rare: a file written by other hands).
            const QString keysAgain =
                QStringLiteral("Select PrdId, GdnId, LocId, PrdExt1, PrdExt2 from OpStk where OpStkId = ?");
            for (db::EngineRows rs(nx,
                                   QStringLiteral("Select OpStkId, PrdId, GdnId, LocId, PrdExt1, PrdExt2, Qty, UnitId, "
                                                  "Rate, Rate1, Rate2, Rate3, TaxType, TaxRate, LocId = ? And BasQty = "
                                                  "Qty And BasRate = Rate And RefId = '1' And Rmk = '' And PrdExt3 = '' "
                                                  "And PrdExt4 = '' And PrdExt5 = '' And UserId = ? And CostId = 1 And "
                                                  "Rate4 = 0 And Rate5 = 0 And TaxVal = 0 from OpStk where +NewId = ? "
                                                  "And +OldId = ? order by OpStkId"),
                                   {s.intLocId, s.intUserId, newId, nxtOld});
                 rs.Next();) {
                const bool kinds = HoldsKinds(rs, {2, 6, 7, 8, 9, 10, 11, 13}, {4, 5, 12});
                const bool plainKeys = rs.Kind(1) == SQLITE_INTEGER && rs.Kind(2) == SQLITE_INTEGER &&
                                       rs.Kind(3) == SQLITE_INTEGER && rs.Kind(4) == SQLITE_TEXT &&
                                       rs.Kind(5) == SQLITE_TEXT;
                const std::int64_t id = rs.Int(0);
                std::int64_t prdId = 0, gdnId = 0, locId = 0;
                CarriedTexts::Ids number, expiry;
                if (plainKeys) {
                    number = numbers.Of(rs.Text(4));
                    expiry = expiries.Of(rs.Text(5));
                    std::tie(prdId, gdnId, locId) = std::tuple(rs.Int(1), rs.Int(2), rs.Int(3));
                } else {
                    const db::Recordset keys = nx.OpenRecordset(keysAgain, {id});
                    number = numbers.Of(keys.FieldText(3));
                    expiry = expiries.Of(keys.FieldText(4));
                    std::tie(prdId, gdnId, locId) = std::tuple(keys.FieldInt(0), keys.FieldInt(1), keys.FieldInt(2));
                }
                if (number.key < 0 || expiry.key < 0 || locId != s.intLocId)
                    continue;
                const std::ptrdiff_t place = places->Of(gdnId, prdId);
                if (place < 0)
                    continue;
                const std::ptrdiff_t batch = batchWithKeys(std::int32_t(std::size_t(place) / godownCount), number.key,
                                                           expiry.key);
                if (batch < 0)
                    continue;
                Line& line = lineAt[std::size_t(batch) * godownCount + std::size_t(place) % godownCount];
                if (!line.held)
                    line = {true, id, kinds && rs.Int(14) != 0, rs.Real(2), rs.Real(6), rs.Real(7), rs.Real(8), rs.Real(9),
                            rs.Real(10), rs.Real(11), rs.Real(13), number.text, expiry.text, taxTypes.Of(rs.Text(12)).text};
            }
        }
        struct Move {
            std::int64_t id = 0;
            bool fixed = false;   // and each cell a number
            double spId = 0, qty = 0, unitId = 0, rate = 0, rate1 = 0, rate2 = 0, mrp = 0;
        };
        std::pmr::monotonic_buffer_resource arena;   // the movements' entries, given back at once
        std::pmr::unordered_map<std::int64_t, Move> moveOf(&arena);   // batch and godown -> its movement (location understood)
        moveOf.reserve(rows.size());
        // The movements come by the type index, not sorted: of two of one batch and godown the
        // lower key is kept. A movement whose batch or godown is not an integer is read again as
        // a Recordset converts them.
        const QString moveKeysAgain = QStringLiteral("Select PrdEntId, GdnId from PrdEntDet where PrdEntDetId = ?");
        for (db::EngineRows rs(nx,
                               QStringLiteral("Select PrdEntDetId, PrdEntId, GdnId, SPId, PrdQty, UnitId, PrdRate, "
                                              "Rate1, Rate2, MRPRate, SPDetId = 0 And SF1Id = 0 And SF2Id = 0 And DocDate "
                                              "= ? And DocPref = '' And DocNo = 0 And BasQty = PrdQty And BasRate = "
                                              "PrdRate And Qty1 = 0 And Qty2 = 0 And Qty3 = 0 And CostId = 1 And UserId "
                                              "= ? And Ext = '' from PrdEntDet where NewId = ? And OldId = ? And LocId "
                                              "= ? And DocId = 99"),
                               {nxtFrom.toString(Qt::ISODate), s.intUserId, newId, nxtOld, s.intLocId});
             rs.Next();) {
            const bool kinds = HoldsKinds(rs, {3, 4, 5, 6, 7, 8, 9}, {});
            const bool plainKeys = rs.Kind(1) == SQLITE_INTEGER && rs.Kind(2) == SQLITE_INTEGER;
            const std::int64_t id = rs.Int(0);
            std::int64_t prdEntId = rs.Int(1), gdnId = rs.Int(2);
            if (!plainKeys) {
                const db::Recordset keys = nx.OpenRecordset(moveKeysAgain, {id});
                prdEntId = keys.FieldInt(0);
                gdnId = keys.FieldInt(1);
            }
            const Move move{id, kinds && rs.Int(10) != 0, rs.Real(3), rs.Real(4), rs.Real(5), rs.Real(6), rs.Real(7),
                            rs.Real(8), rs.Real(9)};
            const auto [at, added] =
                moveOf.try_emplace(lib::BatchGodownKey(std::int32_t(prdEntId), std::int16_t(gdnId)), move);
            if (!added && id < at->second.id)
                at->second = move;
        }
        NextKey stkIds(nx, QStringLiteral("Select Max(OpStkId) from OpStk"));
        NextKey srNos(nx, QStringLiteral("Select max(SrNo) from OpStk where NewId = ? And OldId = ?"), {newId, nxtOld});
        NextKey moveIds(nx, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        lib::BatchBook book(nx, newId);
        book.KeepAll();
        book.HoldNewBatches();
        // Each carried batch's batch in the next year once found or made.
        std::vector<std::int32_t> nextOf(batchTexts.size(), 0);
        // New batches, lines and movements go in many at a time. A line or movement made in
        // this run can be met again (two batches of the open year on one line of the next), so
        // the rows held are written before any row is changed or removed.
        lib::RowBatch lineInserts(nx, QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId, LocId, "
                                                     "GdnId, Qty, UnitId, Rate, BasQty, BasRate, RefId, Rmk, PrdExt1, "
                                                     "PrdExt2, PrdExt3, PrdExt4, PrdExt5, UserId, CostId, Rate1, Rate2, "
                                                     "Rate3, Rate4, Rate5, TaxType, TaxRate, TaxVal) values (?, ?, ?, 99, "
                                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '', ?, ?, '', '', '', ?, 1, ?, ?, "
                                                     "?, 0, 0, ?, ?, 0)"));
        lib::RowBatch moveInserts(nx, QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, "
                                                     "GdnId, LocId, SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, "
                                                     "PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, "
                                                     "Rate2, MRPRate, CostId, UserId, Ext) values (?, ?, ?, ?, 99, ?, ?, "
                                                     "?, 0, 0, 0, ?, '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1, ?, '')"));
        const auto written = [&] {
            book.Flush();
            lineInserts.Flush();
            moveInserts.Flush();
        };
        const auto change = [&](const QString& sql, const db::Params& params) {
            written();
            nx.Execute(sql, params);
        };

        Tell(progress, 0, products);
        int done = 0;
        for (const Row& r : rows) {
            const lib::ReceiptBatch line{r.prdId, r.number, r.expiry, true};
            const CarriedBatch& texts = batchTexts[r.batch];
            std::int32_t& batch = nextOf[r.batch];
            Line& stored = lineAt[r.line];
            if (r.qty == 0) {
                if (batch == 0)
                    batch = book.Find(line);
                if (batch != 0) {
                    if (const auto m = moveOf.find(lib::BatchGodownKey(batch, r.gdnId)); m != moveOf.end()) {
                        change(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {m->second.id});
                        moveOf.erase(m);
                    }
                }
                if (stored.held) {
                    change(QStringLiteral("Delete from OpStk where OpStkId = ?"), {stored.id});
                    stored = {};
                }
            } else {
                if (batch == 0)
                    batch = book.Make(line).prdEntId;
                std::int64_t stkId = 0;
                if (stored.held) {
                    const Line& o = stored;
                    stkId = o.id;
                    const bool holds = o.fixed && o.gdnId == r.gdnId && o.qty == r.qty && o.unitId == r.unitId &&
                                       o.rate == r.rate && o.number == texts.number.text &&
                                       o.expiry == texts.expiry.text && o.rate1 == r.rate1 && o.rate2 == r.rate2 &&
                                       o.mrp == r.mrp && o.taxType == r.taxTypeId && o.taxRate == r.taxRate;
                    if (!holds)
                        change(QStringLiteral("Update OpStk set LocId = ?, GdnId = ?, Qty = ?, UnitId = ?, Rate = ?, "
                                              "BasQty = ?, BasRate = ?, RefId = '1', Rmk = '', PrdExt1 = ?, "
                                              "PrdExt2 = ?, PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = ?, "
                                              "CostId = 1, Rate1 = ?, Rate2 = ?, Rate3 = ?, Rate4 = 0, Rate5 = 0, "
                                              "TaxType = ?, TaxRate = ?, TaxVal = 0 where OpStkId = ?"),
                               {s.intLocId, r.gdnId, r.qty, r.unitId, r.rate, r.qty, r.rate, r.number, r.expiry,
                                s.intUserId, r.rate1, r.rate2, r.mrp, r.taxType, r.taxRate, stkId});
                } else {
                    // A new line is written whole at once.
                    stkId = stkIds.Take();
                    lineInserts.Add({stkId, newId, nxtOld, srNos.Take(), r.prdId, s.intLocId, r.gdnId, r.qty, r.unitId,
                                     r.rate, r.qty, r.rate, r.number, r.expiry, s.intUserId, r.rate1, r.rate2, r.mrp,
                                     r.taxType, r.taxRate});
                    stored = {};
                    stored.held = true;
                    stored.id = stkId;
                }
                // The movement is written whole at once: the running batch balance of the
                // file follows it by its triggers.
                if (const auto m = moveOf.find(lib::BatchGodownKey(batch, r.gdnId)); m != moveOf.end()) {
                    const Move& o = m->second;
                    const bool holds = o.fixed && o.spId == double(stkId) && o.qty == r.qty && o.unitId == r.unitId &&
                                       o.rate == r.rate && o.rate1 == r.rate1 && o.rate2 == r.rate2 && o.mrp == r.mrp;
                    if (!holds)
                        change(QStringLiteral("Update PrdEntDet set SPId = ?, SPDetId = 0, SF1Id = 0, SF2Id = 0, "
                                              "DocDate = ?, DocPref = '', DocNo = 0, PrdQty = ?, UnitId = ?, "
                                              "PrdRate = ?, BasQty = ?, BasRate = ?, Qty1 = 0, Qty2 = 0, Qty3 = 0, "
                                              "Rate1 = ?, Rate2 = ?, MRPRate = ?, CostId = 1, UserId = ?, Ext = '' "
                                              "where PrdEntDetId = ?"),
                               {stkId, nxtFrom, r.qty, r.unitId, r.rate, r.qty, r.rate, r.rate1, r.rate2, r.mrp,
                                s.intUserId, o.id});
                } else {
                    const std::int64_t moveId = moveIds.Take();
                    moveInserts.Add({moveId, batch, newId, nxtOld, r.gdnId, s.intLocId, stkId, nxtFrom, r.qty, r.unitId,
                                     r.rate, r.qty, r.rate, r.rate1, r.rate2, r.mrp, s.intUserId});
                    moveOf.emplace(lib::BatchGodownKey(batch, r.gdnId), Move{moveId});
                }
            }
            if (r.lastOfProduct)
                Tell(progress, ++done, products);
        }
        written();
    });
}

} // namespace yearend
