// The window "Reprocess Entries": its dates and boxes at opening, its refusals, and a run.

#include "reprocess_fixture.h"

#include "maintenance/reprocess/frmReproc.h"
#include "platform/sys/Clock.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>

namespace {

class ReprocessWindow : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        sys::SetToday(QDate(2025, 6, 20));
        window = new maintenance::frmReproc;
        window->show();
    }
    void TearDown() override
    {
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
    for (QCheckBox* hidden : {window->chkCounter, window->chkSalStd, window->ChkPurRet}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
        EXPECT_FALSE(hidden->isChecked()) << hidden->text().toStdString();
    }
}

// Each refusal leaves the saved vouchers as they are and the window open.
TEST_F(ReprocessWindow, RefusalsChangeNothing)
{
    ASSERT_GT(SaveCityBill(), 0);
    year().Execute(QStringLiteral("update File1 set DocAmt = 1"));
    const QString before = Postings();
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
        boxes.Expect(maintenance::kReprocAskText, c.answer);
        if (*c.text)
            boxes.Expect(QString::fromUtf8(c.text));
        window->cmdProc->click();
        ASSERT_GE(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().front().title, "Confirmation question");
        if (*c.text)
            EXPECT_EQ(boxes.Last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(Postings(), before);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(ReprocessWindow, ReprocessRebuildsAndCloses)
{
    Advance(50);
    ASSERT_GT(SaveCityBill(), 0);
    year().Execute(QStringLiteral("update File1 set DocAmt = 1 where DocId = '93'"));
    ASSERT_TRUE(window);
    window->chkSalPhrm->setChecked(true);
    boxes.Expect(maintenance::kReprocAskText, ui::vbYes);
    boxes.Expect(maintenance::kReprocDoneText);
    window->cmdProc->click();
    EXPECT_EQ(boxes.Last().title, "Reprocess completed.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1 where DocId = '93'")), "214");
    EXPECT_EQ(Rows(year(), QStringLiteral("select AdjAmt from AgA2")), "50");
}

TEST_F(ReprocessWindow, ResetDataRemovesTheVouchersWithoutAQuestion)
{
    ASSERT_GT(SaveCityBill(), 0);
    ASSERT_TRUE(window);
    boxes.Expect(QStringLiteral("Please select document option"));
    window->cmdReset->click();
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1 where DocId = '93'")), "1");
    window->chkSalPhrm->setChecked(true);
    boxes.Expect(maintenance::kResetDoneText);
    window->cmdReset->click();
    EXPECT_EQ(boxes.Last().title, "Reset successfull");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1 where DocId = '93'")), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SF1")), "0");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from MdlsDefM")), "2");
}

} // namespace
