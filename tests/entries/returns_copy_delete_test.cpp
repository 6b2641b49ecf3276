// The sales return's copy of the returned wholesale bill (found by prefix and number, expired
// medicine refused, the near-expiry deduction), and the deletion of a return: the batch check
// of the sales return and a failure anywhere removing nothing.

#include "entries/returns/ReturnCopy.h"
#include "entries/returns/ReturnChecks.h"
#include "entries/returns/ReturnDelete.h"
#include "entries/returns/ReturnLoad.h"
#include "returns_fixture.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"

#include <gtest/gtest.h>

using namespace entries;

class ReturnCopyTest : public ReturnsDb {
protected:
    void SetUp() override
    {
        ReturnsDb::SetUp();
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                        "(3, 1, 'SYRUP-A', '0101003', 1, '1'), (4, 1, 'SYRUP-B', '0101004', 1, '1')"));
        // Bill A/7 of the party with a 2 % discount on each line: expiring 5 months after the
        // return, 2 months before it and 5 months before it.
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, CNTId, GdnId, "
                                      "CostId, DiscRate, UpStk) values (50, 93, 1, 1, 'A', 7, '2010-05-01', ?, 1, 1, 0, '1')"),
                       {kParty});
        const struct {
            int prd;
            const char* expiry;
        } lines[] = {{1, "15/Feb/2011"}, {3, "15/Jul/2010"}, {4, "15/Apr/2010"}};
        int sr = 0;
        for (const auto& l : lines) {
            ++sr;
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, MRPRate, "
                                          "Disc1Rate, ExRate, PrdExt5, RgEntNo, RgPgNo) values (?, 50, ?, ?, 1, 10, 0, 5, "
                                          "8, 2, 5, '1', 'C1', ?)"),
                           {50 + sr, sr, l.prd, QString::fromLatin1(l.expiry)});
        }
    }
    const QDate returnDate{2010, 9, 15};
};

TEST_F(ReturnCopyTest, TheBillIsFoundByPrefixAndNumberWrittenTogether)
{
    struct Case {
        const char* typed;
        std::int32_t found;
    };
    for (const Case& c : {Case{"a7", 50}, Case{" A7 ", 50}, Case{"A 7", 0}, Case{"A8", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FindReturnedBill(QString::fromLatin1(c.typed)), c.found);
    }
    // Only wholesale bills.
    year().Execute(QStringLiteral("update SP set DocId = 210 where SPId = 50"));
    EXPECT_EQ(FindReturnedBill(QStringLiteral("a7")), 0);
}

TEST_F(ReturnCopyTest, ExpiredMedicineIsLeftOutAndNearExpiryGetsTheDeduction)
{
    const CopiedBill bill = ReadReturnedBill(FindReturnedBill(QStringLiteral("a7")), returnDate);
    EXPECT_EQ(bill.partyId, kParty);
    EXPECT_EQ(bill.billDate, QDate(2010, 5, 1));
    EXPECT_EQ(bill.expired, QStringList{"SYRUP-B"});
    EXPECT_EQ(ExpiredRefusal(bill.expired[0]).text,
              QStringLiteral("Can't return. Following Medicine is expired before 3 months.\n'SYRUP-B'"));
    ASSERT_EQ(bill.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(bill.lines[0].discRate, 2.00);
    EXPECT_DOUBLE_EQ(bill.lines[1].discRate, 32.00);
    EXPECT_EQ(bill.lines[1].prdName, QStringLiteral("SYRUP-A"));
    EXPECT_EQ(bill.lines[1].expiry, QStringLiteral("15/Jul/2010"));
    EXPECT_EQ(bill.lines[1].noCtrl, QStringLiteral("1"));

    ReturnDoc d = Return(SalesReturnKind(), returnDate, 0, {});
    ApplyCopy(d, bill, options);
    EXPECT_EQ(d.bill.header.partyId, kParty);
    ASSERT_EQ(d.bill.lines.size(), 2u);
    // 10 x 5 = 50, 32 % off = 16, 5 % tax on 34 = 1.70.
    EXPECT_DOUBLE_EQ(d.bill.lines[1].discVal, 16.00);
    EXPECT_DOUBLE_EQ(d.bill.lines[1].totAmt, 35.70);
}

TEST(ReturnExpiry, DeductionByCalendarMonths)
{
    const QDate ret(2010, 9, 15);
    struct Case {
        QDate expiry;
        double rate;
    };
    for (const Case& c : {Case{QDate(2011, 2, 1), 0}, Case{QDate(2011, 1, 1), 0}, Case{QDate(2010, 12, 31), 30},
                          Case{QDate(2010, 6, 1), 30}, Case{QDate(), 30}}) {
        SCOPED_TRACE(c.expiry.toString().toStdString());
        EXPECT_DOUBLE_EQ(ExpiryDiscRate(c.expiry, ret), c.rate);
    }
}

class ReturnDeleteTest : public ReturnsDb {
protected:
    // A sales return of 10 tablets (or those given, on the day given) into the new batch B2, saved.
    void SaveReturnOfTen(double qty = 10, const QDate& date = QDate(2010, 4, 10))
    {
        SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), qty, 4);
        l.batch = QStringLiteral("B2");
        l.expiry = QStringLiteral("31/Dec/2012");
        doc = Return(SalesReturnKind(), date, kParty, {l});
        const lib::Result<ReturnKeys> k = SaveReturn(doc, {}, options);
        ASSERT_TRUE(k) << k.refusal().text.toStdString();
        keys = k.value();
        b2 = std::int32_t(year().OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = 'B2'"))[0].toInt());
        doc.bill.lines[0].prdEntId = b2;
    }
    ReturnDoc doc;
    ReturnKeys keys;
    std::int32_t b2 = 0;
};

TEST_F(ReturnDeleteTest, AReturnWhoseGoodsWereSoldAgainCannotGo)
{
    SaveReturnOfTen();
    Move(b2, 93, QDate(2010, 4, 20), 8);
    boxes.Expect(QStringLiteral("Stock of batch No. B2 31/Dec/2012 will go negative."));
    const lib::Result<> check = ChkDelReturn(doc, keys);
    ASSERT_FALSE(check);
    EXPECT_EQ(check.refusal().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_EQ(check.refusal().icon, ui::vbCritical);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
}

// A sale allowed only by a later return: 10 bought on 24 April, 10 sold on 11 December, 3
// returned on 26 December, then 3 sold on 19 November (10 there on its day, 3 at the year's
// end). No issue lies after the return, yet deleting it would leave the batch at -3 at the
// year's end: the window's check and the delete's own refuse both.
TEST_F(ReturnDeleteTest, ALaterReturnAnEarlierSaleReliesOnCannotGo)
{
    SaveReturnOfTen(3, QDate(2010, 12, 26));
    Move(b2, 92, QDate(2010, 4, 24), 10);
    Move(b2, 93, QDate(2010, 12, 11), 10);
    Move(b2, 93, QDate(2010, 11, 19), 3);
    boxes.Expect(QStringLiteral("Stock of batch No. B2 31/Dec/2012 will go negative."));
    const lib::Result<> check = ChkDelReturn(doc, keys);
    ASSERT_FALSE(check);
    EXPECT_EQ(check.refusal().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_FALSE(DeleteReturn(doc, keys));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 96")), 1);
}

// Another computer changed the return after this one showed it: the delete from what this one
// shows is refused as an edit would be, and the return stays whole.
TEST_F(ReturnDeleteTest, AReturnChangedSinceItWasShownIsNotDeleted)
{
    SaveReturnOfTen();
    year().Execute(QStringLiteral("update SPDet set Qty = Qty + 1 where SPId = ?"), {keys.spId});
    const lib::Result<> r = DeleteReturn(doc, keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.refusal().text, QString::fromLatin1(kDocChangedText));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 1) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 96")), 1);
}

TEST_F(ReturnDeleteTest, ADeleteRemovesEveryRowItsSaveWroteButTheBatch)
{
    SaveReturnOfTen();
    ASSERT_TRUE(ChkDelReturn(doc, keys));
    ASSERT_TRUE(DeleteReturn(doc, keys));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 96")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B2'")), 1);
}

TEST_F(ReturnDeleteTest, ADeleteWhoseSF1StatementFailsRemovesNothing)
{
    SaveReturnOfTen();
    year().Execute(QStringLiteral("create trigger SF1Kept before delete on SF1 begin select raise(abort, 'kept'); end"));
    const QString before = testsupport::FileContents(App::state().strYearPath);
    const lib::Result<> r = DeleteReturn(doc, keys);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.refusal().text.startsWith(QStringLiteral("Deleting "))) << r.refusal().text.toStdString();
    EXPECT_FALSE(year().InTransaction());
    EXPECT_EQ(testsupport::FileContents(App::state().strYearPath), before);

    // And a failure at any other statement alike.
    year().Execute(QStringLiteral("drop trigger SF1Kept"));
    const QString kept = testsupport::FileContents(App::state().strYearPath);
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        testsupport::StatementProbe probe;
        probe.failAt = k;
        probe.Install(year().handle());
        const lib::Result<> d = DeleteReturn(doc, keys);
        testsupport::StatementProbe::Remove(year().handle());
        if (!probe.fired) {
            ASSERT_TRUE(d);
            break;
        }
        ASSERT_FALSE(d);
        EXPECT_EQ(testsupport::FileContents(App::state().strYearPath), kept);
    }
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

// A saved sales return whose date is moved: earlier always passes; later passes only while the
// issues dated in between are covered without the returned stock.
TEST_F(ReturnDeleteTest, ASavedReturnMovedPastASaleOfItsGoodsIsRefused)
{
    SaveReturnOfTen();
    Move(b2, 93, QDate(2010, 4, 20), 8);
    const std::optional<LoadedReturn> loaded = LoadReturn(keys.spId, SalesReturnKind(), options);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->keys.billDate, QDate(2010, 4, 10));
    struct Case {
        QDate moved;
        bool refused;
    };
    for (const Case c : {Case{QDate(2010, 4, 5), false}, Case{QDate(2010, 4, 10), false}, Case{QDate(2010, 4, 19), false},
                         Case{QDate(2010, 4, 21), true}}) {
        SCOPED_TRACE(c.moved.toString().toStdString());
        ReturnDoc moved = loaded->doc;
        moved.bill.header.docDate = moved.bill.header.dueDate = c.moved;
        const std::optional<lib::Refusal> r = ValidateReturn(moved, loaded->keys, false);
        if (!c.refused) {
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'"));
        EXPECT_EQ(r->icon, ui::vbCritical);
    }
    // A new return dated anywhere is not put to the question.
    ReturnDoc fresh = loaded->doc;
    fresh.bill.header.docDate = fresh.bill.header.dueDate = QDate(2010, 4, 21);
    EXPECT_FALSE(ValidateReturn(fresh, ReturnKeys(), false));
}
