// The product-master windows say a save is done only once it is committed, and a save that
// fails writes nothing and leaves the window as it was.
#include "prodtree_window_fixture.h"

#include "masters/FrmMGroupAddMaster.h"
#include "masters/FrmUnitCnv.h"
#include "masters/frmFldMaster.h"
#include "masters/frmPrdMst.h"
#include "masters/frmUnitMaster.h"
#include "support/OtherComputerSave.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace {

// Checks the order of commit and message, and what a blocked write leaves behind. One helper hooks
// the message boxes and counts rows at the moment a given text appears; the other runs a click
// while the master file is locked elsewhere. The first test drives four kinds of save through the
// counting helper, and the other two push a save into the lock and then compare window, flags and
// tables. Answers and hooks have to be set up before the click that needs them, because a modal
// dialog holds the click until it closes.
class ProdTreeSavesTest : public ProdTreeWindowTest {
protected:
    // Counts the table's rows, through a connection of its own, when the box of that text shows.
    void countWhenSaid(const QString& text, const QString& table, int* count)
    {
        // The hook writes through the pointer whenever a matching box appears, so the int has to
        // outlive the save being watched.
        boxes.OnBox([this, text, table, count](const ui::BoxRequest& box) {
            if (box.text == text)
                *count = masterCount(table);
        });
    }

    // Runs act while another computer holds the master file's write lock.
    void whileLocked(const std::function<void()>& act)
    {
        // With a 50 ms wait the blocked save gives up quickly and the test sees its failure. The
        // setting stays on the connection after this returns.
        state().cnMaster.SetBusyTimeout(50);
        // The lock lives until this helper ends, so the whole of act runs under it and the
        // caller's next save finds the file free.
        testsupport::OtherComputerSave lock(path(QString::fromLatin1(kMaster)));
        act();
    }
};

TEST_F(ProdTreeSavesTest, EachSaveSaysSoAfterItsCommit)
{
    struct Case {
        const char* text;
        const char* table;
        std::function<void()> save;
    };
    // Supplies product 31, which the conversion case below loads by its id.
    addParacetamol();
    const Case cases[] = {
        {"Unit Entry Saved.", "UnitMst",
         [this] {
             auto list = open<masters::frmUnitMaster>();
             // The script is registered before the New click, since that click does not return
             // until the script has saved and the dialog has closed.
             testsupport::WhenModalShows([](QDialog* d) {
                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtUnit(0)")), QStringLiteral("Bottle"));
                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtUnit(1)")), QStringLiteral("BTL"));
                 d->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
             });
             list->Command1[0]->click();
         }},
        {"Field Entry Saved.", "PrdFld",
         [this] {
             auto list = open<masters::frmFldMaster>();
             testsupport::WhenModalShows([](QDialog* d) {
                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtFld")), QStringLiteral("Shelf"));
                 d->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
             });
             list->Command1[0]->click();
         }},
        {"Product Record saved.", "PrdMst1",
         [this] {
             auto w = open<masters::frmPrdMst>();
             w->cmdNew->click();
             QTest::keyClicks(w->txtName, QStringLiteral("ASPIRIN"));
             w->cmdSave->click();
         }},
        {"Definition Saved.", "UnitCnv",
         [] {
             masters::FrmUnitCnv w;
             // The product id has to be in place before Form_Load, which fills the unit boxes from
             // it. Only the factor is typed afterwards, so the units are the ones the load picked.
             w.lngPrdIdPub = 31;
             w.Form_Load();
             QTest::keyClicks(w.TxtFactor, QStringLiteral("10"));
             w.CmdSave->click();
         }},
    };
    for (const Case& c : cases) {
        const int before = masterCount(QString::fromLatin1(c.table));
        // A row count is never -1, so a box that never shows fails the comparison below.
        int whenSaid = -1;
        countWhenSaid(QString::fromLatin1(c.text), QString::fromLatin1(c.table), &whenSaid);
        boxes.Expect(QString::fromLatin1(c.text));
        c.save();
        // For a table that starts with 0 rows the count at the box must be 1. A 0 would mean the
        // box came up before the commit, as the separate connection can't see uncommitted rows.
        EXPECT_EQ(whenSaid, before + 1) << c.text;
    }
}

// Both attempts happen inside one showing of the dialog: the first click meets the lock, the
// second comes after it is released.
TEST_F(ProdTreeSavesTest, AGroupSaveThatFailsKeepsTheDialogAndTellsTheTreeNothing)
{
    auto w = open<masters::FrmProductMaster>();
    int tries = 0;
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* dialog = qobject_cast<masters::FrmMGroupAddMaster*>(d);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->txtName, QStringLiteral("Analgesics"));
        whileLocked([&] {
            boxes.AnswerDefault();
            dialog->CmdSave->click();
        });
        // Outside the lambda this must read 1. It also catches an early return from the ASSERT
        // above, which leaves only the lambda and not the test.
        ++tries;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(w->blnAddOk);
        EXPECT_EQ(dialog->txtName->text(), QStringLiteral("Analgesics"));
        // The lock is gone by now, so the same typed name saves. This also closes the dialog,
        // without which the click on CmdMAdd would never return.
        dialog->CmdSave->click();
    });
    w->CmdMAdd->click();
    EXPECT_EQ(tries, 1);
    // Only the failed attempt raises a box; the save that works closes the dialog silently.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral(" is in use on another computer")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_TRUE(w->blnAddOk);
    // One row for two attempts shows the failed one left nothing behind.
    EXPECT_EQ(masterCount(QStringLiteral("PrdGrpMn")), 1);
}

TEST_F(ProdTreeSavesTest, APartRenameThatFailsChangesNoProductName)
{
    addParacetamol();
    auto w = open<masters::frmPrdMst>();
    w->cmbPrdCat->setCurrentIndex(2);
    // setCurrentIndex does not raise activated, which Qt sends only for a user's choice, so the
    // signal is sent by hand.
    emit w->cmbPrdCat->activated(2);
    // Selecting the loaded text makes the typing replace 500MG and not extend it.
    w->txtName->selectAll();
    QTest::keyClicks(w->txtName, QStringLiteral("650MG"));
    whileLocked([&] {
        boxes.AnswerDefault();
        w->cmdSave->click();
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral(" is in use on another computer")));
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName3 from PrdMst3")).toString(), QStringLiteral("500MG"));
    // The product's full name carries the part's text, so the part and the full name have to stay
    // in step: both keep 500MG when the save fails.
    EXPECT_EQ(masterScalar(QStringLiteral("select PrdName from PrdMst")).toString(), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(w->txtName->text(), QStringLiteral("650MG"));
    // A transaction left open here would carry the half-done rename into the next save on this
    // connection.
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

} // namespace
