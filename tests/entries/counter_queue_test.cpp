// The counter-sales queue: customers added through the patient dialog's save, ticket lines
// and what they hold, the pending list and the day total, one company and year at a time.

#include "counter_fixture.h"

#include <gtest/gtest.h>

using namespace entries::counter;

// Checks the counter queue, whose tickets (SalCnt) and lines (SalCntDet) live in the work database
// while the patient rows live in the year database. AddCustomer opens a ticket, SaveTicketLine
// stores lines on it, and the pending list, day total and held quantity are read back from those
// rows. An open ticket's lines hold stock, so the batch chooser offers the balance less what they
// hold, and choosing a batch fills the line with its figures. Company, date and the Billed mark
// decide which tickets a query sees, though held stock is not limited to one date. The last test
// checks the line arithmetic alone, without a database.
class CounterQueue : public CounterDb {
protected:
    // An open ("2") or billed ("1") ticket of company newId on the date, written directly.
    void Ticket(int srNo, const char* billed = "2", const QDate& date = QDate(2010, 4, 10), std::int32_t newId = 1,
                double billAmt = 0)
    {
        // Ids continue from the highest present, so on an empty table the tickets get 1, 2, 3 in
        // the order of the calls. Tests that name ids in their SQL rely on this.
        const auto id = Max(work(), QStringLiteral("SalCnt"), QStringLiteral("SalCntId")) + 1;
        work().Execute(QStringLiteral("insert into SalCnt (SalCntId, DocDate, SrNo, PatName, Billed, BillAmt, NewId, OldId) "
                                      "values (?, ?, ?, 'x', ?, ?, ?, 1)"),
                       {id, date, srNo, QString::fromLatin1(billed), billAmt, newId});
    }
};

TEST_F(CounterQueue, AddingACustomerWritesThePatientRowAndAnOpenTicketOfTheCompany)
{
    // The blanks around the name are trimmed. PatInfo then stores it with one trailing blank,
    // while the ticket keeps it bare.
    auto added = AddCustomer(Day(), {QStringLiteral(" Ravi "), QStringLiteral("Dr Rao"), {}, {}, {}, QStringLiteral("Pune")});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->custNo, 1);
    EXPECT_EQ(Year(QStringLiteral("select CustNo || '|' || PatName || '|' || SPId || '|' || DrName || '|' || PatCity || '|' "
                                  "|| MedDate from PatInfo where PatInfoId = ?"),
                   {added->patInfoId})
                  .toString(),
              QStringLiteral("1|Ravi |0|Dr Rao |Pune |2010-04-10"));
    // The ticket's SrNo equals the patient row's CustNo, and PatInfoId links the two across the
    // databases. SPId stays 0 in the patient row until a bill exists.
    EXPECT_EQ(Wrk(QStringLiteral("select SrNo || '|' || Billed || '|' || PatName || '|' || DrName || '|' || PatInfoId || "
                                 "'|' || NewId || '|' || OldId || '|' || DayNo from SalCnt where SalCntId = ?"),
                  {added->salCntId})
                  .toString(),
              QStringLiteral("1|2|Ravi|Dr Rao|%1|1|1|1").arg(added->patInfoId));
}

TEST_F(CounterQueue, ACustomerWithoutANameIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* patient;
        const char* doctor;
        const char* text;
        const char* title;
    };
    // A doctor of one blank counts as missing, just like an empty patient name.
    for (const Case& c : {Case{"Ravi", " ", "Enter Doctor Name.", "Massage"}, Case{"", "Dr Rao", "Enter Patient Name.", "Message"}}) {
        auto added = AddCustomer(Day(), {QString::fromLatin1(c.patient), QString::fromLatin1(c.doctor), {}, {}, {}, {}});
        ASSERT_FALSE(added);
        EXPECT_EQ(added.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(added.refusal().title, QString::fromLatin1(c.title));
    }
    // Both databases are counted, because a customer is one row in each and a refusal must leave
    // neither.
    EXPECT_EQ(Count(QStringLiteral("PatInfo")), 0);
    EXPECT_EQ(Wrk(QStringLiteral("select count(*) from SalCnt")).toInt(), 0);
}

TEST_F(CounterQueue, TheNextCustomerNumberIsTheSmallestNoOpenTicketOfTheDayHolds)
{
    struct Case {
        std::vector<int> open;
        std::vector<int> billed;
        int next;
    };
    // With 1, 2 and 4 open the gap at 3 is taken. With 1 and 3 open and 2 billed, 2 is free again,
    // since a billed ticket gives up its number.
    for (const Case& c : {Case{{}, {}, 1}, Case{{1, 2, 4}, {}, 3}, Case{{1, 2, 3}, {}, 4}, Case{{1, 3}, {2}, 2},
                          Case{{2, 3}, {1}, 1}}) {
        // Each case starts from an empty queue, or tickets of the case before would hold numbers.
        work().Execute(QStringLiteral("delete from SalCnt"));
        for (int n : c.open)
            Ticket(n);
        for (int n : c.billed)
            Ticket(n, "1");
        // Both extra tickets hold number 1. Counting either would turn the expected 1 of the first
        // and last cases into another number.
        Ticket(1, "2", QDate(2010, 4, 9));   // another date
        Ticket(1, "2", QDate(2010, 4, 10), 2);   // another company
        EXPECT_EQ(NextCustNo(Work(), Day()), c.next) << c.next;
    }
}

TEST_F(CounterQueue, AddingACustomerClearsOnlyThisCompanysBilledTicketsOfEarlierDates)
{
    // These three get ids 1, 2 and 3. Only ticket 1 meets all conditions for clearing: ticket 2 is
    // still open and ticket 3 belongs to company 2.
    Ticket(1, "1", QDate(2010, 4, 9));
    Ticket(2, "2", QDate(2010, 4, 9));
    Ticket(1, "1", QDate(2010, 4, 9), 2);
    work().Execute(QStringLiteral("insert into SalCntDet (SalCntDetId, SalCntId, BasQty) values (1, 1, 3), (2, 2, 4)"));
    // Clearing is part of adding a customer, so no separate call is made. The new ticket gets id
    // 4.
    Customer();
    EXPECT_EQ(Wrk(QStringLiteral("select group_concat(SalCntId) from (select SalCntId from SalCnt order by SalCntId)")).toString(),
              QStringLiteral("2,3,4"));
    EXPECT_EQ(Wrk(QStringLiteral("select group_concat(SalCntDetId) from SalCntDet")).toString(), QStringLiteral("2"));
}

TEST_F(CounterQueue, AnotherCompanyInTheSameFolderSeesNoneOfTheTickets)
{
    const std::int32_t t = Customer();
    B1Line(t, 10, 2);
    // An open ticket has no share in the day total, so this billed one supplies the 315 expected
    // below.
    Ticket(2, "1", QDate(2010, 4, 10), 1, 315);
    EXPECT_EQ(PendingList(Work(), Day(2)).size(), 0u);
    EXPECT_EQ(OpenLines(Work(), Day(2)).size(), 0u);
    EXPECT_EQ(DayTotal(Work(), Day(2)), 0);
    EXPECT_EQ(FindOpenTicket(Work(), Day(2), 1), 0);
    EXPECT_EQ(HeldQty(Work(), 2, 1, batch), 0);
    EXPECT_EQ(NextCustNo(Work(), Day(2)), 1);
    // and company 1 sees them
    EXPECT_EQ(PendingList(Work(), Day()).size(), 1u);
    EXPECT_EQ(DayTotal(Work(), Day()), 315);
    EXPECT_EQ(FindOpenTicket(Work(), Day(), 1), t);
    // 10 sold and 2 free: free goods leave the batch too, so they are held as well.
    EXPECT_EQ(HeldQty(Work(), 1, 1, batch), 12);
}

TEST_F(CounterQueue, ALineIsStoredWithItsFirstUnitQuantityAndUpdatedInPlace)
{
    const std::int32_t t = Customer();
    // The save writes the new id and serial number back into the line. The tax is 10 x 30 at 5 % =
    // 15, with nothing on the 2 free.
    TicketLine l = B1Line(t, 10, 2);
    EXPECT_EQ(l.salCntDetId, 1);
    EXPECT_EQ(l.srNo, 1);
    EXPECT_EQ(Wrk(QStringLiteral("select BasQty || '|' || Qty || '|' || Qty1 || '|' || TaxVal || '|' || PrdEntId "
                                 "from SalCntDet"))
                  .toString(),
              QStringLiteral("12.0|10.0|2.0|15.0|%1").arg(batch));
    // In strips: 1 strip and 1 free is 20 tablets.
    l.unitId = kStrip;
    l.qty = 1;
    l.qty1 = 1;
    // The line already has an id, so the same row is updated. The save works out BasQty itself, as
    // RecalcLine is not called here: (1 + 1) x 10 tablets = 20.
    SaveTicketLine(Work(), l);
    EXPECT_EQ(l.salCntDetId, 1);
    EXPECT_EQ(Wrk(QStringLiteral("select count(*) || '|' || BasQty from SalCntDet")).toString(), QStringLiteral("1|20.0"));

    TicketLine second = B1Line(t, 1);
    EXPECT_EQ(second.srNo, 2);
    const auto lines = OpenLines(Work(), Day());
    ASSERT_EQ(lines.size(), 2u);
    // The customer number is not set on the line by B1Line; OpenLines supplies it from the ticket.
    EXPECT_EQ(lines[0].custNo, 1);
    EXPECT_EQ(lines[0].qty1, 1);
    DeleteTicketLine(Work(), l.salCntDetId);
    EXPECT_EQ(Wrk(QStringLiteral("select group_concat(SalCntDetId) from SalCntDet")).toString(), QStringLiteral("2"));
}

TEST_F(CounterQueue, ThePendingListSumsEachOpenTicketsLineTotals)
{
    const std::int32_t one = Customer();
    const std::int32_t two = Customer(QStringLiteral("Asha"));
    B1Line(one, 10, 2);
    // Not stored yet, because its rate and tax are changed first.
    TicketLine vati = B1Line(two, 1, 0, false);
    vati.rate = vati.mrpRate = 112;
    vati.taxType = 6;
    vati.taxRate = 12;
    // Without this the line would keep the figures worked out at rate 30, a total of 31.50.
    RecalcLine(vati, 1);
    SaveTicketLine(Work(), vati);
    Customer(QStringLiteral("Mohan"));
    const auto list = PendingList(Work(), Day());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].custNo, 1);
    EXPECT_EQ(list[0].patName, QStringLiteral("Ravi"));
    // 300 plus 15 tax. The second ticket's 112 already contains its tax, and the third has no line
    // but is still listed, with 0.
    EXPECT_DOUBLE_EQ(list[0].amount, 315);
    EXPECT_DOUBLE_EQ(list[1].amount, 112);
    EXPECT_DOUBLE_EQ(list[2].amount, 0);
}

TEST_F(CounterQueue, AnOlderWorkFileGetsTheCompanyAndYearColumns)
{
    work().Execute(QStringLiteral("drop table SalCnt"));
    // This layout has no NewId and OldId, which a new ticket needs.
    work().Execute(QStringLiteral("create table SalCnt (SalCntId integer primary key, DocDate text, DayNo int, SrNo int, "
                                  "CustName text, PatName text, DrName text, DrActId int, PatAge real, PatInfoId int, "
                                  "Billed text, BillAmt real)"));
    // Must run before the first customer is added, since that insert fills both columns.
    PrepareQueue();
    Customer();
    EXPECT_EQ(Wrk(QStringLiteral("select NewId || '|' || OldId from SalCnt")).toString(), QStringLiteral("1|1"));
}

// The chooser lists what is free of the batch: its balance less the other open lines.
TEST_F(CounterQueue, TheChooserOffersTheBatchLessWhatOtherOpenLinesHold)
{
    const std::int32_t one = Customer();
    const std::int32_t two = Customer(QStringLiteral("Asha"));
    entries::LineErrors errors;
    // The 0 stands for no line of one's own, so every open line counts against the balance.
    auto listing = ListCounterBatches(Day(), 1, 0, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(listing.batches.size(), 1u);
    EXPECT_EQ(listing.batches[0].row.batch, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(listing.batches[0].row.balance, 50);
    EXPECT_DOUBLE_EQ(listing.batches[0].row.mrp, 30);
    EXPECT_EQ(listing.batches[0].taxName, QStringLiteral("VATE"));
    EXPECT_DOUBLE_EQ(listing.batches[0].taxRate, 5);

    // Holds 10 + 2 free, which leaves 38 of the 50.
    const TicketLine held = B1Line(one, 10, 2);
    EXPECT_DOUBLE_EQ(ListCounterBatches(Day(), 1, 0, errors).batches[0].row.balance, 38);
    // the line's own quantity is offered back to it
    EXPECT_DOUBLE_EQ(ListCounterBatches(Day(), 1, held.salCntDetId, errors).batches[0].row.balance, 50);
    // a ticket of an earlier day still holds; one billed no longer does
    work().Execute(QStringLiteral("update SalCnt set DocDate = '2010-04-09' where SalCntId = ?"), {one});
    // Customer numbers start afresh each date, but goods on an unbilled ticket stay reserved
    // whatever its date.
    EXPECT_DOUBLE_EQ(ListCounterBatches(Day(), 1, 0, errors).batches[0].row.balance, 38);
    // Only the mark changes here, so the full 50 returns. A bill that is really saved also writes
    // a stock movement, which takes the quantity out of the balance instead.
    work().Execute(QStringLiteral("update SalCnt set Billed = '1' where SalCntId = ?"), {one});
    EXPECT_DOUBLE_EQ(ListCounterBatches(Day(), 1, 0, errors).batches[0].row.balance, 50);
    // all of it held: not listed
    work().Execute(QStringLiteral("update SalCnt set Billed = '2' where SalCntId = ?"), {one});
    // 12 and 38 hold all 50.
    B1Line(two, 38);
    EXPECT_TRUE(ListCounterBatches(Day(), 1, 0, errors).batches.empty());
}

TEST_F(CounterQueue, ChoosingABatchPutsItsFreeQuantityMRPAndTaxOnTheLine)
{
    const std::int32_t one = Customer();
    entries::LineErrors errors;
    auto listing = ListCounterBatches(Day(), 1, 0, errors);
    ASSERT_EQ(listing.batches.size(), 1u);
    // The line starts with just its ticket and product; everything checked below is put there by
    // the choice.
    std::vector<TicketLine> lines(1);
    lines[0].salCntId = one;
    lines[0].prdId = 1;
    auto out = ChooseCounterBatch(listing, listing.batches[0], lines, 0, Day().date, 1);
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(out.boxes.empty());
    const TicketLine& l = lines[0];
    EXPECT_EQ(l.batchNo, QStringLiteral("B1"));
    EXPECT_EQ(l.expDate, QStringLiteral("31/Dec/2012"));
    // The whole free balance is proposed as the quantity, and the tax follows from it: 50 x 30 at
    // 5 % = 75.
    EXPECT_DOUBLE_EQ(l.qty, 50);
    EXPECT_DOUBLE_EQ(l.totQty, 50);
    EXPECT_DOUBLE_EQ(l.rate, 30);
    EXPECT_EQ(l.taxType, 1);
    EXPECT_DOUBLE_EQ(l.taxVal, 75);
    EXPECT_EQ(l.unitId, kTab);

    // Expired at the counter date: refused, the line loses its batch.
    auto expired = listing.batches[0];
    // A copy is altered, so the listing itself keeps its expiry. 31 March lies before the counter
    // date of 10 April.
    expired.row.expiry = QDate(2010, 3, 31);
    lines[0] = TicketLine{};
    lines[0].salCntId = one;
    // Preset so that the clearing can be seen; a fresh line would not show it.
    lines[0].totQty = 5;
    out = ChooseCounterBatch(listing, expired, lines, 0, Day().date, 1);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, QStringLiteral("This Product is expird."));
    EXPECT_EQ(lines[0].totQty, 0);
}

TEST(CounterLineFigures, AmountDiscountTaxAndTotal)
{
    // The input is quantity, rate, MRP, discount per cent, tax per cent and tax type. The figures
    // wanted are amount, discount, tax and total.
    struct Case {
        LineInput in;
        int taxBase;
        LineFigures want;
    };
    // Type 6 takes the tax out of the amount: 112 x 12 / 112 = 12, and the total stays 112. With
    // tax base 1 the tax is 5 % of 2 x 60 = 6, though the discount is 10. With base 2 it is 5 % of
    // 100 - 10 = 4.50. In the last case 0.999 becomes 1.00.
    const Case cases[] = {
        {{10, 30, 30, 0, 5, 1}, 1, {300, 0, 15, 315}},         // tax on MRP
        {{1, 112, 112, 0, 12, 6}, 1, {112, 0, 12, 112}},       // tax inside the amount
        {{2, 50, 60, 10, 5, 1}, 1, {100, 10, 6, 96}},          // on MRP: 2 x 60
        {{2, 50, 60, 10, 5, 1}, 2, {100, 10, 4.5, 94.5}},      // on rate less discount
        {{3, 0.333, 0, 0, 0, 1}, 1, {1, 0, 0, 1}},             // rounded to two decimals
    };
    for (const Case& c : cases) {
        const LineFigures f = Recalc(c.in, c.taxBase);
        EXPECT_DOUBLE_EQ(f.amount, c.want.amount);
        EXPECT_DOUBLE_EQ(f.discVal, c.want.discVal);
        EXPECT_DOUBLE_EQ(f.taxVal, c.want.taxVal);
        EXPECT_DOUBLE_EQ(f.total, c.want.total);
    }
    // A typed amount sets the rate rounded, and the amount is quantity x that rate.
    EXPECT_DOUBLE_EQ(RateOfAmount(100, 3, 5), 33.33);
    // 3 x 33.33 gives 99.99, so the typed 100 is not kept.
    EXPECT_DOUBLE_EQ(Recalc({3, RateOfAmount(100, 3, 5), 0, 0, 0, 1}, 1).amount, 99.99);
    // With no quantity to divide by, the rate passed as the last argument is returned.
    EXPECT_DOUBLE_EQ(RateOfAmount(100, 0, 5), 5);
}
