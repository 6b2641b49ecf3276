#pragma once
// A main window with the program's menus and toolbar built on it, an MDI area and a form
// registry of its own: what the menu items open, and where, without the rest of the program.
//
//   testsupport::MenuWindow menus;
//   masters::RegisterForms(menus.forms);
//   menus.Choose("mnuActMst1");
//   EXPECT_NE(menus.forms.Instance("frmActMst"), nullptr);

#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QString>

namespace testsupport {

class MenuWindow {
public:
    MenuWindow();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // Triggers the item or toolbar button of that control name (a name the menus lack fails
    // the test), as a click does: a disabled item does nothing.
    void Trigger(const QString& name);
    // Enables the item, as a login with the right does, then triggers it.
    void Choose(const QString& name);

    shell::FormRegistry forms;   // outlives the window and the forms open in it
    QMainWindow window;
    QMdiArea* const area;
    shell::MainMenu* const menu;   // a child of the window
};

} // namespace testsupport
