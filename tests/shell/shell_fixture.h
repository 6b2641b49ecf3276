#pragma once
// A program folder with the main window started the way the program starts it: the shell's
// windows are driven through their real controls, message boxes answered by a script.
#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "shell/MDIPharma.h"
#include "shell/QNChkRgt.h"
#include "shell/SubMainPharma.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmSelAccPhrm.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using shell::MDIPharma;

class ShellTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        MDIPharma::SetEndProgramHandler([this] { ended = true; });
        shell::InitConstants();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSelAccPhrm") || w->objectName() == QLatin1String("frmLoginPharma"))
                delete w;
        main.reset();
        MDIPharma::SetEndProgramHandler(nullptr);
        ProgramFolderTest::TearDown();
    }

    MDIPharma& start()
    {
        main = std::make_unique<MDIPharma>();
        return *main;
    }

    static shell::frmSelAccPhrm* selection()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<shell::frmSelAccPhrm*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    static shell::frmLoginPharma* login()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<shell::frmLoginPharma*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Opens year oldId through the selection window and returns the login window.
    shell::frmLoginPharma* openYear(std::int16_t oldId)
    {
        shell::frmSelAccPhrm* sel = selection();
        EXPECT_NE(sel, nullptr);
        if (!sel)
            return nullptr;
        EXPECT_TRUE(sel->SelectYear(oldId));
        sel->cmdOk->click();
        return login();
    }

    // Logs in through the login window on screen (or, when none is, the one Log In shows),
    // answering its welcome; the test stops when the login is refused.
    void logIn(const QString& user = QStringLiteral("su"), const QString& password = QString())
    {
        shell::frmLoginPharma* form = login();
        if (!form)
            form = shell::ShowLogin(main.get());
        ASSERT_NE(form, nullptr);
        form->txtUserName->setText(user);
        form->txtPassword->setText(password);
        boxes.Expect(QStringLiteral("Welcome ") + user);
        form->cmdOK->click();
        ASSERT_TRUE(App::state().blnLoggedIn) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        boxes.Clear();
    }

    // Starts the program, opens year oldId and logs in.
    void startAndLogIn(const QString& user = QStringLiteral("su"), const QString& password = QString(),
                       std::int16_t oldId = 1)
    {
        start();
        ASSERT_NE(openYear(oldId), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        logIn(user, password);
    }

    ScriptedBoxes boxes;
    std::unique_ptr<MDIPharma> main;
    bool ended = false;
};

