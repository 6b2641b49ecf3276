// Login, rights and log-out through the real windows.
#include "shell/frame/MainMenu.h"
#include "shell/QNChkRgt.h"
#include "support/ShellTest.h"
#include "support/Windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Runs the login, the menu rights and the log-out through the main window, with message boxes
// answered from a script. SetUp makes a company in the test's folder; openAndLogin then starts the
// program, opens year 1, fills in the login form and presses OK. Results are read from
// App::state(), from the main window's panels and from the visible and enabled flags of its menu
// actions. Users and passwords have to be in the folder, and box answers queued, before the step
// that needs them. The later tests put plain widgets into the MDI area to see how open windows
// hold up a log-out or a change of year.
class LoginTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testsupport::MakeCompany(folder());
    }

    // Starts, opens the company year and logs in with the given name and password; the
    // caller queues the answers of the boxes the login shows.
    shell::frmLoginPharma* openAndLogin(const QString& user, const QString& password)
    {
        start();
        shell::frmLoginPharma* form = openYear(1);
        EXPECT_NE(form, nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        if (!form)
            return nullptr;
        // The form comes up with su already filled in, so a test for another user has to overwrite
        // the name.
        EXPECT_EQ(form->txtUserName->text(), QStringLiteral("su"));
        form->txtUserName->setText(user);
        form->txtPassword->setText(password);
        // Drops the boxes recorded while the year was opening, so that Texts() afterwards lists
        // just those of the login. The answers queued by the caller are still needed by the click
        // below.
        boxes.Clear();
        form->cmdOK->click();
        return form;
    }

    // Logs in as su, answering the welcome.
    void openAndLoginAsSu()
    {
        boxes.Expect(QStringLiteral("Welcome su"));
        openAndLogin(QStringLiteral("su"), QString());
        ASSERT_TRUE(App::state().blnLoggedIn);
        // Forgets the welcome, so a test can compare Texts() with the boxes of its own steps.
        boxes.Clear();
    }

    QAction* action(const char* name) const { return main->Menus()->Action(QString::fromLatin1(name)); }

    // The rights-controlled menu actions of the main window.
    QList<QAction*> rightsActions() const
    {
        // Gathered by object name from the window's actions rather than from a fixed list, so a
        // new rights-controlled menu falls under these checks without a change here.
        QList<QAction*> out;
        for (QAction* a : main->findChildren<QAction*>())
            if (shell::IsRightsControlledName(a->objectName()))
                out << a;
        return out;
    }

    // These three menus are the exception to the usual rights: they show disabled before login and
    // are hidden after it, even for su.
    static bool isModelMenu(const QString& n)
    {
        return n == QLatin1String("mnuSales1") || n == QLatin1String("mnuSalRpts1") || n == QLatin1String("mnuSalCsCr2");
    }
};

} // namespace

TEST_F(LoginTest, SuWithEmptyPasswordGetsEveryMenuButTheModelsHidden)
{
    boxes.AnswerDefault();
    // Spaces around su and a password of nothing but spaces still log in, yet the welcome and the
    // user panel show the name as typed, hence the double space in "Welcome  su ".
    openAndLogin(QStringLiteral(" su "), QStringLiteral("  "));
    const lib::AppState& s = App::state();
    ASSERT_TRUE(s.blnLoggedIn) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // su has the id -1; a company user gets the id of the user row, and 0 means nobody is logged
    // in.
    EXPECT_EQ(s.intUserId, -1);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Welcome  su ")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Login success."));
    EXPECT_EQ(main->Panel(3), QStringLiteral("User:  su "));
    EXPECT_EQ(login(), nullptr);
    const QList<QAction*> all = rightsActions();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(all.size(), 100);
    for (QAction* a : all) {
        if (isModelMenu(a->objectName()))
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
        else
            EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_TRUE(main->Menus()->Toolbar()->isEnabled());
    // isHidden() asks about the toolbar itself, so the check does not depend on the main window
    // being on screen.
    EXPECT_FALSE(main->Menus()->Toolbar()->isHidden());
}

TEST_F(LoginTest, BeforeLoginRightsMenusShowDisabledModelMenusIncluded)
{
    // No year is opened here: this is the state straight after the start, with log-in and exit
    // usable.
    start();
    for (QAction* a : rightsActions())
        EXPECT_TRUE(a->isVisible() && !a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(action("mnuLogIn")->isEnabled());
    EXPECT_TRUE(action("mnuExit")->isEnabled());
    EXPECT_FALSE(main->Menus()->Toolbar()->isEnabled());
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndModelMenusHiddenAgain)
{
    // The password is set before the program starts; the first try differs from it just by the
    // capital C.
    testsupport::SetSuPassword(folder(), QStringLiteral("chemist"));
    boxes.AnswerDefault();
    shell::frmLoginPharma* form = openAndLogin(QStringLiteral("su"), QStringLiteral("Chemist"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("User name or Password is not correct..!")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Login message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbExclamation);
    EXPECT_FALSE(App::state().blnLoggedIn);
    EXPECT_EQ(App::state().intUserId, 0);
    EXPECT_EQ(login(), form);   // the login stays open
    // A refused login already hides the model menus, while the other rights menus stay as they
    // were, visible and disabled.
    EXPECT_FALSE(action("mnuSales1")->isVisible());
    EXPECT_FALSE(action("mnuActMst1")->isEnabled());

    boxes.Clear();
    // The same form is used for a second try. Spaces around su's password are ignored, though its
    // case is not.
    form->txtPassword->setText(QStringLiteral(" chemist "));
    boxes.Expect(QStringLiteral("Welcome su"));
    form->cmdOK->click();
    EXPECT_TRUE(App::state().blnLoggedIn);
}

TEST_F(LoginTest, UserGrantedOneMenuSeesTheOthersVisibleAndDisabled)
{
    // Covers the three outcomes of a right: a row saying yes enables the menu, a row saying no
    // hides it, and a menu without a row stays visible but disabled.
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw1"),
                         {{QStringLiteral("mnuActMst1"), true}, {QStringLiteral("mnuPrdmst1"), false}});
    boxes.Expect(QStringLiteral("Welcome Ravi"));
    openAndLogin(QStringLiteral("Ravi"), QStringLiteral("pw1"));
    ASSERT_TRUE(App::state().blnLoggedIn) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(App::state().intUserId, 1);
    EXPECT_TRUE(action("mnuActMst1")->isVisible());
    EXPECT_TRUE(action("mnuActMst1")->isEnabled());
    EXPECT_FALSE(action("mnuPrdmst1")->isVisible());   // a row saying no hides it
    for (QAction* a : rightsActions()) {
        const QString n = a->objectName();
        // The two menus with rows of their own are checked above and the model menus follow their
        // own rule, so the loop is left with the menus that have no row.
        if (n == QLatin1String("mnuActMst1") || n == QLatin1String("mnuPrdmst1") || isModelMenu(n))
            continue;
        EXPECT_TRUE(a->isVisible() && !a->isEnabled()) << n.toStdString();
    }
    EXPECT_FALSE(action("mnuSalCsCr2")->isVisible());
}

TEST_F(LoginTest, CompanyUserNameAndPasswordCompareExactly)
{
    struct Case {
        const char* name;
        const char* password;
        bool ok;
    } cases[] = {
        {"Ravi", "pw1", true}, {"ravi", "pw1", false}, {"Ravi ", "pw1", false}, {"Ravi", "PW1", false},
        {"Ravi", "pw1 ", false}, {"SU", "", false},
    };
    testsupport::AddUser(folder(), 1, 1, QStringLiteral("Ravi"), QStringLiteral("pw1"));
    // The first try fails on purpose: a refusal leaves the login window open, which gives the test
    // a form to type into again.
    boxes.Expect(QStringLiteral("User name or Password is not correct..!"));
    shell::frmLoginPharma* form = openAndLogin(QStringLiteral("nobody"), QString());
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Expect(c.ok ? QStringLiteral("Welcome ") + QString::fromLatin1(c.name)
                          : QStringLiteral("User name or Password is not correct..!"));
        form->txtUserName->setText(QString::fromLatin1(c.name));
        form->txtPassword->setText(QString::fromLatin1(c.password));
        form->cmdOK->click();
        EXPECT_EQ(App::state().blnLoggedIn, c.ok) << c.name << "/" << c.password;
        if (c.ok)
            break;   // the login window has closed
    }
}

TEST_F(LoginTest, DuplicateUserNameLogsInWithTheFirstRowWhosePasswordMatches)
{
    // Ids 5 and 6 share a name and differ in password. Logging in with "second" has to pass over
    // row 5, stop at 6 and not be upset by row 7, which matches neither name nor password.
    testsupport::AddUser(folder(), 1, 5, QStringLiteral("Ravi"), QStringLiteral("first"));
    testsupport::AddUser(folder(), 1, 6, QStringLiteral("Ravi"), QStringLiteral("second"));
    testsupport::AddUser(folder(), 1, 7, QStringLiteral("Asha"), QStringLiteral("x"));
    boxes.Expect(QStringLiteral("Welcome Ravi"));
    openAndLogin(QStringLiteral("Ravi"), QStringLiteral("second"));
    EXPECT_TRUE(App::state().blnLoggedIn);
    EXPECT_EQ(App::state().intUserId, 6);   // a later non-matching row does not undo it
}

TEST_F(LoginTest, CompanyWithoutUsersSaysSo)
{
    // Two boxes come in a row, the notice that no user exists and then the ordinary refusal, so
    // two answers are queued.
    boxes.AnswerDefault(2);
    openAndLogin(QStringLiteral("Ravi"), QStringLiteral("pw1"));
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Not even a single user been defined yet now.!"),
                                          QStringLiteral("User name or Password is not correct..!")}));
    EXPECT_EQ(boxes.Titles().first(), QStringLiteral("Login Message"));
}

TEST_F(LoginTest, LogOutDisablesTheRightsMenusAgain)
{
    openAndLoginAsSu();
    boxes.Answer(ui::vbYes);
    action("mnuLogOut")->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure you want to log out?")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Confirmation message."));
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    const lib::AppState& s = App::state();
    EXPECT_FALSE(s.blnLoggedIn);
    // Logging out also closes the year: intNewId goes back to 0 and the company panel is emptied,
    // not just the user.
    EXPECT_EQ(s.intUserId, 0);
    EXPECT_EQ(s.intNewId, 0);
    EXPECT_EQ(main->Panel(3), QStringLiteral("User: Not log in."));
    EXPECT_EQ(main->Panel(1), QString());
    // The menus return to their state before login, which includes showing the model menus again,
    // disabled.
    for (QAction* a : rightsActions())
        EXPECT_TRUE(a->isVisible() && !a->isEnabled()) << a->objectName().toStdString();
    // The reference to the main window has to outlive the reset of the login state.
    EXPECT_EQ(s.frmMdiRef, main.get());

    boxes.Clear();
    // With nobody logged in there is no question to confirm, just this one notice.
    boxes.AnswerDefault();
    action("mnuLogOut")->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Nobody is logged in")});
}

TEST_F(LoginTest, LogOutAnsweredNoChangesNothing)
{
    openAndLoginAsSu();
    boxes.Answer(ui::vbNo);
    action("mnuLogOut")->trigger();
    EXPECT_TRUE(App::state().blnLoggedIn);
    EXPECT_TRUE(action("mnuActMst1")->isEnabled());
}

TEST_F(LoginTest, LogOutIsRefusedWhileAWindowIsOpen)
{
    openAndLoginAsSu();
    // A bare widget is enough, since the refusal goes by the windows in the MDI area and lists
    // them by title.
    auto* child = new QWidget;
    child->setWindowTitle(QStringLiteral("Sales Invoice"));
    main->mdiArea()->addSubWindow(child)->show();
    // The order matters: the confirmation is asked first, and the open windows are reported after
    // the Yes.
    boxes.Answer(ui::vbYes).AnswerDefault();
    action("mnuLogOut")->trigger();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Sales Invoice\r\rKestrova Detector has detected that the Entry Window(s) or Report(s) listed \r"
                             "above is/are opened. Please close all these opened Window(s)/Report(s) then select \r"
                             "the year you want to work."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Some forms are opened."));
    EXPECT_TRUE(App::state().blnLoggedIn);
    EXPECT_EQ(App::state().intNewId, 1);
}

// A window whose Close only hides it (the product tree) is out of the clerk's reach: it does
// not hold the log-out (nor a restore, which asks the same).
TEST_F(LoginTest, AWindowClosedToHiddenDoesNotHoldTheLogOut)
{
    openAndLoginAsSu();
    auto* tree = new QWidget;
    tree->setWindowTitle(QStringLiteral("Product Master"));
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(tree);
    sub->show();
    // The subwindow stays in the MDI area but is no longer visible, so being in the area is not
    // what holds the log-out.
    sub->hide();
    boxes.Answer(ui::vbYes);
    action("mnuLogOut")->trigger();
    // Just the confirmation appears, without the open-forms box after it.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Are you sure you want to log out?")});
    EXPECT_FALSE(App::state().blnLoggedIn);
}

// Choosing a year while windows of the open one are on screen is refused with the open-forms
// box: a window kept open would go on working on the year chosen. Closed, the year opens.
TEST_F(LoginTest, SelectCompanyIsRefusedWhileAWindowOfTheYearIsOpen)
{
    openAndLoginAsSu();
    auto* shares = new QWidget;
    shares->setWindowTitle(QStringLiteral("Profit Share Distribution"));
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(shares);
    sub->show();
    action("mnuSelComp")->trigger();
    shell::frmSelAccPhrm* sel = selection();
    ASSERT_NE(sel, nullptr);
    // Year 1 is the year already open; even choosing it again is refused while a window is up.
    ASSERT_TRUE(sel->SelectYear(1));
    boxes.Expect(QStringLiteral("Profit Share Distribution\r\rKestrova Detector has detected that the Entry Window(s) or "
                                "Report(s) listed \rabove is/are opened. Please close all these opened Window(s)/Report(s) "
                                "then select \rthe year you want to work."));
    sel->cmdOk->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Some forms are opened."));
    // The refusal leaves the selection open and brings up no login, so the clerk can close the
    // window and press OK again.
    EXPECT_EQ(selection(), sel);
    EXPECT_EQ(login(), nullptr);
    EXPECT_TRUE(App::state().blnLoggedIn);

    sub->close();
    // The same selection window is used for the second press. This time it closes and the login
    // for the chosen year comes up.
    sel->cmdOk->click();
    EXPECT_EQ(selection(), nullptr);
    EXPECT_NE(login(), nullptr);
}

// After a login the main window shows its menus, the toolbar and, in the status bar, the
// company, the year and the user.
TEST_F(LoginTest, TheMainWindowAfterLoginShowsMenusToolbarAndWhoIsWorkingWhere)
{
    openAndLoginAsSu();
    // A fixed size is set before showing, so the layout in the picture does not hang on a default
    // size.
    main->resize(1100, 700);
    main->show();
    EXPECT_EQ(main->Panel(1), QStringLiteral("Alpha"));
    EXPECT_EQ(main->Panel(2), QStringLiteral("01-Apr-2010 - 31-Mar-2011"));
    EXPECT_EQ(main->Panel(3), QStringLiteral("User: su"));
    QToolBar* toolbar = main->Menus()->Toolbar();
    QList<QWidget*> shown{main->menuBar(), toolbar};
    // Qt makes the toolbar's buttons itself from the actions, so the widgets have to be asked for
    // through widgetForAction.
    for (QAction* button : toolbar->actions())
        shown << toolbar->widgetForAction(button);
    shown << testsupport::Controls(main->statusBar());
    // Menu bar and toolbar make 2, the toolbar buttons 2 and the status panels 3, so 7 widgets
    // must be found before the picture is checked for them.
    EXPECT_EQ(shown.size(), 2 + 2 + 3) << "the two toolbar buttons and the three panels";
    testsupport::ExpectPictureShows(main.get(), QStringLiteral("main_window_after_login"), shown);
}
