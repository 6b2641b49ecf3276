// The rebuild of a document is whole or nothing: a failure at any of its statements leaves the
// document's old vouchers, links and bill-wise rows as they were, and a process killed after
// any statement leaves either the old ones or the new ones.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/BatchStock.h"
#include "maintenance/reprocess/UnitConversion.h"
#include "support/Atomicity.h"
#include "support/FileContents.h"
#include "support/FolderCache.h"
#include "support/StatementProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ReprocessAtomicity : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        Advance(50);
        ASSERT_GT(SaveCityBill(), 0);
        // The posted amount is wrong and one stock link too many: the rebuild has work to do.
        year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '93'"));
        year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                      "(900, 20, 2, (select SPId from SP), 0)"));
    }

    template <class Run>
    testsupport::AtomicSave Save(Run run)
    {
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        // The bill-wise save's own boxes name the document too.
        save.titles = {maintenance::kReprocTitle, QStringLiteral("Help message - Save bill after some time"),
                       QStringLiteral("Informative message")};
        save.document = [run] { return [run] { return testsupport::SaveOutcome::Of(run()); }; };
        return save;
    }
};

TEST_F(ReprocessAtomicity, ADocumentsRebuildIsWholeOrAbsent)
{
    const auto run = [] { return maintenance::ReprocDocuments({QDate(2025, 4, 1), QDate(2026, 3, 31), true, false}); };
    {
        testsupport::Atomicity atomic(Save(run));
        EXPECT_GT(atomic.FailEachStatement(), 10);
        const testsupport::KillCounts kills = atomic.KillAfterEachStatement();
        EXPECT_GT(kills.whole, 0);
        EXPECT_GT(kills.none, 0);
        EXPECT_EQ(kills.whole + kills.none, kills.runs);
    }
    ASSERT_OK(run());
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "214");
}

TEST_F(ReprocessAtomicity, TheBatchAndUnitRebuildsAreWholeOrAbsent)
{
    // Movements lost and base quantities wrong: both runs have work to do.
    year().Execute(QStringLiteral("delete from PrdEntDet"));
    year().Execute(QStringLiteral("update SPDet set BasQty = 0"));
    struct Case {
        const char* name;
        std::function<testsupport::SaveOutcome()> run;
    } cases[] = {
        {"batches", [] { return testsupport::SaveOutcome::Of(maintenance::ReprocBatchStock()); }},
        {"units", [] { return testsupport::SaveOutcome::Of(maintenance::ReprocessUnitCnv()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {maintenance::kReprocTitle};
        const auto run = c.run;
        save.document = [run] { return run; };
        testsupport::Atomicity atomic(save);
        EXPECT_GT(atomic.FailEachStatement(), 2);
    }
}

// Answers every box with its default button; a run of the rebuild shows none.
class AnyBox : public ui::BoxHandler {
public:
    AnyBox() : previous_(ui::SetBoxHandler(this)) {}
    ~AnyBox() override { ui::SetBoxHandler(previous_); }
    AnyBox(const AnyBox&) = delete;
    AnyBox& operator=(const AnyBox&) = delete;
    int Show(const ui::BoxRequest& box) override
    {
        ++shown;
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
    int shown = 0;

private:
    ui::BoxHandler* previous_;
};

// A run over several documents killed after statements spread over the whole of it, each in a
// process of its own on a copy of the program folder: every document is left with its old vouchers or with
// its rebuilt ones, never a part of either, every voucher's amount is the sum of its lines,
// and the next run leaves every document as an uninterrupted run does.
TEST_F(ReprocessAtomicity, ARunKilledBetweenDocumentsLeavesEachDocumentOldOrRebuilt)
{
    year().Execute(QStringLiteral("delete from MdlsDefM where MdlDefMId = 900"));
    ASSERT_GT(SaveCityBill(QDate(2025, 5, 16), 2), 0);
    ASSERT_GT(SaveZenPurchase(), 0);
    // Every voucher posts twice its amount, its lines agreeing with it.
    year().Execute(QStringLiteral("update File1 set DocAmt = 2 * (select sum(Amt) from File2 l where l.File1Id = "
                                  "File1.File1Id)"));
    year().Execute(QStringLiteral("update File2 set Amt = Amt * 2"));

    const QString home = folder();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QStringList names = testsupport::FilesIn(home);
    const auto copy = [&](const QString& name) {
        const QString to = work.path() + QLatin1Char('/') + name;
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        testsupport::CopyFiles(home, to, names);
        return to;
    };
    const auto run = [] {
        AnyBox boxes;
        const lib::Result<int> done = maintenance::ReprocDocuments({QDate(2025, 4, 1), QDate(2026, 3, 31), true, true});
        return done.ok() && done.value() == 3 && boxes.shown == 0;
    };
    // Each document's vouchers, one line a document, and the vouchers whose amount is not
    // the sum of their lines.
    const auto byDocument = [this] { return PostedByDocument().split(QLatin1Char(';')); };
    const auto unbalanced = [this] {
        return Rows(year(), QStringLiteral("select File1Id from File1 f where round(DocAmt * 100) <> (select "
                                           "round(coalesce(sum(Amt), 0) * 100) from File2 l where l.File1Id = f.File1Id)"));
    };

    const QStringList before = byDocument();
    ASSERT_EQ(before.size(), 3);
    // The documents rebuilt by a run that is not stopped, read back in a child with the number
    // of statements the run took.
    const QString reference = copy(QStringLiteral("reference"));
    const QString afterFile = work.path() + QStringLiteral("/after.txt");
    ASSERT_EQ(testsupport::InChild(reference,
                      [&] {
                          testsupport::StatementProbe probe;
                          probe.Install(App::state().cnYear.handle());
                          if (!run())
                              return 1;
                          testsupport::StatementProbe::Remove(App::state().cnYear.handle());
                          QFile f(afterFile);
                          if (!f.open(QIODevice::WriteOnly))
                              return 2;
                          f.write((QString::number(probe.count) + QLatin1Char('\n') + byDocument().join(QLatin1Char('\n')))
                                      .toUtf8());
                          return 0;
                      }),
              0);
    QFile read(afterFile);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    QStringList after = QString::fromUtf8(read.readAll()).split(QLatin1Char('\n'));
    const int statements = after.takeFirst().toInt();
    ASSERT_EQ(after.size(), 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(before[i], after[i]) << "the run has nothing to do for document " << i;

    constexpr int kMixed = 20, kBroken = 10, kUnbalanced = 11, kNotFinished = 12;
    // Kills spread evenly over the whole run, some 60 of them; every fourth run killed is also
    // finished by a second run.
    const int stride = std::max(1, statements / 60);
    int killed = 0, mixed = 0;
    for (int k = 1;; k += stride) {
        SCOPED_TRACE(k);
        const QString folder = copy(QStringLiteral("run"));
        bool stopped = false;
        ASSERT_NO_THROW(stopped = testsupport::KilledAfterStatement(folder, k, [&] { run(); }));
        // Opened again as the program opens it: each document old or rebuilt, then finished.
        const int outcome = testsupport::InChild(folder, [&] {
            for (const QString& file : {App::state().strYearPath, App::state().strMasterPath})
                if (!testsupport::FileContents(file, {QStringLiteral("EntryTime")}).endsWith(QStringLiteral(" ok")))
                    return kBroken;
            if (!unbalanced().isEmpty())
                return kUnbalanced;
            const QStringList now = byDocument();
            if (now.size() != 3)
                return 1 + 3;
            int rebuilt = 0;
            for (int i = 0; i < 3; ++i) {
                if (now[i] == after[i])
                    ++rebuilt;
                else if (now[i] != before[i])
                    return 1 + i;
            }
            if (killed % 4 == 0 && (!run() || byDocument() != after))
                return kNotFinished;
            return rebuilt > 0 && rebuilt < 3 ? kMixed : 0;
        });
        if (outcome == kMixed)
            ++mixed;
        else
            EXPECT_EQ(outcome, 0) << (outcome == kBroken        ? "a file was left broken"
                                      : outcome == kUnbalanced  ? "a voucher's amount is not the sum of its lines"
                                      : outcome == kNotFinished ? "the next run did not finish the rebuild"
                                                                : "a document was left neither old nor rebuilt");
        if (!stopped)
            break;
        ++killed;
    }
    EXPECT_GT(killed, 40);
    // Some kills fell between documents: part of the period rebuilt, the rest as before.
    EXPECT_GT(mixed, 0);
}

} // namespace
