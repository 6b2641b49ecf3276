// The account window through its real controls.
#include "actmst_fixture.h"
#include "masters/frmActMst.h"
#include "support/Windows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using masters::frmActMst;
using masters::frmSrchAct;

namespace {

// Works the account window as a user would, with clicks and typed keys, and then reads the tables
// to see what was stored. The boxes member records the message boxes and answers them, so an
// answer has to be set before the click that opens the box. A test that expects no message checks
// that the record is empty. Tests that edit or delete call passGate first, because the window asks
// for the edit and delete password before it looks at the account.
class AccountWindowTest : public MasterWindowTest<frmActMst, frmSrchAct> {
protected:
    // Picks a group the way a user does from the open list. A failed assertion here leaves just
    // this helper, so the test itself runs on.
    void chooseGroup(const char* name)
    {
        const int i = form->cmbGrp->findText(QString::fromLatin1(name));
        ASSERT_GE(i, 0) << name;
        form->cmbGrp->setCurrentIndex(i);
        // Setting the index from code does not send this signal in Qt, so it is sent by hand to
        // reach whatever the window does on a pick.
        emit form->cmbGrp->activated(i);
    }
    // Sets the entry without the activated signal, which is enough for the two type lists because
    // their current entry is read on saving.
    void choose(QComboBox* combo, const char* text)
    {
        const int i = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
    }
    QLineEdit* box(const char* name) { return form->DetailBox(QString::fromLatin1(name)); }
    QString det(int id, const char* column)
    {
        return scalar(master(), QStringLiteral("select %1 from ActDet where ActId = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
};

} // namespace

// Before New or a search the window shows its lists but accepts no input: the name, the kind and
// the detail frame are disabled and no group is chosen.
TEST_F(AccountWindowTest, LoadsInViewModeWithItsListsAndBoxes)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Account Master"));
    // Going by the states the tests expect, the flags stand for New, Edit, Delete, Search, Save
    // and Cancel, in that order.
    expectButtons({true, false, false, true, false, false});
    EXPECT_FALSE(form->FrameActMst->isEnabled());
    EXPECT_FALSE(form->CboMType->isEnabled());
    EXPECT_FALSE(form->txtActName->isEnabled());
    EXPECT_EQ(form->cmbGrp->count(), 30);
    EXPECT_EQ(form->cmbGrp->itemText(0), QStringLiteral("Bank Accounts"));
    EXPECT_EQ(form->cmbGrp->currentIndex(), -1);
    const QStringList kinds{QStringLiteral("None"), QStringLiteral("Manufacturer"), QStringLiteral("Importer"),
                            QStringLiteral("Supplier")};
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(form->CboMType->itemText(i), kinds[i]);
    // The number behind the entry is what gets stored, not its position. "None" is 4 and not 0,
    // since 0 means that nothing was chosen and is refused on saving.
    EXPECT_EQ(form->CboMType->itemData(0).toInt(), 4);
    EXPECT_EQ(form->cboActType->itemText(2), QStringLiteral("Retail Shop"));
    EXPECT_EQ(form->cboActType->itemData(2).toInt(), 3);
    EXPECT_EQ(form->txtActName->maxLength(), 50);
    EXPECT_EQ(form->txtActCode->maxLength(), 15);
    // Longer than the 20 places of an ECC number, because the licence number follows in the same
    // box.
    EXPECT_EQ(form->TxtEccNo->maxLength(), 50);
    // The lookup goes by object name and is exact about case. The store's refusals name their
    // focus control the same way, so renaming one of these also breaks that link.
    for (const char* name : {"lblId", "txtActName", "txtActCode", "cmbGrp", "FrameActMst", "cboActType", "CboMType",
                             "TxtAdd1", "TxtAdd2", "TxtAdd3", "TxtCity", "TxtPin", "TxtState", "TxtCountry", "TxtPhoneR",
                             "TxtPhoneO", "TxtMobile", "TxtEmail", "TxtMURL", "TxtCSTNo", "TxtBSTNo", "TxtExRegNo",
                             "TxtEccNo", "TxtExRng", "TxtExDiv", "TxtExCom", "cmdNew", "cmdEdit", "cmdDel", "cmdSearch",
                             "cmdSave", "cmdCancel", "cmdClose"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// New opens the boxes with the first entry of both type lists already chosen, so the user can save
// without touching them. The name is raised while typing, but the city keeps the case it was typed
// in.
TEST_F(AccountWindowTest, TypingCapitalisesTheNameAndKeepsApostrophes)
{
    form->cmdNew->click();
    expectButtons({false, false, false, false, true, true});
    EXPECT_TRUE(form->FrameActMst->isEnabled());
    EXPECT_TRUE(form->CboMType->isEnabled());
    EXPECT_EQ(form->CboMType->currentText(), QStringLiteral("None"));
    EXPECT_EQ(form->cboActType->currentText(), QStringLiteral("Super Stockist"));
    QTest::keyClicks(form->txtActName, QStringLiteral("d'souza medicals"));
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("D'SOUZA MEDICALS"));
    QTest::keyClicks(form->txtActCode, QStringLiteral("DM1"));
    chooseGroup("Sundry Debtors");
    QTest::keyClicks(box("TxtCity"), QStringLiteral("O'Pune"));
    EXPECT_EQ(box("TxtCity")->text(), QStringLiteral("O'Pune"));
    // The party kind is chosen from its list only.
    choose(form->CboMType, "Importer");
    // A read-only Qt list normally jumps to an entry that begins with the typed letter, and m and
    // s begin Manufacturer and Supplier. Here the keys must leave the choice alone.
    QTest::keyClicks(form->CboMType, QStringLiteral("ms"));
    EXPECT_EQ(form->CboMType->currentText(), QStringLiteral("Importer"));

    // Stored as typed: every value is bound, so the apostrophe is part of the name.
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(),
              QStringLiteral("D'SOUZA MEDICALS"));
    EXPECT_EQ(det(31, "MCity"), QStringLiteral("O'Pune"));
}

// Every letter raises as it is typed or pasted, not only a to z, and what the box shows is
// what is stored.
TEST_F(AccountWindowTest, TheNameBoxRaisesEveryLetterAsTheStoreDoes)
{
    // QTest::keyClicks turns characters into Latin-1, which would lose the Cyrillic ones. Sending
    // the character as the event's text reaches the box whole, and the key code plays no part in
    // what is inserted.
    auto typeText = [](QWidget* w, const QString& text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    // Every case is entered twice, letter by letter and in one piece, and both ways must show the
    // same text.
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"ñandú farmacia", "ÑANDÚ FARMACIA"},
        {"çarşı", "ÇARŞI"},
        {"straße", "STRASSE"},
        {"аптека", "АПТЕКА"},
    };
    form->cmdNew->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form->txtActName->clear();
        typeText(form->txtActName, QString::fromUtf8(c.typed));
        EXPECT_EQ(form->txtActName->text(), QString::fromUtf8(c.shown));
        // Raising replaces the text of the box, which could leave the cursor behind. "straße"
        // grows from 6 to 7 characters, so the cursor has to end at 7, or the next letter would
        // land before the last one.
        EXPECT_EQ(form->txtActName->cursorPosition(), form->txtActName->text().size());
        form->txtActName->clear();
        // Inserting sends no key events, so raising that hung on key presses alone would fail
        // here.
        form->txtActName->insert(QString::fromUtf8(c.typed));   // pasted
        EXPECT_EQ(form->txtActName->text(), QString::fromUtf8(c.shown));
    }

    form->txtActName->clear();
    typeText(form->txtActName, QString::fromUtf8("ñandú farmacia"));
    chooseGroup("Sundry Debtors");
    choose(form->cboActType, "Retail Shop");
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString shown = QString::fromUtf8("ÑANDÚ FARMACIA");
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(), shown);
    EXPECT_EQ(det(31, "MName"), shown);
}

// Follows one account through the whole window: typed, saved, cleared from the boxes, listed among
// the parties and shown again from the tables.
TEST_F(AccountWindowTest, ANewAccountIsStoredInCapitalsWithItsPartyType)
{
    form->cmdNew->click();
    QTest::keyClicks(form->txtActName, QStringLiteral("city hospital"));
    QTest::keyClicks(form->txtActCode, QStringLiteral("CH1"));
    chooseGroup("Sundry Debtors");
    choose(form->cboActType, "Retail Shop");
    QTest::keyClicks(box("TxtAdd1"), QStringLiteral("12 Station Road"));
    QTest::keyClicks(box("TxtCity"), QStringLiteral("Pune"));
    // "ECC-77" and 14 blanks fill the first 20 places, so the licence number starts at the 21st.
    QTest::keyClicks(form->TxtEccNo, QStringLiteral("ECC-77              20B-PN-5"));
    testsupport::SavePicture(form, QStringLiteral("frmActMst-new"));
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Joins three columns into one value. In SQL a null in one of them makes the whole text null,
    // so a code or group that was not stored fails here as well.
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName || '/' || ActUsrCode1 || '/' || ActGrpId from ActMst "
                                              "where ActId = 31"))
                  .toString(),
              QStringLiteral("CITY HOSPITAL/CH1/4"));
    EXPECT_EQ(det(31, "MWLL"), QStringLiteral("3"));
    EXPECT_EQ(det(31, "MType"), QStringLiteral("4"));
    EXPECT_EQ(det(31, "EccNo"), QStringLiteral("ECC-77"));
    EXPECT_EQ(det(31, "DLNo"), QStringLiteral(" 20B-PN-5"));
    EXPECT_EQ(det(31, "MCity"), QStringLiteral("Pune"));
    // After a save the window is back in view mode with empty boxes, ready for the next New or
    // Search.
    expectButtons({true, false, false, true, false, false});
    EXPECT_TRUE(form->txtActName->text().isEmpty());
    EXPECT_EQ(form->cmbGrp->currentIndex(), -1);
    EXPECT_TRUE(box("TxtCity")->text().isEmpty());
    // The shared party list sees it at once.
    const lib::SharedList& parties = App::state().rsActList;
    bool listed = false;
    // The list is read as it stands, without loading it again, so the save itself must have
    // refreshed it. The name is in column 1 of a row.
    for (const auto& row : parties.rows)
        listed = listed || row[1].toString() == QLatin1String("CITY HOSPITAL");
    EXPECT_TRUE(listed);

    // Shown again, the ECC box holds both numbers where they were typed.
    search(31);
    // The licence number is stored with a leading blank that must not show: the box pads the ECC
    // number to 20 places and puts the number right behind them.
    EXPECT_EQ(form->TxtEccNo->text(), QStringLiteral("ECC-77              20B-PN-5"));
    EXPECT_EQ(form->cboActType->currentText(), QStringLiteral("Retail Shop"));
    EXPECT_EQ(form->cmbGrp->currentText(), QStringLiteral("Sundry Debtors"));
    // With an account on screen, Edit and Delete open up and New is closed until Cancel.
    expectButtons({false, true, true, true, false, true});
    testsupport::SavePicture(form, QStringLiteral("frmActMst"));
}

// Both buttons ask the password gate first and then test for a reserved id, and a refusal leaves
// the account on screen and in the table.
TEST_F(AccountWindowTest, ReservedAccountsAreRefusedAfterTheGate)
{
    search(2);
    // A stored name is shown as it is stored; the capitals come from typing or inserting, not from
    // loading.
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("Sales Account"));
    EXPECT_EQ(form->cboActType->currentIndex(), -1);   // no detail row
    passGate();
    for (QPushButton* button : {form->cmdEdit, form->cmdDel}) {
        // Emptied in each round, so that the count of one box belongs to this button alone.
        boxes.Clear();
        boxes.AnswerDefault();
        button->click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Upto 30 are reserved accounts, those cannot be edited or deleted."));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        expectButtons({false, true, true, true, false, true});
    }
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 2")), 1);

    // A wrong password stops before the reserved test.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = 'not a hash' where NewId = 1"));
    boxes.Clear();
    boxes.AnswerDefault();
    // Account 2 is still on screen, so both tests would refuse. The password message shows which
    // of them runs first.
    form->cmdEdit->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Sorry your passward for Edit / Delete is not correct!"));
}

// Two accounts differ in one thing, a voucher line in the second year, and only the one without it
// can be deleted.
TEST_F(AccountWindowTest, AnAccountPostedInAnotherYearIsNotDeleted)
{
    const QString year2 = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    for (const char* name : {"city hospital", "town clinic"}) {
        form->cmdNew->click();
        QTest::keyClicks(form->txtActName, QString::fromLatin1(name));
        chooseGroup("Sundry Debtors");
        form->cmdSave->click();
    }
    // Checks both saves at once, because the later steps rely on the ids 31 and 32.
    ASSERT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId in (31, 32)")), 2);
    {
        db::Connection y2;
        y2.Open(path(year2));
        // The voucher head belongs to account 1; account 31 appears just in the line below it.
        y2.Execute(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, ActId) values (1, '62', 1, 2, 1)"));
        y2.Execute(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, Amt) values (1, 1, 31, 250)"));
    }
    passGate();
    search(31);
    boxes.Clear();
    boxes.AnswerDefault();
    // One box, and it is the refusal: the check runs before the question, so the user is not asked
    // about a delete that cannot happen.
    form->cmdDel->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral(" There are some transactions posted to this account, therefore it can't be delete"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Deletion Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31")), 1);

    form->cmdCancel->click();
    search(32);
    boxes.Clear();
    // The answer must be ready before the click, since the question comes up during it.
    boxes.Answer(ui::vbYes);
    form->cmdDel->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 32")), 0);
    // After a delete the window returns to the state it had when it opened.
    expectButtons({true, false, false, true, false, false});
}

// The first check finds nothing and the question appears, then a voucher arrives while it is open.
// The check inside the delete must find it, even though the user has already said yes.
TEST_F(AccountWindowTest, AVoucherPostedWhileTheDeleteIsConfirmedKeepsTheAccount)
{
    form->cmdNew->click();
    QTest::keyClicks(form->txtActName, QStringLiteral("city hospital"));
    chooseGroup("Sundry Debtors");
    form->cmdSave->click();
    passGate();
    search(31);
    boxes.Clear();
    const QString refusal =
        QStringLiteral(" There are some transactions posted to this account, therefore it can't be delete");
    // Lists the two boxes in the order they must appear, the question answered with yes and then
    // the refusal.
    boxes.Expect(QStringLiteral("Are you sure you want to delete?"), ui::vbYes).Expect(refusal);
    boxes.OnBox([&](const ui::BoxRequest& box) {
        // The hook is called for the refusal as well; without this test it would try to insert the
        // same voucher a second time.
        if (box.text != QLatin1String("Are you sure you want to delete?"))
            return;
        // Another computer posts to the account while the question is on screen.
        db::Connection year;
        year.Open(path(QStringLiteral("T11.sdb")));
        year.Execute(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, ActId) values (1, '62', 1, 1, 1);"
                                    "insert into File2 (File2Id, File1Id, ActId, Amt) values (1, 1, 31, 250)"));
    });
    form->cmdDel->click();
    // Both texts in this order show that the window's own check let the account pass and the later
    // one stopped it.
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are you sure you want to delete?"), refusal}));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Deletion Message"));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31")), 1);
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActDet where ActId = 31")), 1);
    EXPECT_FALSE(master().InTransaction());
}

// Goes through search, Edit and Save without typing, which must leave the row's values as they
// were, including those a box cannot show or hold in full.
TEST_F(AccountWindowTest, EditingAndSavingUnchangedKeepsTheRegistrationNumbers)
{
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (40, 1, 'CITY HOSPITAL', 4, 'CH1')"));
    // The registration number has 25 characters, more than the 20 its box takes, and the licence
    // number has its stored leading blank.
    master().Execute(QStringLiteral("insert into ActDet (ActId, MName, EccNo, DLNo, ExRegNo, CSTNo, MWLL, MType) "
                                    "values (40, 'CITY HOSPITAL', 'ECC1', ' DL-99', 'REG-2020-ABCDEFGHIJKLMNOP', "
                                    "'CST/7', '3', 1)"));
    passGate();
    search(40);
    // "ECC1" is padded with 16 blanks to 20 places before the licence number is added.
    EXPECT_EQ(form->TxtEccNo->text(), QStringLiteral("ECC1                DL-99"));
    form->cmdEdit->click();
    // The gate was already passed, so Edit opens the boxes without a question.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    expectButtons({false, false, false, false, true, true});
    EXPECT_TRUE(form->FrameActMst->isEnabled());
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(det(40, "EccNo"), QStringLiteral("ECC1"));
    EXPECT_EQ(det(40, "DLNo"), QStringLiteral(" DL-99"));
    // The box held a shortened text, and saving that would have cut the number. It was not
    // changed, so the stored one is kept.
    EXPECT_EQ(det(40, "ExRegNo"), QStringLiteral("REG-2020-ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(det(40, "CSTNo"), QStringLiteral("CST/7"));
    EXPECT_EQ(det(40, "MType"), QStringLiteral("1"));
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActUsrCode1 from ActMst where ActId = 40")).toString(),
              QStringLiteral("CH1"));
}

// Typing a group locks or opens the detail frame by the type of that group, while picking one from
// the list leaves the frame alone. Text that names no group gives id 0.
TEST_F(AccountWindowTest, TheDetailFrameFollowsTheGroupType)
{
    form->cmdNew->click();
    ASSERT_TRUE(form->FrameActMst->isEnabled());
    chooseGroup("Cash-in-hand");                 // picked from the list: left as New made it
    EXPECT_TRUE(form->FrameActMst->isEnabled());
    // The old text has to go first, or the typed letters would be added to it and name no group.
    form->cmbGrp->lineEdit()->clear();
    QTest::keyClicks(form->cmbGrp->lineEdit(), QStringLiteral("card"));   // typed: a BANK group
    // Lower-case "card" is enough to find the group, so the match does not depend on case.
    EXPECT_EQ(form->ChosenGroupId(), 3);
    EXPECT_FALSE(form->FrameActMst->isEnabled());
    form->cmbGrp->lineEdit()->clear();
    QTest::keyClicks(form->cmbGrp->lineEdit(), QStringLiteral("Sundry Creditors"));   // LIAB
    EXPECT_EQ(form->ChosenGroupId(), 5);
    EXPECT_TRUE(form->FrameActMst->isEnabled());
    // Added to the text already there, which makes it "Sundry Creditors x". The group is lost at
    // once, but the frame stays open.
    QTest::keyClicks(form->cmbGrp->lineEdit(), QStringLiteral(" x"));   // names no group
    EXPECT_EQ(form->ChosenGroupId(), 0);
    EXPECT_TRUE(form->FrameActMst->isEnabled());

    QTest::keyClicks(form->txtActName, QStringLiteral("new party"));
    boxes.AnswerDefault();
    // New has set both types and the name is filled in, so the group is the first check that can
    // fail, and unmatched text is treated as no group at all.
    form->cmdSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select account group."));
}

// Closing the list without a choice also clears the account that was on screen before.
TEST_F(AccountWindowTest, ClosingTheSearchListEmptiesIdNameAndCode)
{
    search(14);
    // Makes sure the boxes were filled first; otherwise finding them empty later would prove
    // nothing.
    ASSERT_EQ(form->txtActCode->text(), QStringLiteral("CLSTK"));
    search(0);
    EXPECT_TRUE(form->lblId->text().isEmpty());
    EXPECT_TRUE(form->txtActName->text().isEmpty());
    EXPECT_TRUE(form->txtActCode->text().isEmpty());
}

// The list is built and read without being opened, since a dialog run in the usual way would wait
// for a user.
TEST_F(AccountWindowTest, TheSearchListLeavesOutGroupZeroAndSortsOnAHeaderClick)
{
    frmSrchAct dlg(form);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search Accounts"));
    EXPECT_EQ(dlg.lvS->topLevelItemCount(), 29);   // the profit and loss account has group 0
    EXPECT_EQ(dlg.lvS->headerItem()->text(0), QStringLiteral("Act Name"));
    EXPECT_TRUE(dlg.lvS->isColumnHidden(2));
    EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(0), QStringLiteral("Bank Account"));
    // The first click on a column sorts it upwards, so the accounts without a code come first. The
    // second click turns the order round and brings up the highest code, "VAT".
    emit dlg.lvS->header()->sectionClicked(1);
    EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(1), QString());
    emit dlg.lvS->header()->sectionClicked(1);
    EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(1), QStringLiteral("VAT"));
    testsupport::SavePicture(&dlg, QStringLiteral("frmSrchAct"));
}

// A failed save must cost the user nothing: the database is unchanged, the typed text is still
// there and Save can be pressed again.
TEST_F(AccountWindowTest, AFailingSaveKeepsTheWindowAndWritesNothing)
{
    master().Execute(QStringLiteral("create trigger NoDetails before insert on ActDet "
                                    "begin select raise(abort, 'disk full'); end"));
    form->cmdNew->click();
    QTest::keyClicks(form->txtActName, QStringLiteral("city hospital"));
    chooseGroup("Sundry Debtors");
    boxes.AnswerDefault();
    form->cmdSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The message says what was being done, then gives the database's own error with the path of
    // the file, which tells the user which of the databases failed.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Saving "))) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("disk full (") + master().Path() + QLatin1Char(')')))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    // Reserved accounts end at 30, so a count of 0 above that means no new account was left
    // behind.
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId > 30")), 0);
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("CITY HOSPITAL"));
    // Save and Cancel stay open, so the window is still in entry mode.
    expectButtons({false, false, false, false, true, true});

    master().Execute(QStringLiteral("drop trigger NoDetails"));
    boxes.Clear();
    // Pressed again with nothing retyped. That the account gets 31 shows the failed attempt kept
    // neither a row nor an id.
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(),
              QStringLiteral("CITY HOSPITAL"));
}
