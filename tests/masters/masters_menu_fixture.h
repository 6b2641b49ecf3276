#pragma once
// A main window with its menu over a fixture's open company, the masters' windows registered
// by the names the menu opens them with.

#include "masters/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <memory>

template <class Base>
class MastersMenuTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        window = std::make_unique<QMainWindow>();
        area = new QMdiArea(window.get());
        window->setCentralWidget(area);
        masters::RegisterForms(forms);
        menu = std::make_unique<shell::MainMenu>(window.get(), area, shell::ShellActions{}, &forms);
    }
    void TearDown() override
    {
        menu.reset();
        window.reset();
        Base::TearDown();
    }
    void choose(const char* item)
    {
        QAction* a = menu->Action(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->setEnabled(true);   // as after a login with the right
        a->trigger();
    }

    shell::FormRegistry forms;
    std::unique_ptr<QMainWindow> window;
    QMdiArea* area = nullptr;
    std::unique_ptr<shell::MainMenu> menu;
};
