// The check of file names read from data files: only a name of a file of the folder itself.

#include "platform/sys/ProgramFolder.h"

#include <gtest/gtest.h>

TEST(BareFileName, OnlyANameOfTheFolderItselfPasses)
{
    struct Case {
        const char* name;
        bool bare;
    } cases[] = {
        {"T11.sdb", true},           {"T1_12.sdb", true},      {"..T11.sdb", true},
        {"", false},                 {".", false},             {"..", false},
        {"../T11.sdb", false},       {"sub/T11.sdb", false},   {"/tmp/T11.sdb", false},
        {"..\\T11.sdb", false},      {"C:T11.sdb", false},     {"C:\\data\\T11.sdb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::IsBareFileName(QString::fromLatin1(c.name)), c.bare) << c.name;
}
