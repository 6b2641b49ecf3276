// The product entry window as the product tree opens it: the name composed from its parts,
// the code proposed, Save with the conversion window after it, refusals that write nothing,
// the grids' editors, editing, and the company's customisation of the window.
#include "prodentry_fixture.h"

#include "lib/KeyConventions.h"
#include "lib/SharedListLookup.h"
#include "masters/FrmUnitCnv.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Tag.h"
#include "shell/CompanyOpening.h"
#include "lib/KeyConventions.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/OtherComputerSave.h"
#include "support/KeyConventionsOn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QScreen>

namespace prodentry_window {

class ProdEntryWindowTest : public ProdEntryTest {
protected:
    // Runs act on the entry window opened by "&Add Product" on the sub group "Tablets".
    void onAdd(const std::function<void(masters::FrmProductAddMaster&)>& act)
    {
        masters::FrmProductMaster* tree = openTree();
        onEntryWindow(tree, QStringLiteral("Tablets"), tree->CmdPAdd, act);
    }

    // Save; returns the product the conversion window was shown for (-1: none showed).
    static int saveAndSeeConversion(masters::FrmProductAddMaster& w)
    {
        int shownFor = -1;
        ScriptedDialogs dialogs;
        dialogs.On<masters::FrmUnitCnv>(QStringLiteral("FrmUnitCnv"), [&](masters::FrmUnitCnv& cnv) {
            shownFor = cnv.lngPrdIdPub;
            cnv.CmdClose->click();
        });
        w.CmdSave->click();
        return shownFor;
    }

    static void partsOfParacetamol(masters::FrmProductAddMaster& w, const QStringList& parts)
    {
        for (int i = 0; i < parts.size(); ++i)
            typePart(w, i + 1, parts[i]);
    }
};

TEST_F(ProdEntryWindowTest, AddProductSavesItOpensItsConversionsAndProposesTheNextCode)
{
    int conversionFor = -1;
    QString nameShown, nextCode, codeShown;
    bool noCtrlShown = false;
    onAdd([&](masters::FrmProductAddMaster& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Add/Edit Product Add Master"));
        EXPECT_EQ(w.cboMGroup->currentText(), QStringLiteral("Analgesics"));
        EXPECT_EQ(w.CboGroup->currentText(), QStringLiteral("Tablets"));
        EXPECT_TRUE(w.txtCode->isReadOnly());
        codeShown = w.txtCode->text();
        noCtrlShown = w.ChEnbCtrl->isChecked();
        boxes.Expect(QStringLiteral("Product not found in the master.\nDo you want to add new one?"), ui::vbYes)
            .Expect(QStringLiteral("Type not found in the master.\nDo you want to add new one?"), ui::vbYes)
            .Expect(QStringLiteral("Capacity not found in the master.\nDo you want to add new one?"), ui::vbYes);
        partsOfParacetamol(w, {QStringLiteral("paracetamol"), QStringLiteral("Tab"), QStringLiteral("500mg")});
        nameShown = w.txtName->text();
        chooseUnit(w.CboUnit, kStrip);
        conversionFor = saveAndSeeConversion(w);
        nextCode = w.txtCode->text();

        // The same parts again make the same name, which is refused.
        boxes.Expect(QStringLiteral("This name already exists."));
        partsOfParacetamol(w, {QStringLiteral("PARACETAMOL"), QStringLiteral("TAB"), QStringLiteral("500MG")});
        chooseUnit(w.CboUnit, kStrip);
        EXPECT_EQ(saveAndSeeConversion(w), -1);
        w.CmdCancel->click();
    });
    EXPECT_EQ(codeShown, QStringLiteral("0101001"));
    EXPECT_TRUE(noCtrlShown);
    EXPECT_EQ(nameShown, QStringLiteral("PARACETAMOL-Tab-500mg"));
    const int id = int(masterScalar(QStringLiteral("select PrdId from PrdMst")).toInt());
    EXPECT_EQ(conversionFor, id);
    EXPECT_EQ(nextCode, QStringLiteral("0101002"));
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 1);
    auto col = [&](const char* column) {
        return masterScalar(QStringLiteral("select %1 from PrdMst where PrdId = ?").arg(QLatin1String(column)), {id});
    };
    EXPECT_EQ(col("PrdName").toString(), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(col("PrdCode").toString(), QStringLiteral("0101001"));
    EXPECT_EQ(col("PrdType").toString(), QStringLiteral("3"));
    EXPECT_EQ(col("PrdNoCtrl").toString(), QStringLiteral("1"));
    EXPECT_EQ(col("PrdUnit1Id").toInt(), kStrip);
    EXPECT_EQ(col("PrdGrpId").toInt(), kTablets);
    EXPECT_EQ(masterCount(QStringLiteral("PrdDetFld"), QStringLiteral("PrdId = ? and PrdFldId = 1 and PrdFldVal = ''"), {id}),
              1);
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdUpd1 from PrdUpd")).toInt(), 1);
    // Part 1 is kept in capitals, the other parts as typed.
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName1 from PrdMst1")).toString(), QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName3 from PrdMst3")).toString(), QStringLiteral("500mg"));

    // The shared product lists hold it for the type-ahead of the entry forms.
    lib::ResetOpnPrd();
    QComboBox combo;
    lib::OpnPrd(QStringLiteral("PARAC"), state().rsPrdSrch);
    lib::AddPrdNames(&combo, state().rsPrdSrch);
    ASSERT_GE(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("PARACETAMOL-TAB-500MG"));
}

TEST_F(ProdEntryWindowTest, EachRefusalOfTheWindowWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(masters::FrmProductAddMaster&)> fill;
        const char* text;
    };
    const Case cases[] = {
        {"second unit is the base",
         [](masters::FrmProductAddMaster& w) {
             chooseUnit(w.CboUnit, kStrip);
             chooseUnit(w.CboUnit2, kStrip);
         },
         "Second Unit can not be same as Base Unit."},
        {"godown level minimum above maximum",
         [](masters::FrmProductAddMaster& w) {
             w.FgGdn->SetRowCol(1, 1);
             w.FgGdn->OpenEditor('M');
             w.FgGdn->ListEditor()->setEditText(QStringLiteral("main godown"));
             ASSERT_TRUE(w.FgGdn->CommitEdit());
             w.FgGdn->SetRowCol(1, 2);
             w.FgGdn->OpenEditor('5');
             ASSERT_TRUE(w.FgGdn->CommitEdit());
         },
         "Enter Proper Max Value and Min Value."},
        {"dated source without account",
         [](masters::FrmProductAddMaster& w) {
             w.fgSource->SetRowCol(1, 1);
             w.fgSource->OpenEditor(32);
             w.fgSource->DateEditor()->setDate(QDate(2010, 5, 1));
             ASSERT_TRUE(w.fgSource->CommitEdit());
         },
         "Enter Account Name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onAdd([&](masters::FrmProductAddMaster& w) {
            boxes.Expect(QStringLiteral("Product not found in the master.\nDo you want to add new one?"), ui::vbYes);
            typePart(w, 1, QStringLiteral("aspirin"));
            c.fill(w);
            boxes.Expect(QString::fromLatin1(c.text));
            EXPECT_EQ(saveAndSeeConversion(w), -1);
            EXPECT_EQ(w.txtName->text(), QStringLiteral("ASPIRIN"));
            w.CmdCancel->click();
        });
        EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
        master(QStringLiteral("delete from PrdMst1"));
    }
}

TEST_F(ProdEntryWindowTest, AnEmptyKindThreeFieldIsRefusedAtSave)
{
    master(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (2, 1, 'Pack', 3)"));
    onAdd([&](masters::FrmProductAddMaster& w) {
        ASSERT_EQ(w.FG->Rows(), 3);
        EXPECT_EQ(w.FG->TextMatrix(2, 1), QStringLiteral("Pack"));
        boxes.Expect(QStringLiteral("Product not found in the master.\nDo you want to add new one?"), ui::vbYes);
        typePart(w, 1, QStringLiteral("aspirin"));
        boxes.Expect(QStringLiteral("Value can not be Less than or equal to zero or blank."));
        EXPECT_EQ(saveAndSeeConversion(w), -1);
        EXPECT_EQ(w.FG->Row(), 2);
        w.CmdCancel->click();
    });
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
}

TEST_F(ProdEntryWindowTest, ASaveAnotherComputerHoldsUpWritesNothingAndKeepsTheWindow)
{
    addPart(1, 1, QStringLiteral("ASPIRIN"));
    onAdd([&](masters::FrmProductAddMaster& w) {
        typePart(w, 1, QStringLiteral("aspirin"));
        state().cnMaster.SetBusyTimeout(50);
        testsupport::OtherComputerSave lock(path(QString::fromLatin1(kMaster)));
        boxes.Expect(QStringLiteral("Someone else on network is working on same Master Entery"));
        EXPECT_EQ(saveAndSeeConversion(w), -1);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Help message - Save entry after some time"));
        lock.Release();
        EXPECT_EQ(w.txtName->text(), QStringLiteral("ASPIRIN"));
        EXPECT_EQ(w.txtCode->text(), QStringLiteral("0101001"));
        w.CmdCancel->click();
    });
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
}

TEST_F(ProdEntryWindowTest, F12SavesWithThePartTypedButNotLeft)
{
    int conversionFor = -1;
    onAdd([&](masters::FrmProductAddMaster& w) {
        w.cmbPrd[0]->setFocus();
        w.cmbPrd[0]->setEditText(QStringLiteral("ibuprofen"));
        boxes.Expect(QStringLiteral("Product not found in the master.\nDo you want to add new one?"), ui::vbYes);
        ScriptedDialogs dialogs;
        dialogs.On<masters::FrmUnitCnv>(QStringLiteral("FrmUnitCnv"), [&](masters::FrmUnitCnv& cnv) {
            conversionFor = cnv.lngPrdIdPub;
            cnv.CmdClose->click();
        });
        QTest::keyClick(w.cmbPrd[0], Qt::Key_F12);
        w.CmdCancel->click();
    });
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName from PrdMst")).toString(), QStringLiteral("IBUPROFEN"));
    EXPECT_EQ(conversionFor, int(masterScalar(QStringLiteral("select PrdId from PrdMst")).toInt()));
}

// Escape on a product being typed asks before the window goes (No the default, so Escape then
// Enter keeps it); Yes closes it with nothing stored. A window left as it opened closes at
// once, and the Cancel button never asks.
TEST_F(ProdEntryWindowTest, EscapeAsksBeforeTheProductTypedIsThrownAway)
{
    lib::InstallKeyConventions(*qApp);
    const QString exit = QStringLiteral("Are uou sure to exit?");
    bool keptByNo = false, closedByYes = false, closedUntouched = false;
    onAdd([&](masters::FrmProductAddMaster& w) {
        QTest::mouseClick(w.cmbPrd[0]->lineEdit(), Qt::LeftButton);
        testsupport::Settle();
        testsupport::Type(QStringLiteral("IBUPROFEN"));
        boxes.Expect(exit);   // Enter: the default button
        testsupport::Press(Qt::Key_Escape);
        EXPECT_EQ(boxes.Last().defaultButton, 1);
        keptByNo = w.isVisible() && w.cmbPrd[0]->currentText() == QStringLiteral("IBUPROFEN");
        boxes.Expect(exit, ui::vbYes);
        testsupport::Press(Qt::Key_Escape);
        closedByYes = !w.isVisible();
    });
    masters::FrmProductMaster* tree = qobject_cast<masters::FrmProductMaster*>(
        shell::FormRegistry::global().Instance(QStringLiteral("FrmProductMaster")));
    onEntryWindow(tree, QStringLiteral("Tablets"), tree->CmdPAdd, [&](masters::FrmProductAddMaster& w) {
        testsupport::Press(Qt::Key_Escape);
        closedUntouched = !w.isVisible();
    });
    lib::RemoveKeyConventions(*qApp);
    EXPECT_TRUE(keptByNo);
    EXPECT_TRUE(closedByYes);
    EXPECT_TRUE(closedUntouched);
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 0);
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst1")), 0);
}

// A name part typed into a part box whose list is open (with "500MG", the box's choice,
// highlighted) is taken as typed: "400MG" and Enter asks whether to add it, and the part
// stored is 400MG; a beginning the list knows ("50") takes the item the typing found.
TEST_F(ProdEntryWindowTest, APartTypedIntoItsOpenListIsTakenAsTyped)
{
    addPart(3, 1, QStringLiteral("500MG"));
    lib::InstallKeyConventions(*qApp);
    struct Case {
        const char* typed;
        const char* taken;
        bool asksToAdd;
    } cases[] = {{"400MG", "400MG", true}, {"50", "500MG", false}};
    QStringList taken;
    onAdd([&](masters::FrmProductAddMaster& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            QComboBox* part = w.cmbPrd[2];
            part->setCurrentIndex(part->findText(QStringLiteral("500MG")));
            w.cmbPrd[1]->setFocus(Qt::MouseFocusReason);
            testsupport::Press(Qt::Key_Tab);
            testsupport::Settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list does not drop by itself";
            ui::DropList(part);   // as the first key typed opens it
            testsupport::Settle();
            EXPECT_NE(QApplication::activePopupWidget(), nullptr);
            testsupport::Type(QString::fromLatin1(c.typed));
            if (c.asksToAdd)
                boxes.Expect(QStringLiteral("Capacity not found in the master.\nDo you want to add new one?"), ui::vbYes);
            testsupport::Press(Qt::Key_Return);
            testsupport::Settle();
            taken << part->currentText();
        }
    });
    lib::RemoveKeyConventions(*qApp);
    EXPECT_EQ(taken, (QStringList{QStringLiteral("400MG"), QStringLiteral("500MG")}));
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst3"), QStringLiteral("PrdName3 = '400MG'")), 1);
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst3")), 2);
}

TEST_F(ProdEntryWindowTest, PartsRefusedOrDeclinedLeaveTheNameWithoutThem)
{
    onAdd([&](masters::FrmProductAddMaster& w) {
        // Part 1 is required and keeps the focus.
        boxes.Expect(QStringLiteral("Enter Product of the product."));
        EXPECT_FALSE(w.cmbPrd_Validate(1));
        // A new part 2 declined is emptied; an empty part 3 only loses its id.
        boxes.Expect(QStringLiteral("Product not found in the master.\nDo you want to add new one?"), ui::vbYes);
        w.cmbPrd[0]->setEditText(QStringLiteral("aspirin"));
        EXPECT_TRUE(w.cmbPrd_Validate(1));
        boxes.Expect(QStringLiteral("Type not found in the master.\nDo you want to add new one?"), ui::vbNo);
        w.cmbPrd[1]->setEditText(QStringLiteral("Syrup"));
        EXPECT_TRUE(w.cmbPrd_Validate(2));
        EXPECT_EQ(w.cmbPrd[1]->currentText(), QString());
        ui::SetTag(w.cmbPrd[2], QStringLiteral("4"));
        EXPECT_TRUE(w.cmbPrd_Validate(3));
        EXPECT_EQ(ui::Tag(w.cmbPrd[2]), QString());
        EXPECT_EQ(w.txtName->text(), QStringLiteral("ASPIRIN"));
        w.CmdCancel->click();
    });
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst2")), 0);
    // The part accepted stays although the product was never saved.
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst1")), 1);
}

TEST_F(ProdEntryWindowTest, GridEditorsLookUpGodownsAccountsAndFieldValues)
{
    master(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (2, 1, 'Pack', 2)"));
    master(QStringLiteral("update ActMst set ActUsrCode1 = 'CS1' where ActId = 1"));
    const QString cash = masterScalar(QStringLiteral("select ActName from ActMst where ActId = 1")).toString();
    onAdd([&](masters::FrmProductAddMaster& w) {
        // Godowns: an unknown one keeps the editor open; a known one adds the next row.
        w.FgGdn->SetRowCol(1, 1);
        w.FgGdn->OpenEditor('X');
        boxes.Expect(QStringLiteral("The following Godowm not found in master.\nXY"));
        w.FgGdn->ListEditor()->setEditText(QStringLiteral("XY"));
        EXPECT_FALSE(w.FgGdn->CommitEdit());
        w.FgGdn->ListEditor()->setEditText(QStringLiteral("  main godown "));
        EXPECT_TRUE(w.FgGdn->CommitEdit());
        EXPECT_EQ(w.FgGdn->Rows(), 3);
        ASSERT_EQ(w.GodownLines().size(), 1u);
        EXPECT_EQ(w.GodownLines()[0].gdnId, 1);
        EXPECT_EQ(w.FgGdn->Col(), 2);
        w.FgGdn->OpenEditor('5');
        EXPECT_TRUE(w.FgGdn->CommitEdit());
        EXPECT_EQ(w.FgGdn->TextMatrix(1, 2), QStringLiteral("5.00"));
        // Emptying the godown takes the line out.
        w.FgGdn->SetRowCol(1, 1);
        w.FgGdn->OpenEditor(8);
        w.FgGdn->ListEditor()->setEditText(QString());
        EXPECT_TRUE(w.FgGdn->CommitEdit());
        EXPECT_TRUE(w.GodownLines().empty());
        EXPECT_EQ(w.FgGdn->Rows(), 2);

        // Sources: no typing before the date; an account by code fills the line.
        w.fgSource->SetRowCol(1, 2);
        boxes.Expect(QStringLiteral("Please enter the date."));
        QTest::keyClick(w.fgSource, Qt::Key_C);
        EXPECT_FALSE(w.fgSource->EditorOpen());
        w.fgSource->SetRowCol(1, 1);
        w.fgSource->OpenEditor(32);
        w.fgSource->DateEditor()->setDate(QDate(2010, 6, 3));
        EXPECT_TRUE(w.fgSource->CommitEdit());
        EXPECT_EQ(w.fgSource->TextMatrix(1, 1), QStringLiteral("03/Jun/2010"));
        EXPECT_EQ(w.fgSource->Col(), 2);
        w.fgSource->OpenEditor('n');
        boxes.Expect(QStringLiteral("Account Code not found."));
        EXPECT_FALSE(w.fgSource->CommitEdit());
        w.fgSource->TextEditor()->setText(QStringLiteral("cs1"));
        EXPECT_TRUE(w.fgSource->CommitEdit());
        ASSERT_EQ(w.SourceLines().size(), 1u);
        EXPECT_EQ(w.SourceLines()[0].actId, 1);
        EXPECT_EQ(w.fgSource->TextMatrix(1, 3), cash);

        // A number field refuses a letter at the keyboard and asks before a new known value.
        w.FG->SetRowCol(2, 2);
        QTest::keyClick(w.FG, Qt::Key_A);
        ASSERT_TRUE(w.FG->EditorOpen());
        EXPECT_EQ(w.FG->ListEditor()->currentText(), QString());
        QTest::keyClicks(w.FG->ListEditor(), QStringLiteral("1-2.5"));
        EXPECT_EQ(w.FG->ListEditor()->currentText(), QStringLiteral("12.5"));
        boxes.Expect(QStringLiteral("Value for field not found.\nDo you want add new one?"), ui::vbNo);
        EXPECT_TRUE(w.FG->CommitEdit());
        EXPECT_EQ(w.FG->TextMatrix(2, 2), QStringLiteral("12.5"));
        w.CmdCancel->click();
    });
    EXPECT_EQ(masterCount(QStringLiteral("PrdFldValMst")), 0);
}

TEST_F(ProdEntryWindowTest, EditShowsTheProductAndItsSaveLeavesTheWindowAdding)
{
    addPart(1, 1, QStringLiteral("PARACETAMOL"));
    addPart(2, 1, QStringLiteral("Tab"));
    addProduct(31, QStringLiteral("PARACETAMOL-TAB"), kTablets, {1, 1, 0, 0, 0}, {kStrip, kBox, 0});
    master(QStringLiteral("update PrdMst set PrdCode = '0101001', PrdNoCtrl = '1', PrdType = '2' where PrdId = 31"));
    master(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values (1, 1, 31, ?, "
                          "?, 10)"),
           {kStrip, kBox});
    master(QStringLiteral("insert into PrdSource (PrdSourceId, PrdId, ActId, PrdSourceDt, SupplCode) values (1, 31, 1, "
                          "'2010-07-09', 'S1')"));
    masters::FrmProductMaster* tree = openTree();
    onEntryWindow(tree, QStringLiteral("PARACETAMOL-TAB"), tree->CmdpEdit, [&](masters::FrmProductAddMaster& w) {
        EXPECT_EQ(w.txtName->text(), QStringLiteral("PARACETAMOL-TAB"));
        EXPECT_EQ(w.cmbPrd[1]->currentText(), QStringLiteral("Tab"));
        EXPECT_EQ(ui::Tag(w.cmbPrd[1]), QStringLiteral("1"));
        EXPECT_EQ(w.CboUnit2->currentData().toInt(), kBox);
        EXPECT_EQ(w.txtFactor1->text(), QStringLiteral("10.00"));
        EXPECT_EQ(w.CboType->currentText(), QStringLiteral("Semi"));
        EXPECT_EQ(w.txtCode->text(), QStringLiteral("0101001"));
        // The code box is locked, so the groups are too.
        EXPECT_FALSE(w.cboMGroup->isEnabled());
        EXPECT_EQ(w.fgSource->TextMatrix(1, 1), QStringLiteral("09/Jul/2010"));
        EXPECT_EQ(w.fgSource->Rows(), 3);
        // Switching number control off with no batch movements saves without a warning.
        w.ChEnbCtrl->setChecked(false);
        saveAndSeeConversion(w);
        EXPECT_TRUE(tree->blnAdd);
        EXPECT_EQ(w.txtCode->text(), QStringLiteral("0101002"));
        EXPECT_EQ(w.txtName->text(), QString());
        w.CmdCancel->click();
    });
    EXPECT_TRUE(tree->blnAddOk);
    EXPECT_EQ(masterCount(QStringLiteral("PrdMst")), 1);
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdNoCtrl from PrdMst where PrdId = 31")).toString(), QStringLiteral("0"));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdSourceDt from PrdSource where PrdId = 31")).toString(),
              QStringLiteral("2010-07-09"));
}

TEST_F(ProdEntryWindowTest, TheCompanysCustomisationHidesTheValueColumnAndRecaptionsAPart)
{
    const QString settings = QStringLiteral("X1.sdb");
    execute(settings, QStringLiteral("insert into FormDef1 (FormDef1Id, NewId, FormName, DocId) values (9, 1, "
                                     "'FrmProductAddMaster', 0)"));
    execute(settings, QStringLiteral("insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, CtrlName2, "
                                     "CtrlLblname, Required, CtrlCaption) values (901, 9, 'FG', 'FG', '2', ' ', 0, 'x'), "
                                     "(902, 9, 'CB', 'cmbPrd1', ' ', 'lbl1', 1, 'Molecule')"));
    onAdd([&](masters::FrmProductAddMaster& w) {
        EXPECT_EQ(w.FG->ColWidth(2), 0);
        EXPECT_EQ(w.lbl[0]->text(), QStringLiteral("Molecule"));
        EXPECT_TRUE(w.lbl[0]->isVisible());
        testsupport::ExpectPictureShows(&w, QStringLiteral("FrmProductAddMaster"),
                                        {w.cmbPrd[0], w.txtName, w.FgGdn, w.fgSource, w.CmdSave});
        w.CmdCancel->click();
    });
}

// A unit stored with a very long name (before its box took at most 50 characters) neither
// widens the unit lists nor pushes the window past the screen: Save and Cancel stay on it.
TEST_F(ProdEntryWindowTest, ALongStoredUnitNameKeepsTheWindowOnTheScreen)
{
    const testsupport::KeyConventionsOn remove;
    const QString longName = QStringLiteral("CARTON OF TWELVE ").repeated(18).left(300);
    addUnit(3, longName, QStringLiteral("CTN"));
    onAdd([&](masters::FrmProductAddMaster& w) {
        QCoreApplication::processEvents();
        const QRect screen = w.screen()->availableGeometry();
        EXPECT_LE(w.frameGeometry().width(), screen.width());
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << "the window is on the screen";
        for (QWidget* button : {static_cast<QWidget*>(w.CmdSave), static_cast<QWidget*>(w.CmdCancel)}) {
            const QRect at(button->mapTo(&w, QPoint(0, 0)), button->size());
            EXPECT_TRUE(w.rect().contains(at)) << button->objectName().toStdString() << " is off the window";
        }
        EXPECT_LT(w.CboUnit->width(), screen.width() / 2);
        EXPECT_NE(w.CboUnit->findText(longName), -1) << "the unit is still offered";
        w.CmdCancel->click();
    });
}

TEST_F(ProdEntryWindowTest, SettingsWithoutTheCustomisationTablesSayWhatToDo)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("drop table FormDef1"));
    boxes.AnswerDefault();
    onAdd([&](masters::FrmProductAddMaster& w) {
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("This is new release of 'Tarvelo'.")));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Important message"));
        w.CmdCancel->click();
    });
}

TEST_F(ProdEntryWindowTest, ChoosingGroupsProposesTheirCodes)
{
    addSubGroup(6, 1, QStringLiteral("0102"), QStringLiteral("Syrups"));
    addMainGroup(2, QStringLiteral("02"), QStringLiteral("Antibiotics"));
    onAdd([&](masters::FrmProductAddMaster& w) {
        w.CboGroup->setCurrentIndex(w.CboGroup->findText(QStringLiteral("Syrups")));
        EXPECT_TRUE(w.CboGroup_Validate());
        EXPECT_EQ(w.txtCode->text(), QStringLiteral("0102001"));
        // A main group without sub groups cannot be left chosen.
        w.cboMGroup->setCurrentIndex(w.cboMGroup->findText(QStringLiteral("Antibiotics")));
        boxes.Expect(QStringLiteral("There are no SubGroups under this group."));
        EXPECT_FALSE(w.cboMGroup_Validate());
        // Back on the first main group its first sub group is chosen and proposes its code.
        w.cboMGroup->setCurrentIndex(w.cboMGroup->findText(QStringLiteral("Analgesics")));
        EXPECT_TRUE(w.cboMGroup_Validate());
        EXPECT_EQ(w.CboGroup->currentText(), QStringLiteral("Syrups"));
        EXPECT_EQ(w.txtCode->text(), QStringLiteral("0102001"));
        w.CmdCancel->click();
    });
}

TEST_F(ProdEntryWindowTest, ASourceLineWithADateNeedsItsAccountBeforeTheUserLeavesIt)
{
    onAdd([&](masters::FrmProductAddMaster& w) {
        w.fgSource->SetRowCol(1, 1);
        w.fgSource->OpenEditor(32);
        ASSERT_TRUE(w.fgSource->CommitEdit());
        boxes.Expect(QStringLiteral("Enter Account Name."));
        w.fgSource->SetRowCol(2, 1);
        EXPECT_EQ(w.fgSource->Row(), 1);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
        // Delete on the date takes the line out, and with it the check.
        QTest::keyClick(w.fgSource, Qt::Key_Delete);
        EXPECT_TRUE(w.SourceLines().empty());
        EXPECT_EQ(w.fgSource->Rows(), 2);
        w.CmdCancel->click();
    });
}

} // namespace prodentry_window
