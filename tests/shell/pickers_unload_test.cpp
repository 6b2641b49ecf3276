// The product windows a login keeps loaded go, frame and all, when another company is chosen.
#include "support/ShellTest.h"

#include "shell/frame/FormRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Registers a plain widget as the product master form, logs in, shows it in the MDI area and then
// chooses the company again, expecting the widget, its subwindow and the registry's instance all
// to be gone. The form registry is shared by the whole process, so teardown withdraws the
// registration before the base fixture destroys the main window.
class PickersUnloadTest : public ShellTest {
protected:
    void TearDown() override
    {
        shell::FormRegistry::global().Unregister(QStringLiteral("FrmProductMaster"));
        ShellTest::TearDown();
    }
};

TEST_F(PickersUnloadTest, ChoosingACompanyAgainTakesTheShownProductMasterAway)
{
    testsupport::MakeCompany(folder());
    shell::FormRegistry& forms = shell::FormRegistry::global();
    forms.Register(QStringLiteral("FrmProductMaster"), [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("FrmProductMaster"));
        w->setWindowTitle(QStringLiteral("Product Master"));
        return w;
    });
    startAndLogIn();
    QPointer<QWidget> tree = forms.Instance(QStringLiteral("FrmProductMaster"));
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->isVisible());
    forms.Open(shell::OpenRequest(QStringLiteral("FrmProductMaster")));
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);

    shell::ShowCompanySelection(main.get());
    ASSERT_NE(openYear(1), nullptr);
    // deleteLater only queues a deletion, and no event loop runs here to carry it out, so queued
    // deletions are delivered by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), nullptr);
}

} // namespace
