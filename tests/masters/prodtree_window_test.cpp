// The product master tree and its group dialogs driven through their controls.
#include "prodtree_window_fixture.h"

#include "masters/FrmMGroupAddMaster.h"
#include "masters/FrmUnitCnv.h"
#include "masters/FrmUnitCnvSubGrpNew.h"
#include "masters/frmAddPrdGrp.h"
#include "support/CompanyFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

using masters::FrmProductMaster;

namespace {

// Drives the product master tree by clicks, keys and direct command calls, and checks the nodes,
// the twelve buttons, the message boxes and the rows in the master file. The helpers add groups
// through the real modal dialogs: each registers a script first, then clicks, and the click
// returns once the script has closed the dialog. Box answers are queued before the action that
// asks for them, and boxes.Clear starts a fresh count for the next step. Most checks read the
// tree's own state after the action, so a node has to be chosen before the command that works on
// it.
class ProductTreeWindowTest : public ProdTreeWindowTest {
protected:
    // Adds a main group through its dialog, checking the proposed code.
    void addMain(FrmProductMaster& w, const QString& name, const QString& code)
    {
        // An ASSERT inside the script leaves only the lambda, so this flag tells the helper that
        // the expected dialog really came up and was recognised.
        bool shown = false;
        testsupport::WhenModalShows([&](QDialog* d) {
            auto* dialog = qobject_cast<masters::FrmMGroupAddMaster*>(d);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            EXPECT_EQ(dialog->txtCode->text(), code);
            EXPECT_TRUE(dialog->txtCode->isReadOnly());
            EXPECT_EQ(QApplication::focusWidget(), dialog->txtName);
            QTest::keyClicks(dialog->txtName, name);
            dialog->CmdSave->click();
        });
        w.CmdMAdd->click();
        EXPECT_TRUE(shown);
        // The tree learns the outcome through this flag, which is set once the dialog has saved.
        EXPECT_TRUE(w.blnAddOk);
    }

    // Adds a sub group under the selected node's main group; returns the boxes shown.
    QStringList addSub(FrmProductMaster& w, const QString& name)
    {
        // Collects the main group shown, then the proposed code, then "still open" if the save was
        // refused, so a caller compares the whole outcome in one list.
        QStringList seen;
        testsupport::WhenModalShows([&](QDialog* d) {
            auto* dialog = qobject_cast<masters::frmAddPrdGrp*>(d);
            ASSERT_NE(dialog, nullptr);
            seen << dialog->CboGroup->currentText() << dialog->txtCode->text();
            QTest::keyClicks(dialog->txtName, name);
            dialog->CmdSave->click();
            // A refused save leaves the dialog up. It has to be cancelled here, or the click on
            // CmdAdd would wait for it for ever.
            if (dialog->isVisible()) {
                seen << QStringLiteral("still open");
                dialog->CmdCancel->click();
            }
        });
        w.CmdAdd->click();
        return seen;
    }

    // Finds a node by its key, for cases where the text is not unique: node() returns the first
    // match in tree order, which is the root for the text "Group". Returns nullptr when no node
    // has the key, and click() then fails its assertion.
    QTreeWidgetItem* keyed(FrmProductMaster& w, const QString& key)
    {
        for (QTreeWidgetItemIterator it(w.TView1); *it; ++it)
            if (FrmProductMaster::NodeKey(*it) == key)
                return *it;
        return nullptr;
    }
};

TEST_F(ProductTreeWindowTest, GroupsGetTheirCodesAndTheTreeCountsThem)
{
    state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000000000301' where NewId = 1"));
    auto w = open<FrmProductMaster>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Master"));
    EXPECT_FALSE(w->TView1->isEnabled());
    // The digits follow the order in frameButtons, so a lone 1 in front means only CmdMAdd is
    // enabled while there are no groups.
    EXPECT_EQ(frameButtons(*w), QStringLiteral("100000000000"));
    EXPECT_EQ(w->lblMnGr->text(), QStringLiteral("Total Main Groups = 0"));

    // Main group codes are proposed in sequence with two digits, 01 and then 02.
    addMain(*w, QStringLiteral("Analgesics"), QStringLiteral("01"));
    addMain(*w, QStringLiteral("Antibiotics"), QStringLiteral("02"));
    EXPECT_TRUE(w->TView1->isEnabled());
    EXPECT_EQ(w->TView1->topLevelItem(0)->text(0), QStringLiteral("Group"));
    EXPECT_EQ(FrmProductMaster::NodeKey(w->TView1->topLevelItem(0)), QStringLiteral("G"));
    // Adding main groups leaves no node chosen, so one has to be clicked before a sub group can be
    // added.
    EXPECT_EQ(w->SelectedNode(), nullptr);

    click(*w, node(*w, QStringLiteral("Analgesics")));
    // A main group enables CmdMAdd, CmdMEdit, CmdMDelete and CmdAdd, the first four digits.
    EXPECT_EQ(frameButtons(*w), QStringLiteral("111100000000"));
    // The sub group code is the main group's 01 followed by the first free number below it, 01,
    // giving 0101.
    EXPECT_EQ(addSub(*w, QStringLiteral("Tablets")), (QStringList{"Analgesics", "0101"}));
    EXPECT_EQ(w->lblMnGr->text(), QStringLiteral("Total Main Groups = 2"));
    EXPECT_EQ(w->lblSubGr->text(), QStringLiteral("Total Sub Groups = 1"));
    EXPECT_EQ(w->lblPrd->text(), QStringLiteral("Total Products = 0"));
    // The main group stays selected and open, its new sub group under it.
    ASSERT_NE(w->SelectedNode(), nullptr);
    EXPECT_EQ(w->SelectedNode()->text(0), QStringLiteral("Analgesics"));
    EXPECT_EQ(w->SelectedNode()->child(0)->text(0), QStringLiteral("Tablets"));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdGrpCode from PrdGrpMst")).toString(), QStringLiteral("0101"));
    testsupport::SavePicture(w.get(), QStringLiteral("FrmProductMaster"));

    boxes.Answer(ui::vbOK);
    // A main group with sub groups is refused outright: the single box is the refusal, with no
    // question asked before it.
    w->CmdMDelete->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral(" There are some Sub Group under these Group, therefore it can't be delete"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_NE(node(*w, QStringLiteral("Analgesics")), nullptr);

    // Sub group names are the company's: the same name under another main group is refused.
    boxes.Clear();
    click(*w, node(*w, QStringLiteral("Antibiotics")));
    boxes.Answer(ui::vbOK);
    // The name differs from "Tablets" in case and by a trailing blank and still counts as the
    // same. The proposed code is 0201 because main group 02 has no sub groups yet, and the last
    // entry shows that the refusal kept the dialog open.
    EXPECT_EQ(addSub(*w, QStringLiteral("tablets ")), (QStringList{"Antibiotics", "0201", "still open"}));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("This name already exists.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    // The flag was true after the earlier adds, so a refused and cancelled add has to put it back
    // to false.
    EXPECT_FALSE(w->blnAddOk);
    EXPECT_EQ(w->lblSubGr->text(), QStringLiteral("Total Sub Groups = 1"));
}

// The root's text is also "Group", so the window has to tell the two nodes apart by key and not by
// text.
TEST_F(ProductTreeWindowTest, AMainGroupNamedGroupIsAnOrdinaryGroup)
{
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Group"));
    auto w = open<FrmProductMaster>();
    // A main group's key is G and its id inside single quotes, while the root's key is a plain G.
    click(*w, keyed(*w, QStringLiteral("'G1'")));
    // The root would give 100000000000 here, so the four leading ones prove the click was taken as
    // a main group.
    EXPECT_EQ(frameButtons(*w), QStringLiteral("111100000000"));

    bool shown = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* dialog = qobject_cast<masters::FrmMGroupAddMaster*>(d);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->txtName->text(), QStringLiteral("Group"));
        EXPECT_EQ(dialog->txtCode->text(), QStringLiteral("01"));
        // Without this the typed text would join the loaded name.
        dialog->txtName->selectAll();
        QTest::keyClicks(dialog->txtName, QStringLiteral("Group Stores"));
        dialog->CmdSave->click();
    });
    w->CmdMEdit->click();
    ASSERT_TRUE(shown);
    ASSERT_NE(w->SelectedNode(), nullptr);
    EXPECT_EQ(w->SelectedNode()->text(0), QStringLiteral("Group Stores"));
    // Name and id are read as one string, so "Group Stores1" shows the rename kept id 1 and did
    // not give the group a new one.
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdGrpMnName || PrdGrpMnId from PrdGrpMn")).toString(),
              QStringLiteral("Group Stores1"));

    boxes.Answer(ui::vbYes);
    w->CmdMDelete->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure you want to delete?")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Confirmation message"));
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    // This group has no sub groups, so one Yes is enough to delete it.
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 0);
    // With its last main group gone the tree is disabled again, as it is when opened empty.
    EXPECT_FALSE(w->TView1->isEnabled());
}

TEST_F(ProductTreeWindowTest, CommandsRefuseWithoutANodeAndOnTheRoot)
{
    addParacetamol();
    auto w = open<FrmProductMaster>();
    // Commands are called through member pointers because most of their buttons are disabled in
    // these states, and a click on a disabled button does nothing. The two texts differ for some
    // commands: CmdMEdit_Click first says "Select Main Group For Edit" and on the root "Select
    // Main GroupItem First".
    struct Case {
        void (FrmProductMaster::*command)();
        const char* first;      // with no node chosen
        const char* onRoot;     // the root chosen after a main group
        const char* rootTitle;
    } cases[] = {
        {&FrmProductMaster::CmdAdd_Click, "Select Main Group to add Sub Group.", "Select Main Group to add Sub Group.",
         "validation message"},
        {&FrmProductMaster::CmdPAdd_Click, "Select Sub Group to add Product.", "Select Sub Group to add Product.",
         "validation message"},
        {&FrmProductMaster::CmdMEdit_Click, "Select Main Group For Edit", "Select Main GroupItem First", "Validation message"},
        {&FrmProductMaster::CmdEdit_Click, "Select SubGroup For Edit", "Select SubGroup For Edit", "validation message"},
        {&FrmProductMaster::CmdpEdit_Click, "Select Product For Edit", "Select Product First", "Validation message"},
        {&FrmProductMaster::CmdMDelete_Click, "Select MainGroup For Delete", "Select MainGroupItem First", "Validation message"},
        {&FrmProductMaster::CmdDelete_Click, "Select SubGroup For Delete", "Select SubGroup For Delete", "validation message"},
        {&FrmProductMaster::CmdpDelete_Click, "Select Product For Delete", "Select Product First", "Validation message"},
        {&FrmProductMaster::CmdRate_Click, "Select Product First", "Select Product First", "validation message"},
        {&FrmProductMaster::CmdTax_Click, "Select Product First", "Select Product First", "validation message"},
        {&FrmProductMaster::CmdUnitCnv_Click, "Select Product First", "Select Product First", "validation message"},
    };
    // This pass runs before any node has been clicked. The title is the lower-case one for every
    // command here, while the pass on the root compares each case's own title.
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer(ui::vbOK);
        ((*w).*c.command)();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.first;
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.first));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("validation message"));
    }
    // A main group is chosen first so that the root is reached by moving away from a valid choice,
    // which must not leave the main group as the target of a command.
    click(*w, node(*w, QStringLiteral("Analgesics")));
    click(*w, w->TView1->topLevelItem(0));
    EXPECT_EQ(frameButtons(*w), QStringLiteral("100000000000"));
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer(ui::vbOK);
        ((*w).*c.command)();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.onRoot;
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.onRoot));
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.rootTitle));
        // Each refusal hands the focus back to the tree, where the user makes the missing choice.
        EXPECT_EQ(w->focusWidget(), w->TView1);
    }
    // The edit and delete commands ran with the root chosen, so the group clicked before it has to
    // be still there.
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 1);
}

TEST_F(ProductTreeWindowTest, ButtonsFollowTheNodeChosenByMouseOrKeys)
{
    addParacetamol();
    addSubGroup(6, 1, QStringLiteral("0102"), QStringLiteral("Capsules"));
    auto w = open<FrmProductMaster>();
    // Each digit stands for one button in the order of frameButtons. Tablets gives 100111100001:
    // CmdMAdd, then CmdAdd, CmdEdit and CmdDelete, then CmdPAdd, and last CmdUnitCnv. A product
    // keeps the three add buttons and enables the five from CmdpEdit to CmdUnitCnv.
    struct Case {
        const char* text;
        const char* buttons;
        bool subGroup;
    } cases[] = {
        {"Group", "100000000000", false},
        {"Analgesics", "111100000000", false},
        {"Tablets", "100111100001", true},
        {"PARACETAMOL-TAB-500MG", "100100111111", false},
    };
    for (const Case& c : cases) {
        click(*w, node(*w, QString::fromLatin1(c.text)));
        EXPECT_EQ(frameButtons(*w), QString::fromLatin1(c.buttons)) << c.text;
        EXPECT_EQ(w->blnSubGrp(), c.subGroup) << c.text;
    }
    // The arrow keys choose as a click does.
    QTest::keyClick(w->TView1, Qt::Key_Up);
    // The loop ended on the product, the first child of Tablets, so one step up lands on Tablets
    // itself.
    EXPECT_EQ(w->SelectedNode()->text(0), QStringLiteral("Tablets"));
    EXPECT_EQ(frameButtons(*w), QStringLiteral("100111100001"));
    EXPECT_EQ(w->strNodeType(), QStringLiteral("S"));
    // A sub group without products leaves the product buttons off after a rebuild.
    w->PopTView();
    EXPECT_FALSE(w->CmdpEdit->isEnabled());
    EXPECT_FALSE(w->CmdUnitCnv->isEnabled());
}

// Starts each test with products 31 and 32 in sub group 5, so deleting one leaves the other to
// show that the group and the totals survive.
class ProductDeleteWindowTest : public ProductTreeWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the product rows need the databases it prepares.
        ProductTreeWindowTest::SetUp();
        addParacetamol();
        addProduct(32, QStringLiteral("ASPIRIN"), 5);
    }
};

// Products are shared by all the company's years, so the check before a delete has to look into
// the other years' files as well as the open one.
TEST_F(ProductDeleteWindowTest, AProductOfAnotherYearsOpeningStockIsKept)
{
    const QString second = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    // The only use of product 31 is this opening stock row in the second year's file.
    execute(second, QStringLiteral("insert into OpStk (NewId, OldId, PrdId, Qty) values (1, 2, 31, 5)"));
    auto w = open<FrmProductMaster>();
    click(*w, node(*w, QStringLiteral("PARACETAMOL-TAB-500MG")));
    // One OK is enough: the refusal comes in place of the question whether to delete.
    boxes.Answer(ui::vbOK);
    w->CmdpDelete->click();
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("There are some transactions for this product, therefore it can not be deleted.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst"), QStringLiteral("PrdId = 31")), 1);
}

TEST_F(ProductDeleteWindowTest, AnUnusedProductGoesWithItsOwnRows)
{
    // Gives product 32 rows of its own in the companion tables; without them the zero counts after
    // the delete would prove nothing.
    addCompanions(32);
    auto w = open<FrmProductMaster>();
    click(*w, node(*w, QStringLiteral("ASPIRIN")));
    // Answering No must change nothing and must leave the node chosen, since the second click
    // below deletes without choosing it again.
    boxes.Answer(ui::vbNo);
    w->CmdpDelete->click();
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst"), QStringLiteral("PrdId = 32")), 1);

    boxes.Clear();
    boxes.Answer(ui::vbYes);
    w->CmdpDelete->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure you want to delete?")});
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst"), QStringLiteral("PrdId = 32")), 0);
    for (const QString& t : companionTables())
        EXPECT_EQ(masterCount(t, QStringLiteral("PrdId = 32")), 0) << t.toStdString();
    // The sub group is chosen again with its buttons, Unit Conversion off.
    ASSERT_NE(w->SelectedNode(), nullptr);
    EXPECT_EQ(w->SelectedNode()->text(0), QStringLiteral("Tablets"));
    // A click on Tablets gives 100111100001; after the delete the last digit is 0, as the node was
    // selected by the window and not by the user.
    EXPECT_EQ(frameButtons(*w), QStringLiteral("100111100000"));
    EXPECT_EQ(w->lblPrd->text(), QStringLiteral("Total Products = 1"));
    EXPECT_EQ(node(*w, QStringLiteral("ASPIRIN")), nullptr);
    // Until a node is chosen, the commands refuse with their first message.
    boxes.Clear();
    boxes.Answer(ui::vbOK);
    // The fifth digit above is 1, so this button is enabled and the click does reach the command,
    // which then refuses.
    w->CmdEdit->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Select SubGroup For Edit")});
}

// One button serves both windows, and the kind of the chosen node decides which opens.
TEST_F(ProductTreeWindowTest, UnitConversionOpensTheProductsOrTheSubGroupsWindow)
{
    addParacetamol();
    auto w = open<FrmProductMaster>();
    click(*w, node(*w, QStringLiteral("PARACETAMOL-TAB-500MG")));
    bool product = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* cnv = qobject_cast<masters::FrmUnitCnv*>(d);
        ASSERT_NE(cnv, nullptr);
        product = true;
        // The tree hands over the product's id, and the window loads its name and units from that.
        EXPECT_EQ(cnv->lngPrdIdPub, 31);
        EXPECT_EQ(cnv->cboProduct->currentText(), QStringLiteral("PARACETAMOL-TAB-500MG"));
        EXPECT_EQ(cnv->CboUnit1->currentText(), QStringLiteral("Box"));
        EXPECT_EQ(cnv->CboUnit2->currentText(), QStringLiteral("Strip"));
        EXPECT_EQ(cnv->CboUnit2->count(), 3);
        // The script has to close the window, or the click that opened it would not return.
        cnv->CmdClose->click();
    });
    w->CmdUnitCnv->click();
    EXPECT_TRUE(product);

    click(*w, node(*w, QStringLiteral("Tablets")));
    bool subGroup = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* cnv = qobject_cast<masters::FrmUnitCnvSubGrpNew*>(d);
        ASSERT_NE(cnv, nullptr);
        subGroup = true;
        EXPECT_EQ(cnv->lblSubGroup->text(), QStringLiteral("Tablets"));
        EXPECT_EQ(cnv->CboUnit->count(), 3);
        // No unit is chosen beforehand here, unlike the product's window, which opens with Box and
        // Strip filled in.
        EXPECT_EQ(cnv->CboUnit->currentIndex(), -1);
        cnv->CmdClose->click();
    });
    w->CmdUnitCnv->click();
    EXPECT_TRUE(subGroup);
    // After a sub group is clicked, intId holds that sub group's id, 5 for Tablets.
    EXPECT_EQ(w->intId, 5);
}

TEST_F(ProductTreeWindowTest, PrintOpensTheProductMasterReport)
{
    addParacetamol();
    auto w = open<FrmProductMaster>();
    click(*w, node(*w, QStringLiteral("PARACETAMOL-TAB-500MG")));
    w->CmdPrint->click();
    // The report is fetched by name from the registry, which is where the Print button opened it.
    QWidget* report = shell::FormRegistry::global().Instance(QStringLiteral("RptPrdMst"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Product Master"));
    EXPECT_EQ(report->property("intDocId").toInt(), 2);
    // The registry is global and outlives this test, so the report is removed before another test
    // can find it.
    shell::FormRegistry::global().Unload(QStringLiteral("RptPrdMst"));
}

TEST_F(ProductTreeWindowTest, CloseAsksAndOnlyHidesTheTree)
{
    addParacetamol();
    auto w = open<FrmProductMaster>();
    w->activateWindow();
    // The Escape key is sent only once the window is active; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Escape and the Close button ask the same question. No keeps the window, and Yes is tried
    // with the button.
    boxes.Answer(ui::vbNo);
    QTest::keyClick(w->TView1, Qt::Key_Escape);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure to Quit?")});
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_TRUE(w->isVisible());
    boxes.Answer(ui::vbYes);
    w->CmdClose->click();
    EXPECT_FALSE(w->isVisible());
    // Closing hides the window without emptying it, so its nodes can still be found.
    EXPECT_NE(node(*w, QStringLiteral("PARACETAMOL-TAB-500MG")), nullptr);
}

} // namespace
