#pragma once
// A main window with its menu (testsupport::MenuWindow) over a fixture's open company, the
// masters' windows registered by the names the menu opens them with.

#include "masters/RegisterForms.h"
#include "support/MenuWindow.h"

#include <gtest/gtest.h>
#include <memory>

template <class Base>
class MastersMenuTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        masters::RegisterForms(forms);
    }
    void TearDown() override
    {
        menus.reset();   // the windows go before the company's files close
        Base::TearDown();
    }
    void choose(const char* item) { menus->Choose(QString::fromLatin1(item)); }

    std::unique_ptr<testsupport::MenuWindow> menus = std::make_unique<testsupport::MenuWindow>();
    shell::FormRegistry& forms = menus->forms;
    QMainWindow* const window = &menus->window;
    QMdiArea* const area = menus->area;
};
