#include "reports/stock/StockFigures.h"

#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/PrdRate.h"
#include "lib/SqlLists.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"

#include <algorithm>
#include <unordered_set>

namespace stocksum {

namespace {

const QString kProductColumns = QStringLiteral(
    "Select p.PrdId, p.PrdName, p.PrdGrpId, p.PrdUnit1Id2, p.PrdUnit1Id3, u1.UnitSName, u2.UnitSName, u3.UnitSName, "
    "g.PrdGrpName, mn.PrdGrpMnName from PrdMst p "
    "left join UnitMst u1 on u1.UnitId = p.PrdUnit1Id left join UnitMst u2 on u2.UnitId = p.PrdUnit1Id2 "
    "left join UnitMst u3 on u3.UnitId = p.PrdUnit1Id3 left join PrdGrpMst g on g.PrdGrpId = p.PrdGrpId "
    "left join PrdGrpMn mn on mn.PrdGrpMnId = g.PrdGrpMnId where p.NewId = ?");

std::vector<Item> ReadItems(db::Connection& master, const QString& sql, const db::Params& params)
{
    std::vector<Item> items;
    for (auto rs = master.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& r = rs.Row();
        Item p;
        p.id = std::int32_t(r[0].toInt());
        p.name = r[1].toString();
        p.grpId = std::int32_t(r[2].toInt());
        p.unit2 = std::int16_t(r[3].toInt());
        p.unit3 = std::int16_t(r[4].toInt());
        for (int i = 0; i < 3; ++i)
            p.unitNames[i] = r[5 + i].toString();
        p.subGroup = r[8].toString().trimmed();
        p.mainGroup = r[9].toString().trimmed();
        items.push_back(std::move(p));
    }
    return items;
}

// The parts of a product's latest document line that its rates take.
struct Line {
    std::int16_t unitId = 0;
    double rate = 0, basRate = 0;
    double disc1 = 0, disc = 0, stax = 0, addOth = 0, lessOth = 0;
    double qty = 0, basQty = 0, disc1Val = 0, disc3 = 0, disc3Val = 0;
};
using Lines = std::unordered_map<std::int32_t, Line>;

// The products of a run marked by id as wanted and then as taken: a table over the ids (a
// hash look-up per line read costs more than the line), ids beyond it by a map.
class ProductMarks {
public:
    explicit ProductMarks(const std::vector<Item>& products)
    {
        std::int32_t high = -1;
        for (const Item& p : products)
            dense_ = dense_ && p.id >= 0 && p.id < kTable;
        if (dense_)
            for (const Item& p : products)
                high = std::max(high, p.id);
        table_.assign(std::size_t(high + 1), kNone);
        for (const Item& p : products)
            if (Mark(p.id) == kNone) {
                Mark(p.id) = kWanted;
                ++wanted_;
            }
    }
    std::size_t Wanted() const { return wanted_; }
    // True when the product is wanted and not yet taken; it is taken then.
    bool Take(std::int32_t id)
    {
        if (dense_ && (id < 0 || std::size_t(id) >= table_.size()))
            return false;
        if (!dense_ && map_.find(id) == map_.end())
            return false;
        char& mark = Mark(id);
        if (mark != kWanted)
            return false;
        mark = kTaken;
        return true;
    }

private:
    static constexpr std::int32_t kTable = 1 << 22;
    static constexpr char kNone = 0, kWanted = 1, kTaken = 2;
    char& Mark(std::int32_t id) { return dense_ ? table_[std::size_t(id)] : map_[id]; }
    bool dense_ = true;
    std::size_t wanted_ = 0;
    std::vector<char> table_;
    std::unordered_map<std::int32_t, char> map_;
};

// Each product's latest line (latest day, document, line) of the types up to the date: the
// lines read latest first (the date index read backwards, no sort), a product's first line
// its latest, the read stopped once every product of the run has its line. Without landing
// only the line's unit and rates are read (the discounts, taxes and quantities a landing rate
// takes lie far into the rows, and a plain rate needs none of them). With baseRate only the
// rate in the base unit is read, as RateInUnit gives it: the line's own rate where its unit is
// the base unit (0), else its base rate.
Lines LatestLines(db::Connection& year, const Scope& scope, const QDate& date, const QString& docIds,
                  const std::vector<Item>& products, bool landing = false, bool baseRate = false)
{
    Lines lines;
    if (products.empty())
        return lines;
    ProductMarks marks(products);
    db::Params params;
    const QString where =
        lib::stock::DocLinesWhere(params, scope.newId, scope.oldId, date, docIds, scope.gdnId, scope.locId);
    auto rs = year.OpenRecordset(
        (baseRate && !landing
             ? QStringLiteral("Select SPDet.PrdId, Case When Coalesce(SPDet.UnitId, 0) = 0 Then SPDet.Rate Else "
                              "SPDet.BasRate End")
             : QStringLiteral("Select SPDet.PrdId, SPDet.UnitId, SPDet.Rate, SPDet.BasRate")) +
            (landing ? QStringLiteral(", SPDet.Disc1Rate, SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate, "
                                      "SPDet.Qty, SPDet.BasQty, SPDet.Disc1Val, SPDet.Disc3Rate, SPDet.Disc3Val")
                     : QString()) +
            QStringLiteral(" from SP cross join SPDet on SPDet.SPId = SP.SPId") + where + QStringLiteral(" order by ") +
            QString::fromLatin1(lib::stock::kLatestLineFirst),
        params);
    lines.reserve(marks.Wanted());
    for (; !rs.EOF_() && lines.size() < marks.Wanted(); rs.MoveNext()) {
        const std::vector<db::Value>& r = rs.Row();
        const auto prdId = std::int32_t(r[0].toInt());
        if (!marks.Take(prdId))
            continue;
        Line& l = lines[prdId];
        if (baseRate && !landing) {
            l.rate = l.basRate = r[1].toDouble();
            continue;
        }
        l.unitId = std::int16_t(r[1].toInt());
        l.rate = r[2].toDouble();
        l.basRate = r[3].toDouble();
        if (!landing)
            continue;
        l.disc1 = r[4].toDouble();
        l.disc = r[5].toDouble();
        l.stax = r[6].toDouble();
        l.addOth = r[7].toDouble();
        l.lessOth = r[8].toDouble();
        l.qty = r[9].toDouble();
        l.basQty = r[10].toDouble();
        l.disc1Val = r[11].toDouble();
        l.disc3 = r[12].toDouble();
        l.disc3Val = r[13].toDouble();
    }
    return lines;
}

// The first opening row of each product (GetOpStkRate's row), by one grouped min.
Lines OpeningRows(db::Connection& year, const Scope& scope)
{
    Lines rows;
    auto rs = year.OpenRecordset(QStringLiteral("Select PrdId, UnitId, Rate, BasRate, min(OpStkId) from OpStk where "
                                                "NewId = ? And OldId = ? And DocId In (%1) Group By PrdId")
                                     .arg(QLatin1String(lib::doc::kOpeningRateDocIds)),
                                 {scope.newId, scope.oldId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const std::vector<db::Value>& r = rs.Row();
        Line l;
        l.unitId = std::int16_t(r[1].toInt());
        l.rate = r[2].toDouble();
        l.basRate = r[3].toDouble();
        rows[std::int32_t(r[0].toInt())] = l;
    }
    return rows;
}

// A line's rate per the unit: its Rate in its own unit, converted to another, BasRate for 0.
double RateInUnit(const Line& l, std::int16_t newId, std::int32_t prdId, std::int16_t unitId)
{
    if (l.unitId == unitId)
        return l.rate;
    if (unitId != 0)
        return lib::GetCnvRateOrThrow(newId, prdId, l.unitId, unitId, 1, l.rate);
    return l.basRate;
}

// The landing rate of a line: its rate less its discount, less the footer discount, plus the
// tax, plus the other additions, less the other deductions, each on the amount before.
double LandingRate(const Line& l, std::int16_t newId, std::int32_t prdId, std::int16_t unitId)
{
    double r = RateInUnit(l, newId, prdId, unitId);
    r -= r * l.disc1 / 100;
    r -= r * l.disc / 100;
    r += r * l.stax / 100;
    r += r * l.addOth / 100;
    r -= r * l.lessOth / 100;
    return r;
}

// The revised purchase rate of the profit report: the line's amount less its discount
// values (Disc1Val, Disc3Val), then the footer's percentages on that amount, per base unit
// (divided by 1 when the line has no base quantity).
double GetRvsPurRate(const Line& l)
{
    const double b = l.qty * l.rate - l.disc1Val - l.disc3Val;
    const double v = b - b * l.disc / 100 + b * l.stax / 100 + b * l.addOth / 100 - b * l.lessOth / 100;
    return v / (l.basQty > 0 ? l.basQty : 1);
}

// The landing rate of a line as the bank statement values it: the line's amount in the unit
// less its discount and its second discount (Disc3; Disc2 holds the stockist and retail
// rates of a pharma line, never a discount), then less the footer discount, plus the tax,
// plus the other additions, less the other deductions, all on that amount, per unit. A line
// without a quantity gives no rate.
double GetBnkLandingRate(const Line& l, std::int16_t newId, std::int32_t prdId, std::int16_t unitId)
{
    double q = 0, a = 0;
    if (l.unitId == unitId) {
        q = l.qty;
        a = l.rate * l.qty - l.disc1Val - l.disc3Val;
    } else {
        double r = 0;
        if (unitId != 0) {
            q = lib::GetCnvQtyOrThrow(newId, prdId, l.unitId, unitId, l.qty);
            r = lib::GetCnvRateOrThrow(newId, prdId, l.unitId, unitId, 1, l.rate);
        } else {
            q = l.basQty;
            r = l.basRate;
        }
        a = q * r - q * r * l.disc1 / 100 - q * r * l.disc3 / 100;
    }
    if (q <= 0)
        return 0;
    return (a - a * l.disc / 100 + a * l.stax / 100 + a * l.addOth / 100 - a * l.lessOth / 100) / q;
}

enum class RateKind { Plain, Landing, BankLanding, Revised };

double RateOf(const Lines& lines, const Item& p, std::int16_t newId, int unitChoice, RateKind kind = RateKind::Plain)
{
    const auto it = lines.find(p.id);
    if (it == lines.end())
        return 0;
    const std::int16_t unit = UnitOf(p, unitChoice);
    switch (kind) {
    case RateKind::Landing: return LandingRate(it->second, newId, p.id, unit);
    case RateKind::BankLanding: return GetBnkLandingRate(it->second, newId, p.id, unit);
    case RateKind::Revised: return GetRvsPurRate(it->second);
    default: return RateInUnit(it->second, newId, p.id, unit);
    }
}

} // namespace

std::vector<Item> ProductsByName(db::Connection& master, std::int16_t newId, std::int32_t grpId)
{
    QString sql = kProductColumns;
    db::Params params{newId};
    if (grpId > 0) {
        sql += QStringLiteral(" And p.PrdGrpId = ?");
        params.emplace_back(grpId);
    }
    return ReadItems(master, sql + QStringLiteral(" order by p.PrdName, p.PrdId"), params);
}

std::vector<Item> ProductsOfSubGroups(db::Connection& master, std::int16_t newId,
                                      const std::vector<std::int32_t>& subGroups, std::int32_t sourceActId)
{
    if (subGroups.empty())
        return {};
    std::vector<std::int64_t> ids(subGroups.begin(), subGroups.end());
    QString sql = kProductColumns + QStringLiteral(" And p.PrdGrpId In (") + lib::JoinIds(ids) + QLatin1Char(')');
    db::Params params{newId};
    if (sourceActId > 0) {
        sql += QStringLiteral(" And p.PrdId In (Select PrdId from PrdSource where ActId = ?)");
        params.emplace_back(sourceActId);
    }
    return ReadItems(master, sql + QStringLiteral(" order by p.PrdId"), params);
}

std::int16_t UnitOf(const Item& p, int unitChoice)
{
    return unitChoice == 1 ? p.unit2 : unitChoice == 2 ? p.unit3 : std::int16_t(0);
}

namespace {

Quantities InUnits(const lib::stock::ProductNets& nets, const Scope& scope, const std::vector<Item>& products,
                   int unitChoice)
{
    Quantities q;
    q.reserve(std::min(products.size(), nets.size()));
    for (const Item& p : products)
        if (const auto it = nets.find(p.id); it != nets.end())
            q[p.id] = lib::stock::NetIn(lib::OnFail::Throw, it->second, UnitOf(p, unitChoice), scope.newId, p.id);
    return q;
}

GodownQuantities InUnits(const lib::stock::GodownNets& nets, const Scope& scope, const std::vector<Item>& products,
                         int unitChoice)
{
    GodownQuantities q;
    for (const auto& [gdn, byProduct] : nets)
        q[gdn] = InUnits(byProduct, scope, products, unitChoice);
    return q;
}

// A period's nets (of the whole shop or by godown) as the run's figures in its unit.
template <class Figures, class Nets>
Figures FiguresInUnits(const Nets& nets, const Scope& scope, const std::vector<Item>& products, int unitChoice)
{
    Figures out;
    out.op = InUnits(nets.op, scope, products, unitChoice);
    out.cl = InUnits(nets.cl, scope, products, unitChoice);
    for (const auto& sums : nets.moved)
        out.moved.push_back(InUnits(sums, scope, products, unitChoice));
    return out;
}

std::vector<QString> TypeIds(const QStringList& typeLists)
{
    std::vector<QString> ids;
    for (const QString& list : typeLists)
        ids.push_back(list.isEmpty() ? QString() : lib::stock::TypeIdsOrThrow(list));
    return ids;
}

} // namespace

Quantities PositionsOrThrow(db::Connection& year, const Scope& scope, const QDate& date, const QString& posCode,
                            const std::vector<Item>& products, int unitChoice)
{
    return InUnits(lib::stock::PositionsOrThrow(date, year, posCode, scope.newId, scope.oldId, scope.gdnId,
                                                scope.locId, 0, unitChoice != 0),
                   scope, products, unitChoice);
}

std::vector<Quantities> MovementsOrThrow(db::Connection& year, const Scope& scope, const QDate& from, const QDate& to,
                                         const QStringList& typeLists, const std::vector<Item>& products,
                                         int unitChoice)
{
    std::vector<Quantities> out;
    for (const lib::stock::ProductNets& sums : lib::stock::PeriodSumsOrThrow(
             from, to, year, scope.newId, scope.oldId, scope.gdnId, scope.locId, TypeIds(typeLists), unitChoice != 0))
        out.push_back(InUnits(sums, scope, products, unitChoice));
    return out;
}

GodownQuantities PositionsByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& date,
                                          const QString& posCode, const std::vector<Item>& products, int unitChoice)
{
    return InUnits(lib::stock::PositionsByGodownOrThrow(date, year, posCode, scope.newId, scope.oldId, scope.locId,
                                                        unitChoice != 0),
                   scope, products, unitChoice);
}

std::vector<GodownQuantities> MovementsByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& from,
                                                       const QDate& to, const QStringList& typeLists,
                                                       const std::vector<Item>& products, int unitChoice)
{
    std::vector<GodownQuantities> out;
    for (const lib::stock::GodownNets& sums : lib::stock::PeriodSumsByGodownOrThrow(
             from, to, year, scope.newId, scope.oldId, scope.locId, TypeIds(typeLists), unitChoice != 0))
        out.push_back(InUnits(sums, scope, products, unitChoice));
    return out;
}

PeriodFigures PeriodFiguresOrThrow(db::Connection& year, const Scope& scope, const QDate& from, const QDate& to,
                                   const QStringList& typeLists, bool withOpening, const std::vector<Item>& products,
                                   int unitChoice)
{
    return FiguresInUnits<PeriodFigures>(
        lib::stock::PeriodNetsOrThrow(from, to, year, scope.newId, scope.oldId, scope.gdnId, scope.locId,
                                      TypeIds(typeLists), withOpening, unitChoice != 0),
        scope, products, unitChoice);
}

GodownPeriodFigures PeriodFiguresByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& from,
                                                 const QDate& to, const QStringList& typeLists, bool withOpening,
                                                 const std::vector<Item>& products, int unitChoice)
{
    return FiguresInUnits<GodownPeriodFigures>(
        lib::stock::PeriodNetsByGodownOrThrow(from, to, year, scope.newId, scope.oldId, scope.locId,
                                              TypeIds(typeLists), withOpening, unitChoice != 0),
        scope, products, unitChoice);
}

std::unordered_map<std::int32_t, double> LastLineRatesOrThrow(db::Connection& year, const Scope& scope,
                                                              const QDate& date, const QString& docIds,
                                                              const std::vector<Item>& products, int unitChoice)
{
    // Asked in the base unit, each line's rate in it is all that is read.
    const Lines lines = LatestLines(year, scope, date, docIds, products, false, unitChoice == 0);
    std::unordered_map<std::int32_t, double> rates;
    rates.reserve(products.size());
    for (const Item& p : products)
        rates[p.id] = RateOf(lines, p, scope.newId, unitChoice);
    return rates;
}

std::unordered_map<std::int32_t, double> RatesOrThrow(db::Connection& year, db::Connection& master,
                                                      const Scope& scope, const QDate& date, int option,
                                                      const RateRule& rule, const std::vector<Item>& products,
                                                      int unitChoice)
{
    std::unordered_map<std::int32_t, double> rates;
    switch (option) {
    case kLastPurchase:
        rates = LastLineRatesOrThrow(year, scope, date, QString::fromLatin1(lib::doc::kPurDocIds), products, unitChoice);
        break;
    case kLastSales:
        return LastLineRatesOrThrow(year, scope, date, rule.salesIds, products, unitChoice);
    case kLastRevisedPurchase: {
        const Lines lines = LatestLines(year, scope, date, QString::fromLatin1(lib::doc::kPurDocIds), products, true);
        for (const Item& p : products)
            rates[p.id] =
                RateOf(lines, p, scope.newId, unitChoice,
                       rule.landing == Landing::Bank      ? RateKind::BankLanding
                       : rule.landing == Landing::Revised ? RateKind::Revised
                                                          : RateKind::Landing);
        break;
    }
    case kMasterPurchase:
    case kMasterSales:
        for (const Item& p : products)
            rates[p.id] = lib::GetGenRate(master, date, p.id, UnitOf(p, unitChoice),
                                          option == kMasterPurchase ? lib::kPurRate : lib::kSalRate, scope.newId,
                                          QStringLiteral("PrdCurRateNo"));
        if (option == kMasterSales)
            return rates;
        break;
    default:
        return rates;
    }

    // The purchase options' fallbacks, read only when a product is left without a rate.
    std::vector<const Item*> unrated;
    for (const Item& p : products)
        if (rates[p.id] == 0)
            unrated.push_back(&p);
    if (unrated.empty())
        return rates;
    const Lines opening = OpeningRows(year, scope);
    std::vector<const Item*> still;
    for (const Item* p : unrated) {
        if (const auto it = opening.find(p->id); it != opening.end()) {
            const std::int16_t unit = UnitOf(*p, unitChoice);
            const Line& row = it->second;
            rates[p->id] = unit == 0 ? row.basRate
                                     : lib::GetCnvRateOrThrow(scope.newId, p->id, row.unitId, unit, 1, row.rate);
        }
        if (rates[p->id] == 0)
            still.push_back(p);
    }
    if (!rule.special || still.empty())
        return rates;
    std::vector<Item> left;
    for (const Item* p : still)
        left.push_back(*p);
    const Lines special = LatestLines(year, scope, date, QString::fromLatin1(lib::doc::kStockAtAllDatesDocIds), left);
    for (const Item* p : still)
        rates[p->id] = RateOf(special, *p, scope.newId, unitChoice);
    return rates;
}

} // namespace stocksum
