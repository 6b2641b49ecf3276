// The checks and the save of a sales bill through the document, without a window.

#include "entries/document/BillChecks.h"
#include "entries/document/SalesSave.h"
#include "platform/sys/Clock.h"
#include "sales_fixture.h"
#include "support/MachineDay.h"
#include "support/WriteRefusal.h"
#include "typed_sp_columns.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace entries;

// Runs a bill through BillValid and SaveBill and then reads the stored rows back with SQL. Tests
// of the whole path use CheckAndSave; those that aim at the save itself call SaveBill directly,
// mostly with an empty BillCheck. The bill is passed by reference and may come back changed, for
// instance with a new number.
class SalesSave : public SalesDb {
protected:
    // Checks and saves the bill, answering the over-issue question; the keys, or the refusal.
    lib::Result<SalesBillKeys> CheckAndSave(SalesBill& bill, const SalesBillKeys& keys = SalesBillKeys(),
                                            bool yes = true, const SalesOptions& o = salesfx::Wholesale())
    {
        // The callback stands in for the message box: it keeps the text for the test and gives
        // back the answer the test chose.
        lib::Result<BillCheck> check = BillValid(bill, keys, [&](const QString& text, const QString& title) {
            questions << text;
            EXPECT_EQ(title, QStringLiteral("Message"));
            return yes;
        });
        // A refused check ends here, so SaveBill never sees a bill that BillValid turned down. The
        // two results have different types, hence only the refusal is passed on.
        if (!check)
            return check.refusal();
        // The outcome of the check travels into the save along with the bill.
        return SaveBill(bill, keys, o, check.value());
    }

    // Gives the first column of the first row, or an empty value when there is no row. Tests join
    // several columns with ||, which in SQLite yields null as soon as one part is null, so one
    // comparison also catches a column left unfilled. A real number reads with its decimal, as
    // 26.0.
    db::Value Col(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? db::Value() : rs[0];
    }
    // The stock log has a connection of its own, apart from the year file. The argument goes into
    // the SQL as it stands, so it may be a whole expression; without an order or a filter it suits
    // a log of one row.
    db::Value StkLogCol(const QString& column)
    {
        auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select %1 from StkLog").arg(column));
        return rs.EOF_() ? db::Value() : rs[0];
    }
    // A count gives one row even for an empty table, so there is no end-of-rows check.
    std::int64_t StkLogRows()
    {
        auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select count(*) from StkLog"));
        return rs[0].toInt();
    }

    // Holds the over-issue questions in the order asked. Tests clear it between saves to count
    // those of one bill.
    QStringList questions;
};

// Follows one cash bill through the tables it fills, so a change in how keys are given out or
// amounts are posted shows up here first.
TEST_F(SalesSave, FirstCashBillOfAnEmptyYearTakesTheFirstKeysAndPostsTheRoundedNet)
{
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000610' where NewId = 1"));
    SalesBill bill = Bill({Tablets(2, 10.40), Cotton(1, 5)}, true, kDocRetail, salesfx::WalkIn());
    // The blank after the letter is deliberate: the prefix must be stored as typed, as the "r |1"
    // below expects.
    bill.header.docPref = QStringLiteral("r ");
    // The lines come to 2 x 10.40 + 5.00 = 25.80, and the rounding function raises anything below
    // 26 to 26. The vouchers must then carry 26.0 and not 25.8.
    CalBillTot(bill, salesfx::WalkIn(), [](double net) { return net < 26 ? 26 : net; });
    ASSERT_DOUBLE_EQ(bill.footer.rndNet, 26.00);
    auto saved = CheckAndSave(bill, {}, true, salesfx::WalkIn());
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(saved->spId, 1);
    EXPECT_EQ(saved->sf1Id, 1);
    EXPECT_EQ(saved->acctLinkId, 1);
    // Both links are rows of MdlsDefM, so the account link takes key 1 and the stock link key 2,
    // while the other keys come from tables of their own.
    EXPECT_EQ(saved->stkLinkId, 2);
    EXPECT_EQ(saved->file1Id, 1);

    EXPECT_EQ(Col(QStringLiteral("select DocPref || '|' || DocNo || '|' || Act1Id || '|' || Grp1Id || '|' || CNTId || '|' "
                                 "|| Act2Id || '|' || Grp2Id || '|' || File1Id || '|' || UpStk from SP where SPId = 1"))
                  .toString(),
              QStringLiteral("r |1|1|2|31|2|6|1|1"));
    EXPECT_EQ(Col(QStringLiteral("select min(SPDetId) || '|' || count(*) from SPDet where SPId = 1")).toString(),
              QStringLiteral("1|2"));
    // File1 and File2 hold the two sides of the voucher: the same 26.0 on account 1 with effect 1
    // and on account 2 with effect 2.
    EXPECT_EQ(Col(QStringLiteral("select GrpId || '|' || ActId || '|' || ActEffect || '|' || DocAmt || '|' || DocId "
                                 "from File1 where File1Id = 1"))
                  .toString(),
              QStringLiteral("2|1|1|26.0|210"));
    EXPECT_EQ(Col(QStringLiteral("select GrpId || '|' || ActId || '|' || ActEffect || '|' || Amt from File2 where File1Id = 1"))
                  .toString(),
              QStringLiteral("6|2|2|26.0"));
    // The row with EngnId 1 is the account link and the one with EngnId 2 the stock link; both
    // lead to transaction 1.
    EXPECT_EQ(Col(QStringLiteral("select group_concat(MdlDefMId || ':' || EngnId || ':' || EngnFrTrnId || ':' || MdlFrTrnId, ' ') "
                                 "from MdlsDefM"))
                  .toString(),
              QStringLiteral("1:1:1:1 2:2:1:1"));
    // Although the bill is a cash bill, its stock voucher still names the party.
    EXPECT_EQ(Col(QStringLiteral("select PartyId from SF1 where SF1Id = 1")).toInt(), kParty);
    // The batch line moves the batch; the cotton roll has no batch row.
    EXPECT_EQ(Col(QStringLiteral("select count(*) || '|' || sum(BasQty) || '|' || max(SPDetId) from PrdEntDet where SPId = 1 "
                                 "and DocId = 210"))
                  .toString(),
              QStringLiteral("1|2.0|1"));
}

// The header and footer as typed land in the bill's SP row, the sales-tax boxes only while the
// tax is not kept in the products alone.
TEST_F(SalesSave, TheTypedHeaderAndFooterLandInTheirSPColumns)
{
    struct Case {
        const char* name;
        int taxPos;
        QStringList rest;   // STaxRate, STaxVal, TOTRate, TOTVal, FreightType, FreightVal
    };
    // The same figures are typed in both cases. Only the sales-tax rate and value differ in the
    // result: 4.00 and 3.80 are stored in the first case, zeros in the second.
    const Case cases[] = {
        {"tax in the footer", 1, {"4.00", "3.80", "9.00", "8.00", "2", "7.50"}},
        {"tax in the products", 2, {"0.00", "0.00", "9.00", "8.00", "2", "7.50"}},
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SalesOptions o = salesfx::Wholesale(c.taxPos);
        SalesBill bill = Bill({Tablets(2, 10)}, false, kDocWholesale, o);
        // Both bills stay in the same table, so each case gets a number of its own.
        bill.header.docNo = ++no;
        TypeHeaderAndFooter(bill.header, bill.footer);
        // The net of the boxes as typed, none of them computed again.
        bill.footer.chgBox = kChgBoxCount;
        // An empty rounding function is passed here, unlike in the first test.
        CalBillTot(bill, o, {});
        // Goes straight to the save, so the typed values meet none of BillValid's checks.
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, o, BillCheck{});
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        // The typed columns come first and the six tax, total and freight columns after them. This
        // order must match TypedValues() followed by the case's rest.
        auto rs = year().OpenRecordset(QStringLiteral("select ") + kTypedColumns +
                                           QStringLiteral(", STaxRate, STaxVal, TOTRate, TOTVal, FreightType, "
                                                          "FreightVal from SP where SPId = ?"),
                                       {saved->spId});
        QStringList row;
        // Real numbers are brought to two decimals, so 3.8 compares as "3.80"; other types are
        // compared as their own text.
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << (rs[i].type() == db::Value::Type::Real ? QString::number(rs[i].toDouble(), 'f', 2) : rs[i].toString());
        EXPECT_EQ(row, TypedValues() + c.rest);
    }
}

// Two strips sold and one free at 20.00, with ten tablets to a strip, make (2 + 1) x 10 = 30 in
// the first unit at 20 / 10 = 2.00 each. SPDet keeps sold and free apart as 2 and 1, while SF2 and
// PrdEntDet hold the 3 strips together.
TEST_F(SalesSave, LineInTheSecondUnitStoresFirstUnitQuantityAndRate)
{
    SalesLine strip = Tablets(2, 20);
    strip.unitId = kStrip;
    strip.unit = QStringLiteral("STRIP");
    strip.freeQty = 1;
    SalesBill bill = Bill({strip});
    // Brings enough into the batch for the 30 tablets, so that no over-issue question gets in the
    // way.
    AddDocMove(92, QDate(2010, 4, 2), 100);
    auto saved = CheckAndSave(bill);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(Col(QStringLiteral("select BasQty || '|' || BasRate || '|' || Qty || '|' || Qty1 || '|' || Qty4 from SPDet")).toString(),
              QStringLiteral("30.0|2.0|2.0|1.0|20.0"));
    EXPECT_EQ(Col(QStringLiteral("select BasQty || '|' || BasRate || '|' || Qty || '|' || Qty1 from SF2")).toString(),
              QStringLiteral("30.0|2.0|3.0|1.0"));
    EXPECT_EQ(Col(QStringLiteral("select BasQty || '|' || PrdQty from PrdEntDet where DocId = 93")).toString(),
              QStringLiteral("30.0|3.0"));
}

// The option drops the SF1 and SF2 rows but not the batch movement, which is still written with
// zeros where the voucher keys would stand. The stock link row stays too, pointing to 0, and UpStk
// becomes 2 instead of 1.
TEST_F(SalesSave, DontUpdateStockWritesNoStockVoucher)
{
    SalesBill bill = Bill({Tablets(2, 10)});
    bill.header.dontUpdateStock = true;
    auto saved = CheckAndSave(bill);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
    EXPECT_EQ(Col(QStringLiteral("select SF1Id || '|' || SF2Id from PrdEntDet where DocId = 93")).toString(), QStringLiteral("0|0"));
    EXPECT_EQ(Col(QStringLiteral("select EngnFrTrnId || '|' || EngnToTrnId from MdlsDefM where EngnId = 2")).toString(),
              QStringLiteral("0|0"));
    EXPECT_EQ(Col(QStringLiteral("select UpStk from SP")).toString(), QStringLiteral("2"));
}

TEST_F(SalesSave, ResavingABillRewritesItsLinesAndKeepsWhatOthersHold)
{
    // Bill 5's SPId is also the id of an opening-stock row of the batch.
    for (int i = 0; i < 4; ++i)
        AddDocMove(92, QDate(2010, 4, 2), 10);
    // This movement of document 99 carries the same SPId, 5. A save that cleared old movements by
    // SPId alone would remove it, and the expected "99:7.0" would be gone.
    AddMove(batch, 99, 5, QDate(2010, 4, 1), 7);
    SalesBill bill = Bill({Tablets(3, 10)});
    auto first = CheckAndSave(bill);
    ASSERT_TRUE(first) << first.refusal().text.toStdString();
    ASSERT_EQ(first->spId, 5);
    SalesBill edited = Bill({Tablets(4, 10), Cotton(1, 2)});
    // Passing the keys of the first save makes the second one rewrite that bill instead of adding
    // another.
    SalesBillKeys keys = first.value();
    for (SalesLine& l : edited.lines)
        l.savedQty = l.prdId == 1 ? 3 : 0;
    auto again = CheckAndSave(edited, keys);
    ASSERT_TRUE(again) << again.refusal().text.toStdString();
    EXPECT_EQ(again->spId, 5);
    EXPECT_EQ(again->sf1Id, first->sf1Id);
    EXPECT_EQ(again->file1Id, first->file1Id);
    EXPECT_EQ(again->acctLinkId, first->acctLinkId);
    // The counts show that old rows were replaced and not added to: one bill, two lines in each of
    // SPDet and SF2, and still two links.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = 5")), 2);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 2);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_EQ(Col(QStringLiteral("select group_concat(DocId || ':' || BasQty, ' ') from PrdEntDet where SPId = 5")).toString(),
              QStringLiteral("99:7.0 93:4.0"));
    // 4 x 10 + 1 x 2 = 42, in the one voucher whose key was kept.
    EXPECT_DOUBLE_EQ(Col(QStringLiteral("select DocAmt from File1")).toDouble(), 42);
}

TEST_F(SalesSave, NumberTakenMeanwhileIsReplacedByTheNextOfItsSeries)
{
    SalesBill first = Bill({Cotton(1, 5)});
    // " a" and the "A " of the second bill count as one series, so blanks around the prefix and
    // letter case do not matter when looking for a taken number.
    first.header.docPref = QStringLiteral(" a");
    first.header.docNo = 7;
    ASSERT_TRUE(CheckAndSave(first));
    SalesBill second = Bill({Cotton(1, 5)});
    second.header.docPref = QStringLiteral("A ");
    second.header.docNo = 7;
    auto saved = CheckAndSave(second);
    ASSERT_TRUE(saved);
    // The new number is written back into the caller's bill, so the caller can read which number
    // was stored.
    EXPECT_EQ(second.header.docNo, 8);
    // Matching ignores the blank, but the prefix is still stored as it was typed.
    EXPECT_EQ(Col(QStringLiteral("select DocPref || '|' || DocNo from SP where SPId = ?"), {saved->spId}).toString(),
              QStringLiteral("A |8"));
    // Another prefix is another series.
    SalesBill other = Bill({Cotton(1, 5)});
    other.header.docPref = QStringLiteral("B");
    other.header.docNo = 7;
    ASSERT_TRUE(CheckAndSave(other));
    EXPECT_EQ(other.header.docNo, 7);
}

// Each case starts from a good bill and spoils one field, so the box that appears can come from
// that field alone. Text, title and the control to be focused must all match.
TEST_F(SalesSave, HeaderAndLineChecksRefuseWithTheirBoxes)
{
    struct Case {
        const char* name;
        // Applied after the totals are made, so a case can set an amount that its lines would not
        // give.
        std::function<void(SalesBill&)> change;
        const char* text;
        const char* title;
        const char* focus;
    } cases[] = {
        {"party", [](SalesBill& b) { b.header.partyId = 0; }, "Please select the party.", "Validation message", "TxtParty"},
        {"number", [](SalesBill& b) { b.header.docNoEmpty = true; }, "Please enter the document number.", "Validation message", "TxtDocNo"},
        {"godown", [](SalesBill& b) { b.header.gdnId = 0; }, "Please select Godown.", "Message", "CboGdn"},
        {"no line", [](SalesBill& b) { b.lines.clear(); }, "Please select at least one product.", "Validation message", "FG"},
        {"zero", [](SalesBill& b) { b.lines[0].qty = 0; }, "Qty and Free Qty can not be zero.", "Validation Message", "FG"},
        {"total", [](SalesBill& b) { b.lines[0].totAmt = 0; }, "Total Amount can not be zero.", "Validation Message", "FG"},
        {"net", [](SalesBill& b) { b.footer.net = 0; }, "The net value is zero.", "Validation message", "FG"},
        {"due", [](SalesBill& b) { b.header.dueDate = QDate(2010, 4, 9); }, "The due date should be greather than or equal to document date",
         "Validation message", "DTPDueDate"},
    };
    for (const Case& c : cases) {
        SalesBill bill = Bill({Cotton(2, 5)});
        c.change(bill);
        auto refused = CheckAndSave(bill);
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.refusal().text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(refused.refusal().title, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(refused.refusal().focus, QString::fromLatin1(c.focus)) << c.name;
    }
    // Counted once at the end, since none of the refused bills may have left a row.
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

// Two limits apply to a batch. Going above the smaller balance, here 10 at the year end, asks a
// question; going above what the batch holds on the bill's own day refuses the bill whatever the
// answer. Twelve tablets lie between 10 and 15 and are a matter of the answer.
TEST_F(SalesSave, OverIssueIsAskedBeforeTheSaveAndLoggedWithIt)
{
    // Batch B1: 10 opening, 5 bought on 5 April, 5 sold on 20 April: 15 on the bill's day, 10
    // at the year end.
    AddDocMove(92, QDate(2010, 4, 5), 5);
    AddDocMove(93, QDate(2010, 4, 20), 5);
    const QString question = QStringLiteral(
        "Issuing quantity is more than balance quantity\rProduct Name : PARACETAMOL-TAB-500MG\rBalance quantity : 10\r"
        "Issuing quantity : 12\rDo you want to continue");

    SalesBill declined = Bill({Tablets(12, 10)});
    auto no = CheckAndSave(declined, {}, false);
    ASSERT_FALSE(no);
    // After a No the refusal has no text, which sets it apart from the refusals that bring a
    // message of their own.
    EXPECT_TRUE(no.refusal().text.isEmpty());
    EXPECT_EQ(questions, QStringList{question});
    // The filter on prefix A leaves out the sale of 20 April that was set up above under the same
    // document.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and DocPref = 'A'")), 0);
    EXPECT_EQ(StkLogRows(), 0);

    // Starts the list afresh, so the comparison below sees the questions of this save alone.
    questions.clear();
    SalesBill accepted = Bill({Tablets(12, 10)});
    ASSERT_TRUE(CheckAndSave(accepted, {}, true));
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(StkLogRows(), 1);
    // The log takes the bill's date as day-month-year text and keeps both the balance of 10 and
    // the 12 issued. The last field, the user's name, is empty here.
    EXPECT_EQ(StkLogCol(QStringLiteral("StkLogId || '|' || NewId || '|' || CompName || '|' || DocType || '|' || DocPref || '|' "
                                       "|| DocNo || '|' || DocDate || '|' || Party || '|' || BalQty || '|' || IssQty || '|' "
                                       "|| UserName"))
                  .toString(),
              QStringLiteral("1|1|Alpha|SALES|A|1|10-04-2010|D'Souza Traders|10.0|12.0|"));
    // The entry date is the day the log row was written, not the bill's 10 April.
    EXPECT_EQ(StkLogCol(QStringLiteral("EntryDate")).toString(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));

    // More than the batch holds on the bill's day: refused even after Yes, nothing logged.
    questions.clear();
    // The accepted bill left 15 - 12 = 3 on 10 April, so 4 is too many. The year-end balance is
    // exceeded as well, so the question is asked once before the refusal comes.
    SalesBill above = Bill({Tablets(4, 10)});
    auto refused = CheckAndSave(above, {}, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(refused.refusal().text,
              QStringLiteral("Product Quantity on Date 10-Apr-2010 is more than balance quantity. Batch No: B1 Product: "
                             "PARACETAMOL-TAB-500MG Balance Qty: 3 Invoice Qty: 4"));
    EXPECT_EQ(refused.refusal().icon, int(ui::vbCritical));
    // Still the one row of the accepted bill: a Yes alone logs nothing unless the bill is saved.
    EXPECT_EQ(StkLogRows(), 1);
}

// The quantity tested is sold plus free: 0 + 11 = 11 against the 10 in the batch. Testing the sold
// quantity alone would let this line pass without a question.
TEST_F(SalesSave, FreeGoodsAloneAreTestedAgainstTheBatch)
{
    SalesLine free = Tablets(0, 10);
    free.freeQty = 11;
    SalesBill bill = Bill({free, Cotton(1, 5)});
    auto refused = CheckAndSave(bill, {}, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.value(0).contains(QStringLiteral("Issuing quantity : 11")));
}

TEST_F(SalesSave, LineTakingNoMoreThanWhenLoadedIsNotTested)
{
    SalesLine loaded = Tablets(12, 10);
    // Twelve is more than the 10 in the batch, but this line already held 12 when it was loaded,
    // so it takes nothing further and no question may come.
    loaded.savedQty = 12;
    SalesBill bill = Bill({loaded});
    SalesBillKeys keys;
    // The date the bill was loaded with equals its present date.
    keys.billDate = bill.header.docDate;
    lib::Result<BillCheck> check = BillValid(bill, keys, [](const QString&, const QString&) {
        // Being called at all is the failure here; the returned No is there just to complete the
        // function.
        ADD_FAILURE() << "asked";
        return false;
    });
    EXPECT_TRUE(check);
}

TEST_F(SalesSave, BatchNotFoundStopsTheSaveNamingProductAndBatch)
{
    SalesLine l = Tablets(1, 10);
    l.batch = QStringLiteral("ZZ9");
    SalesBill bill = Bill({l});
    // An empty check and a direct call to SaveBill show that the save looks for the batch on its
    // own and does not lean on BillValid.
    BillCheck none;
    auto refused = SaveBill(bill, {}, salesfx::Wholesale(), none);
    ASSERT_FALSE(refused);
    // The reason code is tested as well as the text, so a refusal on other grounds does not pass
    // for this one.
    EXPECT_TRUE(refused.refused(SaveRefused::BatchMissing));
    EXPECT_TRUE(refused.refusal().text.contains(QStringLiteral("ZZ9")));
    EXPECT_TRUE(refused.refusal().text.contains(QStringLiteral("PARACETAMOL-TAB-500MG")));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);

    // A batch-controlled line without an expiry is refused too, even where the product has a
    // batch of that number without one (the batch maker finds such a batch for a receipt).
    const std::int32_t noExpiry = AddBatch(1, QStringLiteral("NE1"), QString());
    // Ten in stock rule out a shortage as the reason for the refusal.
    AddMove(noExpiry, 99, 0, QDate(2010, 4, 1), 10);
    l.batch = QStringLiteral("NE1");
    l.expiry.clear();
    // The line even carries the key of the existing batch, and the blank expiry must still stop
    // it.
    l.prdEntId = noExpiry;
    SalesBill blank = Bill({l});
    refused = SaveBill(blank, {}, salesfx::Wholesale(), none);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refused(SaveRefused::BatchMissing));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

TEST_F(SalesSave, EditedBillDeletedMeanwhileIsRefused)
{
    SalesBill bill = Bill({Cotton(1, 5)});
    auto saved = CheckAndSave(bill);
    ASSERT_TRUE(saved);
    // Takes away the header row alone, as if another user had deleted the bill after it was
    // loaded; its SPDet line stays behind.
    year().Execute(QStringLiteral("delete from SP"));
    auto refused = SaveBill(bill, saved.value(), salesfx::Wholesale(), {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    EXPECT_EQ(refused.refusal().icon, int(ui::vbExclamation));
    // The line left behind is still there once, so the refused save neither rewrote nor added
    // lines.
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = 1")), 1);
}

TEST_F(SalesSave, LineRatesGoIntoTheRateListWithTheBill)
{
    SalesOptions o = salesfx::Wholesale();
    // One option writes the party's own rate and the other the general rate, so one line gives two
    // rows in the rate list.
    o.intPrtyRateUpd = 1;
    o.intGenRateUpd = 1;
    SalesBill bill = Bill({Cotton(1, 7.75)});
    ASSERT_TRUE(CheckAndSave(bill, {}, true, o));
    // The inner select sorts by RateType, which puts the joined text in a fixed order. Type 1 is
    // the general rate under account 0 and type 2 the party's under 31, both dated with the bill's
    // day.
    auto rs = master().OpenRecordset(
        QStringLiteral("select group_concat(RateType || ':' || ActId || ':' || SalRate || ':' || RateDate, ' ') from "
                       "(select * from PrtyWRate order by RateType)"));
    EXPECT_EQ(rs[0].toString(), QStringLiteral("1:0:7.75:2010-04-10 2:31:7.75:2010-04-10"));
}

TEST_F(SalesSave, AFolderThatRefusesWritesShowsTheEnginesTextNamingTheFileNotTheBusyBox)
{
    lib::AppState& s = App::state();
    const std::int64_t before = Count(QStringLiteral("SP"));
    SalesBill bill = Bill({Cotton(1, 5)});
    // Checked while the folder still takes writes, so that the save alone meets the failure.
    lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(check);
    // Starts as an empty refusal because the result must outlive the inner block, where the save
    // is tried.
    lib::Result<SalesBillKeys> refused = lib::Refuse(QString(), QString());
    {
        // A read-only share or a full disk: the year file cannot keep its journal.
        WriteRefusal refusal(folder());
        // Reopened inside the block, so that the connection used by the save was opened while
        // writes are refused.
        s.cnYear.Open(s.strYearPath);
        refused = SaveBill(bill, {}, salesfx::Wholesale(), check.value());
        // Makes sure that a write really was turned away; without it the test could pass on some
        // other refusal.
        EXPECT_GT(refusal.Refused(), 0);
    }
    // Opened again after the refusal has ended, so that the count and the second save below run on
    // a fresh connection.
    s.cnYear.Open(s.strYearPath);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Informative message"));
    EXPECT_TRUE(refused.refusal().text.startsWith(QStringLiteral("(Saving): "))) << refused.refusal().text.toStdString();
    EXPECT_TRUE(refused.refusal().text.contains(QFileInfo(s.strYearPath).fileName())) << refused.refusal().text.toStdString();
    EXPECT_TRUE(refused.refusal().text.endsWith(QStringLiteral("Please save this bill after some time.")));
    // Nothing of the refused bill may remain in the year file.
    EXPECT_EQ(Count(QStringLiteral("SP")), before);
    // Once the folder takes writes again the same bill saves.
    EXPECT_TRUE(SaveBill(bill, {}, salesfx::Wholesale(), check.value()));
}

// The machine's date after the open year: a bill keeps the dates of its own. Its bill, issue,
// removal and L.R. dates are its date, its bill-wise item falls due on its date plus its due
// days, and its voucher has no cheque date. A date after the year is pulled to the year's
// last day (with the box) and the due date keeps its days.
TEST_F(SalesSave, ABillsDatesAreItsOwnNeverTheMachines)
{
    // Set before a bill is made, so that any date taken from the clock would show up as this day.
    sys::SetToday(testsupport::kMachineDay);
    const struct {
        QDate typed, due;
        const char* box;
        const char* stored;   // DocDate|BillDate|IssDate|RemvDate|LRDate|DueDays
        const char* item;     // the bill-wise item's DocDate|DueDate
    } cases[] = {
        {QDate(2010, 6, 22), QDate(2010, 7, 22), nullptr, "2010-06-22|2010-06-22|2010-06-22|2010-06-22|2010-06-22|30",
         "2010-06-22|2010-07-22"},
        {testsupport::kMachineDay, testsupport::kMachineDay.addDays(15),
         "Date is after the selected financial year. 31-03-2011 will be assigned.",
         "2011-03-31|2011-03-31|2011-03-31|2011-03-31|2011-03-31|15", "2011-03-31|2011-04-15"},
    };
    int no = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SalesBill bill = Bill({Cotton(10, 100)});
        bill.header.docNo = ++no;
        bill.header.docDate = c.typed;
        bill.header.dueDate = c.due;
        // The box is expected for the moved date alone; the first bill must pass without one.
        if (c.box)
            boxes.Expect(QString::fromLatin1(c.box));
        lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
        ASSERT_TRUE(check) << check.refusal().text.toStdString();
        SalesBillWise billWise;
        // Built after BillValid, which may have moved the bill's date, so that the key carries the
        // final header.
        billWise.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(bill.header, kParty, 0, bill.footer.rndNet));
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, salesfx::Wholesale(), check.value(), &billWise);
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        EXPECT_EQ(Col(QStringLiteral("select DocDate || '|' || BillDate || '|' || IssDate || '|' || RemvDate || '|' || "
                                     "LRDate || '|' || DueDays from SP where SPId = ?"),
                      {saved->spId})
                      .toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(Col(QStringLiteral("select DocDate || '|' || DueDate from AgA1 where DocId = 93 and DocNo = ?"), {no})
                      .toString(),
                  QString::fromLatin1(c.item));
        // Counts joined rows with both cheque dates null. The result must be 1, so a missing
        // voucher fails as surely as a filled date.
        EXPECT_EQ(Col(QStringLiteral("select count(*) from File1 join File2 using (File1Id) where File1Id = ? and "
                                     "File1.ChqDate is null and File2.ChqDate is null"),
                      {saved->file1Id})
                      .toInt(),
                  1);
    }
    // A last sweep of the year file for the machine's day: an empty list means that no column took
    // its date from the clock, including those not compared above.
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}

// A line whose quantity changed after the totals were made (its amount and the bill's net left
// as they were) is refused by the save in the bill's words, on the wholesale and the retail
// bill alike, and nothing is stored; the same bill with its totals made again is saved.
TEST_F(SalesSave, ABillWhoseTotalIsNotItsLinesIsRefusedAndNothingStored)
{
    // The document number doubles as the bill number, so the two rounds do not meet in one series.
    for (const int docId : {kDocWholesale, kDocRetail}) {
        SCOPED_TRACE(docId);
        const SalesOptions o = salesfx::Wholesale();
        SalesBill bill = Bill({Cotton(2, 14), Cotton(1, 23)}, docId == kDocRetail, docId, o);
        bill.header.docNo = docId;
        // 2 x 14 + 1 x 23 = 51 before the change.
        ASSERT_DOUBLE_EQ(bill.footer.rndNet, 51);
        // Changes the quantity without calling Totals, so the bill still says 51 while its lines
        // now give 14 + 23 = 37.
        bill.lines[0].qty = 1;
        const lib::Result<SalesBillKeys> refused = SaveBill(bill, {}, o, BillCheck{});
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.refused(SaveRefused::TotalsDiffer));
        EXPECT_EQ(refused.refusal().text,
                  QStringLiteral("The total of this bill, 51.00, is not what its lines, charges and discounts come to, "
                                 "37.00. The bill is not saved: check the figures of each line, then save it."));
        EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = %1").arg(docId)), 0);
        // Looks in the account voucher table as well, since a posting without its bill would be
        // just as wrong.
        EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '%1'").arg(docId)), 0);

        // Brings the net down to 37, the amount the voucher must then show.
        Totals(bill, o);
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, o, BillCheck{});
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '%1' and DocAmt = 37").arg(docId)), 1);
    }
}

// A rate the rate list refuses to take (here a trigger of the master file's) refuses the
// whole bill: no row of the bill stays, nor the other rate written before or after it in the
// same save, and rows a bill of the same day stored before keep their rate. Once the list
// takes rates again the same bill saves.
TEST_F(SalesSave, ARateTheRateListRefusesRefusesTheWholeBill)
{
    SalesOptions o = salesfx::Wholesale();
    // With both options on, each save writes two rates, so one can be refused while the other is
    // accepted.
    o.intPrtyRateUpd = 1;
    o.intGenRateUpd = 1;
    const struct {
        const char* name;
        const char* trigger;    // when the rate list refuses a write
        bool earlierBill;       // a bill of the same day stored the rates first (they are overwritten)
        const char* kept;       // the rate list after the refused save
    } cases[] = {
        {"the party's new rate", "before insert on PrtyWRate when new.RateType = '2'", false, ""},
        {"the general new rate", "before insert on PrtyWRate when new.RateType = '1'", false, ""},
        {"the general rate overwritten", "before update on PrtyWRate when new.RateType = '1'", true,
         "1:0:6.5:2010-04-10 2:31:6.5:2010-04-10"},
    };
    // The bill lies in the year file and the rates in the master file, so each round looks at both
    // after the refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends with a successful save, so its bills and rates are cleared before the
        // next one begins.
        year().Execute(QStringLiteral("delete from SP"));
        year().Execute(QStringLiteral("delete from SPDet"));
        master().Execute(QStringLiteral("delete from PrtyWRate"));
        std::int64_t bills = 0;
        if (c.earlierBill) {
            // Its 6.50 rates have the same date as the next bill, so that bill updates these rows
            // instead of inserting new ones, which is what the third trigger waits for.
            SalesBill earlier = Bill({Cotton(1, 6.5)});
            earlier.header.docNo = 90;
            ASSERT_TRUE(CheckAndSave(earlier, {}, true, o));
            // Also the number of SPDet rows expected after the refusal, since a bill here has one
            // line.
            bills = 1;
        }
        // raise(abort) makes SQLite fail the statement that fired the trigger, so the rate list
        // refuses at exactly the write the case names.
        master().Execute(QStringLiteral("create trigger RateRefused ") + QString::fromLatin1(c.trigger) +
                         QStringLiteral(" begin select raise(abort, 'no rates today'); end"));
        SalesBill bill = Bill({Cotton(1, 7.75)});
        bill.header.docNo = 91;
        auto refused = CheckAndSave(bill, {}, true, o);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.refused(SaveRefused::RateList)) << refused.refusal().text.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SP")), bills);
        EXPECT_EQ(Count(QStringLiteral("SPDet")), bills);
        // group_concat gives null when there are no rows; ifnull turns that into the empty text
        // the first two cases expect.
        auto rs = master().OpenRecordset(
            QStringLiteral("select ifnull(group_concat(RateType || ':' || ActId || ':' || SalRate || ':' || RateDate, "
                           "' '), '') from (select * from PrtyWRate order by RateType)"));
        EXPECT_EQ(rs[0].toString(), QString::fromLatin1(c.kept));
        // The reader is finished with before the trigger is dropped from the same file.
        rs.Close();

        master().Execute(QStringLiteral("drop trigger RateRefused"));
        // Uses the very same bill object, so the refused save must have left it in a state that
        // can be saved.
        ASSERT_TRUE(CheckAndSave(bill, {}, true, o));
        EXPECT_EQ(Count(QStringLiteral("SP")), bills + 1);
    }
}
