// Valuation rates, the stock value (one grouped pass equal to the per-product procedures) and
// the landing rate.
#include "rates_fixture.h"

#include "lib/MdlStock.h"
#include "lib/PrdRate.h"
#include "lib/ReportConnections.h"
#include "lib/StkVal.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace valuation_rates {

class ValuationTest : public RatesDb {
protected:
    void TearDown() override
    {
        lib::CloseReportYear();
        RatesDb::TearDown();
    }

    // Opening stock rows with a rate (OpStk of the core fixture have none).
    void AddOpening(std::int32_t prdId, double qty, int unitId, double basQty, double rate, double basRate, int gdnId = 1)
    {
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId, "
                                      "Rate, BasQty, BasRate, CostId) values (?, 1, 1, ?, 1, 99, ?, ?, ?, ?, ?, ?, 1)"),
                       {NextId(year(), QStringLiteral("OpStk"), QStringLiteral("OpStkId")), gdnId, prdId, qty, unitId,
                        rate, basQty, basRate});
    }
    // A trade document with its stock voucher, so that GetPos sees it.
    void Trade(int docId, const QDate& date, std::int32_t prdId, double qty, int unitId, double basQty, double rate,
               double basRate, int gdnId = 1)
    {
        AddDoc(docId, date, {{prdId, qty, unitId, rate, basQty, basRate, gdnId}});
        AddStockDoc({docId, date, {{prdId, qty, unitId, basQty, gdnId}}});
    }

    // The value as the procedures give it product by product.
    double PerProduct(const QDate& date, int method, int unitChoice, const QString& code, int gdnId = 0)
    {
        double value = 0;
        auto rs = master().OpenRecordset(QStringLiteral("Select PrdId, PrdUnit1Id2, PrdUnit1Id3 from PrdMst"));
        for (const auto& row : rs.ReadAll()) {
            const auto prd = std::int32_t(row[0].toInt());
            const auto unit = std::int16_t(unitChoice == 1 ? row[1].toInt() : unitChoice == 2 ? row[2].toInt() : 0);
            const double qty = lib::GetPos(date, date, prd, year(), code, 1, 1, std::int16_t(gdnId), 0, unit, 0);
            if (qty <= 0)
                continue;
            double rate = method == 1 ? lib::PrdCurRateNo(year(), 1, 1, date, prd, lib::kPurDocIds, "Tns", "Pur",
                                                          std::int16_t(gdnId), 0, unit)
                                      : lib::PrdCurRateNo(year(), 1, 1, date, prd, lib::kValSalDocIds, "Tns", "Sal",
                                                          std::int16_t(gdnId), 0, unit);
            if (rate == 0 && method == 1)
                rate = lib::GetOpStkRate(1, 1, prd, unit);
            if (rate == 0 && method == 1)
                rate = lib::PrdCurRateNo(year(), 1, 1, date, prd, "147", "Tns", "Pur", std::int16_t(gdnId), 0, unit);
            value += rate * qty;
        }
        return value;
    }

    struct Case {
        QDate date;
        int method, unitChoice;
        const char* code;
        int gdn;
    };
    // The value of all products, on the year connection and on the report connection, is the
    // procedures' product by product; the progress bar counts the products.
    void ExpectTheProcedures(const std::vector<Case>& cases, int products)
    {
        App::state().strYearPath = year().Path();
        QProgressBar bar;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 method %2 unit %3 %4 godown %5")
                             .arg(c.date.toString(Qt::ISODate)).arg(c.method).arg(c.unitChoice)
                             .arg(QLatin1String(c.code)).arg(c.gdn)
                             .toStdString());
            const double expected = PerProduct(c.date, c.method, c.unitChoice, QString::fromLatin1(c.code), c.gdn);
            for (db::Connection* cn : {&year(), &lib::ReportYear()}) {
                const double value = lib::GetStkVal(master(), *cn, c.date, c.method, 0, std::int16_t(c.gdn), 0,
                                                    c.unitChoice, 0, QString::fromLatin1(c.code), &bar);
                EXPECT_NEAR(value, expected, 1e-9);
                EXPECT_GT(value, 0);
                EXPECT_EQ(bar.maximum(), products);
                EXPECT_EQ(bar.value(), products);
            }
        }
    }

    // Product 1 bought twice, sold once; product 2 only in opening stock; product 3 only in a
    // type-147 line; product 4 sold out; product 5 in godown 2 in boxes.
    void MakeStock()
    {
        AddProduct(2, kStrip, kBox);
        AddCnv(2, kBox, kStrip, 10);
        AddProduct(3, kStrip);
        AddProduct(4, kStrip);
        AddProduct(5, kStrip, kBox);
        AddCnv(5, kBox, kStrip, 5);
        AddOpening(1, 10, kStrip, 10, 4, 4);
        AddOpening(2, 3, kBox, 30, 100, 10);
        AddOpening(4, 5, kStrip, 5, 2, 2);
        Trade(92, D(2010, 4, 2), 1, 20, kStrip, 20, 5, 5);
        Trade(92, D(2010, 6, 2), 1, 2, kBox, 20, 55, 5.5);
        Trade(93, D(2010, 6, 3), 1, 15, kStrip, 15, 9, 9);
        Trade(147, D(2010, 5, 1), 3, 8, kStrip, 8, 3, 3);
        Trade(93, D(2010, 5, 1), 4, 5, kStrip, 5, 2, 2);
        Trade(92, D(2010, 7, 1), 5, 4, kBox, 20, 60, 12, 2);
    }
};

TEST_F(ValuationTest, OpeningValueOnTheFirstDayIsTheOpeningStocksQtyTimesRate)
{
    MakeStock();
    const double opening = 10 * 4 + 3 * 100 + 5 * 2;
    EXPECT_DOUBLE_EQ(lib::GetStkVal(master(), year(), D(2010, 4, 1), 1, 0, 0, 0, 0, 0, QStringLiteral("OP")), opening);
    EXPECT_DOUBLE_EQ(lib::GetStkVal(master(), year(), D(2010, 4, 1), 1, 0, 0, 0, 0, 0, QStringLiteral(" op ")), opening);
}

TEST_F(ValuationTest, TheValueOfAllProductsEqualsTheProceduresProductByProduct)
{
    MakeStock();
    ExpectTheProcedures({
        {D(2010, 12, 31), 1, 0, "CL", 0}, {D(2010, 12, 31), 1, 1, "CL", 0}, {D(2010, 6, 2), 1, 0, "OP", 0},
        {D(2010, 6, 2), 1, 0, "CL", 0},   {D(2010, 12, 31), 2, 0, "CL", 0}, {D(2010, 12, 31), 1, 0, "CL", 2},
        {D(2010, 12, 31), 1, 1, "CL", 2},
    }, 5);
    // Product 1 at the year's end: 10 + 20 + 20 - 15 = 35 strips at 5.5, product 2 30 at 10,
    // product 3 8 at 3, product 5 20 at 12.
    EXPECT_DOUBLE_EQ(lib::GetStkVal(master(), year(), D(2010, 12, 31), 1, 0, 0, 0, 0, 0, QStringLiteral("CL")),
                     35 * 5.5 + 30 * 10 + 8 * 3 + 20 * 12);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// The latest line of a product is found among lines of one day (the later document, then the
// later line of a document), lines after the date asked do not count, and the fallbacks of
// products without a purchase (opening rate, then type 147) are those of the procedures.
TEST_F(ValuationTest, TheValueBreaksTiesAndFallsBackAsTheProcedures)
{
    MakeStock();
    AddProduct(6, kStrip, kBox);
    AddCnv(6, kBox, kStrip, 4);
    AddProduct(7, kStrip);
    AddProduct(8, kStrip);
    AddOpening(6, 2, kStrip, 2, 7, 7);
    AddOpening(7, 6, kStrip, 6, 0, 0);   // an opening row without a rate: the type-147 rate
    AddOpening(8, 1, kStrip, 1, 9, 9, 2);
    Trade(92, D(2010, 8, 1), 6, 10, kStrip, 10, 6, 6);
    Trade(92, D(2010, 8, 1), 6, 10, kStrip, 10, 6.5, 6.5);
    AddDoc(92, D(2010, 8, 1), {{6, 1, kBox, 28, 4, 7}, {6, 4, kStrip, 7.25, 4, 7.25}});
    AddStockDoc({92, D(2010, 8, 1), {{6, 1, kBox, 4, 1}, {6, 4, kStrip, 4, 1}}});
    Trade(92, D(2010, 12, 20), 6, 3, kStrip, 3, 8, 8);
    Trade(93, D(2010, 9, 1), 6, 5, kStrip, 5, 11, 11);
    Trade(147, D(2010, 6, 1), 7, 2, kStrip, 2, 4.5, 4.5);
    Trade(147, D(2010, 6, 1), 7, 1, kStrip, 1, 4.75, 4.75);
    Trade(93, D(2010, 7, 1), 8, 1, kStrip, 1, 9, 9, 2);
    ExpectTheProcedures({
        {D(2010, 12, 31), 1, 0, "CL", 0}, {D(2010, 12, 19), 1, 0, "CL", 0}, {D(2010, 8, 1), 1, 0, "OP", 0},
        {D(2010, 8, 1), 1, 1, "CL", 0},   {D(2010, 12, 31), 1, 2, "CL", 0}, {D(2010, 12, 31), 2, 0, "CL", 0},
        {D(2010, 9, 1), 2, 0, "OP", 1},   {D(2010, 12, 31), 1, 0, "CL", 1},
    }, 8);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// Each product's part of the grouped reads (every product's position at once, its latest
// line from one read latest first, the fallbacks read once) is the part read for that product
// alone, over the valuation methods, both codes, the units, godowns, cost centres and the
// location the statements ask for.
TEST_F(ValuationTest, EveryProductsGroupedPartIsItsOwnReadsPart)
{
    MakeStock();
    AddUnit(3, QStringLiteral("Case"));
    // Product 6: an opening in godown 2 of cost centre 2, bought at two rates in godown 1
    // (cost centre 1), sold, returned by a customer (in, godown 2, cost centre 2) and returned
    // to the supplier; kept in strips, boxes of 10 and cases of 100.
    AddProduct(6, kStrip, kBox, 3);
    AddCnv(6, kBox, kStrip, 10);
    AddCnv(6, 3, kStrip, 100);
    year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId, "
                                  "Rate, BasQty, BasRate, CostId) values (?, 1, 1, 2, 1, 99, 6, 5, ?, 40, 50, 4, 2)"),
                   {NextId(year(), QStringLiteral("OpStk"), QStringLiteral("OpStkId")), kBox});
    const auto trade = [&](int docId, const QDate& date, std::int32_t prd, double qty, int unit, double basQty,
                           double rate, double basRate, int gdn, int cost) {
        AddDoc(docId, date, {{prd, qty, unit, rate, basQty, basRate, gdn}});
        StockDoc doc{docId, date, {{prd, qty, unit, basQty, gdn}}};
        doc.costId = cost;
        AddStockDoc(doc);
    };
    trade(92, D(2010, 5, 10), 6, 10, kBox, 100, 45, 4.5, 1, 1);
    trade(92, D(2010, 9, 10), 6, 120, kStrip, 120, 5, 5, 1, 1);
    trade(93, D(2010, 10, 1), 6, 30, kStrip, 30, 8, 8, 1, 1);
    trade(96, D(2010, 10, 5), 6, 4, kStrip, 4, 8, 8, 2, 2);
    trade(97, D(2010, 11, 1), 6, 1, kBox, 10, 50, 5, 1, 1);
    // Product 7: only a purchase in a third unit of cost centre 2; product 9: no stock at all.
    AddProduct(7, kStrip, kBox);
    AddCnv(7, kBox, kStrip, 12);
    trade(92, D(2010, 7, 1), 7, 3, kBox, 36, 60, 5, 2, 2);
    AddProduct(9, kStrip);
    // General rates of products 1 and 6 (methods 3 and 4).
    AddRate(QStringLiteral("1"), 0, kBox, D(2010, 4, 1), 40, 70);
    master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, ActId, "
                                    "RateDate, PurRate, SalRate) values (?, 1, 6, ?, '1', 0, ?, 4.25, 7.5)"),
                     {NextId(master(), QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId")), kStrip,
                      D(2010, 6, 1)});
    App::state().strYearPath = year().Path();

    struct Case {
        QDate date;
        int method, unitChoice;
        const char* code;
        int gdn, loc, cost;
    };
    const std::vector<Case> cases = {
        {D(2010, 12, 31), 1, 0, "CL", 0, 0, 0}, {D(2010, 12, 31), 1, 1, "CL", 0, 1, 0},
        {D(2010, 12, 31), 1, 2, "CL", 0, 1, 0}, {D(2010, 4, 1), 1, 1, "OP", 0, 1, 0},
        {D(2010, 10, 1), 1, 0, "OP", 0, 1, 0},  {D(2010, 10, 1), 1, 0, "CL", 0, 1, 0},
        {D(2010, 12, 31), 1, 0, "CL", 2, 1, 0}, {D(2010, 12, 31), 1, 1, "CL", 1, 0, 0},
        {D(2010, 12, 31), 1, 1, "CL", 0, 1, 1}, {D(2010, 12, 31), 1, 0, "CL", 0, 1, 2},
        {D(2010, 12, 31), 2, 0, "CL", 0, 0, 0}, {D(2010, 12, 31), 2, 1, "CL", 0, 1, 1},
        {D(2010, 12, 31), 3, 0, "CL", 0, 0, 0}, {D(2010, 12, 31), 3, 1, "CL", 2, 1, 0},
        {D(2010, 12, 31), 4, 1, "CL", 0, 1, 0}, {D(2010, 12, 31), 5, 0, "CL", 0, 0, 0},
        {D(2010, 10, 2), 5, 1, "OP", 0, 1, 2},  {D(2010, 12, 31), 6, 0, "CL", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 method %2 unit %3 %4 godown %5 location %6 cost %7")
                         .arg(c.date.toString(Qt::ISODate)).arg(c.method).arg(c.unitChoice).arg(QLatin1String(c.code))
                         .arg(c.gdn).arg(c.loc).arg(c.cost)
                         .toStdString());
        for (db::Connection* cn : {&year(), &lib::ReportYear()}) {
            const std::vector<lib::PrdStkVal> parts =
                lib::GetStkVals(master(), *cn, c.date, c.method, 0, std::int16_t(c.gdn), std::int16_t(c.loc),
                                c.unitChoice, std::int16_t(c.cost), QString::fromLatin1(c.code));
            ASSERT_EQ(parts.size(), 8u);
            double sum = 0;
            for (const lib::PrdStkVal& part : parts) {
                SCOPED_TRACE(part.prdId);
                const lib::PrdStkVal own =
                    lib::GetPrdStkVal(master(), *cn, c.date, c.method, part.prdId, std::int16_t(c.gdn),
                                      std::int16_t(c.loc), c.unitChoice, std::int16_t(c.cost), QString::fromLatin1(c.code));
                EXPECT_NEAR(part.qty, own.qty, 1e-9);
                EXPECT_NEAR(part.Value(), own.Value(), 1e-9);
                if (own.qty > 0) {
                    EXPECT_NEAR(part.rate, own.rate, 1e-9);
                }
                sum += own.Value();
            }
            // On the year's first day "OP" is the opening rows' own value, not the parts'.
            if (!(c.code == std::string("OP") && c.date == D(2010, 4, 1))) {
                EXPECT_NEAR(lib::GetStkVal(master(), *cn, c.date, c.method, 0, std::int16_t(c.gdn), std::int16_t(c.loc),
                                           c.unitChoice, std::int16_t(c.cost), QString::fromLatin1(c.code)),
                            sum, 1e-9);
            }
        }
    }
    // Product 6 at the year's end, all godowns, strips: 50 + 100 + 120 - 30 + 4 - 10 = 234 at
    // its latest purchase rate 5; in cost centre 2 only the opening and the customer's return.
    const auto partOf6 = [&](int cost) {
        for (const lib::PrdStkVal& p : lib::GetStkVals(master(), year(), D(2010, 12, 31), 1, 0, 0, 1, 0,
                                                       std::int16_t(cost), QStringLiteral("CL")))
            if (p.prdId == 6)
                return p;
        return lib::PrdStkVal();
    };
    EXPECT_DOUBLE_EQ(partOf6(0).qty, 234);
    EXPECT_DOUBLE_EQ(partOf6(0).rate, 5);
    EXPECT_DOUBLE_EQ(partOf6(2).qty, 54);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// In the base unit a line written in unit 0 is valued at its own rate, one in another unit at
// its base rate, and a product's openings in two units count together; in the second unit the
// rates are converted: the grouped parts are the product's own reads in each.
TEST_F(ValuationTest, TheBaseUnitRateIsTheLinesOwnInUnitZeroElseItsBaseRate)
{
    AddProduct(10, kStrip, kBox);
    AddCnv(10, kBox, kStrip, 10);
    AddProduct(11, kStrip, kBox);
    AddCnv(11, kBox, kStrip, 10);
    AddOpening(10, 1, kBox, 10, 40, 4);
    AddOpening(10, 5, kStrip, 5, 4.2, 4.2);
    AddOpening(11, 2, kBox, 20, 30, 3);
    Trade(92, D(2010, 8, 1), 10, 3, 0, 3, 6, 5.5);       // unit 0: its Rate 6, not its BasRate
    Trade(92, D(2010, 8, 2), 11, 1, kBox, 10, 35, 3.4);  // a box: its base rate 3.4
    App::state().strYearPath = year().Path();
    for (const int unitChoice : {0, 1}) {
        SCOPED_TRACE(unitChoice);
        int seen = 0;
        for (const lib::PrdStkVal& part :
             lib::GetStkVals(master(), year(), D(2010, 12, 31), 1, 0, 0, 0, unitChoice, 0, QStringLiteral("CL"))) {
            if (part.prdId < 10)
                continue;
            SCOPED_TRACE(part.prdId);
            ++seen;
            const lib::PrdStkVal own =
                lib::GetPrdStkVal(master(), year(), D(2010, 12, 31), 1, part.prdId, 0, 0, unitChoice, 0,
                                  QStringLiteral("CL"));
            EXPECT_NEAR(part.qty, own.qty, 1e-9);
            EXPECT_NEAR(part.rate, own.rate, 1e-9);
            if (unitChoice == 0) {
                EXPECT_DOUBLE_EQ(part.qty, part.prdId == 10 ? 18 : 30);
                EXPECT_DOUBLE_EQ(part.rate, part.prdId == 10 ? 6 : 3.4);
            }
        }
        EXPECT_EQ(seen, 2);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// The latest rate of every product and godown read at once, in the base unit, is what the
// look-up of one product in one godown gives: a day's ties broken by the later voucher, then the
// later line; a line in another unit at its base rate, one in unit 0 at its own; a line dated
// after the day and a line of another type left out.
TEST_F(ValuationTest, EveryGodownsLatestBaseRateAtOnceIsTheOneProductLookUp)
{
    AddProduct(2, kStrip, kBox);
    AddCnv(2, kBox, kStrip, 10);
    const struct {
        int docId;
        QDate date;
        std::vector<DocLine> lines;
    } docs[] = {
        {92, D(2010, 6, 1), {{1, 1, 0, 5, 0, 4.5, 1}, {1, 1, 0, 6, 0, 4.6, 1}}},   // two lines: the second
        {92, D(2010, 6, 1), {{1, 1, 0, 7, 0, 4.7, 1}}},                            // a later voucher that day
        {92, D(2010, 4, 15), {{1, 1, 0, 40, 0, 40, 1}}},                           // entered later, dated earlier
        {92, D(2011, 1, 5), {{1, 1, 0, 99, 0, 99, 1}, {2, 1, 0, 99, 0, 99, 1}}},   // after the day
        {92, D(2010, 7, 1), {{1, 2, kBox, 55, 20, 5.5, 2}}},                       // a box: its base rate
        {92, D(2010, 8, 1), {{2, 3, 0, 6, 3, 5.5, 1}}},                            // unit 0: its own rate
        {93, D(2010, 9, 1), {{2, 1, 0, 80, 0, 80, 1}}},                            // a sale
    };
    for (const auto& d : docs)
        AddDoc(d.docId, d.date, d.lines);
    const QDate day = D(2010, 12, 31);
    const auto rates = lib::TnsBaseRatesByGodownOrThrow(year(), 1, 1, day, lib::kPurDocIds, 1);
    const struct {
        std::int32_t prdId;
        std::int16_t gdnId;
        double rate;   // 0: no line
    } expected[] = {{1, 1, 7}, {1, 2, 5.5}, {2, 1, 6}, {2, 2, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(QStringLiteral("product %1 godown %2").arg(e.prdId).arg(e.gdnId).toStdString());
        const auto at = rates.find(lib::GodownProductKey(e.gdnId, e.prdId));
        const double rate = at == rates.end() ? 0.0 : at->second;
        EXPECT_DOUBLE_EQ(rate, e.rate);
        EXPECT_DOUBLE_EQ(rate, lib::PrdCurRateNo(year(), 1, 1, day, e.prdId, lib::kPurDocIds, "Tns", "Pur", e.gdnId, 1, 0));
    }
    EXPECT_EQ(rates.size(), 3u);
}

// Every product's opening base rate read at once is the one GetOpStkRate gives in the base
// unit: the first opening row's, a product without one absent.
TEST_F(ValuationTest, EveryProductsOpeningBaseRateAtOnceIsTheOneProductRead)
{
    MakeStock();
    AddOpening(1, 2, kBox, 20, 60, 6);   // a later row of product 1: its first stays
    const auto rates = lib::OpeningBaseRatesOrThrow(year(), 1, 1);
    const struct {
        std::int32_t prdId;
        double rate;   // 0: none
    } expected[] = {{1, 4}, {2, 10}, {3, 0}, {4, 2}, {5, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.prdId);
        const auto at = rates.find(e.prdId);
        EXPECT_DOUBLE_EQ(at == rates.end() ? 0.0 : at->second, e.rate);
        EXPECT_DOUBLE_EQ(at == rates.end() ? 0.0 : at->second, lib::GetOpStkRate(1, 1, e.prdId, 0));
        EXPECT_EQ(at != rates.end(), e.rate != 0);
    }
}

TEST_F(ValuationTest, MasterRatesValueByTheGeneralRateList)
{
    MakeStock();
    AddRate(QStringLiteral("1"), 0, kBox, D(2010, 4, 1), 40, 70);
    // Product 1 only has a rate: 35 strips at 40 per box = 4 per strip; the others fall back
    // to the opening and type-147 rates, which product 5 lacks.
    const double value = lib::GetStkVal(master(), year(), D(2010, 12, 31), 3, 0, 0, 0, 0, 0, QStringLiteral("CL"));
    EXPECT_NEAR(value, 35 * 4.0 + 30 * 10 + 8 * 3, 1e-9);
    EXPECT_NEAR(lib::GetStkVal(master(), year(), D(2010, 12, 31), 4, 0, 0, 0, 0, 0, QStringLiteral("CL")), 35 * 7.0,
                1e-9);
}

TEST_F(ValuationTest, RatesOfTheLatestLineOpeningStockAndReceipt)
{
    MakeStock();
    EXPECT_DOUBLE_EQ(lib::PrdCurRateNo(year(), 1, 1, D(2010, 12, 31), 1, lib::kPurDocIds, "tns", "Pur", 0, 0, 0), 5.5)
        << "base unit: the latest line's BasRate";
    EXPECT_DOUBLE_EQ(lib::PrdCurRateNo(year(), 1, 1, D(2010, 12, 31), 1, lib::kPurDocIds, "Tns", "Pur", 0, 0, kBox), 55);
    EXPECT_DOUBLE_EQ(lib::PrdCurRateNo(year(), 1, 1, D(2010, 5, 1), 1, lib::kPurDocIds, "Tns", "Pur", 0, 0, kBox), 50);
    EXPECT_DOUBLE_EQ(lib::GetOpStkRate(1, 1, 2, kStrip), 10) << "2 boxes at 100 asked in strips";
    boxes.Expect(QStringLiteral("Enter parameters properly."));
    EXPECT_EQ(lib::PrdCurRateNo(year(), 1, 1, D(2010, 5, 1), 1, lib::kPurDocIds, "XYZ", "Pur", 0, 0, 0), 0);

    // A line of 10 at 50 with a line discount of 20 and a footer tax of 5 %.
    AddProduct(6, kStrip);
    AddDoc(92, D(2010, 8, 1), {{6, 10, kStrip, 50, 0, 0, 1, 0, 20}}, "1", 0, {0, 5, 0, 0});
    EXPECT_DOUBLE_EQ(lib::LstRvsRate(D(2010, 8, 1), 6, lib::kPurDocIds, 0, 0, kStrip), 50.4);

    // A pharma purchase keeps the retail rate in Disc2 and the second discount in Disc3: the
    // rate takes off the discounts, not the retail rate, in the line's unit and in another.
    AddProduct(7, kStrip, kBox);
    AddCnv(7, kBox, kStrip, 10);
    ratesdb::DocLine pharma{7, 10, kStrip, 50};
    pharma.disc1Rate = 2;
    pharma.disc1Val = 10;
    pharma.disc2Rate = 60;
    pharma.disc2Val = 60;
    pharma.disc3Rate = 4;
    pharma.disc3Val = 20;
    AddDoc(92, D(2010, 8, 2), {pharma}, "1", 0, {0, 5, 0, 0});
    EXPECT_DOUBLE_EQ(lib::LstRvsRate(D(2010, 8, 2), 7, lib::kPurDocIds, 0, 0, kStrip), (500 - 10 - 20) * 1.05 / 10);
    // In boxes: 1 box at 500, less 2 % and 4 %, plus 5 % tax.
    EXPECT_NEAR(lib::LstRvsRate(D(2010, 8, 2), 7, lib::kPurDocIds, 0, 0, kBox), 500 * 0.94 * 1.05, 1e-9);
}

TEST_F(ValuationTest, LandingRateRevisesTheLatestPurchaseStepByStep)
{
    AddDoc(92, D(2010, 4, 3), {{1, 10, kStrip, 90}});
    AddDoc(92, D(2010, 4, 4), {{1, 10, kStrip, 100, 0, 0, 1, 10}}, "1", 0, {5, 4, 0, 0});
    AddDoc(92, D(2010, 4, 9), {{1, 10, kStrip, 70}});
    EXPECT_NEAR(lib::GetLandingRate(D(2010, 4, 5), 1, lib::kPurDocIds, 0, 0, kStrip), 88.92, 1e-9);
    EXPECT_NEAR(lib::GetLandingRate(D(2010, 4, 5), 1, lib::kPurDocIds, 0, 0, kBox), 889.2, 1e-9);
    EXPECT_EQ(lib::GetLandingRate(D(2010, 4, 2), 1, lib::kPurDocIds, 0, 0, kStrip), 0);
    EXPECT_EQ(lib::GetLandingRate(D(2010, 4, 9), 1, lib::kPurDocIds, 0, 0, kStrip), 70);
    boxes.AnswerDefault();
    EXPECT_EQ(lib::GetLandingRate(D(2010, 4, 9), 1, QStringLiteral("92;1"), 0, 0, kStrip), 0);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Calculating landing rate) ")));
}

} // namespace valuation_rates
