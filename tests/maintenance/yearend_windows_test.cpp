// The year-end windows: what they show, the generation of a year, the carries they run, by
// keyboard alone.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "lib/KeyConventions.h"
#include "platform/db/Damage.h"
#include "platform/ui/MsgBox.h"
#include "support/DiskFull.h"
#include "support/Keyboard.h"
#include "shell/frame/FormRegistry.h"
#include "yearend/RegisterForms.h"
#include "yearend/frmGenYear.h"
#include "yearend/frmHelp.h"
#include "yearend/frmStkNxtYr.h"
#include "yearend/frmUpBalStk.h"
#include "support/KeyConventionsOn.h"

#include <QCheckBox>
#include <algorithm>
#include <vector>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

class YearEndWindows : public YearEndTest {
protected:
    QString Years()
    {
        return Rows(App::state().cnSystem, QStringLiteral("Select OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1 from "
                                                          "OldMst order by OldId"));
    }
    template <class W>
    std::unique_ptr<W> Shown()
    {
        auto w = std::make_unique<W>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        testsupport::Settle();
        return w;
    }
    // A key where the keyboard sends it: to the focus, else to the active window; what it
    // starts runs.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
        // A button's Alt key clicks it a moment later, as it shows itself pressed.
        QTest::qWait(300);
    }
};

TEST_F(YearEndWindows, GenerateAddsTheNextYearOnceByKeyboard)
{
    auto w = Shown<yearend::frmGenYear>();
    EXPECT_EQ(w->lblNextDate->text(), QStringLiteral(" 01-Apr-2026 To 31-Mar-2027"));
    EXPECT_EQ(w->lblCurDate->text(), QStringLiteral(" 01-Apr-2025 To 31-Mar-2026"));
    EXPECT_TRUE(w->optYear[0]->isChecked());
    EXPECT_TRUE(w->PicPrg->isHidden());

    boxes.Expect(QStringLiteral("Completed Process."));
    Key(Qt::Key_G, Qt::AltModifier);
    testsupport::Settle();
    EXPECT_EQ(Years(), QStringLiteral("1,1,2025-04-01,2026-03-31,T11.sdb,;2,1,2026-04-01,2027-03-31,T12.sdb,00"));
    EXPECT_TRUE(QFileInfo::exists(NextFile()));
    EXPECT_TRUE(w->PicPrg->isHidden());

    boxes.Expect(QStringLiteral("Can't generate. Year already generated."));
    Key(Qt::Key_G, Qt::AltModifier);
    testsupport::Settle();
    ASSERT_FALSE(boxes.Titles().isEmpty());
    EXPECT_EQ(boxes.Titles().last(), QStringLiteral("Validation Message"));
    EXPECT_EQ(Years().count(QLatin1Char(';')), 1);
}

TEST_F(YearEndWindows, PreviousYearDisablesTheCarriesAndOverlapsAreRefused)
{
    auto w = Shown<yearend::frmGenYear>();
    w->chActBal->setChecked(true);
    w->optYear[1]->setChecked(true);
    EXPECT_EQ(w->lblNextDate->text(), QStringLiteral(" 01-Apr-2024 To 31-Mar-2025"));
    for (QCheckBox* c : {w->chActBal, w->chPrdStk, w->chAgA, w->ChClD}) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(c->isEnabled());
    }
    boxes.Expect(QStringLiteral("Completed Process."));
    EXPECT_TRUE(w->cmdGenerate_Click());
    EXPECT_TRUE(Years().endsWith(QStringLiteral("2,1,2024-04-01,2025-03-31,T12.sdb,00")));

    // A period that encloses or overlaps a year of the company is refused, overwrite or not.
    const struct {
        QDate from, to;
        bool overwrite;
        bool refused;
    } cases[] = {{QDate(2024, 1, 1), QDate(2026, 12, 31), false, true},
                 {QDate(2026, 3, 1), QDate(2027, 2, 28), true, true},
                 {QDate(2025, 4, 1), QDate(2026, 3, 31), false, true},
                 {QDate(2025, 4, 1), QDate(2026, 3, 31), true, false},
                 {QDate(2026, 4, 1), QDate(2026, 9, 30), false, false},
                 {QDate(2026, 4, 1), QDate(2026, 3, 30), false, true}};
    for (const auto& c : cases) {
        const lib::Result<std::int16_t> r = yearend::ChkGenYear(c.from, c.to, c.overwrite);
        EXPECT_EQ(!r.ok(), c.refused) << c.from.toString().toStdString();
        if (c.overwrite && r.ok())
            EXPECT_EQ(r.value(), 1);   // the year of the same period is made anew
    }
}

TEST_F(YearEndWindows, CloseOnDateShortensTheNextYearWithinOneYear)
{
    auto w = Shown<yearend::frmGenYear>();
    w->ChClD->setChecked(true);
    EXPECT_FALSE(w->ChOvrWrt->isEnabled());
    EXPECT_EQ(w->DTPClDate->minimumDate(), QDate(2026, 4, 1));
    EXPECT_EQ(w->DTPClDate->maximumDate(), QDate(2027, 3, 31));
    w->DTPClDate->setDate(QDate(2026, 9, 30));
    EXPECT_EQ(w->lblNextDate->text(), QStringLiteral(" 01-Apr-2026 To 30-Sep-2026"));
}

// The closing date is typed as every date box takes it: ticked by Space, Tab into the box,
// eight digits ahead of the program; the next period ends on the day typed.
TEST_F(YearEndWindows, ACloseOnDateTypedAsDigitsIsTheDayTyped)
{
    const testsupport::KeyConventionsOn off;
    auto w = Shown<yearend::frmGenYear>();
    w->ChClD->setFocus(Qt::TabFocusReason);
    testsupport::Settle();
    testsupport::QueueKey(Qt::Key_Space);
    testsupport::QueueKey(Qt::Key_Tab);
    testsupport::Queue(QStringLiteral("30092026"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Settle();
    testsupport::Settle();
    EXPECT_TRUE(w->ChClD->isChecked());
    EXPECT_EQ(w->DTPClDate->date(), QDate(2026, 9, 30)) << w->DTPClDate->text().toStdString();
    EXPECT_EQ(w->lblNextDate->text(), QStringLiteral(" 01-Apr-2026 To 30-Sep-2026"));
}

TEST_F(YearEndWindows, GenerateCarriesTheTickedFiguresIntoTheNewYear)
{
    const std::int32_t hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
    AddOpBal(hospital, 1500);
    auto w = Shown<yearend::frmGenYear>();
    w->chActBal->setChecked(true);
    w->chAgA->setChecked(true);
    // A timer sees the bar and the status area while a step runs.
    bool seenRunning = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (w->PrgBar->isVisible() && w->PicPrg->isVisible())
            seenRunning = true;
    });
    probe.start(0);
    boxes.Expect(QStringLiteral("Completed Process."));
    EXPECT_TRUE(w->cmdGenerate_Click());
    nx.Open(NextFile());
    EXPECT_EQ(Rows(nx, QStringLiteral("Select ActId, OpAmt from OpBal order by ActId")),
              QStringLiteral("13,-1500;%1,1500").arg(hospital));
    // The run was recorded with the year's file and each step marked itself done.
    EXPECT_EQ(Rows(nx, QStringLiteral("Select Steps, Done, RateBy from CarryRun")), QStringLiteral("AU,AU,0"));
    EXPECT_TRUE(seenRunning);
}

TEST_F(YearEndWindows, UpdateWindowsFindNoNextYearUntilItIsGenerated)
{
    auto normal = Shown<yearend::frmUpBalStk>();
    boxes.Expect(QStringLiteral("You had not yet generated next year.\nGo to menu 'Main\\Generate Year' and generate "
                                "next year & proceed"));
    EXPECT_FALSE(normal->cmdUpdate_Click());
    ASSERT_FALSE(boxes.Titles().isEmpty());
    EXPECT_EQ(boxes.Titles().last(), QStringLiteral("Validation Message"));

    MakeNextYear();
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), false);
    AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {Line{gauze, 12, 30.00, kMain, "", "", 0, 0, 0, 0, false}}});
    normal->chPrdStk->setChecked(true);
    normal->rates.OptVal[1]->setChecked(true);   // never sold: rate 0
    EXPECT_TRUE(normal->cmdUpdate_Click());
    EXPECT_EQ(Rows(nx, QStringLiteral("Select PrdId, Qty, Rate from OpStk")), QStringLiteral("%1,12,0").arg(gauze));
    // The run ends saying what it carried.
    EXPECT_FALSE(normal->lblMessage->isHidden());
    EXPECT_EQ(normal->lblMessage->text(), QStringLiteral("Product Stock Updated"));

    auto batches = Shown<yearend::frmStkNxtYr>();
    const std::int32_t amoxy = AddProduct(QStringLiteral("AMOXY"), true);
    AddDoc({lib::doc::kPurchase, QDate(2025, 5, 2), {Line{amoxy, 22, 10.00, kMain, "B7", "30/Jun/2027"}}});
    Key(Qt::Key_U, Qt::AltModifier);
    testsupport::Settle();
    EXPECT_EQ(batches->lblMessage->text(), QStringLiteral("Product Stock Updated"));
    EXPECT_EQ(Rows(nx, QStringLiteral("Select Qty, PrdExt1 from OpStk where PrdId = ?"), {amoxy}),
              QStringLiteral("22,B7"));
}

TEST_F(YearEndWindows, AFileLeftByADeletedYearIsKeptOrReplacedAsAnswered)
{
    const QString question = QStringLiteral("Database for this year exits, do you want to use existing data? If you say "
                                            "no, then existing data, will be erased.");
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer);
        // A year whose row went while its file stayed, holding a row of its own.
        MakeNextYear();
        nx.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, ActId, OpAmt) values (1, 1, 2, 15, 5)"));
        nx.Close();
        App::state().cnSystem.Execute(QStringLiteral("Delete from OldMst where OldId = 2"));

        auto w = Shown<yearend::frmGenYear>();
        boxes.Expect(question, answer).Expect(QStringLiteral("Completed Process."));
        EXPECT_TRUE(w->cmdGenerate_Click());
        ASSERT_GE(boxes.Titles().size(), 2);
        EXPECT_EQ(boxes.Titles().at(boxes.Titles().size() - 2), QStringLiteral("Confirmation question"));
        EXPECT_TRUE(Years().endsWith(QStringLiteral("2,1,2026-04-01,2027-03-31,T12.sdb,00")));
        nx.Open(NextFile());
        EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from OpBal")),
                  answer == ui::vbYes ? QStringLiteral("1") : QStringLiteral("0"));
        nx.Close();
        w.reset();
        // Ready for the next answer: the year's row goes again, its file stays.
        App::state().cnSystem.Execute(QStringLiteral("Delete from OldMst where OldId = 2"));
        QFile::remove(NextFile());
    }
}

// The disk of the data folder fills up during the generation, at every point from its first
// write on: the box names the full disk and the file, as a save's box does, and no year row,
// year file, copy or journal stays; once there is room the year is generated.
TEST_F(YearEndWindows, AFullDiskDuringGenerationIsNamedWithItsFileAndLeavesNothing)
{
    auto w = Shown<yearend::frmGenYear>();
    const QString before = Years();
    // The record of the files checked at opening, which the closes of the files write, left out.
    const auto files = [&] {
        QStringList list = QDir(folder()).entryList(QDir::Files, QDir::Name);
        list.removeAll(db::CheckRecordName());
        return list;
    };
    const QStringList filesBefore = files();
    int failed = 0;
    for (std::int64_t room = 0;; room += 96 * 1024) {
        SCOPED_TRACE(room);
        boxes.Clear();
        boxes.AnswerDefault();
        bool made = false;
        {
            DiskFull disk(folder(), room);
            made = w->cmdGenerate_Click();
        }
        if (made)
            break;
        ++failed;
        ASSERT_FALSE(boxes.boxes().isEmpty());
        const QString text = boxes.Last().text;
        EXPECT_TRUE(text.contains(QStringLiteral("database or disk is full"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir(folder()).filePath(QStringLiteral("T12.sdb")))) << text.toStdString();
        if (room == 0) {   // the copy of the template is the first write
            EXPECT_TRUE(text.endsWith(QStringLiteral("75 Path/File access error: QNDATF.MDB to T12.sdb: database or disk "
                                                     "is full (%1)")
                                          .arg(QDir(folder()).filePath(QStringLiteral("T12.sdb.new")))))
                << text.toStdString();
        }
        EXPECT_EQ(Years(), before);
        EXPECT_EQ(files(), filesBefore);
        ASSERT_LT(room, 16 << 20) << "the generation never went through";
    }
    EXPECT_GT(failed, 0);
    EXPECT_TRUE(Years().endsWith(QStringLiteral("2,1,2026-04-01,2027-03-31,T12.sdb,00")));
}

// A run ended after its first step (the process killed between steps): the next window opened
// says so and finishes the other steps with the rate the run was started with; the rows are
// those of an uninterrupted run, which a further run leaves as they are.
// Another computer holding the next year's file: both windows name it in words with what to
// do, and write nothing; released, the run goes through and says what it carried.
TEST_F(YearEndWindows, ANextYearHeldByAnotherComputerIsNamedWithWhatToDo)
{
    const std::int32_t hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
    AddOpBal(hospital, 1500);
    MakeNextYear();
    db::Connection run;
    run.Open(NextFile(), false, 50);
    yearend::SetNextYearConnection(&run);
    db::Connection other;
    other.Open(NextFile());
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString held = QStringLiteral("The next year's file T12.sdb is in use on another computer. Close the company "
                                        "there and try again.");
    {
        auto normal = Shown<yearend::frmUpBalStk>();
        auto batches = Shown<yearend::frmStkNxtYr>();
        normal->chActBal->setChecked(true);
        boxes.Expect(held);
        EXPECT_FALSE(normal->cmdUpdate_Click());
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
        EXPECT_TRUE(normal->lblMessage->isHidden());
        boxes.Expect(held);
        EXPECT_FALSE(batches->cmdUpdate_Click());
        EXPECT_EQ(boxes.boxes().size(), 2);
        ASSERT_EQ(sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(Rows(nx, QStringLiteral("Select count(*) from CarryRun")), QStringLiteral("0"));

        normal->chPrdStk->setChecked(true);
        normal->chAgA->setChecked(true);
        EXPECT_TRUE(normal->cmdUpdate_Click());
        EXPECT_EQ(boxes.boxes().size(), 2);
        EXPECT_FALSE(normal->lblMessage->isHidden());
        EXPECT_EQ(normal->lblMessage->text(),
                  QStringLiteral("Account Balances Updated\nProduct Stock Updated\nAccount Adjustments Updated"));
    }
    yearend::SetNextYearConnection(nullptr);
}

TEST_F(YearEndWindows, AWindowOpenedOnAnUnfinishedRunFinishesItWithItsChoices)
{
    const std::int32_t hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
    AddOpBal(hospital, 1500);
    AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {}, 0, 0, QStringLiteral("WS"), 1});
    AddItem(year(), {hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 2500, 1, QStringLiteral("WS")});
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), false);
    AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {Line{gauze, 12, 30.00, kMain, "", "", 0, 0, 0, 0, false}}});
    yearend::NextYear next = MakeNextYear();

    // Started with "Last Sales Rate" (never sold: rate 0), ended after the accounts.
    const lib::Result<yearend::CarryRun> begun =
        yearend::BeginCarry(next, QStringLiteral("APU"), yearend::RateBy::LastSales);
    ASSERT_TRUE(begun.ok());
    next.runId = begun->id;
    ASSERT_OK(yearend::RunCarryStep(yearend::kCarryAccounts, next, yearend::RateBy::LastSales));
    const QString runs = QStringLiteral("Select Steps, Done, RateBy from CarryRun");
    EXPECT_EQ(Rows(nx, runs), QStringLiteral("APU,A,1"));
    const QString carried =
        QStringLiteral("Select 'B', ActId, OpAmt from OpBal union all Select 'S', PrdId, printf('%g@%g', Qty, Rate) from OpStk "
                       "union all Select 'I', ActId, printf('%.2f', DocAmt) from AgA1 order by 1, 2");

    // The batch window has no part in it; the balances window finishes it.
    auto batches = Shown<yearend::frmStkNxtYr>();
    EXPECT_EQ(Rows(nx, runs), QStringLiteral("APU,A,1"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    batches.reset();
    boxes.Expect(yearend::kUnfinishedCarryText);
    auto w = Shown<yearend::frmUpBalStk>();
    EXPECT_EQ(Rows(nx, runs), QStringLiteral("APU,APU,1"));
    const QString finished = Rows(nx, carried);
    EXPECT_EQ(finished, QStringLiteral("B,13,-1500;B,%1,1500;I,%1,2500.00;S,%2,12@0").arg(hospital).arg(gauze));

    // Opened again: nothing left to finish. An uninterrupted run changes nothing.
    w.reset();
    boxes.Clear();
    w = Shown<yearend::frmUpBalStk>();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    w->chActBal->setChecked(true);
    w->chPrdStk->setChecked(true);
    w->chAgA->setChecked(true);
    w->rates.OptVal[1]->setChecked(true);
    EXPECT_TRUE(w->cmdUpdate_Click());
    EXPECT_EQ(Rows(nx, carried), finished);
    EXPECT_EQ(Rows(nx, runs), QStringLiteral("APU,APU,1"));
}

// While a step runs, a timer sees the bar rise through the step's rows and the bar is painted
// again: the window does not freeze until the step ends.
TEST_F(YearEndWindows, TheBarRisesAndRepaintsWhileAStepRuns)
{
    for (int i = 0; i < 40; ++i)
        AddOpBal(AddAccount(QStringLiteral("PARTY %1").arg(i), 4), 100 + i);
    MakeNextYear();
    auto w = Shown<yearend::frmUpBalStk>();
    w->chActBal->setChecked(true);
    struct PaintCount : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    } paints;
    w->PrgBar->installEventFilter(&paints);
    std::vector<int> seen;
    int maximum = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (w->PrgBar->isVisible() && (seen.empty() || seen.back() != w->PrgBar->value())) {
            seen.push_back(w->PrgBar->value());
            maximum = w->PrgBar->maximum();
        }
    });
    probe.start(0);
    EXPECT_TRUE(w->cmdUpdate_Click());
    probe.stop();
    w->PrgBar->removeEventFilter(&paints);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    const auto midway = std::count_if(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < maximum; });
    EXPECT_GE(midway, 10) << "values seen: " << seen.size() << " of " << maximum;
    EXPECT_GE(paints.n, 10);
    EXPECT_TRUE(w->PrgBar->isHidden());
}

// "&Help" opens the one help window with its lines, an empty line between its groups; "&Ok"
// closes it.
TEST_F(YearEndWindows, HelpShowsWhatGenerationDoesAndOkClosesIt)
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    yearend::RegisterForms(forms);
    auto w = Shown<yearend::frmGenYear>();
    Key(Qt::Key_H, Qt::AltModifier);
    auto* help = qobject_cast<yearend::frmHelp*>(forms.Load(QStringLiteral("frmHelp")));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Help of Generate Year"));
    const QStringList lines = help->Label1->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral(" Thid Module Generates either Next or Previous financial year."));
    for (const int empty : {5, 11})
        EXPECT_EQ(lines[empty], QString()) << empty;
    EXPECT_EQ(lines[14], QStringLiteral("Carry Product Stock : Closing product stock of current year is carried as "
                                        "opening product stock of next financial year."));
    // A second "&Help" brings the same window back.
    w->CmdHelp->click();
    EXPECT_EQ(forms.Load(QStringLiteral("frmHelp")), help);
    QPointer<yearend::frmHelp> alive(help);
    help->cmdOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    for (const char* name : {"frmGenYear", "frmHelp", "frmUpBalStk", "frmStkNxtYr"})
        forms.Unregister(QString::fromLatin1(name));
}
