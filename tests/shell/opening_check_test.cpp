// Damage on pages that no statement reads is found when the files are opened: each data file is
// checked at the opening within its time, a file that needs longer behind it (the status bar
// says so), and a damaged one is named in a box and written no more.
#include "platform/db/Damage.h"
#include "platform/db/Transaction.h"
#include "shell/DamagedFiles.h"
#include "shell/QNConnect.h"
#include "support/ShellTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QStatusBar>

namespace openingcheck {

// Overwrites the root page of the table (the file closed).
void SpoilTable(const QString& file, const char* table)
{
    int root = 0, pageSize = 0;
    {
        db::Connection cn;
        cn.Open(file);
        root = int(cn.OpenRecordset(QStringLiteral("select rootpage from sqlite_master where name = ?"),
                                    {QString::fromLatin1(table)})[0]
                       .toInt());
        pageSize = int(cn.OpenRecordset(QStringLiteral("PRAGMA page_size"))[0].toInt());
    }
    ASSERT_GT(root, 1) << table;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
}

class OpeningCheck : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        testsupport::MakeCompany(folder());
    }
    void TearDown() override
    {
        db::WaitForBackgroundChecks();
        shell::SetOpeningCheckTime(checkTime);
        ShellTest::TearDown();
    }

    // The boxes of damaged files shown once the program is back in its loop.
    QStringList DamageBoxes(int expected = 1)
    {
        boxes.AnswerDefault(expected);
        QCoreApplication::processEvents();
        QStringList out;
        for (const auto& b : boxes.boxes())
            if (b.title == shell::kDamagedFileTitle)
                out << b.text;
        return out;
    }

    const int checkTime = shell::OpeningCheckTime();
};

} // namespace openingcheck

using openingcheck::OpeningCheck;

// A page of the master file, of the company's settings file and of the stock log that the
// opening and the login never read: each is named as the company opens, and nothing more is
// written to it.
TEST_F(OpeningCheck, DamageThatNoStatementMeetsIsNamedWhenTheCompanyOpens)
{
    struct Case {
        const char* file;
        const char* table;
        db::Connection lib::AppState::*cn;
    } const cases[] = {
        {"M1.sdb", "PrdMst", &lib::AppState::cnMaster},
        {"X1.sdb", "TaxSet2", &lib::AppState::cnSetting},
        {"StockLog.mdb", "StkLog", &lib::AppState::cnStkLog},
    };
    for (const Case& c : cases)
        openingcheck::SpoilTable(path(QLatin1String(c.file)), c.table);

    start();
    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QStringList shown = DamageBoxes(int(std::size(cases)));
    ASSERT_EQ(shown.size(), int(std::size(cases))) << shown.join(QLatin1Char('|')).toStdString();
    logIn();
    lib::AppState& s = App::state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QLatin1String(c.file));
        EXPECT_TRUE(db::IsDamaged(file));
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [&](const QString& t) {
                                    return t.startsWith(QStringLiteral("The data file ") + file + QStringLiteral(" is damaged"));
                                }),
                  1);
        EXPECT_THROW(db::Transaction tr(s.*c.cn), db::DbError);
    }
    // The sound files are written as before.
    EXPECT_FALSE(db::IsDamaged(s.strYearPath));
    EXPECT_FALSE(db::IsDamaged(s.strSecurityPath));
    EXPECT_NO_THROW(db::Transaction tr(s.cnSecurity));
}

// A file that needs more than the opening's time is checked behind it: the status bar names the
// files being checked, then says they are checked; the damage found is named as before.
TEST_F(OpeningCheck, FilesThatNeedLongerAreCheckedInTheBackground)
{
    openingcheck::SpoilTable(path(QStringLiteral("StockLog.mdb")), "StkLog");
    start();
    db::WaitForBackgroundChecks();
    shell::SetOpeningCheckTime(0);
    openYear(1);
    logIn();
    const QString checking = main->statusBar()->currentMessage();
    EXPECT_TRUE(checking.startsWith(QStringLiteral("Checking "))) << checking.toStdString();
    EXPECT_TRUE(checking.endsWith(QStringLiteral(" for damage in the background..."))) << checking.toStdString();
    for (const char* name : {"M1.sdb", "T11.sdb", "StockLog.mdb"})
        EXPECT_TRUE(checking.contains(QLatin1String(name))) << name;

    db::WaitForBackgroundChecks();
    const QStringList shown = DamageBoxes();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("StockLog.mdb")));
    EXPECT_TRUE(db::IsDamaged(path(QStringLiteral("StockLog.mdb"))));
    EXPECT_TRUE(main->statusBar()->currentMessage().endsWith(QStringLiteral(" checked for damage.")))
        << main->statusBar()->currentMessage().toStdString();

}

// The company opened again in a new session, its files as the last session closed them: no file
// is checked again. A page of the master file overwritten between the sessions is found at the
// next opening, the other files still not checked.
TEST_F(OpeningCheck, AYearOpenedAgainUnchangedIsNotCheckedAgainAndAChangedFileIs)
{
    start();
    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    logIn();
    db::WaitForBackgroundChecks();
    ASSERT_EQ(db::ChecksRunAtOpening(), 11);   // the program's four files and the company's seven
    shell::CloseConnections();

    const auto nextSession = [&] {
        db::ForgetDamage();
        ASSERT_EQ(shell::OpenCompanyYearJet(), QString());
        db::WaitForBackgroundChecks();
        shell::CloseConnections();
    };
    nextSession();
    EXPECT_EQ(db::ChecksRunAtOpening(), 0);
    nextSession();
    EXPECT_EQ(db::ChecksRunAtOpening(), 0);

    openingcheck::SpoilTable(path(QStringLiteral("M1.sdb")), "PrdMst");
    db::ForgetDamage();
    ASSERT_EQ(shell::OpenCompanyYearJet(), QString());
    db::WaitForBackgroundChecks();
    EXPECT_EQ(db::ChecksRunAtOpening(), 1);
    EXPECT_TRUE(db::IsDamaged(path(QStringLiteral("M1.sdb"))));
    EXPECT_EQ(DamageBoxes().size(), 1);
}
