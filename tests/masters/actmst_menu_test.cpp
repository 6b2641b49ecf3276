// The main menu opens the account windows by the names they are registered under.
#include "actmst_fixture.h"
#include "masters_menu_fixture.h"
#include "masters/RegisterForms.h"
#include "masters/RptPrdMst.h"
#include "masters/frmActGrpMst.h"
#include "masters/frmActMst.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "shell/frame/ReportHandOver.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using AccountMenuTest = MastersMenuTest<MastersTest>;

} // namespace

// Chooses items of the main menu by their action names and then asks the form registry for the
// window each one should have opened. A window counts as opened inside the main window when its
// parent is a QMdiSubWindow, and the number of subwindows shows that choosing an item twice adds
// no second one.
TEST_F(AccountMenuTest, TheMasterMenuOpensTheGroupAndAccountWindowsInTheMainWindow)
{
    choose("mnuActGrpMst1");
    auto* groups = qobject_cast<masters::frmActGrpMst*>(forms.Instance(QStringLiteral("frmActGrpMst")));
    ASSERT_NE(groups, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(groups->parentWidget()), nullptr);

    choose("mnuActMst1");
    auto* accounts = qobject_cast<masters::frmActMst*>(forms.Instance(QStringLiteral("frmActMst")));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);
    choose("mnuActMst1");   // one window of each
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AccountMenuTest, TheAccountMasterReportItemOpensTheReportWindowForAccounts)
{
    // Cleared first, so that the 1 found afterwards must have been set by the menu item.
    shell::ReportHandOver::Get().intDocId = 0;
    choose("mnuActMstRpt2");
    EXPECT_EQ(shell::ReportHandOver::Get().intDocId, 1);
    auto* rpt = qobject_cast<masters::RptPrdMst*>(forms.Instance(QStringLiteral("RptPrdMst")));
    ASSERT_NE(rpt, nullptr);
    // The report window has taken over the number left in the hand-over, which tells it to report
    // on accounts.
    EXPECT_EQ(rpt->intDocId, 1);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(rpt->parentWidget()), nullptr);
    EXPECT_TRUE(rpt->isVisibleTo(window));
    EXPECT_EQ(rpt->windowTitle(), QStringLiteral("Product Master Report"));
    rpt->close();
}
