// The sales windows with sales accounts as a user works them: opened from the menu's names,
// a product code typed, its batch from "Quantity of Selected Product", a quantity above the
// batch's balance refused, the footer tax typed, the bill saved; the refusal of a bill without
// its sales account; the per-line account cells; a saved bill shown again and deleted.

#include "entries/RegisterForms.h"
#include "entries/salesacct/FrmSalPhrmAcct.h"
#include "entries/salesacct/SalesAcctGrid.h"
#include "entries/salesacct/frmPhrmQty.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "support/Windows.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "salesacct_fixture.h"
#include "settings/LocalCostSet.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;

// Fixture for the tests below, on top of the database fixture SalesAcctDb. A test opens a window,
// types through TypeCell and Footer, which send real keys or move real focus so that the window's
// own checks run, then reads the grid, the labels and the tables. Dialogs and message boxes are
// scripted before the step that raises them.
class SalesAcctWindow : public SalesAcctDb {
protected:
    void SetUp() override
    {
        SalesAcctDb::SetUp();
        // The setter hands back the source it replaces; it is kept so that TearDown can put it
        // back for later tests.
        previousName_ = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-1"); });
        // Saved under the same computer name that the source above reports, so the two literals
        // must change together.
        settings::SaveLclCostSet(App::state().cnSetting, 1, QStringLiteral("COUNTER-1"), 1, 1);
        entries::RegisterForms(forms);
        // Answers the bill-wise window that a save can bring up. Its button is found by object
        // name, so a renamed button would give a null pointer here.
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
            shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
    }
    void TearDown() override
    {
        // The window goes first, while the computer name and the database it was opened with are
        // still in place. A test that opened no window deletes a null pointer, which does nothing.
        delete window_;
        sys::SetComputerNameSource(std::move(previousName_));
        SalesAcctDb::TearDown();
    }

    // The window of that name, shown and active, a new bill SA/1 of CITY CLINIC dated
    // 10 May 2025 begun in MAIN.
    FrmSalPhrmAcct* NewBill(const char* name)
    {
        // The cast gives null when the name opens nothing or a form of another class; the tests
        // assert on that before they touch the window. The pointer is kept in window_ so that
        // TearDown can delete it.
        window_ = qobject_cast<FrmSalPhrmAcct*>(
            forms.Open(shell::OpenRequest(QString::fromLatin1(name), shell::OpenMode::New)));
        if (!window_)
            return nullptr;
        FrmSalPhrmAcct* w = window_;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->CmdNew->click();
        w->TxtDocPrefix->setText(QStringLiteral("SA"));
        w->TxtDocNo->setText(QStringLiteral("1"));
        w->DTPDate->setDate(QDate(2025, 5, 10));
        w->DTPDueDate->setDate(QDate(2025, 5, 10));
        // The party's id goes straight into the tag instead of being found by typing, so id and
        // name are set separately here and must agree.
        ui::SetTag(w->TxtParty, QString::number(kClinic));
        w->CmbParty->setEditText(QStringLiteral("CITY CLINIC"));
        ui::SetTag(w->CboGdn, QString::number(kMain));
        return w;
    }
    // Picks batch PT1 in the picker, noting each listed row.
    void PickPt1()
    {
        // This just registers the answer; the picker opens later, when a product code is entered.
        // PickPt1 must therefore be called before that TypeCell.
        dialogs.On<frmPhrmQty>(QStringLiteral("frmPhrmQty"), [this](frmPhrmQty& p) {
            for (int i = 0; i < p.lvwClrQty->topLevelItemCount(); ++i) {
                QStringList row;
                for (int c = 0; c < 4; ++c)
                    row << p.lvwClrQty->topLevelItem(i)->text(c);
                listed << row;
            }
            // OK is clicked without choosing a row, so the picker's own current row is taken. That
            // is enough while PT1 is the one batch listed.
            p.cmdOk->click();
        });
    }
    static void TypeCell(FrmSalPhrmAcct* w, int row, SaField field, const QString& text)
    {
        // Closes an editor left open by an earlier call, so that its text does not mix with the
        // keys sent now.
        w->FG->CancelEdit();
        // The column is looked up by the window's DocId because the two windows lay out their
        // grids differently, 16 columns against 20.
        w->FG->SetRowCol(row, SalesAcctCol(w->DocId(), field));
        // The target is worked out again for each key: the first may go to the grid and open an
        // editor, and the next ones must then go to that editor.
        for (const QChar ch : text)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), ch.toLatin1());
        // Return ends the entry, and with it come the lookup, a refusal or the picker. Boxes and
        // dialogs must be scripted before TypeCell is called.
        QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), Qt::Key_Return);
    }
    static QString Cell(FrmSalPhrmAcct* w, int row, SaField field)
    {
        return w->FG->TextMatrix(row, SalesAcctCol(w->DocId(), field));
    }
    // A footer box typed and left (the window active again after the picker).
    static void Footer(FrmSalPhrmAcct* w, QLineEdit* box, const char* text, QWidget* next)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // Setting the text alone would not count as leaving the box. Focus has to enter it and
        // then move to next, which is what makes the window work out the footer.
        box->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), box);
        box->setText(QString::fromLatin1(text));
        next->setFocus();
        QApplication::processEvents();
    }

    // A registry of the fixture's own, filled in SetUp, apart from the global one that the
    // printing test also fills.
    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    // Owned by the fixture and deleted in TearDown; a test must not delete it.
    FrmSalPhrmAcct* window_ = nullptr;
    // Rows seen by the PickPt1 handler, added up over the test. GoogleTest builds a new fixture
    // for each test, so it starts empty.
    QList<QStringList> listed;

private:
    sys::ComputerNameSource previousName_;
};

// The window with one sales account in its header, whose bills are stored under DocId 120. The
// whole net is posted to that account in one amount, however many lines the bill has.
TEST_F(SalesAcctWindow, AHeaderAccountBillIsTypedPickedAndSaved)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmN");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Sales Bill\\Invoice"));
    EXPECT_EQ(w->FG->Cols(), 16);
    w->txtActCode->setText(QStringLiteral("OTC"));
    // The check is called directly and answers true when the code is taken; it also fills in the
    // account's name.
    EXPECT_TRUE(w->txtActCode_Validate());
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("SALES - OTC"));

    PickPt1();
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("P40"));
    EXPECT_EQ(listed, (QList<QStringList>{{"PT1", "31/Jan/2027", "100.00", "12.00"}}));
    EXPECT_EQ(Cell(w, 1, SaField::PrdName), QStringLiteral("PANT 40"));
    EXPECT_EQ(Cell(w, 1, SaField::Batch), QStringLiteral("PT1"));
    // The picked batch fills the quantity with its whole balance, 100.00, until another is typed.
    EXPECT_EQ(Cell(w, 1, SaField::Qty), QStringLiteral("100.00"));

    // The box must be expected before the typing that raises it. 101 is above the balance of 100,
    // so the cell goes back to 100.00.
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, SaField::Qty, QStringLiteral("101"));
    EXPECT_EQ(Cell(w, 1, SaField::Qty), QStringLiteral("100.00"));
    TypeCell(w, 1, SaField::Qty, QStringLiteral("30"));
    TypeCell(w, 1, SaField::Rate, QStringLiteral("10"));
    EXPECT_EQ(Cell(w, 1, SaField::TotAmt), QStringLiteral("300.00"));

    // CR1 comes with a rate of its own, 25.00, and has no batch, as the single stock row after the
    // save shows.
    TypeCell(w, 2, SaField::PrdCode, QStringLiteral("CR1"));
    EXPECT_EQ(Cell(w, 2, SaField::Rate), QStringLiteral("25.00"));
    TypeCell(w, 2, SaField::Qty, QStringLiteral("2"));
    // The lines give 30 x 10 = 300.00 and 2 x 25 = 50.00, a gross of 350.00. Five per cent of that
    // is 17.50, so the net is 367.50.
    Footer(w, w->TxtSTaxRate, "5", w->TxtSTaxVal);
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("17.50"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("367.50"));
    testsupport::SavePicture(w, QStringLiteral("FrmSalPhrmN"));

    w->CmdSave_Click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_TRUE(w->Doc().lines.empty());   // the window empty again
    // Act2Id holds 2, the general sales account, although SALES - OTC (33) was chosen. The chosen
    // account is found in the File2 posting checked below.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, Grp2Id, Act2Id, File1Id from SP where DocId = 120")),
              (QList<QStringList>{{"120", "6", "2", "0"}}));
    // The party's side of the posting: File1 carries the net, tax included, and File2 carries the
    // same 367.50 against the sales account.
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from File1 where DocId = '120'")),
              (QList<QStringList>{{"32", "367.50"}}));
    EXPECT_EQ(Rows(QStringLiteral("select f2.ActId, f2.Amt from File2 f2 join File1 f1 on f1.File1Id = f2.File1Id "
                                  "where f1.DocId = '120'")),
              (QList<QStringList>{{"33", "367.50"}}));
    // One row for two lines: the batch product PANT 40 is recorded here, CR1 is not.
    EXPECT_EQ(Rows(QStringLiteral("select BasQty, GdnId from PrdEntDet where DocId = 120")),
              (QList<QStringList>{{"30.00", "1"}}));
    // 100 in stock less the 30 sold.
    EXPECT_DOUBLE_EQ(Pt1Balance(), 70);
}

TEST_F(SalesAcctWindow, ABillWithoutItsSalesAccountIsRefused)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmN");
    ASSERT_NE(w, nullptr);
    // CR1 opens no picker, so this test needs no dialog script for it.
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("CR1"));
    boxes.Expect(QStringLiteral("Please select the sales account."));
    w->CmdSave_Click();
    EXPECT_FALSE(w->SaveOk());
    // The refusal puts the cursor where the missing account is to be typed. Nothing is written and
    // the line stays on the bill, so the user can go on from there.
    EXPECT_EQ(QApplication::focusWidget(), w->txtActCode);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 0);
    EXPECT_EQ(w->Doc().lines.size(), 1u);
}

// The picker cancelled leaves no line; a product already on the bill is refused on another row.
TEST_F(SalesAcctWindow, ThePickerCancelledDropsTheLine)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmN");
    ASSERT_NE(w, nullptr);
    dialogs.On<frmPhrmQty>(QStringLiteral("frmPhrmQty"), [](frmPhrmQty& p) { p.cmdCancel->click(); });
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("P40"));
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(Cell(w, 1, SaField::PrdCode), QString());
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("CR1"));
    boxes.Expect(QStringLiteral("This product is already selected!"));
    // The code is matched without regard to case, so cr1 counts as the CR1 already on row 1.
    TypeCell(w, 2, SaField::PrdCode, QStringLiteral("cr1"));
    EXPECT_EQ(w->Doc().lines.size(), 1u);
}

// The window with an account on each line, whose bills are stored under DocId 118. Its grid has
// four columns more than the header-account window.
TEST_F(SalesAcctWindow, EachLineTakesItsOwnSalesAccount)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmAct");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FG->Cols(), 20);
    // This window has no header account box and the pointer is null, so code shared by both
    // windows must test it before use.
    EXPECT_EQ(w->txtActCode, nullptr);
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("CR1"));
    struct Case {
        SaField field;
        const char* typed;
        const char* box;   // nullptr: taken
        std::int32_t actId;
    };
    // The cases share one line and run in order. The refusals come while the account is still 0,
    // and otc comes last because the save below needs it. An unknown text and an account that is
    // not a sales account raise differently worded boxes, so both texts are checked.
    const Case cases[] = {
        {SaField::ActCode, "XX", "There is no account with this code!", 0},
        {SaField::ActCode, "CC", "There is no Account with this Code.", 0},
        {SaField::ActName, "NOBODY", "There is no account with this name!", 0},
        {SaField::ActName, "CITY CLINIC", "There is no Account with this name.", 0},
        {SaField::ActCode, "otc", nullptr, kOtc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.box)
            boxes.Expect(QString::fromLatin1(c.box));
        TypeCell(w, 1, c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->Doc().lines[0].actId, c.actId);
    }
    EXPECT_EQ(Cell(w, 1, SaField::ActName), QStringLiteral("SALES - OTC"));

    // BANDAGE has no rate: its line keeps the cursor until it has one, and takes no discount.
    TypeCell(w, 2, SaField::PrdCode, QStringLiteral("BD1"));
    // With no rate the amount is zero, and a discount on it is refused.
    boxes.Expect(QStringLiteral("Amount can not be zero."));
    TypeCell(w, 2, SaField::DiscRate, QStringLiteral("5"));
    boxes.Expect(QStringLiteral("Amount should not be less than or zero."));
    // The move to row 1 is turned back while the amount is zero, so the cursor is still on row 2.
    w->FG->SetRowCol(1, SalesAcctCol(w->DocId(), SaField::Qty));
    EXPECT_EQ(w->FG->Row(), 2);
    TypeCell(w, 2, SaField::Rate, QStringLiteral("40"));
    boxes.Expect(QStringLiteral("Enter Account Name."));
    w->CmdSave_Click();
    EXPECT_FALSE(w->SaveOk());
    EXPECT_EQ(w->FG->Row(), 2);
    TypeCell(w, 2, SaField::ActName, QStringLiteral("Sales Account"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->SaveOk());
    // One posting per line, in line order: CR1 at 25.00 to SALES - OTC, then BANDAGE at 40.00 to
    // the general sales account.
    EXPECT_EQ(Rows(QStringLiteral("select f2.ActId, f2.Amt from File2 f2 join File1 f1 on f1.File1Id = f2.File1Id "
                                  "where f1.DocId = '118' order by f2.File2Id")),
              (QList<QStringList>{{"33", "25.00"}, {"2", "40.00"}}));
}

// A saved bill typed by its number is shown with its account; Edit behind the password changes
// it in place (its own stock counted back for the batch); Delete behind the password and the
// question removes it.
TEST_F(SalesAcctWindow, ASavedBillIsShownEditedAndDeleted)
{
    // The bill is saved through the fixture, not typed: 10 x 10 = 100.00 and 2 x 25 = 50.00,
    // together the 150.00 checked below.
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(10, 10), Cotton(2)});
    const SalesAcctKeys k = SaveOk(d);
    // Opened without NewBill, which would start a new bill and fill in its header.
    window_ = qobject_cast<FrmSalPhrmAcct*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmSalPhrmN"), shell::OpenMode::New)));
    FrmSalPhrmAcct* w = window_;
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->TxtDocNo->isEnabled());
    w->TxtDocPrefix->setFocus();
    w->TxtDocPrefix->setText(QStringLiteral("SA"));
    w->TxtDocNo->setFocus();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));   // the next number of the series
    // Leaving the number box with a number already used brings up that bill, so the focus goes
    // back to the prefix.
    w->TxtDocNo->setText(QStringLiteral("1"));
    w->TxtDocPrefix->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->lngTrnId, k.spId);
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("SALES - OTC"));
    EXPECT_EQ(Cell(w, 1, SaField::Batch), QStringLiteral("PT1"));
    // The bill's own 10 are added to the 90 left in stock, so the balance shown is 100.00.
    EXPECT_EQ(Cell(w, 1, SaField::BatchBal), QStringLiteral("100.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("150.00"));
    EXPECT_TRUE(w->CmdDelete->isEnabled());

    // Registered once, for Edit here and for Delete at the end of the test.
    dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) {
        box.txtPassword->setText(QString());
        box.cmdOK->click();
    });
    w->CmdEdit->click();
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    // The limit is the 100 that includes the bill's own 10: 101 is refused, while 100 is taken
    // although the stock alone holds 90.
    TypeCell(w, 1, SaField::Qty, QStringLiteral("101"));
    TypeCell(w, 1, SaField::Qty, QStringLiteral("100"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 1);
    // The same SPId and a single row show that the save changed the bill and did not add another.
    EXPECT_EQ(Rows(QStringLiteral("select SPId, Act1Id from SP where DocId = 120")),
              (QList<QStringList>{{QString::number(k.spId), "32"}}));
    // 100 x 10 = 1000.00 plus the unchanged 50.00.
    EXPECT_EQ(Rows(QStringLiteral("select DocAmt from File1 where DocId = '120'")), (QList<QStringList>{{"1050.00"}}));
    EXPECT_DOUBLE_EQ(Pt1Balance(), 0);

    w->activateWindow();   // after the bill-wise window
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The save emptied the window, so the bill has to be called up by its number again before it
    // can be deleted.
    w->TxtDocPrefix->setFocus();
    w->TxtDocPrefix->setText(QStringLiteral("SA"));
    w->TxtDocNo->setFocus();
    w->TxtDocNo->setText(QStringLiteral("1"));
    w->TxtDocPrefix->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->lngTrnId, k.spId);
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 120")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '120'")), 0);
    // The deletion gives back all 100 strips that the edited bill had taken.
    EXPECT_DOUBLE_EQ(Pt1Balance(), 100);
    EXPECT_EQ(w->lngTrnId, 0);
}

// What "Quantity of Selected Product" lists of PT1 at the year's end: by godown, with what the
// bill being edited took counted back, nothing (and OK off) where the batch has no stock.
TEST_F(SalesAcctWindow, ThePickerListsTheBalanceOfTheGodown)
{
    SalesAcctDoc d = Bill(kDocSalesAcctHeader, {Pant(30, 10)});
    const SalesAcctKeys k = SaveOk(d);
    struct Case {
        const char* name;
        std::int32_t gdnId;
        std::int32_t spId;
        const char* listed;   // nullptr: nothing
    };
    // Of 100 in stock, 30 are on the saved bill. A new bill sees 70.00; the saved bill, passed by
    // its spId, gets its 30 back and sees 100.00; G2 holds none of the batch.
    const Case cases[] = {
        {"a new bill in MAIN", kMain, 0, "70.00"},
        {"the saved bill in MAIN", kMain, k.spId, "100.00"},
        {"G2", kG2, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPhrmQty p;
        p.intDocId = kDocSalesAcctHeader;
        // The call returns once the list is filled and does not wait for the user, so the list can
        // be read and OK called from here.
        p.showPhrmQty(kPant, QDate(2026, 3, 31), c.spId, 1, 1, std::int16_t(c.gdnId), 1, 0);
        EXPECT_EQ(p.lblPrdName->text(), QStringLiteral("PANT 40"));
        EXPECT_EQ(p.LblUnit->text(), QStringLiteral("STRIP"));
        EXPECT_EQ(p.cmdOk->isEnabled(), c.listed != nullptr);
        ASSERT_EQ(p.lvwClrQty->topLevelItemCount(), c.listed ? 1 : 0);
        if (c.listed) {
            EXPECT_EQ(p.lvwClrQty->topLevelItem(0)->text(2), QString::fromLatin1(c.listed));
            p.cmdOk_Click();
            ASSERT_TRUE(p.Picked());
            EXPECT_EQ(p.Picked()->prdEntId, pt1);
        } else {
            // Called directly, past the disabled button: the handler itself must pick nothing when
            // the list is empty.
            p.cmdOk_Click();
            EXPECT_FALSE(p.Picked());
        }
    }
}

// On the picker's list Enter is OK and Escape is Cancel.
TEST_F(SalesAcctWindow, ThePickersListTakesEnterAsOkAndEscapeAsCancel)
{
    const struct {
        const char* name;
        Qt::Key key;
        bool picked;
        int result;
    } cases[] = {
        {"Enter", Qt::Key_Return, true, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, false, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPhrmQty p;
        p.intDocId = kDocSalesAcctHeader;
        p.showPhrmQty(kPant, QDate(2026, 3, 31), 0, 1, 1, std::int16_t(kMain), 1, 0);
        // QDialog's result starts at 0, the same value as Rejected. Without -1 the Escape case
        // would pass even if the key did nothing.
        p.setResult(-1);
        // The key is sent to the list, not to the dialog, because the list has the focus when a
        // user presses it.
        QTest::keyClick(p.lvwClrQty, c.key);
        EXPECT_EQ(p.Picked().has_value(), c.picked);
        EXPECT_EQ(p.result(), c.result);
    }
}

// The batch's balance is in strips: a line in boxes is held to it after conversion, and the
// save moves the batch by the strips.
TEST_F(SalesAcctWindow, ALineInBoxesIsHeldToTheBatchInStrips)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmN");
    ASSERT_NE(w, nullptr);
    ui::SetTag(w->txtActCode, QString::number(kOtc));
    PickPt1();
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("P40"));
    // Changing the unit leaves the number alone, so for the moment the line reads 100 boxes; the
    // limit is tested when a quantity is typed.
    TypeCell(w, 1, SaField::Unit, QStringLiteral("BOX"));
    EXPECT_EQ(w->Doc().lines[0].unitId, kBox);
    EXPECT_EQ(Cell(w, 1, SaField::Qty), QStringLiteral("100.00"));   // the quantity stays
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    // A box is 10 strips: 11 boxes are 110 strips, above the 100 in the batch, while 10 boxes are
    // exactly 100 and are taken.
    TypeCell(w, 1, SaField::Qty, QStringLiteral("11"));
    TypeCell(w, 1, SaField::Qty, QStringLiteral("10"));
    TypeCell(w, 1, SaField::Rate, QStringLiteral("100"));
    // The rate is per box, the unit of the line: 10 x 100 = 1000.00.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("1000.00"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->SaveOk());
    // The row keeps the quantity and unit as typed, 10.00 of unit 2, beside the 100.00 strips that
    // move the stock.
    EXPECT_EQ(Rows(QStringLiteral("select PrdQty, UnitId, BasQty from PrdEntDet where DocId = 120")),
              (QList<QStringList>{{"10.00", "2", "100.00"}}));
    EXPECT_DOUBLE_EQ(Pt1Balance(), 0);
}

// The header's sales account by code or by name: only an account of the Sales Accounts type.
TEST_F(SalesAcctWindow, TheHeaderTakesOnlyASalesAccount)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmN");
    ASSERT_NE(w, nullptr);
    struct Case {
        bool byCode;
        const char* typed;
        const char* box;   // nullptr: taken
        const char* tag;
    };
    // The cases run on one window, so each tag depends on the rows before it: NOBODY is refused
    // and leaves the 33 that otc had set.
    const Case cases[] = {
        {true, "ZZ", "There is no party with this code.", ""},
        {true, "CC", "There is no party with this code.", ""},
        {true, "otc", nullptr, "33"},
        {false, "NOBODY", "There is no account with this name.\n Do you want to add new one?", "33"},
        {false, "Sales Account", nullptr, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A wrong code raises a plain message, a wrong name a question. It is answered No, so no
        // new account is started.
        if (c.box)
            boxes.Expect(QString::fromLatin1(c.box), c.byCode ? 0 : ui::vbNo);
        bool taken = false;
        if (c.byCode) {
            w->txtActCode->setText(QString::fromLatin1(c.typed));
            taken = w->txtActCode_Validate();
        } else {
            w->cmbActName->setEditText(QString::fromLatin1(c.typed));
            taken = w->cmbActName_Validate();
        }
        EXPECT_EQ(taken, c.box == nullptr);
        EXPECT_EQ(ui::Tag(w->txtActCode), QString::fromLatin1(c.tag));
    }
    EXPECT_EQ(w->cmbActName->findText(QStringLiteral("OPENING BALANCE DIFFERENCE")), -1);
    EXPECT_GE(w->cmbActName->findText(QStringLiteral("SALES - OTC")), 0);
}

// Save & Print hands the saved bill to "Report View" as a bill of its own type, with its net in
// words, under the caption "Sales Invoice Report"; the type handed over before comes back.
TEST_F(SalesAcctWindow, SaveAndPrintHandsTheBillToTheReportView)
{
    entries::RegisterForms(shell::FormRegistry::global());
    // Any number other than 118 would serve; it lets the last check tell a restored type from one
    // left behind by the print.
    printing::PrintHandOver::Get().intDocId = 77;
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmAct");
    ASSERT_NE(w, nullptr);
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("CR1"));
    TypeCell(w, 1, SaField::ActCode, QStringLiteral("OTC"));
    QStringList shown;
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        // Read while the report is open, because the document type is put back by the time the
        // click on Save & Print returns.
        const printing::PrintHandOver& h = printing::PrintHandOver::Get();
        shown << d.windowTitle() << QString::number(h.intDocId) << QString::number(h.lngPrnTrnId) << h.strAmtInWords;
        d.cmdClose->click();
    });
    w->CmdsavePrint->click();
    ASSERT_TRUE(w->SaveOk());
    // The id is known only after the save. QList's value() gives an empty string when there is no
    // row, so the comparison fails without a crash.
    const QString spId = Rows(QStringLiteral("select SPId from SP where DocId = 118")).value(0).value(0);
    // One CR1 at 25.00 is the whole net; the space inside "Twenty- Five" is part of the expected
    // text.
    EXPECT_EQ(shown, (QStringList{"Sales Invoice Report", "118", spId, "Rupees Twenty- Five"}));
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 77);
}

// Three lines of 100.00 on SALES - OTC, the sales account and SALES - OTC, a discount of 10.00
// typed in the footer: its per cent 3.33, the net 290.00, each line's share posted to its
// account, the last taking what the rounding left.
TEST_F(SalesAcctWindow, APerLineBillPostsEachLineItsShareOfTheNet)
{
    FrmSalPhrmAcct* w = NewBill("FrmSalPhrmAct");
    ASSERT_NE(w, nullptr);
    // The three lines reach 100.00 in different ways: 4 x 25 here, a typed rate of 100 for BD1,
    // and 10 x 10 for P40.
    TypeCell(w, 1, SaField::PrdCode, QStringLiteral("CR1"));
    TypeCell(w, 1, SaField::Qty, QStringLiteral("4"));
    TypeCell(w, 1, SaField::ActCode, QStringLiteral("OTC"));
    TypeCell(w, 2, SaField::PrdCode, QStringLiteral("BD1"));
    TypeCell(w, 2, SaField::Rate, QStringLiteral("100"));
    TypeCell(w, 2, SaField::ActName, QStringLiteral("Sales Account"));
    PickPt1();
    TypeCell(w, 3, SaField::PrdCode, QStringLiteral("P40"));
    TypeCell(w, 3, SaField::Qty, QStringLiteral("10"));
    TypeCell(w, 3, SaField::Rate, QStringLiteral("10"));
    TypeCell(w, 3, SaField::ActCode, QStringLiteral("OTC"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("300.00"));
    // 10 of 300 is 3.333 per cent, shown as 3.33. The typed amount stands and the net is 290.00;
    // working back from 3.33 would give 9.99.
    Footer(w, w->TxtDiscVal, "10", w->TxtSTaxRate);
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("3.33"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("290.00"));
    // 290.00 / 3 rounds to 96.67. Two such shares make 193.34, and the last line takes the
    // remaining 96.66 so that the postings add up to the net.
    EXPECT_EQ(Cell(w, 3, SaField::Share), QStringLiteral("96.66"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Rows(QStringLiteral("select f2.ActId, f2.Amt from File2 f2 join File1 f1 on f1.File1Id = f2.File1Id "
                                  "where f1.DocId = '118' order by f2.File2Id")),
              (QList<QStringList>{{"33", "96.67"}, {"2", "96.67"}, {"33", "96.66"}}));
    // Rate and amount are both stored, since the rounded rate alone would not give back 10.00.
    EXPECT_EQ(Rows(QStringLiteral("select DiscRate, DiscVal from SP where DocId = 118")),
              (QList<QStringList>{{"3.33", "10.00"}}));
    EXPECT_DOUBLE_EQ(Pt1Balance(), 90);
}
