// The test harness itself: the company a test starts from, made once and copied, is the one
// the creation makes; and what a test leaves behind is taken down before the next one.
#include "menu_fixture.h"
#include "platform/db/Connection.h"
#include "support/CompanyFixture.h"
#include "support/FolderCache.h"
#include "support/ProgramFolder.h"
#include "support/TestReset.h"

#include <QFile>
#include <functional>

namespace {

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of two folders are the same files with the same bytes.
void ExpectSameFiles(const QString& expected, const QString& actual)
{
    const QStringList names = testsupport::FilesIn(expected);
    EXPECT_EQ(testsupport::FilesIn(actual), names);
    for (const QString& name : names)
        EXPECT_TRUE(Contents(expected + QLatin1Char('/') + name) == Contents(actual + QLatin1Char('/') + name))
            << name.toStdString();
}

const testsupport::CompanyParams kBeta{2, 3, QStringLiteral("Beta"), QDate(2011, 4, 1), QDate(2012, 3, 31),
                                       QStringLiteral("00")};

} // namespace

TEST(CachedCompany, IsWhatTheCreationMakesForTheSameParametersAndFiles)
{
    using Make = std::function<QString(const QString&, const testsupport::CompanyParams&)>;
    struct Case {
        const char* name;
        std::function<QStringList(const QString& folder, const Make& make)> steps;
    } cases[] = {
        {"the default company", [](const QString& f, const Make& make) { return QStringList{make(f, {})}; }},
        {"other parameters", [](const QString& f, const Make& make) { return QStringList{make(f, kBeta)}; }},
        {"a second company after the first",
         [](const QString& f, const Make& make) { return QStringList{make(f, {}), make(f, kBeta)}; }},
        {"a folder the test changed first",
         [](const QString& f, const Make& make) {
             db::Connection cn;
             cn.Open(f + QStringLiteral("/Settings.mdb"));
             cn.Execute(QStringLiteral("delete from Files where MdlId = 12 and FrFile = 'QNDATP.MDB'"));
             cn.Close();
             return QStringList{make(f, {})};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = testsupport::MakeProgramFolder();
        const QStringList years = c.steps(fresh->path(), testsupport::CreateCompany);
        // The first call may make the entry, the second copies it: both match.
        for (int round = 0; round < 2; ++round) {
            auto cached = testsupport::MakeProgramFolder();
            EXPECT_EQ(c.steps(cached->path(), testsupport::MakeCompany), years) << round;
            ExpectSameFiles(fresh->path(), cached->path());
        }
    }
}

// The harness's clean slate after each test: windows, forms the test registered, program state.
TEST(TestHarness, WhatATestLeftIsTakenDown)
{
    shell::FormRegistry& registry = shell::FormRegistry::global();
    const QStringList before = registry.Names();
    registry.Register(QStringLiteral("frmLeftOpen"), [] { return new FakeDialog; });
    QPointer<QWidget> single = registry.Open(shell::OpenRequest(QStringLiteral("frmLeftOpen")));
    ASSERT_FALSE(single.isNull());
    QPointer<QWidget> loose = new QWidget;
    QPointer<QWidget> child = new QDialog(loose);
    loose->show();
    child->show();
    App::state().intNewId = 5;

    testsupport::TakeDownWhatTheTestLeft(before);
    EXPECT_TRUE(single.isNull());
    EXPECT_TRUE(loose.isNull());
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_EQ(registry.Names(), before);
    EXPECT_EQ(registry.Instance(QStringLiteral("frmLeftOpen")), nullptr);
    EXPECT_EQ(App::state().intNewId, 0);
}
