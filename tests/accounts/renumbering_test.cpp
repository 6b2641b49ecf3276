// Renumbering the documents of a class and prefix: trade documents with their voucher, stock
// voucher, batch movements and bill-wise rows; vouchers with their bill-wise rows; one
// transaction, the series index never tripped.

#include "accounts/billwise/Renumbering.h"
#include "backoffice_fixture.h"
#include "platform/ui/MsgBox.h"

namespace renumbering_test {

using backoffice_test::BackOfficeTest;
using backoffice_test::kDebtor;

// Seeds documents straight into the year database, runs one renumbering over them, then reads the
// numbers back table by table. A bill is spread over several tables that repeat its prefix and
// number, so each test checks that the copies still agree afterwards. Trade bills go through
// ReNumSP, which starts from SP rows; vouchers standing alone go through ReNumFile1. Keys stay
// fixed while prefix and number change, so expected rows are listed by key and show which document
// took which number.
class RenumberingTest : public BackOfficeTest {
protected:
    // A wholesale bill with its accounting and stock vouchers, links, a batch movement and its
    // bill-wise item; returns its SPId.
    std::int64_t bill(std::int64_t spId, const QString& pref, std::int64_t no, const QDate& date)
    {
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, Act1Id, UpStk) "
                                      "values (?, ?, ?, 1, 1, 93, ?, ?, '1')"),
                       {spId, pref, no, date, kDebtor});
        // The offsets keep the three keys of one bill apart: bill 2 has voucher 102 and stock
        // voucher 202. With the small SPIds used here, an update that follows the wrong key misses
        // its row and shows up in the expected lists.
        const std::int64_t file1Id = 100 + spId, sf1Id = 200 + spId;
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, ActId) "
                                      "values (?, '93', ?, ?, 1, 1, ?, ?)"),
                       {file1Id, pref, no, date, kDebtor});
        year().Execute(QStringLiteral("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, DocId, DocDate) "
                                      "values (?, ?, ?, 1, 1, 93, ?)"),
                       {sf1Id, pref, no, date});
        // Two link rows tie the bill to its vouchers: EngnId 1 carries the File1 key and EngnId 2
        // the SF1 key. The key subquery yields 1 on an empty table and the next free number after
        // that, so several bills can be seeded in a row.
        for (const auto& [engn, id] : {std::pair<int, std::int64_t>{1, file1Id}, {2, sf1Id}})
            year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) "
                                          "values ((select ifnull(max(MdlDefMId), 0) + 1 from MdlsDefM), 20, ?, ?, ?)"),
                           {spId, engn, id});
        // The batch movement gets no link row; it is tied to the bill by SPId together with DocId
        // 93. SPId alone is not enough, as other document types may hold the same value there.
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, SPId, DocDate, "
                                      "DocPref, DocNo) values (?, 1, 1, 1, 93, ?, ?, ?, ?)"),
                       {spId, spId, date, pref, no});
        // The bill-wise item carries the voucher's File1Id, not the SPId.
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                      "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt) "
                                      "values (?, 1, 1, 1, 93, ?, ?, ?, ?, ?, ?, 4, '1', 500)"),
                       {spId, pref, no, date, date, file1Id, kDebtor});
        return spId;
    }

    // NewId and OldId are 1 to match the seeded rows. `start` is the number the first document of
    // the run receives.
    billwise::RenumRequest request(const QList<int>& docIds, const char* pref, const char* newPref, int start)
    {
        billwise::RenumRequest rq;
        rq.newId = 1;
        rq.oldId = 1;
        rq.docIds = docIds;
        rq.prefix = QString::fromLatin1(pref);
        rq.newPrefix = QString::fromLatin1(newPref);
        rq.start = start;
        return rq;
    }

    // Gives one "key|prefix|number" string per row, ordered by key. `pref` is a parameter because
    // SF1 names its prefix column DocPrefix. Table and column names cannot be bound as SQL values,
    // so they are put into the text.
    QStringList numbers(const char* table, const char* key, const char* pref = "DocPref")
    {
        return rowsOf(year(), QStringLiteral("select %1, %2, DocNo from %3 order by %1")
                                  .arg(QLatin1String(key), QLatin1String(pref), QLatin1String(table)));
    }
};

TEST_F(RenumberingTest, BillsOfAPrefixTakeTheNewPrefixAndNumbersByDateWithEveryLinkedRow)
{
    bill(1, QStringLiteral("A"), 7, QDate(2010, 4, 3));
    // Differs from "A" in case and by a trailing space, yet must join the same run: the request
    // for "A" renumbers this bill too.
    bill(2, QStringLiteral("a "), 5, QDate(2010, 4, 1));
    bill(3, QStringLiteral("A"), 6, QDate(2010, 4, 1));
    bill(4, QStringLiteral("C"), 1, QDate(2010, 4, 2));   // another prefix: untouched
    // An opening-stock movement whose SPId holds an OpStkId equal to a bill's SPId.
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, SPId, DocPref, DocNo) "
                                  "values (50, 1, 1, 1, 99, 2, 'OP', 1)"));
    // A receipt that settled bill A7: its adjustment names the receipt, not the bill.
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, File1Id, "
                                  "ActId, ActEffect, DocAmt, AdjAmt) values (1, 1, 1, 1, 1, 15, 'R', 1, 900, ?, '2', 100, 100)"),
                   {kDebtor});
    // The bill's own adjustment of an older item.
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, File1Id, "
                                  "ActId, ActEffect, DocAmt, AdjAmt) values (2, 9, 1, 1, 1, 93, 'A', 7, 101, ?, '1', 500, 50)"),
                   {kDebtor});

    const QList<int> sales = billwise::ClassDocIds(datSet(), QString::fromLatin1(billwise::kRenumClasses[0].codes));
    ASSERT_TRUE(sales.contains(93));
    // Prefixes are listed as stored, each spelling once: the two bills under "A" give one entry,
    // while "a " stays separate.
    EXPECT_EQ(billwise::PrefixesInUse(year(), sales, false), (QStringList{"A", "C", "a "}));
    const lib::Result<int> r = billwise::ReNumSP(year(), request(sales, "A", "B", 1));
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // The result is the number of documents renumbered, here bills 1, 2 and 3, not the number of
    // rows touched.
    EXPECT_EQ(r.value(), 3);

    // 1 April: SPIds 2 and 3 in key order, then 3 April.
    EXPECT_EQ(numbers("SP", "SPId"), (QStringList{"1|B|3", "2|B|1", "3|B|2", "4|C|1"}));
    EXPECT_EQ(numbers("File1", "File1Id"), (QStringList{"101|B|3", "102|B|1", "103|B|2", "104|C|1"}));
    EXPECT_EQ(numbers("SF1", "SF1Id", "DocPrefix"), (QStringList{"201|B|3", "202|B|1", "203|B|2", "204|C|1"}));
    EXPECT_EQ(numbers("PrdEntDet", "PrdEntDetId"), (QStringList{"1|B|3", "2|B|1", "3|B|2", "4|C|1", "50|OP|1"}));
    EXPECT_EQ(numbers("AgA1", "AgA1Id"), (QStringList{"1|B|3", "2|B|1", "3|B|2", "4|C|1"}));
    // Adjustment 1 points at bill 1's item but belongs to voucher 900, so it keeps R 1. Adjustment
    // 2 belongs to voucher 101, bill 1's own, and follows it to B 3.
    EXPECT_EQ(numbers("AgA2", "AgA2Id"), (QStringList{"1|R|1", "2|B|3"}));
}

TEST_F(RenumberingTest, DocumentsAlreadyUnderTheNewPrefixJoinTheRunWithoutTrippingTheSeries)
{
    bill(1, QStringLiteral("A"), 1, QDate(2010, 4, 1));
    // Lies between the two A bills by date and already holds number 1 of the target prefix. Bill 1
    // has to take that number while this bill moves to 2, so a plain row-by-row update could meet
    // a number still in use.
    bill(2, QStringLiteral("B"), 1, QDate(2010, 4, 2));
    bill(3, QStringLiteral("A"), 2, QDate(2010, 4, 3));
    const lib::Result<int> r = billwise::ReNumSP(year(), request({93}, "A", "b", 1));
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // The bill stored under "B" is rewritten to "b" as well, so the whole run ends with the
    // spelling asked for.
    EXPECT_EQ(numbers("SP", "SPId"), (QStringList{"1|b|1", "2|b|2", "3|b|3"}));
    EXPECT_EQ(numbers("AgA1", "AgA1Id"), (QStringList{"1|b|1", "2|b|2", "3|b|3"}));
}

TEST_F(RenumberingTest, AFailureRollsTheWholeRenumberingBack)
{
    bill(1, QStringLiteral("A"), 5, QDate(2010, 4, 1));
    bill(2, QStringLiteral("A"), 6, QDate(2010, 4, 2));
    // Bill 2 is second by date and is due number 2, so its stock voucher update aborts. In SQLite,
    // raise(abort) undoes only the failing statement and leaves the transaction open; changes made
    // earlier return only if the renumbering rolls back.
    year().Execute(QStringLiteral("create trigger fail_sf1 before update of DocNo on SF1 when new.DocNo = 2 "
                                  "begin select raise(abort, 'injected'); end"));
    const QStringList before = numbers("SP", "SPId") + numbers("File1", "File1Id") + numbers("AgA1", "AgA1Id");
    const lib::Result<int> r = billwise::ReNumSP(year(), request({93}, "A", "B", 1));
    ASSERT_FALSE(r.ok());
    // The database error comes back as a refusal with this prefix, not as an exception reaching
    // the caller.
    EXPECT_TRUE(r.refusal().text.startsWith(QStringLiteral("(ReNumbering) "))) << r.refusal().text.toStdString();
    EXPECT_EQ(numbers("SP", "SPId") + numbers("File1", "File1Id") + numbers("AgA1", "AgA1Id"), before);
}

TEST_F(RenumberingTest, AReceiptClassNumbersEachTypeFromTheStartAndMovesItsBillWiseRows)
{
    const QList<int> receipts = billwise::ClassDocIds(datSet(), QString::fromLatin1(billwise::kRenumClasses[7].codes));
    ASSERT_EQ(receipts, (QList<int>{15, 67}));
    struct V {
        std::int64_t id;
        const char* docId;
        std::int64_t no;
        QDate date;
    };
    // Within type 15 the later key has the earlier date, so voucher 2 must become 1 and voucher 1
    // become 2. Type 67 has a single voucher, number 9.
    for (const V& v : {V{1, "15", 4, QDate(2010, 5, 2)}, V{2, "15", 3, QDate(2010, 5, 1)}, V{3, "67", 9, QDate(2010, 5, 1)}}) {
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, ActId) "
                                      "values (?, ?, 'R', ?, 1, 1, ?, ?)"),
                       {v.id, QString::fromLatin1(v.docId), v.no, v.date, kDebtor});
        // File1 is given DocId as text, while the bill-wise tables are given it as a number, hence
        // the toInt.
        year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                      "File1Id, ActId, ActEffect, DocAmt) values (?, 1, 1, 1, ?, 'R', ?, ?, ?, ?, '2', 10)"),
                       {v.id, QString::fromLatin1(v.docId).toInt(), v.no, v.date, v.id, kDebtor});
        // AgA1Id 99 matches no item seeded here, so the adjustment can be matched only by its own
        // voucher key or document fields.
        year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                      "File1Id, ActId, ActEffect, DocAmt, AdjAmt) "
                                      "values (?, 99, 1, 1, 1, ?, 'R', ?, ?, ?, '2', 10, 5)"),
                       {v.id, QString::fromLatin1(v.docId).toInt(), v.no, v.id, kDebtor});
    }
    // These receipts have no SP row, so the prefix must be found among the vouchers; the trade
    // test passes false here.
    EXPECT_EQ(billwise::PrefixesInUse(year(), receipts, true), (QStringList{"R"}));
    const lib::Result<int> r = billwise::ReNumFile1(year(), request(receipts, "R", "RC", 1));
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // Numbers restart for each type: vouchers 2 and 3 both end as RC 1, one of type 15 and the
    // other of type 67.
    EXPECT_EQ(numbers("File1", "File1Id"), (QStringList{"1|RC|2", "2|RC|1", "3|RC|1"}));
    EXPECT_EQ(numbers("AgA1", "AgA1Id"), (QStringList{"1|RC|2", "2|RC|1", "3|RC|1"}));
    EXPECT_EQ(numbers("AgA2", "AgA2Id"), (QStringList{"1|RC|2", "2|RC|1", "3|RC|1"}));
}

TEST_F(RenumberingTest, AStartNumberIsAsked)
{
    // Empty text, zero and text that is no number are refused alike; 1 is accepted below. The
    // refusal also names the control to receive the focus.
    for (const char* text : {"", "0", "x"}) {
        const lib::Result<> r = billwise::ChkStartNo(QString::fromLatin1(text));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.refusal().text, QStringLiteral("Enter Number To Start From."));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Message"));
        EXPECT_EQ(r.refusal().icon, ui::vbCritical);
        EXPECT_EQ(r.refusal().focus, QStringLiteral("TxtDocNo"));
    }
    EXPECT_TRUE(billwise::ChkStartNo(QStringLiteral("1")).ok());
}

} // namespace renumbering_test
