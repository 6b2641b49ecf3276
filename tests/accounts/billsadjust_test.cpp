// The bills adjustment form, opened from its menu item and driven through its controls: the
// party boxes, the lists of a party, settling a chosen item with typed amounts, removing
// settlements, and what the year file holds afterwards.

#include "accounts/RegisterForms.h"
#include "accounts/billwise/FrmBilAdjAct.h"
#include "billwise_fixture.h"
#include "lib/KeyConventions.h"
#include "support/Keyboard.h"
#include "support/MenuWindow.h"
#include "support/Windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace billsadjust_test {

using billwise::FrmBilAdjAct;
using billwise::kCredit;
using billwise::kDebit;

// Drives the bills adjustment form the way a user does and compares the lists on screen with the
// rows in the year file. A test first lays items into AgA1, then opens the form from the menu
// window and takes a party, which is when the lists are read, so items added later would not show.
// Ticks, typed amounts and button clicks follow, and items() and adjustments() read back AgA1 and
// AgA2. A message box has to be announced through boxes before the action that raises it. The menu
// window and the second connection belong to the fixture and are released before the company year
// is.
class BillsAdjustTest : public billwise_test::BillWiseTest {
protected:
    void SetUp() override
    {
        BillWiseTest::SetUp();
        accounts::RegisterForms(menus->forms);
    }
    void TearDown() override
    {
        // The window goes first and the second connection next, while the year set up by the base
        // class is still there for them.
        menus.reset();
        other_.Close();
        BillWiseTest::TearDown();
    }

    FrmBilAdjAct& open()
    {
        menus->window.show();
        menus->window.activateWindow();
        // Qt delivers keyboard focus to the active window, so the tests that type would lose their
        // keys without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menus->window));
        menus->Choose(QStringLiteral("mnuBillsAdjust1"));
        // The cast gives null when the registered instance is missing or is of another class, so a
        // wrong registration shows up here and not in a later check.
        auto* form = qobject_cast<FrmBilAdjAct*>(menus->forms.Instance(QStringLiteral("FrmBilAdjAct")));
        EXPECT_NE(form, nullptr);
        form->activateWindow();
        return *form;
    }

    // Opens the form on the debtor, chosen by its code.
    FrmBilAdjAct& openOnDebtor()
    {
        FrmBilAdjAct& w = open();
        // Setting the text does not run the validation that leaving the box would, so the handler
        // is called directly. The small letters are deliberate: the stored code is DS01, and the
        // lookup has to ignore case.
        w.TxtParty->setText(QStringLiteral("ds01"));
        EXPECT_TRUE(w.TxtParty_Validate());
        return w;
    }

    // A list's lines as "SrNo Date DocNo Type Amount/OriAmt".
    static QStringList lines(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // Column 5 is left out. Column 4 is the amount that can be typed over and column 6 the
            // original one, so a line reading 800.00/1000.00 tells the two apart.
            out << QStringLiteral("%1 %2 %3 %4 %5/%6")
                       .arg(item->text(0), item->text(1), item->text(2), item->text(3), item->text(4), item->text(6));
        }
        return out;
    }

    // Ticks a line through the item itself, which makes the list emit its change signal, so the
    // form reacts as it would to a click. It works on a disabled list too, so tests check the
    // enabled state separately.
    static void check(QTreeWidget* list, int index)
    {
        list->topLevelItem(index)->setCheckState(0, Qt::Checked);
    }

    // Types an amount over a checked item of a list and presses Enter.
    static void typeAmount(QTreeWidget* list, int index, const QString& text)
    {
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(index));
        // The first character goes to the list, which has to open its editor on it; the others go
        // to the editor. For 450 the list gets 4 and the editor 50, and for 0 nothing is left to
        // type in the editor.
        QTest::keyClicks(list, text.left(1));
        QLineEdit* editor = nullptr;
        // An editor may exist but be hidden, so the search takes a visible one and does not settle
        // for the first line edit found.
        for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // A second connection to the same year file, opened at the first call, which plays the part of
    // another computer writing while the form is open.
    db::Connection& other()
    {
        if (!other_.IsOpen())
            other_.Open(path(yearFile));
        return other_;
    }

    // The debit item of 1000.00 and the credits of 300.00 and 500.00 of the debtor.
    void addDebitAndTwoCredits(double debit = 1000)
    {
        // On an empty AgA1 the three items get the ids 1, 2 and 3 in this order. The test that
        // inserts an adjustment by hand relies on 2 being the receipt R1.
        addItem(93, QStringLiteral("B"), 1, QDate(2010, 5, 1), kDebit, debit);
        addItem(15, QStringLiteral("R"), 1, QDate(2010, 5, 2), kCredit, 300);
        addItem(15, QStringLiteral("R"), 2, QDate(2010, 5, 3), kCredit, 500);
    }

    // Held by pointer so that TearDown can destroy the window before the base class finishes,
    // which a plain member would outlive.
    std::unique_ptr<testsupport::MenuWindow> menus = std::make_unique<testsupport::MenuWindow>();
    db::Connection other_;
};

// Follows one settlement from choice to removal: 300.00 and 500.00 are set against 1000.00, which
// leaves 200.00 open, and the removal has to bring back the credits as they were.
TEST_F(BillsAdjustTest, ADebitItemSettledByTwoCreditsAndTheSettlementRemoved)
{
    addDebitAndTwoCredits();
    FrmBilAdjAct& w = openOnDebtor();
    EXPECT_EQ(w.Caption(), QStringLiteral("Bill Wise Account Adjustment"));
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("D'SOUZA TRADERS"));
    EXPECT_EQ(lines(w.LUnAdDr), QStringList{"1 01-05-2010 B1 SALE 1000.00/1000.00"});
    EXPECT_EQ(lines(w.LUnAdCr), (QStringList{"1 02-05-2010 R1 RCPT 300.00/300.00", "2 03-05-2010 R2 RCPT 500.00/500.00"}));
    EXPECT_EQ(w.lblTotDr->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(w.lblTotCr->text(), QStringLiteral("800.00"));
    // Nothing is settled and nothing is ticked yet, so there is nothing to remove and nothing to
    // adjust.
    EXPECT_FALSE(w.LToAd->isEnabled());
    EXPECT_FALSE(w.CmdAdjust->isEnabled());

    // The first tick decides which side is being settled. Its own list is locked, so a second
    // debit cannot join it, and the opposite list opens for the items that pay it.
    check(w.LUnAdDr, 0);
    EXPECT_FALSE(w.LUnAdDr->isEnabled());
    EXPECT_TRUE(w.LUnAdCr->isEnabled());
    EXPECT_TRUE(w.CmdAdjust->isEnabled());
    check(w.LUnAdCr, 0);
    check(w.LUnAdCr, 1);
    testsupport::ExpectPictureShows(&w, QStringLiteral("FrmBilAdjAct"),
                                    {w.TxtParty, w.CboParty, w.LUnAdDr, w.LUnAdCr, w.LToAd, w.LAdj, w.lblTotDr,
                                     w.lblTotCr, w.CmdAdjust, w.CmdRemove, w.CmdClose});
    w.CmdAdjust->click();

    // The adjusting receipt stands on the left and the item it settles on the right. The first
    // amount is that of the settled item, 1000.00, and the second the part taken, 300.00 or
    // 500.00.
    EXPECT_EQ(adjustments(), (QStringList{"15 R1 2 -> 93 B1: 1000.00 300.00", "15 R2 2 -> 93 B1: 1000.00 500.00"}));
    // The receipts were used up, so their rows leave AgA1. The settled bill keeps its full 1000.00
    // there, and what is open is worked out by taking off its adjustments: 1000 - 300 - 500 = 200.
    EXPECT_EQ(items(), QStringList{"93 B1 1 1000.00"});
    EXPECT_EQ(lines(w.LUnAdDr), QStringList{"1 01-05-2010 B1 SALE 200.00/200.00"});
    EXPECT_EQ(lines(w.LUnAdCr), QStringList());
    // The settled list shows the sum adjusted so far against the full amount of the bill, whereas
    // the open list above shows the remaining 200.00 in both places.
    EXPECT_EQ(lines(w.LToAd), QStringList{"1 01-05-2010 B1 SALE 800.00/1000.00"});
    EXPECT_EQ(w.lblTotDr->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w.lblTotCr->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.LUnAdDr->isEnabled());

    // Making a settled line current is what fills the detail list with its adjustments.
    w.LToAd->setCurrentItem(w.LToAd->topLevelItem(0));
    EXPECT_EQ(lines(w.LAdj), (QStringList{"1 02-05-2010 R1 RCPT 300.00/300.00", "2 03-05-2010 R2 RCPT 500.00/500.00"}));
    EXPECT_TRUE(w.LAdj->isEnabled());
    // A tick on the settled line itself, not on a detail line, asks for the removal of its whole
    // settlement, so both receipts come back at once.
    check(w.LToAd, 0);
    ASSERT_TRUE(w.CmdRemove->isEnabled());
    w.CmdRemove->click();

    EXPECT_EQ(adjustments(), QStringList());
    EXPECT_EQ(items(), (QStringList{"93 B1 1 1000.00", "15 R1 2 300.00", "15 R2 2 500.00"}));
    // Rows that the form puts back carry eight blanks in AgA1Ext and no due date, while addItem
    // writes an empty text and a date. The count of 2 therefore shows that both receipts were
    // written anew and the bill was left alone.
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select count(*) from AgA1 where AgA1Ext = '        ' and DueDate is null")).toInt(), 2);
    EXPECT_EQ(lines(w.LUnAdCr), (QStringList{"1 02-05-2010 R1 RCPT 300.00/300.00", "2 03-05-2010 R2 RCPT 500.00/500.00"}));
    EXPECT_EQ(lines(w.LToAd), QStringList());
}

// A code typed into the party box, then Tab or Return: the name list, which the focus reaches
// with its list closed, shows the party of the code, so Return there keeps that party (not the party
// shown before, nor the list's first); its items are listed and a settlement is stored under it.
// A name typed with its apostrophe finds the party too.
TEST_F(BillsAdjustTest, ThePartyTypedByCodeIsThePartyTaken)
{
    addDebitAndTwoCredits();
    addItem(93, QStringLiteral("A"), 9, QDate(2010, 5, 1), kDebit, 700, billwise_test::kCreditor);
    // The conventions are installed on the application and not on the form, so they are taken off
    // again at the end, or later tests in the same program would run with them.
    lib::InstallKeyConventions(*qApp);
    FrmBilAdjAct& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menus->window));
    const auto type = [&](const QString& code, Qt::Key leave) {
        // Focus arrives as if by Tab and the box is emptied first, so the typed code replaces the
        // former one. The pending events are then handled, which lets the leaving of the box take
        // effect before any check.
        w.TxtParty->setFocus(Qt::TabFocusReason);
        w.TxtParty->clear();
        QTest::keyClicks(w.TxtParty, code);
        QTest::keyClick(w.TxtParty, leave);
        QCoreApplication::processEvents();
    };
    // Return in the name list keeps the party it shows.
    const auto pickInDroppedList = [&] {
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list does not drop by itself";
        QTest::keyClick(w.CboParty, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };

    // The creditor is taken first so that the debtor's turn has a wrong party to fall back on: a
    // list that did not follow the code would still show ALPHA AGENCIES.
    type(QStringLiteral("aa01"), Qt::Key_Return);
    pickInDroppedList();
    EXPECT_EQ(w.PartyId(), billwise_test::kCreditor);
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("ALPHA AGENCIES"));
    EXPECT_EQ(lines(w.LUnAdDr), QStringList{"1 01-05-2010 A9 SALE 700.00/700.00"});

    type(QStringLiteral("DS01"), Qt::Key_Tab);
    // Checked before Return is pressed: the name has to follow the code as soon as the box is
    // left.
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("D'SOUZA TRADERS"));
    pickInDroppedList();
    EXPECT_EQ(w.PartyId(), billwise_test::kDebtor);
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("D'SOUZA TRADERS"));
    EXPECT_EQ(lines(w.LUnAdDr), QStringList{"1 01-05-2010 B1 SALE 1000.00/1000.00"});

    check(w.LUnAdDr, 0);
    check(w.LUnAdCr, 0);
    w.CmdAdjust->click();
    EXPECT_EQ(adjustments(), QStringList{"15 R1 2 -> 93 B1: 1000.00 300.00"});
    // Joining the distinct parties makes a stray one visible: rows under both parties would give a
    // text such as 31,32, which does not convert to 31.
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select group_concat(distinct ActId) from AgA2")).toInt(), billwise_test::kDebtor);

    // The name typed into the list, apostrophe and all.
    type(QStringLiteral("aa01"), Qt::Key_Tab);
    pickInDroppedList();
    ASSERT_EQ(w.PartyId(), billwise_test::kCreditor);
    w.CboParty->setFocus(Qt::MouseFocusReason);
    // The old name is selected so that the typing replaces it and is not added to it.
    w.CboParty->lineEdit()->selectAll();
    QTest::keyClicks(w.CboParty->lineEdit(), QStringLiteral("d'souza traders"));
    // Compared in capitals because the box may still hold the letters as they were typed at this
    // point.
    EXPECT_EQ(w.CboParty->currentText().toUpper(), QStringLiteral("D'SOUZA TRADERS"));
    testsupport::Press(Qt::Key_Tab);   // to the list that follows the typing, as a typist's key goes
    testsupport::Settle();
    EXPECT_EQ(w.PartyId(), billwise_test::kDebtor);
    EXPECT_EQ(w.TxtParty->text(), QStringLiteral("DS01"));
    lib::RemoveKeyConventions(*qApp);
}

// The bill is 700.00 and the ticked receipts come to 800.00, so the settlement is refused until
// one receipt is lowered far enough.
TEST_F(BillsAdjustTest, TypedAmountsAreCheckedAndALoweredAmountLeavesTheRestOpen)
{
    addDebitAndTwoCredits(700);
    FrmBilAdjAct& w = openOnDebtor();
    check(w.LUnAdDr, 0);
    check(w.LUnAdCr, 0);
    check(w.LUnAdCr, 1);

    boxes.Expect(QStringLiteral("Total of Cr amount is more than Adjusted Dr Amount."));
    w.CmdAdjust->click();
    EXPECT_EQ(adjustments(), QStringList());

    // With 300.00 ticked beside it, each amount typed over the 500.00 breaks a different rule: 0
    // is empty, 600 exceeds the 500 of the item, and 450 makes 750 against a bill of 700.
    struct Typed {
        const char* text;
        const char* box;
    } refused[] = {
        {"0", "Amount can not be zero."},
        {"600", "Amount can not be more than original amount."},
        {"450", "Total Amount can not be more than selected Adjusted Dr amount."},
    };
    for (const Typed& t : refused) {
        SCOPED_TRACE(t.text);
        boxes.Expect(QString::fromLatin1(t.box));
        typeAmount(w.LUnAdCr, 1, QString::fromLatin1(t.text));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        // A refused amount keeps the editor open for correction. Escape then drops it and brings
        // back 500.00, so the next round starts from the same state.
        EXPECT_TRUE(w.txtGrid->isVisible());
        QTest::keyClick(w.txtGrid, Qt::Key_Escape);
        EXPECT_EQ(w.LUnAdCr->topLevelItem(1)->text(4), QStringLiteral("500.00"));
    }
    // 400 is exactly the limit, since 300 + 400 = 700, and a total equal to the bill is accepted.
    typeAmount(w.LUnAdCr, 1, QStringLiteral("400"));
    EXPECT_FALSE(w.txtGrid->isVisible());
    EXPECT_EQ(w.LUnAdCr->topLevelItem(1)->text(4), QStringLiteral("400.00"));
    EXPECT_EQ(w.lblTotCr->text(), QStringLiteral("800.00"));   // a credit amount leaves the total

    w.CmdAdjust->click();
    EXPECT_EQ(adjustments(), (QStringList{"15 R1 2 -> 93 B1: 700.00 300.00", "15 R2 2 -> 93 B1: 700.00 400.00"}));
    // The receipt used in part stays in AgA1 with its amount lowered from 500.00 to 100.00, and
    // the one used up is gone. The bill keeps its row although nothing of it is open, so the open
    // list below leaves it out.
    EXPECT_EQ(items(), (QStringList{"93 B1 1 700.00", "15 R2 2 100.00"}));
    EXPECT_EQ(lines(w.LUnAdDr), QStringList());
    EXPECT_EQ(lines(w.LUnAdCr), QStringList{"1 03-05-2010 R2 RCPT 100.00/100.00"});
    EXPECT_EQ(lines(w.LToAd), QStringList{"1 01-05-2010 B1 SALE 700.00/700.00"});
}

// Runs the settlement the other way round, in two steps: a credit of 1000.00 takes 100.00 and then
// the remaining 200.00 of one and the same debit.
TEST_F(BillsAdjustTest, ACreditItemSettledByDebitsAndTheSameDocumentAddingToItsAdjustment)
{
    addItem(66, QStringLiteral("C"), 1, QDate(2010, 5, 1), kCredit, 1000);
    addItem(93, QStringLiteral("B"), 1, QDate(2010, 5, 2), kDebit, 300);
    FrmBilAdjAct& w = openOnDebtor();
    check(w.LUnAdCr, 0);
    EXPECT_TRUE(w.LUnAdDr->isEnabled());
    check(w.LUnAdDr, 0);
    typeAmount(w.LUnAdDr, 0, QStringLiteral("100"));
    EXPECT_EQ(w.lblTotDr->text(), QStringLiteral("100.00"));   // a debit amount recomputes the totals
    w.CmdAdjust->click();
    EXPECT_EQ(adjustments(), QStringList{"93 B1 1 -> 66 C1: 1000.00 100.00"});
    EXPECT_EQ(items(), (QStringList{"66 C1 2 1000.00", "93 B1 1 200.00"}));

    // The lists were read again after the first settlement, so the ticks have to be set anew. The
    // debit now offers its remaining 200.00.
    check(w.LUnAdCr, 0);
    check(w.LUnAdDr, 0);
    w.CmdAdjust->click();
    // The second part is added to the adjustment already stored for this pair, 100 + 200 = 300,
    // and does not make a second row.
    EXPECT_EQ(adjustments(), QStringList{"93 B1 1 -> 66 C1: 1000.00 300.00"});
    EXPECT_EQ(items(), QStringList{"66 C1 2 1000.00"});
    EXPECT_EQ(lines(w.LUnAdCr), QStringList{"1 01-05-2010 C1 CRNT 700.00/700.00"});
}

TEST_F(BillsAdjustTest, SingleAdjustmentsAreRemovedFromTheDetail)
{
    addDebitAndTwoCredits();
    FrmBilAdjAct& w = openOnDebtor();
    check(w.LUnAdDr, 0);
    check(w.LUnAdCr, 0);
    check(w.LUnAdCr, 1);
    w.CmdAdjust->click();
    // The detail list is empty until a settled line is current, so this has to come before the
    // tick on its second line.
    w.LToAd->setCurrentItem(w.LToAd->topLevelItem(0));
    check(w.LAdj, 1);
    EXPECT_TRUE(w.CmdRemove->isEnabled());
    // A tick in the detail locks the other lists and marks the settled line it belongs to,
    // although that line was not ticked by hand.
    EXPECT_FALSE(w.LToAd->isEnabled());
    EXPECT_FALSE(w.LUnAdDr->isEnabled());
    EXPECT_EQ(w.LToAd->topLevelItem(0)->checkState(0), Qt::Checked);
    w.CmdRemove->click();
    // R2 alone is taken out: the adjustment of R1 stays, the settled sum falls from 800.00 to
    // 300.00, and R2 is open again at 500.00.
    EXPECT_EQ(adjustments(), QStringList{"15 R1 2 -> 93 B1: 1000.00 300.00"});
    EXPECT_EQ(lines(w.LToAd), QStringList{"1 01-05-2010 B1 SALE 300.00/1000.00"});
    EXPECT_EQ(lines(w.LUnAdCr), QStringList{"1 03-05-2010 R2 RCPT 500.00/500.00"});
}

TEST_F(BillsAdjustTest, APartyWithOnlyDebitItemsHasNothingToSettleWith)
{
    addItem(93, QStringLiteral("B"), 1, QDate(2010, 5, 1), kDebit, 1000);
    FrmBilAdjAct& w = openOnDebtor();
    EXPECT_FALSE(w.LUnAdCr->isEnabled());
    check(w.LUnAdDr, 0);
    // The credit list opens although it has no lines, so the button can be pressed with nothing
    // chosen against the bill, and the message has to catch that.
    EXPECT_TRUE(w.LUnAdCr->isEnabled());
    boxes.Expect(QStringLiteral("You have not selected any record for adjustment."));
    w.CmdAdjust->click();
    EXPECT_EQ(adjustments(), QStringList());
}

TEST_F(BillsAdjustTest, ThePartyIsFoundByCodeOrNameAmongTheAccountsThatKeepBills)
{
    // Account 1 gets a code so that csh below does exist in the master: it is refused because the
    // account keeps no bills, not because the code is unknown.
    master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'CSH' where ActId = 1"));
    FrmBilAdjAct& w = open();
    EXPECT_GE(w.CboParty->findText(QStringLiteral("D'SOUZA TRADERS")), 0);
    EXPECT_GE(w.CboParty->findText(QStringLiteral("ALPHA AGENCIES")), 0);
    for (const char* none : {"Cash Account", "Sales Account", "Card Account", "Discount Allowed", "Discount Received"})
        EXPECT_LT(w.CboParty->findText(QString::fromLatin1(none)), 0) << none;

    // The code that is found comes last, because the checks after the loop look at the party it
    // leaves behind. Its blanks have to be trimmed and its case ignored.
    struct Code {
        const char* text;
        bool found;
    } codes[] = {{"ZZ", false}, {"csh", false}, {" aa01 ", true}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.text);
        w.TxtParty->setText(QString::fromLatin1(c.text));
        if (!c.found)
            boxes.Expect(QStringLiteral("There is no party with this code."));
        EXPECT_EQ(w.TxtParty_Validate(), c.found);
        if (!c.found) {
            EXPECT_EQ(boxes.Last().icon, 0);
            EXPECT_EQ(boxes.Last().title, QString::fromLatin1(ui::kDefaultBoxTitle));
        }
    }
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("ALPHA AGENCIES"));
    EXPECT_EQ(w.PartyId(), billwise_test::kCreditor);

    // A name pasted with its apostrophe is found: it travels bound.
    w.CboParty->setEditText(QStringLiteral(" d'souza traders"));
    EXPECT_TRUE(w.CboParty_Validate());
    EXPECT_EQ(w.TxtParty->text(), QStringLiteral("DS01"));
    EXPECT_EQ(w.PartyId(), billwise_test::kDebtor);

    // This account exists too but is not offered as a party. The refusal also clears the code and
    // sets the party to 0, so the former party does not stay in force behind a wrong name.
    w.CboParty->setEditText(QStringLiteral("Sales Account"));
    boxes.Expect(QStringLiteral("There is no party with this name."));
    EXPECT_FALSE(w.CboParty_Validate());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(w.TxtParty->text(), QString());
    EXPECT_EQ(w.PartyId(), 0);
}

TEST_F(BillsAdjustTest, AFailedOrOutdatedSettlementStoresNothingAndTheListsShowTheFiles)
{
    addDebitAndTwoCredits();
    FrmBilAdjAct& w = openOnDebtor();

    // Another computer settles 100 of the first credit after the lists were read.
    check(w.LUnAdDr, 0);
    check(w.LUnAdCr, 0);
    // Item 2 is R1, so 200.00 of its 300.00 is left in the file while the form still shows 300.00.
    // The settlement has to compare with the file and not with its list.
    other().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                   "ActId, ActEffect, DocAmt, AdjAmt) values (9, 2, 1, 1, 1, 93, 'X', 9, 31, '1', 100, 100)"));
    boxes.Expect(QStringLiteral("Amount can not be more than original amount."));
    w.CmdAdjust->click();
    // The one adjustment is the row inserted above. The lists are then read again, which brings R1
    // down to 200.00 and clears the ticks, so the button is off.
    EXPECT_EQ(adjustments().size(), 1);
    EXPECT_EQ(lines(w.LUnAdCr), (QStringList{"1 02-05-2010 R1 RCPT 200.00/200.00", "2 03-05-2010 R2 RCPT 500.00/500.00"}));
    EXPECT_FALSE(w.CmdAdjust->isEnabled());

    // A statement that fails rolls the settlement back.
    year().Execute(QStringLiteral("create trigger fail_update before update on AgA1 begin select raise(abort, 'injected'); end"));
    // An item used in part is updated and one used up is deleted, so both ways are blocked. Here
    // R2 is taken whole.
    year().Execute(QStringLiteral("create trigger fail_delete before delete on AgA1 begin select raise(abort, 'injected'); end"));
    check(w.LUnAdDr, 0);
    check(w.LUnAdCr, 1);
    boxes.AnswerDefault();
    w.CmdAdjust->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Help message - Save bill after some time"));
    EXPECT_EQ(adjustments().size(), 1);
    // The amounts are as before, and R1 still reads 300.00 because an adjustment made against an
    // item does not change the amount in its own row.
    EXPECT_EQ(items(), (QStringList{"93 B1 1 1000.00", "15 R1 2 300.00", "15 R2 2 500.00"}));
    EXPECT_FALSE(App::state().cnYear.InTransaction());
    EXPECT_EQ(lines(w.LUnAdCr).size(), 2);
}

TEST_F(BillsAdjustTest, AnItemAdjustedBeyondItsAmountIsReportedAndNotListed)
{
    // The first item gets id 1, which the adjustment below refers to. It takes 150 from 100,
    // leaving -50, and the box is announced before the form opens because taking the party reads
    // the items.
    addItem(93, QStringLiteral("B"), 4, QDate(2010, 5, 1), kDebit, 100);
    year().Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                  "ActId, ActEffect, DocAmt, AdjAmt) values (1, 1, 1, 1, 1, 15, 'R', 9, 31, '2', 150, 150)"));
    boxes.Expect(QStringLiteral("Negative differnce found for B4"));
    FrmBilAdjAct& w = openOnDebtor();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(lines(w.LUnAdDr), QStringList());
    EXPECT_EQ(lines(w.LToAd), QStringList());
}

} // namespace billsadjust_test
