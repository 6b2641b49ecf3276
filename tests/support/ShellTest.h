#pragma once
// A program folder with the main window started the way the program starts it: the shell's
// windows (company and year selection, login, the menus) driven through their real controls,
// message boxes answered by a script.
//
//   testsupport::MakeCompany(folder());
//   startAndLogIn();                          // su, year 1
//   main->Menus()->Action("mnuActMst1")->trigger();

#include "lib/AppState.h"
#include "shell/MDIPharma.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmSelAccPhrm.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using shell::MDIPharma;

class ShellTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the main window; it shows the company selection (or ends the program).
    MDIPharma& start();

    // The company selection or the login window on screen, or nullptr.
    static shell::frmSelAccPhrm* selection();
    static shell::frmLoginPharma* login();

    // Opens year oldId through the selection window and returns the login window.
    shell::frmLoginPharma* openYear(std::int16_t oldId);

    // Logs in through the login window on screen (or, when none is, the one Log In shows),
    // answering its welcome; the test stops when the login is refused.
    void logIn(const QString& user = QStringLiteral("su"), const QString& password = QString());

    // Starts the program, opens year oldId and logs in.
    void startAndLogIn(const QString& user = QStringLiteral("su"), const QString& password = QString(),
                       std::int16_t oldId = 1);

    ScriptedBoxes boxes;
    std::unique_ptr<MDIPharma> main;
    bool ended = false;   // the program asked to end
};
