// A save over the open company's year file, master file and StockLog.mdb: one transaction on
// the year connection, the other two attached under their schema names.

#include "core_fixture.h"
#include "lib/CompanySave.h"

namespace company_save {

class CompanySave : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        lib::AppState& s = App::state();
        s.strMasterPath = path(QStringLiteral("M1.sdb"));
        s.strStkLogPath = path(QStringLiteral("StockLog.mdb"));
    }

    // Counts read through connections of their own: what is committed.
    static std::int64_t Rows(const QString& file, const char* sql)
    {
        db::Connection cn;
        cn.Open(file);
        return cn.OpenRecordset(QLatin1String(sql))[0].toInt();
    }
    std::int64_t YearRows() { return Rows(year().Path(), "select count(*) from ActMst where ActId = 500"); }
    std::int64_t MasterRows() { return Rows(path(QStringLiteral("M1.sdb")), "select count(*) from ActMst where ActId = 500"); }
    std::int64_t LogRows() { return Rows(path(QStringLiteral("StockLog.mdb")), "select count(*) from StkLog"); }

    // One row into each file; the year file's own ActMst takes one too.
    void WriteAll()
    {
        db::Connection& cn = year();
        cn.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
        cn.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (500, 1, 'BANK', 4)"));
        cn.Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId, IssQty) values (1, 1, 5)"));
    }
};

TEST_F(CompanySave, AllThreeFilesOrNone)
{
    const std::int64_t logBefore = LogRows();
    try {
        auto tr = lib::BeginCompanySave();
        WriteAll();
        year().Execute(QStringLiteral("insert into SLog.StkLog (StkLogId, NewId) values (1, 1)"));   // same key
        tr.Commit();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(YearRows(), 0);
    EXPECT_EQ(MasterRows(), 0);
    EXPECT_EQ(LogRows(), logBefore);

    {
        auto tr = lib::BeginCompanySave();
        WriteAll();
        tr.Commit();
    }
    EXPECT_EQ(YearRows(), 1);
    EXPECT_EQ(MasterRows(), 1);
    EXPECT_EQ(LogRows(), logBefore + 1);
    // The year connection is left as it was: nothing attached, no transaction.
    EXPECT_TRUE(year().AttachedPath(QLatin1String(db::schema::Master)).isEmpty());
    EXPECT_TRUE(year().AttachedPath(QLatin1String(db::schema::StockLog)).isEmpty());
    EXPECT_FALSE(year().InTransaction());
}

} // namespace company_save
