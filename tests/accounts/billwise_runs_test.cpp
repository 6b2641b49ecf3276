// The fills of the bill-wise reports: pending bills with interest, adjusted bills, the group
// and the ageing rows, as on a date; the run key of the work table; the windows' checks.

#include "support/OtherComputerSave.h"
#include "accounts/billwise/BillWiseRuns.h"
#include "accounts/billwise/BillWiseTemplates.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "backoffice_fixture.h"
#include "platform/ui/MsgBox.h"

#include <optional>
#include <sqlite3.h>

namespace billwise_runs_test {

using backoffice_test::BackOfficeTest;
using backoffice_test::kCreditor;
using backoffice_test::kDebtor;
using backoffice_test::kOtherDebtor;
using billwise::kCredit;
using billwise::kDebit;

// Checks what the bill-wise fills return by laying items and adjustments into the year file and
// comparing the rows as short texts. A fill takes criteria with an as-on date and gives back a
// WorkFill, whose found flag tells an empty result from a filled one. WriteWorkRun then stores
// such rows in the shared work table under a run key, and DeleteWorkRun removes them by that key.
// The group fill is preceded by UpdAgGrpId, which brings the stored group of the rows up to date
// with the account master. Window checks and report templates are tested without any items.
class BillWiseRunsTest : public BackOfficeTest {
protected:
    billwise::PartyCriteria party(std::int32_t actId, billwise::BillClass bills = billwise::BillClass::All,
                                  double rate = 0, QDate asOn = QDate(2010, 8, 31))
    {
        billwise::PartyCriteria c;
        c.newId = 1;
        c.oldId = 1;
        c.locId = 1;
        c.actId = actId;
        c.bills = bills;
        c.asOn = asOn;
        c.rate = rate;
        // Today is fixed one day after the default as-on date, so a row that mixed up the two
        // dates would be noticed.
        c.today = QDate(2010, 9, 1);
        return c;
    }
    // An item with its own due date.
    std::int64_t item(std::int32_t docId, const char* pref, int no, const QDate& date, const QDate& due,
                      const QString& side, double amount, std::int32_t actId = kDebtor)
    {
        // The call that adds the item takes no due date, so the date is written by a second
        // statement under the id it returned.
        const std::int64_t id = addItem(docId, QString::fromLatin1(pref), no, date, side, amount, actId);
        year().Execute(QStringLiteral("update AgA1 set DueDate = ? where AgA1Id = ?"), {due, id});
        return id;
    }
    // Records that a document settled part of an item. The side is that of the settling document,
    // docAmt its whole amount and adjAmt the part that went to this item.
    void adjust(std::int64_t agA1Id, std::int32_t docId, const char* pref, int no, const QDate& date, double docAmt,
                double adjAmt, const QString& side)
    {
        // Ids are the highest so far plus one, so they follow the order of the calls from 1. The
        // party is copied from the settled item, which is why the item's id is passed twice.
        year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                      "DocDate, File1Id, ActId, GrpId, ActEffect, DocAmt, AdjAmt) values "
                                      "((select ifnull(max(AgA2Id), 0) + 1 from AgA2), ?, 1, 1, 1, ?, ?, ?, ?, 0, "
                                      "(select ActId from AgA1 where AgA1Id = ?), 4, ?, ?, ?)"),
                       {agA1Id, docId, QString::fromLatin1(pref), no, date, agA1Id, side, docAmt, adjAmt});
    }
    // Puts a row into one line of text. A value that is null prints as a dash and an empty one as
    // nothing, so the expected texts ending in a blank stand for an account that is empty but not
    // null.
    static QStringList rows(const billwise::WorkFill& f)
    {
        QStringList out;
        for (const billwise::WorkRow& r : f.rows)
            out << QStringLiteral("%1 %2%3 %4 %5 int %6 %7")
                       .arg(r.docType, r.docPref, QString::number(r.docNo), billwise::AmtText(billwise::ToPaise(r.docAmt)),
                            billwise::AmtText(billwise::ToPaise(r.balAmt)),
                            r.interest.isNull() ? QStringLiteral("-") : billwise::AmtText(billwise::ToPaise(r.interest.toDouble())),
                            r.account.isNull() ? QStringLiteral("-") : r.account.toString());
        return out;
    }
};

// Interest is amount times rate times days over 365. W1 is 30 days late: 1000 x 18% x 30 / 365 =
// 14.79. W2 falls due 10 days after the as-on date and gets 500 x 18% x 10 / 365 = 2.47 with a
// minus.
TEST_F(BillWiseRunsTest, PendingBillsCarryTheirInterestAndTheSignOfTheirSide)
{
    const QDate asOn(2010, 8, 31);
    item(93, "W", 1, QDate(2010, 7, 1), asOn.addDays(-30), kDebit, 1000);    // due 30 days ago
    item(93, "W", 2, QDate(2010, 8, 1), asOn.addDays(10), kDebit, 500);      // due after the as-on date
    item(93, "W", 3, QDate(2010, 8, 2), asOn, kDebit, 300);                  // due on it
    item(15, "R", 1, QDate(2010, 8, 5), QDate(2010, 8, 5), kCredit, 200);    // a receipt on account
    item(92, "P", 1, QDate(2010, 7, 1), asOn.addDays(-30), kCredit, 1000, kDebtor);   // bought from the party
    item(93, "W", 4, QDate(2010, 9, 5), QDate(2010, 9, 5), kDebit, 700);     // after the as-on date: not listed

    const billwise::WorkFill all = billwise::PendingBills(year(), datSet(), party(kDebtor, billwise::BillClass::All, 18));
    ASSERT_TRUE(all.found);
    // Credit items carry a minus on their amounts, but the interest of the purchase stays positive
    // at 14.79. The receipt is past its date and still bears none, since interest goes with bills.
    EXPECT_EQ(rows(all), (QStringList{"SALE W1 1000.00 1000.00 int 14.79 ", "SALE W2 500.00 500.00 int -2.47 ",
                                      "SALE W3 300.00 300.00 int 0.00 ", "RCPT R1 -200.00 -200.00 int 0.00 ",
                                      "PURC P1 -1000.00 -1000.00 int 14.79 "}));
    const billwise::WorkRow& first = all.rows.front();
    // With no adjustment to show, the fields meant for the settling document are still filled: its
    // date with today, its number with 0 and the adjusted amount with 0.
    EXPECT_EQ(first.curDate.toDate(), asOn);
    EXPECT_EQ(first.docDateA.toDate(), QDate(2010, 9, 1));
    EXPECT_EQ(first.docNoA.toInt(), 0);
    EXPECT_EQ(first.adjAmt.toDouble(), 0.0);

    // The class narrows the list by kind of document and not merely by side: the receipt is in
    // neither result, although it is a credit like the purchase.
    EXPECT_EQ(rows(billwise::PendingBills(year(), datSet(), party(kDebtor, billwise::BillClass::Sales, 18))),
              (QStringList{"SALE W1 1000.00 1000.00 int 14.79 ", "SALE W2 500.00 500.00 int -2.47 ",
                           "SALE W3 300.00 300.00 int 0.00 "}));
    EXPECT_EQ(rows(billwise::PendingBills(year(), datSet(), party(kDebtor, billwise::BillClass::Purchase, 18))),
              (QStringList{"PURC P1 -1000.00 -1000.00 int 14.79 "}));

    // A party without items is not an error: the flag is false and the rows are empty.
    const billwise::WorkFill none = billwise::PendingBills(year(), datSet(), party(kOtherDebtor));
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.rows.empty());
}

TEST_F(BillWiseRunsTest, OnlyAdjustmentsUpToTheAsOnDateReduceABalance)
{
    // The bill of 1000.00 has 300.00 settled before the as-on date and 700.00 after it, so it
    // stands at 700.00 on 31 August and is gone from the list on 30 September.
    const std::int64_t bill = item(93, "W", 1, QDate(2010, 7, 1), QDate(2010, 7, 31), kDebit, 1000);
    adjust(bill, 15, "R", 1, QDate(2010, 8, 10), 300, 300, kCredit);
    adjust(bill, 15, "R", 2, QDate(2010, 9, 10), 700, 700, kCredit);   // after the as-on date
    // A document that settled others shows its whole amount: the other party's bill of the
    // same number does not count.
    const std::int64_t old = item(15, "R", 9, QDate(2010, 6, 1), QDate(2010, 6, 1), kCredit, 400);
    // The item holds the 600.00 that is left of a document of 1000.00 whose other 400.00 went to
    // R9. The adjustment spells the prefix in a small letter with a blank after it, and the two
    // still have to be matched.
    item(93, "X", 5, QDate(2010, 7, 2), QDate(2010, 7, 2), kDebit, 600);
    adjust(old, 93, "x ", 5, QDate(2010, 7, 2), 1000, 400, kDebit);
    // The inner call adds the other debtor's item first and hands over its id. This adjustment
    // names the same document number with 5000 as its amount, and X5 must stay at 1000.00 all the
    // same.
    adjust(item(92, "Z", 1, QDate(2010, 6, 1), QDate(2010, 6, 1), kCredit, 50, kOtherDebtor), 93, "X", 5,
           QDate(2010, 7, 2), 5000, 50, kDebit);
    year().Execute(QStringLiteral("update AgA2 set ActId = ? where AgA2Id = 4"), {kOtherDebtor});

    // X5 shows the whole document, 1000.00, with 600.00 as balance. R9 is missing because its
    // 400.00 is fully settled. Interest is 0.00 because the default rate is 0.
    EXPECT_EQ(rows(billwise::PendingBills(year(), datSet(), party(kDebtor))),
              (QStringList{"SALE W1 1000.00 700.00 int 0.00 ", "SALE X5 1000.00 600.00 int 0.00 "}));
    // A month later the second adjustment of W1 counts too: 1000 - 300 - 700 = 0, and a bill with
    // no balance is not pending.
    EXPECT_EQ(rows(billwise::PendingBills(year(), datSet(), party(kDebtor, billwise::BillClass::All, 0,
                                                                  QDate(2010, 9, 30)))),
              (QStringList{"SALE X5 1000.00 600.00 int 0.00 "}));

    // The adjusted bills: one row per adjustment up to the as-on date.
    const billwise::WorkFill adjusted = billwise::AdjustedBills(year(), datSet(), party(kDebtor));
    // Stops the test on a wrong count, because the rows are taken by index below.
    ASSERT_EQ(adjusted.rows.size(), 2u);
    EXPECT_EQ(adjusted.rows[0].docTypeA.toString(), QStringLiteral("RCPT"));
    EXPECT_EQ(adjusted.rows[0].docNoA.toInt(), 1);
    EXPECT_EQ(adjusted.rows[0].adjAmt.toDouble(), 300);
    // The balance is what the bill has left as on the date, 1000 - 300, and the id leads back to
    // the settled item, not to the adjustment.
    EXPECT_EQ(adjusted.rows[0].balAmt, 700);
    EXPECT_EQ(adjusted.rows[0].agId.toInt(), bill);
    // The prefix is passed on as the adjustment stored it, small letter and blank included,
    // although matching ignores both.
    EXPECT_EQ(adjusted.rows[1].docPrefA.toString(), QStringLiteral("x "));
    // R9 is settled in full and still listed here: unlike the pending bills, this fill keeps a
    // bill whose balance is 0.
    EXPECT_EQ(adjusted.rows[1].balAmt, 0);
    EXPECT_FALSE(billwise::AdjustedBills(year(), datSet(), party(kCreditor)).found);
}

// The due dates run against the order in which the items are added, so a list in order of entry
// would fail: R1 is due on 1 August, P1 on the 10th, W2 on the 15th and W1 on the 20th.
TEST_F(BillWiseRunsTest, TheGroupRunListsItsPartiesUnderTheirPresentGroupByDueDate)
{
    item(93, "W", 1, QDate(2010, 7, 1), QDate(2010, 8, 20), kDebit, 1000);
    item(92, "P", 1, QDate(2010, 7, 1), QDate(2010, 8, 10), kCredit, 300);
    item(15, "R", 1, QDate(2010, 7, 1), QDate(2010, 8, 1), kCredit, 50);
    item(93, "W", 2, QDate(2010, 7, 3), QDate(2010, 8, 15), kDebit, 200, kOtherDebtor);
    item(92, "P", 2, QDate(2010, 7, 3), QDate(2010, 8, 16), kCredit, 80, kCreditor);   // group 5
    // The other debtor's items were saved under group 9; the run moves them to group 4.
    year().Execute(QStringLiteral("update AgA1 set GrpId = 9 where ActId = ?"), {kOtherDebtor});

    billwise::GroupCriteria c;
    c.newId = 1;
    c.oldId = 1;
    c.grpId = 4;
    c.asOn = QDate(2010, 8, 31);
    // Run before the fills, as the stored groups are out of date. The two counts below show both
    // corrections: nothing is left under group 9, and the creditor's item has come to group 5.
    billwise::UpdAgGrpId(year(), master(), 1);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA1 where GrpId = 9")), 0);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA1 where ActId = 32 and GrpId = 5")), 1);

    // Both debtors are listed together with the name of their account, and the creditor's P2 is
    // absent because its party is in group 5. Interest is null in a group run, not 0.
    EXPECT_EQ(rows(billwise::GroupBills(year(), master(), datSet(), c)),
              (QStringList{"RCPT R1 -50.00 -50.00 int - D'SOUZA TRADERS", "PURC P1 -300.00 -300.00 int - D'SOUZA TRADERS",
                           "SALE W2 200.00 200.00 int - BETA STORES", "SALE W1 1000.00 1000.00 int - D'SOUZA TRADERS"}));
    // The same criteria object is changed step by step, so each fill also keeps what was set
    // before it. The two receivables are W1 and W2.
    c.sides = billwise::Sides::Receivable;
    EXPECT_EQ(rows(billwise::GroupBills(year(), master(), datSet(), c)).size(), 2);
    c.sides = billwise::Sides::Both;
    // The receipt R1 drops out, and the rest keeps its order by due date.
    c.salesPurchaseOnly = true;   // both classes with both sides
    EXPECT_EQ(rows(billwise::GroupBills(year(), master(), datSet(), c)),
              (QStringList{"PURC P1 -300.00 -300.00 int - D'SOUZA TRADERS", "SALE W2 200.00 200.00 int - BETA STORES",
                           "SALE W1 1000.00 1000.00 int - D'SOUZA TRADERS"}));
    // The restriction to sales and purchases is still on, so of the two credit items the purchase
    // alone is left.
    c.sides = billwise::Sides::Payable;
    EXPECT_EQ(rows(billwise::GroupBills(year(), master(), datSet(), c)),
              (QStringList{"PURC P1 -300.00 -300.00 int - D'SOUZA TRADERS"}));
    // No item belongs to this group, so the fill reports that it found nothing.
    c.grpId = 23;
    EXPECT_FALSE(billwise::GroupBills(year(), master(), datSet(), c).found);
}

TEST_F(BillWiseRunsTest, TheGroupRunWritesOnlyAccountsWhoseGroupChanged)
{
    const std::int64_t bill = item(93, "W", 1, QDate(2010, 7, 1), QDate(2010, 8, 20), kDebit, 1000);
    adjust(bill, 15, "R", 1, QDate(2010, 8, 10), 300, 300, kCredit);
    const std::int64_t other = item(93, "W", 2, QDate(2010, 7, 3), QDate(2010, 8, 15), kDebit, 200, kOtherDebtor);
    adjust(other, 15, "R", 2, QDate(2010, 8, 11), 50, 50, kCredit);
    item(92, "P", 1, QDate(2010, 7, 3), QDate(2010, 8, 16), kCredit, 80, kCreditor);   // saved under 4, is in 5
    // The raw handle is needed for SQLite's own count of changed rows, which covers the whole life
    // of the connection. The checks therefore compare it with an earlier reading.
    sqlite3* file = year().handle();
    // This first run does have something to write, the creditor's item, and leaves the file in the
    // state from which the next run must find no difference.
    billwise::UpdAgGrpId(year(), master(), 1);
    EXPECT_EQ(count(year(), QStringLiteral("select count(*) from AgA1 where ActId = %1 and GrpId = 5").arg(kCreditor)), 1);

    // Nothing changed: nothing is written, and no write lock is asked for, so another
    // computer's save in progress does not hold the run up.
    std::optional<testsupport::OtherComputerSave> otherComputer(std::in_place, year().Path());
    // A run that did ask for the write lock would fail after 50 milliseconds instead of waiting
    // long for the other save.
    year().SetBusyTimeout(50);
    const int before = sqlite3_total_changes(file);
    EXPECT_NO_THROW(billwise::UpdAgGrpId(year(), master(), 1));
    EXPECT_EQ(sqlite3_total_changes(file), before);
    // The other save has to end here, or the run below, which does write, would meet its lock.
    otherComputer.reset();

    // One account moved: its item and its adjustment are written, nothing else.
    master().Execute(QStringLiteral("update ActMst set ActGrpId = 5 where ActId = ?"), {kOtherDebtor});
    billwise::UpdAgGrpId(year(), master(), 1);
    // The two rows are the item W2 and the adjustment made on it, so AgA2 has to follow the
    // account as well as AgA1. Rewriting rows that were already right would raise the count.
    EXPECT_EQ(sqlite3_total_changes(file), before + 2);
    // Items and adjustments are counted together: the debtor keeps two rows under 4, the creditor
    // has one under 5, and the moved account has its two under 5.
    EXPECT_EQ(rowsOf(year(), QStringLiteral("select ActId, GrpId, count(*) from (select ActId, GrpId from AgA1 union all "
                                            "select ActId, GrpId from AgA2) group by ActId, GrpId order by ActId")),
              (QStringList{QStringLiteral("%1|4|2").arg(kDebtor), QStringLiteral("%1|5|1").arg(kCreditor),
                           QStringLiteral("%1|5|2").arg(kOtherDebtor)}));
}

// The side is given by the caller here, so the credit purchase shows 300.00 without the minus that
// the pending bills give it. Interest and account are left null.
TEST_F(BillWiseRunsTest, AgeingRowsKeepTheirAmountsAsStored)
{
    item(92, "P", 1, QDate(2010, 7, 1), QDate(2010, 7, 1), kCredit, 300);
    item(93, "W", 1, QDate(2010, 7, 1), QDate(2010, 7, 1), kDebit, 1000);
    EXPECT_EQ(rows(billwise::AgeingBills(year(), datSet(), party(kDebtor), kCredit)),
              (QStringList{"PURC P1 300.00 300.00 int - -"}));
    EXPECT_EQ(rows(billwise::AgeingBills(year(), datSet(), party(kDebtor), kDebit)),
              (QStringList{"SALE W1 1000.00 1000.00 int - -"}));
}

TEST_F(BillWiseRunsTest, ARunReplacesTheWindowsPreviousRowsUnderTheNextKey)
{
    // The contents of the rows do not matter in this test, so they stay blank and are merely
    // counted.
    std::vector<billwise::WorkRow> two(2);
    // A previous key of 0 stands for a window that has no run yet, so nothing is replaced.
    const std::int64_t first = billwise::WriteWorkRun(dataWork(), 0, two);
    EXPECT_EQ(first, 1);
    const std::int64_t other = billwise::WriteWorkRun(dataWork(), 0, two);   // another window's run
    EXPECT_EQ(other, 2);
    // The window hands in its former key 1. Those rows go, and the new ones come under 3 and not
    // under 1, because 2 is already taken by the other window.
    const std::int64_t second = billwise::WriteWorkRun(dataWork(), first, std::vector<billwise::WorkRow>(3));
    EXPECT_EQ(second, 3);
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select TmpBWId, count(*) from TmpBW group by TmpBWId")),
              (QStringList{"2|2", "3|3"}));
    // Closing removes one run by its key, so it takes both calls to empty the table.
    billwise::DeleteWorkRun(dataWork(), second);
    billwise::DeleteWorkRun(dataWork(), other);
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW")), 0);
}

// A run that writes no rows still owns its key: another window's run (here through another
// computer's connection to the shared work file) gets a new one, and the first window's close
// leaves the second one's rows. Rows found under a key just taken (left by a run that never
// closed, or by an earlier version) are not mixed into the new run.
TEST_F(BillWiseRunsTest, AnEmptyRunKeepsItsKeyAndItsCloseLeavesAnotherWindowsRows)
{
    // No row in the table bears this key, so a next key worked out from the rows alone would be
    // handed out a second time.
    const std::int64_t empty = billwise::WriteWorkRun(dataWork(), 0, {});
    db::Connection otherComputer;
    otherComputer.Open(dataWork().Path());
    const std::int64_t other = billwise::WriteWorkRun(otherComputer, 0, std::vector<billwise::WorkRow>(2));
    EXPECT_NE(other, empty);
    // Had both windows been given the same key, this close would take the other window's two rows
    // with it.
    billwise::DeleteWorkRun(dataWork(), empty);
    EXPECT_EQ(rowsOf(dataWork(), QStringLiteral("select TmpBWId, count(*) from TmpBW group by TmpBWId")),
              QStringList{QStringLiteral("%1|2").arg(other)});

    // Keys go up by one, so this is the number about to be given out. A stray row is put under it
    // first, with 99 as a mark to find it by.
    const std::int64_t next = other + 1;
    dataWork().Execute(QStringLiteral("insert into TmpBW (TmpBWId, DocNo) values (?, 99)"), {next});
    EXPECT_EQ(billwise::WriteWorkRun(dataWork(), 0, std::vector<billwise::WorkRow>(1)), next);
    // The count of 1 is the new run's own row: the stray one was cleared away when the key was
    // taken, not added to.
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW where TmpBWId = %1").arg(next)), 1);
    EXPECT_EQ(count(dataWork(), QStringLiteral("select count(*) from TmpBW where DocNo = 99")), 0);
}

TEST_F(BillWiseRunsTest, TheWindowsChecks)
{
    // A rate of blanks counts as no rate. It is refused when interest is asked for, and without
    // interest even an empty rate passes.
    const lib::Result<> noRate = billwise::ChkIntRate(true, QStringLiteral(" "));
    ASSERT_FALSE(noRate.ok());
    EXPECT_EQ(noRate.refusal().text,
              QStringLiteral("You have asked to calculate interest but you have not given rate interest."));
    EXPECT_EQ(noRate.refusal().title, QStringLiteral("Help message"));
    EXPECT_TRUE(billwise::ChkIntRate(false, QString()).ok());
    EXPECT_TRUE(billwise::ChkIntRate(true, QStringLiteral("18")).ok());

    struct Case {
        // A null text marks days that are accepted; otherwise it is the message expected.
        const char *a1, *a2, *a3, *text;
    };
    // The days have to rise strictly, so 60 after 60 is refused. Three blanks are refused as
    // missing, but a blank first field passes when the others are given. In the last case 1/2
    // counts as less than 30.5, whatever follows the stroke.
    const Case cases[] = {
        {"30", "60", "90", nullptr},
        {"", "", "", "Please enter the ageing days."},
        {"60", "30", "90", "Second ageing days sould be more than first."},
        {"30", "60", "60", "Third ageing days sould be more than second."},
        {"0", "60", "90", nullptr},
        {"", "20", "90", nullptr},
        {"30.5", "1/2", "90", "Second ageing days sould be more than first."},
    };
    for (const Case& c : cases) {
        // The fields are passed as the texts typed in the window, so reading them as numbers is
        // part of what is checked.
        const lib::Result<> r = billwise::AgeingDaysValid(QString::fromLatin1(c.a1), QString::fromLatin1(c.a2),
                                                          QString::fromLatin1(c.a3));
        if (!c.text)
            EXPECT_TRUE(r.ok()) << c.a1 << " " << c.a2 << " " << c.a3;
        else
            EXPECT_EQ(r.ok() ? QString() : r.refusal().text, QString::fromLatin1(c.text));
    }
    // The text starts with a blank before the number, and a fraction is kept and not rounded.
    EXPECT_EQ(billwise::AgeingDaysText(QStringLiteral("30")), QStringLiteral(" 30"));
    EXPECT_EQ(billwise::AgeingDaysText(QStringLiteral("30.5")), QStringLiteral(" 30.5"));

    // A period of a single day is valid; the next check starts it one day after its end, which is
    // refused.
    EXPECT_TRUE(billwise::DetailDatesValid(QDate(2010, 4, 1), QDate(2010, 4, 1)).ok());
    const lib::Result<> late = billwise::DetailDatesValid(QDate(2010, 4, 2), QDate(2010, 4, 1));
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(late.refusal().text, QStringLiteral("ToDate can not be smaller than From Date"));
    EXPECT_EQ(late.refusal().icon, 0);
}

} // namespace billwise_runs_test

namespace billwise_runs_test {

// Every template the bill-wise windows print is valid, reads its data files and is written
// into the report folder once, where an edited copy is kept.
TEST_F(BillWiseRunsTest, EveryShippedTemplateReadsItsFilesAndIsWrittenOnce)
{
    // These names are both the templates shipped and the keys under which they are loaded and
    // saved below.
    const char* names[] = {"RptOpBal", "rptBillWisRpt", "rptBillWRAdj", "rptBillWRLet", "rptBillWisGrp",
                           "rptBillWisAge", "RptAgAAdj", "RptRemLet", "RptRemLetPlain", "RptRemLet5X6"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Building the request is also what writes the template into the report folder, so it has
        // to come before the template is loaded for editing.
        report::Request rq = billwise::BillWiseReportRequest(QString::fromLatin1(name));
        // The same parameters are given to every template, whether or not it prints ageing days,
        // so one loop serves them all.
        for (const char* p : {"Days1", "Days2", "Days3"})
            rq.params.insert(QString::fromLatin1(p), 30);
        rq.params.insert(QStringLiteral("AsOn"), QDate(2010, 8, 31));
        // Preparing the report reads its data files, so a wrong table or field would come out
        // here. With no run written there are no rows, and the report must still be built.
        const report::Report r = report::Report::Prepare(rq, lib::ReportConnections());
        EXPECT_TRUE(r.FromTemplateFile());
        EXPECT_EQ(r.RowCount(), 0);
        // The changed title stands for a user's own edit of the template.
        report::ReportTemplate edited = *report::LoadTemplate(QString::fromLatin1(name));
        edited.title = QStringLiteral("Edited");
        report::SaveTemplate(edited);
        // Called for its effect on the folder and not for the request: a second call must find the
        // file there and leave the edited title in place.
        billwise::BillWiseReportRequest(QString::fromLatin1(name));
        EXPECT_EQ(report::LoadTemplate(QString::fromLatin1(name))->title, QStringLiteral("Edited"));
    }
}

} // namespace billwise_runs_test
