// main() of every test executable: a QApplication on the offscreen platform, boxes that fail
// the test unless a script answers them, and a clean slate after each test (windows, the
// form registry, the program state), then GoogleTest.
#include "platform/sys/Allocator.h"
#include "platform/sys/PasswordHash.h"
#include "shell/frame/FormRegistry.h"
#include "support/ScriptedBoxes.h"
#include "support/TestReset.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Runs after each test, while failures still count against it: whatever the test left
// behind is taken down, so the next test starts as the first one did.
class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
public:
    ResetAfterEachTest() : forms_(shell::FormRegistry::global().Names()) {}

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (ui::CurrentBoxHandler() != &testsupport::UnscriptedBoxes()) {
            ADD_FAILURE() << "a box handler installed by the test is still in place after it";
            ui::SetBoxHandler(&testsupport::UnscriptedBoxes());
        }
        testsupport::TakeDownWhatTheTestLeft(forms_);
    }

private:
    const QStringList forms_;   // registered before the first test
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::PaintOnOneThread();
    // Tests hash many passwords; the cheapest cost keeps them quick.
    sys::SetPasswordHashCost(sys::HashCost::Minimal);
    ui::SetBoxHandler(&testsupport::UnscriptedBoxes());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return RUN_ALL_TESTS();
}
