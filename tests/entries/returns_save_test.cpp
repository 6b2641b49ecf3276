// The save of a sales and a purchase return: the rows each writes through the document
// writer, the sales return's new batch, the purchase return's dated batch balance, the refusal
// without a tax position, and a save that fails anywhere leaving nothing and the keys as they
// were.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "entries/returns/ReturnDelete.h"
#include "entries/returns/ReturnSave.h"
#include "lib/BatchQty.h"
#include "returns_fixture.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"
#include "typed_sp_columns.h"

#include <gtest/gtest.h>

using namespace entries;

class ReturnSaveTest : public ReturnsDb {
protected:
    // Sales return SR/1 on 10 April: new batch B7 expiring 6 months later, 5 STRIP + 1 free at
    // 40.10, 10 % discount, VATE 5 %.
    ReturnDoc SalesReturnSR1()
    {
        SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), 5, 40.10);
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        l.freeQty = 1;
        l.discRate = 10;
        l.taxCode = kTaxVATE;
        l.taxType = QStringLiteral("VATE");
        l.sTaxRate = 5;
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("10/Oct/2010");
        return Return(SalesReturnKind(), QDate(2010, 4, 10), kParty, {l});
    }

    // B3: 50 TAB in on 1 June, 40 more on 1 July, both at 6.00 a tablet.
    std::int32_t StockB3()
    {
        const std::int32_t b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2012"));
        Move(b3, 92, QDate(2010, 6, 1), 50, 6);
        Move(b3, 92, QDate(2010, 7, 1), 40, 6);
        return b3;
    }
    // A purchase return on 10 June to the supplier of qty tablets of B3 at 6.00.
    ReturnDoc PurchaseReturnOf(std::int32_t b3, double qty)
    {
        SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), qty, 6);
        l.batch = QStringLiteral("B3");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.prdEntId = b3;
        l.batchBal = 50;
        l.purRate = 6;
        l.taxCode = kTaxVATE;
        return Return(PurchaseReturnKind(), QDate(2010, 6, 10), kSupplier, {l});
    }

    double Balance(std::int32_t prdEntId)
    {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, prdEntId, QDate(2011, 3, 31), 1, 1, QStringLiteral("Cl")).balance();
    }
    double Sum(const QString& sql)
    {
        return year().OpenRecordset(sql)[0].toDouble();
    }
};

TEST_F(ReturnSaveTest, SalesReturnComputesItsLineAndRoundedNet)
{
    const ReturnDoc d = SalesReturnSR1();
    const SalesLine& l = d.bill.lines[0];
    EXPECT_DOUBLE_EQ(l.amount, 200.50);
    EXPECT_DOUBLE_EQ(l.discVal, 20.05);
    EXPECT_DOUBLE_EQ(l.sTaxVal, 9.02);
    EXPECT_DOUBLE_EQ(l.totAmt, 189.47);
    EXPECT_DOUBLE_EQ(d.bill.footer.rndNet, 189.50);
    EXPECT_DOUBLE_EQ(d.bill.footer.round, 0.03);
    EXPECT_DOUBLE_EQ(PostedNet(d), 189.50);
}

TEST_F(ReturnSaveTest, SalesReturnWritesItsRowsAndCreatesTheReturnedBatch)
{
    ReturnDoc d = SalesReturnSR1();
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    const ReturnKeys& k = keys.value();
    EXPECT_EQ(Row(QStringLiteral("select DocId, DocPref, DocNo, Act1Id, Grp2Id, Act2Id, RoundUp from SP where SPId = ?"),
                  {k.spId}),
              (QStringList{"96", "SR", "1", "31", "6", "2", "0.03"}));
    EXPECT_EQ(Row(QStringLiteral("select Qty, Qty1, BasQty, BasRate from SPDet where SPId = ?"), {k.spId}),
              (QStringList{"5.00", "1.00", "60.00", "4.01"}));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2 where SF1Id = ?"), {k.sf1Id}), QStringList{"6.00"});
    const QStringList b7 = Row(QStringLiteral("select PrdEntId, RgPgNo from PrdEnt where RgEntNo = 'B7'"));
    ASSERT_EQ(b7.size(), 2);
    EXPECT_EQ(b7[1], QStringLiteral("10/Oct/2010"));
    EXPECT_EQ(Row(QStringLiteral("select DocId, BasQty, PrdEntId from PrdEntDet where SPId = ?"), {k.spId}),
              (QStringList{"96", "60.00", b7[0]}));
    EXPECT_EQ(Row(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1 where File1Id = ?"), {k.file1Id}),
              (QStringList{"96", "31", "2", "189.50"}));
    EXPECT_EQ(Row(QStringLiteral("select GrpId, ActId, ActEffect, Amt from File2 where File1Id = ?"), {k.file1Id}),
              (QStringList{"6", "2", "1", "189.50"}));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId = %1").arg(k.spId)), 2);
    // Debits equal credits over the voucher.
    EXPECT_DOUBLE_EQ(Sum(QStringLiteral("select sum(DocAmt) from File1 where ActEffect = '2'")),
                     Sum(QStringLiteral("select sum(Amt) from File2 where ActEffect = '1'")));
    EXPECT_DOUBLE_EQ(Balance(std::int32_t(b7[0].toInt())), 60);
    EXPECT_FALSE(k.newBill);
    EXPECT_EQ(App::state().dtWorkDate, QDate(2010, 4, 10));
}

// The header and footer as typed land in the return's SP row: the sales-tax boxes only with the
// tax in the footer, the freight on the purchase return only.
TEST_F(ReturnSaveTest, TheTypedHeaderAndFooterLandInTheirSPColumns)
{
    const std::int32_t b3 = StockB3();
    struct Case {
        const char* name;
        bool purchase;
        int taxPos;
        QStringList rest;   // STaxRate, STaxVal, TOTRate, TOTVal, FreightType, FreightVal
    };
    const Case cases[] = {
        {"sales return, tax in the lines", false, 2, {"0.00", "0.00", "9.00", "8.00", "", "0.00"}},
        {"purchase return, tax in the footer", true, 1, {"4.00", "3.80", "9.00", "8.00", "2", "7.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnDoc d = c.purchase ? PurchaseReturnOf(b3, 5) : SalesReturnSR1();
        options.iTaxPos = c.taxPos;
        TypeHeaderAndFooter(d.bill.header, d.bill.footer);
        // The net of the boxes as typed, none of them computed again.
        d.bill.footer.chgBox = kChgBoxCount;
        ReturnTotals(d, options);
        const lib::Result<ReturnKeys> saved = SaveReturn(d, {}, options);
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        EXPECT_EQ(Row(QStringLiteral("select ") + kTypedColumns +
                          QStringLiteral(", STaxRate, STaxVal, TOTRate, TOTVal, FreightType, FreightVal from SP "
                                         "where SPId = ?"),
                      {saved->spId}),
                  TypedValues() + c.rest);
    }
}

TEST_F(ReturnSaveTest, PurchaseReturnPostsTheSupplierAndTakesItsBatch)
{
    const std::int32_t b3 = StockB3();
    ReturnDoc d = PurchaseReturnOf(b3, 20);
    EXPECT_DOUBLE_EQ(PostedNet(d), 120.00);
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    const ReturnKeys& k = keys.value();
    EXPECT_EQ(Row(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1 where File1Id = ?"), {k.file1Id}),
              (QStringList{"97", "41", "1", "120.00"}));
    EXPECT_EQ(Row(QStringLiteral("select GrpId, ActId, ActEffect, Amt from File2 where File1Id = ?"), {k.file1Id}),
              (QStringList{"7", "3", "2", "120.00"}));
    EXPECT_EQ(Row(QStringLiteral("select DocId, BasQty, PrdEntId from PrdEntDet where SPId = ?"), {k.spId}),
              (QStringList{"97", "20.00", QString::number(b3)}));
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B3'")), 1);   // never added
}

// The batch gives at most its smallest closing balance on the return's date and on every later
// day it goes out: a receipt after the date does not count, the return's own rows do not either.
TEST_F(ReturnSaveTest, PurchaseReturnTakesNoMoreThanTheBatchHadOnItsDate)
{
    const std::int32_t b3 = StockB3();
    struct Case {
        const char* name;
        double qty;
        bool saved;
    };
    const Case cases[] = {{"all it had", 50, true}, {"what came later", 60, false}, {"a tablet over", 51, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnDoc d = PurchaseReturnOf(b3, c.qty);
        int line = -1;
        const auto refused = ReturnBalanceRefusal(year(), d, 0, &line);
        EXPECT_EQ(!refused, c.saved);
        const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
        EXPECT_EQ(bool(keys), c.saved);
        if (!c.saved) {
            EXPECT_EQ(line, 0);
            EXPECT_EQ(keys.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
            EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 0);
        } else {
            // Saved, the same return may be saved again with its quantity: its own rows are left out.
            ReturnDoc again = PurchaseReturnOf(b3, c.qty);
            EXPECT_FALSE(ReturnBalanceRefusal(year(), again, keys.value().spId));
            EXPECT_TRUE(ReturnBalanceRefusal(year(), again, 0));
            EXPECT_TRUE(SaveReturn(again, keys.value(), options));
            ASSERT_TRUE(DeleteReturn(again, keys.value()));
        }
    }
    // A later issue bounds it too: 45 sold on 20 June leaves 5 of the 50 before July's receipt.
    Move(b3, 93, QDate(2010, 6, 20), 45);
    ReturnDoc six = PurchaseReturnOf(b3, 6);
    EXPECT_TRUE(ReturnBalanceRefusal(year(), six, 0));
    ReturnDoc five = PurchaseReturnOf(b3, 5);
    EXPECT_FALSE(ReturnBalanceRefusal(year(), five, 0));
}

TEST_F(ReturnSaveTest, PurchaseReturnQuantityAboveThePickedBalanceIsRefusedAtOnce)
{
    const std::int32_t b3 = StockB3();
    const ReturnDoc d = PurchaseReturnOf(b3, 20);
    const auto over = ReturnQtyRefusal(d, d.bill.lines[0], 60);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->text, QStringLiteral("This is more than balance quantity!"));
    EXPECT_EQ(over->title, QStringLiteral("Validation message"));
    EXPECT_FALSE(ReturnQtyRefusal(d, d.bill.lines[0], 20));
    // 6 STRIP are 60 tablets.
    SalesLine strips = d.bill.lines[0];
    strips.unitId = kStrip;
    EXPECT_TRUE(ReturnQtyRefusal(d, strips, 6));
    EXPECT_FALSE(ReturnQtyRefusal(d, strips, 5));
}

TEST_F(ReturnSaveTest, PurchaseReturnOfABatchNotInTheListIsRefused)
{
    const std::int32_t b3 = StockB3();
    ReturnDoc d = PurchaseReturnOf(b3, 10);
    d.bill.lines[0].batch = QStringLiteral("B9");
    d.bill.lines[0].prdEntId = 0;
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_FALSE(keys);
    EXPECT_TRUE(keys.refusal().is(ReturnRefused::BatchMissing));
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B9'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 0);
}

TEST_F(ReturnSaveTest, WithoutATaxPositionNothingIsSaved)
{
    ReturnDoc d = SalesReturnSR1();
    options.iTaxPos = 0;
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_FALSE(keys);
    EXPECT_EQ(keys.refusal().text,
              QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                             "'Utilities\\Entry Form Settings' and select 'Discount options'"));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

// A File2 insert failing (a trigger reading a dropped table): the "(Saving): " box, no row of
// the return, the lines kept; with the trigger dropped one save stores the return once.
TEST_F(ReturnSaveTest, AFailedInsertLeavesNoRowAndTheRetryStoresItOnce)
{
    year().Execute(QStringLiteral("create table Gone (x)"));
    year().Execute(QStringLiteral("create trigger File2Check after insert on File2 begin select x from Gone; end"));
    year().Execute(QStringLiteral("drop table Gone"));
    ReturnDoc d = SalesReturnSR1();
    const ReturnKeys before;
    const lib::Result<ReturnKeys> failed = SaveReturn(d, before, options);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.refusal().text.startsWith(QStringLiteral("(Saving): "))) << failed.refusal().text.toStdString();
    EXPECT_EQ(failed.refusal().title, QStringLiteral("Informative message"));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table), QStringLiteral("1 = 1")),
                  QLatin1String(table) == QLatin1String("PrdEntDet") ? 1 : 0)
            << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B7'")), 0);
    EXPECT_EQ(d.bill.lines.size(), 1u);
    EXPECT_EQ(d.bill.header.docNo, 1);

    year().Execute(QStringLiteral("drop trigger File2Check"));
    const lib::Result<ReturnKeys> saved = SaveReturn(d, before, options);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B7'")), 1);
}

TEST_F(ReturnSaveTest, AFailureAtAnyStatementLeavesTheFileAsItWas)
{
    const std::int32_t b3 = StockB3();
    const QString before = testsupport::FileContents(App::state().strYearPath);
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        ReturnDoc d = PurchaseReturnOf(b3, 20);
        testsupport::StatementProbe probe;
        probe.failAt = k;
        probe.Install(year().handle());
        const lib::Result<ReturnKeys> r = SaveReturn(d, {}, options);
        testsupport::StatementProbe::Remove(year().handle());
        if (!probe.fired) {
            ASSERT_TRUE(r);
            break;
        }
        ASSERT_FALSE(r);
        EXPECT_FALSE(year().InTransaction());
        EXPECT_EQ(testsupport::FileContents(App::state().strYearPath), before);
    }
    EXPECT_GT(k, 10);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 1);
}

// The machine's date after the open year: a sales return keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(ReturnSaveTest, ASalesReturnStoresNoDateOfTheMachine)
{
    sys::SetToday(testsupport::kMachineDay);
    ReturnDoc d = SalesReturnSR1();
    const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}

// A sales return typed with a batch number the product has and no expiry returns the strips to
// that batch, the line naming its expiry, at the batch's own rates where the line gives none;
// another expiry typed is another batch.
TEST_F(ReturnSaveTest, AReturnedBatchNumberTheProductHasIsThatBatch)
{
    const std::int32_t b3 = AddBatch(1, QStringLiteral("B3"), QStringLiteral("31/Dec/2012"));
    const std::int64_t bought = Move(b3, 92, QDate(2010, 4, 1), 10, 6);
    year().Execute(QStringLiteral("update PrdEntDet set Rate1 = 12, Rate2 = 13, MRPRate = 15, UnitId = ? where SPId = ?"),
                   {kStrip, bought});
    const struct {
        const char* batch;
        const char* expiry;
        bool same;        // the strips go back to B3
        const char* kept; // the line's expiry as saved
    } cases[] = {
        {"B3", "", true, "31/Dec/2012"},
        {" b3 ", "", true, "31/Dec/2012"},
        {"B3", "31/Dec/2012", true, "31/Dec/2012"},
        {"B3", "30/Jun/2013", false, "30/Jun/2013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + "|" + c.expiry);
        ReturnDoc d = SalesReturnSR1();
        d.bill.lines[0].batch = QString::fromLatin1(c.batch);
        d.bill.lines[0].expiry = QString::fromLatin1(c.expiry);
        d.bill.lines[0].mrp = d.bill.lines[0].batchRate = d.bill.lines[0].retlRate = 0;
        const lib::Result<ReturnKeys> keys = SaveReturn(d, {}, options);
        ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
        const QStringList moved =
            Row(QStringLiteral("select e.PrdEntId, e.RgPgNo, t.RgPgNo, m.MRPRate || '/' || m.Rate1 || '/' || m.Rate2 "
                               "from PrdEntDet m join PrdEnt e on e.PrdEntId = m.PrdEntId join SPDet t on t.SPDetId = "
                               "m.SPDetId where m.SPId = ?"),
                {keys.value().spId});
        ASSERT_EQ(moved.size(), 4);
        EXPECT_EQ(moved[0].toInt() == b3, c.same);
        EXPECT_EQ(moved[1], QLatin1String(c.kept));
        EXPECT_EQ(moved[2], QLatin1String(c.kept));
        EXPECT_EQ(moved[3], c.same ? QStringLiteral("15.0/12.0/13.0") : QStringLiteral("0.0/0.0/0.0"));
    }
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("Trim(Upper(RgEntNo)) = 'B3'")), 2)
        << "B3 and the batch of the other expiry";
    EXPECT_DOUBLE_EQ(Balance(b3), 190) << "bought 10, three returns of 60 tablets";
}
