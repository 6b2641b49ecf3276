// The unit list, the conversion windows and the extra-field list driven through their controls.
#include "prodtree_window_fixture.h"

#include "lib/UnitCnv.h"
#include "support/OtherComputerSave.h"
#include "masters/FrmUnitCnv.h"
#include "masters/FrmUnitCnvSubGrpNew.h"
#include "masters/frmFldEntry.h"
#include "masters/frmFldMaster.h"
#include "masters/frmUnitEntry.h"
#include "masters/UnitStore.h"
#include "masters/frmUnitMaster.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// Drives the unit list, its entry dialog and the two conversion windows, then the extra-field
// list, and checks boxes, lists and master rows after each step. The long first test builds up
// state in order: units, a product counted in them, conversions for that product, and a
// replacement for its whole sub group, so each stage relies on the rows of the one before. Later
// tests cover width limits, a save blocked by a lock and deletes behind the password box. Modal
// scripts and box answers are set before the click or Open call that needs them.
class UnitWindowTest : public ProdTreeWindowTest {
protected:
    // Types a unit into the entry dialog the list's New opens and saves it.
    void newUnit(masters::frmUnitMaster& list, const QString& name, const QString& shortName, bool takePicture = false)
    {
        // Set only by a script that met the right dialog, so the check after the click fails if
        // another window, or none, came up.
        bool shown = false;
        testsupport::WhenModalShows([&](QDialog* d) {
            auto* entry = qobject_cast<masters::frmUnitEntry*>(d);
            ASSERT_NE(entry, nullptr);
            shown = true;
            EXPECT_EQ(QApplication::focusWidget(), entry->txtUnit[0]);
            QTest::keyClicks(entry->txtUnit[0], name);
            // Leaving the name box by Tab runs its check for a taken name before the short name is
            // typed.
            QTest::keyClick(entry->txtUnit[0], Qt::Key_Tab);
            QTest::keyClicks(entry->txtUnit[1], shortName);
            if (takePicture)
                testsupport::SavePicture(entry, QStringLiteral("frmUnitEntry"));
            entry->Command1[0]->click();
        });
        // Answers the box that confirms the save, so it has to be queued before the list's button
        // opens the dialog.
        boxes.Answer(ui::vbOK);
        list.Command1[0]->click();
        EXPECT_TRUE(shown);
    }

    // Picks units by name and types the factor in the product's conversion window, then saves.
    static void define(masters::FrmUnitCnv& w, const QString& from, const QString& factor, const QString& to)
    {
        // findText gives -1 for a unit that is not listed, which leaves the box without a choice.
        w.CboUnit1->setCurrentIndex(w.CboUnit1->findText(from));
        w.CboUnit2->setCurrentIndex(w.CboUnit2->findText(to));
        w.TxtFactor->setFocus();
        // Replaces the factor left by an earlier call; otherwise a second 10 would be added to the
        // old text.
        w.TxtFactor->selectAll();
        QTest::keyClicks(w.TxtFactor, factor);
        w.CmdSave->click();
    }

    // Returns the rows as texts from top to bottom, so order and count are compared together.
    static QStringList lines(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

TEST_F(UnitWindowTest, UnitsConversionsAndTheirGuards)
{
    // An empty unit list raises its box while loading, so the answer has to be ready before the
    // window is opened.
    boxes.Answer(ui::vbOK);
    auto list = open<masters::frmUnitMaster>();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("There is no record in the Unit master")});
    EXPECT_FALSE(list->Command1[1]->isEnabled());
    EXPECT_FALSE(list->Command1[2]->isEnabled());

    boxes.Clear();
    // The order matters: Box, Strip and Tablet get ids 1, 2 and 3, which the product and the
    // quantity checks below use.
    newUnit(*list, QStringLiteral("Box"), QStringLiteral("BOX"), true);
    newUnit(*list, QStringLiteral("Strip"), QStringLiteral("STRP"));
    newUnit(*list, QStringLiteral("Tablet"), QStringLiteral("TAB"));
    EXPECT_EQ(boxes.Texts(), QStringList(3, QStringLiteral("Unit Entry Saved.")));
    ASSERT_EQ(list->lvwList->topLevelItemCount(), 3);
    EXPECT_EQ(list->lvwList->topLevelItem(1)->text(1), QStringLiteral("STRP"));
    // The shared unit list in the program's state has to follow the window's list after each save.
    EXPECT_EQ(state().rsUnitList.rows.size(), 3u);
    testsupport::SavePicture(list.get(), QStringLiteral("frmUnitMaster"));

    // A taken name is refused when the box is left, and emptied.
    boxes.Clear();
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<masters::frmUnitEntry*>(d);
        ASSERT_NE(entry, nullptr);
        // Differs from the stored "Box" only in case and is still taken as the same name.
        QTest::keyClicks(entry->txtUnit[0], QStringLiteral("box"));
        boxes.Answer(ui::vbOK);
        QTest::keyClick(entry->txtUnit[0], Qt::Key_Tab);
        EXPECT_EQ(entry->txtUnit[0]->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), entry->txtUnit[0]);
        // Leaves the dialog without saving, which is why the table still has three units
        // afterwards.
        entry->Command1[1]->click();
    });
    list->Command1[0]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Unit Name already exist")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst")), 3);

    // A product counted in the three units.
    addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
    addSubGroup(5, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
    // The product is counted in units 1, 2 and 3, which fills the conversion window's boxes and
    // later keeps those units from being deleted.
    addProduct(31, QStringLiteral("PARACETAMOL-TAB-500MG"), 5, {}, {1, 2, 3});
    boxes.Clear();
    bool shown = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* w = qobject_cast<masters::FrmUnitCnv*>(d);
        ASSERT_NE(w, nullptr);
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Unit Conversion"));
        // One answer for each of the four calls to define below, two of which are refused.
        boxes.Answer({ui::vbOK, ui::vbOK, ui::vbOK, ui::vbOK});
        define(*w, QStringLiteral("Box"), QStringLiteral("10"), QStringLiteral("Strip"));
        EXPECT_EQ(lines(w->LstDef), QStringList{QStringLiteral("Box = 10 X Strip")});
        // Box = 10 X Strip already settles this pair, so the same rule written the other way
        // round, Strip = 0.1 X Box, is refused.
        define(*w, QStringLiteral("Strip"), QStringLiteral("0.1"), QStringLiteral("Box"));
        // A unit can't be converted to itself, whatever the factor.
        define(*w, QStringLiteral("Box"), QStringLiteral("5"), QStringLiteral("Box"));
        define(*w, QStringLiteral("Strip"), QStringLiteral("10"), QStringLiteral("Tablet"));
        // Two lines after four attempts: the refused ones were not added.
        EXPECT_EQ(lines(w->LstDef), (QStringList{"Box = 10 X Strip", "Strip = 10 X Tablet"}));
        // The factor box takes digits, "." and "/" only.
        w->TxtFactor->clear();
        // The letter and the minus sign are dropped as they are typed and the rest goes through,
        // so 1a-2.5 becomes 12.5.
        QTest::keyClicks(w->TxtFactor, QStringLiteral("1a-2.5"));
        EXPECT_EQ(w->TxtFactor->text(), QStringLiteral("12.5"));
        // A clicked line comes back into the boxes.
        w->LstDef->setCurrentRow(1);
        // Setting the current row does not raise itemClicked, so the signal is sent by hand. Row 1
        // is Strip = 10 X Tablet, which the boxes then show.
        emit w->LstDef->itemClicked(w->LstDef->item(1));
        EXPECT_EQ(w->CboUnit1->currentText(), QStringLiteral("Strip"));
        EXPECT_EQ(w->TxtFactor->text(), QStringLiteral("10"));
        testsupport::SavePicture(w, QStringLiteral("FrmUnitCnv"));
        w->CmdClose->click();
    });
    // The open request carries the product's id in as a member. The call is modal and returns
    // after the script has clicked Close.
    shell::FormRegistry::global().Open(
        shell::OpenRequest(QStringLiteral("FrmUnitCnv"), shell::OpenMode::Modal).member("lngPrdIdPub", 31));
    ASSERT_TRUE(shown);
    EXPECT_EQ(boxes.Texts(), (QStringList{"Definition Saved.", "Unt conversion already defined.",
                                          "Covnersion Definition can not have same unit on both side.", "Definition Saved."}));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.boxes()[2].title, QStringLiteral("Validation Message"));
    // There is no direct rule from Box to Tablet, so the quantity goes through Strip: 2 boxes x 10
    // strips x 10 tablets = 200.
    EXPECT_DOUBLE_EQ(lib::GetCnvQty(1, 31, 1, 3, 2.0), 200.0);

    // A unit a product is counted in is kept.
    boxes.Clear();
    // The product was added after the list was last filled, and row 2 of the refreshed list is
    // Tablet, one of its units.
    list->PopList();
    list->lvwList->setCurrentItem(list->lvwList->topLevelItem(2));
    boxes.Answer(ui::vbOK);
    list->Command1[2]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Can't Delete. Some Tranactions are using this entry.")});
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst")), 3);

    // "Apply to all" with no pair complete deletes nothing.
    boxes.Clear();
    masters::FrmUnitCnvSubGrpNew sub(5);
    sub.Form_Load();
    sub.show();
    // The first answer is for the warning raised by choosing "all", the second for the refusal on
    // saving.
    boxes.Answer({ui::vbOK, ui::vbOK});
    sub.optAll->click();
    // Both units are chosen but the factor is still empty, so the pair is not complete.
    sub.CboUnit->setCurrentIndex(0);
    sub.CboUnit2->setCurrentIndex(1);
    sub.CmdSave->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{"It will replace all Units in Master.", "Select Unit."}));
    EXPECT_FALSE(sub.pb->isVisible());
    // The two definitions are still there, so the pairs are checked before any old definition is
    // removed.
    EXPECT_EQ(masterCount(QStringLiteral("UnitCnv")), 2);
    testsupport::SavePicture(&sub, QStringLiteral("FrmUnitCnvSubGrpNew"));

    // With a pair complete it works through the sub group.
    boxes.Clear();
    boxes.Answer(ui::vbOK);
    // The factor completes the pair chosen above, so the same button now saves.
    QTest::keyClicks(sub.txtFactor1, QStringLiteral("12"));
    sub.CmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Definition Saved.")});
    EXPECT_TRUE(sub.pb->isVisible());
    // The sub group holds one product, so the bar ends at 1.
    EXPECT_EQ(sub.pb->value(), 1);
    // Product 31 had two definitions, and the one from this window replaces them both.
    EXPECT_EQ(masterCount(QStringLiteral("UnitCnv")), 1);
    // One box now gives 12 strips, where the removed definition gave 10.
    EXPECT_DOUBLE_EQ(lib::GetCnvQty(1, 31, 1, 2, 1.0), 12.0);
}

// The unit boxes take at most the characters the unit's columns keep: a name typed longer is
// saved as far as the box took it.
TEST_F(UnitWindowTest, UnitBoxesTakeAtMostTheirColumnsWidth)
{
    boxes.Answer(ui::vbOK);
    auto list = open<masters::frmUnitMaster>();
    boxes.Clear();
    // The phrase has 25 characters with its final blank, so twelve of them make 300.
    const QString typed = QStringLiteral("CARTON OF TWELVE BOTTLES ").repeated(12);
    newUnit(*list, typed, QStringLiteral("CARTON-OF-TWELVE-BOTTLES"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Unit Entry Saved.")});
    // The short name has 24 characters and is kept as its first 20, ending in BOT. The long name
    // is compared with as much of the typed text as kUnitNameLength allows.
    EXPECT_EQ(masterCount(QStringLiteral("UnitMst"), QStringLiteral("UnitName = ? and UnitSName = ?"),
                          {typed.left(masters::kUnitNameLength), QStringLiteral("CARTON-OF-TWELVE-BOT")}),
              1);
}

// A save that meets the lock has to report it, write nothing and leave the window open for another
// try.
TEST_F(UnitWindowTest, AConversionSaveThatFailsSaysSoAndKeepsTheWindow)
{
    addParacetamol();
    masters::FrmUnitCnv w;
    w.lngPrdIdPub = 31;
    w.Form_Load();
    w.show();
    // Shortens the wait for the lock to 50 ms, so the save fails soon and the test does not hang
    // on it.
    state().cnMaster.SetBusyTimeout(50);
    {
        // The inner block ends the lock straight after the save, so the row count below reads a
        // free file.
        testsupport::OtherComputerSave lock(path(QString::fromLatin1(kMaster)));
        boxes.Answer(ui::vbOK);
        define(w, QStringLiteral("Box"), QStringLiteral("10"), QStringLiteral("Strip"));
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral(" is in use on another computer")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(masterCount(QStringLiteral("UnitCnv")), 0);
    // The failed save has to end its transaction too, or the next save on this connection would
    // start inside it.
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

// Adds nothing to the shared fixture; it gives the extra-field tests a group name of their own.
class FieldWindowTest : public ProdTreeWindowTest {};

TEST_F(FieldWindowTest, FieldsSaveAndAFieldInUseIsKeptBehindThePassword)
{
    auto list = open<masters::frmFldMaster>();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Extra Field Master"));
    EXPECT_EQ(list->Command1[4]->text(), QStringLiteral("C&lose"));
    bool shown = false;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<masters::frmFldEntry*>(d);
        ASSERT_NE(entry, nullptr);
        shown = true;
        EXPECT_EQ(entry->cmbFldValid->currentText(), QStringLiteral("No Validation"));
        QTest::keyClicks(entry->txtFld, QStringLiteral("Shelf"));
        // The rule is chosen by its text, so the test does not depend on its place in the list.
        entry->cmbFldValid->setCurrentIndex(entry->cmbFldValid->findText(QStringLiteral("Numeric value greater than zero.")));
        testsupport::SavePicture(entry, QStringLiteral("frmFldEntry"));
        entry->Command1[0]->click();
    });
    boxes.Answer(ui::vbOK);
    list->Command1[0]->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Field Entry Saved.")});
    // One field was in the list before this save, so the new one is the second row.
    ASSERT_EQ(list->lvwList->topLevelItemCount(), 2);
    EXPECT_EQ(list->lvwList->topLevelItem(1)->text(0), QStringLiteral("Shelf"));
    EXPECT_EQ(list->lvwList->topLevelItem(1)->text(1), QStringLiteral("Numeric value greater than zero."));
    testsupport::SavePicture(list.get(), QStringLiteral("frmFldMaster"));

    addParacetamol();
    // Puts field 2, the new Shelf field, to use on product 31, which is what makes the delete
    // below refuse.
    master(QStringLiteral("insert into PrdDetFld (PrdId, PrdFldId, PrdFldVal) values (31, 2, '4')"));
    list->lvwList->setCurrentItem(list->lvwList->topLevelItem(1));

    // The Delete button and the Delete key both ask the password before anything else.
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        boxes.Clear();
        // Starts at -1 so that a password box that never opens fails the check for 0.
        int boxesWhenAsked = -1;
        // Set again on each pass because the lambda refers to that pass's own variable, and used
        // in place of passGate so that it can note how many boxes came first.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [&](shell::frmEdtDelPass& box) {
            boxesWhenAsked = int(boxes.boxes().size());
            box.cmdOK->click();
        });
        boxes.Answer(ui::vbOK);
        if (viaKey)
            QTest::keyClick(list->lvwList, Qt::Key_Delete);
        else
            list->Command1[2]->click();
        // Zero means the password was asked before the refusal was shown; a 1 would mean the
        // refusal came first.
        EXPECT_EQ(boxesWhenAsked, 0) << viaKey;
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Can't Delete. Some Tranactions are using this entry.")});
    }
    // Both ways of deleting were refused, so the two fields are still there.
    EXPECT_EQ(masterCount(QStringLiteral("PrdFld")), 2);
}

} // namespace
