// The user list, the user dialog and the rights window through their real controls, and a
// login that then sees exactly the menus granted.
#include "platform/sys/PasswordHash.h"
#include "shell/frame/MainMenu.h"
#include "shell/UserMngPhama.h"
#include "shell/frmUserEntry.h"
#include "shell/frmUserMaster.h"
#include "shell/QNChkRgt.h"
#include "support/ShellTest.h"
#include "support/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Drives the user list, the user entry dialog and the rights window through their real controls,
// then checks both what the controls show and what S1.sdb holds. Each test opens its window by
// triggering a main menu action, queues the answers for the message boxes the next click will
// raise, clicks, and compares the box texts as one whole list. The order matters: answers and
// dialog callbacks are set up before the click that needs them, and the recorded boxes are cleared
// between steps so that old texts do not fail the next comparison.
class UsersWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testsupport::MakeCompany(folder());
    }

    // Triggers the menu action by its name, then searches the main window's children for a T. The
    // result is null when the action opened no such window, so callers assert on it before using
    // it.
    template <class T>
    T* openFromMenu(const char* action)
    {
        main->Menus()->Action(QString::fromLatin1(action))->trigger();
        return main->findChild<T*>();
    }

    // Counts straight from the database, so a test sees what was really stored and not what the
    // window still displays.
    int rightsRows(int userId)
    {
        return int(scalar(QStringLiteral("S1.sdb"), QStringLiteral("select count(*) from UserRights where UserId = %1").arg(userId))
                       .toInt());
    }
};

TEST_F(UsersWindowTest, AUserGrantedOneMenuInTheRightsWindowSeesOnlyThatOneEnabled)
{
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw1"));
    testsupport::AddUser(folder(), 1, 2, QStringLiteral("Meena"), QStringLiteral("pw2"));
    startAndLogIn();

    auto* rights = openFromMenu<shell::UserMngPhama>("mnuRights1");
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->windowTitle(), QStringLiteral("User Rights"));
    EXPECT_FALSE(rights->cmdSave->isEnabled());
    EXPECT_FALSE(rights->Text1->isEnabled());
    ASSERT_EQ(rights->Combo1->count(), 2);
    ASSERT_EQ(rights->Combo2->count(), 1);
    EXPECT_EQ(rights->Combo2->itemText(0), QStringLiteral("Tarvelo Pharma Retail 1.9.96"));

    // Show needs a user and a module.
    boxes.AnswerDefault(2);
    // Neither list has a selection yet, and the missing user is reported before the missing
    // module. The two queued answers cover this click and the next one.
    rights->cmdLoadRights->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Select User ")});
    rights->Combo1->setCurrentIndex(rights->Combo1->findText(QStringLiteral("Ravi")));
    boxes.Clear();
    rights->cmdLoadRights->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Select Section ")});
    rights->Combo2->setCurrentIndex(0);
    boxes.Clear();
    rights->cmdLoadRights->click();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(rights->cmdSave->isEnabled());
    // Show and Save take turns: loading the rights enables Save and disables Show, and a
    // successful save turns both round again.
    EXPECT_FALSE(rights->cmdLoadRights->isEnabled());
    // The password is never shown.
    EXPECT_EQ(rights->Text1->text(), QString());
    EXPECT_EQ(rights->Text2->text(), QString());
    EXPECT_EQ(rights->Text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(rights->ItemOf(QStringLiteral("Toolbar1")), nullptr);

    QTreeWidgetItem* actMst = rights->ItemOf(QStringLiteral("mnuActMst1"));
    ASSERT_NE(actMst, nullptr);
    EXPECT_EQ(actMst->text(0), QStringLiteral("Account Master"));
    // Changing the state in code makes the tree emit its change signal just as a mouse click
    // would. The check must climb to the parents, mnuActMst1 to mnuMain0 to M, without spreading
    // to another item such as mnuGdnMst1.
    actMst->setCheckState(0, Qt::Checked);   // as a click on its box
    EXPECT_EQ(rights->ItemOf(QStringLiteral("mnuMain0"))->checkState(0), Qt::Checked);
    EXPECT_EQ(rights->ItemOf(QStringLiteral("M"))->checkState(0), Qt::Checked);
    EXPECT_EQ(rights->ItemOf(QStringLiteral("mnuGdnMst1"))->checkState(0), Qt::Unchecked);
    testsupport::SavePicture(rights, QStringLiteral("UserMngPhama"));

    // Different password boxes stop the save and leave it available.
    rights->Text1->setText(QStringLiteral("abc"));
    rights->Text2->setText(QStringLiteral("abd"));
    boxes.Clear();
    boxes.AnswerDefault();
    rights->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Password not Confirmed")});
    EXPECT_TRUE(rights->cmdSave->isEnabled());
    // The refused save must write nothing, not even the nodes already checked.
    EXPECT_EQ(rightsRows(1), 0);
    // With both boxes empty the save goes through and leaves the password alone: Ravi still logs
    // in below with pw1.
    rights->Text1->clear();
    rights->Text2->clear();

    boxes.Clear();
    boxes.AnswerDefault();
    rights->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Rights saved.")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information"));
    EXPECT_FALSE(rights->cmdSave->isEnabled());
    EXPECT_TRUE(rights->cmdLoadRights->isEnabled());
    EXPECT_EQ(rightsRows(1), 3);   // the root, the Main menu and the item
    // Meena's count stays at zero, which shows the save is confined to the selected user.
    EXPECT_EQ(rightsRows(2), 0);

    // Shown again, the saved nodes come back checked.
    rights->cmdLoadRights->click();
    EXPECT_EQ(rights->ItemOf(QStringLiteral("mnuActMst1"))->checkState(0), Qt::Checked);
    EXPECT_EQ(rights->ItemOf(QStringLiteral("mnuTrmMst1"))->checkState(0), Qt::Unchecked);
    rights->cmdExit->click();

    // The user logs in and sees that one menu enabled, every other rights menu disabled.
    logIn(QStringLiteral("Ravi"), QStringLiteral("pw1"));
    EXPECT_EQ(App::state().intUserId, 1);
    for (QAction* a : main->findChildren<QAction*>()) {
        const QString n = a->objectName();
        // Separators and actions outside the rights scheme say nothing about what was granted, so
        // they are passed over.
        if (a->isSeparator() || !shell::IsRightsControlledName(n))
            continue;
        if (n == QLatin1String("mnuActMst1")) {
            EXPECT_TRUE(a->isVisible() && a->isEnabled());
        } else if (n != QLatin1String("mnuSales1") && n != QLatin1String("mnuSalRpts1") && n != QLatin1String("mnuSalCsCr2")) {
            // A menu that was not granted stays visible but disabled. The three names excluded
            // above are not checked either way, and the action's name is printed because one loop
            // covers them all.
            EXPECT_TRUE(a->isVisible() && !a->isEnabled()) << n.toStdString();
        }
    }
}

TEST_F(UsersWindowTest, NewUserIsSavedWithAHashedPasswordAndDeletingItDropsItsRights)
{
    startAndLogIn();
    // The empty list raises its box while the window is opening, so the answer has to be queued
    // before the menu action is triggered.
    boxes.AnswerDefault();
    auto* users = openFromMenu<shell::frmUserMaster>("mnuUsrMst1");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("There is no record in the User master")});
    EXPECT_FALSE(users->Command1[1]->isEnabled());
    EXPECT_FALSE(users->Command1[2]->isEnabled());

    boxes.Clear();
    boxes.AnswerDefault(2);   // the refusal, then the saved message
    // Minus one would mean the saved message never appeared. A count of 1 shows the row was
    // already in the table when the message came up.
    int usersWhenSaid = -1;
    boxes.OnBox([&](const ui::BoxRequest& box) {
        if (box.text == QLatin1String("User Entry Saved."))
            usersWhenSaid = int(scalar(QStringLiteral("S1.sdb"), QStringLiteral("select count(*) from UserMst")).toInt());
    });
    // Registered before the click on Command1[0], because the dialog is worked through while that
    // click is still in progress.
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<shell::frmUserEntry*>(d);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("Add/Edit User Entry"));
        EXPECT_EQ(QApplication::focusWidget(), entry->txtName);
        // Typed key by key, so the box handles each character as it arrives; the apostrophe is
        // dropped and D'Souza becomes DSouza.
        QTest::keyClicks(entry->txtName, QStringLiteral("D'Souza"));
        EXPECT_EQ(entry->txtName->text(), QStringLiteral("DSouza"));
        entry->txtSName->setText(QStringLiteral("DS"));
        // The two entries differ in one character, the digit 1 against the letter l, so the
        // comparison has to be exact.
        entry->txtPass->setText(QStringLiteral("tab1et"));
        entry->txtConfirmPass->setText(QStringLiteral("tablet"));
        entry->Command1[0]->click();
        EXPECT_EQ(boxes.Texts(), QStringList{
                                     QStringLiteral("The Passward does not match the Confirm Passward, please reenter.")});
        EXPECT_EQ(QApplication::focusWidget(), entry->txtPass);
        boxes.Clear();
        entry->txtConfirmPass->setText(QStringLiteral("tab1et"));
        testsupport::SavePicture(entry, QStringLiteral("frmUserEntry"));
        entry->Command1[0]->click();
        EXPECT_FALSE(entry->isVisible());
    });
    users->Command1[0]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("User Entry Saved.")});
    EXPECT_EQ(usersWhenSaid, 1);
    const QString stored = scalar(QStringLiteral("S1.sdb"), QStringLiteral("select UserPass from UserMst")).toString();
    EXPECT_TRUE(sys::IsPasswordHash(stored));
    // The hash must also match the password typed after the refusal, not merely have the form of a
    // hash.
    EXPECT_TRUE(sys::VerifyPassword(stored, QStringLiteral("tab1et")));
    ASSERT_EQ(users->lvwTermMst->topLevelItemCount(), 1);
    EXPECT_EQ(users->lvwTermMst->topLevelItem(0)->text(1), QStringLiteral("DSouza"));
    EXPECT_EQ(users->lvwTermMst->topLevelItem(0)->text(2), QStringLiteral("DS"));
    testsupport::SavePicture(users, QStringLiteral("frmUserMaster"));

    // Editing shows no password and keeps it when the boxes stay empty.
    boxes.Clear();
    testsupport::WhenModalShows([&](QDialog* d) {
        auto* entry = qobject_cast<shell::frmUserEntry*>(d);
        ASSERT_NE(entry, nullptr);
        // The first user gets id 1, which the UserRights row inserted further down relies on.
        EXPECT_EQ(entry->lblTerm1Id->text(), QStringLiteral("1"));
        EXPECT_EQ(entry->txtName->text(), QStringLiteral("DSouza"));
        EXPECT_EQ(entry->txtPass->text(), QString());
        entry->txtSName->setText(QStringLiteral("DZ"));
        entry->Command1[0]->click();
    });
    boxes.AnswerDefault();
    users->Command1[1]->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("User Entry Saved.")});
    // The stored string must be identical to the earlier one, so an edit with empty boxes does not
    // touch the hash.
    EXPECT_EQ(scalar(QStringLiteral("S1.sdb"), QStringLiteral("select UserPass from UserMst")).toString(), stored);

    // Rights given, then the user deleted: the rows go with it.
    execute(QStringLiteral("S1.sdb"),
            QStringLiteral("insert into UserRights (UserRightsId, NewId, UserId, SecCd, MenuName, Rights) "
                           "values (1, 1, 1, 'Tarvelo Pharma Retail 1.9.96', 'mnuActMst1', 1)"));
    boxes.Clear();
    // Answers are used in order: Yes goes to the confirmation, the default to the box that follows
    // once the list is empty again.
    boxes.Answer(ui::vbYes).AnswerDefault();
    users->Command1[2]->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are you sure to delete the entry?"),
                                          QStringLiteral("There is no record in the User master")}));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Confirmation Message"));
    EXPECT_EQ(boxes.boxes()[0].defaultButton, 1);
    // The inserted row made this count 1, so zero shows that the delete removed it.
    EXPECT_EQ(rightsRows(1), 0);
    EXPECT_EQ(scalar(QStringLiteral("S1.sdb"), QStringLiteral("select count(*) from UserMst")).toInt(), 0);
}

} // namespace
