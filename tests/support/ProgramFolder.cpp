#include "support/ProgramFolder.h"

#include "lib/AppState.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <mutex>

namespace testsupport {

namespace {
QTemporaryDir* builtOnce()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static std::once_flag once;
    std::call_once(once, [] {
        dir = std::make_unique<QTemporaryDir>();
        schema::BuildProgramFolder(dir->path(), true);
    });
    return dir.get();
}
} // namespace

std::unique_ptr<QTemporaryDir> MakeProgramFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QDir src(builtOnce()->path());
    for (const QString& f : src.entryList(QDir::Files)) {
        const QString to = dir->path() + QLatin1Char('/') + f;
        QFile::copy(src.filePath(f), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return dir;
}

QString BuildFolder()
{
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

void ProgramFolderTest::TearDown()
{
    App::state().CloseAll();
    App::resetState();
    qunsetenv("TARVELO_HOME");
}
