#pragma once
// A fresh program folder for each test: the data files built by the schema builder (built
// once per build of the test executable, then copied; see FolderCache.h), TARVELO_HOME
// pointing at it, and a fresh program state.

#include "platform/db/Connection.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Copies the data files the schema builder makes (built once) into a new temporary folder.
std::unique_ptr<QTemporaryDir> MakeProgramFolder();

// Folder of the build (for pictures of windows a test saves), from TARVELO_TEST_BUILD_DIR.
QString BuildFolder();

} // namespace testsupport

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return dir_->path(); }
    QString path(const QString& fileName) const { return dir_->path() + QLatin1Char('/') + fileName; }

    // A statement on a data file of the folder, through a connection of the test's own.
    void execute(const QString& file, const QString& sql, const db::Params& params = {});
    // The first field of the first row (null when there is none), read through a connection
    // of the test's own, so it sees only what has been committed.
    db::Value scalar(const QString& file, const QString& sql, const db::Params& params = {});

private:
    std::unique_ptr<QTemporaryDir> dir_;
};
