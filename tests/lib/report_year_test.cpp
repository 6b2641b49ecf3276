// The report connection: a second, read-only connection to the open year with a small page
// cache, following the open year.
#include "core_fixture.h"

#include "lib/ReportConnections.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <gtest/gtest.h>

namespace report_year {

class ReportYearTest : public CoreDb {
protected:
    void TearDown() override
    {
        lib::CloseReportYear();
        CoreDb::TearDown();
    }
};

TEST_F(ReportYearTest, ReadsTheCommittedYearWithASmallCacheAndWritesNothing)
{
    lib::AppState& s = App::state();
    s.strYearPath = year().Path();
    db::Connection& report = lib::ReportYear();
    EXPECT_NE(&report, &s.cnYear);
    EXPECT_EQ(report.OpenRecordset(QStringLiteral("PRAGMA cache_size"))[0].toInt(), -lib::kReportPageCacheKiB);
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo) values (7, 1, 1, 'R7')"));
    EXPECT_EQ(report.OpenRecordset(QStringLiteral("select RgEntNo from PrdEnt where PrdEntId = 7"))[0].toString(),
              QStringLiteral("R7"));
    EXPECT_THROW(report.Execute(QStringLiteral("delete from PrdEnt")), db::DbError);
    EXPECT_EQ(&lib::ReportYear(), &report) << "one connection while the year stays open";

    // Another year opened: the report connection follows it.
    const QString other = folder() + QStringLiteral("/other.sdb");
    ASSERT_TRUE(QFile::copy(s.strYearPath, other));
    year().Execute(QStringLiteral("delete from PrdEnt where PrdEntId = 7"));
    s.strYearPath = other;
    EXPECT_EQ(lib::ReportYear().Path(), other);
    EXPECT_EQ(lib::ReportYear().OpenRecordset(QStringLiteral("select count(*) from PrdEnt where PrdEntId = 7"))[0].toInt(), 1);
}

// The connections handed to the reports are the state's own under the templates' keys (any
// case), and a state made anew gets its own.
TEST(ReportConnections, AreTheStatesOwnUnderTheTemplatesKeys)
{
    for (int state = 0; state < 2; ++state) {
        lib::AppState& s = App::state();
        const report::Connections cns = lib::ReportConnections();
        const std::pair<const char*, db::Connection*> keys[] = {
            {"system", &s.cnSystem}, {"datset", &s.cnDatSet},     {"master", &s.cnMaster},
            {"year", &s.cnYear},     {"format", &s.cnFormat},     {"settings", &s.cnSetting},
            {"security", &s.cnSecurity}, {"datawork", &s.cnDataWork}, {"stklog", &s.cnStkLog}};
        for (const auto& [key, cn] : keys)
            EXPECT_EQ(cns.Get(QString::fromLatin1(key)), cn) << key << ", state " << state;
        EXPECT_EQ(lib::ReportConnections().Get(QStringLiteral(" Year ")), &s.cnYear) << "state " << state;
        EXPECT_EQ(cns.Keys().size(), 9) << "state " << state;
        App::resetState();
    }
}

} // namespace report_year
