// The main menu opens the small masters' windows by the names they are registered under.
#include "smallmst_fixture.h"
#include "masters_menu_fixture.h"

#include "masters/FrmAreaMst.h"
#include "masters/FrmCostMst.h"
#include "masters/FrmGdnMst.h"
#include "masters/RegisterForms.h"
#include "masters/RptTermMst.h"
#include "masters/frmTermMaster.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "support/Keyboard.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {

using SmallMstMenuTest = MastersMenuTest<SmallMstTest>;

// Chooses each menu entry twice. The first choice must create the window inside the main window's
// area, and the second must give back the same object and leave the number of child windows as it
// was.
TEST_F(SmallMstMenuTest, MastersMenuOpensEachListOnceInTheMainWindow)
{
    struct Case {
        const char* item;
        const char* form;
        const char* caption;
        const char* className;
    } cases[] = {
        {"mnuGdnMst1", "FrmGdnMst", "Godown Master", "masters::FrmGdnMst"},
        {"mnuCostMst1", "FrmCostMst", "Cost Master", "masters::FrmCostMst"},
        {"mnuAreaMst1", "FrmAreaMst", "Area Master", "masters::FrmAreaMst"},
        {"mnuTrmMst1", "frmTermMaster", "Term Master", "masters::frmTermMaster"},
    };
    // The empty area and term lists say so when they load.
    boxes.Expect(QStringLiteral("There is no record in the Area master"));
    // Both answers are queued before the loop, because the boxes come up while choose() is still
    // running. Godowns and cost centres have a template row and show no such box.
    boxes.Expect(QStringLiteral("There is no record in the Term master"));
    int open = 0;
    for (const Case& c : cases) {
        choose(c.item);
        QWidget* w = forms.Instance(QString::fromLatin1(c.form));
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
        // Counts up with each new list, so the area must hold 1, 2, 3 and then 4 windows.
        EXPECT_EQ(area->subWindowList().size(), ++open);
        choose(c.item);   // brought forward, not opened twice
        EXPECT_EQ(forms.Instance(QString::fromLatin1(c.form)), w);
        EXPECT_EQ(area->subWindowList().size(), open);
    }
    // None left over means that both of the expected boxes were really shown.
    EXPECT_EQ(boxes.PendingAnswers(), 0);

    // Close unloads the window.
    auto* godowns = qobject_cast<masters::FrmGdnMst*>(forms.Instance(QStringLiteral("FrmGdnMst")));
    godowns->Command1[4]->click();
    // Qt carries out a deleteLater() only when its event is delivered. No event loop runs here, so
    // the test delivers these events itself before it looks for the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmGdnMst")), nullptr);
    EXPECT_EQ(area->subWindowList().size(), open - 1);
}

// Follows the report window from its menu entry to its Close button, and then checks that neither
// the form nor the frame around it stays behind.
TEST_F(SmallMstMenuTest, TermsReportMenuOpensTheTermReportWindow)
{
    choose("mnuTrmRpt2");
    auto* rpt = qobject_cast<masters::RptTermMst*>(forms.Instance(QStringLiteral("RptTermMst")));
    ASSERT_NE(rpt, nullptr);
    // A criteria window: a child window of the main window, not modal, so the menu stays reachable.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(rpt->parentWidget()), nullptr);
    // Asks whether the window would be seen if the main window were shown, so it does not depend
    // on the main window being on the screen.
    EXPECT_TRUE(rpt->isVisibleTo(window));
    EXPECT_FALSE(rpt->isModal());
    EXPECT_EQ(rpt->windowTitle(), QStringLiteral("Term Master Report"));
    EXPECT_TRUE(rpt->optScreen->isChecked());
    rpt->cmdClose->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms.Instance(QStringLiteral("RptTermMst")), nullptr);
    // A delete delivered in one round can queue further work, so settling and delivering are
    // repeated.
    for (int i = 0; i < 3; ++i) {   // the frame goes once the form's own going is over
        testsupport::Settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(area->subWindowList().isEmpty()) << "no empty frame stays";
}

} // namespace
