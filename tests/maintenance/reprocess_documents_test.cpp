// The rebuild of saved sales invoices and purchases: their stock voucher, accounting voucher,
// posting links and bill-wise rows written again by their own saves' code.

#include "reprocess_fixture.h"

#include "lib/AppState.h"
#include "maintenance/UpdateDatabase.h"
#include "schema/Schema.h"

namespace {

using maintenance::ReprocDocuments;

class ReprocessDocuments : public ReprocessTest {};

// Everything the save wrote is spoiled (voucher amount, its line, its stock voucher, a second
// stock link): the rebuild writes it as the save does, from SP and SPDet.
TEST_F(ReprocessDocuments, SalesBillGetsItsVouchersLinksAndBillWiseRowsAgain)
{
    Advance(50);
    const std::int32_t sp = SaveCityBill();
    ASSERT_GT(sp, 0);
    const QString saved = Postings();
    year().Execute(QStringLiteral("update File1 set DocAmt = 999 where DocId = '93'"));
    year().Execute(QStringLiteral("delete from File2"));
    year().Execute(QStringLiteral("delete from SF2"));
    year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                  "(900, 20, 2, ?, 77)"),
                   {sp});

    const lib::Result<int> done = ReprocDocuments(Period(true, false));
    ASSERT_OK(done);
    EXPECT_EQ(done.value(), 1);

    EXPECT_EQ(Rows(year(), QStringLiteral("select DocId, SttsId from SF1")), "93,1");
    EXPECT_EQ(Rows(year(), QStringLiteral("select Qty from SF2 order by SrNo")), "10;5");
    EXPECT_EQ(Rows(year(), QStringLiteral("select ActId, ActEffect, DocAmt from File1 where DocId = '93'")),
              QStringLiteral("%1,1,214").arg(city));
    EXPECT_EQ(Rows(year(), QStringLiteral("select ActId, ActEffect, Amt from File2")), "2,2,214");
    EXPECT_EQ(Rows(year(), QStringLiteral("select MdlId, EngnId from MdlsDefM where MdlFrTrnId = ? order by EngnId"),
                   {sp}),
              "20,1;20,2");
    // The advance stays taken once: its one adjustment of 50.00, the bill's own item 164.00.
    EXPECT_EQ(Rows(year(), QStringLiteral("select AdjAmt from AgA2")), "50");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from AgA1 where DocId = 93")), "164");
    EXPECT_EQ(Postings(), saved);
}

// The amount posted is the line amounts under the purchase form's options as they stand now,
// never the old voucher's amount.
TEST_F(ReprocessDocuments, PurchasePostsItsLinesUnderThePurchaseFormsOptions)
{
    const std::int32_t sp = SaveZenPurchase();
    ASSERT_GT(sp, 0);
    struct Case {
        int taxPos;
        const char* amount;
    } cases[] = {{2, "798"}, {1, "760"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxPos);
        SetFormTax("FrmPurPhrmI", c.taxPos);
        year().Execute(QStringLiteral("update File1 set DocAmt = 1"));
        ASSERT_OK(ReprocDocuments(Period(false, true)));
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1")),
                  QStringLiteral("92,%1,2,%2").arg(zen).arg(QLatin1String(c.amount)));
        EXPECT_EQ(Rows(year(), QStringLiteral("select ActId, GrpId, ActEffect, Amt from File2")),
                  QStringLiteral("3,7,1,%1").arg(QLatin1String(c.amount)));
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt, DueDate from AgA1 where DocId = 92")),
                  QStringLiteral("%1,2025-06-09").arg(QLatin1String(c.amount)));
    }
}

// A document's own bill-wise item that was lost is made again under its party's group (city 4,
// zen 5) for the voucher's amount, a bill's and a purchase's alike; the other type's items are
// left as they are.
TEST_F(ReprocessDocuments, OwnBillWiseItemGetsItsPartysGroupBack)
{
    SaveCityBill();
    ASSERT_GT(SaveZenPurchase(), 0);
    ASSERT_OK(ReprocDocuments(Period(true, true)));
    const QString items = QStringLiteral("select DocId, GrpId, DocAmt from AgA1 order by DocId");
    ASSERT_EQ(Rows(year(), items), "92,5,760;93,4,214");
    struct Case {
        bool sales;
        const char* rebuilt;
    } cases[] = {{true, "93,4,214"}, {false, "92,5,760"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sales ? "bill" : "purchase");
        year().Execute(QStringLiteral("delete from AgA1"));
        ASSERT_OK(ReprocDocuments(Period(c.sales, !c.sales)));
        EXPECT_EQ(Rows(year(), items), c.rebuilt);
    }
}

// A bill saved with "Don't Update Stock" keeps no stock voucher; its stock link names none.
TEST_F(ReprocessDocuments, BillWithoutStockGetsAStockLinkNamingNoVoucher)
{
    const std::int32_t sp = SaveCityBill(QDate(2025, 5, 15), 1, false);
    ASSERT_GT(sp, 0);
    ASSERT_OK(ReprocDocuments(Period(true, false)));
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SF1")), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select EngnFrTrnId from MdlsDefM where EngnId = 2 and MdlFrTrnId = ?"), {sp}),
              "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1")), "214");
}

// "&Reset Data" removes the vouchers of the ticked types in the period, whole days compared;
// Reprocess brings them back.
TEST_F(ReprocessDocuments, ResetRemovesThePeriodsVouchersAndReprocessRestoresThem)
{
    SaveCityBill(QDate(2025, 5, 15), 1);
    SaveCityBill(QDate(2025, 5, 16), 2);
    const std::int32_t purchase = SaveZenPurchase();
    ASSERT_GT(purchase, 0);
    const QString saved = PostedByDocument();
    const QString billWise = Rows(year(), QStringLiteral("select DocNo, DocAmt from AgA1 order by DocNo"));

    maintenance::ReprocRequest day = Period(true, false);
    day.from = day.to = QDate(2025, 5, 15);
    ASSERT_OK(maintenance::ResetData(day));
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocNo from File1 where DocId = '93'")), "2");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocNo from SF1 where DocId = 93")), "2");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1 where DocId = '92'")), "1");

    ASSERT_OK(ReprocDocuments(day));
    EXPECT_EQ(PostedByDocument(), saved);
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocNo, DocAmt from AgA1 order by DocNo")), billWise);
}

// Two purchases of COTTON (kept without batches) and two bills selling more than either,
// their batch rows completed by Update Database: each purchase is rebuilt with the quantities
// it has. Its completed movement stays with the rebuild, and no balance of a product without
// batch control is read as covering its issues.
TEST_F(ReprocessDocuments, PurchasesOfAProductWithoutBatchesAreRebuiltUnchanged)
{
    SetFormTax("FrmPurPhrmI", 2);   // as the purchases were saved
    ASSERT_GT(SaveZenPurchase(), 0);
    ASSERT_GT(SaveZenPurchase(), 0);
    SaveCityBill(QDate(2025, 5, 15), 1);
    SaveCityBill(QDate(2025, 5, 16), 2);
    EXPECT_GT(maintenance::UpdatePrdEntEntry(), 0);
    ASSERT_EQ(Rows(year(), QStringLiteral("select DocId, BasQty from PrdEntDet order by PrdEntDetId")),
              "92,20;92,20;93,10;93,5;93,10;93,5");
    const QString posted = PostedByDocument();

    const QString moves =
        Rows(year(), QStringLiteral("select DocId, GdnId, BasQty, Rate1, Rate2, MRPRate from PrdEntDet order by DocId, "
                                    "SPId, BasQty"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const lib::Result<int> done = ReprocDocuments(Period(true, true));
        ASSERT_OK(done);
        EXPECT_EQ(done.value(), 4);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(PostedByDocument(), posted);
        // Every line has its movement again, and the kept balances are the movements'.
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocId, GdnId, BasQty, Rate1, Rate2, MRPRate from PrdEntDet order "
                                              "by DocId, SPId, BasQty")),
                  moves);
        EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SPDet d where not exists (select 1 from PrdEntDet e "
                                              "where e.SPDetId = d.SPDetId)")),
                  "0");
        EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty());
        EXPECT_EQ(maintenance::UpdatePrdEntEntry(), 0);
    }
}

// A purchase of COTTON (kept without batches) whose movement Update Database completed, that
// movement then spoilt: the rebuild writes it over in place (its key kept, the rates it holds
// kept) while it stays on its batch and godown, and writes it anew where it moved; either way
// it holds what Update Database gave it and the kept balances are the movements'.
TEST_F(ReprocessDocuments, APlainLinesMovementIsWrittenOverInPlaceWhileItKeepsItsPlace)
{
    SetFormTax("FrmPurPhrmI", 2);
    const std::int32_t spId = SaveZenPurchase();
    ASSERT_GT(spId, 0);
    EXPECT_EQ(maintenance::UpdatePrdEntEntry(), 1);
    const QString columns = QStringLiteral("PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, SF1Id, SF2Id, "
                                           "DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, "
                                           "Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext, ExumRate, SalRate");
    const QString move = QStringLiteral("select ") + columns + QStringLiteral(" from PrdEntDet where DocId = 92");
    const QString key = QStringLiteral("select PrdEntDetId from PrdEntDet where DocId = 92");
    const QString completed = Rows(year(), move);
    year().Execute(QStringLiteral("update PrdEntDet set Rate1 = 3.25, Rate2 = 4.5 where DocId = 92"));
    const QString withRates = Rows(year(), move);
    ASSERT_NE(withRates, completed);
    struct Case {
        const char* spoilt;
        bool keyKept;
    } cases[] = {{"", true},
                 {"update PrdEntDet set PrdQty = 1, BasQty = 1, BasRate = 0 where DocId = 92", true},
                 {"update PrdEntDet set DocDate = '2025-04-02', SF2Id = 0 where DocId = 92", true},
                 {"update PrdEntDet set GdnId = 9 where DocId = 92", false},
                 {"update PrdEntDet set PrdEntId = (select max(PrdEntId) + 1 from PrdEnt) where DocId = 92", false}};
    // The movements the rebuild deletes (a key may come back for the one written anew).
    year().Execute(QStringLiteral("create temp table Gone (Id int)"));
    year().Execute(QStringLiteral("create temp trigger GoneMove after delete on main.PrdEntDet begin insert into "
                                  "Gone values (old.PrdEntDetId); end"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoilt);
        if (*c.spoilt)
            year().Execute(QString::fromLatin1(c.spoilt));
        year().Execute(QStringLiteral("delete from temp.Gone"));
        const QString before = Rows(year(), key);
        ASSERT_OK(ReprocDocuments(Period(false, true)));
        EXPECT_EQ(Rows(year(), move), withRates);
        EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from temp.Gone")), c.keyKept ? "0" : "1");
        if (c.keyKept)
            EXPECT_EQ(Rows(year(), key), before);
        EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty());
        EXPECT_EQ(maintenance::UpdatePrdEntEntry(), 0);
    }
}

// A bill that settled the party's credits of 100.50 and 60.00 whole (160.50), its rate then
// lowered so that it comes to 135.00: the first rebuild settles it against the same credits
// at once (100.50 + 34.50, the rest of the second open again) and a second rebuild changes
// nothing; every amount holds two decimals.
TEST_F(ReprocessDocuments, BillSmallerThanItsAdjustmentsIsSettledInTheSameRun)
{
    const auto credit = [&](int no, double amount) { Receipt(no, QDate(2025, 4, 20).addDays(no), amount); };
    credit(1, 100.50);
    credit(2, 60.00);
    entries::SalesBill b;
    b.header.docId = entries::kDocWholesale;
    b.header.docPref = QStringLiteral("A");
    b.header.docNo = 1;
    b.header.docDate = b.header.dueDate = QDate(2025, 5, 15);
    b.header.cash = false;
    b.header.partyId = city;
    b.header.partyName = QStringLiteral("CITY HOSPITAL");
    b.header.gdnId = kMain;
    b.header.costId = 1;
    b.lines = {CottonLine(cotton, 10, 0, 16.05, 0, 0)};
    entries::CalBillTot(b, SalesOpts(), [](double net) { return net; });
    b.footer.rndNet = b.footer.net;
    entries::BillWiseRows rows;
    rows.doc = billwise::ListOpenItems(year(), master(), entries::BillWiseKey(b.header, city, 0, b.footer.rndNet));
    const lib::Result<entries::SalesBillKeys> saved = entries::SaveBill(b, {}, SalesOpts(), entries::BillCheck{}, &rows);
    ASSERT_TRUE(saved.ok()) << saved.refusal().text.toStdString();
    const QString adjustments = QStringLiteral("select g.DocNo, a.AdjAmt from AgA2 a join AgA1 g on g.AgA1Id = a.AgA1Id "
                                               "order by g.DocNo");
    ASSERT_EQ(Rows(year(), adjustments), "1,100.5;2,60");

    year().Execute(QStringLiteral("update SPDet set Rate = 13.5 where SPId = ?"), {saved.value().spId});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_OK(ReprocDocuments(Period(true, false)));
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "135");
        EXPECT_EQ(Rows(year(), adjustments), "1,100.5;2,34.5");
        // The bill keeps no open item of its own; the second credit is open for 25.50.
        EXPECT_EQ(Rows(year(), QStringLiteral("select g.DocId, g.DocNo, g.DocAmt - coalesce((select sum(AdjAmt) from "
                                              "AgA2 a where a.AgA1Id = g.AgA1Id), 0) from AgA1 g order by g.DocId, g.DocNo")),
                  "15,1,0;15,2,25.5");
        EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from (select AdjAmt as v from AgA2 union all select "
                                              "DocAmt from AgA1 union all select DocAmt from AgA2 union all select "
                                              "DocAmt from File1 union all select Amt from File2) where v <> round(v, 2)")),
                  "0");
    }
}

// A sale of batch B7 (whose purchase gives it the stockist and retail rates 8.50 and 10.00):
// its movement keeps the rates it holds, whatever they are; a movement that is gone comes back
// with the batch's rates, as the bill's save gives them. One movement a line, and the kept
// balances the movements'.
TEST_F(ReprocessDocuments, SaleMovementKeepsItsRatesAndOneGoneTakesTheBatchs)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    const std::int32_t sale = SaveB7Sale(5);
    ASSERT_GT(sale, 0);
    struct Case {
        const char* change;
        const char* rates;
    } cases[] = {{"update PrdEntDet set Rate1 = 1.25, Rate2 = 2.5 where DocId = 93", "1.25,2.5"},
                 {"delete from PrdEntDet where DocId = 93", "8.5,10"},
                 {"update PrdEntDet set Rate1 = 0, Rate2 = 0 where DocId = 93", "0,0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        year().Execute(QString::fromLatin1(c.change));
        ASSERT_OK(ReprocDocuments(Period(true, false)));
        EXPECT_EQ(Rows(year(), QStringLiteral("select d.GdnId, d.BasQty, d.Rate1, d.Rate2 from PrdEntDet d join SPDet l "
                                              "on l.SPDetId = d.SPDetId where d.DocId = 93 and d.SPId = ?"),
                       {sale}),
                  QStringLiteral("2,5,%1").arg(QLatin1String(c.rates)));
        EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty());
    }
}

// One run over a cash bill and then a party's credit bills: the party's bill-wise items are
// rebuilt, however many of its bills the run takes, after a bill of the cash account.
TEST_F(ReprocessDocuments, ARunRebuildsEachPartysBillWiseItemsAfterACashBill)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    ASSERT_GT(SaveB7Sale(5), 0);
    ASSERT_GT(SaveCityBill(QDate(2025, 6, 3), 1), 0);
    ASSERT_GT(SaveCityBill(QDate(2025, 6, 4), 2), 0);
    const QString items = Rows(year(), QStringLiteral("select DocNo, DocAmt from AgA1 where DocId = 93 order by DocNo"));
    EXPECT_EQ(items, "1,214;2,214");
    year().Execute(QStringLiteral("update AgA1 set DocAmt = 1 where DocId = 93"));
    const lib::Result<int> done = ReprocDocuments(Period(true, false));
    ASSERT_OK(done);
    EXPECT_EQ(done.value(), 3);
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocNo, DocAmt from AgA1 where DocId = 93 order by DocNo")), items);
}

// The header and line columns a rebuild keeps are written back as the save writes what they
// hold, whatever their cells hold: a day as a text of another form (written as a day), a text
// that is no day or Null (none), a whole number in a column of amounts or of texts, a Null rate
// and tax (kept Null), a text in a column of quantities, a Null text (empty). A bill and a
// purchase alike (the bill's rows as its load reads them, the purchase's read on their own).
TEST_F(ReprocessDocuments, StoredColumnsOfAnyKindAreWrittenBackAsTheSaveWritesThem)
{
    const std::int32_t bill = SaveCityBill();
    const std::int32_t purchase = SaveZenPurchase();
    ASSERT_GT(bill, 0);
    ASSERT_GT(purchase, 0);
    for (const char* change :
         {"update SP set DcDate = 20250405, PODate = '05/04/2025', BillDate = Null, DocRmk = 12, DiscRate = 5, "
          "SpExt = Null, IssTime = '10:15', SttsId = 1",
          "update SPDet set ExRate = Null, ExPUnit = 2, RetlCode = 7, SpDetExt = 'X', Qty2 = '1.5', LnkDocNo = Null "
          "where SrNo = 1"})
        year().Execute(QString::fromLatin1(change));
    ASSERT_OK(ReprocDocuments(Period(true, true)));
    const QString head = QStringLiteral("null,,text,2025-04-05,null,text,12,real,5,text,,10:15,text,1");
    EXPECT_EQ(Rows(year(), QStringLiteral("select SPId, typeof(DcDate), DcDate, typeof(PODate), PODate, "
                                          "typeof(BillDate), typeof(DocRmk), DocRmk, typeof(DiscRate), DiscRate, "
                                          "typeof(SpExt), SpExt, IssTime, typeof(SttsId), SttsId from SP order by SPId")),
              QStringLiteral("%1,%2;%3,%2").arg(bill).arg(head).arg(purchase));
    const QString first = QStringLiteral("1,null,real,2,text,7,X,real,1.5,text,");
    EXPECT_EQ(Rows(year(), QStringLiteral("select SPId, SrNo, typeof(ExRate), typeof(ExPUnit), ExPUnit, "
                                          "typeof(RetlCode), RetlCode, SpDetExt, typeof(Qty2), Qty2, "
                                          "typeof(LnkDocNo), LnkDocNo from SPDet where SrNo = 1 order by SPId")),
              QStringLiteral("%1,%2;%3,%2").arg(bill).arg(first).arg(purchase));
}

TEST_F(ReprocessDocuments, AnEmptyPeriodFindsNothing)
{
    // A period without documents, and one whose only document has no lines left.
    for (const bool linesGone : {false, true}) {
        SCOPED_TRACE(linesGone ? "a header without lines" : "no document in the period");
        SaveCityBill();
        maintenance::ReprocRequest r = Period(true, true);
        if (linesGone)
            year().Execute(QStringLiteral("delete from SPDet"));
        else
            r.from = r.to = QDate(2025, 6, 1);
        const lib::Result<int> done = ReprocDocuments(r);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.refusal().text, maintenance::kNotFoundText);
        EXPECT_EQ(done.refusal().title, "Not found any transaction");
    }
}

// The line amounts: sales lines with their add-on free goods, purchase lines without; the tax
// only in the products, and not a VATI tax on the MRP.
TEST_F(ReprocessDocuments, LineTotalsFollowTheFormsTaxRule)
{
    year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Rate, Qty, Disc1Val, Disc3Val, ExPUnit, "
                                  "AddOnFG, PrdExt5) values (1, 50, 1, 1, 10, 3, 2, 1, 4, 5, '6')"));
    struct Case {
        int docId, taxPos, mrpRate;
        double total;
    } cases[] = {{93, 2, 2, 36}, {93, 2, 1, 32}, {93, 1, 2, 32}, {92, 2, 2, 31}, {92, 2, 1, 27}, {92, 1, 2, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.docId << " " << c.taxPos << " " << c.mrpRate);
        EXPECT_DOUBLE_EQ(maintenance::RebuildStkLines(year(), 50, c.docId, c.taxPos, c.mrpRate), c.total);
    }
}

} // namespace
