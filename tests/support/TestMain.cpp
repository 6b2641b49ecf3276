// main() of every test executable: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/sys/PasswordHash.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests hash many passwords; the cheapest cost keeps them quick.
    sys::SetPasswordHashCost(sys::HashCost::Minimal);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
