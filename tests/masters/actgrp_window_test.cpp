// The account group window through its real controls.
#include "actmst_fixture.h"
#include "masters/frmActGrpMst.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using masters::frmActGrpMst;
using masters::frmSrchActGrp;

namespace {

// Works the account group window by clicks and keystrokes and checks what the user would see as
// well as what reaches ActGrpMst. The base fixture shows the form over an open company, and
// typeNew() or search() brings it to the state a test needs. Message boxes are answered by a
// script, so an answer is set before the click that raises the box, and the box is inspected
// afterwards. The six flags given to expectButtons stand for New, Edit, Delete, Search, Save and
// Cancel, in that order.
class GroupWindowTest : public MasterWindowTest<frmActGrpMst, frmSrchActGrp> {
protected:
    // Clicks New first, since the fields are disabled until then. The type is chosen by its
    // visible text; a text missing from the list gives index -1, which leaves no type selected.
    // Saving is left to the caller.
    void typeNew(const QString& name, const QString& code, const QString& type)
    {
        form->cmdNew->click();
        QTest::keyClicks(form->txtGrpName, name);
        QTest::keyClicks(form->txtGrpCode, code);
        form->cmbGrpType->setCurrentIndex(form->cmbGrpType->findText(type));
    }
};

} // namespace

TEST_F(GroupWindowTest, LoadsInViewModeWithTheElevenTypes)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Account Group Master"));
    expectButtons({true, false, false, true, false, false});
    EXPECT_FALSE(form->txtGrpName->isEnabled());
    EXPECT_FALSE(form->chkPNL->isEnabled());
    EXPECT_EQ(form->chkPNL->text(), QStringLiteral("This is trading account Group"));
    ASSERT_EQ(form->cmbGrpType->count(), 11);
    EXPECT_EQ(form->cmbGrpType->itemText(3), QStringLiteral("Expence"));
    EXPECT_EQ(form->cmbGrpType->itemData(9).toInt(), 9);
    // No type is preselected, so the user has to choose one.
    EXPECT_EQ(form->cmbGrpType->currentIndex(), -1);
    // Looks the controls up by object name, so renaming one in the form fails here even if the
    // member keeps its name.
    for (const char* name : {"lblId", "txtGrpName", "txtGrpCode", "cmbGrpType", "chkPNL", "cmdNew", "cmdEdit", "cmdDel",
                             "cmdSearch", "cmdSave", "cmdCancel", "cmdClose"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    testsupport::SavePicture(form, QStringLiteral("frmActGrpMst"));
}

TEST_F(GroupWindowTest, ANewGroupIsSavedUnderId31AndASecondOfTheSameNameIsRefused)
{
    typeNew(QStringLiteral("Hospitals"), QStringLiteral("HSP"), QStringLiteral("Customer"));
    // The id is shown as soon as New is clicked, before any row exists.
    EXPECT_EQ(form->lblId->text(), QStringLiteral("31"));
    expectButtons({false, false, false, false, true, true});
    form->chkPNL->setChecked(true);
    testsupport::SavePicture(form, QStringLiteral("frmActGrpMst-new"));
    form->cmdSave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Joins the four columns to check them at once: 'Customer' is stored as CUST and the ticked
    // box as '1'.
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpName || '/' || ActGrpType || '/' || ActGrpCode || '/' || "
                                              "ActGrpExt from ActGrpMst where ActGrpId = 31"))
                  .toString(),
              QStringLiteral("Hospitals/CUST/HSP/1"));
    // A successful save empties the window and returns it to the button state it had when loaded.
    expectButtons({true, false, false, true, false, false});
    EXPECT_TRUE(form->lblId->text().isEmpty());
    EXPECT_TRUE(form->txtGrpName->text().isEmpty());

    typeNew(QStringLiteral("HOSPITALS"), QStringLiteral("H2"), QStringLiteral("Customer"));
    boxes.AnswerDefault();
    form->cmdSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("This group name already exists."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_EQ(form->txtGrpName->text(), QStringLiteral("HOSPITALS"));   // still there to correct
    // After a refusal the window stays in entry mode, so Save can be tried again.
    expectButtons({false, false, false, false, true, true});
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId > 30")), 1);
}

TEST_F(GroupWindowTest, ASearchedGroupShowsAndAReservedOneWarnsBeforeItsEdit)
{
    // Turns the trading flag on in the file, so that a ticked box can only come from the loaded
    // row.
    master().Execute(QStringLiteral("update ActGrpMst set ActGrpExt = '1' where ActGrpId = 4"));
    search(4);
    EXPECT_EQ(form->lblId->text(), QStringLiteral("4"));
    EXPECT_EQ(form->txtGrpName->text(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(form->txtGrpCode->text(), QStringLiteral("SDR"));
    EXPECT_EQ(form->cmbGrpType->currentText(), QStringLiteral("Asset"));
    EXPECT_TRUE(form->chkPNL->isChecked());
    EXPECT_FALSE(form->txtGrpName->isEnabled());
    // With a group shown, Edit, Delete and Cancel become available while New is off and the fields
    // stay locked.
    expectButtons({false, true, true, true, false, true});

    boxes.AnswerDefault();
    // The box only warns: once it is answered, the window goes into edit mode all the same.
    form->cmdEdit->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("This is reserved group name, be carefull to modify this."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    expectButtons({false, false, false, false, true, true});
    form->txtGrpName->setText(QStringLiteral("Sundry Debtors (Retail)"));
    form->cmdSave->click();
    // Still the one box from Edit, so saving the renamed group raised no other.
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpName from ActGrpMst where ActGrpId = 4")).toString(),
              QStringLiteral("Sundry Debtors (Retail)"));
}

TEST_F(GroupWindowTest, DeleteRefusesGroupsWithAccountsThenReservedOnesAndAsksBeforeTheRest)
{
    const struct {
        int id;
        const char* text;
        const char* title;
    } refused[] = {
        {2, "There are some accounts under this group, therefore it can not be deleted.", "Validation message"},
        {12, "Upto 30 are reserved groups names, and can not be deleted.", "Information"},
    };
    for (const auto& c : refused) {
        // Forgets the boxes of the previous case, so the count of one below belongs to this group
        // alone.
        boxes.Clear();
        search(c.id);
        boxes.AnswerDefault();
        form->cmdDel->click();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.id;
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title));
        form->cmdCancel->click();
    }
    // The first group added gets id 31, the lowest that is not reserved, and it has no accounts,
    // so its delete reaches the question.
    typeNew(QStringLiteral("Hospitals"), QString(), QStringLiteral("Customer"));
    form->cmdSave->click();
    search(31);
    boxes.Clear();
    // Answering No must leave the row. The group stays on show, so Delete can be clicked again
    // below without another search.
    boxes.Answer(ui::vbNo);
    form->cmdDel->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.Last().icon, ui::vbQuestion);
    EXPECT_EQ(boxes.Last().defaultButton, 1);   // No
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId = 31")), 1);
    boxes.Answer(ui::vbYes);
    form->cmdDel->click();
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActGrpMst where ActGrpId = 31")), 0);
    expectButtons({true, false, false, true, false, false});
}

TEST_F(GroupWindowTest, ClosingTheSearchListEmptiesIdNameAndCode)
{
    search(5);
    // Fatal, because the empty fields checked below prove nothing unless the window was filled
    // first.
    ASSERT_EQ(form->txtGrpName->text(), QStringLiteral("Sundry Creditors"));
    // Closing the list without a choice clears the group that was on show instead of keeping it.
    search(0);
    EXPECT_TRUE(form->lblId->text().isEmpty());
    EXPECT_TRUE(form->txtGrpName->text().isEmpty());
    EXPECT_TRUE(form->txtGrpCode->text().isEmpty());
}

TEST_F(GroupWindowTest, TheSearchListShowsTheCompanysGroupsByNameAndSortsOnAHeaderClick)
{
    // Built directly and never run as a dialog, so its contents can be read without a scripted
    // answer.
    frmSrchActGrp dlg(form);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search Account Group"));
    ASSERT_EQ(dlg.lvS->topLevelItemCount(), 30);
    EXPECT_EQ(dlg.lvS->headerItem()->text(0), QStringLiteral("Act Group Name"));
    EXPECT_EQ(dlg.lvS->headerItem()->text(1), QStringLiteral("Code"));
    // The hidden third column holds the group id, which the fixture's search() compares to find
    // its row.
    EXPECT_TRUE(dlg.lvS->isColumnHidden(2));
    EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(0), QStringLiteral("Bank Accounts"));
    // Emits the header's own signal in place of a mouse click. The list starts in name order, and
    // column 1 then puts the lowest code first.
    dlg.lvS->header()->sectionClicked(1);
    EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(1), QStringLiteral("BANK"));
    testsupport::SavePicture(&dlg, QStringLiteral("frmSrchActGrp"));
}
