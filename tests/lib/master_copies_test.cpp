// The year file's copies of the company's accounts and products, brought up to date when
// products changed.
#include "core_fixture.h"

#include "lib/MasterCopies.h"

namespace master_copies {

// Seeds the master file with two products and one account whose ids the tests then look for in the
// year file. The flag in the master's PrdUpd steers lib::UpdMstInTrn: setFlag puts it in place
// before a run, and flag() shows whether the run cleared it.
class MasterCopiesTest : public CoreDb {
protected:
    ScriptedBoxes boxes;

    void SetUp() override
    {
        CoreDb::SetUp();
        App::state().intLocId = 1;
        App::state().intUserId = 4;
        // Product 41 has no UserId while 42 carries 3, so the copy of 42 can show that a user
        // already on the row is kept.
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdType, PrdGrpId, "
                                        "PrdUnit1Id, PrdNoCtrl, UserId) values (41, 1, 'ASPIRIN', 'A1', '3', 5, 2, '1', "
                                        "null), (42, 1, 'BAD NAME', 'B1', '3', 5, 2, '0', 3)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(31, 1, 'O''BRIEN & SONS', 10, 'OB')"));
    }

    void setFlag(int flag) { master().Execute(QStringLiteral("update PrdUpd set PrdUpd1 = ?"), {flag}); }
    int flag() { return int(master().OpenRecordset(QStringLiteral("select PrdUpd1 from PrdUpd"))[0].toInt()); }
    // Gives the first column of the first row, so the query must return a row, as a count(*) does.
    db::Value yearValue(const QString& sql, const db::Params& params = {})
    {
        return year().OpenRecordset(sql, params)[0];
    }
    int yearCount(const QString& table)
    {
        return int(yearValue(QStringLiteral("select count(*) from ") + table).toInt());
    }
};

TEST_F(MasterCopiesTest, WithTheFlagClearNothingIsCopied)
{
    setFlag(0);
    // Counted before the run, because the year file may already hold accounts; for products the
    // test expects none at all.
    const int accounts = yearCount(QStringLiteral("ActMst"));
    lib::UpdMstInTrn();
    EXPECT_EQ(yearCount(QStringLiteral("ActMst")), accounts);
    EXPECT_EQ(yearCount(QStringLiteral("PrdMst")), 0);
}

TEST_F(MasterCopiesTest, MissingRowsAreCopiedWholeAndExistingOnesRenamed)
{
    setFlag(1);
    // Group 9 differs from the master's 5, so the check below can tell a renamed row from one
    // copied afresh.
    year().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdGrpId) values (41, 1, 'OLD', 9)"));
    int steps = 0;
    lib::UpdMstInTrn([&](int, int) { ++steps; });
    EXPECT_EQ(flag(), 0);
    EXPECT_GE(steps, 3);
    // Only the name of a copy is refreshed; a name with an apostrophe is copied as it stands.
    EXPECT_EQ(yearValue(QStringLiteral("select PrdName from PrdMst where PrdId = 41")).toString(), QStringLiteral("ASPIRIN"));
    EXPECT_EQ(yearValue(QStringLiteral("select PrdGrpId from PrdMst where PrdId = 41")).toInt(), 9);
    // B1, 0 and 3 joined give B103. In SQL a null in the chain makes the whole result null, so
    // this also proves that each column was filled.
    EXPECT_EQ(yearValue(QStringLiteral("select PrdCode || PrdNoCtrl || UserId from PrdMst where PrdId = 42")).toString(),
              QStringLiteral("B103"));
    // The master row names no user, so the 4 is the intUserId set in SetUp.
    EXPECT_EQ(yearValue(QStringLiteral("select ActName || '|' || OldId || '|' || UserId || '|' || ActUsrCode2 from "
                                       "ActMst where ActId = 31"))
                  .toString(),
              QStringLiteral("O'BRIEN & SONS|1|4|0"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MasterCopiesTest, ARowThatCannotBeCopiedKeepsTheFlagForTheNextRun)
{
    setFlag(1);
    // Only the insert of product 42 is refused; 41 still goes through, which is why one copy is
    // expected after the run.
    year().Execute(QStringLiteral("create trigger refuse_bad before insert on PrdMst when new.PrdName = 'BAD NAME' "
                                  "begin select raise(abort, 'copy refused'); end"));
    boxes.AnswerDefault();
    lib::UpdMstInTrn();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Updating master in Trn) ")));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("copy refused")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    EXPECT_EQ(yearCount(QStringLiteral("PrdMst")), 1);
    EXPECT_EQ(flag(), 1);

    year().Execute(QStringLiteral("drop trigger refuse_bad"));
    // With the trigger gone the second run adds just the missing product: the count goes from 1 to
    // 2 and the flag is cleared.
    lib::UpdMstInTrn();
    EXPECT_EQ(yearCount(QStringLiteral("PrdMst")), 2);
    EXPECT_EQ(flag(), 0);
}

} // namespace master_copies
