// The save of an inter-godown transfer: the out and in documents it writes, its checks (sides,
// minimum level, same batch, dated availability), a failure anywhere leaving neither document,
// an edit whose in document is gone, and the delete with its guard on the to godown.

#include "accounts/billwise/BillWise.h"
#include "entries/transfer/TransferLoad.h"
#include "platform/sys/Clock.h"
#include "support/Atomicity.h"
#include "support/MachineDay.h"
#include "support/ScriptedBoxes.h"
#include "transfer_fixture.h"

#include <gtest/gtest.h>

using namespace entries;

// Drives SaveTransfer, ValidateTransfer and DeleteTransfer against the fixture's databases and
// reads the tables back to see what they left. A test usually starts from T1(), a valid transfer
// of batch B1 from godown 1 to godown 2, and alters one thing. The keys a save returns tie the
// pair together: passed to a later save they make it an edit, and a delete needs them too.
// Refusals are judged twice, by the text or kind returned and by the rows and stock that must be
// unchanged. The last tests repeat the save under failing statements, killed processes and a
// machine date outside the year.
class TransferSaveTest : public TransferDb {
protected:
    // The statement must yield a single row with the figure in its first column, as an aggregate
    // without grouping does even over no rows.
    double Sum(const QString& sql) { return year().OpenRecordset(sql)[0].toDouble(); }

    // Clears the whole table first, so one level exists at a time and the fixed id 1 can be
    // inserted again by a second call. The level is set for godown 1, the side the goods leave.
    void SetMinLevel(std::int32_t prdId, double level)
    {
        master().Execute(QStringLiteral("delete from PrdGdnSet"));
        master().Execute(QStringLiteral("insert into PrdGdnSet (PrdGdnSetId, NewId, PrdId, GdnId, MinLevel) values "
                                        "(1, 1, ?, 1, ?)"),
                         {prdId, level});
    }
    // Keeps T1's number, date and both sides and swaps only the lines, so a refusal can come only
    // from the lines given.
    TransferDoc OfR(std::vector<TransferLine> lines)
    {
        TransferDoc d = T1();
        d.lines = std::move(lines);
        return d;
    }
    // R1 and R2 are two batches of one product. Lines of both therefore pass the same-batch check
    // while still adding up for the product's minimum level.
    TransferLine R1(double qty) { return Line(kR, QStringLiteral("R"), r1, QStringLiteral("R1"), QStringLiteral("31/Dec/2012"), qty); }
    TransferLine R2(double qty) { return Line(kR, QStringLiteral("R"), r2, QStringLiteral("R2"), QStringLiteral("30/Nov/2012"), qty); }

    // Counts whole tables, the fixture's own rows included, so the figure means something only
    // when compared before and after a call. It shows rows added or removed, not values changed
    // within a row.
    std::int64_t TransferRows()
    {
        std::int64_t n = 0;
        for (const char* t : {"SP", "SPDet", "SF1", "File1", "MdlsDefM"})
            n += Count(QString::fromLatin1(t), QStringLiteral("1 = 1"));
        return n;
    }
};

TEST_F(TransferSaveTest, SavesTheOutAndInDocumentsUnderOneNumber)
{
    TransferDoc d = T1();
    const lib::Result<TransferKeys> keys = SaveTransfer(d);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    const TransferKeys& k = keys.value();
    const QString sp = QStringLiteral("select GdnId, CostId, Act1Id, Grp2Id, Act2Id, DocPref, DocNo from SP where SPId = ?");
    // The out document takes the from side and the in document the to side, each with its own
    // contra account (2 and 3), while both carry the number T/1.
    EXPECT_EQ(Row(sp, {k.out.spId}), (QStringList{"1", "1", "51", "6", "2", "T", "1"}));
    EXPECT_EQ(Row(sp, {k.in.spId}), (QStringList{"2", "2", "52", "7", "3", "T", "1"}));
    EXPECT_EQ(Row(QStringLiteral("select DocId from SP where SPId = ?"), {k.out.spId}), QStringList{"191"});
    EXPECT_EQ(Row(QStringLiteral("select DocId from SP where SPId = ?"), {k.in.spId}), QStringList{"192"});
    const QString f1 = QStringLiteral("select ActId, ActEffect, DocAmt, CostId from File1 where File1Id = ?");
    const QString f2 = QStringLiteral("select ActId, ActEffect, Amt, ACostId from File2 where File1Id = ?");
    // The two documents post in opposite directions: out has account 51 with effect 1 against 2
    // with effect 2, in has 52 with effect 2 against 3 with effect 1. Each posting is for 20 x
    // 25.00 = 500.00.
    EXPECT_EQ(Row(f1, {k.out.file1Id}), (QStringList{"51", "1", "500.00", "1"}));
    EXPECT_EQ(Row(f2, {k.out.file1Id}), (QStringList{"2", "2", "500.00", "1"}));
    EXPECT_EQ(Row(f1, {k.in.file1Id}), (QStringList{"52", "2", "500.00", "2"}));
    EXPECT_EQ(Row(f2, {k.in.file1Id}), (QStringList{"3", "1", "500.00", "2"}));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 4);
    const QString det = QStringLiteral("select DocId, GdnId, CostId, BasQty, Rate1, Rate2, MRPRate from PrdEntDet where SPId = ?");
    EXPECT_EQ(Row(det, {k.out.spId}), (QStringList{"191", "1", "1", "20.00", "18.00", "21.00", "25.00"}));
    EXPECT_EQ(Row(det, {k.in.spId}), (QStringList{"192", "2", "2", "20.00", "18.00", "21.00", "25.00"}));
    // In a transfer's SPDet row Disc2Rate and Disc2Val carry the line's stockist and retail rates,
    // 18.00 and 21.00, which PrdEntDet keeps as Rate1 and Rate2. They are not discounts here.
    EXPECT_EQ(Row(QStringLiteral("select Qty, Rate, Disc2Rate, Disc2Val, PGdnId from SPDet where SPId = ?"), {k.in.spId}),
              (QStringList{"20.00", "25.00", "18.00", "21.00", "2"}));
    // B1 starts with 60 in godown 1, so 20 moved leaves 40 there and puts 20 in godown 2.
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 40);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 2), 20);
    // Over both documents the effects must balance. Effect 1 gives 500 from the out File1 row and
    // 500 from the in File2 row, and effect 2 gives the same from the other two rows.
    EXPECT_DOUBLE_EQ(Sum(QStringLiteral("select sum(DocAmt) from File1 where ActEffect = '1'")) +
                         Sum(QStringLiteral("select sum(Amt) from File2 where ActEffect = '1'")),
                     Sum(QStringLiteral("select sum(DocAmt) from File1 where ActEffect = '2'")) +
                         Sum(QStringLiteral("select sum(Amt) from File2 where ActEffect = '2'")));
    EXPECT_EQ(App::state().dtWorkDate, QDate(2010, 6, 10));

    // Saved again unchanged: the same keys, the same stock.
    TransferDoc again = T1();
    // Passing k makes this an edit. The old 20 must be replaced and not added to, otherwise godown
    // 2 would show 40.
    const lib::Result<TransferKeys> resaved = SaveTransfer(again, k);
    ASSERT_TRUE(resaved) << resaved.refusal().text.toStdString();
    EXPECT_EQ(resaved.value().out.spId, k.out.spId);
    EXPECT_EQ(resaved.value().in.file1Id, k.in.file1Id);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 2);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 2), 20);
}

TEST_F(TransferSaveTest, ANumberTakenMeanwhileMovesBothDocumentsToTheNext)
{
    TransferDoc first = T1(5);
    ASSERT_TRUE(SaveTransfer(first));
    // Built with number 1 again, which the first transfer has just taken. Two transfers of 5 fit
    // easily in the 60 held, so stock plays no part.
    TransferDoc second = T1(5);
    const lib::Result<TransferKeys> keys = SaveTransfer(second);
    ASSERT_TRUE(keys);
    // The save writes the number it really used back into the caller's document, so that the
    // caller can show it.
    EXPECT_EQ(second.docNo, 2);
    EXPECT_EQ(Row(QStringLiteral("select DocNo from SP where SPId = ?"), {keys.value().in.spId}), QStringList{"2"});
}

TEST_F(TransferSaveTest, HeaderChecksRefuseInOrder)
{
    struct Case {
        const char* name;
        std::function<void(TransferDoc&)> change;
        const char* text;
        const char* focus;
    };
    const Case cases[] = {
        {"no number", [](TransferDoc& d) { d.docNo = 0; }, "Please enter the document number.", "TxtDocNo"},
        {"no from cost centre", [](TransferDoc& d) { d.from.costId = 0; }, "Please select Cost Center.", "CboFrCost"},
        {"no to account", [](TransferDoc& d) { d.to.actId = 0; }, "Please select To Cost Center Account", "TxtToParty"},
        {"same godown", [](TransferDoc& d) { d.to.gdnId = 1; }, "'To Godown' can not be same as 'From Godown'.", "CboToGdn"},
        {"same cost centre", [](TransferDoc& d) { d.to.costId = 1; },
         "'To Cost Center' can not be same as 'From Cost Center'.", "CboToCost"},
        {"same account", [this](TransferDoc& d) { d.to.actId = kA; },
         "'To Cost Center Account' can not be same as 'From Cost Center Account'.", "TxtToParty"},
        {"no line", [](TransferDoc& d) { d.lines.clear(); }, "Please select at least one product.", "FG"},
    };
    // A fresh T1 for each case means a single fault per document, so the text and the focus
    // control belong to the check under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferDoc d = T1();
        c.change(d);
        const lib::Result<TransferKeys> keys = SaveTransfer(d);
        ASSERT_FALSE(keys);
        EXPECT_EQ(keys.refusal().text, QString::fromUtf8(c.text));
        EXPECT_EQ(keys.refusal().focus, QString::fromLatin1(c.focus));
        EXPECT_TRUE(keys.refusal().is(TransferRefused::Invalid));
    }
    // SP also holds the fixture's stock documents, hence the filter on the two transfer types.
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 0);
}

// A line takes at most what the batch holds in the from godown on the date and every later day
// it goes out: July's receipt does not count, a later issue bounds it.
TEST_F(TransferSaveTest, ALineTakesNoMoreThanTheBatchHoldsOnTheDate)
{
    struct Case {
        const char* name;
        double qty;
        bool valid;
    };
    for (const Case& c : {Case{"all of June", 60, true}, Case{"July's too", 61, false}, Case{"all", 110, false}}) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a 0 afterwards proves the check reported the first line, counted
        // from 0.
        int line = -1;
        const lib::Result<> valid = ValidateTransfer(year(), T1(c.qty), {}, &line);
        EXPECT_EQ(bool(valid), c.valid);
        if (!c.valid) {
            EXPECT_EQ(valid.refusal().text, QStringLiteral("Product Quantity is more than balance quantity"));
            EXPECT_EQ(valid.refusal().title, QStringLiteral("Message"));
            EXPECT_EQ(line, 0);
        }
    }
    // A document of type 93 takes stock out: 45 on 20 June leaves 60 - 45 = 15 from that day.
    // Taking 16 on 10 June would make the 20th -1, and July's 50 arrive too late to help, so 15 is
    // the most allowed.
    Purchase(kP, b1, QDate(2010, 6, 20), 45, 93);
    EXPECT_FALSE(ValidateTransfer(year(), T1(16), {}));
    EXPECT_TRUE(ValidateTransfer(year(), T1(15), {}));
}

TEST_F(TransferSaveTest, TheSameBatchOnTwoLinesIsRefusedAtTheFirst)
{
    // The repeat stands at index 2 with another product between, so the comparison must reach
    // beyond neighbouring lines. The index reported is that of the earlier line, 0. Together the
    // B1 lines ask for 20 of 60, so the balance is not what refuses them.
    TransferDoc d = T1(10);
    d.lines.push_back(R1(5));
    d.lines.push_back(d.lines[0]);
    int line = -1;
    const lib::Result<> valid = ValidateTransfer(year(), d, {}, &line);
    ASSERT_FALSE(valid);
    EXPECT_EQ(valid.refusal().text, QStringLiteral("Product with same Batch no & Expiry date."));
    EXPECT_EQ(line, 0);
}

TEST_F(TransferSaveTest, ABatchNotInTheListIsRefused)
{
    TransferDoc d = T1();
    // With no batch id the line has only its typed number to go by, and B9 matches no batch in
    // stock.
    d.lines[0].prdEntId = 0;
    d.lines[0].batch = QStringLiteral("B9");
    const lib::Result<TransferKeys> keys = SaveTransfer(d);
    ASSERT_FALSE(keys);
    EXPECT_TRUE(keys.refusal().is(TransferRefused::BatchMissing));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 0);
}

// The minimum level counts all the lines of a product together; an edit gives back what the
// saved transfer takes, so an unchanged transfer saves again.
TEST_F(TransferSaveTest, MinimumLevelCountsTheProductsLinesTogether)
{
    // R has 60 in godown 1. Either line alone would leave 40 or 45, but together they leave 60 -
    // 35 = 25, below 30. Taking 30 leaves exactly 30, which is allowed.
    SetMinLevel(kR, 30);
    TransferDoc both = OfR({R1(20), R2(15)});
    const lib::Result<TransferKeys> refused = SaveTransfer(both);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("The stock of product R is going less than minimum level 30"));
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(ValidateTransfer(year(), OfR({R1(20), R2(10)}), {}));

    SetMinLevel(kR, 20);
    TransferDoc d = OfR({R1(25)});
    const lib::Result<TransferKeys> keys = SaveTransfer(d);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    // 35 left: a new transfer of 25 more would go below 20, the saved one saves again.
    EXPECT_FALSE(ValidateTransfer(year(), OfR({R1(25)}), {}));
    TransferDoc again = OfR({R1(25)});
    const lib::Result<TransferKeys> resaved = SaveTransfer(again, keys.value());
    EXPECT_TRUE(resaved) << resaved.refusal().text.toStdString();

    // Without a level a line may not take the position below 0.
    master().Execute(QStringLiteral("delete from PrdGdnSet"));
    // The keys give back the 25 already saved, so the full 60 is available again: 40 + 20 leaves 0
    // and passes, 40 + 21 leaves -1 and does not.
    const lib::Result<> below = ValidateTransfer(year(), OfR({R1(40), R2(20)}), keys.value());
    EXPECT_TRUE(below);
    EXPECT_FALSE(ValidateTransfer(year(), OfR({R1(40), R2(21)}), keys.value()));
}

// A File2 insert of the in document failing: neither document, B1 still 60 in godown 1; with
// the trigger gone the same transfer saves once.
TEST_F(TransferSaveTest, AFailureInTheInDocumentLeavesNeither)
{
    // ActId 3 occurs only in the in document's File2 row; the out document's has 2 and goes
    // through. SQLite's abort undoes just the failing statement, so removing what was already
    // written depends on the save rolling back its whole transaction.
    year().Execute(QStringLiteral("create trigger InFails after insert on File2 when new.ActId = 3 begin select "
                                  "raise(abort, 'disk full'); end"));
    TransferDoc d = T1();
    const lib::Result<TransferKeys> failed = SaveTransfer(d);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.refusal().text.startsWith(QStringLiteral("(Saving): "))) << failed.refusal().text.toStdString();
    // These four tables are empty before a transfer is saved and can be counted whole. The three
    // below hold rows of the fixture's stock as well and are counted by document type.
    for (const char* table : {"SPDet", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    for (const char* table : {"SP", "SF1", "PrdEntDet"})
        EXPECT_EQ(Count(QString::fromLatin1(table), QStringLiteral("DocId in (191, 192)")), 0) << table;
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 60);
    // A failed save must leave the caller's number alone, because the same object is saved again
    // below.
    EXPECT_EQ(d.docNo, 1);
    year().Execute(QStringLiteral("drop trigger InFails"));
    ASSERT_TRUE(SaveTransfer(d));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 2);
}

TEST_F(TransferSaveTest, AnEditWhoseInDocumentIsGoneSavesNeither)
{
    TransferDoc d = T1();
    const TransferKeys k = SaveTransfer(d).value();
    // Only the in document's header goes, as if deleted elsewhere. The out document is still
    // there, so the edit is refused only if the save looks for both halves.
    year().Execute(QStringLiteral("delete from SP where SPId = ?"), {k.in.spId});
    TransferDoc edited = T1(30);
    const lib::Result<TransferKeys> refused = SaveTransfer(edited, k);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    // The out line still has the saved 20 and not the 30 of the edit. That 30 was within stock (40
    // left plus its own 20), so the missing half is the sole reason for the refusal.
    EXPECT_EQ(Row(QStringLiteral("select Qty from SPDet where SPId = ?"), {k.out.spId}), QStringList{"20.00"});
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 40);
}

// Goods of the in document sold from the to godown since: a delete, or an edit taking less in,
// is refused and nothing changes.
TEST_F(TransferSaveTest, TheInDocumentsGoodsSoldSinceStopDeleteAndLowerEdit)
{
    TransferDoc d = T1();
    const TransferKeys k = SaveTransfer(d).value();
    // Takes 15 of the 20 out of godown 2, leaving 5. Deleting the transfer would leave -15 and
    // cutting it to 10 would leave -5, while cutting it to 15 leaves exactly 0 and is accepted at
    // the end.
    Purchase(kP, b1, QDate(2010, 6, 15), 15, 93, 2, 2);
    const std::int64_t before = TransferRows();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Stock of batch No. B1 31/Dec/2012 will go negative."));
        const lib::Result<> deleted = DeleteTransfer(d, k);
        ASSERT_FALSE(deleted);
        EXPECT_EQ(deleted.refusal().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    }
    EXPECT_EQ(TransferRows(), before);
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Stock of batch No. B1 31/Dec/2012 will go negative."));
        TransferDoc lower = T1(10);
        const lib::Result<TransferKeys> refused = SaveTransfer(lower, k);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.refusal().is(TransferRefused::InUse));
    }
    // Asked as of 10 June, before the sale of the 15th, so it shows the transfer's own 20
    // untouched by both refused attempts.
    EXPECT_DOUBLE_EQ(BatchIn(b1, 2, QDate(2010, 6, 10)), 20);
    TransferDoc enough = T1(15);
    EXPECT_TRUE(SaveTransfer(enough, k));
}

// Another computer changed the out or the in document after this one showed the transfer: the
// delete from what this one shows is refused as an edit would be, and both documents stay.
TEST_F(TransferSaveTest, ATransferChangedSinceItWasShownIsNotDeleted)
{
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out ? "out" : "in");
        TransferDoc d = T1();
        const TransferKeys k = SaveTransfer(d).value();
        // A change of rate alters neither the row count nor the stock, so neither the
        // deleted-record check nor the stock guard can be what refuses. d and k still describe the
        // transfer as it was before this update.
        year().Execute(QStringLiteral("update SPDet set Rate = Rate + 1 where SPId = ?"), {out ? k.out.spId : k.in.spId});
        const std::int64_t before = TransferRows();
        const lib::Result<> deleted = DeleteTransfer(d, k);
        ASSERT_FALSE(deleted);
        EXPECT_EQ(deleted.refusal().text, QString::fromLatin1(kDocChangedText));
        EXPECT_EQ(TransferRows(), before);
        // Loading again picks up the changed rate, and the delete then goes through. It also
        // clears the transfer away, so the second pass starts from the same state as the first.
        const LoadedTransfer shown = *LoadTransfer(k.out.spId);
        ASSERT_TRUE(DeleteTransfer(shown.doc, shown.keys));
    }
}

TEST_F(TransferSaveTest, DeleteRemovesBothDocuments)
{
    TransferDoc d = T1();
    const TransferKeys k = SaveTransfer(d).value();
    ASSERT_TRUE(DeleteTransfer(d, k));
    for (const char* table : {"SPDet", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId in (191, 192)")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId in (191, 192)")), 0);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 60);
}

TEST_F(TransferSaveTest, FailureAtAnyStatementSavesNeitherDocument)
{
    // Both database files are listed because a save works with the year's data and the master's.
    testsupport::AtomicSave save;
    const lib::AppState& s = App::state();
    save.files = {s.strYearPath, s.strMasterPath};
    save.titles = {QStringLiteral("Informative message"), QStringLiteral("Help message - Save bill after some time"),
                   QStringLiteral("Inmformation Message")};
    // A factory: each call builds a new T1 and returns the attempt to save it. The document is
    // held by shared pointer because the returned lambda outlives this scope and SaveTransfer may
    // change the number in it.
    save.document = [this] {
        auto doc = std::make_shared<TransferDoc>(T1());
        return [doc] {
            const lib::Result<TransferKeys> saved = SaveTransfer(*doc);
            // The keys may be read only after a successful save, so a refusal is reported with id
            // 0.
            return testsupport::SaveOutcome::Of(saved, saved ? saved.value().out.spId : 0);
        };
    };
    testsupport::Atomicity atomic(save);
    // The lower bound keeps the test from passing when hardly any statement was made to fail.
    EXPECT_GT(atomic.FailEachStatement(), 30);
}

TEST_F(TransferSaveTest, ProcessKilledAfterAnyStatementLeavesThePairWholeOrNone)
{
    testsupport::AtomicSave save;
    const lib::AppState& s = App::state();
    save.files = {s.strYearPath, s.strMasterPath};
    save.titles = {QStringLiteral("Informative message")};
    save.document = [this] {
        auto doc = std::make_shared<TransferDoc>(T1());
        return [doc] {
            const lib::Result<TransferKeys> saved = SaveTransfer(*doc);
            return testsupport::SaveOutcome::Of(saved, saved ? saved.value().out.spId : 0);
        };
    };
    testsupport::Atomicity atomic(save);
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    // Both outcomes must occur: many kills that leave nothing, and at least one late enough for
    // the whole pair to be there.
    EXPECT_GT(killed.none, 30);
    EXPECT_GE(killed.whole, 1);
}

// The machine's date after the open year: both documents of a transfer keep its date, their
// bill-wise items fall due on it (a transfer has no due days) and their vouchers have no
// cheque date.
TEST_F(TransferSaveTest, ATransfersDatesAreItsOwnNeverTheMachines)
{
    // Set before anything is built, so a date taken from the clock at any step would differ from
    // the transfer's 10 June.
    sys::SetToday(testsupport::kMachineDay);
    TransferDoc d = T1();
    BillWiseRows from, to;
    // True asks for the out document's key with the from account, false for the in document's with
    // the to account. The lists are read before the save, which takes both.
    from.doc = billwise::ListOpenItems(year(), master(), TransferBillWiseKey(d, true, d.from.actId, 0));
    to.doc = billwise::ListOpenItems(year(), master(), TransferBillWiseKey(d, false, d.to.actId, 0));
    const lib::Result<TransferKeys> keys = SaveTransfer(d, {}, &from, &to);
    ASSERT_TRUE(keys) << keys.refusal().text.toStdString();
    // One item for each side, with document date and due date alike. The two entries are
    // identical, so the order in which they are joined does not matter.
    EXPECT_EQ(Row(QStringLiteral("select group_concat(DocDate || ' ' || DueDate, ', ') from AgA1")),
              QStringList{QStringLiteral("2010-06-10 2010-06-10, 2010-06-10 2010-06-10")});
    // A comparison with null is not true in SQL, so a document with one of these dates unset would
    // drop out of the count of 2.
    EXPECT_EQ(Row(QStringLiteral("select count(*) from SP where BillDate = DocDate and LRDate = DocDate and "
                                 "DcDate = DocDate")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(Row(QStringLiteral("select count(*) from File1 join File2 using (File1Id) where File1.ChqDate is null and "
                                 "File2.ChqDate is null")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
