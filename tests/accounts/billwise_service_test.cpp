// The bill-wise service without its window: edited documents, the removal of a document's
// rows, the shrink of a document others applied more to, and the saves' transactions (the
// re-read of what is still open, failures, a caller's own transaction).

#include "billwise_fixture.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace billwise_service_test {

using billwise::AdjDoc;
using billwise::kCredit;
using billwise::kDebit;
using billwise_test::BillWiseTest;
using billwise_test::kCreditor;
using billwise_test::kDebtor;

class BillWiseServiceTest : public BillWiseTest {
protected:
    // The year file through a connection of another computer.
    db::Connection& other()
    {
        if (!other_.IsOpen())
            other_.Open(path(yearFile));
        return other_;
    }

    // A trigger that fails the first statement of the kind on the table.
    void failOn(const char* table, const char* kind)
    {
        year().Execute(QStringLiteral("create trigger fail_%1_%2 before %2 on %1 begin select raise(abort, 'injected'); end")
                           .arg(QString::fromLatin1(table), QString::fromLatin1(kind)));
    }

    db::Connection other_;
};

TEST_F(BillWiseServiceTest, AnEditedDocumentRewritesItsAdjustmentsAndItsItemFollowsTheChange)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 6, 1), kCredit, 300);
    saveNew(key(93, QStringLiteral("a"), 1, 1000));   // 400 and 300, 300 on account
    saveNew(key(15, QStringLiteral("R"), 3, 100, kCredit));   // settles 100 of the bill's item

    struct Case {
        const char* name;
        double amount;
        std::vector<double> typed;   // allocations of the listed rows, in grid order
        QStringList items, adjustments;
    };
    const Case cases[] = {
        {"raised, allocations as listed", 1200, {400, 300},
         {"15 R1 2 400.00", "15 R2 2 300.00", "93 a1 1 500.00"},
         {"93 a1 1 -> 15 R1: 1200.00 400.00", "93 a1 1 -> 15 R2: 1200.00 300.00", "15 R3 2 -> 93 a1: 100.00 100.00"}},
        {"lowered, the second allocation given up", 600, {400, 0},
         {"15 R1 2 400.00", "15 R2 2 300.00", "93 a1 1 200.00"},
         {"93 a1 1 -> 15 R1: 600.00 400.00", "15 R3 2 -> 93 a1: 100.00 100.00"}},
        {"all of it allocated but what others applied", 800, {400, 300},
         {"15 R1 2 400.00", "15 R2 2 300.00", "93 a1 1 100.00"},
         {"93 a1 1 -> 15 R1: 800.00 400.00", "15 R3 2 -> 93 a1: 100.00 100.00", "93 a1 1 -> 15 R2: 800.00 300.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listed under " A ": the prefix names the same document in any case and with blanks.
        const billwise::DocKey k = key(93, QStringLiteral("a"), 1, c.amount);
        AdjDoc doc = billwise::ListEditItems(year(), master(), key(93, QStringLiteral(" A "), 1, c.amount));
        doc.key = k;
        ASSERT_EQ(doc.rows.size(), 2u);
        EXPECT_EQ(doc.AdjBy(), 10000);
        for (std::size_t i = 0; i < c.typed.size(); ++i)
            doc.rows[i].adjusted = billwise::ToPaise(c.typed[i]);
        const lib::Result<> r = billwise::SaveAdjustments(year(), doc);
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(adjustments(), c.adjustments);
        // The document's amount is its item plus its own adjustments.
        const AdjDoc again = billwise::ListEditItems(year(), master(), k);
        EXPECT_EQ(again.preAmt, billwise::ToPaise(c.amount));
    }
}

TEST_F(BillWiseServiceTest, TheListingOfAnEditedDocumentOffersItsOwnAdjustmentsFirst)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 6, 1), kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 5, 1), kCredit, 300);
    // The bill took 100 of R1 only; R2 is older but comes after the bill's own adjustment.
    AdjDoc doc = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral("A"), 1, 100));
    doc.rows[0].adjusted = 0;
    doc.rows[1].adjusted = 10000;
    ASSERT_TRUE(billwise::SaveAdjustments(year(), doc).ok());

    const AdjDoc edit = billwise::ListEditItems(year(), master(), key(93, QStringLiteral("A"), 1, 500));
    ASSERT_EQ(edit.rows.size(), 2u);
    EXPECT_EQ(edit.rows[0].docNo, QStringLiteral("R1"));
    EXPECT_EQ(edit.rows[0].amount, 40000);   // its 100 and the 300 still open
    EXPECT_EQ(edit.rows[0].adjusted, 10000);
    EXPECT_EQ(edit.rows[0].stored, 10000);
    EXPECT_GT(edit.rows[0].agA2Id, 0);
    EXPECT_EQ(edit.rows[1].docNo, QStringLiteral("R2"));
    EXPECT_EQ(edit.rows[1].adjusted, 0);
    EXPECT_EQ(edit.rows[1].agA2Id, 0);
    EXPECT_FALSE(edit.rows[1].stored);
    EXPECT_EQ(edit.UnAdjusted(), 40000);
}

TEST_F(BillWiseServiceTest, ANewDocumentsListingLeavesOutOnlyItsOwnItemsAndWhatIsSettled)
{
    struct Item {
        std::int32_t docId;
        const char* pref;
        std::int64_t docNo;
        QDate date;
        const char* side;
        double amount;
        std::int32_t actId;
    };
    // The bill is 93 " A " 7 of the debtor; it settles credit items of the debtor.
    const Item items[] = {
        {93, "a", 7, QDate(2010, 4, 1), "2", 500, kDebtor},          // its own item, side turned: never listed
        {93, "A", 8, QDate(2010, 4, 2), "2", 400, kDebtor},          // another number
        {93, "B", 7, QDate(2010, 4, 3), "2", 300, kDebtor},          // another prefix
        {66, "a", 7, QDate(2010, 4, 4), "2", 200, kDebtor},          // another type
        {93, "a", 7, QDate(2010, 4, 5), "2", 100, kCreditor},        // another party
        {15, "R", 1, QDate(2010, 3, 30), "2", 50, kDebtor},          // settled in full below
        {15, "R", 4, QDate(2010, 3, 31), "2", 80, kDebtor},          // 30 of it left below
        {15, "R", 2, QDate(2010, 4, 6), "1", 600, kDebtor},          // the bill's own side
    };
    for (const Item& i : items)
        addItem(i.docId, QString::fromLatin1(i.pref), i.docNo, i.date, QString::fromLatin1(i.side), i.amount, i.actId);
    saveNew(key(93, QStringLiteral("Z"), 1, 100));   // R1's 50 and 50 of R4

    const AdjDoc doc = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral(" A "), 7, 100));
    QStringList listed;
    for (const billwise::AdjRow& r : doc.rows)
        listed << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(r.docNo, r.type, r.drCr, billwise::AmtText(r.amount), billwise::AmtText(r.adjusted));
    EXPECT_EQ(listed, (QStringList{"R4 RCPT Cr 30.00 30.00", "A8 SALE Cr 400.00 70.00", "B7 SALE Cr 300.00 0.00",
                                   "a7 CRNT Cr 200.00 0.00"}));
}

TEST_F(BillWiseServiceTest, RemovingADocumentReleasesItsAdjustmentsAndReturnsWhatOthersApplied)
{
    addItem(66, QStringLiteral("C"), 1, QDate(2010, 5, 1), kCredit, 250);
    saveNew(key(93, QStringLiteral("A"), 1, 1000));            // takes the credit note's 250
    saveNew(key(15, QStringLiteral("R"), 1, 600, kCredit));   // settles 600 of the bill, nothing left
    saveNew(key(15, QStringLiteral("R"), 2, 500, kCredit));   // 150 of the bill, 350 on account
    ASSERT_EQ(items(), (QStringList{"66 C1 2 250.00", "93 A1 1 750.00", "15 R2 2 350.00"}));

    const lib::Result<> r = billwise::ReleaseDocItems(year(), key(93, QStringLiteral(" a"), 1, 1000));
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // The credit note is open again; each receipt has its amount back on its own item.
    EXPECT_EQ(items(), (QStringList{"66 C1 2 250.00", "15 R2 2 500.00", "15 R1 2 600.00"}));
    EXPECT_EQ(adjustments(), QStringList());
}

TEST_F(BillWiseServiceTest, ShrinkingADocumentWhoseOwnAdjustmentsCarriedItKeepsItsNewAmount)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 1000);
    saveNew(key(93, QStringLiteral("A"), 1, 1000));   // all of it against the receipt: no item of its own
    const AdjDoc doc = billwise::ListEditItems(year(), master(), key(93, QStringLiteral("A"), 1, 700));
    ASSERT_TRUE(doc.NeedsShrink());
    ASSERT_TRUE(billwise::SaveNegative(year(), doc).ok());
    EXPECT_EQ(items(), (QStringList{"15 R1 2 1000.00", "93 A1 1 700.00"}));
    EXPECT_EQ(adjustments(), QStringList());
}

TEST_F(BillWiseServiceTest, ADocumentAcceptedOnAccountWithoutTheListingSavesWhatTheListingOnAccountSaves)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 6, 1), kCredit, 300);
    AdjDoc listed = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral("A"), 1, 1000));
    ASSERT_EQ(listed.Adjusted(), 70000);
    billwise::SetOnAccount(listed, true);
    const AdjDoc whole = billwise::OnAccountItems(master(), key(93, QStringLiteral("A"), 2, 1000));
    EXPECT_EQ(whole.account, listed.account);
    EXPECT_EQ(whole.grpId, listed.grpId);
    EXPECT_EQ(whole.preAmt, listed.preAmt);
    EXPECT_EQ(whole.total, listed.total);
    EXPECT_TRUE(whole.onAccount);
    EXPECT_EQ(whole.UnAdjusted(), listed.UnAdjusted());
    for (const AdjDoc* doc : std::initializer_list<const AdjDoc*>{&listed, &whole}) {
        const lib::Result<> r = billwise::SaveAdjustments(year(), *doc);
        ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    }
    // Both whole on account, the party's other items left open.
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "15 R2 2 300.00", "93 A1 1 1000.00", "93 A2 1 1000.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_EQ(year().OpenRecordset(QStringLiteral("select count(distinct GrpId) from AgA1 where DocId = 93"))[0].toInt(), 1);
}

TEST_F(BillWiseServiceTest, AnItemSettledMeanwhileByAnotherComputerIsRefusedAndNothingIsWritten)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 400);
    const AdjDoc doc = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral("A"), 1, 1000));
    ASSERT_EQ(doc.rows.at(0).adjusted, 40000);
    other().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                   "ActId, ActEffect, DocAmt, AdjAmt) values (9, 1, 1, 1, 1, 93, 'B', 7, 31, '1', 50, 50)"));
    const lib::Result<> r = billwise::SaveAdjustments(year(), doc);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, QStringLiteral("Amount is greater than Doc Amount."));
    EXPECT_EQ(r.refusal().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(items(), QStringList{"15 R1 2 400.00"});
    EXPECT_EQ(adjustments().size(), 1);
}

TEST_F(BillWiseServiceTest, AFailureRollsEachSaveBackWithItsBox)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 400);
    saveNew(key(93, QStringLiteral("A"), 1, 500));            // 400 against R1, 100 on account
    saveNew(key(15, QStringLiteral("R"), 2, 100, kCredit));   // settles the bill's 100
    const QStringList itemsBefore = items(), adjustmentsBefore = adjustments();
    failOn("AgA1", "delete");
    failOn("AgA1", "insert");

    const AdjDoc fresh = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral("A"), 2, 500));
    const AdjDoc shrunk = billwise::ListEditItems(year(), master(), key(93, QStringLiteral("A"), 1, 50));
    ASSERT_TRUE(shrunk.NeedsShrink());
    const std::pair<const char*, lib::Result<>> runs[] = {
        {"save", billwise::SaveAdjustments(year(), fresh)},
        {"release", billwise::ReleaseDocItems(year(), key(93, QStringLiteral("A"), 1, 500))},
        {"shrink", billwise::SaveNegative(year(), shrunk)},
    };
    for (const auto& [name, r] : runs) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(r.ok());
        ASSERT_TRUE(r.refusal().error);
        EXPECT_EQ(r.refusal().text, billwise::SaveErrorRefusal(*r.refusal().error).text);
        EXPECT_FALSE(year().InTransaction());
        EXPECT_EQ(items(), itemsBefore);
        EXPECT_EQ(adjustments(), adjustmentsBefore);
    }
}

TEST(BillWiseSaveError, EachErrorHasItsBox)
{
    const QString network = QStringLiteral("Help message - Save bill after some time");
    const struct {
        std::int32_t number;
        const char* text;
        QString title;
        int icon;
    } cases[] = {
        {db::ErrNo::Busy, "Someone else on network is working on same bill OR same data. Please save this bill after some time. ",
         network, 0},
        {db::ErrNo::Conversion, "Someone else on network is working on same bill OR same data. Please save this bill after some time. ",
         network, 0},
        {std::int32_t(0x8004D00E), "\r\nData not saved, try saving later on", network, 0},
        {db::ErrNo::Duplicate, "(Saving): UNIQUE constraint failed -2147217873 SQLite database engine\r\rPlease save this bill after some time.",
         QStringLiteral("Informative message"), ui::vbExclamation},
    };
    for (const auto& c : cases) {
        const lib::LibError e{c.number, QStringLiteral("UNIQUE constraint failed"), QStringLiteral("SQLite database engine")};
        const lib::Refusal r = billwise::SaveErrorRefusal(e);
        EXPECT_EQ(r.text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.icon, c.icon);
    }
}

TEST_F(BillWiseServiceTest, ASaveInsideTheCallersTransactionIsPartOfIt)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), kCredit, 400);
    const AdjDoc doc = billwise::ListOpenItems(year(), master(), key(93, QStringLiteral("A"), 1, 1000));
    {
        db::Transaction bill(year());
        ASSERT_TRUE(billwise::SaveAdjustments(year(), doc).ok());
        EXPECT_TRUE(bill.Active());
        EXPECT_EQ(scalar(yearFile, QStringLiteral("select count(*) from AgA2")).toInt(), 0);   // not yet committed
        // The bill's own save fails after it: nothing of the bill-wise rows stays.
    }
    EXPECT_EQ(items(), QStringList{"15 R1 2 400.00"});
    EXPECT_EQ(adjustments(), QStringList());

    // A failed bill-wise save undoes only its own part of the caller's transaction.
    failOn("AgA2", "insert");
    db::Transaction bill(year());
    year().Execute(QStringLiteral("insert into File1 (File1Id, DocId) values (77, '93')"));
    EXPECT_FALSE(billwise::SaveAdjustments(year(), doc).ok());
    EXPECT_TRUE(bill.Active());
    bill.Commit();
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select count(*) from File1 where File1Id = 77")).toInt(), 1);
    EXPECT_EQ(adjustments(), QStringList());
}

} // namespace billwise_service_test
