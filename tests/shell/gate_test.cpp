// The edit/delete password gate through its real box.
#include "platform/sys/PasswordHash.h"
#include "shell/frmEdtDelPass.h"
#include "support/ShellTest.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks the edit/delete password gate from the stored value to the yes or no that
// shell::ChkEdtDelPass returns. A test first writes EdtDelPass into the company's NewMst row, then
// scripts what the user does in the box and calls the gate. The answer comes back as the return
// value, while a wrong password also leaves a message in the scripted boxes. The row and
// App::state() are shared, so the company has to be made and opened before a password is stored.
const QString kRefusal = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");

class GateTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        testsupport::MakeCompany(folder());
        App::state().cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
        App::state().intNewId = 1;
    }
    void storePassword(const QString& password)
    {
        // An empty password is written unhashed; the tests below use that as a company without a
        // password.
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {password.isEmpty() ? QString() : sys::HashPassword(password)});
    }
    // Types the text into the box and presses OK, or closes the box when ok is false.
    bool ask(const QString& typed, bool ok = true)
    {
        // The handler must be registered before the gate is called, because it is what fills and
        // closes the box while the call is running.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed, ok](shell::frmEdtDelPass& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Edit / Delete Passward"));
            EXPECT_EQ(box.txtPassword->echoMode(), QLineEdit::Password);
            box.txtPassword->setText(typed);
            if (ok)
                box.cmdOK->click();
            else
                box.reject();
        });
        return shell::ChkEdtDelPass(App::state().intUserId, QDate(2010, 5, 1));
    }
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(GateTest, RefusesAWrongPasswordWithItsMessage)
{
    storePassword(QStringLiteral("Lock 7"));
    // The wrong entries differ from "Lock 7" by case, by a trailing space, by being empty or by
    // being cut short, so the match has to be exact.
    struct Case {
        const char* typed;
        bool ok;
    } cases[] = {{"Lock 7", true}, {"lock 7", false}, {"Lock 7 ", false}, {"", false}, {"Lock", false}};
    for (const Case& c : cases) {
        boxes.Clear();
        // An answer is queued just for the refusals, as the right password shows no message.
        if (!c.ok)
            boxes.AnswerDefault();
        EXPECT_EQ(ask(QString::fromLatin1(c.typed)), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.Last().text, kRefusal);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Pass ward not correct."));
            EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
        }
    }
}

TEST_F(GateTest, CompanyWithoutPasswordLetsAnEmptyBoxThrough)
{
    storePassword(QString());
    EXPECT_TRUE(ask(QString()));
    boxes.Expect(kRefusal);
    EXPECT_FALSE(ask(QStringLiteral("x")));
}

// Cancel, Escape or closing the box: nothing is edited or deleted, and no box says the
// password was wrong, with a password or without one.
TEST_F(GateTest, CancellingTheBoxRefusesWithoutABox)
{
    // The stored password itself is typed before closing, so the refusal can come from nothing but
    // the closing.
    for (const QString& stored : {QStringLiteral("secret"), QString()}) {
        SCOPED_TRACE(stored.toStdString());
        storePassword(stored);
        EXPECT_FALSE(ask(stored, false));
        // ask() closes through reject(); this second pass goes through the Cancel button.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"),
                                         [](shell::frmEdtDelPass& box) { box.cmdCancel->click(); });
        EXPECT_FALSE(shell::ChkEdtDelPass(App::state().intUserId, QDate(2010, 5, 1)));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
}

TEST_F(GateTest, ClearTextInTheRowNeverMatches)
{
    // Written around storePassword, so the column holds the plain word where the gate expects a
    // hash.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = 'secret' where NewId = 1"));
    boxes.Expect(kRefusal);
    EXPECT_FALSE(ask(QStringLiteral("secret")));
}
