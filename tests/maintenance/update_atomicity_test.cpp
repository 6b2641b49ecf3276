// "Update Database" whole or nothing by unit of work: a failure at any statement of a repair
// rolls that repair back and the next run makes it; a process killed after any statement
// leaves each repair whole or absent. The whole update killed part-way leaves whole files,
// and the next run finishes it as an uninterrupted run does.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "maintenance/UpdateDatabase.h"
#include "support/Atomicity.h"
#include "support/FileContents.h"
#include "support/StatementProbe.h"

#include "support/FolderCache.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers every box of a step with its default button and keeps those that report a failure
// (any box but the step's closing one).
class StepBoxes : public ui::BoxHandler {
public:
    // The handler found at construction is kept and put back by the destructor, so objects of this
    // class must be destroyed in the reverse order of their creation.
    StepBoxes() : previous_(ui::SetBoxHandler(this)) {}
    ~StepBoxes() override { ui::SetBoxHandler(previous_); }
    // A copy would put the previous handler back from its own destructor, perhaps while the first
    // object is still meant to answer.
    StepBoxes(const StepBoxes&) = delete;
    StepBoxes& operator=(const StepBoxes&) = delete;

    int Show(const ui::BoxRequest& box) override
    {
        if (box.text != maintenance::kRemLastYrAdjText)
            failures.push_back(box);
        return ui::DefaultAnswer(box);
    }
    // Answers an input request as cancelled: ok is false and the text is a null string.
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }

    // Saved when the step made its repair or met no failure; else refused with the box.
    testsupport::SaveOutcome Outcome(int changed) const
    {
        testsupport::SaveOutcome o;
        // A step that changed something counts as saved even if it showed a box on the way, and so
        // does one that changed nothing and showed none. In the remaining case failures holds at
        // least one box, which the front() calls below rely on.
        o.saved = changed > 0 || failures.empty();
        if (!o.saved) {
            o.title = failures.front().title;
            o.text = failures.front().text;
            o.icon = failures.front().icon;
        }
        return o;
    }

    std::vector<ui::BoxRequest> failures;

private:
    // Borrowed, not owned, so it has to outlive this object.
    ui::BoxHandler* previous_;
};

// Plants faults in the year and master files and wraps a repair for testsupport::Atomicity. The
// fault methods are public because kUnits takes their addresses from outside the class.
class UpdateAtomicity : public YearEndTest {
protected:
    void SetUp() override
    {
        YearEndTest::SetUp();
        if (!App::state().cnSetting.IsOpen())
            App::state().cnSetting.Open(path(QStringLiteral("X1.sdb")));
        gauze = AddProduct(QStringLiteral("GAUZE"), true);
        chemist = AddAccount(QStringLiteral("CITY CHEMIST"), 4);
        other = AddAccount(QStringLiteral("ZEN PHARMA"), 4);
        cotton = AddProduct(QStringLiteral("COTTON"), false);
    }

    testsupport::AtomicSave Save(std::function<int()> step, bool onMaster = false)
    {
        lib::AppState& s = App::state();
        testsupport::AtomicSave save;
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {maintenance::kUpdateTitle, QStringLiteral("Internal error found"),
                       QStringLiteral("Informative message"), QStringLiteral("Information Message")};
        // The connection is looked up when it is asked for, not when Save runs. A repair of the
        // year's rows leaves this field at its default.
        if (onMaster)
            save.connection = []() -> db::Connection& { return App::state().cnMaster; };
        // The outer call makes one attempt and the inner call runs it. step is captured by value
        // at both levels because the parameter is gone once Save has returned.
        save.document = [step] {
            return [step] {
                // The handler has to be in place before step() runs, and it is new for each
                // attempt, so a box from one attempt can't count against the next.
                StepBoxes boxes;
                const int changed = step();
                return boxes.Outcome(changed);
            };
        };
        return save;
    }

public:
    // One fault of each kind a repair of its own mends.
    void EmptyDocument()
    {
        // The SP header stays, with its accounts voucher and the link to it, while the bill's
        // lines are deleted at the end.
        const std::int64_t bill = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {Line{gauze, 2, 10.0, kMain, "G1", ""}}});
        const std::int64_t voucher = AddVoucher(93, QDate(2025, 6, 1), chemist, QStringLiteral("1"), 2, 20);
        Link(20, 1, bill, voucher);
        year().Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {bill});
    }
    void LineWithoutMovement()
    {
        Line loose{gauze, 4, 5.0, kMain, "G9", "31/Dec/2027"};
        // The line is written as part of the purchase but gets no batch movement, which is what
        // the rebuild has to supply.
        loose.moved = false;
        AddDoc({lib::doc::kPurchase, QDate(2025, 5, 3), {loose}});
    }
    void MissingAccount() { master().Execute(QStringLiteral("Delete from ActMst where ActId = 29")); }
    void VoucherOfADeletedBill()
    {
        // Both the header and the lines go, so the voucher and its link name a bill that no longer
        // exists.
        const std::int64_t bill = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 2), {Line{gauze, 1, 10.0, kMain, "G1", ""}}});
        Link(20, 1, bill, AddVoucher(93, QDate(2025, 6, 2), chemist, QStringLiteral("1"), 2, 10));
        year().Execute(QStringLiteral("Delete from SP where SPId = ?"), {bill});
        year().Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {bill});
    }
    void BillMovedToAnotherParty()
    {
        // Bill 9 stands in SP under the other party, while the open item added below for the same
        // type and number stands under the chemist. The row ids 800 and 801 differ between the
        // fault methods because one test plants several faults in the same year file.
        year().Execute(QStringLiteral("Insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, DocId, "
                                      "DocDate, Act1Id, UpStk, CostId, UserId) values (800, '', 9, 1, 1, '1', 1, 1, 93, "
                                      "'2025-06-01', ?, '1', 1, 1)"),
                       {other});
        year().Execute(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty) values (800, 800, 1, ?, 1)"),
                       {cotton});
        const std::int64_t item = AddItem(year(), {chemist, lib::doc::kWholesale, 9, QStringLiteral("1"), 1500});
        const std::int64_t receipt = AddVoucher(lib::doc::kReceipt, QDate(2025, 6, 5), 1, QStringLiteral("1"), chemist, 500);
        Adjust(year(), item, {chemist, lib::doc::kReceipt, receipt, QStringLiteral("2"), 500}, 500);
        // The condition takes the adjustments of the whole type, so this fault has to be planted
        // before ItemBeforeTheYear, whose own receipt row it would otherwise point to the wrong
        // voucher.
        year().Execute(QStringLiteral("Update AgA2 set File1Id = ? where DocId = 67"), {receipt});
    }
    void ShortSalesReturn()
    {
        // The return voucher posts 1500 for the chemist, but the adjustment below takes 800 of it
        // against bill 31, which leaves 700 over.
        const std::int64_t v = AddVoucher(90, QDate(2025, 7, 1), 1, QStringLiteral("1"), chemist, 1500);
        year().Execute(QStringLiteral("Insert into SP (SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, DocId, "
                                      "DocDate, Act1Id, UpStk, CostId, UserId) values (801, '', ?, 1, 1, '1', 1, 1, 90, "
                                      "'2025-07-01', ?, '1', 1, 1)"),
                       {v, chemist});
        year().Execute(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty) values (801, 801, 1, ?, 1)"),
                       {cotton});
        const std::int64_t bill = AddItem(year(), {chemist, lib::doc::kWholesale, 31, QStringLiteral("1"), 800});
        Adjust(year(), bill, {chemist, 90, v, QStringLiteral("2"), 1500}, 800);
    }
    void ItemBeforeTheYear()
    {
        const std::int64_t item = AddItem(year(), {chemist, lib::doc::kWholesale, 41, QStringLiteral("1"), 2500});
        // The item is moved to the day before the year starts. The receipt adjusted against it,
        // 700 of 2500, stays dated inside the year.
        year().Execute(QStringLiteral("Update AgA1 set DocDate = '2025-03-31' where AgA1Id = ?"), {item});
        const std::int64_t receipt = AddVoucher(lib::doc::kReceipt, QDate(2025, 6, 6), 1, QStringLiteral("1"), chemist, 700);
        Adjust(year(), item, {chemist, lib::doc::kReceipt, receipt, QStringLiteral("2"), 700}, 700);
        year().Execute(QStringLiteral("Update AgA2 set File1Id = ? where AgA1Id = ?"), {receipt, item});
    }

protected:
    void Link(int mdl, int engn, std::int64_t doc, std::int64_t voucher)
    {
        // The id comes from Next on the same table, so links made here don't collide with those
        // that AddDoc has written.
        year().Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                      "(?, ?, ?, ?, ?)"),
                       {Next(year(), QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")), mdl, engn, doc, voucher});
    }

    std::int32_t gauze = 0, chemist = 0, other = 0, cotton = 0;
};

struct UnitCase {
    const char* name;
    void (UpdateAtomicity::*fault)();
    // A lambda rather than the function itself, because the steps take an argument that has a
    // default and the table needs a call without one.
    std::function<int()> repair;
    bool onMaster = false;
};

// The order counts for the last test, which plants every fault before it repairs any.
// ChkBillWiseAdj appears twice because its two faults are mended as separate units.
const UnitCase kUnits[] = {
    {"empty document", &UpdateAtomicity::EmptyDocument, [] { return maintenance::DelEmptyDocs(); }},
    {"batch rebuild", &UpdateAtomicity::LineWithoutMovement, [] { return maintenance::UpdatePrdEntEntry(); }},
    {"default account", &UpdateAtomicity::MissingAccount, [] { return maintenance::AddDefaultAccounts(); }, true},
    {"orphan voucher", &UpdateAtomicity::VoucherOfADeletedBill, [] { return maintenance::ChkAccountEntries(); }},
    {"bill-wise item", &UpdateAtomicity::BillMovedToAnotherParty, [] { return maintenance::ChkBillWiseAdj(); }},
    {"posting line", &UpdateAtomicity::ShortSalesReturn, [] { return maintenance::ChkBillWiseAdj(); }},
    {"last year's item", &UpdateAtomicity::ItemBeforeTheYear, [] { return maintenance::RemLastYrAdj(); }},
};

} // namespace

TEST_F(UpdateAtomicity, AFailureAtAnyStatementRollsBackItsRepairAndTheNextRunMakesIt)
{
    // The rows share one pair of files: each fault is planted after the repair of the one before
    // has gone through.
    for (const UnitCase& c : kUnits) {
        SCOPED_TRACE(c.name);
        (this->*c.fault)();
        {
            // The inner block ends the fault injection before the plain run below. That run must
            // still find something to repair, which shows that the failed attempts left the fault
            // in place.
            testsupport::Atomicity atomic(Save(c.repair, c.onMaster));
            EXPECT_GT(atomic.FailEachStatement(), 1);
        }
        StepBoxes answered;
        EXPECT_GT(c.repair(), 0);
        EXPECT_TRUE(answered.failures.empty());
    }
}

TEST_F(UpdateAtomicity, AKilledRepairIsWholeOrAbsent)
{
    for (const UnitCase& c : kUnits) {
        SCOPED_TRACE(c.name);
        (this->*c.fault)();
        {
            testsupport::Atomicity atomic(Save(c.repair, c.onMaster));
            const testsupport::KillCounts killed = atomic.KillAfterEachStatement();
            // Kills have to land on both sides of the commit. If all of them left the repair
            // absent, or all left it whole, the test would have missed one of the two outcomes.
            EXPECT_GE(killed.none, 1);
            EXPECT_GE(killed.whole, 1);
        }
        StepBoxes answered;
        EXPECT_GT(c.repair(), 0);
    }
}

// The whole update killed after a spread of statements: every file whole, the next run
// leaves the files as an uninterrupted run does, and a run after that changes nothing. Each
// run is a process forked from the test, on a copy of the program folder of its own.
TEST_F(UpdateAtomicity, AKilledUpdateLeavesWholeFilesAndTheNextRunFinishesIt)
{
    for (const UnitCase& c : kUnits)
        (this->*c.fault)();
    const QString home = folder();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Listed once, before any copy is made, so each copy starts from the same set of files.
    const QStringList names = testsupport::FilesIn(home);
    const QStringList files = {QFileInfo(App::state().strYearPath).fileName(),
                               QFileInfo(App::state().strMasterPath).fileName()};
    const auto copy = [&](const QString& name) {
        const QString to = work.path() + QLatin1Char('/') + name;
        // The name "run" is used again for each kill, so what the last one left behind must go
        // first.
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        testsupport::CopyFiles(home, to, names);
        return to;
    };
    // Gives one string for each file, in the order of files, so two folders compare with a plain
    // ==. A string that ends in " ok" stands for a whole file.
    const auto contents = [&](const QString& in) {
        QStringList all;
        for (const QString& f : files)
            all << testsupport::FileContents(in + QLatin1Char('/') + f, {QStringLiteral("EntryTime")});
        return all;
    };
    // Returns an exit status for the child process: 0 when no failure box came up, else 1.
    const auto update = [] {
        StepBoxes boxes;
        maintenance::RunUpdate();
        return boxes.failures.empty() ? 0 : 1;
    };

    const QString reference = copy(QStringLiteral("reference"));
    ASSERT_EQ(testsupport::InChild(reference, update), 0);
    const QStringList after = contents(reference);
    // Guards the comparisons below: if the update changed nothing, an unfinished run would match
    // the reference as well.
    ASSERT_NE(after, contents(copy(QStringLiteral("before"))));
    ASSERT_EQ(testsupport::InChild(reference, update), 0);
    EXPECT_EQ(contents(reference), after) << "a second run changed the files";

    int killed = 0;
    // Kills after statement 1, 10, 19 and so on, until a run ends before its kill is due.
    for (int k = 1;; k += 9) {
        SCOPED_TRACE(k);
        const QString run = copy(QStringLiteral("run"));
        bool stopped = false;
        ASSERT_NO_THROW(stopped = testsupport::KilledAfterStatement(run, k, [&] { update(); }));
        // Opened again as the program opens it: every file whole, the next run finishing.
        const int finished = testsupport::InChild(run, [&] {
            // The files are read before update() is called, since the next run could hide a broken
            // file. The statuses 10 and 11 tell the two kinds of failure apart in the parent.
            for (const QString& f : contents(run))
                if (!f.endsWith(QStringLiteral(" ok")))
                    return 10;
            return update() == 0 && contents(run) == after ? 0 : 11;
        });
        EXPECT_EQ(finished, 0) << (finished == 10 ? "a file was left broken" : "the next run did not finish the update");
        // Leaves the loop after the checks, so the run that was not killed is compared with the
        // reference too.
        if (!stopped)
            break;
        ++killed;
    }
    // Five kills mean that the update was stopped at 1, 10, 19, 28 and 37, so it can't pass by
    // being too short to interrupt.
    EXPECT_GE(killed, 5);
}
