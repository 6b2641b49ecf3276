// The main menu opens the product tree, the parts, captions, unit and extra-field windows.
#include "prodtree_fixture.h"
#include "masters_menu_fixture.h"

#include "masters/FrmProductMaster.h"
#include "masters/RegisterForms.h"
#include "masters/frmPrdCap.h"
#include "masters/frmUnitMaster.h"
#include "lib/KeyConventions.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "support/KeyConventionsOn.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

// Runs the menu tests on the product tree's data, so one test can both fill the master file and
// choose menu items. Windows opened from the menu are looked up in forms by their registered name.
class ProdTreeMenuTest : public MastersMenuTest<ProdTreeTest> {
protected:
    void SetUp() override
    {
        MastersMenuTest<ProdTreeTest>::SetUp();
        // Gives the registry the area in which opened windows are placed as sub windows.
        forms.SetMdiArea(area);
        // A child of a hidden window never counts as visible and cannot take the focus, so the
        // main window has to be shown.
        window->show();
    }
};

TEST_F(ProdTreeMenuTest, MenuOpensEachWindowInTheMainWindow)
{
    struct Case {
        const char* item;
        const char* form;
        const char* caption;
    } cases[] = {
        {"mnuPrdmst1", "FrmProductMaster", "Product Master"},
        {"mnuPrdPartMst1", "frmPrdMst", "Product Category"},
        {"mnuPrdExtFld1", "frmFldMaster", "Extra Field Master"},
        {"mnuPrdCap1", "frmPrdCap", "Product Caption"},
    };
    addUnit(1, QStringLiteral("Box"), QStringLiteral("BOX"));
    for (const Case& c : cases) {
        choose(c.item);
        QWidget* w = forms.Instance(QString::fromLatin1(c.form));
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        // A parent of this type shows that the window sits inside the main window and does not
        // float on its own.
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    }
    choose("mnuUnitMst1");
    auto* units = qobject_cast<masters::frmUnitMaster*>(forms.Instance(QStringLiteral("frmUnitMaster")));
    ASSERT_NE(units, nullptr);
    // The unit master report is not in this version.
    boxes.Answer(ui::vbOK);
    // The report button answers with a message. One text in the list and no answer left over mean
    // that exactly one box came up.
    units->Command1[3]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("This window is not available in this version.")});
    EXPECT_TRUE(boxes.PendingAnswers() == 0);
}

// Alt+U, which "Edit S&ub" and "&Unit Conversion" share with the menu bar's "&Utilities":
// each press moves between the two buttons and none opens the menu or presses a button.
TEST_F(ProdTreeMenuTest, TheTreesButtonsKeepTheAltKeyTheyShareWithTheMenuBar)
{
    // Kept as a named local so that it lasts until the test ends.
    const testsupport::KeyConventionsOn remove;
    addParacetamol();
    window->activateWindow();
    // The application has a focus widget only while one of its windows is active, and the key
    // presses below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    choose("mnuPrdmst1");
    auto* tree = qobject_cast<masters::FrmProductMaster*>(forms.Instance(QStringLiteral("FrmProductMaster")));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* tablets = nullptr;
    // The iterator also walks nested items, which is needed because Tablets lies below Analgesics.
    for (QTreeWidgetItemIterator it(tree->TView1); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Tablets"))
            tablets = *it;
    ASSERT_NE(tablets, nullptr);
    tree->TView1->setFocus();
    tree->TView1->setCurrentItem(tablets);
    // A disabled button cannot take the focus, so both must be enabled before the keys are tried.
    ASSERT_TRUE(tree->CmdEdit->isEnabled());
    ASSERT_TRUE(tree->CmdUnitCnv->isEnabled());

    int pressed = 0;
    for (QPushButton* b : {tree->CmdEdit, tree->CmdUnitCnv})
        QObject::connect(b, &QPushButton::clicked, [&pressed] { ++pressed; });
    // Four presses for two buttons: the third has to come back to the first button.
    const QList<QWidget*> expected{tree->CmdEdit, tree->CmdUnitCnv, tree->CmdEdit, tree->CmdUnitCnv};
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Each press goes to the widget the last one left in focus; the first starts from the tree
        // itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        EXPECT_EQ(QApplication::focusWidget(), expected[i]);
    }
    EXPECT_EQ(pressed, 0);
    // A letter the tree's controls lack is the menu bar's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuWind"));
    // An open popup would keep taking the input, so it is closed before the test ends.
    menu->close();
}

TEST_F(ProdTreeMenuTest, TheTreeLoadedAtLoginIsShownAndHiddenAndKeepsItsContent)
{
    addParacetamol();
    // Load creates the window and reads its content without showing it; the menu must then show
    // this same object.
    auto* tree = qobject_cast<masters::FrmProductMaster*>(forms.Load(QStringLiteral("FrmProductMaster")));
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(tree->lblPrd->text(), QStringLiteral("Total Products = 1"));
    choose("mnuPrdmst1");
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), tree);
    EXPECT_TRUE(tree->isVisible());

    // A product added elsewhere meanwhile shows once the closed tree is shown again.
    addProduct(32, QStringLiteral("ASPIRIN"), 5);
    // Closing asks first, so the Yes is queued before the click. The window is only hidden, and
    // the pointer stays valid.
    boxes.Answer(ui::vbYes);
    tree->CmdClose->click();
    EXPECT_FALSE(tree->isVisible());
    choose("mnuPrdmst1");
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), tree);
    EXPECT_EQ(tree->lblPrd->text(), QStringLiteral("Total Products = 2"));
    // Showing the tree again must reuse its sub window and not add a second one.
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(ProdTreeMenuTest, CaptionsAreReadAgainWhenTheirWindowBecomesActive)
{
    choose("mnuPrdCap1");
    auto* caps = qobject_cast<masters::frmPrdCap*>(forms.Instance(QStringLiteral("frmPrdCap")));
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->txtCap[0]->text(), QStringLiteral("Product"));
    caps->txtCap[0]->setText(QStringLiteral("typed, not saved"));
    // Another window has to become active first, otherwise going back to the captions would be no
    // change of the active window.
    choose("mnuPrdExtFld1");
    master(QStringLiteral("update PrdCaption set Cap2 = 'Form'"));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(caps->parentWidget()));
    // Reading again drops text that was typed but not saved.
    EXPECT_EQ(caps->txtCap[0]->text(), QStringLiteral("Product"));
    // The boxes count from 0 and the columns from 1, so Cap2 is shown in txtCap[1].
    EXPECT_EQ(caps->txtCap[1]->text(), QStringLiteral("Form"));
}

} // namespace
