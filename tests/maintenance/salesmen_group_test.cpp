// The salesmen group repair run at every company opening.
#include "lib/AppState.h"
#include "maintenance/MdlUpDatPhrm.h"
#include "maintenance/RegisterForms.h"
#include "platform/db/Connection.h"
#include "shell/CompanyOpening.h"
#include "shell/frame/FormRegistry.h"
#include "shell/SubMainPharma.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"
#include "support/WriteRefusal.h"

// Checks the repair of account group 23, first by calling it directly and then through the opening
// of a company. The tests spoil or delete the row over their own connection to the company file
// and read it back there, while an opening works through the program's shared state. That state
// and the registered opening step outlast a single call, so the tests that register the repair put
// an empty step under its name at their end.
class SalesmenGroupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testsupport::MakeCompany(folder(), {4, 7});
        // Two different ids, so an added row that had them swapped would read 7/4 and fail.
        App::state().intNewId = 4;
        App::state().intOldId = 7;
        cn.Open(path(QStringLiteral("M4.sdb")));
    }
    // Joins the five columns into one text for a single comparison. A missing row gives an empty
    // text, and so does a null in any of the columns, because joining with null yields null.
    QString group23()
    {
        auto rs = cn.OpenRecordset(QStringLiteral(
            "select ActGrpName || '/' || ActGrpType || '/' || ActGrpCode || '/' || NewId || '/' || OldId "
            "from ActGrpMst where ActGrpId = 23"));
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    ScriptedBoxes boxes;
    db::Connection cn;
};

TEST_F(SalesmenGroupTest, RewritesAddsAndChangesNothingTheSecondTime)
{
    // The ids are set to 9, unlike the 4 and 7 of the open company, to show that a rewrite
    // corrects name, type and code but keeps the row's ids.
    cn.Execute(QStringLiteral("update ActGrpMst set ActGrpName = 'Staff', ActGrpType = 'LIAB', ActGrpCode = '', NewId = 9, "
                              "OldId = 9 where ActGrpId = 23"));
    maintenance::AddSalesmenGrp(cn);
    EXPECT_EQ(group23(), QStringLiteral("Salesmen/EMPY/SM01/9/9"));   // other columns stay

    cn.Execute(QStringLiteral("delete from ActGrpMst where ActGrpId = 23"));
    maintenance::AddSalesmenGrp(cn);
    EXPECT_EQ(group23(), QStringLiteral("Salesmen/EMPY/SM01/4/7"));
    // Counted after the row was added, so a second run that inserted it again would show.
    const auto count = cn.OpenRecordset(QStringLiteral("select count(*) from ActGrpMst"))[0].toInt();
    maintenance::AddSalesmenGrp(cn);
    EXPECT_EQ(group23(), QStringLiteral("Salesmen/EMPY/SM01/4/7"));
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("select count(*) from ActGrpMst"))[0].toInt(), count);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Each run must have ended its own transaction, also the one that found nothing to do.
    EXPECT_EQ(cn.TransLevel(), 0);
}

TEST_F(SalesmenGroupTest, FailureShowsItsBoxAndLeavesNoTransactionOpen)
{
    // Without its table the repair is bound to fail.
    cn.Execute(QStringLiteral("drop table ActGrpMst"));
    boxes.AnswerDefault();
    maintenance::AddSalesmenGrp(cn);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Updating product) ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    EXPECT_EQ(cn.TransLevel(), 0);
}

// Registered at start, the repair runs at every company opening: a changed group is
// rewritten, a missing one added with the opened company's and year's ids.
TEST_F(SalesmenGroupTest, EveryCompanyOpeningRunsTheRepairOnceRegistered)
{
    shell::FormRegistry forms;
    maintenance::RegisterForms(forms);
    lib::AppState& s = App::state();
    shell::InitConstants();
    s.cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));

    cn.Execute(QStringLiteral("update ActGrpMst set ActGrpName = 'Staff', ActGrpType = 'LIAB', ActGrpCode = 'X' "
                              "where ActGrpId = 23"));
    ASSERT_TRUE(shell::OpenCompanyYear(4, 7, QStringLiteral("Alpha"))) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // The ids tell a rewrite from an insert: the existing row keeps its 4/1 although year 7 was
    // opened, while the row added after the delete below gets 4/7.
    EXPECT_EQ(group23(), QStringLiteral("Salesmen/EMPY/SM01/4/1"));   // its ids stay as they were

    cn.Execute(QStringLiteral("delete from ActGrpMst where ActGrpId = 23"));
    ASSERT_TRUE(shell::OpenCompanyYear(4, 7, QStringLiteral("Alpha")));
    EXPECT_EQ(group23(), QStringLiteral("Salesmen/EMPY/SM01/4/7"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    shell::AddOpeningStep(QStringLiteral("AddSalesmenGrp"), {});
}

// A company in a folder that cannot be written (a read-only share, a full disk) opens without
// a box: the repair writes only when the group is missing or differs. Where it must write
// and cannot, its box names the file.
TEST_F(SalesmenGroupTest, ACompanyInAFolderThatCannotBeWrittenOpensAndARefusedRepairNamesTheFile)
{
    shell::FormRegistry forms;
    maintenance::RegisterForms(forms);
    shell::InitConstants();
    App::state().cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
    {
        // The refusal lasts as long as this block; it must be over before the update below, which
        // writes to the same folder.
        WriteRefusal refusal(folder());
        ASSERT_TRUE(shell::OpenCompanyYear(4, 7, QStringLiteral("Alpha")))
            << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // No box could also mean a failure kept quiet; a count of 0 shows that no write was even
        // tried.
        EXPECT_EQ(refusal.Refused(), 0);
    }

    cn.Execute(QStringLiteral("update ActGrpMst set ActGrpName = 'Staff' where ActGrpId = 23"));
    {
        WriteRefusal refusal(folder());
        boxes.AnswerDefault();
        // The opening succeeds although the repair fails: the failure costs one box, not the
        // company.
        EXPECT_TRUE(shell::OpenCompanyYear(4, 7, QStringLiteral("Alpha")));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Updating product) attempt to write a readonly "
                                                                "database (%1)").arg(path(QStringLiteral("M4.sdb")))))
            << boxes.Last().text.toStdString();
        EXPECT_GT(refusal.Refused(), 0);
    }
    // The refused repair left the spoilt name in place.
    EXPECT_TRUE(group23().startsWith(QStringLiteral("Staff/")));
    shell::AddOpeningStep(QStringLiteral("AddSalesmenGrp"), {});
}
