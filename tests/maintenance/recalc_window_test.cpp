// The window "Recalculate Utility": its boxes at opening, the question between the classes,
// the closing boxes.

#include "recalc_fixture.h"

#include "maintenance/recalc/FrmRecalc.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace maintenance;

class RecalcWindow : public RecalcTest {
protected:
    void SetUp() override
    {
        RecalcTest::SetUp();
        // Every option of the general invoice form given: no notices.
        db::Connection& cn = App::state().cnSetting;
        cn.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) values "
                                  "((select coalesce(max(FormDefId), 0) + 1 from FormDef), 1, 1, '', 'frmSalBilNew', "
                                  "'0102120001')"));
        window = new FrmRecalc;
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        RecalcTest::TearDown();
    }

    ScriptedBoxes boxes;
    QPointer<FrmRecalc> window;
};

TEST_F(RecalcWindow, OpensWithTheLiveBoxesEnabledAndClear)
{
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Recalculate Utility");
    for (QCheckBox* b : {window->ChkSales, window->ChkSalRet, window->ChkPur, window->chkSalEx, window->chkSalExTrd,
                         window->ChkPurExc, window->ChkPurRet, window->chkPatti}) {
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    }
    EXPECT_FALSE(window->ChkDc->isEnabled());
    EXPECT_FALSE(window->ChkGRN->isEnabled());
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_FALSE(window->ProgressBar2->isVisible());
}

TEST_F(RecalcWindow, NothingTickedFindsNoRecord)
{
    ASSERT_TRUE(window);
    boxes.Expect(kRecalcNoneText);
    window->CmdReCalc->click();
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
}

// No to the question after Sales: Sales done and left disabled, Purchase still ticked, no
// closing box.
TEST_F(RecalcWindow, NoAfterSalesEndsTheCommandBeforePurchase)
{
    ASSERT_TRUE(window);
    const std::int32_t sp = AddCityDoc();
    window->ChkSales->setChecked(true);
    window->ChkPur->setChecked(true);
    boxes.Expect(kRecalcContinueText, ui::vbNo);
    window->CmdReCalc->click();
    EXPECT_EQ(boxes.Last().icon & 0x70, ui::vbQuestion);
    EXPECT_FALSE(window->ChkSales->isEnabled());
    EXPECT_FALSE(window->ChkSales->isChecked());
    EXPECT_TRUE(window->ChkPur->isChecked());
    EXPECT_TRUE(window->ChkPur->isEnabled());
    EXPECT_EQ(Rows(year(), QStringLiteral("select RoundUp from SP where SPId = ?"), {sp}), "0.42");
}

// A run that recalculates something ends with the success box; a second click with nothing
// ticked finds no record.
TEST_F(RecalcWindow, RunEndsWithSuccessThenNothingIsLeft)
{
    ASSERT_TRUE(window);
    AddCityDoc();
    window->ChkSales->setChecked(true);
    window->chkPatti->setChecked(true);
    boxes.Expect(kRecalcDoneText);
    window->CmdReCalc->click();
    EXPECT_FALSE(window->ChkSales->isEnabled());
    EXPECT_FALSE(window->chkPatti->isEnabled());
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1")), "106");
    boxes.Expect(kRecalcNoneText);
    window->CmdReCalc->click();
}

// A failure ends the command with the command's box; the failing class stays ticked.
TEST_F(RecalcWindow, FailureShowsTheInternalErrorBox)
{
    ASSERT_TRUE(window);
    const std::int32_t sp = AddCityDoc();
    year().Execute(QStringLiteral("update SPDet set Qty = Null where SPId = ?"), {sp});
    window->ChkSales->setChecked(true);
    boxes.AnswerDefault();
    window->CmdReCalc->click();
    EXPECT_EQ(boxes.Last().title, kRecalcErrorTitle);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Kestrova library detected following error.")));
    EXPECT_TRUE(window->ChkSales->isChecked());
    EXPECT_TRUE(window->ChkSales->isEnabled());
}

} // namespace
