/*
 * Works out the profit of each product over a period, in two modes, for a list and a report
 * template. Mode 1 values the opening stock, purchases and sales by stock direction; mode 2 sets
 * each sale against the product's cost rate. PlanPrftRun reads products, opening quantities and
 * rates, WritePrftRun stores the rows in PrdPrft under a run key, and the list and the template
 * work from that key. The mode must stay the same along this path, since the Profit column holds
 * an amount in mode 1 and a cost rate in mode 2.
 */
#include "reports/stock/ProductProfit.h"
#include "platform/ui/ListColumns.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "lib/StockSums.h"
#include "lib/StockSumsRows.h"
#include "platform/db/AccessFunctions.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "reports/books/BookList.h"
#include "reports/stockledger/StockTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <unordered_map>

namespace stocksum {

namespace {

// The first opening row of each product of the year: its type, unit and base rate.
struct Opening {
    std::int32_t docId = 0, unitId = 0;
    double basRate = 0;
};

// Relies on SQLite's rule that, beside a single min(), the plain columns come from the row that
// holds the minimum. DocId, UnitId and BasRate therefore belong to the lowest OpStkId of the
// product; without the min() they could come from another of its rows. A product without an
// opening row is absent from the map.
std::unordered_map<std::int32_t, Opening> OpeningsOrThrow(db::Connection& year, const Scope& scope)
{
    std::unordered_map<std::int32_t, Opening> out;
    for (auto rs = year.OpenRecordset(QStringLiteral("Select PrdId, DocId, UnitId, BasRate, min(OpStkId) from OpStk "
                                                     "where NewId = ? And OldId = ? Group By PrdId"),
                                      {scope.newId, scope.oldId});
         !rs.EOF_(); rs.MoveNext())
        out[std::int32_t(rs[0].toInt())] = {std::int32_t(rs[1].toInt()), std::int32_t(rs[2].toInt()), rs[3].toDouble()};
    return out;
}

} // namespace

// Gathers what a run needs before a row is written. Progress starts at 0 and moves on by one for
// each product in the last loop. If the ticked sub groups hold no products, the plan returns with
// just its choice and scope, and WritePrftRun makes a run without rows from it. Errors pass to the
// caller as exceptions.
PrftPlan PlanPrftRun(db::Connection& year, db::Connection& master, const Scope& scope, const PrftChoice& choice,
                     const std::function<void(int, int)>& step)
{
    PrftPlan plan;
    plan.choice = choice;
    plan.scope = scope;
    const std::vector<Item> products = ProductsOfSubGroups(master, scope.newId, choice.subGroups, 0);
    const int of = int(products.size());
    Step(step, 0, of);
    if (products.empty())
        return plan;
    const bool all = choice.mode != 2;
    // The stock at the start of the period; the running balance begins from it in both modes.
    const Quantities opening = PositionsOrThrow(year, scope, choice.from, QStringLiteral("OP"), products, 0);
    const auto openings = OpeningsOrThrow(year, scope);

    // The rates: mode 1 the opening rate at the start (the opening rows' own at the year's
    // first day, else the latest purchase's with theirs as the fallback); mode 2 the cost rate
    // at the end.
    std::unordered_map<std::int32_t, double> rates;
    const lib::AppState& s = App::state();
    if (all) {
        if (choice.from != s.dtYrFrDt)
            rates = LastLineRatesOrThrow(year, scope, choice.from, QString::fromLatin1(lib::doc::kPurDocIds), products, 0);
    } else {
        // Translates the window's rate option into the one RatesOrThrow takes; a value other than
        // the first two means the last purchase. The rates are asked for as at choice.to, so one
        // cost rate serves the sales of the whole period, whatever their day.
        const int option = choice.rateOption == kPrftMasterPurchase    ? kMasterPurchase
                           : choice.rateOption == kPrftRevisedPurchase ? kLastRevisedPurchase
                                                                       : kLastPurchase;
        RateRule rule;
        rule.landing = Landing::Revised;
        rates = RatesOrThrow(year, master, scope, choice.to, option, rule, products, 0);
    }

    plan.saleIds = lib::stock::TypeIdsOrThrow(QStringLiteral("'SALE'"));
    plan.purIds = lib::stock::TypeIdsOrThrow(QStringLiteral("'PURC'"));
    plan.inIds = lib::stock::TypeIdsOrThrow(QStringLiteral("IN"));
    plan.outIds = lib::stock::TypeIdsOrThrow(QStringLiteral("OUT"));
    plan.products.reserve(products.size());
    int done = 0;
    for (const Item& p : products) {
        Step(step, ++done, of);
        PrftProduct r;
        r.prdId = p.id;
        r.prdName = p.name.trimmed().toUpper();
        r.subGroup = p.subGroup.toUpper();
        r.mainGroup = p.mainGroup.toUpper();
        r.unit = p.unitNames[0];
        r.opQty = QtyOf(opening, p.id);
        // The [] lookup gives 0 for a product the map lacks, and 0 counts as no rate: with an
        // opening row at 12.50 the product then gets 12.50. This fallback works in both modes. A
        // product with neither keeps 0, and in mode 2 its sales then show as profit in full.
        r.rate = rates[p.id];
        const auto it = openings.find(p.id);
        if (it != openings.end()) {
            if (r.rate == 0)
                r.rate = it->second.basRate;
            r.opDocId = it->second.docId;
            r.opUnitId = it->second.unitId;
        }
        plan.products.push_back(std::move(r));
    }
    return plan;
}

namespace {

// Turns "3, 5,,8" into 3, 5 and 8: empty pieces are skipped and spaces trimmed. A piece that is
// not a number becomes 0, as toInt gives.
std::vector<std::int32_t> Ids(const QString& list)
{
    std::vector<std::int32_t> ids;
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.push_back(id.trimmed().toInt());
    return ids;
}

// The document types whose lines a run lists, each with its stock direction (1 in, -1 out, 0
// neither) and whether it is a sale: mode 1 the sales and purchases, mode 2 the sales.
std::map<std::int32_t, std::pair<int, bool>> KeptTypes(const PrftPlan& plan)
{
    const std::vector<std::int32_t> ins = Ids(plan.inIds), outs = Ids(plan.outIds);
    // An id found in both lists counts as in, because ins is tried first.
    const auto dir = [&](std::int32_t id) {
        return std::count(ins.begin(), ins.end(), id) ? 1 : std::count(outs.begin(), outs.end(), id) ? -1 : 0;
    };
    std::map<std::int32_t, std::pair<int, bool>> kept;
    if (plan.choice.mode != 2)
        for (std::int32_t id : Ids(plan.purIds))
            kept[id] = {dir(id), false};
    // Written after the purchases, so an id that stands in both lists ends up as a sale.
    for (std::int32_t id : Ids(plan.saleIds))
        kept[id] = {dir(id), true};
    return kept;
}

// A voucher of a run's lines, with what its lines' rows share.
struct PrftVoucher {
    QByteArray date, docNo, party;   // as the rows carry them, UTF-8
    std::int64_t trnId = 0, partyId = 0;
    std::int32_t docId = 0;
    bool hasParty = false;
};

// A sale or purchase line of a run, as read in date order: its voucher by its place among the
// run's vouchers, its product by its place in the plan.
struct PrftLine {
    double qty = 0, rate = 0;
    // An index and not a pointer, because the voucher vector grows while the lines are read and
    // may move its elements.
    std::uint32_t voucher = 0;
    std::int32_t place = 0, unitId = 0;
};

// The names of the vouchers' parties, each party read once from the master file attached as
// Mst; a party not found (or of another company) gives "".
void NamePartiesOrThrow(db::Connection& dataWork, std::int32_t newId, std::vector<PrftVoucher>& vouchers)
{
    std::unordered_map<std::int64_t, QString> names;
    for (PrftVoucher& v : vouchers) {
        if (!v.hasParty)
            continue;
        // try_emplace puts in an empty name for a party met for the first time and reports it
        // through added; only then is the master file asked. A party that is not found keeps the
        // empty name in the map, so later vouchers do not ask again.
        const auto [name, added] = names.try_emplace(v.partyId);
        if (added) {
            auto rs = dataWork.OpenRecordset(
                QStringLiteral("Select Coalesce(ActName, '') from Mst.ActMst where ActId = ? And NewId = ?"),
                {qlonglong(v.partyId), newId});
            if (!rs.EOF_())
                name->second = rs[0].toString();
        }
        v.party = name->second.toUtf8();
    }
}

} // namespace

// Writes the plan's rows as a run that takes the place of oldKey, and returns the key from
// ReplaceWorkRun. The year and master files are attached to the work connection, so one SELECT can
// join the year's vouchers with a temp table of document types. The callback reads the lines once,
// sorts them by product in memory and then inserts them with running balances.
std::int64_t WritePrftRun(db::Connection& dataWork, const QString& yearPath, const QString& masterPath,
                          std::int64_t oldKey, const PrftPlan& plan)
{
    db::ReadOnlyFiles read(dataWork, {{db::schema::Year, yearPath}, {db::schema::Master, masterPath}});
    // A negative cache_size is an amount in KiB and not a number of pages; it applies to the
    // attached year file alone.
    dataWork.Execute(QStringLiteral("PRAGMA Yr.cache_size = -%1").arg(lib::kReportPageCacheKiB));
    const bool all = plan.choice.mode != 2;
    const std::map<std::int32_t, std::pair<int, bool>> kept = KeptTypes(plan);
    // The sale (and purchase) lines of the period read once in date, voucher and line order
    // (the date index and each voucher's lines by the SF1Id index, no sort), put by product
    // after: each product's lines keep that order.
    const QString lines = QStringLiteral(
        "Select s.PrdId, f.DocId, Substr(f.DocDate, 1, 10), f.SF1Id, Coalesce(s.BasQty, 0.0), Coalesce(s.BasRate, "
        "0.0), Coalesce(s.UnitId, 0), Coalesce(f.DocPrefix, '') || ' ' || Coalesce(f.DocNo, ''), f.PartyId from "
        "Yr.SF1 f Join temp.PrftDoc d On d.DocId = f.DocId Join Yr.SF2 s On s.SF1Id = f.SF1Id where f.NewId = ?1 And "
        "f.OldId = ?2 And f.DocDate >= ?3 And f.DocDate < ?4 Order By f.DocDate, f.SF1Id, s.SF2Id");
    const QString insertHead = QStringLiteral(
        "Insert into PrdPrft (PrdPrftId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, PartyName, "
        "OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, MdlId, DocUnitId, Unit) values ");
    const QString insertRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
    return lib::ReplaceWorkRun(dataWork, QStringLiteral("PrdPrft"), QStringLiteral("PrdPrftId"), oldKey,
                               [&](std::int64_t key) {
        // The run then has no rows; PrftListRows still gives a blank row and a total of 0 for such
        // a key.
        if (plan.products.empty())
            return;
        // A PrftDoc still present on this connection would make the Create fail, so it is dropped
        // first.
        dataWork.Execute(QStringLiteral("Drop Table If Exists temp.PrftDoc; Create Temp Table PrftDoc (DocId Integer "
                                        "Primary Key)"));
        // The join on this table limits the read to the kept types, so in mode 2 only sale types
        // come back. The ids are keys of a map and cannot clash on the primary key.
        for (const auto& type : kept)
            dataWork.Execute(QStringLiteral("Insert into temp.PrftDoc values (?)"), {type.first});
        std::unordered_map<std::int32_t, std::int32_t> places;   // PrdId -> place in the plan
        places.reserve(plan.products.size());
        for (std::size_t i = 0; i < plan.products.size(); ++i)
            places.emplace(plan.products[i].prdId, std::int32_t(i));

        // The lines of a voucher come together (the read is in voucher order within a day).
        std::vector<PrftVoucher> vouchers;
        std::vector<PrftLine> read;
        // The upper bound is the day after the end, compared with <, so a DocDate that carries a
        // time on the last day still falls in the period: for an end of 31 March, 31 March 18:30
        // comes before 1 April.
        for (auto rs = dataWork.OpenRecordset(lines, {plan.scope.newId, plan.scope.oldId,
                                                      lib::stock::DayOf(plan.choice.from),
                                                      lib::stock::DayAfter(plan.choice.to)});
             !rs.EOF_(); rs.MoveNext()) {
            const std::vector<db::Value>& v = rs.Row();
            // Lines without a product, and lines of products outside the plan, are passed over
            // before the voucher is noted. A voucher therefore enters the list only with a line
            // that counts.
            if (v[0].isNull())
                continue;
            const auto place = places.find(std::int32_t(v[0].toInt()));
            if (place == places.end())
                continue;
            const std::int64_t trnId = v[3].toInt();
            // Looking at the last voucher is enough, because the order by date and SF1Id keeps the
            // lines of a voucher together. Another order in the SELECT would give one voucher
            // several entries.
            if (vouchers.empty() || vouchers.back().trnId != trnId) {
                PrftVoucher& voucher = vouchers.emplace_back();
                voucher.trnId = trnId;
                voucher.docId = std::int32_t(v[1].toInt());
                voucher.date = v[2].toString().toUtf8();
                voucher.docNo = v[7].toString().toUtf8();
                voucher.hasParty = !v[8].isNull();
                voucher.partyId = v[8].toInt();
            }
            read.push_back({v[4].toDouble(), v[5].toDouble(), std::uint32_t(vouchers.size() - 1), place->second,
                            std::int32_t(v[6].toInt())});
        }
        // Needs the finished voucher list, and has to run before the rows take their party text
        // from it.
        NamePartiesOrThrow(dataWork, plan.scope.newId, vouchers);
        // Each product's lines, in the order read: their places in `read` from first[place].
        std::vector<std::uint32_t> first(plan.products.size() + 1, 0), order(read.size());
        // A counting sort by product. For lines of places 1, 0, 1 and two products the counts are
        // 0, 1, 2 and the sums below make them 0, 1, 3. Product 0 then owns slot 0 of order and
        // product 1 owns slots 1 and 2, so order becomes 1, 0, 2. The extra element at the end
        // gives the last product its upper limit.
        for (const PrftLine& l : read)
            ++first[std::size_t(l.place) + 1];
        for (std::size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        {
            // next moves on as the slots fill, while first keeps the starts for the loop that
            // writes the rows. Going through the lines in the order read is what keeps each
            // product's lines in date order.
            std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
            for (std::size_t i = 0; i < read.size(); ++i)
                order[next[std::size_t(read[i].place)]++] = std::uint32_t(i);
        }

        // The texts the rows share, in UTF-8 once each: the products', the types' and the
        // vouchers' (above).
        struct ProductTexts {
            QByteArray name, subGroup, mainGroup, unit;
        };
        std::vector<ProductTexts> texts;
        texts.reserve(plan.products.size());
        for (const PrftProduct& p : plan.products)
            texts.push_back({p.prdName.toUtf8(), p.subGroup.toUtf8(), p.mainGroup.toUtf8(), p.unit.toUtf8()});
        const QByteArray sale("SALE"), purchase("PURC"), opening("OPST"), openingParty("Opening Stock"), none,
            openingDay = lib::stock::DayOf(plan.choice.from).toString().toUtf8();
        lib::stock::SharedTextRows rows(dataWork, insertHead, insertRow, 19);
        // One row of product p: its voucher's date, number, type and party, its quantities,
        // rate and profit, and its voucher, type and unit ids.
        using Texts = std::initializer_list<const QByteArray*>;
        using Reals = std::initializer_list<double>;
        using Ints = std::initializer_list<std::int64_t>;
        // The calls must follow the column list of insertHead. Key and product id, three product
        // texts, four voucher texts, six figures, three ids and the unit make the 19 values given
        // to SharedTextRows; the twentieth column, MdlId, is a literal 0 in insertRow. A new
        // column needs its value at the same place here and a higher count there.
        const auto row = [&](const PrftProduct& p, const ProductTexts& t, Texts voucher, Reals figures, Ints ids) {
            rows.Int(key);
            rows.Int(p.prdId);
            for (const QByteArray* text : {&t.name, &t.subGroup, &t.mainGroup})
                rows.Text(*text);
            for (const QByteArray* text : voucher)
                rows.Text(*text);
            for (const double x : figures)
                rows.Real(x);
            for (const std::int64_t x : ids)
                rows.Int(x);
            rows.Text(t.unit);
            rows.EndRow();
        };
        // Products go out one after the other, each with its lines in the order read. The balances
        // hold only in this order, and the readers ask for it through TempId.
        for (std::size_t i = 0; i < plan.products.size(); ++i) {
            const PrftProduct& p = plan.products[i];
            const ProductTexts& t = texts[i];
            // Starts from the opening quantity in mode 2 as well, although no opening row is
            // written there.
            double balance = p.opQty;
            // The opening row: "All Transactions" only, and only when there is a quantity.
            if (all && p.opQty != 0)
                row(p, t, {&openingDay, &none, &opening, &openingParty},
                    {p.opQty, p.opQty, 0.0, 0.0, p.rate, -p.opQty * p.rate}, {-1, p.opDocId, p.opUnitId});
            for (std::uint32_t at = first[i]; at < first[i + 1]; ++at) {
                const PrftLine& l = read[order[at]];
                const PrftVoucher& voucher = vouchers[l.voucher];
                const auto type = kept.find(voucher.docId);
                // The temp table was filled from kept, so the type is found here; the end()
                // branches are only a guard.
                const int dir = type == kept.end() ? 0 : type->second.first;
                const bool isSale = type != kept.end() && type->second.second;
                // mode 1: the line by the stock direction of its type; mode 2: each line a sale
                // at the product's cost rate.
                double rct = l.qty, isu = l.qty, profit = p.rate;
                // Take 10 in opening stock at 5, written above with profit -50. A purchase of 4 at
                // 6 brings the balance to 14 and gives -24; a sale of 8 at 9 leaves 6 and gives
                // 72. The product adds up to -2, and the 6 left over are not valued. A type with
                // direction 0 still gets its row, but moves neither balance nor profit.
                if (all) {
                    balance += dir == 1 ? l.qty : dir == -1 ? -l.qty : 0.0;
                    rct = dir == 1 ? l.qty : 0.0;
                    isu = dir == -1 ? l.qty : 0.0;
                    profit = dir == 1 ? -l.qty * l.rate : dir == -1 ? l.qty * l.rate : 0.0;
                } else {
                    // Here the quantity stays in both rct and isu, and profit carries the cost
                    // rate for PrftListRows to work with. A sale of 8 at 9 with cost rate 5 is
                    // stored as 8, 8, 9 and 5. The balance falls by the line's quantity without
                    // regard to the stock direction of its type: 10 becomes 2.
                    balance -= l.qty;
                }
                row(p, t, {&voucher.date, &voucher.docNo, isSale ? &sale : &purchase, &voucher.party},
                    {p.opQty, balance, rct, isu, l.rate, profit}, {voucher.trnId, voucher.docId, l.unitId});
            }
        }
        // Done inside the callback, so that rows still held go in as part of this run.
        rows.Flush();
        dataWork.Execute(QStringLiteral("Drop Table temp.PrftDoc"));
    });
}

// Returns the run in TempId order, without the sorting by group that PrftListRows asks for. Values
// are taken by position, so a change to the SELECT must move the indexes with it: column 16 is
// DocUnitId here but MdlId in PrftListRows. In a mode 2 run, profit holds the cost rate. A key
// without rows gives an empty vector.
std::vector<PrftRow> ReadPrftRun(db::Connection& dataWork, std::int64_t key)
{
    std::vector<PrftRow> rows;
    for (auto rs = dataWork.OpenRecordset(QStringLiteral("Select PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                                                         "DocType, PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, "
                                                         "Profit, TrnId, DocId, DocUnitId, Unit from PrdPrft where "
                                                         "PrdPrftId = ? Order by TempId"),
                                          {qlonglong(key)});
         !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& v = rs.Row();
        PrftRow r;
        r.prdId = std::int32_t(v[0].toInt());
        r.prdName = v[1].toString();
        r.subGroup = v[2].toString();
        r.mainGroup = v[3].toString();
        r.docDate = v[4].toDate();
        r.docNo = v[5].toString();
        r.docType = v[6].toString();
        r.partyName = v[7].toString();
        r.opQty = v[8].toDouble();
        r.clStk = v[9].toDouble();
        r.rctQty = v[10].toDouble();
        r.isuQty = v[11].toDouble();
        r.rate = v[12].toDouble();
        r.profit = v[13].toDouble();
        r.trnId = v[14].toInt();
        r.docId = std::int32_t(v[15].toInt());
        r.docUnitId = std::int32_t(v[16].toInt());
        r.unit = v[17].toString();
        rows.push_back(std::move(r));
    }
    return rows;
}

void DeletePrftRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("PrdPrft"), QStringLiteral("PrdPrftId"), key);
}

// The choice must be the one the run was written with. The mode picks the template and the dates
// make the heading, while the rows come from the key alone, so a mismatch would not be noticed
// here.
report::Request PrftRequest(std::int64_t key, const PrftChoice& choice)
{
    report::Request rq = Shipped(choice.mode == 2 ? QStringLiteral("RptPrdPrftSale") : QStringLiteral("RptPrdPrftAll"));
    rq.filter.Where(QStringLiteral("PrdPrftId"), report::Op::Equal, qlonglong(key));
    const QString format = QStringLiteral("dd/MM/yyyy");
    rq.formulas.Set(QStringLiteral("DateValues"), QStringLiteral("From date : ") + choice.from.toString(format) +
                                                      QStringLiteral("    To Date : ") + choice.to.toString(format));
    return rq;
}

// Turns a run into display rows of 13 cells, in the column order of LVWPrdPrft: headings, detail
// lines, and totals where a product, sub group or main group ends. The rows are sorted by group
// and name; TempId comes last and keeps each product's lines as written, so two products of the
// same name in one sub group still stand apart. The mode must be that of the run, as it decides
// how Profit is read.
std::vector<PrftListRow> PrftListRows(db::Connection& work, std::int64_t key, int mode)
{
    using Look = PrftListRow::Look;
    const auto amt = [](double x) { return lib::FmtAmt(x, 2); };
    const auto blankRow = [] { return PrftListRow{QStringList(13, QStringLiteral(" ")), std::vector<Look>(13)}; };
    // A row with the Particulars text and its look.
    const auto textRow = [&](const QString& text, Look look) {
        PrftListRow r = blankRow();
        r.cells[3] = text;
        r.looks[3] = look;
        return r;
    };
    // A total row: the caption and the received, issued and profit totals, all four in the look.
    const auto totalRow = [&](const char* caption, double rct, double isu, double profit, Look look) {
        PrftListRow r = textRow(QString::fromLatin1(caption), look);
        r.cells[4] = amt(rct);
        r.cells[6] = amt(isu);
        r.cells[9] = amt(profit);
        for (int c : {4, 6, 9})
            r.looks[std::size_t(c)] = look;
        return r;
    };
    // Zero and negative quantities and rates show as blank; the balance and profit cells use amt
    // and show their value whatever its sign.
    const auto positive = [&](double x) { return x > 0 ? amt(x) : QStringLiteral(" "); };

    auto rs = work.OpenRecordset(QStringLiteral("Select PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, DocType, "
                                                "PartyName, OpQty, ClStk, RctQty, IsuQty, Rate, Profit, TrnId, DocId, "
                                                "MdlId from PrdPrft where PrdPrftId = ? Order by PrdMnGrp, PrdSubGrp, "
                                                "PrdName, TempId"),
                                 {qlonglong(key)});
    const auto rows = rs.ReadAll();
    std::vector<PrftListRow> out;
    // Group names are compared trimmed and in upper case, so neighbouring rows with "Oil " and
    // "OIL" stay in one group.
    const auto name = [](const db::Value& v) { return v.toString().trimmed().toUpper(); };
    struct Totals {
        double rct = 0, isu = 0, profit = 0;
    } prd, sub, mn;
    double total = 0;
    int details = 0;
    // True at the start, so the first row brings all three headings. Afterwards each total row
    // sets its flag again, and the next detail row prints the heading before itself.
    bool newMain = true, newSub = true, newPrd = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // One blank row parts the groups, however many headings follow it; details keeps it from
        // standing above the first heading.
        if ((newMain || newSub || newPrd) && details > 0)
            out.push_back(blankRow());
        if (newMain)
            out.push_back(textRow(r[3].toString().trimmed(), Look::Bold));
        if (newSub) {
            PrftListRow row = textRow(r[2].toString().trimmed(), Look::BoldMagenta);
            row.looks[0] = Look::BoldMagenta;
            out.push_back(row);
        }
        if (newPrd)
            out.push_back(textRow(r[1].toString().trimmed(), Look::Blue));
        const double rctQty = r[10].toDouble(), isuQty = r[11].toDouble(), rate = r[12].toDouble(),
                     profit = r[13].toDouble();
        double recQty = 0, recRate = 0, isuRate = 0, shownProfit = 0;
        // In mode 2 the Profit column is the cost rate: it goes under the purchase rate and the
        // line's profit is worked out here, 9 * 8 - 5 * 8 = 32 for 8 sold at 9 with cost 5. In
        // mode 1 the stored amounts are added up and the cell shows the product's running profit:
        // amounts of -50, -24 and 72 show as -50, -74 and -2.
        if (mode == 2) {
            recRate = profit;
            isuRate = rate;
            recQty = rctQty;
            shownProfit = rate * isuQty - profit * rctQty;
            prd.profit += shownProfit;
            total += shownProfit;
        } else {
            (isuQty == 0 ? recRate : isuRate) = rate;
            // The opening row has 0 in RctQty, so its quantity is taken from OpQty for display.
            // The totals below add rctQty, so opening stock shows on its own line but does not
            // count in the received totals.
            recQty = r[6].toString().trimmed().toUpper() == QLatin1String("OPST") ? r[8].toDouble() : rctQty;
            prd.profit += profit;
            total += profit;
            shownProfit = prd.profit;
        }
        PrftListRow d = blankRow();
        d.cells = {r[4].toDate().toString(QStringLiteral("dd-MM-yyyy")),
                   r[5].toString(),
                   r[6].toString(),
                   r[7].toString().trimmed(),
                   positive(recQty),
                   positive(recRate),
                   positive(isuQty),
                   positive(isuRate),
                   amt(r[9].toDouble()),
                   amt(shownProfit),
                   r[14].toString(),
                   r[15].toString(),
                   r[16].toString()};
        for (QString& c : d.cells)
            if (c.isEmpty())
                c = QStringLiteral(" ");
        out.push_back(d);
        // Quantities go to all three levels with each line, but profit gathers on the product and
        // passes to the sub and main group when the product ends. The product's total therefore
        // has to come before the group totals, or its profit would be missing from them.
        for (Totals* t : {&prd, &sub, &mn}) {
            t->rct += rctQty;
            t->isu += isuQty;
        }
        newMain = newSub = newPrd = false;
        ++details;

        const auto* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
        // Products part by id, while the groups below part by name.
        if (!next || (*next)[0].toInt() != r[0].toInt()) {
            sub.profit += prd.profit;
            mn.profit += prd.profit;
            out.push_back(totalRow("Product Total", prd.rct, prd.isu, prd.profit, Look::Blue));
            prd = Totals();
            newPrd = true;
        }
        // True when there is no next row, so the sub group test after it stops before it would
        // read through a null next.
        const bool mainEnds = !next || name((*next)[3]) != name(r[3]);
        // A sub group also ends with its main group: one name under two main groups is two groups.
        if (mainEnds || name((*next)[2]) != name(r[2])) {
            out.push_back(totalRow("Sub Group Total", sub.rct, sub.isu, sub.profit, Look::BoldMagenta));
            sub = Totals();
            newSub = true;
        }
        if (mainEnds) {
            out.push_back(totalRow("Main Group Total", mn.rct, mn.isu, mn.profit, Look::Bold));
            mn = Totals();
            newMain = true;
        }
    }
    out.push_back(blankRow());
    PrftListRow last = textRow(QStringLiteral(" Total Profit"), Look::Bold);
    last.cells[9] = amt(total);
    // A total of exactly 0 shows green.
    last.looks[9] = total < 0 ? Look::Red : Look::Green;
    out.push_back(last);
    return out;
}

QString PrftListHeading(const QDate& from, const QDate& to)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral(" Product wise profit  From : ") + from.toString(format) + QStringLiteral(" To : ") +
           to.toString(format) + QStringLiteral("  ");
}

LVWPrdPrft::LVWPrdPrft(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LVWPrdPrft"));
    setWindowTitle(QStringLiteral("Ledger"));
    move(ui::TwipsToPixels(10), ui::TwipsToPixels(1000));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(QStringLiteral("Label1"), this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    // The last three columns have width 0: they carry the ids of the line without taking room in
    // the window.
    books::SetUpBookList(lvwLedger, {{"Date", 1100, Qt::AlignLeft},
                                     {"Doc No", 1200, Qt::AlignLeft},
                                     {"Type", 750, Qt::AlignLeft},
                                     {"Particulars", 3000, Qt::AlignLeft},
                                     {"Rec Qty", 1000, Qt::AlignRight},
                                     {"Rec Rate", 1000, Qt::AlignRight},
                                     {"Isu Qty", 1000, Qt::AlignRight},
                                     {"Isu Rate", 1000, Qt::AlignRight},
                                     {"Bal Qty", 1000, Qt::AlignRight},
                                     {"Profit", 1500, Qt::AlignRight},
                                     {"TrnId", 0, Qt::AlignLeft},
                                     {"DocId", 0, Qt::AlignLeft},
                                     {"MdlId", 0, Qt::AlignLeft}});
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the list
    // could then press Close.
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// intDocId holds the mode here, not a document type, and must be set before the call. Mode 2 hides
// the received and balance quantities and renames the rate column, because the cost rate stands in
// it. The list is cleared before the run is read, so a failed read leaves it empty.
void LVWPrdPrft::FillLvwPrdPrft(std::int64_t key, const QDate& from, const QDate& to)
{
    const bool sales = intDocId == 2;
    lvwLedger->setColumnHidden(4, sales);
    lvwLedger->setColumnHidden(8, sales);
    lvwLedger->headerItem()->setText(5, sales ? QStringLiteral("Pur Rate") : QStringLiteral("Rec Rate"));
    lblHdng->setText(PrftListHeading(from, to));
    lvwLedger->clear();
    QList<QTreeWidgetItem*> items;
    for (const PrftListRow& r : PrftListRows(App::state().cnDataWork, key, intDocId)) {
        auto* item = new QTreeWidgetItem(r.cells);
        for (int c = 4; c < 10; ++c)
            item->setTextAlignment(c, Qt::AlignRight);
        for (int c = 0; c < 13; ++c) {
            using Look = PrftListRow::Look;
            const Look look = r.looks[std::size_t(c)];
            if (look == Look::Plain)
                continue;
            QFont font = item->font(c);
            // Of the looks that reach this point, Blue alone keeps the normal weight.
            font.setBold(look != Look::Blue);
            item->setFont(c, font);
            switch (look) {
            case Look::BoldMagenta: item->setForeground(c, QColor(Qt::magenta)); break;
            case Look::Blue: item->setForeground(c, QColor(Qt::blue)); break;
            case Look::Red: item->setForeground(c, QColor(Qt::red)); break;
            case Look::Green: item->setForeground(c, QColor(0, 128, 0)); break;
            default: item->setForeground(c, QColor(Qt::black)); break;
            }
        }
        items << item;
    }
    // The items were made without a parent and go in together; from here on the tree owns them.
    lvwLedger->addTopLevelItems(items);
    // Dates and amounts show whole: a column narrower than its widest cell widens, and the
    // window with it, so "Profit" stays in sight without scrolling.
    ui::FitListColumns(lvwLedger);
    ui::WidenToColumns(this, lvwLedger);
}

// Fits the common stock form to this report. The start and end dates are the base form's own date
// fields under second names, so renaming them here renames those. The unit and godown choices are
// hidden, and the group tree, the mode and the rate options are added.
RptPrdWsePrft::RptPrdWsePrft(QWidget* parent)
    : StockForm("RptPrdWsePrft", "Product Wise Profit", "Print Preview", "PrdWsePrft.doc", parent),
      dtpStartDate(DTPFrDt), dtpEndDate(DTPToDt)
{
    SetStartGeometry(1100, 100, 10125, 6825);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    cmdClose->setText(QStringLiteral("&Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdCancel"));
    // No unit and no godown: the report counts the base unit over every godown.
    fraGdn->hide();
    CboUnit->hide();
    // The label is a widget of its own and would stay behind without its combo; the buddy link
    // tells which label that is.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == CboUnit)
            label->hide();

    groups = AddGroupTree(TvwPrd, chSel);
    // The two modes in a box of their own: the options of a box are one group, to Tab and
    // Enter as to a click, apart from the window's other options.
    auto* modes = new QWidget(this);
    auto* mode = new QHBoxLayout(modes);
    mode->setContentsMargins(0, 0, 0, 0);
    OptAll = new QRadioButton(QStringLiteral("All Transactions"), modes);
    OptAll->setObjectName(QStringLiteral("OptAll"));
    OptSale = new QRadioButton(QStringLiteral("Profit as per Sales"), modes);
    OptSale->setObjectName(QStringLiteral("OptSale"));
    mode->addWidget(OptAll);
    mode->addWidget(OptSale);
    Criteria()->addWidget(modes);
    FrRate = new QGroupBox(QStringLiteral("Rate"), this);
    FrRate->setObjectName(QStringLiteral("FrRate"));
    auto* rates = new QVBoxLayout(FrRate);
    OptPurRate = new QRadioButton(QStringLiteral("Last Purchase Rate"), FrRate);
    OptPurRate->setObjectName(QStringLiteral("OptPurRate"));
    OptMstRate = new QRadioButton(QStringLiteral("Master Purchase Rate"), FrRate);
    OptMstRate->setObjectName(QStringLiteral("OptMstRate"));
    OptRvsRate = new QRadioButton(QStringLiteral("Revised Purchase Rate"), FrRate);
    OptRvsRate->setObjectName(QStringLiteral("OptRvsRate"));
    for (QRadioButton* o : {OptPurRate, OptMstRate, OptRvsRate})
        rates->addWidget(o);
    Criteria()->addWidget(FrRate);
    connect(OptSale, &QRadioButton::toggled, FrRate, &QWidget::setEnabled);
    OptAll->setChecked(true);
    OptPurRate->setChecked(true);
    // OptSale starts unchecked, so checking OptAll sends no toggled signal from it and the
    // connection above has not yet disabled the box.
    FrRate->setEnabled(false);
    // A failed read of the groups gives a message and the window still opens, as the exception
    // goes no further.
    try {
        groups->Fill();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
}

// Reads the controls as they stand at the call, so two calls can differ when the user changes
// something in between. The rate option is taken in mode 1 too, where its box is disabled and
// PlanPrftRun does not look at it.
PrftChoice RptPrdWsePrft::Choice() const
{
    PrftChoice c;
    c.from = dtpStartDate->date();
    c.to = dtpEndDate->date();
    c.subGroups = groups->TickedSubGroups();
    c.mode = OptSale->isChecked() ? 2 : 1;
    c.rateOption = OptMstRate->isChecked()   ? kPrftMasterPurchase
                   : OptRvsRate->isChecked() ? kPrftRevisedPurchase
                                             : kPrftLastPurchase;
    return c;
}

// Tests the start and then the end, and puts the focus on the first date that fails. Their order
// is looked at only when both are valid dates.
bool RptPrdWsePrft::Checks()
{
    if (!lib::IsValidDate(dtpStartDate->date())) {
        dtpStartDate->setFocus();
        return false;
    }
    if (!lib::IsValidDate(dtpEndDate->date())) {
        dtpEndDate->setFocus();
        return false;
    }
    return StartNotAfterEnd();
}

// Reads the window once and lets the given mode replace the one from the options. The first
// callback fills plan and the second writes it, so both share the local variable and must run in
// that order before Fill returns. lSLID goes in as the key of the run to be replaced.
bool RptPrdWsePrft::Fill(int mode)
{
    PrftChoice choice = Choice();
    choice.mode = mode;
    PrftPlan plan;
    lib::AppState& s = App::state();
    return Run(
        QStringLiteral("(Processing)"),
        [&](const auto& step) {
            plan = PlanPrftRun(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, 0, 0}, choice, step);
        },
        [&](const auto&) { return WritePrftRun(s.cnDataWork, lib::ReportYear().Path(), s.cnMaster.Path(), lSLID, plan); });
}

bool RptPrdWsePrft::FillPrdPrftAll()
{
    return Fill(1);
}

bool RptPrdWsePrft::FillPrdPrftSale()
{
    return Fill(2);
}

bool RptPrdWsePrft::FillWorkTable()
{
    // The mode of the run is fixed here by OptSale; ShowList and Register read the same option
    // again later and rely on it being unchanged.
    return OptSale->isChecked() ? FillPrdPrftSale() : FillPrdPrftAll();
}

report::Request RptPrdWsePrft::Register()
{
    return PrftRequest(lSLID, Choice());
}

void RptPrdWsePrft::ShowList()
{
    // Deleting a null pointer does nothing, so the first call passes here too; later calls remove
    // the previous list before a new one is made.
    delete list_.data();
    list_ = new LVWPrdPrft(this);
    // Set before the fill, which picks its columns and its reading of Profit by this value.
    list_->intDocId = OptSale->isChecked() ? 2 : 1;
    try {
        list_->FillLvwPrdPrft(lSLID, dtpStartDate->date(), dtpEndDate->date());
    } catch (const std::exception& e) {
        // A failed load is reported, and the list window still opens after the message.
        lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), e);
    }
    ui::ExecModal(*list_);
}

void RptPrdWsePrft::DeleteRun(std::int64_t key)
{
    DeletePrftRun(App::state().cnDataWork, key);
}

} // namespace stocksum
