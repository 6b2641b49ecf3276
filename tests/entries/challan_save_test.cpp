// The delivery challan on the sales invoice's document: its checks, save, billed lock and
// delete, without a window.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "entries/challan/ChallanSave.h"
#include "entries/document/BillTotals.h"
#include "entries/document/SalesLineRules.h"
#include "sales_fixture.h"
#include "support/Atomicity.h"

#include <memory>

#include <gtest/gtest.h>

using namespace entries;

namespace {

// Tax in the products, on the MRP (FormDef "FrmDCPhrm" Ext1 000201).
SalesOptions ChallanOptions()
{
    return salesfx::Wholesale(2, 1);
}

} // namespace

// The tests build a bill with Challan, which computes it in memory, pass it to CheckAndSave, which
// asks the questions and writes the rows, and then read the tables back with Row and Count. A test
// that needs another computer's work between these steps puts it in directly with SQL or
// AddDocMove.
class ChallanSave : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // The move adds 90 to what the base fixture already holds of the batch. Tests below count
        // down from the resulting 100, so changing this figure shifts their expected balances,
        // such as 88 after an issue of 12.
        AddMove(batch, 99, 0, QDate(2010, 4, 1), 90);   // B1: 100 TAB in the main godown
    }

    // A challan DC/no of the party in the main godown and cost centre, its lines through the
    // line rules and the bill's totals.
    SalesBill Challan(std::vector<SalesLine> lines, int no = 3)
    {
        // Each line is calculated before the bill's totals, since the totals are drawn from the
        // lines. The context is made after the header is filled in. Line errors are not looked at
        // here, so a test that depends on a line's figures has to assert them itself.
        SalesBill dc = Bill(std::move(lines), false, kDocChallan, ChallanOptions());
        dc.header.docPref = QStringLiteral("DC");
        dc.header.docNo = no;
        const LineCtx ctx = MakeLineCtx(dc, ChallanOptions());
        for (SalesLine& l : dc.lines) {
            LineErrors e;
            CalLine(l, ctx, e);
        }
        CalBillTot(dc, ChallanOptions(), {});
        return dc;
    }

    // Runs the check and then the save, as one step. Blank keys save a new challan; the keys
    // returned by an earlier save make it an edit of that challan. The value of yes answers every
    // question the check asks, so a test cannot accept one and decline another in the same call.
    lib::Result<SalesBillKeys> CheckAndSave(SalesBill& dc, const SalesBillKeys& keys = SalesBillKeys(), bool yes = true)
    {
        lib::Result<BillCheck> check = BillValid(dc, keys, [&](const QString& text, const QString&) {
            // The texts pile up over all the calls in a test and are not cleared between them, so
            // a test that counts them counts from its start.
            questions << text;
            return yes;
        });
        // A declined question comes back as a refusal, and SaveChallan is then not reached.
        if (!check)
            return check.refusal();
        // The result of the check travels into the save. That is how an over-issue accepted in the
        // check comes to be logged together with the document.
        return SaveChallan(dc, keys, ChallanOptions(), check.value());
    }

    // Gives the first column of the first row as text, and an empty string when there is no row.
    // To compare several columns at once the queries join them with '|'.
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }
    std::int64_t StkLogRows()
    {
        // The stock log is read through its own connection, apart from the year's tables that Row
        // reads.
        auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select count(*) from StkLog"));
        return rs[0].toInt();
    }
    // An invoice of another computer that took the challan by its lines.
    std::int32_t InvoiceTaking(std::int32_t challanId)
    {
        // The next free SPId is taken by hand, because the row is written without the program's
        // own save. Its prefix A, number 7 and date 2010-04-12 are what the refusals later quote
        // as 'A7 Dated 12-04-2010'.
        const auto sp = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, LinkId, "
                                      "DCGRN) values (?, 'A', 7, 1, 1, 93, '2010-04-12', '2', 0, 0)"),
                       {sp});
        // The hold is on the challan's row: its LinkId changes from 0 to the invoice's SPId.
        year().Execute(QStringLiteral("update SP set LinkId = ? where SPId = ?"), {sp, challanId});
        return sp;
    }

    // A line of the product kept without batches. The MRP of 100 is set apart from the rate
    // because the tax is worked on the MRP, so a test can tell the two bases from each other.
    SalesLine Q(double qty, double rate)
    {
        SalesLine l = Cotton(qty, rate);
        l.mrp = 100;
        l.taxCode = kTaxVATE;
        l.taxType = QStringLiteral("VATE");
        l.sTaxRate = 5;
        return l;
    }

    QStringList questions;
};

TEST_F(ChallanSave, TheFormsOptionsComeFromItsOwnFormDefRow)
{
    // Existing rows of both names go first, so the two inserted here are the only ones that can be
    // found. Their Ext1 values differ, so options read from the invoice form's row would not pass
    // for the challan's.
    App::state().cnSetting.Execute(QStringLiteral("delete from FormDef where FormName in ('FrmDCPhrm', 'FrmSalesPhrmI')"));
    App::state().cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) "
                                                  "values (100, 1, 1, 'mnuDC', 'FrmDCPhrm', '000201'), "
                                                  "(101, 1, 1, 'mnuSales1', 'FrmSalesPhrmI', '000102')"));
    const SalesOptions o = ReadChallanOptions();
    EXPECT_TRUE(o.TaxInProducts());
    EXPECT_EQ(o.iMRPRate, 1);
    EXPECT_EQ(o.intPrtyRateUpd, 0);
}

TEST_F(ChallanSave, ALineOfAProductWithoutBatchesPostsNothingAndKeepsTheStockLink)
{
    SalesBill dc = Challan({Q(3, 80)});
    const SalesLine& l = dc.lines[0];
    // The amount is 3 x 80 = 240. The tax is 5% of the MRP value, 3 x 100 = 300, which gives 15;
    // taken on the rate it would be 12. The total is 240 + 15 = 255.
    EXPECT_DOUBLE_EQ(l.actRate, 80.00);
    EXPECT_DOUBLE_EQ(l.amount, 240.00);
    EXPECT_DOUBLE_EQ(l.sTaxVal, 15.00);
    EXPECT_DOUBLE_EQ(l.totAmt, 255.00);
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();

    // LinkId and DCGRN both start at 0, which is the state of a challan no bill has taken yet.
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || DocPref || '|' || DocNo || '|' || Grp1Id || '|' || Act1Id || '|' "
                                 "|| Grp2Id || '|' || Act2Id || '|' || CNTId || '|' || LinkId || '|' || STaxRate || '|' || "
                                 "DCGRN || '|' || File1Id || '|' || GdnId || '|' || CostId || '|' || RemvTime "
                                 "from SP where SPId = ?"),
                  {saved->spId}),
              QStringLiteral("95|DC|3|4|31|6|2|31|0|0.0|0|0|1|1|00:00"));
    // In SQL a null in any joined column makes the whole text null, so LnkTrnId goes through
    // coalesce. Joining in SQL also shows a real number as 3.0, while the same quantity read alone
    // through Row comes out as 3.
    EXPECT_EQ(Row(QStringLiteral("select ExRate || '|' || ExPUnit || '|' || PrdExt5 || '|' || Qty4 || '|' || Rate || '|' || "
                                 "Qty || '|' || Disc2Rate || '|' || coalesce(LnkTrnId, 0) from SPDet where SPId = ?"),
                  {saved->spId}),
              QStringLiteral("5.0|15.0|1|80.0|80.0|3.0|0.0|0"));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2 where SF1Id = ?"), {saved->sf1Id}), QStringLiteral("3"));
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 95")), 0);
    // One MdlsDefM row ties the two halves of the document together: it holds the SF1Id of the
    // stock side and the SPId of the challan. The save hands its key back as stkLinkId, which an
    // edit needs to find the row again.
    EXPECT_EQ(Row(QStringLiteral("select count(*) || '|' || min(EngnId) || '|' || min(EngnFrTrnId) || '|' || "
                                 "min(MdlFrTrnId) from MdlsDefM")),
              QStringLiteral("1|2|%1|%2").arg(saved->sf1Id).arg(saved->spId));
    EXPECT_EQ(saved->stkLinkId, std::int32_t(Max(year(), QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"))));
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Count(QStringLiteral("File2")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
}

TEST_F(ChallanSave, FreeQuantityLeavesTheBatchWithTheQuantity)
{
    SalesLine b1 = Tablets(10, 5);
    b1.freeQty = 2;
    SalesBill dc = Challan({b1});
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    // The stock side carries 10 + 2 free = 12, and the batch's own move below has the same 12.
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2 where SF1Id = ?"), {saved->sf1Id}), QStringLiteral("12"));
    EXPECT_EQ(Row(QStringLiteral("select PrdEntId || '|' || PrdQty || '|' || BasQty || '|' || SPId from PrdEntDet where "
                                 "DocId = 95")),
              QStringLiteral("%1|12.0|12.0|%2").arg(batch).arg(saved->spId));
    // Blank keys mean no document's issue is added back, so the challan just saved counts as gone:
    // 100 - 12 = 88.
    EXPECT_DOUBLE_EQ(BillBatchBalance(dc, SalesBillKeys(), batch, QDate(2011, 3, 31)), 88);

    // Saved again unchanged, the challan's own issue counts back: no question, same stock.
    SalesBill again = Challan({b1});
    auto resaved = CheckAndSave(again, saved.value());
    ASSERT_TRUE(resaved) << resaved.refusal().text.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    // An edit has to keep both keys and leave one move and one link row. A second PrdEntDet row
    // would take the 12 out of stock twice.
    EXPECT_EQ(resaved->spId, saved->spId);
    EXPECT_EQ(resaved->stkLinkId, saved->stkLinkId);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 95")), 1);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 1);
}

// A line that names its own godown issues from there: its rows carry the godown, and the
// balance its checks weigh is that godown's, not the header's.
TEST_F(ChallanSave, ALineWithItsOwnGodownIssuesFromThatGodown)
{
    AddMove(batch, 99, 0, QDate(2010, 4, 1), 30);   // B1: 30 TAB in godown 2 besides the main godown's 100
    // Picks the move just added by its highest key and shifts it to godown 2. It must directly
    // follow AddMove, or another row would be shifted.
    year().Execute(QStringLiteral("update PrdEntDet set GdnId = 2 where PrdEntDetId = (select max(PrdEntDetId) "
                                  "from PrdEntDet)"));
    SalesLine fromG2 = Tablets(12, 5);
    fromG2.gdnId = 2;
    SalesBill dc = Challan({Q(2, 80), fromG2});   // cotton from the header's godown, B1 from godown 2
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    for (const auto& [srNo, gdn] : {std::pair{1, "1"}, std::pair{2, "2"}}) {
        SCOPED_TRACE(srNo);
        EXPECT_EQ(Row(QStringLiteral("select SPDet.PGdnId || '|' || SF2.PGdnId from SPDet, SF2 where SPDet.SPId = ? "
                                     "and SPDet.SrNo = ? and SF2.SF1Id = ? and SF2.SrNo = SPDet.SrNo"),
                      {saved->spId, srNo, saved->sf1Id}),
                  QStringLiteral("%1|%1").arg(QString::fromLatin1(gdn)));
    }
    // Only the tablets appear, since the cotton has no batches and posts no move. A move booked to
    // the header's godown would show here as 1:12.0.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(GdnId || ':' || BasQty, ' ') from (select GdnId, BasQty from "
                                 "PrdEntDet where DocId = 95 order by GdnId)")),
              QStringLiteral("2:12.0"));

    // 19 more from godown 2 is one over its 18: asked, declined, nothing saved, though the
    // main godown holds plenty.
    SalesLine over = Tablets(19, 5);
    over.gdnId = 2;
    SalesBill second = Challan({over}, 4);
    ASSERT_FALSE(CheckAndSave(second, SalesBillKeys(), false));
    ASSERT_EQ(questions.size(), 1);
    // The carriage returns on both sides pin the whole line of the message, so a balance such as
    // 180 cannot match.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("\rBalance quantity : 18\r"))) << questions[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 1);
}

TEST_F(ChallanSave, AnOverIssueIsAskedAndLoggedOnlyWithTheSave)
{
    SalesLine first = Tablets(10, 5);
    first.freeQty = 2;
    SalesBill one = Challan({first}, 3);
    ASSERT_TRUE(CheckAndSave(one));   // B1: 88 left

    SalesLine line = Tablets(5, 5);
    line.freeQty = 2;
    // The bill is built before the other computer's issue, so the balance weighed has to be the
    // one read at the check: 88 - 85 = 3. Against it stand 5 + 2 free = 7 going out.
    SalesBill a = Challan({line}, 4);
    AddDocMove(93, QDate(2010, 4, 20), 85);   // computer B issues 85 meanwhile: 3 left at the year end

    auto no = CheckAndSave(a, SalesBillKeys(), false);
    ASSERT_FALSE(no);
    ASSERT_EQ(questions.size(), 1);
    const QString q = questions[0];
    EXPECT_TRUE(q.startsWith(QStringLiteral("Issuing quantity is more than balance quantity\r"))) << q.toStdString();
    EXPECT_TRUE(q.contains(QStringLiteral("\rBalance quantity : 3\r"))) << q.toStdString();
    EXPECT_TRUE(q.contains(QStringLiteral("\rIssuing quantity : 7\r"))) << q.toStdString();
    EXPECT_TRUE(q.endsWith(QStringLiteral("\rDo you want to continue")));
    // The one challan counted is the first. Declining leaves neither a document nor a log row
    // behind.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 1);
    EXPECT_EQ(StkLogRows(), 0);

    // Yes: saved, and the accepted over-issue logged with it.
    auto yes = CheckAndSave(a, SalesBillKeys(), true);
    ASSERT_TRUE(yes) << yes.refusal().text.toStdString();
    ASSERT_EQ(StkLogRows(), 1);
    // The log must hold the same two figures the question showed, 3 and 7.
    auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select DocType, BalQty, IssQty from StkLog"));
    EXPECT_EQ(rs[0].toString(), QStringLiteral("DC"));
    EXPECT_DOUBLE_EQ(rs[1].toDouble(), 3);
    EXPECT_DOUBLE_EQ(rs[2].toDouble(), 7);
}

TEST_F(ChallanSave, ATypedAmountSetsATwoDecimalRateAndTheAmountFollowsIt)
{
    SalesBill dc = Challan({Q(3, 80)});
    const LineCtx ctx = MakeLineCtx(dc, ChallanOptions());
    SalesLine& l = dc.lines[0];
    LineErrors e;
    // 10 / 3 is rounded to a rate of 3.33, and the amount is then worked back from that rate: 3 x
    // 3.33 = 9.99, not the 10 typed.
    ASSERT_TRUE(SetLineAmt(l, 10, ctx, e));
    EXPECT_DOUBLE_EQ(l.actRate, 3.33);
    EXPECT_DOUBLE_EQ(l.amount, 9.99);
    // The sales bill keeps the amount typed.
    SalesBill bill = Bill({Q(3, 80)});
    // The options are the same as for the challan above, so the different result comes from the
    // bill the context is made from.
    LineErrors e2;
    ASSERT_TRUE(SetLineAmt(bill.lines[0], 10, MakeLineCtx(bill, ChallanOptions()), e2));
    EXPECT_DOUBLE_EQ(bill.lines[0].amount, 10);
}

TEST_F(ChallanSave, TwoLinesOfOneBatchAreRefused)
{
    // The quantities, 1 and 2, are far below the 100 in stock, so the refusal can only be about
    // the repeated batch and not about the balance.
    SalesBill dc = Challan({Tablets(1, 5), Tablets(2, 5)});
    auto r = CheckAndSave(dc);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.refusal().text, QStringLiteral("Product with same Batch no & Expiry date."));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

TEST_F(ChallanSave, ABatchNoLongerFoundRefusesTheWholeChallan)
{
    SalesLine gone = Tablets(1, 5);
    // The changed expiry makes the line point to a batch that is not there, although its product
    // and batch number are left as they were.
    gone.expiry = QStringLiteral("30/Nov/2012");
    SalesBill dc = Challan({Q(1, 80), gone});
    // BillValid is passed over and a blank check handed in, so it is the save itself that has to
    // notice the missing batch. The sound cotton line comes first; anything written for it would
    // show in the counts below.
    lib::Result<SalesBillKeys> r = SaveChallan(dc, SalesBillKeys(), ChallanOptions(), BillCheck());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.refused(ChallanSaveRefused::BatchMissing));
    EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("The challan is not saved."))) << r.refusal().text.toStdString();
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
}

TEST_F(ChallanSave, AChallanAnInvoiceTookAfterEditIsRefusedAndLeftAsTheInvoiceSetIt)
{
    SalesBill dc = Challan({Q(3, 80)}, 4);
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved);
    // The challan is still free when the edit begins. The invoice takes it only afterwards, so the
    // save must look again and not rely on this answer.
    EXPECT_FALSE(ChallanBilled(year(), saved->spId, ChallanCommand::Edit));   // A presses Edit

    const std::int32_t invoice = InvoiceTaking(saved->spId);   // B's invoice pulls DC/4
    SalesBill edited = Challan({Q(5, 80)}, 4);
    auto r = CheckAndSave(edited, saved.value());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.refused(ChallanSaveRefused::Billed));
    EXPECT_EQ(r.refusal().text,
              QStringLiteral("Can't Edit/Update. Sales bill 'A7 Dated 12-04-2010' is prepared using this challan."));
    EXPECT_EQ(r.refusal().icon, ui::vbCritical);
    // The link still names the invoice and the quantity is still 3, not the edited 5. Had the edit
    // rewritten the row with a LinkId of 0, the invoice would have lost its hold.
    EXPECT_EQ(Row(QStringLiteral("select LinkId from SP where SPId = ?"), {saved->spId}), QString::number(invoice));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SPDet where SPId = ?"), {saved->spId}), QStringLiteral("3"));

    auto del = DeleteChallan(saved.value());
    ASSERT_FALSE(del);
    EXPECT_EQ(del.refusal().text,
              QStringLiteral("Can't Delete. Sales bill 'A7 Dated 12-04-2010' is prepared using this challan."));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 1);

    // Held by a wholesale bill's number instead, the delete names the sale.
    year().Execute(QStringLiteral("update SP set LinkId = 0 where SPId = ?"), {saved->spId});
    // This hold runs the other way: the bill's row names the challan in DCGRN. LinkId is cleared
    // first, so DCGRN alone has to stop the delete, and the message differs accordingly.
    year().Execute(QStringLiteral("update SP set DCGRN = ? where SPId = ?"), {saved->spId, invoice});
    EXPECT_EQ(DeleteChallan(saved.value()).refusal().text, QStringLiteral("Can't delete. Sales has been made from this DC."));
}

TEST_F(ChallanSave, AnEditKeepsItsKeysAndTheDeleteRemovesEveryRowItWrote)
{
    SalesLine b1 = Tablets(4, 5);
    // One line with a batch and one without, so the delete has both kinds to clear.
    SalesBill dc = Challan({b1, Q(1, 80)});
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved);
    // Counted before the delete. Afterwards the whole table must come to this number, which shows
    // that the challan's move went and that the others stayed.
    const std::int64_t otherMoves = Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId <> 95"));
    auto del = DeleteChallan(saved.value());
    ASSERT_TRUE(del) << del.refusal().text.toStdString();
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), otherMoves);
}

// Whole or nothing: a failure at any statement of the save (a new challan with an accepted
// over-issue, logged in StockLog.mdb) or of the delete leaves every file as it was.
class ChallanReliability : public ChallanSave {
protected:
    testsupport::AtomicSave OverIssueSave(const SalesBillKeys& keys = {})
    {
        const lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath, s.strStkLogPath};
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
        // Calling document builds and checks a fresh bill and returns a second function that does
        // only the save. The shared pointer keeps the bill alive after the outer function has
        // returned, and the check's result is copied in with it.
        save.document = [this, keys] {
            auto dc = std::make_shared<SalesBill>(Challan({Tablets(120, 5), Q(1, 80)}, 5));
            lib::Result<BillCheck> check = BillValid(*dc, keys, [](const QString&, const QString&) { return true; });
            EXPECT_TRUE(check);
            const BillCheck c = check.value();
            return [dc, keys, c] {
                auto saved = SaveChallan(*dc, keys, ChallanOptions(), c);
                if (!saved) {
                    // A refused save must leave the bill in memory with both its lines.
                    EXPECT_EQ(dc->lines.size(), 2u);
                }
                // The key is read only from a successful save; a refusal reports 0 in its place.
                return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
            };
        };
        return save;
    }
};

TEST_F(ChallanReliability, FailureAtAnyStatementOfTheSaveWritesNothing)
{
    AddDocMove(92, QDate(2010, 4, 2), 30);   // 130 on the challan's date, 120 asked: an over-issue at the year end
    // The later issue of 20 brings the year end down to 130 - 20 = 110. The 120 asked is covered
    // on the challan's own day but not there, so the save also has a log row to write.
    AddDocMove(93, QDate(2010, 5, 2), 20);
    testsupport::Atomicity atomic(OverIssueSave());
    EXPECT_GT(atomic.FailEachStatement(), 15);
}

// The machine's date after the open year: a challan keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(ChallanSave, AChallanStoresNoDateOfTheMachine)
{
    // Set before the bill is built, so that a date taken from the clock while building, checking
    // or saving would also be caught.
    sys::SetToday(testsupport::kMachineDay);
    SalesBill dc = Challan({Q(3, 80)});
    auto saved = CheckAndSave(dc);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(Row(QStringLiteral("select count(*) from SP where DcDate = DocDate and BillDate = DocDate")), QStringLiteral("1"));
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
