// The bill-wise window driven as callers drive it and shown as the user sees it: the listing of
// a new document, the allocation, "Accept Total Amount On Account", the typed amounts and
// their refusals, and what "&Save && Close" (or closing it otherwise) stores.

#include "accounts/billwise/FrmBilAdjDoc.h"
#include "billwise_fixture.h"
#include "platform/ui/FlexGrid.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ModalDialog.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace billwise_window_test {

using billwise::AdjCol;
using billwise::FrmBilAdjDoc;
using billwise_test::BillWiseTest;

// Tests drive one shared window instance against the fixture's year file. A test stores open
// items, lists a document through popGrid, then either calls the window's methods directly or
// plays clicks and keys inside showModal, which returns once the window has closed. What the user
// would see is read from the grid and labels, and what was stored is read back through items() for
// AgA1 and adjustments() for AgA2. Tests that loop over cases in one database have to unload the
// window and delete the rows of a case before the next one starts.
struct OpenItem {
    QDate date;
    double amount;
};

// One run of a new document from listing to stored rows. The bill is a debit on the debtor, so the
// credit items listed here are what it can settle.
struct NewCase {
    const char* name;
    std::vector<OpenItem> items;        // credit items of the debtor, added in this order
    double bill;
    bool shown;                         // saved from the window on screen, else driven
    QStringList grid;                   // "date amount adjusted" per row
    // The bill less what was allocated: 1000 against items of 400 and 250.50 leaves 349.50.
    const char* available;              // "Avialable for Adjustment :"
    // One text per row: document type, prefix with number, side (1 debit, 2 credit) and amount. A
    // settled item keeps its full amount here, because the settlement is a row of AgA2. A bill
    // allocated in full has no row of its own.
    QStringList storedItems;            // AgA1 after the save
    // Reads as settling document -> settled document: amount of the settling document, then the
    // part applied.
    QStringList storedAdjustments;      // AgA2 after the save
};

class BilAdjDocTest : public BillWiseTest {
protected:
    // Runs after a failed ASSERT too, so a window left behind by a test that ended early does not
    // carry its listing into the next one. It goes before the base fixture is torn down.
    void TearDown() override
    {
        FrmBilAdjDoc::UnloadInstance();
        BillWiseTest::TearDown();
    }

    // Status "1" lists a new document and "2" one that is already stored and being edited. A
    // refused listing fails the test but still returns the window, so the caller's checks go on.
    FrmBilAdjDoc* popGrid(const billwise::DocKey& k, const char* stts)
    {
        FrmBilAdjDoc* w = FrmBilAdjDoc::Load();
        EXPECT_TRUE(w->PopGrid(master(), year(), k, QString::fromLatin1(stts)).ok());
        return w;
    }

    // Starts at row 1 because row 0 holds the headings. An empty listing therefore gives an empty
    // list.
    static QStringList grid(const FrmBilAdjDoc& w)
    {
        QStringList out;
        for (int r = 1; r < w.FG->Rows(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(w.FG->TextMatrix(r, 1), w.FG->TextMatrix(r, 4), w.FG->TextMatrix(r, 6));
        return out;
    }

    // Types into the "Amt. Adjusted" cell of a grid row and presses Enter, on the shown window.
    static void type(FrmBilAdjDoc& w, int row, const QString& text)
    {
        w.FG->setFocus();
        w.FG->SetRowCol(row, 6);
        // The editor is looked up again for each character: the first key goes to the grid, which
        // opens the editor, and the following ones must go to that editor.
        for (const QChar ch : text)
            QTest::keyClicks(w.FG->Editor() ? w.FG->Editor() : static_cast<QWidget*>(w.FG), QString(ch));
        // When the grid refuses editing no editor exists and no Enter is sent, so a caller can use
        // this helper to show that typing has no effect.
        if (w.FG->Editor())
            QTest::keyClick(w.FG->Editor(), Qt::Key_Return);
    }

    // Shows the window modal, runs act on it, and comes back when it has closed.
    static void showModal(FrmBilAdjDoc& w, std::function<void(FrmBilAdjDoc&)> act)
    {
        // Registered before ExecModal, which blocks until the window closes. For the same reason
        // act has to end by closing the window, through a save, reject or Escape.
        testsupport::WhenModalShows([&w, act](QDialog* dialog) {
            ASSERT_EQ(dialog, &w);
            act(w);
        });
        ui::ExecModal(w);
    }
};

// In the third case the bill of 800 takes 400 from R2 of May, then 300 from R1, and the last 100
// from R3. R1 and R3 share a date and are taken in the order they were added.
TEST_F(BilAdjDocTest, NewDocumentIsListedOldestFirstAllocatedAndSaved)
{
    const QDate may(2010, 5, 1), june(2010, 6, 1);
    const NewCase cases[] = {
        {"no open items", {}, 1000, false, {}, "1000.00", {"93 A1 1 1000.00"}, {}},
        {"no open items, shown", {}, 1000, true, {}, "1000.00", {"93 A1 1 1000.00"}, {}},
        {"items worth more than the bill: oldest first, the last partly",
         {{june, 300}, {may, 400}, {june, 500}},
         800,
         false,
         {"01/05/2010 400.00 400.00", "01/06/2010 300.00 300.00", "01/06/2010 500.00 100.00"},
         "0.00",
         {"15 R1 2 300.00", "15 R2 2 400.00", "15 R3 2 500.00"},
         {"93 A1 1 -> 15 R2: 800.00 400.00", "93 A1 1 -> 15 R1: 800.00 300.00", "93 A1 1 -> 15 R3: 800.00 100.00"}},
        {"items worth less than the bill: the rest on account, shown",
         {{may, 400}, {june, 250.5}},
         1000,
         true,
         {"01/05/2010 400.00 400.00", "01/06/2010 250.50 250.50"},
         "349.50",
         {"15 R1 2 400.00", "15 R2 2 250.50", "93 A1 1 349.50"},
         {"93 A1 1 -> 15 R1: 1000.00 400.00", "93 A1 1 -> 15 R2: 1000.00 250.50"}},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so rows stored by the previous case would otherwise be
        // offered to this one.
        year().Execute(QStringLiteral("delete from AgA1; delete from AgA2"));
        // Numbers follow the order of adding, not the dates, which is how R2 can be the oldest
        // item.
        int no = 0;
        for (const OpenItem& item : c.items)
            addItem(15, QStringLiteral("R"), ++no, item.date, billwise::kCredit, item.amount);
        // A debit item of the party, an item of another party and one of another year are not offered.
        addItem(93, QStringLiteral("B"), 9, may, billwise::kDebit, 70);
        addItem(15, QStringLiteral("X"), 9, may, billwise::kCredit, 70, billwise_test::kCreditor);
        year().Execute(QStringLiteral("update AgA1 set OldId = 2 where DocPref = 'X'"));

        FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, c.bill), "1");
        EXPECT_EQ(w->lblAccount->text(), QStringLiteral("D'SOUZA TRADERS"));
        EXPECT_EQ(grid(*w), c.grid);
        EXPECT_EQ(w->lblTotal->text(), billwise::AmtText(billwise::ToPaise(c.bill)));
        EXPECT_EQ(w->lblUnAdjust->text(), QString::fromLatin1(c.available));
        // Blank for a new document; an edited one shows an amount here, even when it is 0.00.
        EXPECT_EQ(w->lblAdjBy->text(), QString());
        if (c.shown) {
            showModal(*w, [](FrmBilAdjDoc& shown) {
                testsupport::SavePicture(&shown, QStringLiteral("FrmBilAdjDoc"));
                shown.CmdSaveClose->click();
            });
        } else {
            // The same handler as the button, called without showing the window, must save and
            // report success.
            EXPECT_TRUE(w->CmdSaveClose_Click());
        }
        EXPECT_FALSE(w->isVisible());
        // The decoy items are removed first, so the expected lists hold just the case's own
        // documents.
        year().Execute(QStringLiteral("delete from AgA1 where DocPref in ('B', 'X')"));
        EXPECT_EQ(items(), c.storedItems);
        EXPECT_EQ(adjustments(), c.storedAdjustments);
        FrmBilAdjDoc::UnloadInstance();
    }
}

TEST_F(BilAdjDocTest, TheWindowShowsItsControls)
{
    // One open item gives the grid a row to draw.
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 1000), "1");
    showModal(*w, [](FrmBilAdjDoc& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Bill Wise Adjustment"));
        testsupport::ExpectPictureShows(&shown, QStringLiteral("FrmBilAdjDoc_controls"),
                                        {shown.lblAccount, shown.FG, shown.lblTotal, shown.lblAdjust,
                                         shown.lblUnAdjust, shown.ChZero, shown.CmdAdjust, shown.CmdSaveClose});
        shown.CmdSaveClose->click();
    });
}

// The bill of 500 is first allocated as 400 and 100. Checking the box must clear both, and the
// final save must store the whole 500 as the bill's own item with nothing in AgA2.
TEST_F(BilAdjDocTest, AcceptingTheTotalOnAccountZeroesEveryAllocationAndStopsTyping)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 6, 1), billwise::kCredit, 300);
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 500), "1");
    showModal(*w, [this](FrmBilAdjDoc& shown) {
        shown.ChZero->click();
        EXPECT_EQ(grid(shown), (QStringList{"01/05/2010 400.00 0.00", "01/06/2010 300.00 0.00"}));
        EXPECT_EQ(shown.lblAdjust->text(), QStringLiteral("0.00"));
        EXPECT_EQ(shown.lblUnAdjust->text(), QStringLiteral("500.00"));
        EXPECT_FALSE(shown.CmdAdjust->isEnabled());
        // The helper finds no editor here, so the keys reach the grid alone and the cell must stay
        // at zero.
        type(shown, 1, QStringLiteral("100"));
        EXPECT_FALSE(shown.FG->EditorOpen());
        EXPECT_EQ(shown.FG->TextMatrix(1, 6), QStringLiteral("0.00"));
        // Unchecking gives Auto Adjust back; the zeros stay until it is pressed.
        shown.ChZero->click();
        EXPECT_TRUE(shown.CmdAdjust->isEnabled());
        EXPECT_EQ(shown.lblUnAdjust->text(), QStringLiteral("500.00"));
        // Allocates afresh from the oldest item: 400 of the 500, then the 100 that is left.
        shown.CmdAdjust->click();
        EXPECT_EQ(grid(shown), (QStringList{"01/05/2010 400.00 400.00", "01/06/2010 300.00 100.00"}));
        // Checked again after a real allocation, so the save has to drop the 400 and 100 just
        // shown.
        shown.ChZero->click();
        shown.CmdSaveClose->click();
    });
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "15 R2 2 300.00", "93 A1 1 500.00"}));
    EXPECT_EQ(adjustments(), QStringList());
}

// The row counts from 1, below the headings. For a refused amount, gridAfter is the allocation as
// it stood before typing.
struct TypedCase {
    const char* name;
    double bill;
    int row;
    const char* typed;
    const char* box;          // "" when accepted
    QStringList gridAfter;
    const char* available;
};

// The amounts show the order of the checks. 350 exceeds the row's 300 and would also overfill the
// column, yet the row's message comes first. 300 fits the row's 400 but not the total of 200. 200
// passes both, but 400 + 200 is more than 500.
TEST_F(BilAdjDocTest, TypedAmountsAboveTheRowTheTotalOrWhatIsLeftAreRefused)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 6, 1), billwise::kCredit, 300);
    const TypedCase cases[] = {
        {"above the row's amount", 500, 2, "350", "Adjusted amount can not be more than Doc Amount.",
         {"01/05/2010 400.00 400.00", "01/06/2010 300.00 100.00"}, "0.00"},
        {"above the document's total", 200, 1, "300", "Adjusted amount can not be more than Total Amount.",
         {"01/05/2010 400.00 200.00", "01/06/2010 300.00 0.00"}, "0.00"},
        {"the column above the total", 500, 2, "200", "Total Adjusted amount can not be more than Total Amount.",
         {"01/05/2010 400.00 400.00", "01/06/2010 300.00 100.00"}, "0.00"},
        {"accepted", 500, 2, "50", "", {"01/05/2010 400.00 400.00", "01/06/2010 300.00 50.00"}, "50.00"},
        {"the apostrophe is dropped", 500, 2, "'3'0", "", {"01/05/2010 400.00 400.00", "01/06/2010 300.00 30.00"},
         "70.00"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, c.bill), "1");
        showModal(*w, [&](FrmBilAdjDoc& shown) {
            // The answer must be waiting before the typing, because Enter raises the box while
            // type() is still running.
            if (*c.box)
                boxes.Answer(ui::vbOK);
            type(shown, c.row, QString::fromLatin1(c.typed));
            if (*c.box) {
                EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.box));
                EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
                EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
                // A refused amount leaves the cell open for correction; cancelling the edit brings
                // back the earlier amount.
                EXPECT_TRUE(shown.FG->EditorOpen());
                shown.FG->CancelEdit();
            }
            EXPECT_EQ(grid(shown), c.gridAfter);
            EXPECT_EQ(shown.lblUnAdjust->text(), QString::fromLatin1(c.available));
            // Closing a new document this way still stores it on account, hence the delete of its
            // rows after each case.
            shown.reject();
        });
        boxes.Clear();
        FrmBilAdjDoc::UnloadInstance();
        // R1 and R2 were added once before the loop and must survive; the bill's rows would
        // otherwise collide with the next case's bill of the same number.
        year().Execute(QStringLiteral("delete from AgA2; delete from AgA1 where DocId = 93"));
    }
}

// The listing had already allocated 400 to R1. Escape discards that, so the item of 1000 stands
// alone and R1 stays fully open.
TEST_F(BilAdjDocTest, ClosingANewDocumentWithoutSavingPutsItsWholeAmountOnAccount)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 1000), "1");
    showModal(*w, [](FrmBilAdjDoc& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "93 A1 1 1000.00"}));
    EXPECT_EQ(adjustments(), QStringList());
}

// The new amount is stored although the window was closed without saving: the allocations stay at
// 400 and 100, and the bill's own item becomes 900 - 500 = 400.
TEST_F(BilAdjDocTest, ClosingAnEditedDocumentKeepsItsStoredAllocations)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    addItem(15, QStringLiteral("R"), 2, QDate(2010, 6, 1), billwise::kCredit, 300);
    saveNew(key(93, QStringLiteral("A"), 1, 500));   // 400 and 100
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 900), "2");
    // The second row offers 300, its stored 100 together with the 200 still open.
    EXPECT_EQ(grid(*w), (QStringList{"01/05/2010 400.00 400.00", "01/06/2010 300.00 100.00"}));
    EXPECT_EQ(w->lblUnAdjust->text(), QStringLiteral("400.00"));
    EXPECT_EQ(w->lblAdjBy->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->lblPreAmt->text(), QStringLiteral("500.00"));
    showModal(*w, [](FrmBilAdjDoc& shown) {
        shown.CmdAdjust->click();   // would take 300 of the second item
        EXPECT_EQ(shown.FG->TextMatrix(2, 6), QStringLiteral("300.00"));
        shown.reject();
    });
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "15 R2 2 300.00", "93 A1 1 400.00"}));
    EXPECT_EQ(adjustments(),
              (QStringList{"93 A1 1 -> 15 R1: 900.00 400.00", "93 A1 1 -> 15 R2: 900.00 100.00"}));
}

// Receipts of 600 and 300 were applied to the bill, so at 700 it is 200 short. The later receipt
// gives up the 200: its adjustment falls from 300 to 100 and the 200 becomes its own item on
// account. The first receipt is untouched.
TEST_F(BilAdjDocTest, AnEditedDocumentBelowWhatOthersAppliedIsShrunkWithoutTheWindow)
{
    saveNew(key(93, QStringLiteral("A"), 1, 1000));   // all on account
    saveNew(key(15, QStringLiteral("R"), 1, 600, billwise::kCredit));
    saveNew(key(15, QStringLiteral("R"), 2, 300, billwise::kCredit));
    ASSERT_EQ(adjustments(), (QStringList{"15 R1 2 -> 93 A1: 600.00 600.00", "15 R2 2 -> 93 A1: 300.00 300.00"}));

    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 700), "2");
    EXPECT_EQ(w->lblAdjBy->text(), QStringLiteral("900.00"));
    EXPECT_EQ(w->lblUnAdjust->text(), QStringLiteral("-200.00"));
    ASSERT_TRUE(w->Document().NeedsShrink());
    EXPECT_TRUE(w->SaveNegative());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(items(), (QStringList{"93 A1 1 700.00", "15 R2 2 200.00"}));
    EXPECT_EQ(adjustments(), (QStringList{"15 R1 2 -> 93 A1: 600.00 600.00", "15 R2 2 -> 93 A1: 300.00 100.00"}));
}

// The stored allocation of 400 exceeds the new amount of 300. The save must refuse with a box,
// keep the stored row and leave the window usable for a second attempt.
TEST_F(BilAdjDocTest, AnEditedDocumentThatDoesNotCoverItsAdjustmentsIsNotSaved)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    saveNew(key(93, QStringLiteral("A"), 1, 400));
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 1, 300), "2");
    EXPECT_EQ(w->lblUnAdjust->text(), QStringLiteral("-100.00"));
    boxes.Expect(QStringLiteral("Amount is not adjusted properly"));
    EXPECT_FALSE(w->CmdSaveClose_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(adjustments(), QStringList{"93 A1 1 -> 15 R1: 400.00 400.00"});
    // Lowering the allocation to what the document now holds saves.
    showModal(*w, [](FrmBilAdjDoc& shown) {
        type(shown, 1, QStringLiteral("300"));
        shown.CmdSaveClose->click();
    });
    EXPECT_EQ(adjustments(), QStringList{"93 A1 1 -> 15 R1: 300.00 300.00"});
    EXPECT_EQ(items(), QStringList{"15 R1 2 400.00"});
}

// The document is listed with number 0, as its number is known only when the bill itself is saved.
// The window's result is kept in Document() for the caller to write.
TEST_F(BilAdjDocTest, ADeferredSaveLeavesTheWritingToTheCallersTransaction)
{
    addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 1), billwise::kCredit, 400);
    FrmBilAdjDoc* w = popGrid(key(93, QStringLiteral("A"), 0, 1000), "1");
    w->SetDeferredSave(true);
    showModal(*w, [](FrmBilAdjDoc& shown) {
        type(shown, 1, QStringLiteral("250"));
        shown.CmdSaveClose->click();
    });
    // The save was accepted by the window, even though the tables are unchanged.
    EXPECT_TRUE(w->Settled());
    EXPECT_EQ(items(), QStringList{"15 R1 2 400.00"});   // nothing written yet

    // The bill takes its number in its own save, and its rows with it.
    billwise::AdjDoc doc = w->Document();
    // The number must be set before the save, since it goes into the stored rows. Of the 1000, 250
    // settle R1 and 750 become the item of A7.
    doc.key.docNo = 7;
    db::Transaction bill(year());
    ASSERT_TRUE(billwise::SaveAdjustments(year(), doc).ok());
    // SaveAdjustments joins this transaction, so its rows would be rolled back without the commit.
    bill.Commit();
    EXPECT_EQ(items(), (QStringList{"15 R1 2 400.00", "93 A7 1 750.00"}));
    EXPECT_EQ(adjustments(), QStringList{"93 A7 1 -> 15 R1: 1000.00 250.00"});

    // Closed without "Save && Close", the deferred document is all on account.
    w = popGrid(key(93, QStringLiteral("A"), 8, 100), "1");
    w->SetDeferredSave(true);
    showModal(*w, [](FrmBilAdjDoc& shown) { shown.reject(); });
    // R1 still had 150 open, enough for the whole 100, so zero here comes from the closing and not
    // from a lack of items.
    EXPECT_EQ(w->Document().Adjusted(), 0);
    EXPECT_EQ(items().size(), 2);
}

} // namespace billwise_window_test
