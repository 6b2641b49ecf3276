/*
 * Gives each test its own copy of the program's data files and clears the shared state around it.
 * The files are built once through the folder cache, which in turn asks here for the build folder
 * to keep them in. Tests reach the files through short-lived connections, separate from those on
 * the program state.
 */
#include "support/ProgramFolder.h"

#include "lib/AppState.h"
#include "schema/Schema.h"
#include "support/FolderCache.h"

#include <QDir>

namespace testsupport {

std::unique_ptr<QTemporaryDir> MakeProgramFolder()
{
    const QString built = CachedFolder(QStringLiteral("program-folder"),
                                       [](const QString& folder) { schema::BuildProgramFolder(folder, true); });
    auto dir = std::make_unique<QTemporaryDir>();
    CopyFiles(built, dir->path(), FilesIn(built));
    return dir;
}

QString BuildFolder()
{
    // The environment variable wins over the compiled-in path; with neither, the current folder
    // serves.
    QString d = qEnvironmentVariable("TARVELO_TEST_BUILD_DIR");
#ifdef TARVELO_TEST_BUILD_DIR
    if (d.isEmpty())
        d = QStringLiteral(TARVELO_TEST_BUILD_DIR);
#endif
    return d.isEmpty() ? QDir::currentPath() : d;
}

} // namespace testsupport

void ProgramFolderTest::SetUp()
{
    dir_ = testsupport::MakeProgramFolder();
    ASSERT_TRUE(dir_->isValid());
    qputenv("TARVELO_HOME", dir_->path().toUtf8());
    App::resetState();
}

void ProgramFolderTest::execute(const QString& file, const QString& sql, const db::Params& params)
{
    db::Connection cn;
    cn.Open(path(file));
    cn.Execute(sql, params);
}

db::Value ProgramFolderTest::scalar(const QString& file, const QString& sql, const db::Params& params)
{
    db::Connection cn;
    cn.Open(path(file));
    auto rs = cn.OpenRecordset(sql, params);
    return rs.EOF_() ? db::Value() : rs[0];
}

void ProgramFolderTest::TearDown()
{
    // The connections close while their files still exist: the temporary folder goes later, with
    // the fixture object.
    App::state().CloseAll();
    App::resetState();
    qunsetenv("TARVELO_HOME");
}
