// The bill of a finalised counter ticket: its checks, its rows, and that the bill, the
// patient row and the ticket's mark are written together or not at all.

#include "platform/db/CrossFileTransaction.h"
#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "counter_fixture.h"
#include "support/Atomicity.h"

#include <gtest/gtest.h>

using namespace entries::counter;

class CounterBillSave : public CounterDb {
protected:
    // Customer 1 (Ravi, Dr Rao) with qty 10 and free 2 of B1; customer 2 with one line.
    void SetUp() override
    {
        CounterDb::SetUp();
        ASSERT_FALSE(HasFailure());
        one = Customer();
        two = Customer(QStringLiteral("Asha"));
        B1Line(one, 10, 2);
        B1Line(two, 1);
    }

    // Finalise Bill on customer 1, with a row of customer 2 typed into the grid afterwards.
    CounterBill Finalised()
    {
        CounterBill bill;
        bill.day = Day();
        bill.salCntId = one;
        bill.lines = OpenLines(Work(), Day(), one);
        bill.lines.push_back(OpenLines(Work(), Day(), two).at(0));
        return bill;
    }

    lib::Result<CounterBillSaved> CheckAndSave(const CounterBill& bill)
    {
        int row = -1;
        if (auto refused = ValidateCounterBill(bill, row))
            return *refused;
        return SaveCounterBill(bill);
    }

    // Nothing of a bill was written, and ticket 1 is still open with its line.
    void ExpectNothingBilled()
    {
        for (const char* table : {"SP", "SF1", "File1"})
            EXPECT_EQ(Count(QString::fromLatin1(table), QStringLiteral("DocId = 93")), 0) << table;
        for (const char* table : {"SF2", "File2", "MdlsDefM"})
            EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
        EXPECT_EQ(Count(QStringLiteral("SPDet")), 1);   // the purchase's line
        EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 0);
        EXPECT_EQ(Wrk(QStringLiteral("select Billed || '|' || (select count(*) from SalCntDet where SalCntId = ?) "
                                     "from SalCnt where SalCntId = ?"),
                      {one, one})
                      .toString(),
                  QStringLiteral("2|1"));
        EXPECT_EQ(Year(QStringLiteral("select SPId from PatInfo where CustNo = 1")).toInt(), 0);
    }

    std::int32_t one = 0, two = 0;
};

TEST_F(CounterBillSave, AFinalisedTicketBecomesACashBillOfItsOwnLines)
{
    auto saved = CheckAndSave(Finalised());
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_DOUBLE_EQ(saved->net, 315);
    const auto sp = saved->keys.spId;
    EXPECT_EQ(Year(QStringLiteral("select DocId || '|' || DocPref || '|' || DocNo || '|' || Act1Id || '|' || Grp1Id || '|' || "
                                  "Act2Id || '|' || Grp2Id || '|' || CNTId || '|' || GdnId || '|' || CostId || '|' || "
                                  "TPTName || '|' || VehNo || '|' || UpStk || '|' || File1Id from SP where SPId = ?"),
                   {sp})
                  .toString(),
              QStringLiteral("93||1|1|2|2|6|1|1|1|Ravi|Dr Rao|1|%1").arg(saved->keys.file1Id));
    EXPECT_EQ(Year(QStringLiteral("select group_concat(Qty || '/' || Qty1 || '/' || BasQty || '/' || PrdExt5 || '/' || "
                                  "ExPUnit || '/' || RgPgNo) from SPDet where SPId = ?"),
                   {sp})
                  .toString(),
              QStringLiteral("10.0/2.0/12.0/1/15.0/31/Dec/2012"));
    EXPECT_EQ(Year(QStringLiteral("select group_concat(Qty) from SF2")).toString(), QStringLiteral("12.0"));
    EXPECT_EQ(Year(QStringLiteral("select PrdEntId || '|' || PrdQty || '|' || BasQty from PrdEntDet where DocId = 93")).toString(),
              QStringLiteral("%1|12.0|12.0").arg(batch));
    EXPECT_EQ(Year(QStringLiteral("select ActId || '|' || ActEffect || '|' || DocAmt || '|' || DocId from File1")).toString(),
              QStringLiteral("1|1|315.0|93"));
    EXPECT_EQ(Year(QStringLiteral("select ActId || '|' || GrpId || '|' || ActEffect || '|' || Amt from File2")).toString(),
              QStringLiteral("2|6|2|315.0"));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId = %1").arg(sp)), 2);
    EXPECT_EQ(Year(QStringLiteral("select SPId || '|' || BillAmt from PatInfo where CustNo = 1")).toString(),
              QStringLiteral("%1|315.0").arg(sp));
    EXPECT_EQ(Wrk(QStringLiteral("select Billed || '|' || BillAmt from SalCnt where SalCntId = ?"), {one}).toString(),
              QStringLiteral("1|315.0"));
    EXPECT_DOUBLE_EQ(DayTotal(Work(), Day()), 315);
    EXPECT_EQ(NextCustNo(Work(), Day()), 1);
    // The row typed for customer 2 stays on ticket 2, open, and still holds its batch.
    EXPECT_EQ(Wrk(QStringLiteral("select Billed || '|' || (select count(*) from SalCntDet where SalCntId = ?) from SalCnt "
                                 "where SalCntId = ?"),
                  {two, two})
                  .toString(),
              QStringLiteral("2|1"));
    EXPECT_DOUBLE_EQ(HeldQty(Work(), 1, 1, batch), 1);
}

TEST_F(CounterBillSave, AFailingWriteLeavesTheTicketOpenAndNoRowOfTheBill)
{
    year().Execute(QStringLiteral("create trigger NoVoucher before insert on File1 begin select raise(abort, 'disk full'); end"));
    auto saved = CheckAndSave(Finalised());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.refusal().is(CounterRefused::Database));
    ExpectNothingBilled();
}

TEST_F(CounterBillSave, ATicketBilledOnAnotherComputerMeanwhileRollsTheBillBack)
{
    const CounterBill bill = Finalised();
    int row = -1;
    ASSERT_FALSE(ValidateCounterBill(bill, row));
    // The other computer bills it between Finalise Bill and Save.
    work().Execute(QStringLiteral("update SalCnt set Billed = '1' where SalCntId = ?"), {one});
    auto saved = SaveCounterBill(bill);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.refusal().is(CounterRefused::TicketTaken));
    // Saving again cannot help: the box says the ticket is billed.
    EXPECT_EQ(saved.refusal().text,
              QStringLiteral("This ticket has already been billed on another computer. It is not billed again."));
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);   // the purchase alone
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 0);
}

TEST_F(CounterBillSave, ATicketIsBilledAsTheFirstActOfANewSession)
{
    // The program started again on the same folder: the company is open and nothing was saved
    // since. The checks read the product master through the year connection.
    testsupport::OpenCompanyIn(App::state().strAppPath);
    auto saved = CheckAndSave(Finalised());
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_DOUBLE_EQ(saved->net, 315);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
}

TEST_F(CounterBillSave, TheChecksRefuseInOrder)
{
    struct Case {
        const char* name;
        std::function<void(CounterBill&)> change;
        CounterRefused reason;
        const char* text;
        int row;
    };
    const Case cases[] = {
        {"no line", [&](CounterBill& b) { b.salCntId = 99; }, CounterRefused::NoLine,
         "Please select at least one product.", -1},
        {"zero total", [](CounterBill& b) { b.lines[0].rate = 0; b.lines[0].taxVal = 0; }, CounterRefused::ZeroTotal,
         "Total Amount can not be zero.", 0},
        {"same batch", [](CounterBill& b) { b.lines.push_back(b.lines[0]); }, CounterRefused::SameBatch,
         "Product with same Batch no & Expiry date.", 0},
        // 45 and 6 free: 51 leave the batch of 50 (quantity and free count together).
        {"free over balance", [](CounterBill& b) { b.lines[0].qty = 45; b.lines[0].qty1 = 6; }, CounterRefused::Balance,
         "Product Quantity is more than balance quantity", 0},
        {"zero net", [](CounterBill& b) { b.footer.discVal = 315; }, CounterRefused::ZeroNet, "The net value is zero.", -1},
    };
    for (const Case& c : cases) {
        CounterBill bill = Finalised();
        c.change(bill);
        int row = 5;
        auto refused = ValidateCounterBill(bill, row);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_TRUE(refused->is(c.reason)) << c.name;
        EXPECT_EQ(refused->text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
    }
    // Within the balance, reservations of other tickets aside: taken.
    CounterBill all = Finalised();
    all.lines[0].qty = 48;
    int row = -1;
    EXPECT_FALSE(ValidateCounterBill(all, row));
}

TEST_F(CounterBillSave, ALineWhoseBatchIsNotInTheBatchListIsRefused)
{
    CounterBill bill = Finalised();
    bill.lines[0].expDate = QStringLiteral("30/Nov/2012");
    auto saved = CheckAndSave(bill);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.refusal().is(CounterRefused::BatchMissing));
    ExpectNothingBilled();
}

TEST_F(CounterBillSave, TwoBillsTakeConsecutiveNumbersAndTheDayTotalGrows)
{
    ASSERT_TRUE(CheckAndSave(Finalised()));
    CounterBill second;
    second.day = Day();
    second.salCntId = two;
    second.lines = OpenLines(Work(), Day(), two);
    second.footer.discRate = 10;
    second.footer.discVal = 3.15;
    auto saved = CheckAndSave(second);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->docNo, 2);
    EXPECT_DOUBLE_EQ(saved->net, 28.35);
    EXPECT_DOUBLE_EQ(DayTotal(Work(), Day()), 343.35);
    EXPECT_EQ(ReadTaxBase(1, 1), 1);
}

// DataWork stays attached to the year connection from one saved bill to the next (attaching it
// anew at every bill would expire every prepared statement), holds no lock between them, and
// goes before any other transaction there and after a bill that was not saved.
TEST_F(CounterBillSave, TheWorkFileStaysAttachedOnlyFromOneSavedBillToTheNext)
{
    const std::int32_t three = Customer(QStringLiteral("Mina"));
    B1Line(three, 1);
    work().SetBusyTimeout(0);
    ASSERT_TRUE(CheckAndSave(Finalised()));
    EXPECT_TRUE(year().IsAttached(db::schema::DataWork));
    // Another window adds a customer at once: the attached file holds no lock between bills.
    const std::int32_t four = Customer(QStringLiteral("Ravi K"));
    ASSERT_GT(four, 0);
    B1Line(four, 1);
    {
        db::Transaction other(year());
        EXPECT_FALSE(year().IsAttached(db::schema::DataWork));
        other.Commit();
    }
    CounterBill bill;
    bill.day = Day();
    bill.salCntId = two;
    bill.lines = OpenLines(Work(), Day(), two);
    ASSERT_TRUE(CheckAndSave(bill));
    EXPECT_TRUE(year().IsAttached(db::schema::DataWork));
    // A bill refused inside its save (its ticket billed elsewhere) leaves nothing attached.
    bill.salCntId = three;
    bill.lines = OpenLines(Work(), Day(), three);
    work().Execute(QStringLiteral("update SalCnt set Billed = '1' where SalCntId = ?"), {three});
    ASSERT_FALSE(SaveCounterBill(bill));
    EXPECT_FALSE(year().IsAttached(db::schema::DataWork));
    bill.salCntId = four;
    bill.lines = OpenLines(Work(), Day(), four);
    auto saved = CheckAndSave(bill);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(saved->docNo, 3);
    EXPECT_EQ(Wrk(QStringLiteral("select group_concat(Billed, '') from (select Billed from SalCnt order by SalCntId)"))
                  .toString(),
              QStringLiteral("1111"));
}

// The machine's date after the open year: a counter bill keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(CounterBillSave, ACounterBillStoresNoDateOfTheMachine)
{
    sys::SetToday(testsupport::kMachineDay);
    auto saved = CheckAndSave(Finalised());
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
