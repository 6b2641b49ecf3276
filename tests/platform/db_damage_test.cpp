// A data file found damaged during the session: the damaged one of the files a connection holds
// is named once, nothing more is written to it through any connection, the others stay
// writable; and the check of a file tells sound, damaged and unreadable apart.
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/Damage.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace db;

namespace {

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        make(year(), "CREATE TABLE Lines (LineId INTEGER PRIMARY KEY, Note TEXT);");
        make(master(), "CREATE TABLE Items (ItemId INTEGER PRIMARY KEY, Name TEXT);");
        for (const QString& f : {year(), master()}) {
            Connection cn;
            cn.Open(f);
            const QString table = f == year() ? QStringLiteral("Lines") : QStringLiteral("Items");
            for (int i = 1; i <= 50; ++i)
                cn.Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table), {i, QString(40, QLatin1Char('x'))});
        }
        SetDamageNotifier([this](const QString& path, const QString&) { told << path; });
    }
    void TearDown() override
    {
        SetDamageNotifier({});
        ForgetDamage();
    }

    QString year() const { return dir.filePath(QStringLiteral("T11.sdb")); }
    QString master() const { return dir.filePath(QStringLiteral("M1.sdb")); }

    static void make(const QString& path, const char* sql)
    {
        Connection cn;
        cn.Open(path, true);
        cn.Execute(QString::fromLatin1(sql));
    }

    // Overwrites the root page of the table (the file closed).
    static void spoil(const QString& path, const QString& table)
    {
        int root = 0, pageSize = 0;
        {
            Connection cn;
            cn.Open(path);
            root = int(cn.OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table})[0].toInt());
            pageSize = int(cn.OpenRecordset(QStringLiteral("PRAGMA page_size"))[0].toInt());
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QStringList told;
};

} // namespace

TEST_F(DamageTest, TheDamagedFileOfAConnectionIsNamedOnceAndNeverWrittenAgain)
{
    spoil(master(), QStringLiteral("Items"));
    // The year connection holds the master file attached, as an open company does.
    Connection cn;
    cn.Open(year());
    ASSERT_TRUE(cn.Attach(QLatin1String(schema::Master), master()));
    const QByteArray spoilt = bytes(master());

    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(cn.OpenRecordset(QStringLiteral("SELECT count(*), sum(length(Name)) FROM Mst.Items")), DbError);
    EXPECT_EQ(told, QStringList{master()});
    EXPECT_TRUE(IsDamaged(master()));
    EXPECT_FALSE(IsDamaged(year()));

    // Writes refused, naming the file: a transaction on a connection that holds it, a single
    // statement on it, through its own connection or another one.
    Connection own;
    own.Open(master());
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"transaction holding it", [&] { Transaction tr(cn); }},
        {"statement through the attached name", [&] { cn.Execute(QStringLiteral("DELETE FROM Mst.Items WHERE ItemId = 1")); }},
        {"statement on its own connection", [&] { own.Execute(QStringLiteral("DELETE FROM Items WHERE ItemId = 2")); }},
        {"script on its own connection", [&] { own.Execute(QStringLiteral("SELECT 1; DELETE FROM Items WHERE ItemId = 3")); }},
        {"save across the files", [&] {
             Connection other;
             other.Open(year());
             CrossFileTransaction tr(other, {{schema::Master, master()}});
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(master())) << e.description().toStdString();
            EXPECT_TRUE(IsDamageCode(e.sqliteCode()));
        }
    }
    // Reads of the file still run; the sound year file is still written on a connection of its own.
    EXPECT_NO_THROW(own.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master")));
    Connection sound;
    sound.Open(year());
    EXPECT_NO_THROW(sound.Execute(QStringLiteral("DELETE FROM Lines WHERE LineId = 1")));
    own.Close();
    cn.Close();
    EXPECT_EQ(bytes(master()), spoilt);
    EXPECT_EQ(told, QStringList{master()});
}

TEST_F(DamageTest, TheCheckOfAFileTellsSoundDamagedAndUnreadableApart)
{
    const QString junk = dir.filePath(QStringLiteral("junk.sdb"));
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write(QByteArray(4096, 'j'));
    j.close();
    spoil(year(), QStringLiteral("Lines"));
    const struct {
        const char* what;
        QString path;
        FileCheck::State state;
    } cases[] = {
        {"sound", master(), FileCheck::State::Sound},
        {"page overwritten", year(), FileCheck::State::Damaged},
        {"not a database", junk, FileCheck::State::Damaged},
        {"missing", dir.filePath(QStringLiteral("none.sdb")), FileCheck::State::Unchecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileCheck check = QuickCheck(c.path);
        EXPECT_EQ(check.state, c.state) << check.finding.toStdString();
        EXPECT_EQ(check.finding.isEmpty(), c.state == FileCheck::State::Sound) << check.finding.toStdString();
    }
    // Checking marks nothing.
    EXPECT_TRUE(told.isEmpty());
}

// The check at opening: a damaged file is marked as a statement's report marks it; a sound one
// is not checked again while it stays as it was; a check that needs more than the time left is
// done whole on a thread of its own, and one stopped there marks nothing.
TEST_F(DamageTest, FilesCheckedAtOpeningAreMarkedOnceAndLongChecksGoBehind)
{
    spoil(year(), QStringLiteral("Lines"));
    EXPECT_TRUE(CheckAtOpening({master(), year()}, 5000).isEmpty());
    EXPECT_EQ(told, QStringList{year()});
    EXPECT_TRUE(IsDamaged(year()));
    EXPECT_FALSE(IsDamaged(master()));

    // Checked sound and unchanged: nothing to do even without time.
    EXPECT_TRUE(CheckAtOpening({master()}, 0).isEmpty());

    // Changed since: checked again, here behind the opening.
    {
        Connection cn;
        cn.Open(master());
        cn.Execute(QStringLiteral("INSERT INTO Items VALUES (99, 'new')"));
    }
    spoil(master(), QStringLiteral("Items"));
    std::atomic<int> done{0};
    QStringList behind;
    EXPECT_EQ(CheckAtOpening({master()}, 0, [&](const QStringList& files) { behind = files; ++done; }),
              QStringList{master()});
    WaitForBackgroundChecks();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(behind, QStringList{master()});
    EXPECT_EQ(told, (QStringList{year(), master()}));

    // A check stopped part way marks nothing and does not report.
    ForgetDamage();
    told.clear();
    done = 0;
    CheckAtOpening({master()}, 0, [&](const QStringList&) { ++done; });
    StopBackgroundChecks();
    WaitForBackgroundChecks();
    EXPECT_LE(done.load(), 1);
    EXPECT_EQ(told.size(), done.load()) << "a finished check marks and reports, a stopped one neither";
}

// A time limit cuts a long check short without calling the file damaged.
TEST_F(DamageTest, ACheckPastItsTimeIsLeftUncheckedNotDamaged)
{
    {
        Connection cn;
        cn.Open(master());
        Transaction tr(cn);
        for (int i = 100; i < 60000; ++i)
            cn.Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"), {i, QString(200, QLatin1Char('y'))});
        tr.Commit();
    }
    std::atomic<bool> stop{true};
    const FileCheck stopped = QuickCheck(master(), 0, &stop);
    EXPECT_EQ(stopped.state, FileCheck::State::Unchecked);
    EXPECT_TRUE(stopped.cut);
    EXPECT_FALSE(QuickCheck(master(), 60000).cut);
}
