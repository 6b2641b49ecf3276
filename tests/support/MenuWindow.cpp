/*
 * Builds the menus on a bare window and fires their actions by name.
 */
#include "support/MenuWindow.h"

#include <QAction>
#include <gtest/gtest.h>

namespace testsupport {

// The initialisers use window and forms, which the class declares ahead of area and menu, so both
// are already constructed here.
MenuWindow::MenuWindow()
    : area(new QMdiArea(&window)),
      menu(new shell::MainMenu(&window, area, {}, &forms))
{
    window.setCentralWidget(area);
}

void MenuWindow::Trigger(const QString& name)
{
    QAction* action = menu->Action(name);
    ASSERT_NE(action, nullptr) << name.toStdString();
    action->trigger();
}

void MenuWindow::Choose(const QString& name)
{
    QAction* action = menu->Action(name);
    ASSERT_NE(action, nullptr) << name.toStdString();
    action->setEnabled(true);
    action->trigger();
}

} // namespace testsupport
