// Rate look-ups of entry lines, batch rates, the last purchase rate by trade level, the last
// sale text, and the recording of billed rates in the rate list.
#include "rates_fixture.h"

#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "lib/QAUtil01.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace rate_lookup {

class RateLookupTest : public RatesDb {
protected:
    static constexpr std::int32_t kParty = 31;
    static constexpr std::int32_t kOtherParty = 32;

    double Rate(const QDate& date, int unit, std::int32_t party, int gdn, std::int32_t kind = lib::kSalRate)
    {
        return lib::GetPrdRate(master(), date, 1, unit, party, gdn, kind, 1);
    }
    // "type|account|day|sales rate" of the rate list.
    QStringList RateRows()
    {
        auto rs = master().OpenRecordset(
            QStringLiteral("Select RateType, ActId, RateDate, SalRate from PrtyWRate order by PrtyWRateId"));
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << QStringList{rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString()}.join(
                        QLatin1Char('|'));
        return rows;
    }
    void SetPartyLevel(std::int32_t actId, const QString& mwll)
    {
        master().Execute(QStringLiteral("insert into ActDet (ActId, MWLL) values (?, ?)"), {actId, mwll});
    }
};

TEST_F(RateLookupTest, PartyThenGodownThenGeneralRateInForceAtTheDate)
{
    AddRate(QStringLiteral("2"), kParty, kStrip, D(2010, 4, 1), 0, 12);
    AddRate(QStringLiteral("1"), 0, kStrip, D(2010, 4, 5), 0, 10);
    AddRate(QStringLiteral("1"), 0, kStrip, D(2010, 4, 5), 0, 11);   // same day, entered later
    master().Execute(QStringLiteral("insert into PrdGdnRate (PGRId, NewId, PrdId, GdnId, UnitId, RateDate, SalRate) "
                                    "values (1, 1, 1, 2, ?, '2010-04-02', 9)"),
                     {kBox});
    EXPECT_EQ(Rate(D(2010, 4, 10), kStrip, kParty, 0), 12);
    EXPECT_EQ(Rate(D(2010, 4, 10), kStrip, 0, 0), 11);
    EXPECT_EQ(Rate(D(2010, 4, 3), kStrip, 0, 0), 0) << "no general rate yet";
    EXPECT_DOUBLE_EQ(Rate(D(2010, 4, 3), kStrip, 0, 2), 0.9) << "the godown's box rate per strip";
    EXPECT_EQ(Rate(D(2010, 4, 10), kBox, 0, 2), 9);
    EXPECT_EQ(Rate(D(2010, 4, 10), kStrip, 0, 0, 3), 0) << "another kind";

    // A party without any rate of the product comes back as no party.
    std::int32_t party = kOtherParty;
    std::int16_t unit = kStrip;
    EXPECT_EQ(lib::GetPrdRate(master(), D(2010, 4, 10), 1, unit, party, std::int16_t(0), lib::kSalRate, 1), 11);
    EXPECT_EQ(party, 0);
    party = kParty;
    EXPECT_EQ(lib::GetPrdRate(master(), D(2010, 3, 31), 1, unit, party, std::int16_t(0), lib::kSalRate, 1), 0);
    EXPECT_EQ(party, kParty) << "its rows are there, only later";

    EXPECT_EQ(lib::GetGenSalRate(1, D(2010, 4, 10), 1, master()), 11);
    EXPECT_EQ(lib::GetPrtySalRate(kParty, 1, D(2010, 4, 10), 1, master()), 12);
    EXPECT_EQ(lib::GetPrtySalRate(kParty, 1, D(2010, 3, 10), 1, master()), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RateLookupTest, ARateRowThatConvertsToZeroShowsItsBoxAndCountsNone)
{
    master().Execute(QStringLiteral("update UnitCnv set Factor = 0"));
    AddRate(QStringLiteral("1"), 0, kBox, D(2010, 4, 1), 0, 50);
    boxes.AnswerDefault();
    EXPECT_EQ(Rate(D(2010, 4, 10), kStrip, 0, 0), 0);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("GetPrdRate 11 Division by zero"));
    EXPECT_EQ(Rate(D(2010, 4, 10), kBox, 0, 0), 50) << "in its own unit it needs no conversion";
}

TEST_F(RateLookupTest, TheLatestStandardBillRateAnswersModeOne)
{
    EXPECT_EQ(lib::GetLstSalRate(year(), D(2010, 4, 10), 1), 0);
    AddDoc(7, D(2010, 4, 6), {{1, 1, kStrip, 13}});
    AddDoc(7, D(2010, 4, 12), {{1, 1, kStrip, 14}});
    EXPECT_EQ(lib::GetLstSalRate(year(), D(2010, 4, 10), 1), 13);
    EXPECT_EQ(lib::GetPrdRate(master(), D(2010, 4, 10), 1, kStrip, 0, 0, lib::kSalRate, 1, 1), 13);
}

TEST_F(RateLookupTest, BatchRatesOfTheLatestAndFirstLines)
{
    const std::int64_t batch = AddBatch(1, QStringLiteral("B7"), QStringLiteral("31/Dec/2012"));
    AddMove(batch, {92, 0, D(2010, 4, 1), 10, 1, 10, 14, 20});
    AddMove(batch, {92, 0, D(2010, 5, 1), 10, 1, 12, 15, 21});
    AddMove(batch, {92, 0, D(2010, 5, 1), 10, 1, 11, 16, 22});
    AddMove(batch, {93, 0, D(2010, 5, 2), 3, 1, 0, 0, 25});
    auto rate = [&](const QDate& d, int which, int unit = kStrip) {
        return lib::GetBatchRate(year(), 1, 1, std::int32_t(batch), d, std::int16_t(unit), 0, 0, which);
    };
    EXPECT_EQ(rate(D(2010, 5, 15), lib::kBatchRate1), 12) << "of one day the highest stockist rate";
    EXPECT_EQ(rate(D(2010, 4, 15), lib::kBatchRate1), 10);
    EXPECT_EQ(rate(D(2010, 5, 15), lib::kBatchPrdRate, kBox), 210);
    EXPECT_EQ(rate(D(2010, 5, 15), 5), 0);
    // A line's Rate1 and Rate2 read at once come from that one row, each converted to the unit.
    const struct {
        int unit;
        double rate1, rate2;
    } lines[] = {{kStrip, 12, 15}, {kBox, 120, 150}};
    for (const auto& l : lines) {
        const lib::LineBatchRates both =
            lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(batch), D(2010, 5, 15), std::int16_t(l.unit), 0, 0);
        EXPECT_EQ(both.rate1, l.rate1) << l.unit;
        EXPECT_EQ(both.rate2, l.rate2) << l.unit;
    }
    EXPECT_EQ(lib::GetBatchInRate(year(), 1, 1, 1, std::int32_t(batch), D(2010, 5, 15), 0, 0, 2), 10);
    EXPECT_EQ(lib::GetBatchPurRate(year(), 1, 1, 1, std::int32_t(batch), D(2010, 5, 15), 0, 0), 0) << "no BasRate kept";

    // The latest day is taken over every inward type, and within the godown asked.
    AddMove(batch, {94, 0, D(2010, 5, 10), 2, 2, 9, 9, 23});
    EXPECT_EQ(rate(D(2010, 5, 15), lib::kBatchRate1), 9) << "a later sales return in godown 2";
    EXPECT_EQ(rate(D(2010, 5, 9), lib::kBatchRate1), 12) << "not yet on the 9th";
    EXPECT_EQ(lib::GetBatchRate(year(), 1, 1, std::int32_t(batch), D(2010, 5, 15), kStrip, 1, 0, lib::kBatchRate1), 12)
        << "godown 1 has its own latest day";
    EXPECT_EQ(lib::GetBatchRate(year(), 1, 1, std::int32_t(batch), D(2010, 3, 31), kStrip, 0, 0, lib::kBatchRate1), 10)
        << "before the first row: the first row";
}

// The latest inward line the year keeps for each batch and place answers as the movements do:
// of several days, of one day's rows the highest rates (and of equal rates the last stored,
// whose unit the rates are converted from), a godown of its own, a line dated after the day
// asked, a day whose later row has a time, and a place without inward lines.
TEST_F(RateLookupTest, TheKeptLatestInwardLineGivesTheMovementsRates)
{
    const std::int64_t a = AddBatch(1, QStringLiteral("K1"), QStringLiteral("31/Dec/2012"));
    const std::int64_t b = AddBatch(1, QStringLiteral("K2"), QStringLiteral("31/Dec/2013"));
    AddMove(a, {99, 0, D(2010, 4, 1), 10, 1, 8, 9, 7, kStrip, 12});
    AddMove(a, {92, 0, D(2010, 5, 1), 10, 1, 12, 15, 10, kStrip, 20});
    AddMove(a, {92, 0, D(2010, 5, 1), 10, 1, 11, 16, 10, kStrip, 21});
    AddMove(a, {94, 0, D(2010, 6, 1), 1, 1, 30, 40, 25, kBox, 50});
    AddMove(a, {92, 0, D(2010, 6, 1), 1, 1, 30, 40, 26, kStrip, 51});   // the same rates in strips, stored last
    AddMove(a, {192, 0, D(2010, 7, 1), 5, 2, 13, 14, 11, kStrip, 22});
    AddMove(a, {93, 0, D(2010, 7, 2), 3, 1, 0, 0, 0, kStrip, 0});
    AddMove(b, {92, 0, D(2010, 5, 1), 10, 1, 5, 6, 4, kStrip, 8});
    AddMove(b, {92, 0, D(2010, 8, 1), 10, 1, 7, 6, 4, kStrip, 9});
    year().Execute(QStringLiteral("update PrdEntDet set DocDate = '2010-08-01 10:30' where PrdEntId = ? And Rate1 = 7"),
                   {b});
    AddMove(b, {92, 0, D(2010, 8, 1), 10, 1, 9, 6, 4, kStrip, 9});
    ASSERT_TRUE(lib::KeepsBatchInward(year()));

    const QDate dates[] = {D(2010, 3, 31), D(2010, 4, 15), D(2010, 5, 1), D(2010, 6, 15), D(2010, 7, 1),
                           D(2010, 8, 1), D(2011, 3, 31)};
    const auto readAll = [&] {
        std::vector<double> out;
        for (const std::int64_t batch : {a, b})
            for (const QDate& date : dates)
                for (const std::int16_t gdn : {1, 2, 3})
                    for (const std::int16_t unit : {kStrip, kBox}) {
                        for (std::int32_t which = lib::kBatchPrdRate; which <= lib::kBatchRate2; ++which)
                            out.push_back(
                                lib::GetBatchRateOrThrow(1, 1, std::int32_t(batch), date, unit, gdn, 1, which));
                        const lib::LineBatchRates both =
                            lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(batch), date, unit, gdn, 1);
                        out.insert(out.end(), {both.rate1, both.rate2});
                    }
        return out;
    };
    const std::vector<double> kept = readAll();
    // The same year without the kept lines: every rate read from the movements.
    for (auto rs = year().OpenRecordset(
             QStringLiteral("select name from sqlite_master where type = 'trigger' And name like '%BatchInward%'"));
         !rs.EOF_(); rs.MoveNext())
        year().Execute(QStringLiteral("drop trigger ") + rs[0].toString());
    year().Execute(QStringLiteral("drop table BatchInward"));
    ASSERT_FALSE(lib::KeepsBatchInward(year()));
    const std::vector<double> movements = readAll();
    ASSERT_EQ(kept.size(), movements.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_DOUBLE_EQ(kept[i], movements[i]) << "read " << i;
    // Not trivial: a day's highest rates, the last stored line's unit, a godown's own line.
    EXPECT_EQ(lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(a), D(2010, 5, 15), kStrip, 1, 1).rate1, 12);
    EXPECT_EQ(lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(a), D(2010, 6, 15), kBox, 1, 1).rate1, 300);
    EXPECT_EQ(lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(a), D(2010, 7, 15), kStrip, 2, 1).rate2, 14);
    EXPECT_EQ(lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(b), D(2010, 8, 15), kStrip, 1, 1).rate1, 9);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A batch asked for a godown or a date where it has no inward line keeps its own rates: its
// latest inward line on or before the date in any godown (a transfer in included), else its
// first; both the latest-line and the first-line look-ups.
TEST_F(RateLookupTest, ABatchKeepsItsRatesInAGodownOrAtADateWithoutItsInwardLine)
{
    const std::int64_t batch = AddBatch(1, QStringLiteral("OB1"), QStringLiteral("31/Dec/2028"));
    AddMove(batch, {92, 0, D(2010, 5, 1), 10, 1, 12, 13, 10, kStrip, 15});
    AddMove(batch, {191, 0, D(2010, 6, 1), 4, 1, 12, 13, 10, kStrip, 15});   // moved to godown 2
    AddMove(batch, {192, 0, D(2010, 6, 1), 4, 2, 12, 13, 10, kStrip, 15});
    AddMove(batch, {92, 0, D(2010, 8, 1), 10, 1, 17, 18, 14, kStrip, 20});   // bought again
    AddMove(batch, {93, 0, D(2010, 9, 1), 2, 3, 0, 0, 0, kStrip, 0});       // an issue in godown 3
    const struct {
        const char* what;
        std::int16_t gdnId;
        QDate date;
        double mrp, rate1, rate2;      // the latest-line look-up (GetBatchRate)
        double inMrp, inRate1, inRate2; // the first-line look-up (GetBatchInRate[s])
    } cases[] = {
        {"an excess in a godown it never came into", 3, D(2010, 7, 1), 15, 12, 13, 15, 12, 13},
        {"the same after its second purchase", 3, D(2010, 9, 15), 20, 17, 18, 20, 17, 18},
        {"an excess dated before its purchase", 1, D(2010, 4, 15), 15, 12, 13, 15, 12, 13},
        {"before its purchase in a godown without a line", 3, D(2010, 4, 15), 15, 12, 13, 15, 12, 13},
        {"the godown it was moved to", 2, D(2011, 3, 31), 15, 12, 13, 20, 17, 18},
        {"its own godown answers as before", 1, D(2010, 9, 15), 20, 17, 18, 15, 12, 13},
    };
    for (const auto& c : cases) {
        const auto rate = [&](std::int32_t which) {
            return lib::GetBatchRate(year(), 1, 1, std::int32_t(batch), c.date, kStrip, c.gdnId, 1, which);
        };
        EXPECT_EQ(rate(lib::kBatchMRPRate), c.mrp) << c.what;
        EXPECT_EQ(rate(lib::kBatchRate1), c.rate1) << c.what;
        EXPECT_EQ(rate(lib::kBatchRate2), c.rate2) << c.what;
        const lib::LineBatchRates line =
            lib::GetBatchLineRatesOrThrow(1, 1, std::int32_t(batch), c.date, kStrip, c.gdnId, 1);
        EXPECT_EQ(line.rate1, c.rate1) << c.what;
        EXPECT_EQ(line.rate2, c.rate2) << c.what;
        const lib::BatchInRates in = lib::GetBatchInRates(year(), 1, 1, 1, std::int32_t(batch), c.date, c.gdnId, 1);
        EXPECT_EQ(in.mrp, c.inMrp) << c.what;
        EXPECT_EQ(in.rate1, c.inRate1) << c.what;
        EXPECT_EQ(in.rate2, c.inRate2) << c.what;
        EXPECT_EQ(lib::GetBatchInRate(year(), 1, 1, 1, std::int32_t(batch), c.date, c.gdnId, 1, 1), c.inMrp) << c.what;
    }
    const std::int64_t none = AddBatch(1, QStringLiteral("N1"), QString());
    EXPECT_EQ(lib::GetBatchRate(year(), 1, 1, std::int32_t(none), D(2010, 7, 1), kStrip, 1, 1, lib::kBatchMRPRate), 0)
        << "a batch without an inward line has no rates";
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Every batch's first inward rates in every godown, read at once, are what each batch and
// godown reads alone: the first inward line by key (not by date) dated up to the day, per base
// unit (a line without unit rounded, a rate of 0 kept).
TEST_F(RateLookupTest, FirstInwardRatesOfEveryBatchAndGodownAtOnce)
{
    const std::int64_t b1 = AddBatch(1, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"));
    const std::int64_t b2 = AddBatch(1, QStringLiteral("B2"), QStringLiteral("30/Jun/2013"));
    AddMove(b1, {93, 0, D(2010, 4, 1), 3, 1, 9, 9});                  // an issue
    AddMove(b1, {92, 0, D(2010, 5, 1), 10, 1, 12, 15, 0, kBox});     // per strip 1.2 and 1.5
    AddMove(b1, {92, 0, D(2010, 4, 1), 10, 1, 11, 16});              // earlier, entered later
    AddMove(b1, {99, 0, D(2010, 4, 1), 5, 2, 7, 8});
    AddMove(b2, {92, 0, D(2010, 6, 20), 4, 2, 20.126, 0, 0, 0});      // no unit
    AddMove(b2, {92, 0, D(2010, 7, 1), 4, 1, 30, 31});                // after the day
    const QDate day = D(2010, 6, 30);
    const auto all = lib::GetBatchInRatesByGodownOrThrow(year(), 1, 1, day, 1);
    for (const std::int64_t b : {b1, b2})
        for (const std::int16_t gdn : {1, 2}) {
            const auto it = all.find(lib::BatchGodownKey(std::int32_t(b), gdn));
            if (it == all.end())
                continue;   // no line of its own there: read alone, the batch's other godown answers
            const lib::BatchInRates one = lib::GetBatchInRates(year(), 1, 1, 1, std::int32_t(b), day, gdn, 1);
            const lib::BatchInRates got = it->second;
            EXPECT_EQ(got.rate1, one.rate1) << "batch " << b << " godown " << gdn;
            EXPECT_EQ(got.rate2, one.rate2) << "batch " << b << " godown " << gdn;
            EXPECT_EQ(got.mrp, one.mrp) << "batch " << b << " godown " << gdn;
        }
    const auto at = [&](std::int64_t b, std::int16_t gdn) { return all.at(lib::BatchGodownKey(std::int32_t(b), gdn)); };
    EXPECT_DOUBLE_EQ(at(b1, 1).rate1, 1.2);
    EXPECT_DOUBLE_EQ(at(b1, 1).rate2, 1.5);
    EXPECT_EQ(at(b1, 2).rate1, 7);
    EXPECT_DOUBLE_EQ(at(b2, 2).rate1, 20.13);
    EXPECT_EQ(at(b2, 2).rate2, 0);
    EXPECT_EQ(all.count(lib::BatchGodownKey(std::int32_t(b2), 1)), 0U);
    // The same read with the sizes of a caller that knows some batches' products and base units
    // (b1's, product 1 kept in strips) and not others (b2's, read).
    lib::UnitSizes sizes(1);
    sizes.SetBaseUnit(1, kStrip);
    sizes.SetBatchProduct(std::int32_t(b1), 1);
    const auto known = lib::GetBatchInRatesByGodownOrThrow(year(), 1, 1, day, 1, &sizes);
    ASSERT_EQ(known.size(), all.size());
    for (const auto& [key, rates] : all) {
        ASSERT_EQ(known.count(key), 1U);
        EXPECT_EQ(known.at(key).rate1, rates.rate1);
        EXPECT_EQ(known.at(key).rate2, rates.rate2);
        EXPECT_EQ(known.at(key).mrp, rates.mrp);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The rates of batches asked for a godown without their own inward line, read for every batch at
// once, are what each batch reads alone there: its latest day on or before the date (of one day
// the highest Rate1, then Rate2), a transfer in and the opening included, else its first line.
TEST_F(RateLookupTest, RatesFromAnyGodownOfEveryBatchAtOnce)
{
    const std::int64_t ties = AddBatch(1, QStringLiteral("T1"), QStringLiteral("31/Dec/2012"));
    AddMove(ties, {92, 0, D(2010, 5, 1), 10, 1, 12, 15, 0, kStrip, 20});
    AddMove(ties, {92, 0, D(2010, 5, 1), 10, 1, 12, 16, 0, kStrip, 21});   // the same Rate1, a higher Rate2
    AddMove(ties, {92, 0, D(2010, 4, 1), 10, 1, 30, 30, 0, kStrip, 40});   // an earlier day
    AddMove(ties, {93, 0, D(2010, 6, 1), 3, 1, 50, 50, 0, kStrip, 60});    // an issue
    const std::int64_t moved = AddBatch(1, QStringLiteral("M1"), QStringLiteral("31/Dec/2012"));
    AddMove(moved, {99, 0, D(2010, 4, 1), 5, 1, 7, 8, 0, kStrip, 9});
    AddMove(moved, {192, 0, D(2010, 6, 10), 5, 2, 8, 9, 0, kBox, 100});      // per strip 0.8, 0.9 and 10
    const std::int64_t later = AddBatch(1, QStringLiteral("L1"), QStringLiteral("31/Dec/2012"));
    AddMove(later, {92, 0, D(2010, 8, 1), 4, 1, 22, 23, 0, kStrip, 25});   // after the day: its first
    AddMove(later, {92, 0, D(2010, 7, 1), 4, 1, 20, 21, 0, kStrip, 24});
    const std::int64_t none = AddBatch(1, QStringLiteral("N1"), QString());
    AddMove(none, {93, 0, D(2010, 5, 1), 1, 1, 5, 5, 0, kStrip, 5});
    const QDate day = D(2010, 6, 30);
    lib::BatchInRatesElsewhere all(year(), 1, 1, day);
    for (const std::int64_t b : {ties, moved, later, none}) {
        const lib::BatchInRates one = lib::GetBatchInRates(year(), 1, 1, 1, std::int32_t(b), day, 3, 1);
        const lib::BatchInRates got = all.Of(1, std::int32_t(b));
        EXPECT_DOUBLE_EQ(got.rate1, one.rate1) << "batch " << b;
        EXPECT_DOUBLE_EQ(got.rate2, one.rate2) << "batch " << b;
        EXPECT_DOUBLE_EQ(got.mrp, one.mrp) << "batch " << b;
    }
    EXPECT_EQ(all.Of(1, std::int32_t(ties)).rate2, 16);
    EXPECT_DOUBLE_EQ(all.Of(1, std::int32_t(moved)).mrp, 10);
    EXPECT_EQ(all.Of(1, std::int32_t(later)).rate1, 20);
    EXPECT_EQ(all.Of(1, std::int32_t(none)).rate1, 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RateLookupTest, LastPurchaseRateByTradeLevel)
{
    // A Stockist company (position 10) and a Retail Shop party.
    SetCompanyOptions(QStringLiteral("0000000002"));
    SetPartyLevel(kParty, QStringLiteral("3"));
    SetPartyLevel(kOtherParty, QStringLiteral("2"));
    AddDoc(92, D(2010, 4, 2), {{1, 10, kStrip, 40, 0, 0, 1, 0, 0, 42, 45, 60}});
    AddDoc(92, D(2010, 4, 3), {{1, 10, kStrip, 50, 0, 0, 1, 0, 0, 52, 55, 70}});
    lib::AppState& s = App::state();
    auto last = [&](std::int32_t party, int which, int unit = kStrip) {
        return lib::GetLastPrdRate(s.cnSystem, master(), year(), 1, 1, D(2010, 4, 30), 1, QStringLiteral("92"), party,
                                   0, 0, std::int16_t(unit), which);
    };
    EXPECT_EQ(last(kParty, 1), 55) << "a Retail Shop gets the retail rate Disc2Val";
    EXPECT_EQ(last(kOtherParty, 1), 50) << "a Stockist, as the company, the line's rate";
    EXPECT_EQ(last(kOtherParty, 1, kBox), 500);
    EXPECT_EQ(last(kParty, 1, kBox), 550);
    EXPECT_EQ(last(33, 1), 70) << "no trade level: the MRP";
    EXPECT_EQ(last(kParty, 2), 70);
    EXPECT_EQ(lib::GetLastPrdRate(s.cnSystem, master(), year(), 1, 1, D(2010, 4, 1), 1, QStringLiteral("92"), kParty, 0,
                                  0, kStrip, 1),
              0);

    // With the master's rates chosen (position 11 "2") the general sales rate answers.
    SetCompanyOptions(QStringLiteral("00000000022"));
    AddRate(QStringLiteral("1"), 0, kStrip, D(2010, 4, 1), 0, 33);
    EXPECT_EQ(last(kParty, 2), 33);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RateLookupTest, TheLastSaleToACustomer)
{
    EXPECT_EQ(lib::ShowLstSal(1, kParty, year(), D(2010, 4, 30)),
              QStringLiteral("Not found last sales of this product to this party."));
    AddDoc(93, D(2010, 4, 5), {{1, 3, kStrip, 8}}, "1", kParty, {}, QStringLiteral("A"), 11);
    AddDoc(93, D(2010, 4, 9), {{1, 4, kStrip, 8.5}}, "1", kParty, {}, QStringLiteral("A "), 12);
    AddDoc(210, D(2010, 4, 12), {{1, 5, kStrip, 9}}, "1", kParty);
    EXPECT_EQ(lib::ShowLstSal(1, kParty, year(), D(2010, 4, 30)),
              QStringLiteral("Last sales of PRODUCT 1 Qty: 4, Rate: 8.5, Doc.No.A12, Date: 09-Apr-2010"));
}

TEST_F(RateLookupTest, BilledRatesAreRecordedOncePerDay)
{
    // The party flag is position 24 of the company string.
    SetCompanyOptions(QStringLiteral("000000000300000000000001"));
    lib::AppState& s = App::state();
    const int partyFlag = int(db::Val(lib::GetCompOpt(1, 24, s.cnSystem)));
    ASSERT_EQ(partyFlag, 1);
    EXPECT_FALSE(lib::UpRatePrd(master(), 1, D(2010, 4, 6), kParty, 1, 7.75, 1, 0, partyFlag));
    EXPECT_EQ(RateRows(), QStringList{QStringLiteral("2|31|2010-04-06|7.75")});
    EXPECT_FALSE(lib::UpRatePrd(master(), 1, D(2010, 4, 6), kParty, 1, 7.90, 1, 0, partyFlag));
    EXPECT_EQ(RateRows(), QStringList{QStringLiteral("2|31|2010-04-06|7.9")});
    // A later day at the same rate adds nothing; at another rate a row of that day.
    lib::UpRatePrd(master(), 1, D(2010, 4, 8), kParty, 1, 7.90, 1, 0, partyFlag);
    EXPECT_EQ(RateRows().size(), 1);
    lib::UpRatePrd(master(), 1, D(2010, 4, 9), kParty, 1, 8.10, 1, 1, partyFlag);
    EXPECT_EQ(RateRows(), (QStringList{QStringLiteral("2|31|2010-04-06|7.9"), QStringLiteral("2|31|2010-04-09|8.1"),
                                       QStringLiteral("1|0|2010-04-09|8.1")}));
    // A bill before the earliest row adds one.
    lib::UpRatePrd(master(), 1, D(2010, 4, 2), kParty, 1, 7.0, 1, 0, partyFlag);
    EXPECT_EQ(RateRows().size(), 4);
    // The cash account (0) records only the general rate.
    lib::UpRatePrd(master(), 1, D(2010, 4, 9), 0, 1, 8.20, 1, 1, partyFlag);
    EXPECT_TRUE(RateRows().contains(QStringLiteral("1|0|2010-04-09|8.2")));
    EXPECT_EQ(RateRows().size(), 4) << "the general row of that day overwritten";
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RateLookupTest, RatesRecordedInsideABillGoWithItsRollback)
{
    App::state().strMasterPath = path(QStringLiteral("M1.sdb"));
    App::state().strStkLogPath = path(QStringLiteral("StockLog.mdb"));
    {
        auto tr = lib::BeginCompanySave();
        EXPECT_FALSE(lib::UpRatePrd(year(), 1, D(2010, 4, 6), kParty, 1, 7.75, 1, 1, 1));
        auto rs = year().OpenRecordset(QStringLiteral("Select count(*) from Mst.PrtyWRate"));
        EXPECT_EQ(rs[0].toInt(), 2) << "written through the attached master file";
        // The bill fails: nothing of it stays.
    }
    EXPECT_TRUE(RateRows().isEmpty());
    {
        auto tr = lib::BeginCompanySave();
        lib::UpRatePrd(year(), 1, D(2010, 4, 6), kParty, 1, 7.75, 1, 1, 1);
        tr.Commit();
    }
    EXPECT_EQ(RateRows().size(), 2);

    // A failing write inside the bill shows no box while the file is locked; the caller gets it.
    master().Execute(QStringLiteral("create trigger refuse_rate before insert on PrtyWRate "
                                    "begin select raise(abort, 'refused'); end"));
    std::optional<lib::Refusal> failure;
    {
        db::Transaction tr(master());
        failure = lib::UpRatePrd(master(), 1, D(2010, 4, 20), kParty, 1, 9.5, 1, 0, 1);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        tr.Commit();
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.startsWith(QStringLiteral("(Util-01/) "))) << failure->text.toStdString();
    EXPECT_EQ(failure->title, QStringLiteral("Informative message"));
    // Called alone it shows its box.
    boxes.AnswerDefault();
    EXPECT_TRUE(lib::UpRatePrd(master(), 1, D(2010, 4, 21), kParty, 1, 9.5, 1, 0, 1).has_value());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Util-01/) ")));
    EXPECT_EQ(RateRows().size(), 2);
}

} // namespace rate_lookup
