// The main menu opens the product tree, the parts, captions, unit and extra-field windows.
#include "prodtree_fixture.h"
#include "masters_menu_fixture.h"

#include "masters/FrmProductMaster.h"
#include "masters/RegisterForms.h"
#include "masters/frmPrdCap.h"
#include "masters/frmUnitMaster.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

class ProdTreeMenuTest : public MastersMenuTest<ProdTreeTest> {
protected:
    void SetUp() override
    {
        MastersMenuTest<ProdTreeTest>::SetUp();
        forms.SetMdiArea(area);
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
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    }
    choose("mnuUnitMst1");
    auto* units = qobject_cast<masters::frmUnitMaster*>(forms.Instance(QStringLiteral("frmUnitMaster")));
    ASSERT_NE(units, nullptr);
    // The unit master report is not in this version.
    boxes.Answer(ui::vbOK);
    units->Command1[3]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("This window is not available in this version.")});
    EXPECT_TRUE(boxes.PendingAnswers() == 0);
}

TEST_F(ProdTreeMenuTest, TheTreeLoadedAtLoginIsShownAndHiddenAndKeepsItsContent)
{
    addParacetamol();
    auto* tree = qobject_cast<masters::FrmProductMaster*>(forms.Load(QStringLiteral("FrmProductMaster")));
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(tree->lblPrd->text(), QStringLiteral("Total Products = 1"));
    choose("mnuPrdmst1");
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), tree);
    EXPECT_TRUE(tree->isVisible());

    // A product added elsewhere shows after the next rebuild only.
    addProduct(32, QStringLiteral("ASPIRIN"), 5);
    boxes.Answer(ui::vbYes);
    tree->CmdClose->click();
    EXPECT_FALSE(tree->isVisible());
    choose("mnuPrdmst1");
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), tree);
    EXPECT_EQ(tree->lblPrd->text(), QStringLiteral("Total Products = 1"));
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(ProdTreeMenuTest, CaptionsAreReadAgainWhenTheirWindowBecomesActive)
{
    choose("mnuPrdCap1");
    auto* caps = qobject_cast<masters::frmPrdCap*>(forms.Instance(QStringLiteral("frmPrdCap")));
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->txtCap[0]->text(), QStringLiteral("Product"));
    caps->txtCap[0]->setText(QStringLiteral("typed, not saved"));
    choose("mnuPrdExtFld1");
    master(QStringLiteral("update PrdCaption set Cap2 = 'Form'"));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(caps->parentWidget()));
    EXPECT_EQ(caps->txtCap[0]->text(), QStringLiteral("Product"));
    EXPECT_EQ(caps->txtCap[1]->text(), QStringLiteral("Form"));
}

} // namespace
