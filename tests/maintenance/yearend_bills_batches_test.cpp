// The carries of unadjusted bill-wise items and of batch stock, and the completion of the
// open year's batch rows.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "lib/StockSums.h"
#include "yearend/CarrySteps.h"

#include <gtest/gtest.h>

using yearend::RateBy;

// --- unadjusted bills ------------------------------------------------------------------------

class YearEndBills : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
        master().Execute(QStringLiteral("Insert into ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType) values "
                                        "(31, 1, 1, 'Customers', 'CUST')"));
        customer = AddAccount(QStringLiteral("WALK IN CLINIC"), 31);
        // Bill 1 of 2500.00, settled by 1000.00 of receipt 1.
        billDoc = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {}, 0, 0, QStringLiteral("WS"), 1});
        bill = {hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 2500, 1, QStringLiteral("WS")};
        billItem = AddItem(year(), bill);
        receipt = {hospital, lib::doc::kReceipt, 5, QStringLiteral("2"), 1000};
        AddVoucher(lib::doc::kReceipt, QDate(2025, 6, 2), hospital, QStringLiteral("2"), 1, 1000);
        Adjust(year(), billItem, receipt, 1000);
        // A receipt of 400.00 on account.
        AddVoucher(lib::doc::kReceipt, QDate(2025, 7, 2), hospital, QStringLiteral("2"), 1, 400);
        onAccount = {hospital, lib::doc::kReceipt, 2, QStringLiteral("2"), 400};
        AddItem(year(), onAccount);
        // A bill of the clinic.
        clinicDoc = AddDoc({lib::doc::kWholesale, QDate(2025, 8, 1), {}, 0, 0, QStringLiteral("WS"), 2});
        AddItem(year(), {customer, lib::doc::kWholesale, 2, QStringLiteral("1"), 650, 1, QStringLiteral("WS")});
    }
    QString Items()
    {
        return Rows(nx, QStringLiteral("Select ActId, DocId, DocPref, DocNo, ActEffect, printf('%.2f', DocAmt), OldId "
                                       "from AgA1 order by ActId, DocId, DocNo"));
    }
    std::int32_t hospital = 0, customer = 0;
    std::int64_t billDoc = 0, clinicDoc = 0, billItem = 0;
    Item bill{}, receipt{}, onAccount{};
};

TEST_F(YearEndBills, PendingItemsCarryUnderTheirIdentityAndFollowTheOpenYear)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const QString carried = QStringLiteral("%1,67,,2,2,400.00,1;%1,93,WS,1,1,1500.00,1;%2,93,WS,2,1,650.00,1")
                                .arg(hospital)
                                .arg(customer);
    EXPECT_EQ(Items(), carried);

    // A next-year receipt adjusts 300.00 against the carried bill; two runs leave it.
    const std::int64_t carriedBill =
        nx.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where DocNo = 1 And DocId = 93"))[0].toInt();
    const Item nextReceipt{hospital, lib::doc::kReceipt, 1, QStringLiteral("2"), 300, 2};
    Adjust(nx, carriedBill, nextReceipt, 300);
    for (int run = 0; run < 2; ++run) {
        ASSERT_OK(yearend::CarryUnadjBills(next));
        EXPECT_EQ(Items(), carried);
        EXPECT_EQ(Rows(nx, QStringLiteral("Select AgA1Id, printf('%.2f', AdjAmt), OldId from AgA2")),
                  QStringLiteral("%1,300.00,2").arg(carriedBill));
    }

    // 900.00 more received in the open year: the bill's item comes down to 600.00, the
    // next year's adjustment still fits.
    Adjust(year(), billItem, {hospital, lib::doc::kReceipt, 9, QStringLiteral("2"), 900}, 900);
    // The clinic's bill is deleted from the open year.
    year().Execute(QStringLiteral("Delete from SP where SPId = ?"), {clinicDoc});
    year().Execute(QStringLiteral("Delete from AgA1 where ActId = ?"), {customer});
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Items(), QStringLiteral("%1,67,,2,2,400.00,1;%1,93,WS,1,1,600.00,1").arg(hospital));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select printf('%.2f', AdjAmt) from AgA2")), QStringLiteral("300.00"));

    // Settled in full: the item goes and the next-year receipt gets its 300.00 back as its own.
    Adjust(year(), billItem, {hospital, lib::doc::kReceipt, 10, QStringLiteral("2"), 600}, 600);
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Items(), QStringLiteral("%1,67,,1,2,300.00,2;%1,67,,2,2,400.00,1").arg(hospital));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from AgA2")), QStringLiteral("0"));
}

// A bill of the next year settled against the receipt on account carried from the open year:
// its adjustment and the receipt's item stay as they are, run after run.
TEST_F(YearEndBills, ANextYearBillsAdjustmentAgainstACarriedReceiptSurvivesTwoRuns)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const QString carried = Items();
    const std::int64_t carriedReceipt =
        nx.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where DocNo = 2 And DocId = ?"), {lib::doc::kReceipt})[0]
            .toInt();
    const Item nextBill{hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 300, 2, QStringLiteral("WS")};
    Adjust(nx, carriedReceipt, nextBill, 300);
    for (int run = 0; run < 2; ++run) {
        ASSERT_OK(yearend::CarryUnadjBills(next));
        EXPECT_EQ(Items(), carried) << "run " << run;
        EXPECT_EQ(Rows(nx, QStringLiteral("Select AgA1Id, DocId, DocPref, DocNo, printf('%.2f', AdjAmt), OldId from AgA2")),
                  QStringLiteral("%1,%2,WS,1,300.00,2").arg(carriedReceipt).arg(lib::doc::kWholesale))
            << "run " << run;
    }
}

TEST_F(YearEndBills, AnItemLoweredBelowWhatTheNextYearAdjustedGivesTheExcessBack)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const std::int64_t carriedBill =
        nx.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where DocNo = 1 And DocId = 93"))[0].toInt();
    Adjust(nx, carriedBill, {hospital, lib::doc::kReceipt, 1, QStringLiteral("2"), 1200, 2}, 1200);
    Adjust(year(), billItem, {hospital, lib::doc::kReceipt, 9, QStringLiteral("2"), 700}, 700);   // pending 800
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select printf('%.2f', DocAmt) from AgA1 where AgA1Id = ?"), {carriedBill}),
              QStringLiteral("800.00"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select printf('%.2f', AdjAmt) from AgA2")), QStringLiteral("800.00"));
    // The next-year receipt holds the 400.00 it can no longer apply as its own item.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select printf('%.2f', DocAmt), OldId from AgA1 where DocId = 67 And DocNo = 1")),
              QStringLiteral("400.00,2"));
}

// A bill the next year holds as two items: what it holds of the bill is their sum, and a
// lower pending amount comes off the first of them.
TEST_F(YearEndBills, ABillHeldAsTwoItemsIsComparedByTheirSumAndLoweredOnTheFirst)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const std::int64_t first =
        nx.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where DocNo = 1 And DocId = 93"))[0].toInt();
    ASSERT_EQ(nx.Execute(QStringLiteral("Update AgA1 set DocAmt = 1000 where AgA1Id = ?"), {first}), 1);
    const std::int64_t second = AddItem(nx, {hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 500, 1, QStringLiteral("WS")});
    const QString bill = QStringLiteral("Select AgA1Id, printf('%.2f', DocAmt) from AgA1 where DocNo = 1 And DocId = 93 "
                                        "order by AgA1Id");
    const QString split = QStringLiteral("%1,1000.00;%2,500.00").arg(first).arg(second);
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Rows(nx, bill), split);

    Adjust(year(), billItem, {hospital, lib::doc::kReceipt, 9, QStringLiteral("2"), 900}, 900);   // pending 600
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Rows(nx, bill), QStringLiteral("%1,100.00;%2,500.00").arg(first).arg(second));
}

// A document is found in the open year however its prefix is stored: padded, in another case,
// or missing for a blank one. None of the carried items is taken for a deleted document's.
TEST_F(YearEndBills, ADocumentIsFoundWhateverTheCaseAndPaddingOfItsStoredPrefix)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const QString carried = Items();
    ASSERT_EQ(year().Execute(QStringLiteral("Update SP set DocPref = ' ws ' where SPId = ?"), {billDoc}), 1);
    ASSERT_EQ(year().Execute(QStringLiteral("Update File1 set DocPref = null where DocNo = 2")), 1);
    for (int run = 0; run < 2; ++run) {
        ASSERT_OK(yearend::CarryUnadjBills(next));
        EXPECT_EQ(Items(), carried) << "run " << run;
    }
    // The same document gone: its item leaves the next year.
    year().Execute(QStringLiteral("Delete from File1 where DocNo = 2"));
    year().Execute(QStringLiteral("Delete from AgA1 where DocId = ? And DocNo = 2"), {lib::doc::kReceipt});
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_FALSE(Items().contains(QStringLiteral(",67,,2,"))) << Items().toStdString();
}

// A side stored padded is the same side, in the open year and in the next: a run over such
// rows finds every item held as it was and changes nothing.
TEST_F(YearEndBills, ASideStoredPaddedIsTheSameSide)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    const QString items = QStringLiteral("Select AgA1Id, ActId, DocId, DocNo, trim(ActEffect), printf('%.2f', DocAmt) "
                                         "from AgA1 order by AgA1Id");
    const QString carried = Rows(nx, items);
    ASSERT_EQ(nx.Execute(QStringLiteral("Update AgA1 set ActEffect = ' ' || ActEffect || ' '")), 3);
    ASSERT_EQ(year().Execute(QStringLiteral("Update AgA1 set ActEffect = ActEffect || ' ' where AgA1Id = ?"), {billItem}), 1);
    for (int run = 0; run < 2; ++run) {
        ASSERT_OK(yearend::CarryUnadjBills(next));
        EXPECT_EQ(Rows(nx, items), carried) << "run " << run;
    }
}

// The documents of the open year's items are looked up in the table that keeps their type (a
// bill in SP, a receipt in File1) whatever other items the year keeps: another company's, or an
// earlier year's of a type no table keeps, stored as a text or as a fraction. A run over an
// unchanged year keeps every carried item as it is (none released and made again); one whose
// document is gone from either table leaves.
TEST_F(YearEndBills, EachItemsDocumentIsLookedUpWhateverTypesTheOtherItemsHold)
{
    struct Case {
        int newId, oldId;
        db::Value docId;
    };
    const Case cases[] = {
        {0, 0, db::Null()},   // no other item
        {2, 1, lib::doc::kWholesale},
        {2, 1, 500},
        {1, 0, 40},
        {1, 0, QStringLiteral("B")},
        {1, 0, 93.5},
    };
    const yearend::NextYear next = MakeNextYear();
    const QString items = QStringLiteral("Select AgA1Id, ActId, DocId, DocNo, printf('%.2f', DocAmt) from AgA1 order by "
                                         "AgA1Id");
    for (const Case& c : cases) {
        const QString label = c.docId.toString() + QStringLiteral(" of company %1, year %2").arg(c.newId).arg(c.oldId);
        nx.Execute(QStringLiteral("Delete from AgA1"));
        year().Execute(QStringLiteral("Delete from AgA1 where NewId <> 1 Or OldId <> 1"));
        if (c.newId != 0)
            year().Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocAmt, "
                                          "ActId, ActEffect) values (?, ?, ?, 1, ?, 'WS', 2, 0, ?, '1')"),
                           {Next(year(), QStringLiteral("AgA1"), QStringLiteral("AgA1Id")), c.newId, c.oldId, c.docId,
                            customer});
        ASSERT_OK(yearend::CarryUnadjBills(next));
        const QString carried = Rows(nx, items);
        EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from AgA1")), QStringLiteral("3")) << label.toStdString();
        ASSERT_OK(yearend::CarryUnadjBills(next));
        EXPECT_EQ(Rows(nx, items), carried) << label.toStdString();
    }
    // Both documents gone with their items: the clinic's bill and the receipt on account.
    year().Execute(QStringLiteral("Delete from SP where SPId = ?"), {clinicDoc});
    year().Execute(QStringLiteral("Delete from AgA1 where ActId = ? And NewId = 1 And OldId = 1"), {customer});
    year().Execute(QStringLiteral("Delete from File1 where DocNo = 2"));
    year().Execute(QStringLiteral("Delete from AgA1 where DocId = ? And DocNo = 2"), {lib::doc::kReceipt});
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Items(), QStringLiteral("%1,93,WS,1,1,1500.00,1").arg(hospital));
}

// Many items into an empty next year: one item there for each document and side, whatever
// the number of items the open year keeps of it; one held as two sums them.
TEST_F(YearEndBills, ManyItemsCarryAsOneItemForEachDocumentAndSide)
{
    const int receipts = 150;
    for (int i = 0; i < receipts; ++i)
        AddItem(year(), {i % 2 ? hospital : customer, lib::doc::kReceipt, 1000 + i, QStringLiteral("2"), 10.0 + i});
    // Receipt 1010 also holds a second item of its side, and one of the other side.
    AddItem(year(), {hospital, lib::doc::kReceipt, 1011, QStringLiteral("2"), 0.25});
    AddItem(year(), {hospital, lib::doc::kReceipt, 1011, QStringLiteral("1"), 7});
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from AgA1 where DocNo >= 1000")), QString::number(receipts + 1));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select ActEffect, printf('%.2f', DocAmt) from AgA1 where DocNo = 1011 order by "
                                      "ActEffect")),
              QStringLiteral("1,7.00;2,21.25"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(distinct ActId || '/' || DocNo || '/' || ActEffect), "
                                      "printf('%.2f', sum(DocAmt)) from AgA1 where DocNo >= 1000")),
              QStringLiteral("%1,%2").arg(receipts + 1).arg(receipts * 10.0 + receipts * (receipts - 1) / 2.0 + 7.25, 0, 'f', 2));
}

// An item is carried with its cells as the open year stores them, its dates written as days
// ("yyyy-MM-dd") whatever form they are stored in, and none where none is read.
TEST_F(YearEndBills, AnItemsCellsCarryAsStoredItsDatesAsDays)
{
    struct Case {
        const char* docDate;   // as stored (nullptr: none)
        db::Value grp;
        const char* pref;
        const char* effect;
        const char* carried;   // DocDate, DueDate, GrpId, DocPref, ActEffect in the next year
    };
    const Case cases[] = {
        {"2025-06-01", 4, "", "2", "2025-06-01,2025-06-01,4,,2"},
        {"01/06/2025", 4, "ws", "2", "2025-06-01,2025-06-01,4,ws,2"},
        {"2025-06-01 10:30:00", db::Null(), " Ws ", " 2 ", "2025-06-01,2025-06-01,, Ws , 2 "},
        {" 2025-06-01", 4.5, "", "2", "2025-06-01,2025-06-01,4.5,,2"},
        {"2025-02-30", QStringLiteral("G1"), "", "2", ",,G1,,2"},
        {"0999-01-01", 4, "", "2", "0999-01-01,0999-01-01,4,,2"},
        {nullptr, 4, "", "2", ",,4,,2"},
    };
    std::int64_t docNo = 2000;
    for (const Case& c : cases) {
        const db::Value day = c.docDate ? db::Value(QString::fromLatin1(c.docDate)) : db::Value();
        year().Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                      "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) values (?, 1, "
                                      "1, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, 12.5, 'R', 'X')"),
                       {Next(year(), QStringLiteral("AgA1"), QStringLiteral("AgA1Id")), lib::doc::kReceipt,
                        QString::fromLatin1(c.pref), docNo++, day, day, hospital, c.grp, QString::fromLatin1(c.effect)});
    }
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::CarryUnadjBills(next));
    docNo = 2000;
    for (const Case& c : cases)
        EXPECT_EQ(Rows(nx, QStringLiteral("Select DocDate, DueDate, GrpId, DocPref, ActEffect from AgA1 where DocNo = ?"),
                       {docNo++}),
                  QString::fromLatin1(c.carried))
            << "stored " << (c.docDate ? c.docDate : "none");
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*), min(DocRmk), max(AgA1Ext), printf('%.2f', sum(DocAmt)) from AgA1 "
                                      "where DocNo >= 2000")),
              QStringLiteral("%1,R,X,%2").arg(std::size(cases)).arg(12.5 * std::size(cases), 0, 'f', 2));
}

// --- batch rows and batch stock --------------------------------------------------------------

class YearEndBatches : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        amoxy = AddProduct(QStringLiteral("AMOXY"), true);
        Line first{amoxy, 15, 10.00, kMain, QStringLiteral("B7"), QStringLiteral("30/Jun/2027")};
        Line second = first;
        second.qty = 7;
        second.moved = false;   // saved before its movement was written
        Line store = first;
        store.qty = 5;
        store.gdnId = kStore;
        Line quoted{amoxy, 4, 12.00, kMain, QStringLiteral("D'SOUZA"), QStringLiteral("31/Dec/2026")};
        purchase = AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {first, second, store, quoted}});
    }
    QString Moves(db::Connection& cn, const QString& where)
    {
        return Rows(cn, QStringLiteral("Select SPId, SPDetId, SF1Id, SF2Id, PrdEntId, GdnId, BasQty, DocId from PrdEntDet "
                                       "where ") +
                            where + QStringLiteral(" order by PrdEntDetId"));
    }
    std::int32_t amoxy = 0;
    std::int64_t purchase = 0;
};

TEST_F(YearEndBatches, FillBatchRowsGivesALineWithoutMovementItsOwnOnItsBatch)
{
    ASSERT_OK(yearend::FillBatchRows());
    const QString after = Moves(year(), QStringLiteral("1"));
    const QString second =
        Rows(year(), QStringLiteral("Select SPDetId from SPDet where SPId = ? And SrNo = 2"), {purchase});
    const QString voucher = Rows(year(), QStringLiteral("Select EngnFrTrnId from MdlsDefM where MdlFrTrnId = ?"), {purchase});
    const QString line2 =
        Rows(year(), QStringLiteral("Select SF2Id from SF2 where SF1Id = ? And SrNo = 2"), {voucher.toLongLong()});
    EXPECT_EQ(Moves(year(), QStringLiteral("SPDetId = ") + second),
              QStringLiteral("%1,%2,%3,%4,%5,1,7,92").arg(purchase).arg(second, voucher, line2).arg(BatchOf(amoxy, "B7")));
    EXPECT_EQ(Rows(year(), QStringLiteral("Select count(*) from PrdEnt")), QStringLiteral("2"));
    // A second run makes nothing.
    ASSERT_OK(yearend::FillBatchRows());
    EXPECT_EQ(Moves(year(), QStringLiteral("1")), after);
}

TEST_F(YearEndBatches, ALineThatHasItsMovementIsLeftAloneWhateverItsBatchText)
{
    // The first line's text no longer names the batch its movement is on: no batch is made
    // for it (it would hold no movement), and a second run finds nothing either.
    year().Execute(QStringLiteral("Update SPDet set RgEntNo = 'B9' where SPId = ? And SrNo = 1"), {purchase});
    const lib::Result<int> first = yearend::FillBatchRows();
    ASSERT_OK(first);
    EXPECT_EQ(first.value(), 1);
    EXPECT_EQ(Rows(year(), QStringLiteral("Select RgEntNo from PrdEnt order by PrdEntId")), QStringLiteral("B7;D'SOUZA"));
    const lib::Result<int> second = yearend::FillBatchRows();
    ASSERT_OK(second);
    EXPECT_EQ(second.value(), 0);
}

TEST_F(YearEndBatches, EachBatchCarriesPerGodownWithItsOpeningLineAndMovement)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::FillBatchRows());
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select PrdId, RgEntNo, RgPgNo from PrdEnt order by PrdEntId")),
              QStringLiteral("%1,B7,30/Jun/2027;%1,D'SOUZA,31/Dec/2026").arg(amoxy));
    // Every batch of a godown takes the product's rate there: its last purchase line in it.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select GdnId, PrdExt1, PrdExt2, Qty, CostId, DocId, OldId, Rate from OpStk "
                                      "order by PrdExt1, GdnId")),
              QStringLiteral("1,B7,30/Jun/2027,22,1,99,2,12;2,B7,30/Jun/2027,5,1,99,2,10;1,D'SOUZA,31/Dec/2026,4,1,99,2,12"));
    // Each movement names its opening line and is dated on the next year's first day.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from PrdEntDet d join OpStk o on o.OpStkId = d.SPId And "
                                      "o.GdnId = d.GdnId And o.BasQty = d.BasQty where d.DocId = 99 And "
                                      "d.DocDate = '2026-04-01' And d.CostId = 1")),
              QStringLiteral("3"));
    // The next year's running batch balance is built from the carried stock.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select e.RgEntNo, b.GdnId, b.OpQty, b.Qty from BatchBal b join PrdEnt e on "
                                      "e.PrdEntId = b.PrdEntId order by e.RgEntNo, b.GdnId")),
              QStringLiteral("B7,1,22,22;B7,2,5,5;D'SOUZA,1,4,4"));

    // STORE sold out: its line and movement go, the batch stays; MAIN is rewritten in place.
    const QString mainKeys = Rows(nx, QStringLiteral("Select OpStkId from OpStk where GdnId = 1 order by OpStkId"));
    AddDoc({lib::doc::kWholesale, QDate(2025, 9, 1), {Line{amoxy, 5, 20.00, kStore, "B7", "30/Jun/2027"}}});
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select OpStkId from OpStk order by OpStkId")), mainKeys);
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from PrdEntDet")), QStringLiteral("2"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from PrdEnt")), QStringLiteral("2"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from BatchBal where Qty <> 0")), QStringLiteral("2"));
}

// A rerun over an unchanged year writes nothing; a carried line or movement that no longer
// holds what the carry writes (a column changed, emptied to Null, given a text where a number
// belongs or a number where a text belongs) is written again, in place.
TEST_F(YearEndBatches, ARerunWritesNothingUnchangedAndRestoresAnyChangedColumn)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::FillBatchRows());
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    // Every value with its kind: Null, text or number.
    const auto typed = [&](const QString& table, const QString& key) {
        QStringList out;
        for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select * from %1 order by %2").arg(table, key));
             !rs.EOF_(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                out << (rs[i].isNull() ? QStringLiteral("null")
                                       : rs[i].isText() ? QLatin1Char('\'') + rs[i].toString() + QLatin1Char('\'')
                                                        : rs[i].toString());
        return out.join(QLatin1Char(','));
    };
    const QString lines = typed(QStringLiteral("OpStk"), QStringLiteral("OpStkId"));
    const QString moves = typed(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
    nx.Execute(QStringLiteral("Create table Writes (n int)"));
    for (const char* table : {"OpStk", "PrdEntDet", "PrdEnt"})
        for (const char* event : {"insert", "update", "delete"})
            nx.Execute(QStringLiteral("Create trigger Write_%1_%2 after %2 on %1 begin insert into Writes values (1); end")
                           .arg(QLatin1String(table), QLatin1String(event)));
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from Writes")), QStringLiteral("0"));

    const struct {
        const char* table;
        const char* column;
        const char* value;
    } changes[] = {
        {"OpStk", "Qty", "21"},          {"OpStk", "BasQty", "21"},      {"OpStk", "Rate", "null"},
        {"OpStk", "BasRate", "'x'"} ,    {"OpStk", "UnitId", "9"},       {"OpStk", "RefId", "'2'"},
        {"OpStk", "Rmk", "null"},        {"OpStk", "PrdExt1", "'b7'"},   {"OpStk", "PrdExt3", "'x'"},
        {"OpStk", "PrdExt5", "null"},    {"OpStk", "UserId", "12345"},   {"OpStk", "CostId", "0"},
        {"OpStk", "Rate1", "'x'"},       {"OpStk", "Rate3", "1"},        {"OpStk", "Rate5", "1"},
        {"OpStk", "TaxType", "' 2'"},    {"OpStk", "TaxType", "0"},      {"OpStk", "TaxRate", "null"},
        {"OpStk", "TaxVal", "1"},        {"OpStk", "Qty", "'20'"},
        {"PrdEntDet", "SPId", "0"},      {"PrdEntDet", "SPDetId", "1"},  {"PrdEntDet", "SF2Id", "null"},
        {"PrdEntDet", "DocDate", "'2026-04-02'"}, {"PrdEntDet", "DocPref", "null"}, {"PrdEntDet", "DocNo", "'x'"},
        {"PrdEntDet", "PrdQty", "1"},    {"PrdEntDet", "BasQty", "1"},   {"PrdEntDet", "UnitId", "9"},
        {"PrdEntDet", "PrdRate", "1"},   {"PrdEntDet", "BasRate", "null"}, {"PrdEntDet", "Qty3", "1"},
        {"PrdEntDet", "Rate2", "1"},     {"PrdEntDet", "MRPRate", "'x'"}, {"PrdEntDet", "CostId", "2"},
        {"PrdEntDet", "UserId", "12345"}, {"PrdEntDet", "Ext", "null"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value);
        const QString table = QLatin1String(c.table);
        nx.Execute(QStringLiteral("Update %1 set %2 = %3 where %1Id = (Select min(%1Id) from %1)")
                       .arg(table, QLatin1String(c.column), QLatin1String(c.value)));
        ASSERT_NE(typed(QStringLiteral("OpStk"), QStringLiteral("OpStkId")) +
                      typed(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")),
                  lines + moves);
        ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
        EXPECT_EQ(typed(QStringLiteral("OpStk"), QStringLiteral("OpStkId")), lines);
        EXPECT_EQ(typed(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), moves);
    }
    EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from BatchBal where Qty <> 0")), QStringLiteral("3"));
}

// Where the next year holds two opening lines of one batch line, or two opening movements of one
// batch in one godown, a rerun keeps to the first stored (the lowest key), in whatever order the
// engine's index meets them: that one is rewritten, the other left as it is.
TEST_F(YearEndBatches, OfTwoRowsForOneBatchInAGodownTheFirstStoredIsRewritten)
{
    const yearend::NextYear next = MakeNextYear();
    ASSERT_OK(yearend::FillBatchRows());
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    const QString line = Rows(nx, QStringLiteral("Select min(OpStkId) from OpStk"));
    const QString move = Rows(nx, QStringLiteral("Select min(PrdEntDetId) from PrdEntDet"));
    const QString qty = Rows(nx, QStringLiteral("Select Qty from OpStk where OpStkId = ?"), {line.toLongLong()});
    // Copies stored before them (key 0) with another quantity; the movement's dated a day later,
    // so that the index by type and day meets it after the carried one.
    nx.Execute(QStringLiteral("Create temp table LineCopy as Select * from OpStk where OpStkId = ?"), {line.toLongLong()});
    nx.Execute(QStringLiteral("Update LineCopy set OpStkId = 0, Qty = 99, BasQty = 99"));
    nx.Execute(QStringLiteral("Insert into OpStk Select * from LineCopy"));
    nx.Execute(QStringLiteral("Create temp table MoveCopy as Select * from PrdEntDet where PrdEntDetId = ?"),
               {move.toLongLong()});
    nx.Execute(QStringLiteral("Update MoveCopy set PrdEntDetId = 0, PrdQty = 99, BasQty = 99, DocDate = '2026-04-02'"));
    nx.Execute(QStringLiteral("Insert into PrdEntDet Select * from MoveCopy"));
    const QString counts = QStringLiteral("Select (Select count(*) from OpStk) || '/' || (Select count(*) from PrdEntDet)");
    const QString before = Rows(nx, counts);

    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, counts), before);
    EXPECT_EQ(Rows(nx, QStringLiteral("Select OpStkId, Qty, BasQty from OpStk where OpStkId in (0, ?) order by OpStkId"),
                   {line.toLongLong()}),
              QStringLiteral("0,%1,%1;%2,%1,%1").arg(qty, line));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select PrdEntDetId, SPId, PrdQty, DocDate from PrdEntDet where PrdEntDetId in "
                                      "(0, ?) order by PrdEntDetId"),
                   {move.toLongLong()}),
              QStringLiteral("0,0,%1,2026-04-01;%2,%3,%1,2026-04-01").arg(qty, move, line));
}

TEST_F(YearEndBatches, BatchNumbersDifferingInCaseOrBlanksAreOneBatch)
{
    const yearend::NextYear next = MakeNextYear();
    nx.Execute(QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (40, 1, ?, ' b7 ', "
                              "'30/Jun/2027')"),
               {amoxy});
    ASSERT_OK(yearend::FillBatchRows());
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select distinct PrdEntId from PrdEntDet where GdnId = 2")), QStringLiteral("40"));
}

// A batch moved to another godown by a transfer has no line of its own there but the transfer
// in: it is carried there with the rates it came with, as in the godown it came from, so the
// next year offers it at its MRP.
TEST_F(YearEndBatches, ABatchMovedByATransferCarriesItsRatesIntoTheOtherGodown)
{
    const yearend::NextYear next = MakeNextYear();
    const Line moved{amoxy, 3, 12.00, kMain, QStringLiteral("D'SOUZA"), QStringLiteral("31/Dec/2026")};
    Line in = moved;
    in.gdnId = kStore;
    AddDoc({lib::doc::kTransferOut, QDate(2025, 6, 1), {moved}});
    AddDoc({lib::doc::kTransferIn, QDate(2025, 6, 1), {in}});
    ASSERT_OK(yearend::FillBatchRows());
    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select GdnId, Qty, Rate1, Rate2, Rate3 from OpStk where PrdExt1 = 'D''SOUZA' "
                                      "order by GdnId")),
              QStringLiteral("1,1,28,35,40;2,3,28,35,40"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select d.GdnId, d.Rate1, d.Rate2, d.MRPRate from PrdEntDet d join PrdEnt e on "
                                      "e.PrdEntId = d.PrdEntId where e.RgEntNo = 'D''SOUZA' order by d.GdnId")),
              QStringLiteral("1,28,35,40;2,28,35,40"));
}

// "Last Purchase Rate" and the tax of each carried line come from one pass over the year's
// purchase lines. They are what the per-product reads give (CarryRates; the product's latest
// type-92 line, LatestDocLine): through two purchases of one day, a type-92 purchase of
// another location (its tax counts, its rate does not), another purchase type (its rate
// counts, its tax does not), a line in unit 0 (its Rate, not its BasRate) and a purchase after
// the year's end (neither).
TEST_F(YearEndBatches, CarriedRatesAndTaxesAreThoseOfTheLatestPurchaseLines)
{
    const yearend::NextYear next = MakeNextYear();
    const auto purchase = [&](int docId, const QDate& day, int gdnId, double rate, const char* tax, double taxRate) {
        Line l{amoxy, 1, rate, gdnId, QStringLiteral("B7"), QStringLiteral("30/Jun/2027")};
        l.exRate = taxRate;
        l.moved = false;
        const std::int64_t sp = AddDoc({docId, day, {l}});
        year().Execute(QStringLiteral("Update SPDet set PrdExt5 = ? where SPId = ?"), {QString::fromLatin1(tax), sp});
        return sp;
    };
    purchase(lib::doc::kPurchase, QDate(2025, 9, 1), kMain, 13, "2x", 5);
    purchase(lib::doc::kPurchase, QDate(2025, 9, 1), kMain, 14, "1", 12);   // the day's later document
    const std::int64_t elsewhere = purchase(lib::doc::kPurchase, QDate(2025, 10, 1), kMain, 99, "3", 18);
    year().Execute(QStringLiteral("Update SP set LocId = 2 where SPId = ?"), {elsewhere});
    const std::int64_t unitless = purchase(lib::doc::kStdPurchase, QDate(2025, 11, 1), kStore, 11, "4", 28);
    year().Execute(QStringLiteral("Update SPDet set UnitId = 0, BasRate = 1.1 where SPId = ?"), {unitless});
    purchase(lib::doc::kPurchase, QDate(2026, 4, 2), kMain, 50, "5", 40);

    ASSERT_OK(yearend::CarryBatchStk(next, RateBy::LastPurchase));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select PrdExt1, GdnId, Rate, TaxType, TaxRate from OpStk order by PrdExt1, GdnId")),
              QStringLiteral("B7,1,14, 3,18;B7,2,11, 3,18;D'SOUZA,1,14, 3,18"));
    const yearend::CarryRates rates(RateBy::LastPurchase);
    const lib::AppState& s = App::state();
    db::Recordset tax = lib::stock::LatestDocLine(year(), QStringLiteral("SPDet.PrdExt5, SPDet.ExRate"), amoxy, 1, 1,
                                                  s.dtYrToDt, QString::number(lib::doc::kPurchase), 0, 0);
    ASSERT_FALSE(tax.EOF_());
    for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select GdnId, Rate, TaxType, TaxRate from OpStk"));
         !rs.EOF_(); rs.MoveNext()) {
        EXPECT_EQ(rs[1].toDouble(), rates.Of(amoxy, std::int16_t(rs[0].toInt())));
        EXPECT_EQ(rs[2].toString(), QStringLiteral(" ") + tax[0].toString().left(1));
        EXPECT_EQ(rs[3].toDouble(), tax[1].toDouble());
    }
}
