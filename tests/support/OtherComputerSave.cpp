/*
 * Holds a data file's write lock through a separate connection, from construction until release.
 */
#include "support/OtherComputerSave.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

OtherComputerSave::OtherComputerSave(const QString& path)
{
    cn_.Open(path);
    char* error = nullptr;
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write.
    if (sqlite3_exec(cn_.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, &error) == SQLITE_OK)
        holding_ = true;
    else
        ADD_FAILURE() << "the other computer could not take the write lock of " << path.toStdString() << ": "
                      << (error ? error : "");
    sqlite3_free(error);
}

OtherComputerSave::~OtherComputerSave()
{
    Release();
}

void OtherComputerSave::Release()
{
    // The flag makes a second call harmless, such as the destructor's after an explicit release.
    if (holding_)
        sqlite3_exec(cn_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    holding_ = false;
}

} // namespace testsupport
