// Batch balance by component, date and mode, the guards of changed inward documents, and the
// period quantities of a batch.
#include "rates_fixture.h"

#include "lib/BatchQty.h"

#include <gtest/gtest.h>

namespace batch_qty {

// Stock movements and the documents behind them are written into a scratch year database, and the
// library's batch reads and edit guards are checked against sums worked out by hand. MakeB1 and
// MakeB2 each start a batch with a known history. A test may add movements to it before asking for
// quantities, so its expected numbers build on that history. Failures are watched through the
// scripted message boxes: a test that expects a box queues an answer before the call.
class BatchQtyTest : public RatesDb {
protected:
    // B1: opening 100, purchase 50 on 2 April (moves stock), purchase 20 on 3 April saved with
    // "Don't Update Stock", sale 30 on 5 April.
    std::int64_t MakeB1()
    {
        const std::int64_t b1 = AddBatch(1, QStringLiteral("B1"), QStringLiteral("31/Dec/2012"));
        AddMove(b1, {99, 1, D(2010, 4, 1), 100});
        // AddDoc returns the new document's id, which the movement carries as its second field.
        // That link lets a read look up how the document was saved.
        AddMove(b1, {92, AddDoc(92, D(2010, 4, 2), {{1, 50}}), D(2010, 4, 2), 50});
        // The movement row exists like any other, and only the document's "2" keeps it out of
        // stock. A sum over movements alone would give 70 inward where the tests expect 50.
        AddMove(b1, {92, AddDoc(92, D(2010, 4, 3), {{1, 20}}, QStringLiteral("2")), D(2010, 4, 3), 20});
        AddMove(b1, {93, AddDoc(93, D(2010, 4, 5), {{1, 30}}), D(2010, 4, 5), 30});
        return b1;
    }
    // B2: purchase 100 on 1 April, sale 60 on 5 April. Returns the purchase's SPId.
    std::int64_t MakeB2(std::int64_t* batch)
    {
        *batch = AddBatch(1, QStringLiteral("B2"), QStringLiteral("30/Jun/2013"));
        // The id is kept because the guards need to know which document is being changed. The
        // batch ends with 100 - 60 = 40 in stock.
        const std::int64_t purchase = AddDoc(92, D(2010, 4, 1), {{1, 100}});
        AddMove(*batch, {92, purchase, D(2010, 4, 1), 100});
        AddMove(*batch, {93, AddDoc(93, D(2010, 4, 5), {{1, 60}}), D(2010, 4, 5), 60});
        return purchase;
    }
    // Component 1 is opening, 2 inward and 3 outward. Godown 0 means no godown filter and unit 0
    // leaves the quantity in strips.
    double Qty(std::int64_t batch, int component, const QDate& date, const QString& mode, int unit = 0, int gdn = 0)
    {
        return lib::GetBatchQty(year(), component, 1, 1, std::int32_t(batch), date, std::int16_t(gdn), 0,
                                std::int16_t(unit), mode);
    }
};

TEST_F(BatchQtyTest, ComponentsByModeAndUnit)
{
    const std::int64_t b1 = MakeB1();
    // "CL" counts movements up to and including the date, "OP" only those before it, so the sale
    // of 30 on 5 April shows under "CL" and not under "OP". In boxes of 10 strips 100, 50 and 30
    // become 10, 5 and 3. The mode is matched without regard to case or outer blanks, and an
    // unknown mode gives zeros.
    struct Case {
        const char* mode;
        int unit;
        double opening, inward, outward;
    } cases[] = {
        {"CL", 0, 100, 50, 30},    {"OP", 0, 100, 50, 0},      {"CL", kBox, 10, 5, 3},
        {" cl ", 0, 100, 50, 30},  {"Op", 0, 100, 50, 0},      {"XX", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_DOUBLE_EQ(Qty(b1, 1, D(2010, 4, 5), QString::fromLatin1(c.mode), c.unit), c.opening);
        EXPECT_DOUBLE_EQ(Qty(b1, 2, D(2010, 4, 5), QString::fromLatin1(c.mode), c.unit), c.inward);
        EXPECT_DOUBLE_EQ(Qty(b1, 3, D(2010, 4, 5), QString::fromLatin1(c.mode), c.unit), c.outward);
    }
    // A component outside 1 to 3 yields zero and, as the last check shows, raises no box.
    EXPECT_EQ(Qty(b1, 4, D(2010, 4, 5), QStringLiteral("CL")), 0);
    // The grouped read gives the same components.
    const lib::BatchQtys q = lib::GetBatchQtysOrThrow(year(), 1, 1, std::int32_t(b1), D(2010, 4, 5), 0, 0, "CL");
    EXPECT_EQ(q.opening, 100);
    EXPECT_EQ(q.inward, 50);
    EXPECT_EQ(q.outward, 30);
    // The balance is opening plus inward less outward: 100 + 50 - 30 = 120.
    EXPECT_EQ(q.balance(), 120);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The product's batches read together give each batch what its own read gives, by date, mode
// and godown; another product's batch is not read, a batch without rows is absent.
TEST_F(BatchQtyTest, TheProductsBatchesReadTogetherMatchEachBatchsOwnRead)
{
    const std::int64_t b1 = MakeB1();
    std::int64_t b2 = 0;
    MakeB2(&b2);
    // The last 3 is the godown, given on both the document line and the movement, so the godown
    // cases below have a row to tell apart.
    AddMove(b1, {92, AddDoc(92, D(2010, 4, 4), {{1, 9, kStrip, 0, 0, 0, 3}}), D(2010, 4, 4), 9, 3});
    AddMove(b2, {100, 0, D(2010, 4, 6), 7});
    const std::int64_t empty = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2014"));
    const std::int64_t other = AddBatch(2, QStringLiteral("X1"), QStringLiteral("31/Dec/2014"));
    AddMove(other, {99, 1, D(2010, 4, 1), 40});
    // The cases cover the first day under "OP", the day of both sales, a date after every
    // movement, two godown filters and an unknown mode.
    const struct {
        QDate date;
        const char* mode;
        int gdn;
    } cases[] = {{D(2010, 4, 1), "OP", 0}, {D(2010, 4, 5), "CL", 0}, {D(2010, 4, 30), "CL", 0},
                 {D(2010, 4, 30), "CL", 3}, {D(2010, 4, 30), "CL", 1}, {D(2010, 4, 30), "XX", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.date.toString().toStdString() + " godown " + std::to_string(c.gdn));
        const auto all = lib::GetProductBatchQtysOrThrow(year(), 1, 1, 1, c.date, std::int16_t(c.gdn), 0,
                                                         QString::fromLatin1(c.mode));
        EXPECT_EQ(all.count(std::int32_t(other)), 0u);
        EXPECT_EQ(all.count(std::int32_t(empty)), 0u);
        for (const std::int64_t b : {b1, b2}) {
            const lib::BatchQtys one = lib::GetBatchQtysOrThrow(year(), 1, 1, std::int32_t(b), c.date,
                                                                std::int16_t(c.gdn), 0, QString::fromLatin1(c.mode));
            const auto it = all.find(std::int32_t(b));
            // A batch may be left out of the map when no row passes the filters, as B2 is free to
            // be for godown 3. Its own read must then equal a default BatchQtys.
            const lib::BatchQtys got = it == all.end() ? lib::BatchQtys{} : it->second;
            EXPECT_DOUBLE_EQ(got.opening, one.opening) << b;
            EXPECT_DOUBLE_EQ(got.inward, one.inward) << b;
            EXPECT_DOUBLE_EQ(got.outward, one.outward) << b;
        }
    }
}

TEST_F(BatchQtyTest, ShortageAndExcessEntriesCountWithoutADocumentAndGodownsFilter)
{
    const std::int64_t b1 = MakeB1();
    AddMove(b1, {100, 0, D(2010, 4, 6), 7});          // shortage: no SP row
    AddMove(b1, {101, 0, D(2010, 4, 7), 2});          // excess
    AddMove(b1, {92, AddDoc(92, D(2010, 4, 4), {{1, 9, kStrip, 0, 0, 0, 3}}), D(2010, 4, 4), 9, 3});
    // Outward is the sale of 30 plus the shortage of 7. Requiring a matching document for every
    // movement would lose the 7.
    EXPECT_DOUBLE_EQ(Qty(b1, 3, D(2010, 4, 30), QStringLiteral("CL")), 37);
    // Inward is 50 + 9 + 2 = 61, and the purchase saved without stock update is still left out.
    EXPECT_DOUBLE_EQ(Qty(b1, 2, D(2010, 4, 30), QStringLiteral("CL")), 61);
    EXPECT_DOUBLE_EQ(Qty(b1, 2, D(2010, 4, 30), QStringLiteral("CL"), 0, 3), 9);
    // The opening row is not in godown 3, so the filter applies to opening stock as well as to
    // later movements.
    EXPECT_DOUBLE_EQ(Qty(b1, 1, D(2010, 4, 30), QStringLiteral("CL"), 0, 3), 0);
}

TEST_F(BatchQtyTest, PeriodQuantities)
{
    const std::int64_t b1 = MakeB1();
    // Kind 1 is received, 2 issued and 3 the balance at the start of the period; another kind
    // gives 0. Both ends of the period count: the purchase falls on the first day of one range and
    // the sale on the last day of another.
    auto recIss = [&](const QDate& from, const QDate& to, int kind) {
        return lib::GetBatchRecIss(year(), 1, 1, 0, 0, 1, from, to, std::int32_t(b1), kind, 0);
    };
    EXPECT_DOUBLE_EQ(recIss(D(2010, 4, 2), D(2010, 4, 4), 1), 50);
    EXPECT_DOUBLE_EQ(recIss(D(2010, 4, 3), D(2010, 4, 5), 2), 30);
    EXPECT_DOUBLE_EQ(recIss(D(2010, 4, 1), D(2010, 4, 30), 3), 100) << "the year's first day: opening rows only";
    // Stock before 6 April is 100 + 50 - 30 = 120.
    EXPECT_DOUBLE_EQ(recIss(D(2010, 4, 6), D(2010, 4, 30), 3), 120);
    EXPECT_DOUBLE_EQ(recIss(D(2010, 4, 6), D(2010, 4, 30), 4), 0);
}

TEST_F(BatchQtyTest, AFailedReadShowsItsBoxOrThrowsInsideASave)
{
    const std::int64_t b1 = MakeB1();
    // This connection is never opened, so the read fails. The plain call turns that into a box and
    // 0, while the OrThrow form passes the error on so that a surrounding save can roll back.
    db::Connection closed;
    boxes.AnswerDefault();
    EXPECT_EQ(lib::GetBatchQty(closed, 2, 1, 1, std::int32_t(b1), D(2010, 4, 5), 0, 0, 0, "CL"), 0);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Kestrova internal error (LibFun01/01)"));
    EXPECT_THROW(lib::GetBatchQtyOrThrow(closed, 2, 1, 1, std::int32_t(b1), D(2010, 4, 5), 0, 0, 0, "CL"),
                 db::DbError);
}

TEST_F(BatchQtyTest, EditOrDeleteOfAnInwardLineMayNotLeaveALaterIssueUncovered)
{
    std::int64_t b2 = 0;
    const QString purchase = QString::number(MakeB2(&b2));
    // The last argument is the line's quantity after the edit, in the given unit, and 0 stands for
    // deletion. The sale of 60 sets the limit: 50 would leave -10 and is refused, 60 leaves
    // exactly 0 and passes.
    auto allow = [&](double newQty) {
        return lib::AllowEditDel(year(), 1, 1, D(2010, 4, 1), 0, 0, kStrip, 1, std::int32_t(b2), purchase, 92, newQty);
    };
    boxes.Expect(QStringLiteral("Stock of batch No. B2 30/Jun/2013 will go negative."));
    EXPECT_FALSE(allow(50));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    EXPECT_TRUE(allow(60));
    boxes.AnswerDefault();
    EXPECT_FALSE(allow(0)) << "deleting the purchase";
    EXPECT_TRUE(lib::AllowEditDel(year(), 1, 1, D(2010, 4, 1), 0, 0, kBox, 1, std::int32_t(b2), purchase, 92, 6))
        << "6 boxes are 60 strips";
    // A read that fails answers false after its box.
    boxes.AnswerDefault();
    // The quantity is the purchase's own 100, which stock would allow, so the false comes from the
    // failed read. A guard that cannot read must not permit the edit.
    EXPECT_FALSE(lib::AllowEditDel(year(), 1, 1, D(2010, 4, 1), 0, 0, kStrip, 1, std::int32_t(b2), "x", 92, 100));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(AllowEditDel) "))) << boxes.Last().text.toStdString();
}

TEST_F(BatchQtyTest, AShortageRecordedLaterCountsAgainstTheEdit)
{
    std::int64_t b2 = 0;
    const QString purchase = QString::number(MakeB2(&b2));
    AddMove(b2, {100, 0, D(2010, 4, 8), 30});   // 100 - 60 - 30 = 10 left
    boxes.AnswerDefault();
    // 80 - 60 - 30 = -10 is refused, while 90 below leaves 0 and passes.
    EXPECT_FALSE(lib::AllowEditDel(year(), 1, 1, D(2010, 4, 1), 0, 0, kStrip, 1, std::int32_t(b2), purchase, 92, 80));
    EXPECT_TRUE(lib::AllowEditDel(year(), 1, 1, D(2010, 4, 1), 0, 0, kStrip, 1, std::int32_t(b2), purchase, 92, 90));
}

TEST_F(BatchQtyTest, MovingAnInwardDocumentLaterThanAnIssueItCoversIsRefused)
{
    std::int64_t b2 = 0;
    const QString purchase = QString::number(MakeB2(&b2));
    // Moved to 10 April, the purchase would leave the sale of 5 April with nothing to draw on.
    // Moving it to the day of the sale is allowed, and so is any earlier day, even one before the
    // year begins. This refusal shows no box, unlike the one in AllowEditDel.
    auto allow = [&](const QDate& to) {
        return lib::AllowDtChange(year(), 1, 1, D(2010, 4, 1), to, 0, 0, 0, 1, std::int32_t(b2), purchase, 92);
    };
    EXPECT_FALSE(allow(D(2010, 4, 10)));
    EXPECT_TRUE(allow(D(2010, 4, 5)));
    EXPECT_TRUE(allow(D(2010, 3, 31)));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    boxes.AnswerDefault();
    EXPECT_FALSE(lib::AllowDtChange(year(), 1, 1, D(2010, 4, 1), D(2010, 4, 10), 0, 0, 0, 1, std::int32_t(b2), "", 92));
}

TEST_F(BatchQtyTest, TheBatchSumsReadOnlyTheIndex)
{
    // A covering index holds every column the query uses, so SQLite answers without visiting the
    // table. Adding a column to the sum or filter that the index lacks would lose this.
    auto rs = year().OpenRecordset(QStringLiteral("explain query plan Select Sum(BasQty) from PrdEntDet where "
                                                  "PrdEntId = 5 And DocId In (92,94) And DocDate < '2010-05-01' "
                                                  "And NewId = 1 And OldId = 1 And GdnId = 1 And LocId = 1"));
    QString plan;
    // A plan can have several rows; column 3 of each is its readable detail.
    for (; !rs.EOF_(); rs.MoveNext())
        plan += rs[3].toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX"))) << plan.toStdString();
}

} // namespace batch_qty
