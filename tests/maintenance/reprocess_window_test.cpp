// The window "Reprocess Entries": its dates and boxes at opening, its refusals, and a run.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/BatchStock.h"
#include "maintenance/reprocess/FrmRPUC.h"
#include "maintenance/reprocess/frmReproc.h"
#include "platform/sys/Clock.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>

namespace {

// Works both maintenance windows through their own buttons and then reads the year database to see
// what the click did. The tests save vouchers with the base fixture, spoil a derived figure or
// delete a row by direct SQL, queue the boxes they expect, click, and compare the rows with the
// saved ones. Boxes have to be queued before the click, because the run and its boxes are over
// when click() returns. The windows are held by QPointer and tested before use, since a completed
// run or a cancel may destroy them.
class ReprocessWindow : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        // Set before the window is made, because the To date it proposes comes from today's date.
        sys::SetToday(QDate(2025, 6, 20));
        window = new maintenance::frmReproc;
        window->show();
    }
    void TearDown() override
    {
        // A window that has already destroyed itself leaves a null pointer here, and deleting null
        // does nothing.
        delete window.data();
        sys::ResetToday();
        ReprocessTest::TearDown();
    }

    ScriptedBoxes boxes;
    QPointer<maintenance::frmReproc> window;
};

TEST_F(ReprocessWindow, OpensOnTheYearsStartAndTodayWithTheOtherClassesHidden)
{
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Reprocess Entries");
    EXPECT_EQ(window->DTPFrDt->date(), QDate(2025, 4, 1));
    EXPECT_EQ(window->DTPToDt->date(), QDate(2025, 6, 20));
    // The tick is checked as well as the visibility, since a user could not clear a box that is
    // not shown.
    for (QCheckBox* hidden : {window->chkCounter, window->chkSalStd, window->ChkPurRet}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
        EXPECT_FALSE(hidden->isChecked()) << hidden->text().toStdString();
    }
}

// On a day outside the year the window proposes the year's nearer end, without a box before
// it shows.
TEST_F(ReprocessWindow, OnADayOutsideTheYearItProposesTheYearsNearerEndWithoutABox)
{
    // The year runs from 1 April 2025 to 31 March 2026. 16 December 2026 lies after it, so To
    // becomes 31 March 2026; 1 December 2024 lies before it, so To becomes 1 April 2025, the same
    // day as From.
    const struct {
        QDate today, proposed;
    } cases[] = {{QDate(2026, 12, 16), QDate(2026, 3, 31)}, {QDate(2024, 12, 1), QDate(2025, 4, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        sys::SetToday(c.today);
        boxes.Clear();
        // A new window for each case, as the fixture's own was made under the date of SetUp.
        QPointer<maintenance::frmReproc> w = new maintenance::frmReproc;
        w->show();
        EXPECT_EQ(w->DTPFrDt->date(), QDate(2025, 4, 1));
        EXPECT_EQ(w->DTPToDt->date(), c.proposed);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        delete w.data();
    }
}

// Each refusal leaves the saved vouchers as they are and the window open.
TEST_F(ReprocessWindow, RefusalsChangeNothing)
{
    ASSERT_GT(SaveCityBill(), 0);
    // Gives a run that wrongly went ahead something to put right. The snapshot below is taken
    // after this, so it holds the spoilt state.
    year().Execute(QStringLiteral("update File1 set DocAmt = 1"));
    const QString before = Postings();
    // Each row spoils one thing: the answer is No, no class is ticked, To is one day before From,
    // or the period from 1 to 20 June holds no saved bill.
    struct Case {
        const char* name;
        bool sales;
        QDate from, to;
        int answer;
        const char* text;    // the box after the question ("": none)
        const char* title;
    } cases[] = {
        {"No to the question", true, QDate(2025, 4, 1), QDate(2025, 6, 20), ui::vbNo, "", ""},
        {"nothing ticked", false, QDate(2025, 4, 1), QDate(2025, 6, 20), ui::vbYes,
         "Please select at least one transaction type.", "Transaction not selected"},
        {"To before From", true, QDate(2025, 6, 20), QDate(2025, 6, 19), ui::vbYes,
         "To date should be either more than or equal to from date.", "Date are wrong"},
        {"empty period", true, QDate(2025, 6, 1), QDate(2025, 6, 20), ui::vbYes,
         "Not found any transaction from your selected options.", "Not found any transaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window);
        window->chkSalPhrm->setChecked(c.sales);
        window->DTPFrDt->setDate(c.from);
        window->DTPToDt->setDate(c.to);
        boxes.Clear();
        // The question is expected in every row, even with nothing ticked or the dates reversed:
        // it comes before the checks.
        boxes.Expect(maintenance::kReprocAskText, c.answer);
        if (*c.text)
            boxes.Expect(QString::fromUtf8(c.text));
        window->cmdProc->click();
        ASSERT_GE(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().front().title, "Confirmation question");
        if (*c.text)
            EXPECT_EQ(boxes.Last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(Postings(), before);
        // All four rows share the fixture's window, so a refusal that closed it would leave the
        // next row nothing to click.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(ReprocessWindow, ReprocessRebuildsAndCloses)
{
    // This 50 is the amount the last check finds in AgA2: the rebuilt bill must still have it
    // adjusted.
    Advance(50);
    ASSERT_GT(SaveCityBill(), 0);
    year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '93'"));
    ASSERT_TRUE(window);
    window->chkSalPhrm->setChecked(true);
    boxes.Expect(maintenance::kReprocAskText, ui::vbYes);
    boxes.Expect(maintenance::kReprocDoneText);
    window->cmdProc->click();
    EXPECT_EQ(boxes.Last().title, "Reprocess completed.");
    // A deferred delete waits for an event loop, and none runs in the test, so the event is
    // delivered by hand. Destroyed or merely hidden, the window then counts as closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "214");
    EXPECT_EQ(Rows(year(), QStringLiteral("select AdjAmt from AgA2")), "50");
}

TEST_F(ReprocessWindow, ResetDataRemovesTheVouchersWithoutAQuestion)
{
    ASSERT_GT(SaveCityBill(), 0);
    ASSERT_TRUE(window);
    // The first click has nothing ticked: it brings only this box, and the voucher must still be
    // there.
    boxes.Expect(QStringLiteral("Please select document option"));
    window->cmdReset->click();
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1 where DocId = '93'")), "1");
    window->chkSalPhrm->setChecked(true);
    // Only the closing box is queued, with no question before it, because the reset starts at
    // once.
    boxes.Expect(maintenance::kResetDoneText);
    window->cmdReset->click();
    EXPECT_EQ(boxes.Last().title, "Reset successfull");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1 where DocId = '93'")), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SF1")), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from MdlsDefM")), "2");
}

// "Reprocess Batch Wise Stock" alone rebuilds the movements and keeps the window open; with
// the sales box ticked too, the documents are rebuilt first and then the movements. The bar
// moves while the run goes and is back at 0 after it.
TEST_F(ReprocessWindow, BatchOptionRebuildsTheMovementsAfterTheDocuments)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    ASSERT_GT(SaveB7Sale(5), 0);
    // Fields are joined by commas and rows by semicolons. "92,2,20,8.5,10" is the purchase:
    // document 92, store 2, quantity 20 and the two rates given to its save. The sale of 5,
    // document 93, carries the same rates.
    const auto movements = [this] {
        return Rows(year(), QStringLiteral("select DocId, GdnId, PrdQty, Rate1, Rate2 from PrdEntDet order by DocId"));
    };
    const QString saved = movements();
    // Pinned to literal values, so that the later comparisons with it cannot pass on two empty
    // results.
    ASSERT_EQ(saved, "92,2,20,8.5,10;93,2,5,8.5,10");
    struct Case {
        const char* name;
        bool sales;
        std::vector<QString> boxes;   // after the question, in order
    } cases[] = {
        {"batches alone", false, {maintenance::kBatchStockDoneText}},
        {"documents, then batches", true, {maintenance::kReprocDoneText, maintenance::kBatchStockDoneText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The purchase's movement lost: it comes back from its line, and the sale's keeps the
        // rates its save gave it.
        year().Execute(QStringLiteral("delete from PrdEntDet where DocId = 92"));
        year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '92'"));
        ASSERT_TRUE(window);
        // All three boxes are set in each round, because the window stays open and keeps the ticks
        // of the round before.
        window->chkSalPhrm->setChecked(c.sales);
        window->chkPurPhrm->setChecked(false);
        window->chkRepBatch->setChecked(true);
        // Keeps the highest value seen, since the bar is back at 0 when the click returns.
        int moved = 0;
        const QMetaObject::Connection watch =
            QObject::connect(window->pg, &QProgressBar::valueChanged, [&](int v) { moved = std::max(moved, v); });
        boxes.Clear();
        boxes.Expect(maintenance::kReprocAskText, ui::vbYes);
        for (const QString& text : c.boxes)
            boxes.Expect(text);
        window->cmdProc->click();
        // The lambda writes to this round's local variable while the window lives on, so the
        // connection must end before the round does.
        QObject::disconnect(watch);
        // The question plus the closing boxes: 2 in the first round, 3 in the second. One box more
        // or less fails.
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size() + 1);
        EXPECT_EQ(boxes.Last().title, maintenance::kReprocTitle);
        EXPECT_EQ(movements(), saved);
        // The purchase is not ticked: its voucher stays as it was.
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '92'")), "1");
        if (c.sales)
            EXPECT_GT(moved, 0);   // the documents' lines counted
        // With the batch box ticked the window stays open even when sales are ticked too; sales
        // alone close it.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->pg->value(), 0);
        EXPECT_TRUE(window->lblInfo->text().isEmpty());
    }
}

// A running balance that had drifted from the movements is rebuilt, and the closing box says so.
TEST_F(ReprocessWindow, BatchOptionReportsRunningBalancesThatDiffered)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    // Sorted by the first five columns, so a rebuild that writes the rows in another order still
    // compares equal.
    const QString kept = Rows(year(), QStringLiteral("select * from BatchBal order by 1, 2, 3, 4, 5"));
    // Without a row the update below would change nothing and the final comparison would prove
    // nothing.
    ASSERT_FALSE(kept.isEmpty());
    year().Execute(QStringLiteral("update BatchBal set InQty = InQty + 7"));
    ASSERT_TRUE(window);
    window->chkRepBatch->setChecked(true);
    boxes.Expect(maintenance::kReprocAskText, ui::vbYes);
    // One purchase into one batch leaves one balance to differ, hence the 1. The count follows the
    // usual closing text in the same box.
    boxes.Expect(maintenance::kBatchStockDoneText + QStringLiteral("\r\r") + maintenance::kBatchBalDifferText.arg(1));
    window->cmdProc->click();
    EXPECT_EQ(Rows(year(), QStringLiteral("select * from BatchBal order by 1, 2, 3, 4, 5")), kept);
}

class ReprocessUnitsWindow : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        window = new maintenance::FrmRPUC;
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        ReprocessTest::TearDown();
    }

    QPointer<maintenance::FrmRPUC> window;
};

TEST_F(ReprocessUnitsWindow, OpensWithItsBarHidden)
{
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Reprocess Unit Conversion");
    // The ampersand is part of the text: it marks the letter used as the keyboard shortcut.
    EXPECT_EQ(window->CmdOk->text(), "&ReProcess");
    EXPECT_EQ(window->CmdCancel->text(), "&Cancel");
    EXPECT_FALSE(window->PrgBar->isVisible());
}

// "&ReProcess" rewrites the base quantities with no box, the bar shown and moving while the run
// goes and hidden after it; the window stays open, and "&Cancel" closes it.
TEST_F(ReprocessUnitsWindow, ReprocessRewritesTheBaseQuantitiesWithoutABox)
{
    // One of unit 2 makes 10 of unit 1, so the sale of 3 + 1 free below is saved as 40 base units
    // at 50 / 10 = 5.
    master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                    "(1, 1, ?, 2, 1, 10)"),
                     {azit});
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "DocDate, PrdQty, UnitId, BasQty) values (900, ?, 1, 1, ?, 1, 101, 0, '2025-04-02', "
                                  "100, 1, 100)"),
                   {BatchOf(azit, QStringLiteral("B7")), kStore});
    const std::int32_t sale = SaveB7Sale(3, 1, 2, 50);
    ASSERT_GT(sale, 0);
    // Changes the conversion only; the saved rows keep 40 and 5 until the run.
    master().Execute(QStringLiteral("update UnitCnv set Factor = 15"));
    ASSERT_TRUE(window);
    int moved = 0;
    // Turns false if the bar ever moves while hidden. It would also stay true for a bar that never
    // moved, so the maximum is checked beside it.
    bool shownWhileMoving = true;
    QObject::connect(window->PrgBar, &QProgressBar::valueChanged, window, [&](int v) {
        if (v > 0) {
            moved = std::max(moved, v);
            shownWhileMoving = shownWhileMoving && window->PrgBar->isVisible();
        }
    });
    window->CmdOk->click();
    EXPECT_TRUE(boxes.boxes().empty());
    // (3 + 1) * 15 = 60 base units, and 50 / 15 = 3.33 to two decimals. The batch movement must
    // show the same pair.
    EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from SPDet where SPId = ?"), {sale}), "60,3.33");
    EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from PrdEntDet where SPId = ?"), {sale}), "60,3.33");
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(shownWhileMoving);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->PrgBar->isVisible());
    EXPECT_TRUE(window->isVisible());

    window->CmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

// A failing run rolls back, shows its box and leaves the window open with its bar hidden.
TEST_F(ReprocessUnitsWindow, AFailingRunShowsItsBoxAndChangesNothing)
{
    ASSERT_GT(SaveZenPurchase(azit, QStringLiteral("B7"), kStore, 8.50, 10.00), 0);
    ASSERT_GT(SaveB7Sale(3, 1, 2, 50), 0);
    // The trigger below sits on SF2 while this snapshot is of SPDet, so whatever the run had
    // written to the lines must be taken back too.
    const QString before = Rows(year(), QStringLiteral("select BasQty, BasRate from SPDet"));
    // A trigger that refuses the write of a base quantity.
    year().Execute(QStringLiteral("create trigger refuse_bas before update of BasQty on SF2 begin select raise(abort, "
                                  "'refused'); end"));
    // Added after the sale was saved, so the run has a base quantity to rewrite and meets the
    // trigger. Rows that already hold their values are left alone and would not fire it.
    master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                    "(1, 1, ?, 2, 1, 15)"),
                     {azit});
    ASSERT_TRUE(window);
    boxes.AnswerDefault();
    window->CmdOk->click();
    // Only the start is compared, as the rest of the text comes from the failure itself.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Reprocess Unit Conversion) "))) << boxes.Last().text.toStdString();
    EXPECT_EQ(Rows(year(), QStringLiteral("select BasQty, BasRate from SPDet")), before);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->PrgBar->isVisible());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
