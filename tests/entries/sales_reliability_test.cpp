// A sales bill is saved whole or not at all, across the year file, the master file and
// StockLog.mdb: a failure at any statement of the save, a process killed after any statement,
// another writer holding the file, a duplicate key, and two computers saving at once.

#include "entries/document/BillChecks.h"
#include "entries/document/SalesSave.h"
#include "lib/BatchQty.h"
#include "sales_fixture.h"
#include "platform/db/Transaction.h"
#include "support/Atomicity.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sqlite3.h>

using namespace entries;

namespace salesrel {

// A function of the year connection that answers 1 once, for a trigger that forces a key taken.
int armedOnce = 0;
void FailOnce(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, armedOnce > 0 ? armedOnce-- : 0);
}

const QStringList kSaveTitles = {QStringLiteral("Help message - Save bill after some time"),
                                 QStringLiteral("Informative message")};

} // namespace salesrel

using namespace salesrel;

class SalesReliability : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // B1: 10 opening, 5 bought on 5 April, 5 sold on 20 April (15 on the bill's day, 10 at the
        // year end); the line rates go into the rate list.
        AddDocMove(92, QDate(2010, 4, 5), 5);
        AddDocMove(93, QDate(2010, 4, 20), 5);
        options = salesfx::Wholesale();
        options.intPrtyRateUpd = 1;
        options.intGenRateUpd = 1;
    }


    // The three-line credit bill: an over-issue of the batch (accepted), two lines without batch.
    SalesBill CreditBill(double cottonQty = 2)
    {
        return Bill({Tablets(12, 10), Cotton(cottonQty, 5), Cotton(1, 6)});
    }
    BillCheck Check(SalesBill& bill, const SalesBillKeys& keys = {})
    {
        lib::Result<BillCheck> c = BillValid(bill, keys, [](const QString&, const QString&) { return true; });
        EXPECT_TRUE(c);
        return c.value();
    }

    // The save under test, in one place.
    lib::Result<SalesBillKeys> Save(SalesBill& bill, const SalesBillKeys& keys, const BillCheck& check,
                                    const SalesOptions& o)
    {
        return SaveBill(bill, keys, o, check);
    }
    lib::Result<SalesBillKeys> Save(SalesBill& bill, const SalesBillKeys& keys, const BillCheck& check)
    {
        return Save(bill, keys, check, options);
    }

    QStringList Files() const
    {
        const lib::AppState& s = App::state();
        return {s.strYearPath, s.strMasterPath, s.strStkLogPath};
    }
    QStringList Contents() const
    {
        QStringList all;
        for (const QString& f : Files())
            all << testsupport::FileContents(f, {QStringLiteral("EntryTime")});
        return all;
    }

    // The credit bill (its cotton line of cottonQty) saved over the bill of `keys` (none: a new
    // bill), as the harness runs it. A failed save leaves the bill as it was, ready to be saved
    // again.
    testsupport::AtomicSave CreditBillSave(const SalesBillKeys& keys = {}, double cottonQty = 3)
    {
        testsupport::AtomicSave save;
        save.files = Files();
        save.titles = kSaveTitles;
        save.document = [this, keys, cottonQty] {
            auto bill = std::make_shared<SalesBill>(CreditBill(cottonQty));
            const BillCheck check = Check(*bill, keys);
            return [this, bill, keys, check, cottonQty] {
                auto saved = Save(*bill, keys, check);
                if (!saved) {
                    EXPECT_EQ(bill->lines.size(), 3u);
                    EXPECT_EQ(bill->lines[1].qty, cottonQty);
                }
                return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
            };
        };
        return save;
    }

    // For every statement k of the save (new bill, or the bill saved before and now edited): a
    // failure at k shows the save's box, leaves the three files as they were and the bill as it
    // was, and the next try saves it whole.
    void FailEachStatement(bool resave)
    {
        SalesBillKeys keys;
        if (resave) {
            SalesBill first = CreditBill();
            auto saved = Save(first, {}, Check(first));
            ASSERT_TRUE(saved);
            keys = saved.value();
        }
        testsupport::Atomicity atomic(CreditBillSave(keys));
        EXPECT_GT(atomic.FailEachStatement(), 40);   // every statement of the save was tried
    }

    SalesOptions options;
};

TEST_F(SalesReliability, FailureAtAnyStatementOfANewBillWritesNothing)
{
    FailEachStatement(false);
}

TEST_F(SalesReliability, FailureAtAnyStatementOfASavedBillWritesNothing)
{
    FailEachStatement(true);
}

TEST_F(SalesReliability, ProcessKilledAfterAnyStatementLeavesTheWholeBillOrNone)
{
    testsupport::AtomicSave save = CreditBillSave({}, 2);
    testsupport::Atomicity atomic(save);
    const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
    EXPECT_GT(killed.none, 40);
    EXPECT_GE(killed.whole, 1);
}

TEST_F(SalesReliability, ProcessKilledInsideTheCommitLeavesTheWholeBillOrNone)
{
    testsupport::Atomicity atomic(CreditBillSave({}, 2));
    const testsupport::CommitKills killed = atomic.KillInsideCommit();
    // Up to the super-journal's deletion the bill is not saved: the three files' journals, the
    // super-journal and the three files are synced first.
    EXPECT_GE(killed.syncs.none, 7);
    EXPECT_EQ(killed.syncs.whole, 1);   // the run past the last sync
    EXPECT_EQ(killed.superJournal.none, 1);
    // From then on it is, whichever journal is left behind (one kill before each file's).
    EXPECT_EQ(killed.journals.none, 0);
    EXPECT_GE(killed.journals.whole, 4);
}

TEST_F(SalesReliability, YearFileHeldByAnotherWriterRefusesWithTheBillsId)
{
    SalesBill bill = CreditBill();
    auto saved = Save(bill, {}, Check(bill));
    ASSERT_TRUE(saved);
    const QStringList before = Contents();
    db::Connection other;
    other.Open(App::state().strYearPath);
    db::Transaction hold(other);
    year().SetBusyTimeout(50);
    for (const SalesBillKeys& keys : {saved.value(), SalesBillKeys()}) {
        SalesBill again = CreditBill(4);
        auto refused = Save(again, keys, {});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().text,
                  QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                 "after some time. Id:\r\n") +
                      QString::number(keys.spId));
        EXPECT_EQ(refused.refusal().title, QStringLiteral("Help message - Save bill after some time"));
        EXPECT_EQ(refused.refusal().icon, int(ui::vbInformation));
    }
    hold.Rollback();
    EXPECT_EQ(Contents(), before);
}

TEST_F(SalesReliability, DuplicateKeyShowsItsBoxAndSavesUnderNewKeys)
{
    // Another writer's line takes the key the bill's first line reads as free.
    sqlite3_create_function(year().handle(), "fail_once", 0, SQLITE_UTF8, nullptr, &FailOnce, nullptr, nullptr);
    year().Execute(QStringLiteral("CREATE TEMP TRIGGER take_key BEFORE INSERT ON main.SPDet WHEN fail_once() "
                                  "BEGIN INSERT INTO SPDet (SPDetId, SPId) VALUES (NEW.SPDetId, 0); END"));
    armedOnce = 1;
    boxes.Expect(QStringLiteral("Primary key constraint"));
    SalesBill bill = CreditBill();
    auto saved = Save(bill, {}, Check(bill));
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(boxes.Last().icon, 0);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and DocPref = 'A'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = ") + QString::number(saved->spId)), 3);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 2);
    auto rs = App::state().cnStkLog.OpenRecordset(QStringLiteral("select count(*) from StkLog"));
    EXPECT_EQ(rs[0].toInt(), 1);

    // A second duplicate in the repeated run ends the save with its box, nothing written.
    armedOnce = 2;
    const QStringList before = Contents();
    boxes.Expect(QStringLiteral("Primary key constraint"));
    SalesBill next = Bill({Cotton(1, 5), Cotton(2, 5)});
    auto refused = Save(next, {}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Informative message"));
    EXPECT_TRUE(refused.refusal().text.startsWith(QStringLiteral("(Saving): ")));
    EXPECT_EQ(Contents(), before);
}

TEST_F(SalesReliability, TwoComputersSavingAtOnceShareOneSeriesAndOneBatch)
{
    year().Execute(QStringLiteral("delete from PrdEntDet; delete from SP"));
    AddMove(batch, 99, 0, QDate(2010, 4, 1), 300);
    const QString partText = QStringLiteral("Product Quantity on Date 10-Apr-2010 is more than balance quantity.");
    // Two computers sell one tablet each of the batch's 300, 200 bills each, at once.
    const auto sell = [this](int, int) {
        SalesBill bill = Bill({Tablets(1, 1)}, true);
        bill.header.docNo = NextDocNo(year(), 1, 1, kDocWholesale, QStringLiteral("A"));
        const lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
        if (!check)
            return testsupport::SaveOutcome::Of(check);
        const lib::Result<SalesBillKeys> saved = Save(bill, {}, check.value(), salesfx::Wholesale());
        return testsupport::SaveOutcome::Of(saved, saved ? saved->spId : 0);
    };
    // A bill is saved whole with its line, or refused for the batch's balance; nothing else.
    int saved = 0, partBox = 0;
    const auto bill = [&](int writer, int i, const testsupport::SaveOutcome& o) {
        SCOPED_TRACE(testing::Message() << "writer " << writer << ", bill " << i);
        if (o.saved) {
            ++saved;
            EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("SPId = %1 and DocId = 93").arg(o.key)), 1);
            EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("SPId = %1").arg(o.key)), 1);
        } else {
            ++partBox;
            EXPECT_TRUE(o.text.startsWith(partText) && o.icon == ui::vbCritical)
                << o.title.toStdString() << ": " << o.text.toStdString();
        }
    };
    testsupport::ConcurrentWriters(2, 200, sell, bill);
    EXPECT_EQ(saved, 300);
    EXPECT_EQ(partBox, 100);
    std::set<std::int64_t> numbers;
    for (auto rs = year().OpenRecordset(QStringLiteral("select DocNo from SP where DocId = 93 and DocPref = 'A'")); !rs.EOF_();
         rs.MoveNext())
        numbers.insert(rs[0].toInt());
    EXPECT_EQ(numbers.size(), 300u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 300);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 300);
    auto sums = year().OpenRecordset(QStringLiteral("select (select sum(DocAmt) from File1), (select sum(Amt) from File2)"));
    EXPECT_DOUBLE_EQ(sums[0].toDouble(), sums[1].toDouble());
    EXPECT_DOUBLE_EQ(sums[0].toDouble(), 300);
    EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, batch, QDate(2011, 3, 31), 1, 1, QStringLiteral("CL")).balance(), 0);
}
