// The purchase and goods received note saved, edited and deleted through SavePurchase and
// DeletePurchase: the rows each writes, the batch guards of a saved document, and a failure
// inside the save leaving nothing behind.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "entries/purchase/PurchaseLoad.h"
#include "lib/BatchQty.h"
#include "purchase_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace entries;

namespace {

// Tests built on this fixture start from what PurchaseDb sets up and save their own documents.
// Several of them count whole tables without a filter, so they rely on no purchase, voucher or
// batch being there before the test writes one.
class PurchaseSave : public PurchaseDb {};

// Follows one purchase of five boxes and one free through each table the save writes. The free box
// moves stock but is not charged, so quantities split into 5, 1 and 6 while the money stays that
// of five boxes.
TEST_F(PurchaseSave, APurchaseWritesItsHeaderLinesBatchVoucherAndLinks)
{
    // The amounts are checked before the save, so a wrong total in the rows can be told from a
    // wrong total in the document: 5 x 60 = 300, 5 % tax on it is 15, and the net of the single
    // line is 315.
    PurchaseDoc d = Doc({Azit("AZ7", 5, 1)});
    EXPECT_DOUBLE_EQ(d.lines[0].amount, 300.00);
    EXPECT_DOUBLE_EQ(d.lines[0].taxVal, 15.00);
    EXPECT_DOUBLE_EQ(d.lines[0].total, 315.00);
    EXPECT_DOUBLE_EQ(d.footer.net, 315.00);
    const PurchaseKeys k = Save(d);
    ASSERT_GT(k.spId, 0);

    // The header row carries the id of its voucher in File1Id, and UpStk holds 1 for a purchase
    // that moves stock. With "Don't Update Stock" the same column holds 2.
    auto sp = Row(QStringLiteral("select DocId, Grp1Id, Act1Id, Grp2Id, Act2Id, GdnId, BillNo, File1Id, UpStk from SP "
                                 "where SPId = ?"),
                  {k.spId});
    EXPECT_EQ(sp[0].toInt(), 92);
    EXPECT_EQ(sp[1].toInt(), 5);
    EXPECT_EQ(sp[2].toInt(), kSupplier);
    EXPECT_EQ(sp[3].toInt(), 7);
    EXPECT_EQ(sp[4].toInt(), 3);
    EXPECT_EQ(sp[5].toInt(), kMain);
    EXPECT_EQ(sp[6].toString(), QStringLiteral("MD/771"));
    EXPECT_EQ(sp[7].toInt(), k.file1Id);
    EXPECT_EQ(sp[8].toString(), QStringLiteral("1"));

    // The line keeps charged and free boxes apart in Qty and Qty1, while BasQty counts both in
    // strips: (5 + 1) x 10 = 60. The rate per strip follows from the same ten to a box, 60 / 10 =
    // 6.
    auto det = Row(QStringLiteral("select Qty, Qty1, BasQty, BasRate, Disc2Rate, Disc2Val, MRPRate, ExRate, ExPUnit, "
                                  "PGdnId, Qty4, RgEntNo, RgPgNo, UnitId from SPDet where SPId = ?"),
                   {k.spId});
    EXPECT_DOUBLE_EQ(det[0].toDouble(), 5);
    EXPECT_DOUBLE_EQ(det[1].toDouble(), 1);
    EXPECT_DOUBLE_EQ(det[2].toDouble(), 60);
    EXPECT_DOUBLE_EQ(det[3].toDouble(), 6);
    EXPECT_DOUBLE_EQ(det[4].toDouble(), 70);
    EXPECT_DOUBLE_EQ(det[5].toDouble(), 80);
    EXPECT_DOUBLE_EQ(det[6].toDouble(), 95);
    EXPECT_DOUBLE_EQ(det[7].toDouble(), 5);
    EXPECT_DOUBLE_EQ(det[8].toDouble(), 15);
    EXPECT_EQ(det[9].toInt(), kMain);
    EXPECT_DOUBLE_EQ(det[10].toDouble(), 60);
    EXPECT_EQ(det[11].toString(), QStringLiteral("AZ7"));
    EXPECT_EQ(det[12].toString(), QStringLiteral("30/Sep/2027"));
    EXPECT_EQ(det[13].toInt(), kBox);

    // The stock voucher line has no split between charged and free goods, so it holds 5 + 1 = 6
    // boxes.
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select Qty from SF2 where SF1Id = ?"), {k.sf1Id})[0].toDouble(), 6);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    const std::int32_t az7 = BatchId("AZ7");
    EXPECT_EQ(Row(QStringLiteral("select RgPgNo from PrdEnt where PrdEntId = ?"), {az7})[0].toString(),
              QStringLiteral("30/Sep/2027"));
    // The batch movement repeats the quantity in boxes and in strips, and names its stock voucher
    // through SF1Id. The balance checked at the end of this test comes to the same 60 strips.
    auto move = Row(QStringLiteral("select PrdQty, BasQty, GdnId, Rate1, Rate2, MRPRate, SF1Id from PrdEntDet where "
                                   "PrdEntId = ?"),
                    {az7});
    EXPECT_DOUBLE_EQ(move[0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(move[1].toDouble(), 60);
    EXPECT_EQ(move[2].toInt(), kMain);
    EXPECT_DOUBLE_EQ(move[3].toDouble(), 70);
    EXPECT_DOUBLE_EQ(move[4].toDouble(), 80);
    EXPECT_DOUBLE_EQ(move[5].toDouble(), 95);
    EXPECT_EQ(move[6].toInt(), k.sf1Id);

    // The voucher holds the net of 315 twice, once against the supplier in File1 and once against
    // account 3 in File2, with opposite ActEffect values. The two amounts have to agree for the
    // posting to balance.
    auto v = Row(QStringLiteral("select ActId, ActEffect, DocAmt, DocId from File1 where File1Id = ?"), {k.file1Id});
    EXPECT_EQ(v[0].toInt(), kSupplier);
    EXPECT_EQ(v[1].toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(v[2].toDouble(), 315);
    auto w = Row(QStringLiteral("select ActId, ActEffect, Amt from File2 where File1Id = ?"), {k.file1Id});
    EXPECT_EQ(w[0].toInt(), 3);
    EXPECT_EQ(w[1].toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(w[2].toDouble(), 315);
    // MdlsDefM ties the document to what was written for it: EngnId 1 points to the voucher and
    // EngnId 2 to the stock voucher, one row for each.
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId = %1 and EngnId = 1 and EngnFrTrnId = %2")
                                                    .arg(k.spId)
                                                    .arg(k.file1Id)),
              1);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId = %1 and EngnId = 2 and EngnFrTrnId = %2")
                                                    .arg(k.spId)
                                                    .arg(k.sf1Id)),
              1);
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, az7, QDate(2025, 5, 1), kMain, 1, QStringLiteral("CL"))
                         .balance(),
                     60);
}

// A goods received note takes the same save path with another DocId, but gets no voucher: File1Id
// stays 0, the posting tables stay empty, and only the stock link is written. Three boxes bring 30
// strips into the batch.
TEST_F(PurchaseSave, AGoodsReceivedNoteMovesStockAndPostsNothing)
{
    PurchaseDoc d = Doc({Azit("AZ8", 3)}, kDocGrn);
    const PurchaseKeys k = Save(d);
    auto sp = Row(QStringLiteral("select DocId, File1Id from SP where SPId = ?"), {k.spId});
    EXPECT_EQ(sp[0].toInt(), 94);
    EXPECT_EQ(sp[1].toInt(), 0);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 1);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("EngnId = 2 and EngnFrTrnId = %1").arg(k.sf1Id)), 1);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Count(QStringLiteral("File2")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, BatchId("AZ8"), QDate(2025, 5, 1), kMain, 1,
                                              QStringLiteral("CL"))
                         .balance(),
                     30);

    // Saved again as it was loaded: still the one stock link.
    std::optional<LoadedPurchase> loaded = LoadPurchase(year(), k.spId, kDocGrn);
    // The loaded keys must bring back the id of the stock link. The second save passes them on,
    // and the counts below show that it renews the document in place and adds neither a second
    // link nor a second SP row.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->keys.stkLinkId, k.stkLinkId);
    Save(loaded->doc, loaded->keys);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 1);
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
}

// The option leaves out the stock voucher only. The batch movement is still written, with SF1Id 0,
// the stock link stays with a target of 0, and the voucher is posted as usual.
TEST_F(PurchaseSave, DontUpdateStockWritesNoStockVoucherButPosts)
{
    PurchaseDoc d = Doc({Azit("AZ7", 5)});
    d.header.dontUpdateStock = true;
    const PurchaseKeys k = Save(d);
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
    EXPECT_EQ(Row(QStringLiteral("select UpStk from SP"))[0].toString(), QStringLiteral("2"));
    EXPECT_EQ(Row(QStringLiteral("select SF1Id, SF2Id from PrdEntDet"))[0].toInt(), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("EngnId = 2 and EngnFrTrnId = 0")), 1);
    EXPECT_GT(k.file1Id, 0);
}

// Starts each test with a saved purchase that a sale already draws on. Six boxes bring in 60
// strips and the sale takes 50, so 10 are left, and any change that takes more than 10 strips out
// of the batch has to be refused.
class PurchaseAfterSale : public PurchaseDb {
protected:
    void SetUp() override
    {
        // The base has to run first, since both the save and the sale write to the year it sets
        // up.
        PurchaseDb::SetUp();
        doc = Doc({Azit("AZ7", 5, 1)});
        const PurchaseKeys k = Save(doc);
        // The document is read back from its rows, so that its line carries the batch id and its
        // keys match the stored state, as they would for a window that opened it.
        loaded = *LoadPurchase(year(), k.spId, kDocPurchase);
        Sale(BatchId("AZ7"), QDate(2025, 6, 1), 50);
    }
    PurchaseDoc doc;
    LoadedPurchase loaded;
};

// Three boxes and the free one make 40 strips against 50 sold, which would leave the batch at -10.
TEST_F(PurchaseAfterSale, ASmallerQuantityOnTheSavedLineIsRefused)
{
    const PurchaseLine& l = loaded.doc.lines.at(0);
    EXPECT_EQ(l.prdEntId, BatchId("AZ7"));
    // The check shows the batch message in a box of its own before it returns the refusal, so the
    // box has to be announced before the call.
    boxes.Expect(QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative."));
    // The last argument is the whole new quantity of the line in its own unit, so the free box is
    // added to the charged ones.
    const auto refused = CheckSavedLineQty(loaded.doc, loaded.keys, l, 3 + l.freeQty);
    ASSERT_TRUE(refused);
    // The two spaces before "negative" belong to the expected text; closing them up would make the
    // comparison fail.
    EXPECT_EQ(refused->text, QStringLiteral("New Quantity results in  negative stock."));
    EXPECT_EQ(refused->title, QStringLiteral("Message"));
    // Five boxes and one free cover the sale.
    EXPECT_FALSE(CheckSavedLineQty(loaded.doc, loaded.keys, l, 5 + l.freeQty));
}

// Without the purchase the batch would hold 0 - 50 = -50 strips. The box names the batch, and the
// refusal returned after it gives the general reason.
TEST_F(PurchaseAfterSale, DeleteIsRefusedWhileTheSaleUsesTheBatch)
{
    boxes.Expect(QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative."));
    const auto refused = CheckBatchesForDelete(loaded.doc, loaded.keys);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_EQ(refused->icon, ui::vbCritical);
}

// The save's own transaction holds the batch guard, whatever the window checked: "Don't Update
// Stock" on the edit, a quantity the window let pass before another computer sold more, and a
// delete after such a sale are each refused with the delete's boxes, nothing written.
TEST_F(PurchaseAfterSale, EditsAndDeletesThatLeaveTheBatchShortAreRefusedInsideTheSave)
{
    const QString batchBox = QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative.");
    const std::int32_t az7 = BatchId("AZ7");
    // Reads the batch at 31 March 2026, the year's end, with 0 where other tests pass a godown. It
    // is a function and not a stored number because it has to be read again after each refused
    // attempt.
    const auto balance = [&] {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, az7, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL")).balance();
    };
    ASSERT_DOUBLE_EQ(balance(), 10);
    const QStringList before = {QString::number(Count(QStringLiteral("SPDet"))),
                                Row(QStringLiteral("select UpStk from SP where SPId = ?"), {loaded.keys.spId})[0].toString()};

    // Each edit takes strips out of AZ7 in its own way: the first removes all 60, the second
    // leaves (3 + 1) x 10 = 40, and the third moves the 60 to AZ8. Against 50 sold, each would put
    // AZ7 below 0.
    struct Case {
        const char* name;
        std::function<void(PurchaseDoc&)> edit;
    } cases[] = {
        {"Don't Update Stock", [](PurchaseDoc& d) { d.header.dontUpdateStock = true; }},
        {"a smaller quantity", [](PurchaseDoc& d) {
             d.lines[0].qty = 3;
             // The order matters here: the line rule works out the new line total, and the footer
             // is then summed from it. In the other order the footer would keep the net of the old
             // quantity.
             ApplyLineRule(d.lines[0], TaxOnRate());
             PurchaseTotals(d, TaxOnRate());
         }},
        {"another batch", [](PurchaseDoc& d) {
             d.lines[0].batch = QStringLiteral("AZ8");
             // The id is cleared along with the number, so the line no longer points to AZ7.
             d.lines[0].prdEntId = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so no edit carries over to the next. The same keys serve
        // all of them, because a refused save leaves the stored document as it was loaded.
        PurchaseDoc edited = loaded.doc;
        c.edit(edited);
        const auto refused = SavePurchase(edited, loaded.keys);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.refused(PurchaseRefused::Batches));
        // Here the batch message comes back in the refusal's lead, where the window's check shows
        // it in a box.
        EXPECT_EQ(refused.refusal().lead, batchBox);
        EXPECT_EQ(refused.refusal().text, QStringLiteral("New Quantity results in  negative stock."));
        EXPECT_DOUBLE_EQ(balance(), 10);
        EXPECT_EQ(Row(QStringLiteral("select UpStk from SP where SPId = ?"), {loaded.keys.spId})[0].toString(),
                  before[1]);
    }

    // Four boxes and the free one cover the sale when the window checks; another computer then
    // sells five more strips before the save.
    PurchaseDoc lowered = loaded.doc;
    // (4 + 1) x 10 = 50 strips just cover the 50 sold, so the check made now lets the edit pass
    // with a balance of 0.
    lowered.lines[0].qty = 4;
    ApplyLineRule(lowered.lines[0], TaxOnRate());
    PurchaseTotals(lowered, TaxOnRate());
    EXPECT_FALSE(CheckSavedLineQty(loaded.doc, loaded.keys, loaded.doc.lines[0], 4 + loaded.doc.lines[0].freeQty));
    // A second connection to the same year file stands for the other computer. Its sale brings the
    // issues to 55, so the lowered purchase would now leave 50 - 55 = -5.
    db::Connection other;
    other.Open(App::state().strYearPath);
    Sale(az7, QDate(2025, 6, 5), 5, &other);
    const auto late = SavePurchase(lowered, loaded.keys);
    ASSERT_FALSE(late.ok());
    EXPECT_TRUE(late.refused(PurchaseRefused::Batches));
    // 60 bought less 55 sold: the stored purchase still counts with its six boxes, so the refused
    // save changed nothing.
    EXPECT_DOUBLE_EQ(balance(), 5);

    const auto deleted = DeletePurchase(loaded.doc, loaded.keys);
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(deleted.refusal().lead, batchBox);
    EXPECT_EQ(deleted.refusal().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_EQ(deleted.refusal().icon, ui::vbCritical);
    // The filter on DocId is needed because sales lie in SP too, under 93.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 92")), 1);
    EXPECT_DOUBLE_EQ(balance(), 5);

    // A larger quantity lowers nothing and is saved.
    PurchaseDoc raised = loaded.doc;
    // Six charged boxes and the free one make 70 strips, and less the 55 sold that leaves 15. The
    // keys from the first load still work after all the refusals before this.
    raised.lines[0].qty = 6;
    ApplyLineRule(raised.lines[0], TaxOnRate());
    PurchaseTotals(raised, TaxOnRate());
    EXPECT_TRUE(SavePurchase(raised, loaded.keys).ok());
    EXPECT_DOUBLE_EQ(balance(), 15);
}

// Two computers load the same purchase and both save: the second is refused, its edit kept by
// the window, and the document stays as the first saved it; the first may save again.
TEST_F(PurchaseAfterSale, TheSecondOfTwoEditsOfOneLoadedDocumentIsRefused)
{
    // This copy has to be loaded before the first save. Its keys then describe a state that the
    // save replaces, which is how the later save from it is recognised as out of date.
    const LoadedPurchase second = *LoadPurchase(year(), loaded.keys.spId, kDocPurchase);
    PurchaseDoc first = loaded.doc;
    first.header.billNo = QStringLiteral("MD/800");
    const auto saved = SavePurchase(first, loaded.keys);
    ASSERT_TRUE(saved.ok()) << saved.refusal().text.toStdString();

    PurchaseDoc other = second.doc;
    other.header.billNo = QStringLiteral("MD/900");
    const auto refused = SavePurchase(other, second.keys);
    ASSERT_FALSE(refused.ok());
    // A changed document is refused under the same kind as a deleted one, so only the text tells a
    // caller which of the two it met.
    EXPECT_TRUE(refused.refused(PurchaseRefused::Deleted));
    EXPECT_EQ(refused.refusal().text, QString::fromLatin1(kDocChangedText));
    EXPECT_EQ(Row(QStringLiteral("select BillNo from SP where SPId = ?"), {loaded.keys.spId})[0].toString(),
              QStringLiteral("MD/800"));
    // Its delete from what it showed is refused the same way.
    const auto deleted = DeletePurchase(second.doc, second.keys);
    ASSERT_FALSE(deleted.ok());
    EXPECT_TRUE(deleted.refused(PurchaseRefused::Deleted));
    EXPECT_EQ(deleted.refusal().text, QString::fromLatin1(kDocChangedText));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 92")), 1);

    // The keys given back by the save are used here and not those of the load, because the first
    // save has made the loaded ones out of date.
    first.header.billNo = QStringLiteral("MD/801");
    EXPECT_TRUE(SavePurchase(first, saved.value()).ok()) << "the keys a save hands back know the document";
    // Loaded again, it saves.
    const LoadedPurchase again = *LoadPurchase(year(), loaded.keys.spId, kDocPurchase);
    EXPECT_TRUE(SavePurchase(other, again.keys).ok());
}

// Moving the purchase to 2 June would leave the sale of 1 June with nothing to draw on, although
// the year's end would still show 10 strips. So the date check has to look at the days between and
// not just at the final balance.
TEST_F(PurchaseAfterSale, ADateAfterTheSaleIsRefusedAnEarlierOneIsNot)
{
    PurchaseDoc later = loaded.doc;
    // The due date moves along with the document date, since a due date before the document date
    // is refused with a text of its own and would hide the check meant here.
    later.header.docDate = later.header.dueDate = QDate(2025, 6, 2);
    const auto refused = ValidatePurchase(later, loaded.keys);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'"));
    EXPECT_EQ(refused->title, QStringLiteral("Message"));
    EXPECT_EQ(refused->icon, ui::vbCritical);

    PurchaseDoc earlier = loaded.doc;
    earlier.header.docDate = earlier.header.dueDate = QDate(2025, 4, 20);
    EXPECT_FALSE(ValidatePurchase(earlier, loaded.keys));
}

// A sale allowed only by a later purchase: 10 strips bought on 24 April, 10 sold on 11
// December, 3 bought on 26 December, then 3 sold on 19 November (10 there on its day, 3 at
// the year's end). No issue lies after the later purchase, yet deleting or lowering it would
// leave the batch below 0 at the year's end: the window's check and the save's own refuse
// both; the purchase as it is saves.
TEST_F(PurchaseSave, ALaterPurchaseAnEarlierSaleReliesOnKeepsTheYearEndAtZero)
{
    // Turns the usual line into one counted in strips, so quantities and balances can be compared
    // without the ten to a box. The line rule runs again because the unit was changed after the
    // line was built.
    const auto strips = [](double qty) {
        PurchaseLine l = Azit("AZ9", qty);
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        ApplyLineRule(l, TaxOnRate());
        return l;
    };
    // The document number is a parameter because two purchases are saved in this test and each
    // gets its own.
    const auto dated = [&](double qty, const QDate& date, int no) {
        PurchaseDoc d = Doc({strips(qty)}, kDocPurchase, no);
        d.header.docDate = d.header.dueDate = d.header.billDate = date;
        return d;
    };
    PurchaseDoc first = dated(10, QDate(2025, 4, 24), 1);
    Save(first);
    const std::int32_t az9 = BatchId("AZ9");
    Sale(az9, QDate(2025, 12, 11), 10);
    PurchaseDoc later = dated(3, QDate(2025, 12, 26), 2);
    const PurchaseKeys laterKeys = Save(later);
    // This sale is entered last but dated before the other. By day the batch now runs 10, then 7
    // on 19 November, -3 on 11 December and 0 on 26 December. Entered before the later purchase,
    // it would have put the year's end at -3.
    Sale(az9, QDate(2025, 11, 19), 3);
    const auto yearEnd = [&] {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, az9, QDate(2026, 3, 31), 0, 0, QStringLiteral("CL")).balance();
    };
    ASSERT_DOUBLE_EQ(yearEnd(), 0);
    const LoadedPurchase loaded = *LoadPurchase(year(), laterKeys.spId, kDocPurchase);
    const QString batchBox = QStringLiteral("Stock of batch No. AZ9 30/Sep/2027 will go negative.");

    // One box is announced for the window's check alone; the delete after it reports the same
    // message in its lead.
    boxes.Expect(batchBox);
    const auto checked = CheckBatchesForDelete(loaded.doc, loaded.keys);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    const auto deleted = DeletePurchase(loaded.doc, loaded.keys);
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(deleted.refusal().lead, batchBox);
    EXPECT_DOUBLE_EQ(yearEnd(), 0);

    boxes.Expect(batchBox);
    // Two strips in place of three would leave the year's end at -1, so the loss of a single strip
    // is enough for a refusal.
    EXPECT_TRUE(CheckSavedLineQty(loaded.doc, loaded.keys, loaded.doc.lines[0], 2));
    PurchaseDoc lowered = loaded.doc;
    lowered.lines[0].qty = 2;
    ApplyLineRule(lowered.lines[0], TaxOnRate());
    PurchaseTotals(lowered, TaxOnRate());
    const auto refused = SavePurchase(lowered, loaded.keys);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refused(PurchaseRefused::Batches));
    EXPECT_EQ(refused.refusal().lead, batchBox);
    EXPECT_DOUBLE_EQ(yearEnd(), 0);

    // With the quantity unchanged nothing is lowered, so the shortfall between 11 and 26 December
    // does not stop the check or the save.
    EXPECT_FALSE(CheckSavedLineQty(loaded.doc, loaded.keys, loaded.doc.lines[0], 3));
    PurchaseDoc same = loaded.doc;
    EXPECT_TRUE(SavePurchase(same, loaded.keys).ok());
    EXPECT_DOUBLE_EQ(yearEnd(), 0);
}

// The batch was opened by this purchase and nothing else moves it, so it goes with the document.
// PrdEnt is therefore among the tables that must end up empty, along with the voucher, the stock
// rows and the links.
TEST_F(PurchaseSave, DeletingAPurchaseRemovesItsRowsAndItsOwnBatch)
{
    PurchaseDoc d = Doc({Azit("AZ9", 2)});
    const PurchaseKeys k = Save(d);
    ASSERT_GT(BatchId("AZ9"), 0);
    const LoadedPurchase loaded = *LoadPurchase(year(), k.spId, kDocPurchase);
    EXPECT_FALSE(CheckBatchesForDelete(loaded.doc, loaded.keys));
    ASSERT_TRUE(DeletePurchase(loaded.doc, loaded.keys).ok());
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "File1", "File2", "MdlsDefM", "PrdEnt"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(PurchaseSave, AnEditThatChangesTheBatchRemovesTheOldBatchNoMovementUses)
{
    PurchaseDoc d = Doc({Azit("AZ7", 2)});
    const PurchaseKeys k = Save(d);
    LoadedPurchase loaded = *LoadPurchase(year(), k.spId, kDocPurchase);
    // Only the number is changed, and the line still carries the id of AZ7 from the load. The
    // typed number decides: AZ10 gets a batch of its own, and AZ7, left without a movement, is
    // removed.
    loaded.doc.lines[0].batch = QStringLiteral("AZ10");
    const PurchaseKeys again = Save(loaded.doc, loaded.keys);
    EXPECT_EQ(again.spId, k.spId);
    EXPECT_EQ(again.file1Id, k.file1Id);
    EXPECT_EQ(BatchId("AZ7"), 0);
    EXPECT_GT(BatchId("AZ10"), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 1);
    // One voucher link and one stock link: the edit replaced the links of the first save and did
    // not add two more.
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 2);
}

// SP holds sales, purchases and goods received notes together, so an id alone does not say what it
// belongs to. The load has to compare the DocId and return nothing for a sale, or for a purchase
// asked for as a goods received note.
TEST_F(PurchaseSave, OnlyADocumentOfTheWindowsTypeLoads)
{
    PurchaseDoc d = Doc({Azit("AZ7", 5, 1)});
    const PurchaseKeys k = Save(d);
    Sale(BatchId("AZ7"), QDate(2025, 6, 1), 5);
    const auto saleId = std::int32_t(Row(QStringLiteral("select SPId from SP where DocId = 93"))[0].toInt());
    EXPECT_FALSE(LoadPurchase(year(), saleId, kDocPurchase));
    EXPECT_FALSE(LoadPurchase(year(), k.spId, kDocGrn));
    std::optional<LoadedPurchase> loaded = LoadPurchase(year(), k.spId, kDocPurchase);
    ASSERT_TRUE(loaded);
    EXPECT_DOUBLE_EQ(loaded->doc.footer.net, 315);
    EXPECT_EQ(loaded->doc.header.billNo, QStringLiteral("MD/771"));
    EXPECT_EQ(loaded->doc.lines.at(0).expiry, QStringLiteral("30/Sep/2027"));
    EXPECT_EQ(FindPurchase(year(), kDocPurchase, QString(), 1), k.spId);
}

TEST_F(PurchaseSave, GodownPerLineKeepsEachLinesGodown)
{
    PurchaseDoc d = Doc({Azit("AZ7", 1, 0, 60, kMain), Azit("AZ8", 2, 0, 60, kG2)});
    d.godownPerLine = true;
    // With a godown on each line the header may be left at 0 and still pass the checks. The saved
    // SP row does not keep the 0 but holds kMain, the godown of the first line.
    d.header.gdnId = 0;
    ASSERT_FALSE(ValidatePurchase(d, {}));
    const PurchaseKeys k = Save(d);
    EXPECT_EQ(Row(QStringLiteral("select GdnId from SP where SPId = ?"), {k.spId})[0].toInt(), kMain);
    // The godown of a line is stored in three places: the document line, the stock voucher line
    // and the batch movement. Each query sorts its rows so that the first belongs to AZ7 and the
    // second to AZ8.
    for (const char* sql : {"select PGdnId from SPDet order by SrNo", "select PGdnId from SF2 order by SrNo",
                            "select GdnId from PrdEntDet order by PrdEntDetId"}) {
        auto rs = Row(QString::fromLatin1(sql));
        EXPECT_EQ(rs[0].toInt(), kMain) << sql;
        rs.MoveNext();
        EXPECT_EQ(rs[0].toInt(), kG2) << sql;
    }
    // Two boxes make 20 strips, found under kG2, so the balance follows the line's godown and not
    // the header's.
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, BatchId("AZ8"), QDate(2025, 5, 1), kG2, 1,
                                              QStringLiteral("CL"))
                         .balance(),
                     20);
}

TEST_F(PurchaseSave, TheChecksRefuseInTheirOrder)
{
    struct Case {
        const char* what;
        std::function<void(PurchaseDoc&)> spoil;
        const char* text;
        const char* focus;
        int row;
    };
    // Each case spoils one thing in a document that is otherwise complete, and names the text, the
    // control to focus and the row expected. The totals are set to 0 directly, without running the
    // rules again, so the other amounts stay as they were.
    const Case cases[] = {
        {"no party", [](PurchaseDoc& d) { d.header.partyId = 0; }, "Please select the party.", "TxtParty", -1},
        {"no number", [](PurchaseDoc& d) { d.header.docNo = 0; }, "Please enter the document number.", "TxtDocNo", -1},
        {"no line", [](PurchaseDoc& d) { d.lines.clear(); }, "Please select at least one product.", "FG", -1},
        {"line without godown", [](PurchaseDoc& d) { d.lines[1].gdnId = 0; }, "Select Godown of the product.", "FG", 1},
        {"line total 0", [](PurchaseDoc& d) { d.lines[1].total = 0; }, "Total Amount can not be zero.", "FG", 1},
        {"net 0", [](PurchaseDoc& d) { d.footer.net = 0; }, "The net value is zero.", "FG", -1},
        {"due date before", [](PurchaseDoc& d) { d.header.dueDate = d.header.docDate.addDays(-1); },
         "The due date should be greather than or equal to document date", "DTPDueDate", -1},
    };
    for (const Case& c : cases) {
        // There are two lines so that the spoiled one is the second: row 1 then shows that rows
        // count from 0 and that the check gets past a good line.
        PurchaseDoc d = Doc({Azit("AZ7", 1, 0, 60, kMain), Azit("AZ8", 1, 0, 60, kG2)});
        d.godownPerLine = true;
        c.spoil(d);
        // Starts at a value no case expects, so the check has to write the row itself, including
        // the -1 for a refusal that concerns no line.
        int row = -2;
        const auto refused = ValidatePurchase(d, {}, &row);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(refused->focus, QString::fromLatin1(c.focus)) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
    }
}

TEST_F(PurchaseSave, AFailedVoucherLineLeavesNothingAndTheDocumentAsItWas)
{
    // The temporary trigger makes every insert into File2 fail on this connection, so the save
    // breaks off at the voucher line. The other tables can only end up empty if their rows are
    // rolled back with it.
    year().Execute(QStringLiteral("create temp trigger FailFile2 before insert on main.File2 begin select "
                                  "raise(abort, 'no room for the voucher line'); end"));
    PurchaseDoc d = Doc({Azit("AZ7", 5, 1)});
    const lib::Result<PurchaseKeys> r = SavePurchase(d, {});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.refused(PurchaseRefused::Database));
    // Finding the trigger's own message shows that the save failed where it was meant to and not
    // for some other reason.
    EXPECT_TRUE(r.refusal().text.contains(QStringLiteral("no room for the voucher line"))) << r.refusal().text.toStdString();
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "PrdEnt", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].batch, QStringLiteral("AZ7"));
}

// One row of the line rule's table: what is typed on the line, the two tax options, and the four
// values that must come out.
struct RuleCase {
    const char* what;
    double qty, rate, amount;
    // When set, the amount is what was typed and the rate is worked out from it; otherwise the
    // amount is rate x qty.
    bool amountTyped;
    double discRate, disc2Rate, taxRate, mrp;
    double typedTax;   // a tax value typed over the rate (0: none)
    // taxPos 2 puts the tax on the line and 1 leaves it to the footer. taxWhat 2 takes the tax on
    // the discounted amount and 1 takes it on the MRP.
    int taxPos, taxWhat;
    double wantRate, wantAmount, wantTax, wantTotal;
};

TEST(PurchaseLineRule, AmountsDiscountsAndTax)
{
    // The second discount is taken from what the first leaves: 100, 90, 81, then 5 % tax of 4.05
    // gives 85.05. A typed 100 for 3 gives a rate of 33.33, and the amount is taken again from
    // that as 99.99. Tax on the MRP is 12 % of 2 x 50, so 12 on top of 80.
    const RuleCase cases[] = {
        {"rate x qty, tax on rate", 5, 60, 0, false, 0, 0, 5, 95, 0, 2, 2, 60, 300, 15, 315},
        {"typed amount gives the rate", 3, 0, 100, true, 0, 0, 0, 0, 0, 2, 2, 33.33, 99.99, 0, 99.99},
        {"two discounts then tax", 10, 10, 0, false, 10, 10, 5, 0, 0, 2, 2, 10, 100, 4.05, 85.05},
        {"tax on the MRP", 2, 40, 0, false, 0, 0, 12, 50, 0, 2, 1, 40, 80, 12, 92},
        {"tax in the footer: none on the line", 2, 40, 0, false, 0, 0, 12, 50, 0, 1, 2, 40, 80, 0, 80},
        // 7.00 is 2.333 % of 300: the value typed stands, not 2.33 % of it again (6.99).
        {"typed tax value stands", 5, 60, 0, false, 0, 0, 0, 95, 7, 2, 2, 60, 300, 7, 307},
    };
    for (const RuleCase& c : cases) {
        PurchaseLine l;
        l.qty = c.qty;
        l.rate = c.rate;
        l.amount = c.amount;
        l.discRate = c.discRate;
        l.disc2Rate = c.disc2Rate;
        l.taxRate = c.taxRate;
        l.mrp = c.mrp;
        l.taxVal = c.typedTax;
        PurchaseOptions o;
        o.iTaxPos = c.taxPos;
        o.iMRPRate = c.taxWhat;
        // The last two arguments say which values were typed, as the line's fields alone cannot
        // tell a typed value from a computed one.
        ApplyLineRule(l, o, c.amountTyped, c.typedTax != 0);
        EXPECT_DOUBLE_EQ(l.rate, c.wantRate) << c.what;
        EXPECT_DOUBLE_EQ(l.amount, c.wantAmount) << c.what;
        EXPECT_DOUBLE_EQ(l.taxVal, c.wantTax) << c.what;
        EXPECT_DOUBLE_EQ(l.total, c.wantTotal) << c.what;
    }
}

// The discount is 10 % of 200, so 20, and the footer tax is 5 % of the remaining 180, so 9. The
// other 5 is added without being taxed, which gives 200 - 20 + 5 + 9 = 194.
TEST(PurchaseTotalsRule, FooterBoxesOverTheGross)
{
    PurchaseDoc d;
    PurchaseLine l;
    l.total = 200;
    d.lines = {l};
    d.footer.discRate = 10;
    d.footer.addOthVal = 5;
    d.footer.taxRate = 5;
    PurchaseOptions footerTax;
    footerTax.iTaxPos = 1;
    PurchaseTotals(d, footerTax);
    EXPECT_DOUBLE_EQ(d.footer.gross, 200);
    EXPECT_DOUBLE_EQ(d.footer.discVal, 20);
    EXPECT_DOUBLE_EQ(d.footer.taxVal, 9);
    EXPECT_DOUBLE_EQ(d.footer.net, 194);

    // A per cent over a gross of 0 leaves its value as it was.
    PurchaseDoc empty;
    empty.footer.discRate = 10;
    // Worked out from the rate, the discount would become 10 % of 0 and wipe out the 3.
    empty.footer.discVal = 3;
    PurchaseTotals(empty, footerTax);
    EXPECT_DOUBLE_EQ(empty.footer.discVal, 3);
}

} // namespace

// The machine's date after the open year: a purchase keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(PurchaseSave, APurchaseStoresNoDateOfTheMachine)
{
    // The clock is moved before the document is built, so a date taken from it while building or
    // saving would show up in the search below.
    sys::SetToday(testsupport::kMachineDay);
    PurchaseDoc d = Doc({Azit("AZ7", 5, 1)});
    // The save has to succeed first, since a year without the purchase would pass the search for
    // the date just as well.
    ASSERT_GT(Save(d).spId, 0);
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}

// A purchase or goods received note typed with a batch number the product has and no expiry
// brings the goods into that batch, the line naming its expiry.
TEST_F(PurchaseSave, ABatchNumberTheProductHasTypedWithoutExpiryIsThatBatch)
{
    PurchaseDoc first = Doc({Azit("AZ7", 1)});
    Save(first);
    const std::int32_t az7 = BatchId("AZ7");
    const struct {
        const char* what;
        int docId;
        const char* batch;
    } cases[] = {
        {"a purchase", kDocPurchase, "AZ7"},
        {"a goods received note", kDocGrn, " az7"},
    };
    int no = 1;
    for (const auto& c : cases) {
        PurchaseLine l = Azit(c.batch, 2);
        l.expiry.clear();
        // The number is raised before use, so the two documents get 2 and 3.
        PurchaseDoc d = Doc({l}, c.docId, ++no);
        const PurchaseKeys k = Save(d);
        // The movement gives the batch the goods went into, and the joined line gives the expiry
        // that was left blank in the document and has to be filled in from the batch.
        auto moved = Row(QStringLiteral("select m.PrdEntId, t.RgPgNo from PrdEntDet m join SPDet t on t.SPDetId = "
                                        "m.SPDetId where m.SPId = ?"),
                         {k.spId});
        ASSERT_FALSE(moved.EOF_()) << c.what;
        EXPECT_EQ(moved[0].toInt(), az7) << c.what;
        EXPECT_EQ(moved[1].toString(), QStringLiteral("30/Sep/2027")) << c.what;
    }
    // Neither document opened a batch of its own. One box from the first purchase and two from
    // each of the others make 10 + 20 + 20 = 50 strips in the single batch.
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_DOUBLE_EQ(
        lib::GetBatchQtysOrThrow(year(), 1, 1, az7, QDate(2025, 5, 1), kMain, 1, QStringLiteral("CL")).balance(), 50);
}
