// A stock adjustment is saved and deleted whole or not at all: a failure at any statement of
// the save (new or edited) or of the delete leaves the files as they were, and a process
// killed after any statement leaves the whole document or none.

#include "entries/stockadj/StockAdjSave.h"
#include "stockadj_fixture.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>
#include <memory>

using namespace entries::stockadj;

namespace {

const QStringList kTitles = {QStringLiteral("Message"), QStringLiteral("Informative message")};

} // namespace

class StockAdjReliability : public StockAdjDb {
protected:
    // The batch shortage of two lines (one of a batch the save makes is an excess, so the batch
    // maker runs too) saved over the document sf1Id (0: a new one).
    testsupport::AtomicSave Save(int docId, std::int32_t sf1Id)
    {
        testsupport::AtomicSave save;
        const lib::AppState& s = App::state();
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = kTitles;
        save.document = [docId, sf1Id] {
            auto doc = std::make_shared<StockAdjDoc>(
                Doc(docId, {Line(1, kBox), Line(2, kStrip, docId == 101 ? QStringLiteral("NEW") : QStringLiteral("CZ9"))}));
            doc->sf1Id = sf1Id;
            return [doc] {
                const auto saved = SaveStockAdj(*doc);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->sf1Id : 0);
            };
        };
        return save;
    }
};

TEST_F(StockAdjReliability, FailureAtAnyStatementWritesNothing)
{
    for (const int docId : {100, 101}) {
        SCOPED_TRACE(docId);
        testsupport::Atomicity atomic(Save(docId, 0));
        EXPECT_GT(atomic.FailEachStatement(), 10);
    }
}

TEST_F(StockAdjReliability, FailureAtAnyStatementOfAnEditWritesNothing)
{
    const auto first = SaveStockAdj(Doc(100, {Line(5)}));
    ASSERT_TRUE(first.ok());
    testsupport::Atomicity atomic(Save(100, first->sf1Id));
    EXPECT_GT(atomic.FailEachStatement(), 10);
}

TEST_F(StockAdjReliability, FailureAtAnyStatementOfADeleteDeletesNothing)
{
    const auto first = SaveStockAdj(Doc(101, {Line(5), Line(3)}));
    ASSERT_TRUE(first.ok());
    const std::int32_t id = first->sf1Id;
    testsupport::AtomicSave del;
    const lib::AppState& s = App::state();
    del.files = {s.strYearPath, s.strMasterPath};
    del.titles = kTitles;
    del.document = [id] {
        return [id] { return testsupport::SaveOutcome::Of(DeleteStockAdj(101, id)); };
    };
    testsupport::Atomicity atomic(del);
    EXPECT_GT(atomic.FailEachStatement(), 3);
}

TEST_F(StockAdjReliability, ProcessKilledAfterAnyStatementLeavesTheWholeDocumentOrNone)
{
    testsupport::Atomicity atomic(Save(101, 0));
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GT(killed.none, 10);
    EXPECT_GE(killed.whole, 1);
}
