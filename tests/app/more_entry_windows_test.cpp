// Entries | More Entry Windows: the entry windows that no other menu item opens, reached by
// the keyboard as a user reaches them (Alt+E, the submenu's letter, Enter).

#include "app/Forms.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "support/CompanyYearTest.h"
#include "support/MenuWindow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MoreEntryWindows : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        app::RegisterForms(menus.forms);
        lib::InstallKeyConventions(*qApp);
        menus.window.resize(900, 600);
        menus.window.show();
        menus.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menus.window));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        for (const char* form : {"frmActDefByDn", "FrmSalesBill", "frmDC"})
            menus.forms.Unload(QString::fromLatin1(form));
        lib::RemoveKeyConventions(*qApp);
        CompanyYearTest::TearDown();
    }

    // A key pressed where the keyboard sends it: to an open menu, else to the focus, else to
    // the active window.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static QString OpenMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->objectName() : QString();
    }

    testsupport::MenuWindow menus;
};

TEST_F(MoreEntryWindows, TheByeDownDefinitionsOpenByKeyboard)
{
    ASSERT_EQ(menus.forms.Instance(QStringLiteral("frmActDefByDn")), nullptr);
    Press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), QStringLiteral("OthEnt0"));
    Press(Qt::Key_M);
    EXPECT_EQ(OpenMenu(), QStringLiteral("mnuMoreEnt1"));
    Press(Qt::Key_Return);
    EXPECT_EQ(OpenMenu(), QString());

    QWidget* form = menus.forms.Instance(QStringLiteral("frmActDefByDn"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Account Definition - Bye Down"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// The standard bill and challan: the window the company's entry-form setting chooses for the
// sales and challan menus, reached by the arrow keys in the submenu.
TEST_F(MoreEntryWindows, TheStandardBillAndChallanOpenByKeyboardInTheFormTheSettingChooses)
{
    // The open year, whose dates a new document takes.
    App::state().dtYrFrDt = companyParams().from;
    App::state().dtYrToDt = companyParams().to;
    const std::pair<const char*, const char*> cases[] = {{"mnuStdBill2", "FrmSalesBill"}, {"mnuStdDC2", "frmDC"}};
    for (const auto& [item, form] : cases) {
        SCOPED_TRACE(item);
        Press(Qt::Key_E, Qt::AltModifier);
        Press(Qt::Key_M);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(sub);
        // Down from the first item to the one asked for, passing over the separators.
        int downs = -1;
        for (QAction* a : sub->actions()) {
            if (!a->isSeparator() && a->isVisible())
                ++downs;
            if (a->objectName() == QLatin1String(item))
                break;
        }
        ASSERT_GE(downs, 0);
        if (!sub->activeAction())
            Press(Qt::Key_Down);
        for (int i = 0; i < downs; ++i)
            Press(Qt::Key_Down);
        ASSERT_TRUE(sub->activeAction());
        ASSERT_EQ(sub->activeAction()->objectName(), QString::fromLatin1(item));
        Press(Qt::Key_Return);
        QWidget* window = menus.forms.Instance(QString::fromLatin1(form));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
