// Changing the login passwords and the edit/delete password through the real dialogs, then
// checking them the way the login and the edit/delete gate check them.
#include "platform/sys/PasswordHash.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "shell/PasswordChange.h"
#include "shell/frmChangePwd.h"
#include "shell/frmChnPwdEdt.h"
#include "shell/frmEdtDelPass.h"
#include "support/ShellTest.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "support/OtherComputerSave.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <sqlite3.h>

namespace {

// The tests compare these texts whole with what the boxes show, so the spelling "passward" and the
// \r\n are part of the expectation. A wording changed in the program has to be changed here with
// it.
const QString kOldIncorrect = QStringLiteral("Old password is incorrect.\r\nPasswords are case sensitive.");
const QString kNotSame = QStringLiteral("New Password and Confirm New Password are not same.");
const QString kChanged = QStringLiteral("Your password has been changed.");
const QString kEdtDelChanged = QStringLiteral("Edit/Delete Passward has been changed successfully.");
const QString kProgramTitle = QString::fromLatin1(ui::kDefaultBoxTitle);
const QString kGateRefusal = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");
const QString kLoginRefused = QStringLiteral("User name or Password is not correct..!");

// Each test works on a newly made company with a known user, drives the real dialogs, and then
// reads the stored value or tries the login or the gate. Box answers are queued before the click
// that raises the box, because the click runs the whole save, box included.
class PasswordTest : public ShellTest {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        // The base set-up comes first and the company before its user. The 5 given to AddUser is
        // the user id that userHash(5), the validation cases and the check of intUserId rely on.
        ShellTest::SetUp();
        testsupport::MakeCompany(folder());
        // Ravi may use both password menus; Asha has no rights rows.
        testsupport::AddUser(folder(), 1, 5, QStringLiteral("Ravi"), QStringLiteral("old pw"),
                             {{QStringLiteral("mnuChPWD1"), true}, {QStringLiteral("mnuChPwEdtDel1"), true}});
    }
    void TearDown() override
    {
        // A test can end with its dialog still open, as the one with the failed save does, so such
        // dialogs are deleted before the base tear-down. Qt returns the list by value, so a delete
        // does not change what the loop runs over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<shell::PasswordDialog*>(w))
                delete w;
        ShellTest::TearDown();
    }

    // Tries a login through the login window; true when it succeeded. It ends with one box:
    // the welcome or the refusal.
    bool tryLogIn(const QString& user, const QString& password)
    {
        // The result is read from the program's login flag, and the box is then checked to agree
        // with it. The welcome is expected to repeat the name as typed: for " su" the text is
        // "Welcome  su", with two blanks. Callers may already be logged in, so a false result also
        // means that the refused attempt left the flag off.
        shell::frmLoginPharma* form = shell::ShowLogin(main.get());
        EXPECT_NE(form, nullptr);
        if (!form)
            return false;
        form->txtUserName->setText(user);
        form->txtPassword->setText(password);
        boxes.Clear();
        boxes.AnswerDefault();
        form->cmdOK->click();
        const bool ok = App::state().blnLoggedIn;
        EXPECT_EQ(boxes.Texts(), QStringList{ok ? QStringLiteral("Welcome ") + user : kLoginRefused});
        // After a refusal the window is dismissed through its own Cancel button, and the next
        // attempt starts from ShowLogin again.
        if (!ok)
            form->cmdCancel->click();
        return ok;
    }

    // Opens the dialog through its menu item.
    template <class Dialog>
    Dialog* openByMenu(const char* menu)
    {
        // Going through the menu action tests the user's rights too: Qt ignores trigger() on a
        // disabled action, so no dialog would appear. The dialog is then found by its type among
        // the visible windows, and the first match is returned. A dialog of the same type left
        // open by an earlier step could be taken for the new one, so close it first.
        QAction* action = main->Menus()->Action(QString::fromLatin1(menu));
        EXPECT_NE(action, nullptr);
        EXPECT_TRUE(action && action->isEnabled()) << menu;
        if (action)
            action->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    // QLineEdit cuts a text set from code to its maxLength, just as it limits typing. A text
    // longer than the box therefore never reaches the check by this way; such lengths are tested
    // by calling ValidatePwdChange directly.
    static void fill(shell::PasswordDialog* d, const QString& oldPass, const QString& newPass, const QString& confirm)
    {
        d->txtOldPass->setText(oldPass);
        d->txtNewPass->setText(newPass);
        d->txtConPass->setText(confirm);
    }

    // Changes a password through the dialog of the menu; true when the dialog closed.
    template <class Dialog>
    bool changeByMenu(const char* menu, const QString& oldPass, const QString& newPass, const QString& confirm)
    {
        // The QPointer turns null if the dialog is deleted when it closes, so the pointer can
        // still be tested after the save.
        QPointer<Dialog> d = openByMenu<Dialog>(menu);
        EXPECT_NE(d.data(), nullptr);
        if (!d)
            return false;
        fill(d, oldPass, newPass, confirm);
        boxes.AnswerDefault();
        d->cmdSave->click();
        // The test does not return to an event loop here, so a pending deleteLater has to be
        // carried out by hand. A dialog counts as closed whether it was deleted or only hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !d || !d->isVisible();
    }

    // These three readers fetch the stored value by file name and query, so a test sees what was
    // really written and not what a dialog reports.
    QString suHash() { return scalar(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("select usPass from QNCompSettings")).toString(); }
    QString userHash(int userId)
    {
        return scalar(QStringLiteral("S1.sdb"), QStringLiteral("select UserPass from UserMst where UserId = %1").arg(userId))
            .toString();
    }
    // An empty value means that no edit/delete password is set; a set one is expected to be a
    // hash.
    QString edtDelStored() { return scalar(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("select EdtDelPass from NewMst where NewId = 1")).toString(); }

    // Asks the edit/delete gate with the text typed into its box; a refusal shows its box.
    void expectGate(const QString& typed, bool opens)
    {
        // The answer is registered before the gate is asked, because the gate raises its box
        // within the call. The text is captured by value, so the handler keeps its own copy.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
        // Only a refusal is announced to the box recorder; an opened gate is expected to show no
        // message.
        if (!opens)
            boxes.Expect(kGateRefusal);
        EXPECT_EQ(shell::ChkEdtDelPass(App::state().intUserId, QDate(2010, 6, 1)), opens) << typed.toStdString();
    }
};

} // namespace

TEST_F(PasswordTest, SuChangesPasswordAndOnlyTheNewOneLogsIn)
{
    startAndLogIn(QStringLiteral("su"), QString());
    QPointer<shell::frmChangePwd> d = openByMenu<shell::frmChangePwd>("mnuChPWD1");
    ASSERT_NE(d.data(), nullptr);
    EXPECT_EQ(d->txtUsrName->text(), QStringLiteral("su"));
    EXPECT_TRUE(d->txtUsrName->isReadOnly());
    EXPECT_EQ(d->txtUsrName->maxLength(), 25);
    for (QLineEdit* box : {d->txtOldPass, d->txtNewPass, d->txtConPass}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->maxLength(), 50);
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_EQ(d->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Close"));
    testsupport::SavePicture(d, QStringLiteral("frmChangePwd"));

    // The login trims su's password, so the confirmation compares trimmed and the text is
    // kept trimmed.
    fill(d, QStringLiteral("  "), QStringLiteral(" Neu Pass 9 "), QStringLiteral("Neu Pass 9"));
    // The old password is still empty here, and the two blanks typed for it match once trimmed.
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.Texts(), QStringList{kChanged});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Change Password"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!d || !d->isVisible());

    const QString stored = suHash();
    // The stored text must be a hash and must not contain the readable password, not even a part
    // of it.
    EXPECT_TRUE(sys::IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Neu Pass")));

    // In turn: the former empty password is refused, the new one in the wrong case is refused, the
    // exact one is accepted, and blanks around the name or the password do no harm for su.
    EXPECT_FALSE(tryLogIn(QStringLiteral("su"), QString()));
    EXPECT_FALSE(tryLogIn(QStringLiteral("su"), QStringLiteral("neu pass 9")));
    EXPECT_TRUE(tryLogIn(QStringLiteral("su"), QStringLiteral("Neu Pass 9")));
    EXPECT_TRUE(tryLogIn(QStringLiteral(" su"), QStringLiteral("Neu Pass 9  ")));
}

TEST_F(PasswordTest, SuRefusalsLeaveThePasswordAsItWas)
{
    testsupport::SetSuPassword(folder(), QStringLiteral("Alpha1"));
    startAndLogIn(QStringLiteral("su"), QStringLiteral("Alpha1"));
    // The stored text itself is compared after each refusal, so even a rewrite with a different
    // hash of the same password would show.
    const QString before = suHash();
    // The first two rows fail on the old password, by case and by a missing character, although
    // their new passwords agree. In the third, " Alpha1 " passes once trimmed, so the check goes
    // on to the confirmation, where "new one" and "new 0ne" differ by a zero. Each row also names
    // the box that must get the focus.
    struct Case {
        const char* oldPass;
        const char* newPass;
        const char* confirm;
        QString text;
        int icon;
        QString title;
        const char* focus;
    } cases[] = {
        {"alpha1", "b", "b", kOldIncorrect, 0, kProgramTitle, "txtOldPass"},
        {"Alpha", "b", "b", kOldIncorrect, 0, kProgramTitle, "txtOldPass"},
        {" Alpha1 ", "new one", "new 0ne", kNotSame, ui::vbCritical, QStringLiteral("Change Password"), "txtNewPass"},
    };
    QPointer<shell::frmChangePwd> d = openByMenu<shell::frmChangePwd>("mnuChPWD1");
    ASSERT_NE(d.data(), nullptr);
    for (const Case& c : cases) {
        boxes.Clear();
        fill(d, QString::fromLatin1(c.oldPass), QString::fromLatin1(c.newPass), QString::fromLatin1(c.confirm));
        boxes.AnswerDefault();
        d->cmdSave->click();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.oldPass;
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().icon, c.icon);
        EXPECT_EQ(boxes.Last().title, c.title);
        // The same dialog serves all the rows, so a refusal has to leave it open.
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_EQ(d->focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(suHash(), before);
    }
    d->cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(tryLogIn(QStringLiteral("su"), QStringLiteral("Alpha1")));
}

TEST_F(PasswordTest, CompanyUserChangesOwnPasswordKeptExactlyAsTyped)
{
    startAndLogIn(QStringLiteral("Ravi"), QStringLiteral("old pw"));
    QPointer<shell::frmChangePwd> d = openByMenu<shell::frmChangePwd>("mnuChPWD1");
    ASSERT_NE(d.data(), nullptr);
    EXPECT_EQ(d->txtUsrName->text(), QStringLiteral("Ravi"));
    EXPECT_TRUE(d->txtUsrName->isReadOnly());
    // A company user's box takes 20 characters, while the one for su takes 50.
    EXPECT_EQ(d->txtNewPass->maxLength(), 20);

    // The login compares a user's password exactly as typed, so the old password and the
    // confirmation do too.
    fill(d, QStringLiteral("old pw "), QStringLiteral("x"), QStringLiteral("x"));
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.Texts(), QStringList{kOldIncorrect});
    // The text is the same as in su's refusal, but for a company user it comes with the critical
    // icon and the title "Change Password", where su's has no icon and the program's title.
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Change Password"));

    boxes.Clear();
    fill(d, QStringLiteral("old pw"), QStringLiteral("New Pw 2 "), QStringLiteral("New Pw 2"));
    boxes.AnswerDefault();
    d->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{kNotSame});
    // The old password must still verify after both refusals. The second one got past the old
    // password and failed only because the confirmation lacks the trailing blank.
    EXPECT_TRUE(sys::VerifyPassword(userHash(5), QStringLiteral("old pw")));

    boxes.Clear();
    fill(d, QStringLiteral("old pw"), QStringLiteral("New Pw 2 "), QStringLiteral("New Pw 2 "));
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.Texts(), QStringList{kChanged});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Change Password"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(sys::IsPasswordHash(userHash(5)));

    // The trailing blank belongs to the new password: "New Pw 2" is refused and "New Pw 2 " is
    // accepted. The successful login comes last, so that the user id can be checked after it.
    EXPECT_FALSE(tryLogIn(QStringLiteral("Ravi"), QStringLiteral("old pw")));
    EXPECT_FALSE(tryLogIn(QStringLiteral("Ravi"), QStringLiteral("New Pw 2")));
    EXPECT_TRUE(tryLogIn(QStringLiteral("Ravi"), QStringLiteral("New Pw 2 ")));
    EXPECT_EQ(App::state().intUserId, 5);
}

TEST_F(PasswordTest, EdtDelPasswordChangeIsWhatTheGateAsksFor)
{
    startAndLogIn(QStringLiteral("su"), QString());
    QPointer<shell::frmChnPwdEdt> d = openByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1");
    ASSERT_NE(d.data(), nullptr);
    // The user name box stays empty here, unlike in the login password dialog, which shows who is
    // logged in.
    EXPECT_TRUE(d->txtUsrName->text().isEmpty());
    EXPECT_TRUE(d->txtUsrName->isReadOnly());
    EXPECT_EQ(d->txtNewPass->maxLength(), 20);
    testsupport::SavePicture(d, QStringLiteral("frmChnPwdEdt"));

    // A company without a password takes the empty old password.
    fill(d, QString(), QStringLiteral("Lock 7"), QStringLiteral("Lock 7"));
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.Texts(), QStringList{kEdtDelChanged});
    EXPECT_EQ(boxes.Last().icon, 0);
    EXPECT_EQ(boxes.Last().title, kProgramTitle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(sys::IsPasswordHash(edtDelStored()));

    boxes.Clear();
    expectGate(QStringLiteral("Lock 7"), true);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The wrong texts differ by case, by a trailing blank, by being empty and by being only the
    // beginning. The empty one shows that a gate with a password no longer opens without one.
    for (const char* wrong : {"lock 7", "Lock 7 ", "", "Lock"}) {
        boxes.Clear();
        expectGate(QString::fromLatin1(wrong), false);
        EXPECT_EQ(boxes.Texts(), QStringList{kGateRefusal});
    }

    // A second change takes the password the first one set, exactly as typed.
    boxes.Clear();
    EXPECT_FALSE(changeByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1", QStringLiteral("Lock 7 "), QStringLiteral("Z"),
                                                  QStringLiteral("Z")));
    EXPECT_EQ(boxes.Texts(), QStringList{kOldIncorrect});
    EXPECT_EQ(boxes.Last().icon, 0);
    // The refused dialog is still open and changeByMenu does not hand it out, so it is looked up
    // again and closed. Otherwise the next openByMenu could find this one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<shell::frmChnPwdEdt*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    boxes.Clear();
    // With its leading blank this password has exactly 15 characters, the most that can be kept.
    // The same text without the blank is then refused by the gate, so the blank was stored as part
    // of it.
    EXPECT_TRUE(changeByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1", QStringLiteral("Lock 7"),
                                                 QStringLiteral(" Zeta Pass 15ch"), QStringLiteral(" Zeta Pass 15ch")));
    EXPECT_EQ(boxes.Texts(), QStringList{kEdtDelChanged});
    expectGate(QStringLiteral("Lock 7"), false);
    expectGate(QStringLiteral("Zeta Pass 15ch"), false);
    expectGate(QStringLiteral(" Zeta Pass 15ch"), true);

    // Clearing the password: the gate then takes only an empty box.
    boxes.Clear();
    EXPECT_TRUE(changeByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1", QStringLiteral(" Zeta Pass 15ch"), QString(),
                                                 QString()));
    // A cleared password is stored as an empty value, not as the hash of an empty text.
    EXPECT_TRUE(edtDelStored().isEmpty());
    expectGate(QString(), true);
    expectGate(QStringLiteral("x"), false);
}

TEST_F(PasswordTest, EdtDelPasswordLongerThanItsStoreIsRefusedNotCut)
{
    startAndLogIn(QStringLiteral("su"), QString());
    QPointer<shell::frmChnPwdEdt> d = openByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1");
    ASSERT_NE(d.data(), nullptr);
    // The box accepts 20 characters but the store only 15, so a text of 16 gets past the box and
    // has to be refused by the check at saving.
    const QString sixteen = QStringLiteral("abcdefghijklmnop");
    fill(d, QString(), sixteen, sixteen);
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The new password is too long: it can have at most 15 characters.\r\n"
                                                "The password has not been changed."));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Change Password"));
    EXPECT_EQ(d->focusWidget(), d->txtNewPass);
    EXPECT_TRUE(edtDelStored().isEmpty());

    boxes.Clear();
    // The first 15 letters are accepted, with the old password still empty because the refused
    // attempt stored nothing.
    fill(d, QString(), sixteen.left(15), sixteen.left(15));
    boxes.AnswerDefault();
    d->cmdSave->click();
    EXPECT_EQ(boxes.Texts(), QStringList{kEdtDelChanged});
    expectGate(sixteen.left(15), true);
    // All sixteen letters must be refused: if the text typed at the gate were cut to 15, it would
    // match and open.
    expectGate(sixteen, false);
}

TEST_F(PasswordTest, LoginPasswordsLongerThanTheirBoxesAreRefused)
{
    startAndLogIn(QStringLiteral("su"), QString());
    // User id -1 means su, and 5 is the company user from the set-up. For each, a password of
    // exactly the limit passes and one more character is refused with the limit named in the text.
    struct Case {
        std::int32_t userId;
        const char* old;
        int max;
    } cases[] = {{-1, "", shell::kSuPassMaxLen}, {5, "old pw", shell::kUserPassMaxLen}};
    for (const Case& c : cases) {
        const QString ok(c.max, QLatin1Char('k'));
        const QString tooLong(c.max + 1, QLatin1Char('k'));
        EXPECT_TRUE(shell::ValidatePwdChange(c.userId, QString::fromLatin1(c.old), ok, ok).ok()) << c.userId;
        const lib::Result<> check = shell::ValidatePwdChange(c.userId, QString::fromLatin1(c.old), tooLong, tooLong);
        ASSERT_TRUE(check.refused(shell::PwdRefused::TooLong)) << c.userId;
        EXPECT_TRUE(check.refusal().text.contains(QStringLiteral("at most %1 characters").arg(c.max)));
    }
    // su's password is kept trimmed, so blanks around it do not count.
    const QString padded = QStringLiteral("  ") + QString(shell::kSuPassMaxLen, QLatin1Char('k')) + QStringLiteral("  ");
    // The padded text is four characters over the limit but passes. The empty old password still
    // fits, since ValidatePwdChange only checks and the accepted cases above saved nothing.
    EXPECT_TRUE(shell::ValidatePwdChange(-1, QString(), padded, padded).ok());
}

TEST_F(PasswordTest, NobodyLoggedInGetsNeitherDialog)
{
    start();
    ASSERT_NE(openYear(1), nullptr);
    boxes.Clear();
    for (const char* form : {"frmChangePwd", "frmChnPwdEdt"}) {
        boxes.Clear();
        boxes.AnswerDefault();
        // The form is opened by name through the registry, not from the menu, so the form itself
        // has to turn the caller away.
        QPointer<QWidget> w = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(form)));
        EXPECT_TRUE(!w || !w->isVisible()) << form;
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("No user has been log on currently.")}) << form;
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A refused form must be destroyed and also forgotten by the registry; a remaining entry
        // would point to a form that is gone.
        EXPECT_EQ(w.data(), nullptr) << form;
        EXPECT_EQ(shell::FormRegistry::global().Instance(QString::fromLatin1(form)), nullptr);
    }
}

TEST_F(PasswordTest, SaveThatCannotWriteReportsAndKeepsTheOldPassword)
{
    startAndLogIn(QStringLiteral("Ravi"), QStringLiteral("old pw"));
    QPointer<shell::frmChangePwd> d = openByMenu<shell::frmChangePwd>("mnuChPWD1");
    ASSERT_NE(d.data(), nullptr);
    // Another computer holds the user file's write lock.
    std::optional<testsupport::OtherComputerSave> hold(std::in_place, path(QStringLiteral("S1.sdb")));
    // The short timeout makes SQLite give up on the lock after about 50 ms, so the failure comes
    // quickly.
    App::state().cnSecurity.SetBusyTimeout(50);
    fill(d, QStringLiteral("old pw"), QStringLiteral("next"), QStringLiteral("next"));
    boxes.AnswerDefault();
    d->cmdSave->click();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Save Error"));
    // The text begins with the error number and a blank, so the check does not depend on the
    // wording that follows.
    EXPECT_TRUE(boxes.Last().text.startsWith(QString::number(db::ErrNo::Busy) + QLatin1Char(' ')))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().icon, 0);
    EXPECT_TRUE(d && d->isVisible());
    // The lock is released before the stored password is read back, so the check does not depend
    // on the other computer's hold.
    hold.reset();
    EXPECT_TRUE(sys::VerifyPassword(userHash(5), QStringLiteral("old pw")));
    // The connection is shared by the whole program, so a failed save must not leave its
    // transaction open: later work on it would run inside that transaction.
    EXPECT_FALSE(App::state().cnSecurity.InTransaction());

    // A user removed meanwhile is a failure, not a change of nothing.
    const lib::Result<> gone = shell::SaveUserPwd(42, QStringLiteral("x"));
    // SQL does not treat an update that matches no row as an error, so the save has to notice this
    // itself and report it with a description.
    ASSERT_TRUE(gone.refused(shell::PwdRefused::Error));
    EXPECT_FALSE(gone.refusal().error->description.isEmpty());
    EXPECT_EQ(gone.refusal().title, QStringLiteral("Save Error"));
}

TEST_F(PasswordTest, StoredPasswordThatCannotBeReadStopsTheChange)
{
    startAndLogIn(QStringLiteral("su"), QString());
    QPointer<shell::frmChnPwdEdt> d = openByMenu<shell::frmChnPwdEdt>("mnuChPwEdtDel1");
    ASSERT_NE(d.data(), nullptr);
    // Another computer holds the system file exclusively, so not even a read gets through.
    db::Connection other;
    // A second connection to the same file plays the other computer, because SQLite locks work
    // between connections, even within one process.
    other.Open(path(QStringLiteral("QNSYSDB.MDB")));
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    App::state().cnSystem.SetBusyTimeout(50);
    fill(d, QString(), QStringLiteral("Lock 7"), QStringLiteral("Lock 7"));
    boxes.AnswerDefault();
    d->cmdSave->click();
    // The lock is given up before the first assertion, since ASSERT leaves the test at once, and
    // the checks below need to read the file again.
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // The title shows where it stopped: reading the stored password failed during validation,
    // before anything was written. A failed write is titled "Save Error" instead.
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation error"));
    EXPECT_EQ(boxes.Last().icon, 0);
    EXPECT_TRUE(d && d->isVisible());
    EXPECT_TRUE(edtDelStored().isEmpty());
    // The gate still opens for an empty text, so the unreadable password was not taken for a
    // missing one and replaced by "Lock 7".
    expectGate(QString(), true);
}
