// The sales invoice's header fields, checked as they are left: the next number of a prefix, the
// date kept in the year with the due date following, the party by name or by code on a cash or
// credit bill, the salesman, area, cost centre and godown.

#include "masters/frmActMst.h"
#include "sales_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace saleswin;

namespace saleshdr {

const QString kNoPartyName = QStringLiteral("There is no party with this name.\n Do you want to add new one?");
const QString kNoPartyCode = QStringLiteral("There is no party with this code.");

} // namespace saleshdr

using namespace saleshdr;

// Each test starts on a new, empty wholesale bill, with a few master rows that differ from a valid
// one in just the point under test.
class SalesHeaderFields : public SalesWindow {
protected:
    // The master rows go in before Open, so whatever the window reads while opening finds them.
    // The base SetUp runs first because the rest works on what it prepares.
    void SetUp() override
    {
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'DS01' where ActId = 31"));
        master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'INC1' where ActId = 8"));   // Discount Received
        // RAMESH is in group 23, the one a salesman must belong to. SURESH is complete, with a
        // code of his own, but in group 4, so when he is refused it is for his group and not for a
        // missing row.
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(40, 1, 'RAMESH', 23, 'SM1'), (41, 1, 'SURESH', 4, 'SM2')"));
        master().Execute(QStringLiteral("insert into AreaMst (AreaId, NewId, AreaName) values (1, 1, 'Market Road')"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName) values (2, 1, 'Back Store')"));
        w = Open(kDocWholesale, 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use w without
        // checking it again.
        ASSERT_TRUE(w);
        w->CmdNew->click();
    }
    void TearDown() override
    {
        // The registry is global, so an account master opened by answering Yes to a new party
        // would otherwise outlive its test. This also runs after tests that never opened it.
        shell::FormRegistry::global().Unload(QStringLiteral("frmActMst"));
        SalesWindow::TearDown();
    }

    // Changes the text of the edit line alone, as typing would, and leaves the list's current
    // index where it was. The validators therefore have to work from the text.
    static void Set(QComboBox* list, const QString& text) { list->setEditText(text); }

    FrmSalesPhrmI* w = nullptr;
};

// The next number is one past those stored for the same prefix, document type and year. For "A"
// the rows numbered 1 and 2 count and 9 does not, because its OldId is 2, so 3 follows. "B" exists
// only under document type 210, so on this bill it starts at 1, as do an unused and an empty
// prefix.
TEST_F(SalesHeaderFields, APrefixNumbersItsOwnSeriesInAnyCaseAndWithBlanks)
{
    const char* const rows[] = {
        "(1, 'a', 1, 1, 1, 93)", "(2, ' A ', 2, 1, 1, 93)",   // one series
        "(3, 'B', 5, 1, 1, 210)",                             // another document type
        "(4, 'a', 9, 1, 2, 93)",                              // another year
    };
    for (const char* row : rows)
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId) values ") +
                       QString::fromLatin1(row));
    const struct {
        const char* prefix;
        const char* next;
    } cases[] = {{"A", "3"}, {" a ", "3"}, {"B", "1"}, {"new", "1"}, {"", "1"}};
    for (const auto& c : cases) {
        w->TxtDocPrefix->setText(QString::fromLatin1(c.prefix));
        EXPECT_TRUE(w->TxtDocPrefix_Validate());
        EXPECT_EQ(w->TxtDocNo->text(), QString::fromLatin1(c.next)) << c.prefix;
    }
}

TEST_F(SalesHeaderFields, ADateBeforeTheYearBecomesItsFirstDayAndTheDueDateFollows)
{
    w->TxtDueDays->setText(QStringLiteral("5"));
    // 15 March lies before the year's start on 1 April 2010. Validation moves the date there, and
    // the 5 due days typed earlier then give 6 April.
    w->DTPDate->setDate(QDate(2010, 3, 15));
    boxes.Expect(QStringLiteral("Date is ealier than the selected financial year. 01-04-2010 will be assigned."));
    EXPECT_TRUE(w->DTPDate_Validate());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(w->DTPDate->date(), QDate(2010, 4, 1));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2010, 4, 6));

    // No validation is called from here on: changing the days moves the due date at once, and
    // changing the due date works the days back. 30 March is two days before 1 April, hence -2.
    w->TxtDueDays->setText(QStringLiteral("0"));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2010, 4, 1));
    w->DTPDueDate->setDate(QDate(2010, 3, 30));   // before the bill
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("-2"));
    // The number boxes take digits alone.
    w->TxtDueDays->clear();
    // Real key events are needed, since setText bypasses a line edit's validator. That is also how
    // the window itself can show -2 in a box where the minus key is dropped.
    QTest::keyClicks(w->TxtDueDays, QStringLiteral("1a2-"));
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("12"));
}

TEST_F(SalesHeaderFields, ThePartyByNameIsOneOfTheBillsKindsOrMayBeAdded)
{
    w->optCredit->click();
    EXPECT_GE(w->CmbParty->findText(QStringLiteral("D'Souza Traders")), 0);
    // findText gives -1 for a text that is not listed. On a credit bill the cash account must be
    // missing from the list as well as the stock account.
    EXPECT_LT(w->CmbParty->findText(QStringLiteral("Cash Account")), 0);
    EXPECT_LT(w->CmbParty->findText(QStringLiteral("Closing Stock Value")), 0);

    // Found whatever its case, with its apostrophe.
    Set(w->CmbParty, QStringLiteral(" d'souza traders"));
    EXPECT_TRUE(w->CmbParty_Validate());
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("DS01"));
    // The tag of the code box carries the ActId of the chosen party as text, and is empty when
    // there is none. Name, code and tag have to change together.
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("31"));

    // An income account is no party: No empties the name and the code, and lets the box be
    // left (the clerk is not held in it).
    Set(w->CmbParty, QStringLiteral("Discount Received"));
    // This account exists and even has a code, so the question comes from its kind and not from a
    // failed lookup.
    boxes.Expect(kNoPartyName, ui::vbNo);
    EXPECT_TRUE(w->CmbParty_Validate());
    EXPECT_EQ(w->CmbParty->currentText(), QString());
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbQuestion));
    EXPECT_EQ(w->TxtParty->text(), QString());
    EXPECT_EQ(ui::Tag(w->TxtParty), QString());

    // Yes hands the name, in capitals, to the account master in the debtors' group.
    Set(w->CmbParty, QStringLiteral("Dr. Mehta Clinic"));
    boxes.Expect(kNoPartyName, ui::vbYes);
    // Yes still returns false: the party does not exist until the account master has stored it, so
    // the field is not yet accepted.
    EXPECT_FALSE(w->CmbParty_Validate());
    auto* account = qobject_cast<masters::frmActMst*>(shell::FormRegistry::global().Instance(QStringLiteral("frmActMst")));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->txtActName->text(), QStringLiteral("DR. MEHTA CLINIC"));
    EXPECT_EQ(account->cmbGrp->currentText(), QStringLiteral("Sundry Debtors"));
    // Once the account is there the name is taken, and joins the list.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (42, 1, 'DR. MEHTA CLINIC', 4)"));
    Set(w->CmbParty, QStringLiteral("Dr. Mehta Clinic"));
    EXPECT_TRUE(w->CmbParty_Validate());
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("42"));
    // findText is case-sensitive by default, so this also shows that the entry joins the list in
    // the stored capitals and not as it was typed.
    EXPECT_GE(w->CmbParty->findText(QStringLiteral("DR. MEHTA CLINIC")), 0);
}

TEST_F(SalesHeaderFields, ThePartyByCodeAndTheCashAccountOfACashBill)
{
    w->optCredit->click();
    struct Case {
        const char* code;
        const char* tag;
        // An empty tag marks a code that must be refused. ZZ belongs to no account, inc1 belongs
        // to an income account, and " ds01" must be found despite its blank and small letters.
        const char* name;
    } cases[] = {{"ZZ", "", ""}, {"inc1", "", ""}, {" ds01", "31", "D'Souza Traders"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A leftover name is put in first, so that the check below can tell a name that was
        // cleared or replaced from one that was never touched.
        Set(w->CmbParty, QStringLiteral("something"));
        w->TxtParty->setText(QString::fromLatin1(c.code));
        const bool found = *c.tag != 0;
        if (!found)
            boxes.Expect(kNoPartyCode);
        EXPECT_EQ(w->TxtParty_Validate(), found);
        if (!found) {
            EXPECT_EQ(boxes.Last().title, QString::fromLatin1(ui::kDefaultBoxTitle));
        }
        if (found || QByteArray(c.code) == "inc1") {
            EXPECT_EQ(ui::Tag(w->TxtParty), QString::fromLatin1(c.tag));
            EXPECT_EQ(w->CmbParty->currentText(), QString::fromLatin1(c.name));
        }
    }

    // A cash bill: the code box names the cash account, and leaving it keeps it.
    w->optCash->click();
    // The handler is called directly, so this part does not depend on the window being active.
    w->TxtParty_GotFocus();
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("CASH"));
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Cash Account"));
    EXPECT_TRUE(w->TxtParty_Validate());
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
}

TEST_F(SalesHeaderFields, SalesmanAreaCostCentreAndGodownAreFoundInTheirMasters)
{
    struct Case {
        const char* what;
        // Each entry fills its own field and returns what the validator says, so one loop can
        // check five different fields.
        std::function<bool()> validate;
        const char* box;
        QString title;
    };
    const QString message = QStringLiteral("Message");
    const QString validation = QStringLiteral("Validation Message");
    // The first two entries both aim at SURESH, by name and by his code SM2: he is in the account
    // master, but outside group 23. The other three name rows that do not exist. The box title
    // differs too: salesman and area use one, cost centre and godown the other.
    const Case refused[] = {
        {"a salesman outside group 23", [&] { Set(w->CboSalName, QStringLiteral("suresh")); return w->CboSalName_Validate(); },
         "Sales Man Name not found in the master.", message},
        {"an unknown salesman code", [&] { w->TxtSalCode->setText(QStringLiteral("SM2")); return w->TxtSalCode_Validate(); },
         "Sales Man Code not found in the master.", message},
        {"an unknown area", [&] { Set(w->CboArea, QStringLiteral("Station Road")); return w->CboArea_Validate(); },
         "Area Name not found in the master.", message},
        {"an unknown cost centre", [&] { Set(w->CboCost, QStringLiteral("Branch")); return w->CboCost_Validate(); },
         "Cost Name not found in the master.", validation},
        {"an unknown godown", [&] { Set(w->CboGdn, QStringLiteral("Cellar")); return w->CboGdn_Validate(); },
         "Godown Name not found in the master.", validation},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        boxes.Expect(QString::fromLatin1(c.box));
        EXPECT_FALSE(c.validate());
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(boxes.Last().icon, int(ui::vbInformation));
    }

    Set(w->CboSalName, QStringLiteral(" ramesh"));
    EXPECT_TRUE(w->CboSalName_Validate());
    EXPECT_EQ(w->TxtSalCode->text(), QStringLiteral("SM1"));
    EXPECT_EQ(ui::Tag(w->TxtSalCode), QStringLiteral("40"));
    // An empty salesman name is accepted and sets the tag to "0", unlike the party, whose tag
    // becomes empty.
    Set(w->CboSalName, QString());
    EXPECT_TRUE(w->CboSalName_Validate());
    EXPECT_EQ(ui::Tag(w->TxtSalCode), QStringLiteral("0"));
    // The lookup also works from the code to the name. The name was emptied just above, so RAMESH
    // can only come from this validation.
    w->TxtSalCode->setText(QStringLiteral("sm1"));
    EXPECT_TRUE(w->TxtSalCode_Validate());
    EXPECT_EQ(w->CboSalName->currentText(), QStringLiteral("RAMESH"));
    EXPECT_EQ(ui::Tag(w->TxtSalCode), QStringLiteral("40"));
    Set(w->CboArea, QStringLiteral("market road"));
    EXPECT_TRUE(w->CboArea_Validate());
    EXPECT_EQ(ui::Tag(w->CboArea), QStringLiteral("1"));
    Set(w->CboCost, QStringLiteral("MAIN COST CENTRE"));
    EXPECT_TRUE(w->CboCost_Validate());
    EXPECT_EQ(ui::Tag(w->CboCost), QStringLiteral("1"));
}

TEST_F(SalesHeaderFields, ChangingTheGodownOfABillWithLinesAsksAndYesEmptiesTheBill)
{
    // Without lines the godown changes without a word.
    Set(w->CboGdn, QStringLiteral("back store"));
    EXPECT_TRUE(w->CboGdn_Validate());
    Set(w->CboGdn, QStringLiteral("Main Godown"));
    EXPECT_TRUE(w->CboGdn_Validate());

    PutLines(w, {Cotton(3, 100)});
    const QString question = QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
    // Picking from the list already shows the new godown before validation runs, so answering No
    // has to put back the old text as well as keep the old tag.
    w->CboGdn->setCurrentIndex(w->CboGdn->findText(QStringLiteral("Back Store")));
    boxes.Expect(question, ui::vbNo);
    EXPECT_FALSE(w->CboGdn_Validate());
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Main Godown"));
    EXPECT_EQ(ui::Tag(w->CboGdn), QStringLiteral("1"));

    w->CboGdn->setCurrentIndex(w->CboGdn->findText(QStringLiteral("Back Store")));
    boxes.Expect(question, ui::vbYes);
    EXPECT_TRUE(w->CboGdn_Validate());
    EXPECT_TRUE(w->Bill().lines.empty());
    // Two rows are the heading and the one empty row for the next entry, which is how a grid
    // without lines looks.
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("0.00"));
    // The tag moves to the new godown's GdnId only once the question is answered Yes.
    EXPECT_EQ(ui::Tag(w->CboGdn), QStringLiteral("2"));
}

TEST_F(SalesHeaderFields, LeavingAFieldChecksIt)
{
    w->show();
    w->activateWindow();
    // Focus events reach the fields only in an active window, and this test relies on them instead
    // of calling the validators itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->optCredit->click();
    w->TxtParty->setFocus();
    w->TxtParty->setText(QStringLiteral("ZZ"));
    // The expected box must be set before the focus moves, because leaving the field is what runs
    // the check.
    boxes.Expect(kNoPartyCode);
    w->CmbParty->setFocus();
    // Lets any queued focus change finish before the focus is read. The refused code must bring
    // the focus back to its own box.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->TxtParty);
    w->TxtParty->setText(QStringLiteral("DS01"));
    w->CmbParty->setFocus();
    // With a known code the same move fills in the name, so leaving the field does the lookup as
    // well as the refusal.
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
}
