// The name-part and caption windows and the group dialogs driven through their controls.
#include "prodtree_window_fixture.h"

#include "masters/FrmMGroupAddMaster.h"
#include "masters/frmAddPrdGrp.h"
#include "masters/frmPrdCap.h"
#include "masters/frmPrdMst.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Works the windows through clicks, typed keys and signals, then compares the controls, the
// message boxes and the tables. The answer to a message is queued in boxes before the step that
// raises it, and Texts() is compared as a whole list, so boxes left from an earlier step have to
// be cleared first.
class PartsWindowTest : public ProdTreeWindowTest {
protected:
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Changing the index from code does not emit activated, which Qt sends when the user picks an
    // item. It is emitted by hand so that the window switches to the chosen part.
    static void choose(masters::frmPrdMst& w, const QString& caption)
    {
        w.cmbPrdCat->setCurrentIndex(w.cmbPrdCat->findText(caption));
        emit w.cmbPrdCat->activated(w.cmbPrdCat->currentIndex());
    }
    // Clicks the middle of the row in viewport coordinates, the ones visualItemRect returns. The
    // size check guards found[0]; a failed ASSERT leaves only this helper, not the test that
    // called it.
    static void pick(masters::frmPrdMst& w, const QString& name)
    {
        const auto found = w.lvwPrd->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(w.lvwPrd->viewport(), Qt::LeftButton, {}, w.lvwPrd->visualItemRect(found[0]).center());
    }
};

TEST_F(PartsWindowTest, RenamingAPartRenamesItsProductsAndAUsedPartIsKept)
{
    addParacetamol();
    addPart(3, 2, QStringLiteral("10MG"));
    auto w = open<masters::frmPrdMst>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Category"));
    EXPECT_EQ(items(w->cmbPrdCat), (QStringList{"Product", "Type", "Capacity", "Company"}));
    EXPECT_EQ(w->lvwPrd->headerItem()->text(0), QStringLiteral("Product"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("PARACETAMOL"));

    choose(*w, QStringLiteral("Capacity"));
    // Capacity is the third caption, so the list, the text box and the buttons now work on part 3.
    EXPECT_EQ(w->PartNo(), 3);
    EXPECT_EQ(w->lvwPrd->headerItem()->text(0), QStringLiteral("Capacity"));
    EXPECT_EQ(w->lvwPrd->topLevelItemCount(), 2);
    pick(*w, QStringLiteral("500MG"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("500MG"));
    // With everything selected, the typed keys replace the old name instead of being added to it.
    w->txtName->selectAll();
    QTest::keyClicks(w->txtName, QStringLiteral("650MG"));
    boxes.Answer(ui::vbOK);
    w->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Product Record saved.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName from PrdMst where PrdId = 31")).toString(),
              QStringLiteral("PARACETAMOL-TAB-650MG"));
    testsupport::SavePicture(w.get(), QStringLiteral("frmPrdMst"));

    // A name another entry has is refused and the entry's own name comes back.
    boxes.Clear();
    pick(*w, QStringLiteral("650MG"));
    w->txtName->selectAll();
    // Entry 2 is 10MG, and neither the blank nor the small letters hide the clash.
    QTest::keyClicks(w->txtName, QStringLiteral(" 10mg"));
    boxes.Answer(ui::vbOK);
    w->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Product Name already entered.")});
    EXPECT_EQ(w->txtName->text(), QStringLiteral("650MG"));

    boxes.Clear();
    boxes.Answer(ui::vbOK);
    w->cmdDelete->click();
    // Product 31 uses the entry, so the refusal is the only box: the question whether to delete is
    // not asked first.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Can't Delete. Products found for this category.")});
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst3")), 2);

    // An unused entry goes after the question; New starts an empty one.
    boxes.Clear();
    pick(*w, QStringLiteral("10MG"));
    boxes.Answer(ui::vbYes);
    w->cmdDelete->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure to delete \n10MG")});
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->lvwPrd->topLevelItemCount(), 1);
    w->cmdNew->click();
    EXPECT_EQ(w->txtName->text(), QString());
    EXPECT_FALSE(w->cmdNew->isEnabled());
    // After New no entry lies behind the text box, so the save adds one. The delete had left one
    // row in PrdMst3, and 250MG makes it two again.
    QTest::keyClicks(w->txtName, QStringLiteral("250MG"));
    boxes.Answer(ui::vbOK);
    w->cmdSave->click();
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst3")), 2);
}

TEST_F(PartsWindowTest, ACompanyWithoutCaptionsCannotUseTheParts)
{
    master(QStringLiteral("delete from PrdCaption"));
    // Queued before the window is opened, because the message comes up while it opens.
    boxes.Answer(ui::vbOK);
    auto w = open<masters::frmPrdMst>();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Please defince product parts then proceed.")});
    for (QWidget* c : std::initializer_list<QWidget*>{w->lvwPrd, w->cmdNew, w->cmdDelete, w->cmdSave, w->txtName})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
}

TEST_F(PartsWindowTest, CaptionsAskBeforeChangingWhileProductsExist)
{
    auto w = open<masters::frmPrdCap>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Caption"));
    EXPECT_EQ(w->txtCap[2]->text(), QStringLiteral("Capacity"));
    testsupport::SavePicture(w.get(), QStringLiteral("frmPrdCap"));

    // The product is added after the window has opened and the question still comes, so the window
    // has to look for products at the save and not only when it loads.
    addParacetamol();
    w->txtCap[4]->setText(QStringLiteral("Pack"));
    boxes.Answer(ui::vbNo);
    w->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Data Integrity Error. There are Products in the Product Master.\n"
                                                        "Do you want to continue?")});
    EXPECT_EQ(boxes.Last().icon, ui::vbExclamation);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(masterScalar(QStringLiteral("select Cap5 from PrdCaption")).toString(), QString());

    // The stored captions come back when the window is activated again.
    w->Form_Activate();
    EXPECT_EQ(w->txtCap[4]->text(), QString());
    // Answering No switched Save off, and click() does nothing on a disabled button.
    w->cmdSave->setEnabled(true);
    w->txtCap[0]->clear();
    boxes.Clear();
    boxes.Answer(ui::vbOK);
    w->cmdSave->click();
    // Product 31 still exists, yet the missing first caption is the only message: it is refused
    // before the question about products. Save stays enabled for another try.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Enter Caption Name.")});
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

TEST_F(PartsWindowTest, GroupDialogsShowTheirRows)
{
    addParacetamol();
    masters::FrmProductMaster tree;
    tree.Form_Load();
    tree.show();
    click(tree, node(tree, QStringLiteral("PARACETAMOL-TAB-500MG")));
    // The tree and its dialogs talk through the tree's own fields: blnAdd is true for a new row
    // and false for editing the row in intId. They are set before the dialog loads.
    tree.blnAdd = true;
    masters::frmAddPrdGrp sub(&tree);
    sub.Form_Load();
    // Added under the product's main group.
    EXPECT_EQ(sub.CboGroup->currentText(), QStringLiteral("Analgesics"));
    EXPECT_FALSE(sub.CboGroup->isEnabled());
    // The proposed code starts with 01, the code of the main group Analgesics, and goes on with a
    // number for the sub-group.
    EXPECT_EQ(sub.txtCode->text(), QStringLiteral("0102"));
    sub.show();
    testsupport::SavePicture(&sub, QStringLiteral("frmAddPrdGrp"));

    click(tree, node(tree, QStringLiteral("Analgesics")));
    tree.blnAdd = false;
    tree.intId = 1;
    masters::FrmMGroupAddMaster main(&tree);
    main.Form_Load();
    main.TxtNameChange();
    EXPECT_EQ(main.txtName->text(), QStringLiteral("Analgesics"));
    EXPECT_EQ(main.txtCode->text(), QStringLiteral("01"));
    main.show();
    testsupport::SavePicture(&main, QStringLiteral("FrmMGroupAddMaster"));
    // Cancel tells the tree nothing was saved.
    tree.blnAddOk = true;
    main.CmdCancel->click();
    EXPECT_FALSE(tree.blnAddOk);
}

} // namespace
