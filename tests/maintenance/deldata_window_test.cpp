// The window "Delete Data": its opening state, the options' check boxes, the question and the
// closing box.

#include "reprocess_fixture.h"

#include "maintenance/deldata/DelData.h"
#include "maintenance/deldata/frmDelDat.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace maintenance;

// Each test drives a real frmDelDat by clicking its buttons while the scripted boxes answer the
// message boxes it raises; what was deleted is then read from the year's tables.
class DelDataWindow : public ReprocessTest {
protected:
    void SetUp() override
    {
        ReprocessTest::SetUp();
        window = new frmDelDat;
        window->show();
    }
    void TearDown() override
    {
        // If the window has already been destroyed, the QPointer gives null and the delete does
        // nothing. A window still there goes before the base fixture is torn down.
        delete window.data();
        ReprocessTest::TearDown();
    }

    ScriptedBoxes boxes;
    QPointer<frmDelDat> window;
};

TEST_F(DelDataWindow, OpensOnAccountsWithTheKindsDisabled)
{
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Delete Data");
    EXPECT_TRUE(window->optActTrn->isChecked());
    EXPECT_EQ(window->optActTrn->text(), "Accounts && Transactions");
    EXPECT_EQ(window->Label1->text(), "This will delete complete data of the selected year.\r\n\r\nAre you sure you "
                                      "want to delete complete data?");
    EXPECT_FALSE(window->ChkSale->isEnabled());
    window->optCashTrn->click();
    EXPECT_TRUE(window->ChkSale->isEnabled());
    EXPECT_TRUE(window->ChkGRN->isEnabled());
    // Leaving the cash option has to disable the kinds again, which the opening state alone would
    // not show.
    window->optTrn->click();
    EXPECT_FALSE(window->ChkRec->isEnabled());
}

// No to the question changes nothing and keeps the window; Yes deletes, confirms and closes.
TEST_F(DelDataWindow, TheQuestionGuardsTheDeletion)
{
    ASSERT_TRUE(window);
    ASSERT_GT(SaveCityBill(), 0);
    window->optTrn->click();
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    boxes.Expect(kDelAskText, ui::vbNo);
    window->cmdYes->click();
    EXPECT_EQ(boxes.Last().title, "Question");
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SP")), "1");
    ASSERT_TRUE(window);

    boxes.Expect(kDelAskText, ui::vbYes);
    // Yes raises two boxes, so Last() below is the closing one and no longer the question.
    boxes.Expect(kDelDoneText);
    window->cmdYes->click();
    EXPECT_EQ(boxes.Last().title, kDelDoneTitle);
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SP")), "0");
    // isNull() is tested first so that isVisible() is not called through a null pointer; either a
    // destroyed or a hidden window counts as closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }));
}

// Cash transactions with nothing ticked delete nothing and still end with the closing box.
TEST_F(DelDataWindow, CashWithNothingTickedDeletesNothing)
{
    ASSERT_TRUE(window);
    ASSERT_GT(SaveCityBill(), 0);
    window->optCashTrn->click();
    boxes.Expect(kDelAskText, ui::vbYes);
    boxes.Expect(kDelDoneText);
    window->cmdYes->click();
    // The bill saved above is still the one row in SP, although the question was answered Yes.
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from SP")), "1");
}

} // namespace
