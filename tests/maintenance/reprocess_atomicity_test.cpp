// The rebuild of a document is whole or nothing: a failure at any of its statements leaves the
// document's old vouchers, links and bill-wise rows as they were, and a process killed after
// any statement leaves either the old ones or the new ones.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/BatchStock.h"
#include "maintenance/reprocess/UnitConversion.h"
#include "support/Atomicity.h"

namespace {

class ReprocessAtomicity : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        Advance(50);
        ASSERT_GT(SaveCityBill(), 0);
        // The posted amount is wrong and one stock link too many: the rebuild has work to do.
        year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '93'"));
        year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                      "(900, 20, 2, (select SPId from SP), 0)"));
    }

    template <class Run>
    testsupport::AtomicSave Save(Run run)
    {
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        // The bill-wise save's own boxes name the document too.
        save.titles = {maintenance::kReprocTitle, QStringLiteral("Help message - Save bill after some time"),
                       QStringLiteral("Informative message")};
        save.document = [run] { return [run] { return testsupport::SaveOutcome::Of(run()); }; };
        return save;
    }
};

TEST_F(ReprocessAtomicity, ADocumentsRebuildIsWholeOrAbsent)
{
    const auto run = [] { return maintenance::ReprocDocuments({QDate(2025, 4, 1), QDate(2026, 3, 31), true, false}); };
    {
        testsupport::Atomicity atomic(Save(run));
        EXPECT_GT(atomic.FailEachStatement(), 10);
        const testsupport::KillCounts kills = atomic.KillAfterEachStatement();
        EXPECT_GT(kills.whole, 0);
        EXPECT_GT(kills.none, 0);
        EXPECT_EQ(kills.whole + kills.none, kills.runs);
    }
    ASSERT_OK(run());
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "214");
}

TEST_F(ReprocessAtomicity, TheBatchAndUnitRebuildsAreWholeOrAbsent)
{
    // Movements lost and base quantities wrong: both runs have work to do.
    year().Execute(QStringLiteral("delete from PrdEntDet"));
    year().Execute(QStringLiteral("update SPDet set BasQty = 0"));
    struct Case {
        const char* name;
        std::function<testsupport::SaveOutcome()> run;
    } cases[] = {
        {"batches", [] { return testsupport::SaveOutcome::Of(maintenance::ReprocBatchStock()); }},
        {"units", [] { return testsupport::SaveOutcome::Of(maintenance::ReprocessUnitCnv()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {maintenance::kReprocTitle};
        const auto run = c.run;
        save.document = [run] { return run; };
        testsupport::Atomicity atomic(save);
        EXPECT_GT(atomic.FailEachStatement(), 2);
    }
}

} // namespace
