// Quick creation of a party from an entry form: the account window opened ready for it.
#include "actmst_fixture.h"
#include "masters/AddParty.h"
#include "masters/frmActMst.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using masters::frmActMst;

namespace {

// Calls masters::AddParty with a name and a group id and checks the account window it returns,
// which is the one the global registry holds under "frmActMst". The window may be new or already
// showing another account; either way it must come back in new mode, with the name in capitals and
// the group chosen. The tests then save through the window's own button and read the rows in the
// master file or the message box raised. TearDown unloads the window, so that one test's account
// is not on show in the next.
class AddPartyTest : public MastersTest {
protected:
    void TearDown() override
    {
        shell::FormRegistry::global().Unload(QStringLiteral("frmActMst"));
        MastersTest::TearDown();
    }
    // A click on a disabled button does nothing, so saving this way also depends on AddParty
    // having enabled it.
    static void save(frmActMst* form) { form->cmdSave->click(); }
};

} // namespace

TEST_F(AddPartyTest, OpensTheAccountWindowInNewModeWithTheNameAndGroup)
{
    // Group 4 is "Sundry Debtors" and group 5, used further down, "Sundry Creditors".
    frmActMst* form = masters::AddParty(QStringLiteral("abc chemist"), 4);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(shell::FormRegistry::global().Instance(QStringLiteral("frmActMst")), form);
    EXPECT_TRUE(form->blnNewMode());
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("ABC CHEMIST"));
    EXPECT_TRUE(form->txtActName->isEnabled());
    EXPECT_FALSE(form->txtActName->isReadOnly());
    EXPECT_EQ(form->cmbGrp->currentText(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(form->ChosenGroupId(), 4);
    EXPECT_TRUE(form->FrameActMst->isEnabled());
    EXPECT_TRUE(form->lblId->text().isEmpty());
    EXPECT_FALSE(form->cmdNew->isEnabled());
    EXPECT_TRUE(form->cmdSave->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->txtActName);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Completed by the user and saved as any account.
    form->cboActType->setCurrentIndex(form->cboActType->findData(3));
    save(form);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpId from ActMst where ActName = 'ABC CHEMIST'")).toInt(), 4);
}

TEST_F(AddPartyTest, ReplacesTheAccountTheWindowWasShowingWithoutCarryingItsDetails)
{
    // The account gets values in both tables, a code in ActMst and a city and ECC number in
    // ActDet, so that leftovers from either would show in the new party.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (40, 1, 'CITY HOSPITAL', 4, 'CH1')"));
    master().Execute(QStringLiteral("insert into ActDet (ActId, MCity, EccNo, DLNo, MWLL, MType) "
                                    "values (40, 'Pune', 'ECC1', ' DL-99', '3', 1)"));
    // Loading the window first gives AddParty an existing one to take over.
    auto* open = qobject_cast<frmActMst*>(shell::FormRegistry::global().Load(QStringLiteral("frmActMst")));
    ASSERT_NE(open, nullptr);
    // The handler is set before the search button is clicked, since it has to act while the dialog
    // is up. Column 2 of the list holds the account id, and the loop picks the row reading "40".
    dialogs.On<masters::frmSrchAct>(QStringLiteral("frmSrchAct"), [](masters::frmSrchAct& dlg) {
        for (int i = 0; i < dlg.lvS->topLevelItemCount(); ++i)
            if (dlg.lvS->topLevelItem(i)->text(2) == QLatin1String("40"))
                dlg.lvS->setCurrentItem(dlg.lvS->topLevelItem(i));
        dlg.cmdSelect->click();
    });
    open->cmdSearch->click();
    ASSERT_EQ(open->lblId->text(), QStringLiteral("40"));

    frmActMst* form = masters::AddParty(QStringLiteral("Town Clinic"), 5);
    // The same pointer means the open window was reused, not joined by a second one.
    EXPECT_EQ(form, open);
    EXPECT_TRUE(form->blnNewMode());
    EXPECT_TRUE(form->lblId->text().isEmpty());
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("TOWN CLINIC"));
    EXPECT_EQ(form->cmbGrp->currentText(), QStringLiteral("Sundry Creditors"));
    EXPECT_TRUE(form->txtActCode->text().isEmpty());
    EXPECT_TRUE(form->DetailBox(QStringLiteral("TxtCity"))->text().isEmpty());
    EXPECT_TRUE(form->TxtEccNo->text().isEmpty());
    save(form);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // The new party gets the id after 40. Had the window kept the old id, the save would have gone
    // to account 40, which the last check shows unchanged.
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActId from ActMst where ActName = 'TOWN CLINIC'")).toInt(), 41);
    EXPECT_EQ(scalar(master(), QStringLiteral("select EccNo from ActDet where ActId = 41")).toString(), QString());
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 40")).toString(),
              QStringLiteral("CITY HOSPITAL"));
}

TEST_F(AddPartyTest, AGroupThatDoesNotExistLeavesTheGroupBoxEmpty)
{
    frmActMst* form = masters::AddParty(QStringLiteral("abc chemist"), 999);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->cmbGrp->currentText().isEmpty());
    // 0 stands for no group chosen, and Save refuses it.
    EXPECT_EQ(form->ChosenGroupId(), 0);
    // The answer is set up before the save, because the box comes up during the click.
    boxes.AnswerDefault();
    save(form);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select account group."));
}

TEST_F(AddPartyTest, ANameWithAnApostropheIsSavedOnceAndRefusedTheSecondTime)
{
    // An apostrophe ends a text literal in SQL, so this name saves correctly just when the
    // statements on the way cope with it.
    frmActMst* form = masters::AddParty(QStringLiteral("D'Souza Traders"), 5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->txtActName->text(), QStringLiteral("D'SOUZA TRADERS"));
    save(form);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    // Lower case on purpose: the window turns the name into capitals, so it meets the saved
    // "D'SOUZA TRADERS".
    form = masters::AddParty(QStringLiteral("d'souza traders"), 5);
    boxes.AnswerDefault();
    save(form);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("This account name already exists."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    // The name is bound as a parameter, so its apostrophe needs no doubling here.
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActName = ?"), {QStringLiteral("D'SOUZA TRADERS")}),
              1);
}
