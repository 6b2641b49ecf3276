// The main menu opens the account windows by the names they are registered under.
#include "actmst_fixture.h"
#include "masters/RegisterForms.h"
#include "masters/RptPrdMst.h"
#include "masters/frmActGrpMst.h"
#include "masters/frmActMst.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class AccountMenuTest : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        window = std::make_unique<QMainWindow>();
        area = new QMdiArea(window.get());
        window->setCentralWidget(area);
        masters::RegisterForms(forms);
        menu = std::make_unique<shell::MainMenu>(window.get(), area, shell::ShellActions{}, &forms);
    }
    void TearDown() override
    {
        menu.reset();
        window.reset();
        MastersTest::TearDown();
    }
    void choose(const char* item)
    {
        QAction* a = menu->Action(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->setEnabled(true);   // as after a login with the right
        a->trigger();
    }

    shell::FormRegistry forms;
    std::unique_ptr<QMainWindow> window;
    QMdiArea* area = nullptr;
    std::unique_ptr<shell::MainMenu> menu;
};

} // namespace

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
    App::state().intDocId = 0;
    choose("mnuActMstRpt2");
    EXPECT_EQ(App::state().intDocId, 1);
    auto* rpt = qobject_cast<masters::RptPrdMst*>(forms.Instance(QStringLiteral("RptPrdMst")));
    ASSERT_NE(rpt, nullptr);
    EXPECT_TRUE(rpt->isVisible());
    EXPECT_EQ(rpt->windowTitle(), QStringLiteral("Product Master Report"));
    rpt->close();
}
