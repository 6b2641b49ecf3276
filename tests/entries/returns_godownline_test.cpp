// A purchase return whose lines each name their godown: every line takes its batch from its own
// godown's stock, and its rows (SPDet, SF2, PrdEntDet) carry that godown.

#include "entries/returns/GodownLineChallan.h"
#include "entries/returns/ReturnDelete.h"
#include "support/Atomicity.h"
#include "returns_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

namespace {

// The same batch sits in two godowns with different quantities, so a save that checked or moved
// the batch as one stock would give other results than one working by godown. The tests build
// lines with B3From, pass them through Return, which also fills options, and hand both to a save.
class ReturnGodownLines : public ReturnsDb {
protected:
    void SetUp() override
    {
        ReturnsDb::SetUp();
        // B3: 50 tablets received into godown 1, 30 into godown 2, on 1 June.
        b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2012"));
        Move(b3, 92, QDate(2010, 6, 1), 50, 6);
        const std::int64_t intoG2 = Move(b3, 92, QDate(2010, 6, 1), 30, 6);
        // Move takes no godown, so the second receipt is shifted to godown 2 afterwards, found by
        // the SPId that Move returned. The first receipt keeps the godown it was written with.
        year().Execute(QStringLiteral("update PrdEntDet set GdnId = 2 where SPId = ?"), {intoG2});
    }

    SalesLine B3From(std::int32_t gdnId, double qty)
    {
        SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), qty, 6);
        l.batch = QStringLiteral("B3");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.prdEntId = b3;
        // The total of both godowns, 50 + 30. With 80 on every line, a refusal of 31 tablets from
        // godown 2 cannot come from this figure, only from the stock of the godown itself.
        l.batchBal = 80;
        l.gdnId = gdnId;
        return l;
    }

    std::int32_t b3 = 0;
};

TEST_F(ReturnGodownLines, EachLineMovesStockInItsOwnGodown)
{
    // Return must run before the save, since it fills the options member passed there.
    ReturnDoc d = Return(PurchaseReturnKind(), QDate(2010, 6, 10), kSupplier, {B3From(1, 20), B3From(2, 25)});
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    const std::int32_t spId = keys.value().spId;
    // Quantities are compared as text because Row gives real numbers two decimals, so 20 reads
    // "20.00".
    for (const auto& [srNo, gdn, qty] : {std::tuple{1, "1", "20.00"}, std::tuple{2, "2", "25.00"}}) {
        SCOPED_TRACE(srNo);
        EXPECT_EQ(Row(QStringLiteral("select SPDet.PGdnId, SF2.PGdnId, SF2.BasQty from SPDet, SF2 where SPDet.SPId = ? "
                                     "and SPDet.SrNo = ? and SF2.SF1Id = ? and SF2.SrNo = SPDet.SrNo"),
                      {spId, srNo, keys.value().sf1Id}),
                  (QStringList{gdn, gdn, qty}));
        // Counting the rows that match godown and quantity shows one stock row for each line; a
        // line written twice would give 2.
        EXPECT_EQ(Row(QStringLiteral("select count(*) from PrdEntDet where SPId = ? and DocId = 97 and GdnId = ? "
                                     "and BasQty = ?"),
                      {spId, QString::fromLatin1(gdn), QString::fromLatin1(qty).toDouble()}),
                  (QStringList{"1"}));
    }
}

// What each godown holds bounds the lines of that godown: together, and whatever the other
// godown holds.
TEST_F(ReturnGodownLines, ALineTakesNoMoreThanItsGodownHolds)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, double>> lines;   // godown, tablets
        bool saved;
    };
    // Godown 2 holds 30: 31 is too many even though godown 1 has 50, and 20 + 15 = 35 fails though
    // each line would fit alone. The last case empties both godowns exactly.
    const Case cases[] = {
        {"all of godown 2", {{2, 30}}, true},
        {"a tablet over godown 2", {{2, 31}}, false},
        {"two lines over godown 2 together", {{2, 20}, {2, 15}}, false},
        {"each godown within its stock", {{1, 50}, {2, 30}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SalesLine> lines;
        for (const auto& [gdn, qty] : c.lines)
            lines.push_back(B3From(gdn, qty));
        ReturnDoc d = Return(PurchaseReturnKind(), QDate(2010, 6, 10), kSupplier, lines);
        const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
        ASSERT_EQ(bool(keys), c.saved);
        if (keys) {
            // Deleting puts the stock back for the next case. If the first return stayed, godown 2
            // would be empty and the last case, which needs its 30 again, would be refused.
            ASSERT_TRUE(DeleteReturn(d, keys.value()));
        } else {
            EXPECT_EQ(keys.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
            EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 0);
        }
    }
}


// Whole or nothing: the return and the challan with a line in each godown, failed at every
// statement and killed after every statement of their saves.
class GodownLineReliability : public ReturnGodownLines {
protected:
    // The outer function builds a fresh document for each call and the inner one saves it. Both
    // run after this method has returned, so the fixture and the kind must outlive the result.
    testsupport::AtomicSave Saving(const entries::ReturnKind& kind)
    {
        const lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
        save.document = [this, &kind] {
            // Held by shared pointer so that the inner lambda, which is not mutable, can still
            // pass a modifiable document to the save.
            auto d = std::make_shared<ReturnDoc>(
                Return(kind, QDate(2010, 6, 10), kSupplier, {B3From(1, 20), B3From(2, 25)}));
            // Copied after Return has filled the member, so a later document cannot change the
            // options of this one.
            const SalesOptions o = options;
            return [d, o, &kind] {
                const lib::Result<ReturnKeys> saved =
                    kind.challan ? SaveGodownLineChallan(*d, {}, o) : SaveReturn(*d, {}, o);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
            };
        };
        return save;
    }
};

TEST_F(GodownLineReliability, FailureAtAnyStatementWritesNothing)
{
    for (const ReturnKind* kind : {&PurchaseReturnDGKind(), &ChallanDGKind()}) {
        SCOPED_TRACE(kind->formName);
        testsupport::Atomicity atomic(Saving(*kind));
        // The lower bound keeps the test from passing on a run that failed hardly any statement.
        EXPECT_GT(atomic.FailEachStatement(), 10);
    }
}

TEST_F(GodownLineReliability, ProcessKilledAfterAnyStatementLeavesTheWholeDocumentOrNone)
{
    for (const ReturnKind* kind : {&PurchaseReturnDGKind(), &ChallanDGKind()}) {
        SCOPED_TRACE(kind->formName);
        testsupport::Atomicity atomic(Saving(*kind));
        const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
        EXPECT_GT(killed.none, 10);
        // At least one kill must come late enough to find the document complete; otherwise only
        // the empty outcome would have been tested.
        EXPECT_GE(killed.whole, 1);
    }
}

// The challan of the godowns: each line's rows in its own godown, no voucher, and a line over
// what its godown gives on the date refused whole.
TEST_F(ReturnGodownLines, AChallanMovesEachLineInItsGodownAndPostsNothing)
{
    ReturnDoc d = Return(ChallanDGKind(), QDate(2010, 6, 10), kSupplier, {B3From(2, 30), B3From(1, 5)});
    // Make puts every header in godown 1, while the first line here is from godown 2.
    d.bill.header.gdnId = 2;   // the first line's
    const lib::Result<ReturnKeys> keys = SaveGodownLineChallan(d, {}, options);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    EXPECT_EQ(Row(QStringLiteral("select GdnId from SP where DocId = 95")), QStringList{"2"});
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    // The quantities are joined inside the query, so they read 30.0 and not the two decimals of
    // Row. The expected text also has the rows in line order.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(GdnId || ':' || BasQty) from PrdEntDet where DocId = 95")),
              QStringList{"2:30.0,1:5.0"});

    // The first challan took all 30 of godown 2, so a single tablet more is refused, although
    // godown 1 still has 45.
    ReturnDoc over = Return(ChallanDGKind(), QDate(2010, 6, 10), kSupplier, {B3From(2, 1)});
    // Make numbers every document 1, which the first challan already uses.
    over.bill.header.docNo = 2;
    const lib::Result<ReturnKeys> refused = SaveGodownLineChallan(over, {}, options);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 1);
}

} // namespace
