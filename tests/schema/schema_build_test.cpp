// The builder: every data file is written whole, from the one definition, the same way every
// time; templates are refreshed on a rebuild while files holding a user's data are kept.
#include "SchemaTestUtil.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "schema/SchemaBuild.h"
#include "schema/SchemaDef.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/WriteRefusal.h"
#include "support/OtherComputerSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace schematest;

namespace {

const QStringList kCompanyTemplates = {
    QStringLiteral("QNDATM1.MDB"), QStringLiteral("QNDATF.MDB"),   QStringLiteral("QNDATFR.MDB"),
    QStringLiteral("QNDATS.MDB"),  QStringLiteral("QNDATSEC.MDB"), QStringLiteral("QNDATP.MDB"),
};
const QStringList kWorkingFiles = {
    QStringLiteral("Settings.mdb"),  QStringLiteral("QNSYSDB.MDB"),  QStringLiteral("QNDATSet1.mdb"),
    QStringLiteral("QNiDatDet.MDB"), QStringLiteral("DataWork.mdb"), QStringLiteral("StockLog.mdb"),
};

class BuiltFolder : public ProgramFolderTest {};

} // namespace

TEST_F(BuiltFolder, EveryDataFileOpensAndHoldsItsDefinedTables)
{
    const QStringList names = schema::DataFileNames();
    for (const QString& f : kCompanyTemplates + kWorkingFiles)
        EXPECT_TRUE(names.contains(f)) << f.toStdString();

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path(name)));
        QStringList expected = schema::TableNames(name);
        ASSERT_FALSE(expected.isEmpty());
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(StoredTables(path(name)), expected);
    }
}

TEST_F(BuiltFolder, TableNamesAreFoundCaseBlindAndUnknownFilesHaveNone)
{
    EXPECT_EQ(schema::TableNames(QStringLiteral("qndatm1.mdb")), schema::TableNames(QStringLiteral("QNDATM1.MDB")));
    EXPECT_TRUE(schema::TableNames(QStringLiteral("QNDATM1.MDB")).contains(QStringLiteral("ActMst")));
    EXPECT_TRUE(schema::TableNames(QStringLiteral("NoSuch.mdb")).isEmpty());
}

TEST_F(BuiltFolder, SettingsFileCarriesTheDatabasePassword)
{
    QSettings ini(path(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Database/Password")).toString(), QStringLiteral("qm7461kvz"));
}

TEST_F(BuiltFolder, TextComparesCaseBlindAndDatesKeepTheirIsoText)
{
    db::Connection cn;
    cn.Open(path(QStringLiteral("QNDATF.MDB")));
    cn.Execute(QStringLiteral("INSERT INTO SP (SPId, DocPref, DocNo, DocId, DocDate) VALUES (1, 'a/', 7, 93, ?)"),
               {QDate(2011, 3, 31)});
    cn.Execute(QStringLiteral("INSERT INTO SP (SPId, DocPref, DocNo, DocId, DocDate) VALUES (2, 'B/', 8, 93, ?)"),
               {QDate(2010, 4, 1)});
    EXPECT_EQ(Query(cn, QStringLiteral("SELECT SPId FROM SP WHERE DocPref = 'A/'")).at(0).at(0).toInt(), 1);
    const Rows byDate = Query(cn, QStringLiteral("SELECT SPId, DocDate FROM SP ORDER BY DocDate"));
    ASSERT_EQ(byDate.size(), 2u);
    EXPECT_EQ(byDate[0][0].toInt(), 2);
    EXPECT_EQ(byDate[0][1].toString(), QStringLiteral("2010-04-01"));
    const Rows byPref = Query(cn, QStringLiteral("SELECT SPId FROM SP ORDER BY DocPref"));
    EXPECT_EQ(byPref[0][0].toInt(), 1);   // "a/" before "B/" when case is ignored
}

TEST_F(BuiltFolder, LookupsOfTheLineTablesUseAnIndex)
{
    // Stock positions and account balances sum line rows per product or account; without
    // an index every such sum reads the whole year. Where the program's reads also name the
    // company and year, the product or account must still lead the search (an index led by
    // the company and year reads every row of the year), even before the file has any
    // statistics.
    struct Case {
        const char* file;
        const char* sql;
        const char* leads;   // the first column the search goes by, or the first ones as the plan
                             // writes them ("A=? AND B"); nullptr: any index
    };
    const Case cases[] = {
        {"QNDATF.MDB", "SELECT Sum(BasQty) FROM SF2 WHERE PrdId = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM SF2 WHERE SF1Id = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM SPDet WHERE SPId = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM SPDet WHERE PrdId = 5", nullptr},
        {"QNDATF.MDB", "SELECT Sum(Amt) FROM File2 WHERE ActId = 5", nullptr},
        {"QNDATF.MDB", "SELECT Sum(DocAmt) FROM File1 WHERE ActId = 5 AND DocDate <= '2011-03-31'", nullptr},
        {"QNDATF.MDB", "SELECT * FROM File1 WHERE DocDate BETWEEN '2010-04-01' AND '2010-04-30'", nullptr},
        {"QNDATF.MDB", "SELECT Sum(BasQty) FROM PrdEntDet WHERE PrdEntId = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM PrdEnt WHERE PrdId = 5", nullptr},
        {"QNDATF.MDB", "SELECT Sum(BasQty) FROM OpStk WHERE PrdId = 5", nullptr},
        {"QNDATF.MDB", "SELECT Sum(OpAmt) FROM OpBal WHERE ActId = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM AgA1 WHERE ActId = 5", nullptr},
        {"QNDATF.MDB", "SELECT * FROM MdlsDefM WHERE MdlFrTrnId = 5 AND EngnId = 1", nullptr},
        {"QNDATF.MDB", "SELECT Max(DocNo) FROM SP WHERE NewId = 1 AND OldId = 1 AND DocId = 93", nullptr},
        {"QNDATM1.MDB", "SELECT * FROM ActMst WHERE ActGrpId = 4", nullptr},
        {"QNDATM1.MDB", "SELECT * FROM PrtyWRate WHERE PrdId = 5", nullptr},
        {"QNDATM1.MDB", "SELECT * FROM UnitCnv WHERE PrdId = 5", nullptr},
        // the opening, line and voucher reads of a stock position and an account balance
        {"QNDATF.MDB", "SELECT Sum(BasQty) FROM OpStk WHERE PrdId = 5 AND NewId = 1 AND OldId = 1", "PrdId"},
        {"QNDATF.MDB",
         "SELECT Sum(BasQty) FROM OpStk WHERE PrdId = 5 AND NewId = 1 AND OldId = 1 AND GdnId = 1 AND CostId = 1",
         "PrdId"},
        {"QNDATF.MDB", "SELECT Sum(OpAmt) FROM OpBal WHERE ActId = 5 AND NewId = 1 AND OldId = 1", "ActId"},
        {"QNDATF.MDB", "SELECT Sum(OpAmt) FROM OpBal WHERE ActId = 5 AND NewId = 1 AND OldId = 1 AND CostId = 2",
         "ActId"},
        {"QNDATF.MDB",
         "SELECT Sum(SF2.BasQty) FROM SF2 CROSS JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE SF2.PrdId = 5 AND "
         "SF1.NewId = 1 AND SF1.OldId = 1",
         "PrdId"},
        {"QNDATF.MDB",
         "SELECT Sum(DocAmt) FROM File1 WHERE ActId = 5 AND NewId = 1 AND OldId = 1 AND DocDate < '2011-01-16'",
         "ActId"},
        {"QNDATF.MDB",
         "SELECT Sum(File2.Amt) FROM File2 CROSS JOIN File1 ON File1.File1Id = File2.File1Id WHERE File2.ActId = 5 "
         "AND File1.NewId = 1 AND File1.OldId = 1 AND File1.DocDate < '2011-01-16'",
         "ActId"},
        // a party's items of the side a document settles, oldest first: not every item of the
        // party (a supplier's thousands of own items are of the other side)
        {"QNDATF.MDB",
         "SELECT AgA1Id FROM AgA1 WHERE ActId = 5 AND ActEffect = '1' AND NewId = 1 AND OldId = 1 ORDER BY DocDate, "
         "AgA1Id",
         "ActId=? AND ActEffect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        QString plan;
        for (const auto& r : Query(path(QString::fromLatin1(c.file)),
                                   QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(c.sql)))
            plan += r.back().toString() + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX")) || plan.contains(QStringLiteral("USING COVERING INDEX")))
            << plan.toStdString();
        if (c.leads) {
            EXPECT_TRUE(plan.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("(%1=?").arg(QLatin1String(c.leads))))
                << plan.toStdString();
        }
    }
}

TEST_F(BuiltFolder, AnOlderFileGetsTheIndexesOfTheDefinitionAndAnUpToDateFileIsNotWritten)
{
    // A year file of an earlier version: an opening-stock index the definition has dropped,
    // and two it has added missing. Tables unknown to the definition keep their indexes.
    const QString year = path(QStringLiteral("QNDATF.MDB"));
    db::Connection cn;
    cn.Open(year);
    cn.Execute(QStringLiteral("DROP INDEX IX_OpStk_PrdId_NewId_OldId_GdnId_CostId; DROP INDEX IX_SF2_SF1Id; "
                              "CREATE INDEX IX_OpStk_PrdId_GdnId ON OpStk (PrdId, GdnId); "
                              "CREATE TABLE Extra (ExtraId INTEGER PRIMARY KEY, Code TEXT); "
                              "CREATE INDEX IX_Extra_Code ON Extra (Code)"));
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("qndatf.mdb")), 3);
    cn.Close();
    const QStringList updated = StoredSchema(year);
    QTemporaryDir fresh;
    schema::CreateDataFile(fresh.filePath(QStringLiteral("T.sdb")), QStringLiteral("QNDATF.MDB"));
    QStringList expected = StoredSchema(fresh.filePath(QStringLiteral("T.sdb")));
    expected << QStringLiteral("index|IX_Extra_Code|Extra|CREATE INDEX IX_Extra_Code ON Extra (Code)")
             << QStringLiteral("table|Extra|Extra|CREATE TABLE Extra (ExtraId INTEGER PRIMARY KEY, Code TEXT)");
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(sorted(updated), sorted(expected));

    // Up to date: nothing is written, not even an empty transaction.
    const QByteArray before = testsupport::FileBytes(year);
    cn.Open(year);
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    cn.Close();
    EXPECT_EQ(testsupport::FileBytes(year), before);
    EXPECT_THROW(schema::UpdateDataFile(cn, QStringLiteral("NoSuch.mdb")), db::DbError);
}

// A file of an earlier version lacks a table, a column and an index of this one. Opening it
// adds all three in one go and keeps its rows; the added column reads Null in them and
// compares case-blind like the column of a new file. A new table of a working file comes
// with its seed rows; one of a company file comes empty (its rows would need the company's
// ids).
TEST_F(BuiltFolder, AnOlderFileGetsTheMissingTableColumnAndIndexAndKeepsItsRows)
{
    struct Case {
        const char* file;
        const char* table;    // dropped, with its rows
        const char* column;   // dropped from `holder`, which keeps two rows
        const char* holder;
        const char* index;    // dropped
        const char* key;      // the holder's key column
        bool seeded;          // the dropped table comes back with the seed rows
    };
    const Case cases[] = {
        {"QNDATF.MDB", "TaxDetails", "Destination", "SP", "IX_File1_DocDate", "SPId", false},
        {"QNDATSet1.mdb", "DocIdDef", "FormDesc", "FormList", "IX_MenuList_MenuName", "FormListId", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QString::fromLatin1(c.file));
        QTemporaryDir freshDir;
        const QString fresh = freshDir.filePath(QStringLiteral("fresh"));
        schema::CreateDataFile(fresh, QString::fromLatin1(c.file));
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column),
                      holder = QString::fromLatin1(c.holder), key = QString::fromLatin1(c.key);
        {
            db::Connection cn;
            cn.Open(file);
            cn.Execute(QStringLiteral("DELETE FROM %1").arg(holder));
            cn.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1001, 'kept'), (1002, 'also kept')")
                           .arg(holder, key, column));
            cn.Execute(QStringLiteral("DROP TABLE %1").arg(table));
            cn.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(holder, column));
            cn.Execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(c.index)));
        }
        db::Connection cn;
        schema::OpenDataFile(cn, file, QString::fromLatin1(c.file));
        EXPECT_EQ(Query(cn, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(key, column, holder)),
                  (Rows{{db::Value(1001), db::Value()}, {db::Value(1002), db::Value()}}));
        cn.Execute(QStringLiteral("UPDATE %1 SET %2 = 'Lower' WHERE %3 = 1001").arg(holder, column, key));
        EXPECT_EQ(Query(cn, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'LOWER'").arg(key, holder, column)).size(), 1u);
        const int seedRows = Query(fresh, QStringLiteral("SELECT count(*) FROM %1").arg(table))[0][0].toInt();
        EXPECT_EQ(Query(cn, QStringLiteral("SELECT count(*) FROM %1").arg(table))[0][0].toInt(), c.seeded ? seedRows : 0);
        if (c.seeded) {
            EXPECT_GT(seedRows, 0);
        }
        cn.Close();

        // Every table, column (with its declared type) and index of a new file is there.
        const QString shape = QStringLiteral(
            "SELECT m.type, m.name, coalesce(c.name, ''), coalesce(c.type, '') FROM sqlite_master m "
            "LEFT JOIN pragma_table_info(m.name) c ON m.type = 'table' ORDER BY 1, 2, 3");
        EXPECT_EQ(Query(file, shape), Query(fresh, shape));
        EXPECT_TRUE(Query(file, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {holder})[0][0]
                        .toString()
                        .endsWith(column + QStringLiteral(" TEXT COLLATE NOCASE)")));
        EXPECT_EQ(Query(file, QStringLiteral("PRAGMA integrity_check"))[0][0].toString(), QStringLiteral("ok"));
    }
}

// Scratch tables: temp tables of one connection made from a file's definition. Through that
// connection the names reach them, with the columns and indexes the definition gives; the
// file's tables of the same names keep what they hold and are still brought up to date (a
// column, an index and a table the older file lacks), and nothing of a run reaches the file.
TEST_F(BuiltFolder, ScratchTablesShadowTheFilesTablesWhichAnUpdateStillBringsUpToDate)
{
    const QString file = path(QStringLiteral("DataWork.mdb"));
    QTemporaryDir freshDir;
    const QString fresh = freshDir.filePath(QStringLiteral("fresh"));
    schema::CreateDataFile(fresh, QStringLiteral("DataWork.mdb"));
    execute(QStringLiteral("DataWork.mdb"), QStringLiteral("ALTER TABLE ActLedg DROP COLUMN Narration"));
    execute(QStringLiteral("DataWork.mdb"), QStringLiteral("DROP INDEX IX_StkLdgr_TempId"));
    execute(QStringLiteral("DataWork.mdb"), QStringLiteral("DROP TABLE TempStkRate"));
    execute(QStringLiteral("DataWork.mdb"),
            QStringLiteral("INSERT INTO StkLdgr (SLId, TempId, PrdName) VALUES (7, 1, 'in the file')"));
    const QStringList scratch{QStringLiteral("ActLedg"), QStringLiteral("StkLdgr"), QStringLiteral("TempStkRate")};

    db::Connection cn;
    cn.Open(file);
    schema::CreateScratchTables(cn, QStringLiteral("datawork.mdb"), scratch);
    // Columns with their types, and indexes with their columns, of one database of a connection.
    const auto shape = [&](db::Connection& on, const QString& in) {
        QStringList out;
        for (const QString& table : scratch) {
            for (const auto& r : Query(on, QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {table, in}))
                out << table + QLatin1Char('.') + r[0].toString() + QLatin1Char(' ') + r[1].toString();
            for (const auto& r : Query(on,
                                       QStringLiteral("SELECT l.name, group_concat(i.name) FROM pragma_index_list(?, ?) l, "
                                                      "pragma_index_info(l.name, ?) i GROUP BY l.name ORDER BY l.name"),
                                       {table, in, in}))
                out << r[0].toString() + QLatin1Char(' ') + r[1].toString();
        }
        out.sort();   // a column added by an update comes last
        return out;
    };
    db::Connection freshCn;
    freshCn.Open(fresh);
    const QStringList defined = shape(freshCn, QStringLiteral("main"));
    EXPECT_EQ(shape(cn, QStringLiteral("temp")), defined);

    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("DataWork.mdb")), 3);
    EXPECT_EQ(shape(cn, QStringLiteral("main")), defined);
    EXPECT_EQ(shape(cn, QStringLiteral("temp")), defined);
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("DataWork.mdb")), 0);

    db::Transaction tr(cn);
    cn.Execute(QStringLiteral("INSERT INTO StkLdgr (SLId, TempId, PrdName) VALUES (8, 1, 'a run')"));
    tr.Commit();
    EXPECT_EQ(Query(cn, QStringLiteral("SELECT SLId, PrdName FROM StkLdgr")), (Rows{{db::Value(8), db::Value(QStringLiteral("a run"))}}));
    EXPECT_EQ(Query(file, QStringLiteral("SELECT SLId, PrdName FROM StkLdgr")),
              (Rows{{db::Value(7), db::Value(QStringLiteral("in the file"))}}));
    EXPECT_THROW(schema::CreateScratchTables(cn, QStringLiteral("DataWork.mdb"), {QStringLiteral("NoSuchTable")}),
                 db::DbError);
    cn.Close();
    cn.Open(file);
    EXPECT_EQ(Query(cn, QStringLiteral("SELECT SLId FROM StkLdgr")), (Rows{{db::Value(7)}})) << "the run went with its connection";
}

// A file the program opens that is already up to date is not written, not even locked for
// writing: it opens where nothing may be written (a read-only share) and while another
// computer holds the write lock. One that lacks something and cannot be written opens with
// what it has.
TEST_F(BuiltFolder, AnUpToDateFileOpensWithoutAWriteAndOneThatCannotBeWrittenOpensAsItIs)
{
    QStringList files = schema::DataFileNames();
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) { return f.endsWith(".tpl"); }),
                files.end());
    ASSERT_FALSE(files.isEmpty());
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = testsupport::FileBytes(path(f));
    {
        WriteRefusal refusal(folder());
        for (const QString& f : files) {
            SCOPED_TRACE(f.toStdString());
            db::Connection cn;
            EXPECT_NO_THROW(schema::OpenDataFile(cn, path(f), f));
            EXPECT_EQ(schema::UpdateDataFile(cn, f), 0);
        }
        EXPECT_EQ(refusal.Refused(), 0);
    }
    for (const QString& f : files)
        EXPECT_EQ(testsupport::FileBytes(path(f)), before[f]) << f.toStdString();

    // Another computer's save holds the year file's write lock: the year opens at once.
    {
        testsupport::OtherComputerSave saving(path(QStringLiteral("QNDATF.MDB")));
        db::Connection cn;
        schema::OpenDataFile(cn, path(QStringLiteral("QNDATF.MDB")), QStringLiteral("QNDATF.MDB"));
        cn.SetBusyTimeout(0);
        EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    }

    execute(QStringLiteral("QNDATF.MDB"), QStringLiteral("DROP INDEX IX_File1_DocDate"));
    {
        WriteRefusal refusal(folder());
        db::Connection cn;
        EXPECT_NO_THROW(schema::OpenDataFile(cn, path(QStringLiteral("QNDATF.MDB")), QStringLiteral("QNDATF.MDB")));
        EXPECT_GT(refusal.Refused(), 0);
        EXPECT_TRUE(Query(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'IX_File1_DocDate'")).empty());
    }
    db::Connection cn;
    schema::OpenDataFile(cn, path(QStringLiteral("QNDATF.MDB")), QStringLiteral("QNDATF.MDB"));
    EXPECT_EQ(Query(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'IX_File1_DocDate'")).size(), 1u);
}

// The steps of one file are one transaction: a step that fails undoes the ones before it.
TEST_F(BuiltFolder, AnUpdateThatFailsHalfWayLeavesTheFileAsItWas)
{
    const QString year = path(QStringLiteral("QNDATF.MDB"));
    // The table comes first, then the index, whose name another object holds.
    execute(QStringLiteral("QNDATF.MDB"), QStringLiteral("DROP TABLE TaxDetails; DROP INDEX IX_File1_DocDate; "
                                                         "CREATE TABLE IX_File1_DocDate (x)"));
    const QStringList before = StoredSchema(year);
    db::Connection cn;
    cn.Open(year);
    try {
        schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB"));
        ADD_FAILURE() << "the update went through";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("IX_File1_DocDate"))) << e.description().toStdString();
    }
    EXPECT_FALSE(cn.InTransaction());
    cn.Close();
    EXPECT_EQ(StoredSchema(year), before);
}

TEST(SchemaBuild, BuildingTwiceGivesTheSameFiles)
{
    QTemporaryDir a, b;
    schema::BuildProgramFolder(a.path());
    schema::BuildProgramFolder(b.path());
    EXPECT_EQ(FilesIn(a.path()), FilesIn(b.path()));
    for (const QString& name : schema::DataFileNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString fa = a.filePath(name), fb = b.filePath(name);
        EXPECT_EQ(StoredSchema(fa), StoredSchema(fb));
        for (const QString& table : schema::TableNames(name)) {
            // The built-in user's password hash is salted afresh by every build.
            if (table.compare(QLatin1String("QNCompSettings"), Qt::CaseInsensitive) == 0)
                continue;
            const QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
            EXPECT_EQ(Query(fa, sql), Query(fb, sql)) << table.toStdString();
        }
    }
}

TEST(SchemaBuild, FolderIsCreatedWhenMissingAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tarvelo/Program"));
    schema::BuildProgramFolder(folder);
    QStringList expected = schema::DataFileNames();
    expected << QStringLiteral("Tarvelo.ini");
    expected.sort();
    QStringList present = FilesIn(folder);
    present.sort();
    EXPECT_EQ(present, expected);
}

TEST(SchemaBuild, RebuildRefreshesTemplatesAndKeepsWorkingFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    schema::BuildProgramFolder(folder);

    const QString sys = dir.filePath(QStringLiteral("QNSYSDB.MDB"));
    const QString sysTpl = dir.filePath(QStringLiteral("QNSYSDB.tpl"));
    const QString master = dir.filePath(QStringLiteral("QNDATM1.MDB"));
    const QString ini = dir.filePath(QStringLiteral("Tarvelo.ini"));
    for (const QString& f : {sys, sysTpl}) {
        db::Connection cn;
        cn.Open(f);
        cn.Execute(QStringLiteral("INSERT INTO NewMst (NewId, NewName) VALUES (1, 'Medico Stores')"));
    }
    {
        db::Connection cn;
        cn.Open(master);
        cn.Execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (1, 'Strip', 'STR')"));
    }
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Local/Printer"), QStringLiteral("LPT2"));
    }

    schema::BuildProgramFolder(folder);
    const QString countCompanies = QStringLiteral("SELECT Count(*) FROM NewMst");
    EXPECT_EQ(Query(sys, countCompanies).at(0).at(0).toInt(), 1);          // user's company kept
    EXPECT_EQ(Query(sysTpl, countCompanies).at(0).at(0).toInt(), 0);       // start-up template pristine
    EXPECT_EQ(Query(master, QStringLiteral("SELECT Count(*) FROM UnitMst")).at(0).at(0).toInt(), 0);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Local/Printer")).toString(),
              QStringLiteral("LPT2"));

    schema::BuildProgramFolder(folder, true);
    EXPECT_EQ(Query(sys, countCompanies).at(0).at(0).toInt(), 0);
    EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("Local/Printer")));
}

TEST(SchemaBuild, MissingWorkingFileIsMadeAgainOnRebuild)
{
    QTemporaryDir dir;
    schema::BuildProgramFolder(dir.path());
    const QString work = dir.filePath(QStringLiteral("DataWork.mdb"));
    ASSERT_TRUE(QFile::remove(work));
    schema::BuildProgramFolder(dir.path());
    EXPECT_EQ(StoredTables(work).size(), schema::TableNames(QStringLiteral("DataWork.mdb")).size());
}

TEST(SchemaBuild, CreateDataFileOverwritesAndKnowsTheStartUpTemplateNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("T11.sdb"));
    schema::CreateDataFile(file, QStringLiteral("qndatf.mdb"));
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("INSERT INTO SP (SPId, DocNo) VALUES (1, 1)"));
    }
    schema::CreateDataFile(file, QStringLiteral("QNDATF.MDB"));
    EXPECT_EQ(Query(file, QStringLiteral("SELECT Count(*) FROM SP")).at(0).at(0).toInt(), 0);

    const QString work = dir.filePath(QStringLiteral("w.mdb"));
    schema::CreateDataFile(work, QStringLiteral("DataWork.tpl"));
    EXPECT_TRUE(StoredTables(work).contains(QStringLiteral("StkLdgr")));
}

TEST(SchemaBuild, UnknownFileNameIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    EXPECT_THROW(schema::CreateDataFile(dir.filePath(QStringLiteral("X.mdb")), QStringLiteral("QNDATX.MDB")),
                 std::runtime_error);
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

namespace {

// A definition whose last step fails: the index names a column the table lacks.
schema::DataFileDef brokenDefinition()
{
    schema::DataFileDef def = *schema::FindDataFile(QStringLiteral("QNDATM1.MDB"));
    schema::TableDef bad;
    bad.name = QStringLiteral("Broken");
    bad.columns.push_back({QStringLiteral("BrokenId"), schema::ColumnKind::Key});
    bad.indexes.push_back({QStringList{QStringLiteral("NoSuchColumn")}});
    def.tables.push_back(bad);
    return def;
}

} // namespace

TEST(SchemaBuild, FailedBuildLeavesNoHalfFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("M1.sdb"));
    EXPECT_THROW(schema::BuildDataFile(file, brokenDefinition()), db::DbError);
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty()) << FilesIn(dir.path()).join(QLatin1Char(' ')).toStdString();
}

TEST(SchemaBuild, FailedRebuildKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("M1.sdb"));
    schema::CreateDataFile(file, QStringLiteral("QNDATM1.MDB"));
    {
        db::Connection cn;
        cn.Open(file);
        cn.Execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (1, 'Strip', 'STR')"));
    }
    const QStringList before = StoredSchema(file);

    EXPECT_THROW(schema::BuildDataFile(file, brokenDefinition()), db::DbError);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("M1.sdb")});
    EXPECT_EQ(StoredSchema(file), before);
    EXPECT_EQ(Query(file, QStringLiteral("SELECT UnitSName FROM UnitMst")).at(0).at(0).toString(),
              QStringLiteral("STR"));
}

TEST(SchemaBuild, ADocumentNumberIsTakenOnceInItsSeries)
{
    QTemporaryDir dir;
    const QString year = dir.filePath(QStringLiteral("T11.sdb"));
    schema::CreateDataFile(year, QStringLiteral("QNDATF.MDB"));
    db::Connection cn;
    cn.Open(year);
    const QString insert = QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocPref, DocNo) values (?, 1, 1, ?, ?, ?)");
    cn.Execute(insert, {1, 93, QStringLiteral(" a"), 7});
    // The prefix is compared trimmed and in any case; another type, prefix or number is another row.
    try {
        cn.Execute(insert, {2, 93, QStringLiteral("A "), 7});
        ADD_FAILURE() << "a second bill A 7 was stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::ErrNo::Duplicate);
    }
    cn.Execute(insert, {3, 210, QStringLiteral("A"), 7});
    cn.Execute(insert, {4, 93, QStringLiteral("B"), 7});
    cn.Execute(insert, {5, 93, QStringLiteral("A"), 8});
    auto rs = cn.OpenRecordset(QStringLiteral("select count(*) from SP"));
    EXPECT_EQ(rs[0].toInt(), 4);
}

// A file found to follow the definition spares the next file of the same schema the
// comparison; a file that differs from it in anything (an index gone, a column more, a file of
// another definition) is still compared and brought up to date, also on the same connection
// right after it was found current.
TEST(SchemaBuild, AFileFoundCurrentSparesNoFileThatDiffers)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("T11.sdb")), second = dir.filePath(QStringLiteral("T12.sdb"));
    schema::CreateDataFile(first, QStringLiteral("QNDATF.MDB"));
    ASSERT_TRUE(QFile::copy(first, second));
    db::Connection cn;
    cn.Open(first);
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    struct Change {
        const char* name;
        const char* sql;
        int steps;
    };
    const Change changes[] = {
        {"an index gone", "DROP INDEX IX_SF2_SF1Id", 1},
        {"an index of the program's the definition does not have", "CREATE INDEX IX_OpStk_Extra ON OpStk (Rmk)", 1},
        {"a table of its own", "CREATE TABLE Extra (ExtraId INTEGER PRIMARY KEY)", 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        cn.Execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), c.steps);
        EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    }
    // The same schema in another file: nothing to do, nothing written.
    const QByteArray before = testsupport::FileBytes(second);
    cn.Open(second);
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    cn.Close();
    EXPECT_EQ(testsupport::FileBytes(second), before);
    // A year's schema is not that of a master file.
    cn.Open(second);
    EXPECT_GT(schema::UpdateDataFile(cn, QStringLiteral("QNDATM1.MDB")), 0);
}

TEST(SchemaBuild, AnOlderFileWhoseNumbersRepeatOpensWithoutTheUniqueIndex)
{
    QTemporaryDir dir;
    const QString year = dir.filePath(QStringLiteral("T11.sdb"));
    schema::CreateDataFile(year, QStringLiteral("QNDATF.MDB"));
    db::Connection cn;
    cn.Open(year);
    cn.Execute(QStringLiteral("DROP INDEX IX_SP_NewId_OldId_DocId_UPPERTRIMDocPref_DocNo"));
    cn.Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocPref, DocNo) values (1, 1, 1, 93, 'A', 7), "
                              "(2, 1, 1, 93, 'a', 7)"));
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 0);
    cn.Execute(QStringLiteral("delete from SP where SPId = 2"));
    EXPECT_EQ(schema::UpdateDataFile(cn, QStringLiteral("QNDATF.MDB")), 1);
}

// A year file of an earlier version has no running batch balance: its opening builds it from
// the movements (telling its progress), and from then on the file's own triggers keep it
// whatever writes the movements and headers, a plain SQLite client included. A trigger written
// otherwise than the definition (or missing) gets the balance made and summed anew.
TEST_F(BuiltFolder, AnOlderYearGetsItsBatchBalanceBuiltAndAnyWriterKeepsIt)
{
    const QString year = path(QStringLiteral("QNDATF.MDB"));
    const QString yearName = QStringLiteral("QNDATF.MDB");
    {
        db::Connection cn;
        cn.Open(year);
        for (const auto& r : Query(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
            cn.Execute(QStringLiteral("DROP TRIGGER ") + r[0].toString());
        cn.Execute(QStringLiteral("DROP TABLE BatchBal"));
        cn.Execute(QStringLiteral(
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, UpStk) VALUES "
            "(1, 1, 1, 92, '', 1, '2010-04-02', '1'), (2, 1, 1, 93, '', 1, '2010-04-05', '1'), "
            "(3, 1, 1, 92, '', 2, '2010-04-06', '2')"));
        for (int i = 0; i < 300; ++i)
            cn.Execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, BasQty) VALUES (?, ?, 1, 1, ?, 1, ?, ?, '2010-04-02', ?)"),
                       {i + 1, 1 + i % 37, i % 3 == 0 ? db::Value() : db::Value(1 + i % 2),
                        i % 5 == 0 ? 99 : 92 + i % 2, 1 + i % 3, 1 + i % 7});
    }
    std::vector<std::pair<int, int>> steps;
    db::Connection cn;
    schema::OpenDataFile(cn, year, yearName, [&](int done, int total) { steps.emplace_back(done, total); });
    ASSERT_GT(steps.size(), 2u);
    EXPECT_EQ(steps.front().first, 0);
    EXPECT_EQ(steps.back().first, steps.back().second);
    EXPECT_TRUE(schema::CompareKeptTables(cn, yearName).empty());
    EXPECT_GT(Query(cn, QStringLiteral("SELECT count(*) FROM BatchBal"))[0][0].toInt(), 37);
    // The Null godown is kept apart from every godown.
    EXPECT_GT(Query(cn, QStringLiteral("SELECT count(*) FROM BatchBal WHERE GdnId = -1"))[0][0].toInt(), 0);
    EXPECT_EQ(schema::UpdateDataFile(cn, yearName), 0);
    cn.Close();

    // A plain client: a movement inserted, a header's rule changed, a header deleted, a
    // movement moved to another batch and godown.
    {
        db::Connection plain;
        plain.Open(year);
        plain.Execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                     "SPId, DocDate, BasQty) VALUES (1000, 5, 1, 1, 2, 1, 93, 2, '2010-04-09', 4)"));
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
        plain.Execute(QStringLiteral("UPDATE SP SET UpStk = '1' WHERE SPId = 3"));
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
        plain.Execute(QStringLiteral("UPDATE SP SET UpStk = '0' WHERE SPId = 1"));
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
        plain.Execute(QStringLiteral("DELETE FROM SP WHERE SPId = 2"));
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
        plain.Execute(QStringLiteral("UPDATE PrdEntDet SET PrdEntId = 40, GdnId = 7 WHERE PrdEntDetId < 20"));
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
        plain.Execute(QStringLiteral("DROP TRIGGER TR_BatchBal_SP_Delete"));
        plain.Execute(QStringLiteral("DELETE FROM SP WHERE SPId = 3"));
        EXPECT_FALSE(schema::CompareKeptTables(plain, yearName).empty());
    }
    schema::OpenDataFile(cn, year, yearName);
    EXPECT_TRUE(schema::CompareKeptTables(cn, yearName).empty());
    EXPECT_EQ(Query(cn, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"))[0][0].toInt(), 9);
}

// Each batch's first and latest inward line of each place (BatchInward) follows whatever a
// plain client writes: lines added before, after and among those kept (a day's lines ordered by
// Rate1, then Rate2, then as stored), the kept lines changed or deleted, lines moved to another
// batch, godown or type, a place left without inward lines; outward and undated lines count for
// nothing. After each step the table is what the movements give afresh.
TEST_F(BuiltFolder, EachBatchsFirstAndLatestInwardLineFollowEveryWriter) {
    const QString year = path(QStringLiteral("QNDATF.MDB"));
    const QString yearName = QStringLiteral("QNDATF.MDB");
    db::Connection plain;
    plain.Open(year);
    const auto line = [&](int id, int batch, int docId, const char *day, double rate1, double rate2,
                          const db::Value &gdnId = 1) {
        plain.Execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                     "DocDate, BasQty, Rate1, Rate2) VALUES (?, ?, 1, 1, ?, 1, ?, ?, 5, ?, ?)"),
                      {id, batch, gdnId, docId, day ? db::Value(QString::fromLatin1(day)) : db::Value(), rate1, rate2});
    };
    // Batch 1, godown 1: (FirstId, LastId), or none when the place has no row.
    const auto kept = [&](int batch = 1, int gdnId = 1) {
        const auto rows = Query(plain,
                                QStringLiteral("SELECT FirstId, LastId FROM BatchInward WHERE PrdEntId = ? AND "
                                               "NewId = 1 AND OldId = 1 AND GdnId = ? AND LocId = 1"),
                                {batch, gdnId});
        return rows.empty() ? std::pair<std::int64_t, std::int64_t>{0, 0}
                            : std::pair<std::int64_t, std::int64_t>{rows[0][0].toInt(), rows[0][1].toInt()};
    };
    // A step that runs one statement.
    const auto run = [&plain](const char *sql) { return [&plain, sql] { plain.Execute(QString::fromLatin1(sql)); }; };
    using Ids = std::pair<std::int64_t, std::int64_t>;
    struct Step {
        const char *what;
        std::function<void()> write;
        Ids expected; // batch 1 in godown 1
    };
    const std::vector<Step> steps = {
        {"an opening", [&] { line(1, 1, 99, "2010-04-01", 0, 0); }, {1, 1}},
        {"a purchase later", [&] { line(2, 1, 92, "2010-05-01", 5, 6); }, {1, 2}},
        {"a sale later still", [&] { line(3, 1, 93, "2010-06-01", 9, 9); }, {1, 2}},
        {"an undated purchase", [&] { line(4, 1, 92, nullptr, 9, 9); }, {1, 2}},
        {"a purchase the same day, lower Rate1", [&] { line(5, 1, 92, "2010-05-01", 4, 9); }, {1, 2}},
        {"the same day, the same Rate1, higher Rate2", [&] { line(6, 1, 94, "2010-05-01", 5, 7); }, {1, 6}},
        {"the same day and rates, stored later", [&] { line(7, 1, 96, "2010-05-01", 5, 7); }, {1, 7}},
        {"a line the day before the opening", [&] { line(8, 1, 101, "2010-03-31", 1, 1); }, {8, 7}},
        {"lines of other batches and godowns",
         [&] {
             line(9, 2, 92, "2010-07-01", 1, 1);
             line(10, 1, 92, "2010-08-01", 1, 1, 2);
             line(11, 1, 92, "2010-08-01", 1, 1, db::Value());
         },
         {8, 7}},
        {"the latest's Rate1 lowered", run("UPDATE PrdEntDet SET Rate1 = 3 WHERE PrdEntDetId = 7"), {8, 6}},
        {"the latest deleted", run("DELETE FROM PrdEntDet WHERE PrdEntDetId = 6"), {8, 2}},
        {"the first moved to godown 2", run("UPDATE PrdEntDet SET GdnId = 2 WHERE PrdEntDetId = 8"), {1, 2}},
        {"the undated line dated", run("UPDATE PrdEntDet SET DocDate = '2010-09-01' WHERE PrdEntDetId = 4"), {1, 4}},
        {"the latest made a sale", run("UPDATE PrdEntDet SET DocId = 93 WHERE PrdEntDetId = 4"), {1, 2}},
        {"the first moved to batch 2", run("UPDATE PrdEntDet SET PrdEntId = 2 WHERE PrdEntDetId = 1"), {2, 2}},
        {"a sale deleted", run("DELETE FROM PrdEntDet WHERE PrdEntDetId = 3"), {2, 2}},
        {"every inward line of the place deleted",
         run("DELETE FROM PrdEntDet WHERE PrdEntId = 1 AND GdnId = 1 AND DocId <> 93"),
         {0, 0}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(kept(), step.expected);
        EXPECT_TRUE(schema::CompareKeptTables(plain, yearName).empty());
    }
    // The Null godown is a place of its own; batch 2 holds what was moved to it.
    EXPECT_EQ(kept(1, -1), (Ids{11, 11}));
    EXPECT_EQ(kept(2, 1), (Ids{1, 9}));
    // A table that no longer matches is found, and made again at the next opening.
    plain.Execute(QStringLiteral("UPDATE BatchInward SET LastId = 1 WHERE PrdEntId = 2"));
    EXPECT_FALSE(schema::CompareKeptTables(plain, yearName).empty());
    plain.Execute(QStringLiteral("DROP TRIGGER TR_BatchInward_PrdEntDet_Delete"));
    plain.Close();
    db::Connection cn;
    schema::OpenDataFile(cn, year, yearName);
    EXPECT_TRUE(schema::CompareKeptTables(cn, yearName).empty());
}
