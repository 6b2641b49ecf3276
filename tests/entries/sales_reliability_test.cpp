// A sales bill is saved whole or not at all, across the year file, the master file and
// StockLog.mdb: a failure at any statement of the save, a process killed after any statement,
// another writer holding the file, a duplicate key, and two computers saving at once.

#include "entries/sales/BillChecks.h"
#include "entries/sales/SalesSave.h"
#include "lib/BatchQty.h"
#include "sales_fixture.h"
#include "platform/db/Transaction.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace entries;

namespace salesrel {

using testsupport::StatementProbe;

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
    // Every open connection of the program opened again (a child process must not use its
    // parent's).
    static void Reopen()
    {
        lib::AppState& s = App::state();
        for (db::Connection* cn : {&s.cnSystem, &s.cnDatSet, &s.cnMaster, &s.cnYear, &s.cnFormat, &s.cnSetting,
                                   &s.cnSecurity, &s.cnDataWork, &s.cnStkLog})
            if (cn->IsOpen() && !cn->Path().isEmpty())
                cn->Open(cn->Path());
    }
    void Snapshot()
    {
        for (const QString& f : Files()) {
            QFile::remove(f + QStringLiteral(".keep"));
            ASSERT_TRUE(QFile::copy(f, f + QStringLiteral(".keep")));
        }
    }
    void Restore()
    {
        lib::AppState& s = App::state();
        for (db::Connection* cn : {&s.cnMaster, &s.cnYear, &s.cnStkLog})
            cn->Close();
        for (const QString& f : Files()) {
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(f + QStringLiteral(".keep"), f));
        }
        s.cnMaster.Open(s.strMasterPath);
        s.cnYear.Open(s.strYearPath);
        s.cnStkLog.Open(s.strStkLogPath);
    }

    // For every statement k of the save (new bill, or the bill saved before and now edited): a
    // failure at k shows the save's box, leaves the three files as they were and the bill as it
    // was, and the next try saves it whole.
    void FailEachStatement(bool resave)
    {
        SalesBillKeys keys;
        if (resave) {
            SalesBill first = CreditBill();
            auto saved = SaveBill(first, {}, options, Check(first));
            ASSERT_TRUE(saved);
            keys = saved.value();
        }
        Snapshot();
        const QStringList before = Contents();
        SalesBill reference = CreditBill(3);
        ASSERT_TRUE(SaveBill(reference, keys, options, Check(reference, keys)));
        const QStringList after = Contents();
        ASSERT_NE(after, before);

        int k = 1;
        for (;; ++k) {
            Restore();
            SalesBill bill = CreditBill(3);
            const BillCheck check = Check(bill, keys);
            StatementProbe probe;
            probe.failAt = k;
            probe.Install(year().handle());
            auto failed = SaveBill(bill, keys, options, check);
            StatementProbe::Remove(year().handle());
            if (!probe.fired) {
                ASSERT_TRUE(failed);
                break;
            }
            SCOPED_TRACE(k);
            if (failed) {
                // A statement after the commit (the files detached): the bill is saved whole.
                EXPECT_EQ(Contents(), after);
                continue;
            }
            EXPECT_TRUE(kSaveTitles.contains(failed.refusal().title)) << failed.refusal().title.toStdString();
            EXPECT_FALSE(year().InTransaction());
            EXPECT_EQ(Contents(), before);
            EXPECT_EQ(bill.lines.size(), 3u);
            EXPECT_EQ(bill.lines[1].qty, 3);
            auto again = SaveBill(bill, keys, options, check);
            ASSERT_TRUE(again) << again.refusal().text.toStdString();
            EXPECT_EQ(Contents(), after);
        }
        EXPECT_GT(k, 40);   // every statement of the save was tried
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
    Snapshot();
    const QStringList before = Contents();
    {
        SalesBill bill = CreditBill();
        ASSERT_TRUE(SaveBill(bill, {}, options, Check(bill)));
    }
    const QStringList after = Contents();
    int wholeBills = 0, none = 0;
    for (int k = 1;; ++k) {
        Restore();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            try {
                Reopen();
                SalesBill bill = CreditBill();
                const BillCheck check = Check(bill);
                StatementProbe probe;
                probe.stopAfter = k;
                probe.pipeFd = fds[1];
                probe.Install(App::state().cnYear.handle());
                SaveBill(bill, {}, options, check);
            } catch (const std::exception& e) {
                fprintf(stderr, "child: %s\n", e.what());
                _exit(3);
            }
            const char done = 2;
            (void)!write(fds[1], &done, 1);
            for (;;)
                pause();
        }
        close(fds[1]);
        char reached = 0;
        const ssize_t n = ::read(fds[0], &reached, 1);
        close(fds[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(n, 1);
        Reopen();
        SCOPED_TRACE(k);
        const QStringList now = Contents();
        for (const QString& file : now)
            EXPECT_TRUE(file.endsWith(QStringLiteral(" ok"))) << file.right(80).toStdString();
        EXPECT_TRUE(now == before || now == after);
        (now == after ? wholeBills : none)++;
        if (reached == 2)
            break;
    }
    EXPECT_GT(none, 40);
    EXPECT_GE(wholeBills, 1);
}

TEST_F(SalesReliability, YearFileHeldByAnotherWriterRefusesWithTheBillsId)
{
    SalesBill bill = CreditBill();
    auto saved = SaveBill(bill, {}, options, Check(bill));
    ASSERT_TRUE(saved);
    const QStringList before = Contents();
    db::Connection other;
    other.Open(App::state().strYearPath);
    db::Transaction hold(other);
    year().SetBusyTimeout(50);
    for (const SalesBillKeys& keys : {saved.value(), SalesBillKeys()}) {
        SalesBill again = CreditBill(4);
        auto refused = SaveBill(again, keys, options, {});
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
    auto saved = SaveBill(bill, {}, options, Check(bill));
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
    auto refused = SaveBill(next, {}, options, {});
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
    pid_t children[2];
    int fds[2][2];
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(pipe(fds[c]), 0);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            close(fds[c][0]);
            int saved = 0, partBox = 0, other = 0;
            try {
                Reopen();
            } catch (const std::exception& e) {
                fprintf(stderr, "child: %s\n", e.what());
                _exit(3);
            }
            for (int i = 0; i < 200; ++i) {
                SalesBill bill = Bill({Tablets(1, 1)}, true);
                bill.header.docNo = NextDocNo(year(), 1, 1, kDocWholesale, QStringLiteral("A"));
                lib::Result<BillCheck> check = lib::Refuse(QString(), QString());
                try {
                    check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
                } catch (...) {
                    _exit(4);
                }
                lib::Result<SalesBillKeys> r = check ? SaveBill(bill, {}, salesfx::Wholesale(), check.value())
                                                     : lib::Result<SalesBillKeys>(check.refusal());
                if (r)
                    ++saved;
                else if (r.refusal().text.startsWith(partText) && r.refusal().icon == ui::vbCritical)
                    ++partBox;
                else
                    ++other;
            }
            const int counts[3] = {saved, partBox, other};
            (void)!write(fds[c][1], counts, sizeof counts);
            _exit(0);
        }
        close(fds[c][1]);
    }
    int total[3] = {0, 0, 0};
    for (int c = 0; c < 2; ++c) {
        int counts[3] = {0, 0, 0};
        ASSERT_EQ(::read(fds[c][0], counts, sizeof counts), ssize_t(sizeof counts));
        close(fds[c][0]);
        int status = 0;
        waitpid(children[c], &status, 0);
        for (int i = 0; i < 3; ++i)
            total[i] += counts[i];
    }
    Reopen();
    EXPECT_EQ(total[0], 300);
    EXPECT_EQ(total[1], 100);
    EXPECT_EQ(total[2], 0);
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
