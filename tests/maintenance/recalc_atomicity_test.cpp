// The recalculation of a document is whole or nothing: a failure at any of its statements
// leaves the document, its voucher, link and bill-wise rows as they were, and the documents
// recalculated before it stay recalculated.

#include "recalc_fixture.h"

#include "support/Atomicity.h"
#include "support/StatementProbe.h"

namespace {

using namespace maintenance;

class RecalcAtomicity : public RecalcTest {
protected:
    static testsupport::AtomicSave Save(std::function<testsupport::SaveOutcome()> run)
    {
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {kRecalcErrorTitle, QStringLiteral("Help message - Save bill after some time"),
                       QStringLiteral("Informative message")};
        save.document = [run] { return run; };
        return save;
    }
};

TEST_F(RecalcAtomicity, ADocumentsRecalculationIsWholeOrAbsent)
{
    const std::int32_t sp = AddCityDoc();
    // A voucher to replace and an advance of the party for the bill-wise step to take.
    Advance(50);
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    year().Execute(QStringLiteral("update SPDet set Disc1Val = 0, ExPUnit = 0"));
    year().Execute(QStringLiteral("update SP set DiscVal = 0, RoundUp = 0"));
    year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '93'"));
    year().Execute(QStringLiteral("update SP set DiscRate = 3"));
    {
        testsupport::Atomicity atomic(
            Save([] { return testsupport::SaveOutcome::Of(RecalcDocClass(kRecalcSales, LoadRecalcOptions())); }));
        EXPECT_GT(atomic.FailEachStatement(), 15);
    }
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    // 107.73 less 3 % (3.23) is 104.50, rounded up to 105.00.
    EXPECT_EQ(Rows(year(), QStringLiteral("select DiscVal, RoundUp from SP where SPId = ?"), {sp}), "3.23,0.5");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "105");
}

// Two documents, a failure at every statement of the second one's: the first stays
// recalculated, the second as it was, and the box is the command's.
TEST_F(RecalcAtomicity, AFailureInTheSecondDocumentKeepsTheFirst)
{
    const std::int32_t first = AddCityDoc(1, 93, 1);
    const std::int32_t second = AddCityDoc(2, 93, 2);
    const auto state = [&](std::int32_t sp) {
        return Rows(year(), QStringLiteral("select DiscVal, RoundUp from SP where SPId = ?"), {sp}) + "|" +
               Rows(year(), QStringLiteral("select Disc1Val, ExPUnit from SPDet where SPId = ?"), {sp}) + "|" +
               Rows(year(), QStringLiteral("select count(*) from MdlsDefM where EngnId = 1 and MdlFrTrnId = ?"), {sp});
    };
    const auto unsettle = [&] {
        year().Execute(QStringLiteral("update SPDet set Disc1Val = 0, ExPUnit = 0 where SPId = ?"), {second});
        year().Execute(QStringLiteral("update SP set DiscVal = 0, RoundUp = 0 where SPId = ?"), {second});
    };
    unsettle();
    const QString secondBefore = state(second);
    // The statements of a run over the first document alone, then over both.
    const auto count = [&] {
        testsupport::StatementProbe probe;
        probe.Install(year().handle());
        EXPECT_TRUE(RecalcDocClass(kRecalcSales, LoadRecalcOptions()).ok());
        testsupport::StatementProbe::Remove(year().handle());
        return probe.count;
    };
    // The second one out of the class first, and the first one's voucher made.
    year().Execute(QStringLiteral("update SP set DocId = 96 where SPId = ?"), {second});
    count();
    const int alone = count();
    const QString firstDone = state(first);
    year().Execute(QStringLiteral("update SP set DocId = 93 where SPId = ?"), {second});
    const int both = count();
    ASSERT_GT(both, alone + 10);
    // Back to the second one not recalculated: remove what the last run wrote for it.
    unsettle();
    const QString link = QStringLiteral("(select EngnFrTrnId from MdlsDefM where EngnId = 1 and MdlFrTrnId = %1)").arg(second);
    year().Execute(QStringLiteral("delete from AgA1 where File1Id = ") + link);
    year().Execute(QStringLiteral("delete from File2 where File1Id = ") + link);
    year().Execute(QStringLiteral("delete from File1 where File1Id = ") + link);
    year().Execute(QStringLiteral("delete from MdlsDefM where EngnId = 1 and MdlFrTrnId = ?"), {second});
    ASSERT_EQ(state(second), secondBefore);

    // The run's statements past the first document's transaction: each fails in turn.
    for (int k = alone + 1; k <= both; ++k) {
        SCOPED_TRACE(k);
        testsupport::StatementProbe probe;
        probe.failAt = k;
        probe.Install(year().handle());
        const lib::Result<int> run = RecalcDocClass(kRecalcSales, LoadRecalcOptions());
        testsupport::StatementProbe::Remove(year().handle());
        if (run.ok())
            break;   // past the last write: nothing failed that mattered
        EXPECT_FALSE(year().InTransaction());
        EXPECT_TRUE(run.refusal().title == kRecalcErrorTitle ||
                    run.refusal().title == QStringLiteral("Help message - Save bill after some time") ||
                    run.refusal().title == QStringLiteral("Informative message"))
            << run.refusal().title.toStdString();
        EXPECT_EQ(state(first), firstDone);
        EXPECT_EQ(state(second), secondBefore);
    }
}

} // namespace
