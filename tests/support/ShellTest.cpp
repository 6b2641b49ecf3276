/*
 * Drives the shell's windows for a test through their own controls: start() makes the main window,
 * openYear() chooses a year in the selection window, logIn() fills in the login window, and
 * startAndLogIn() runs the three in that order. The windows are looked up among the visible
 * top-level widgets at each call, so no pointer to them is kept between steps.
 */
#include "support/ShellTest.h"

#include "shell/SubMainPharma.h"

#include <gtest/gtest.h>

void ShellTest::SetUp()
{
    ProgramFolderTest::SetUp();
    MDIPharma::SetEndProgramHandler([this] { ended = true; });
    shell::InitConstants();
}

void ShellTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSelAccPhrm") || w->objectName() == QLatin1String("frmLoginPharma"))
            delete w;
    main.reset();
    // The handler captures this fixture. It is cleared after the main window is gone, so a request
    // to end made during that destruction still finds it.
    MDIPharma::SetEndProgramHandler(nullptr);
    ProgramFolderTest::TearDown();
}

MDIPharma& ShellTest::start()
{
    main = std::make_unique<MDIPharma>();
    return *main;
}

shell::frmSelAccPhrm* ShellTest::selection()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<shell::frmSelAccPhrm*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

shell::frmLoginPharma* ShellTest::login()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<shell::frmLoginPharma*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

shell::frmLoginPharma* ShellTest::openYear(std::int16_t oldId)
{
    shell::frmSelAccPhrm* sel = selection();
    EXPECT_NE(sel, nullptr);
    if (!sel)
        return nullptr;
    EXPECT_TRUE(sel->SelectYear(oldId));
    sel->cmdOk->click();
    return login();
}

void ShellTest::logIn(const QString& user, const QString& password)
{
    shell::frmLoginPharma* form = login();
    if (!form)
        form = shell::ShowLogin(main.get());
    ASSERT_NE(form, nullptr);
    form->txtUserName->setText(user);
    form->txtPassword->setText(password);
    // Scripted before the click, because the welcome box comes up while click() is still running.
    boxes.Expect(QStringLiteral("Welcome ") + user);
    form->cmdOK->click();
    ASSERT_TRUE(App::state().blnLoggedIn) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    boxes.Clear();
}

void ShellTest::startAndLogIn(const QString& user, const QString& password, std::int16_t oldId)
{
    start();
    ASSERT_NE(openYear(oldId), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    logIn(user, password);
}
