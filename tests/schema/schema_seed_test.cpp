// The rows the files come with: reserved accounts and groups, document types, the start-up
// and company-creation lists, the entry-form and print-format catalogues, and the seed-text
// reader that carries them.
#include "platform/sys/PasswordHash.h"
#include "SchemaTestUtil.h"

#include "platform/db/Connection.h"
#include "schema/Schema.h"
#include "schema/SchemaDef.h"
#include "schema/SeedRows.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace schematest;

namespace {

// Each helper ties a query to one database file of the program folder, so a test supplies only the
// SQL and, where the helper takes them, the values for its placeholders. Results are read as row,
// then column in the order of the SELECT list. Files that only one or two tests look at have no
// helper and go through Query and path directly.
class Seeds : public ProgramFolderTest {
protected:
    Rows master(const QString& sql, const db::Params& p = {}) { return Query(path(QStringLiteral("QNDATM1.MDB")), sql, p); }
    // The tests reach DocIdDef, MenuList, FormList and FrmtList through this helper, while
    // FormDef, FormDef1 and FormDef2 are reached through settings(). The two sets of tables lie in
    // different files, so one statement here cannot join them.
    Rows catalogue(const QString& sql, const db::Params& p = {})
    {
        return Query(path(QStringLiteral("QNDATSet1.mdb")), sql, p);
    }
    // Takes no parameters, so callers with a varying value put it into the SQL text with arg().
    // That suits the fixed form names and keys used below; a value that could contain a quote
    // would break the statement.
    Rows settings(const QString& sql) { return Query(path(QStringLiteral("QNDATS.MDB")), sql); }
};

} // namespace

TEST_F(Seeds, ReservedGroupsAndAccountsOneToThirtyArePresent)
{
    // The sort is what lets the loop compare position with id: row 0 must hold id 1 and row 29 id
    // 30. Together with the count of 30 this rules out gaps, duplicates and extra rows, so adding
    // a reserved row means changing this test too.
    const Rows groups = master(QStringLiteral("SELECT ActGrpId FROM ActGrpMst ORDER BY ActGrpId"));
    const Rows accounts = master(QStringLiteral("SELECT ActId FROM ActMst ORDER BY ActId"));
    // The sizes are asserted, not just expected, because the loop indexes both results up to 29
    // and must not run on a shorter one.
    ASSERT_EQ(groups.size(), 30u);
    ASSERT_EQ(accounts.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(groups[size_t(i)][0].toInt(), i + 1);
        EXPECT_EQ(accounts[size_t(i)][0].toInt(), i + 1);
    }
}

TEST_F(Seeds, GroupsThatTheProgramAddressesByIdHaveTheirFixedRows)
{
    // A null name or code means that column is not compared for the group; the type is compared in
    // every case. Group 2, for instance, must be of type CASH but may carry any name.
    struct Case {
        int id;
        const char* name;
        const char* type;
        const char* code;
    };
    const Case cases[] = {
        {1, nullptr, "LIAB", nullptr},   // capital
        {2, nullptr, "CASH", nullptr},   // cash
        {3, nullptr, "BANK", nullptr},   // card
        {6, nullptr, "SALE", nullptr},   {7, nullptr, "PURC", nullptr},
        {8, "Direct Expenses", "EXPN", nullptr},
        {23, "Salesmen", "EMPY", "SM01"}, {24, "Duties & Taxes", "LIAB", "DT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Rows r = master(QStringLiteral("SELECT ActGrpName, ActGrpType, ActGrpCode FROM ActGrpMst WHERE ActGrpId = ?"),
                              {c.id});
        // Stops the test before r[0] is read from an empty result when the group is absent.
        ASSERT_EQ(r.size(), 1u);
        if (c.name) {
            EXPECT_EQ(r[0][0].toString(), QString::fromUtf8(c.name));
        }
        EXPECT_EQ(r[0][1].toString(), QString::fromLatin1(c.type));
        if (c.code) {
            EXPECT_EQ(r[0][2].toString(), QString::fromLatin1(c.code));
        }
    }
}

TEST_F(Seeds, AccountsThatTheProgramAddressesByIdHaveTheirFixedRows)
{
    // Name and group are compared for each account, the code only where one is given. The group is
    // an ActGrpId: VAT and Excise must sit in group 24, the one the previous test expects to be
    // called Duties & Taxes, while account 25 must have group 0.
    struct Case {
        int id;
        const char* name;
        int group;
        const char* code;
    };
    const Case cases[] = {
        {1, "Cash Account", 2, nullptr},
        {2, "Sales Account", 6, nullptr},
        {3, "Purchase Account", 7, nullptr},
        {13, "OPENING BALANCE DIFFERENCE", 19, nullptr},
        {14, "Closing Stock Value", 19, "CLSTK"},
        {24, "Interest on Excise", 8, "INT"},
        {25, "Profit & Loss Account", 0, "PNL"},
        {26, "Rounding", 8, "RND"},
        {27, "VAT", 24, "VAT"},
        {28, "Excise", 24, "EX"},
        {29, "TDS", 8, "TDS"},
        {30, "Patti Account", 7, "PATTI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Rows r = master(QStringLiteral("SELECT ActName, ActGrpId, ActUsrCode1 FROM ActMst WHERE ActId = ?"), {c.id});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(r[0][1].toInt(), c.group);
        if (c.code) {
            EXPECT_EQ(r[0][2].toString(), QString::fromLatin1(c.code));
        }
    }
}

// Each query selects the offending rows, so an empty result is a pass. An empty table would pass
// as well; it is the test of the thirty groups and accounts that guarantees there are rows to
// judge.
TEST_F(Seeds, ReservedRowsPassTheMastersOwnChecks)
{
    // The group master refuses a second group with the same name or code (the empty code
    // included), so the reserved groups must differ in both or none of them could be edited.
    EXPECT_TRUE(master(QStringLiteral("SELECT ActGrpCode FROM ActGrpMst GROUP BY ActGrpCode HAVING Count(*) > 1")).empty());
    EXPECT_TRUE(master(QStringLiteral("SELECT ActGrpName FROM ActGrpMst GROUP BY ActGrpName HAVING Count(*) > 1")).empty());
    EXPECT_TRUE(master(QStringLiteral("SELECT ActName FROM ActMst GROUP BY ActName HAVING Count(*) > 1")).empty());
    // Unlike group codes, account codes may be left empty on any number of accounts, so empty ones
    // are filtered out before grouping. A null code drops out too, since comparing null with a
    // text is not true in SQL.
    EXPECT_TRUE(master(QStringLiteral("SELECT ActUsrCode1 FROM ActMst WHERE ActUsrCode1 <> '' "
                                      "GROUP BY ActUsrCode1 HAVING Count(*) > 1"))
                    .empty());
    // Every account belongs to a reserved group, except the profit and loss account (group 0).
    EXPECT_TRUE(master(QStringLiteral("SELECT ActId FROM ActMst WHERE ActGrpId <> 0 AND ActGrpId NOT IN "
                                      "(SELECT ActGrpId FROM ActGrpMst)"))
                    .empty());
    // Group 12 holds no account: deleting it is refused as a reserved group, not as a used one.
    EXPECT_TRUE(master(QStringLiteral("SELECT ActId FROM ActMst WHERE ActGrpId = 12")).empty());
    // Group types are those the group master offers.
    EXPECT_TRUE(master(QStringLiteral("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpType NOT IN ('ASST', 'LIAB', "
                                      "'INCO', 'EXPN', 'SALE', 'PURC', 'CASH', 'BANK', 'EMPY', 'CUST', 'SUPL')"))
                    .empty());
}

TEST_F(Seeds, DocumentTypesOfThePharmaDocumentsAndVouchers)
{
    // Every field here is an expected value and there is no entry for "not checked", unlike the
    // group and account cases. Document 93, for example, must be a SALE that moves stock OUT and
    // belongs to module 20. The name is only required to be present.
    struct Case {
        int id;
        const char* type;
        const char* stock;
        int module;
    };
    const Case cases[] = {
        {92, "PURC", "IN", 20},  {93, "SALE", "OUT", 20}, {94, "MRNS", "IN", 20},  {95, "DLCH", "OUT", 20},
        {96, "SLRT", "IN", 20},  {97, "PRRT", "OUT", 20}, {99, "", "NOT", 20},     {100, "SHST", "OUT", 20},
        {101, "EXST", "IN", 20}, {191, "", "OUT", 20},    {192, "", "IN", 20},     {210, "SALE", "OUT", 20},
        {7, "SALE", "OUT", 2},   {10, "DLCH", "OUT", 2},  {82, "SHST", "OUT", 2},  {83, "EXST", "IN", 2},
        {77, "", "NOT", 0},      {62, "CSDP", "NOT", 0},  {67, "RVWP", "NOT", 0},  {71, "CNWP", "NOT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Rows r = catalogue(QStringLiteral("SELECT DocType, DocStkType, MdlId, DocName FROM DocIdDef WHERE DocId = ?"),
                                 {c.id});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(r[0][1].toString(), QString::fromLatin1(c.stock));
        EXPECT_EQ(r[0][2].toInt(), c.module);
        EXPECT_FALSE(r[0][3].toString().isEmpty());
    }
    EXPECT_TRUE(catalogue(QStringLiteral("SELECT DocId FROM DocIdDef WHERE DocStkType NOT IN ('IN', 'OUT', 'NOT')")).empty());
}

TEST_F(Seeds, EveryDocumentTypeOfTheClassListsIsCatalogued)
{
    // One string per class, split at the commas into single ids. An id may stand in several lists,
    // as 92 does under purchases and batch inward, because each is looked up on its own.
    const char* const lists[] = {
        "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186",   // sales
        "1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170",       // purchases
        "11,80,90,96,142",                                                          // sales returns
        "12,81,91,97",                                                              // purchase returns
        "92,94,96,99,101,117,119,192",                                              // batch inward
        "93,95,97,100,118,120,191,210",                                             // batch outward
    };
    for (const char* list : lists)
        for (const QString& id : QString::fromLatin1(list).split(QLatin1Char(','))) {
            SCOPED_TRACE(id.toStdString());
            // Exactly one row is wanted, so a document type entered twice fails just as a missing
            // one does.
            EXPECT_EQ(catalogue(QStringLiteral("SELECT DocId FROM DocIdDef WHERE DocId = ?"), {id.toInt()}).size(), 1u);
        }
}

TEST_F(Seeds, StartUpListCopiesPristineTemplatesOverMissingWorkingFiles)
{
    // FrFile is the template and ToFile the working file made from it. FileType and Ext1 are
    // compared as text, hence the quotes, while MdlId is a number.
    const Rows list = Query(path(QStringLiteral("Settings.mdb")),
                            QStringLiteral("SELECT FrFile, ToFile FROM Files WHERE MdlId = 16 AND FileType = '1' "
                                           "AND Ext1 = '0' ORDER BY FilesId"));
    ASSERT_FALSE(list.empty());   // an empty list ends the program at start
    const QStringList dataFiles = schema::DataFileNames();
    for (const auto& r : list) {
        const QString from = r[0].toString(), to = r[1].toString();
        SCOPED_TRACE(from.toStdString());
        // Compared without regard to case because two names that differ only in case mean the same
        // file on Windows, and a template must not be its own target.
        EXPECT_NE(from.compare(to, Qt::CaseInsensitive), 0);
        ASSERT_TRUE(QFileInfo::exists(path(from)));
        // This lookup is case-sensitive, so ToFile must be spelled exactly as the schema spells
        // the file name.
        ASSERT_TRUE(dataFiles.contains(to));
        // The copy is a working file with every table the program expects of it.
        QStringList expected = schema::TableNames(to);
        // String lists are equal only if they match position by position, so the expected names
        // are put into the case-insensitive order in which the stored ones are compared with them.
        expected.sort(Qt::CaseInsensitive);
        // The tables are read from the template but the expectation comes from the definition of
        // the working file, so a table added to the schema must reach the template as well.
        EXPECT_EQ(StoredTables(path(from)), expected);
    }
}

TEST_F(Seeds, CompanyCreationListNamesTheSixTemplates)
{
    // Upper-casing in the query makes the comparison independent of how the names are stored. It
    // also means the existence check below asks for the upper-case name.
    const Rows list = Query(path(QStringLiteral("Settings.mdb")),
                            QStringLiteral("SELECT Upper(FrFile) FROM Files WHERE MdlId = 12 AND FileType = '1' "
                                           "ORDER BY FilesId"));
    QStringList names;
    for (const auto& r : list) {
        names << r[0].toString();
        EXPECT_TRUE(QFileInfo::exists(path(r[0].toString()))) << r[0].toString().toStdString();
    }
    // The whole list is compared in FilesId order, so a changed sequence fails as well as a
    // missing or additional template.
    EXPECT_EQ(names, (QStringList{"QNDATM1.MDB", "QNDATF.MDB", "QNDATFR.MDB", "QNDATS.MDB", "QNDATSEC.MDB",
                                  "QNDATP.MDB"}));
}

TEST_F(Seeds, OneRowFilesTheStartAndLoginNeed)
{
    const Rows su = Query(path(QStringLiteral("QNSYSDB.MDB")), QStringLiteral("SELECT usPass FROM QNCompSettings"));
    ASSERT_EQ(su.size(), 1u);
    // The built-in user starts with the empty password, kept only as its salted hash.
    EXPECT_TRUE(sys::IsPasswordHash(su[0][0].toString()));
    EXPECT_TRUE(sys::VerifyPassword(su[0][0].toString(), QString()));
    EXPECT_EQ(Query(path(QStringLiteral("QNiDatDet.MDB")), QStringLiteral("SELECT ServerName FROM DataDet")).size(), 1u);
    EXPECT_TRUE(Query(path(QStringLiteral("QNSYSDB.MDB")), QStringLiteral("SELECT * FROM NewMst")).empty());

    const Rows flags = Query(path(QStringLiteral("QNDATF.MDB")), QStringLiteral("SELECT * FROM TaxDetails"));
    ASSERT_EQ(flags.size(), 1u);
    // The definition test expects the same 30 columns of TaxDetails, so a new column has to be
    // entered in both places. Because the query selects every column, the loop below requires a 1
    // in each of them, without exception.
    EXPECT_EQ(flags[0].size(), 30u);
    for (const db::Value& v : flags[0])
        EXPECT_EQ(v.toInt(), 1);
    EXPECT_EQ(master(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd WHERE PrdUpdId = 1")).at(0).at(0).toInt(), 0);
}

TEST_F(Seeds, EntryFormSettingsReferToTheCatalogues)
{
    // Every FormDef row names a menu item and a variant that the catalogue knows, under the
    // ids the settings window looks them up by.
    const Rows defs = settings(QStringLiteral("SELECT MenuListId, MenuName, FormListId, FormName, Ext1 FROM FormDef"));
    // The loop would pass without checking anything if FormDef had no rows.
    ASSERT_FALSE(defs.empty());
    for (const auto& d : defs) {
        SCOPED_TRACE(d[1].toString().toStdString());
        // FormDef stores the menu name and form name beside their ids, and the catalogue lies in
        // another file, so each row is looked up separately. Both id and name have to agree:
        // renaming an entry in the catalogue alone makes this fail.
        const Rows menu = catalogue(QStringLiteral("SELECT MenuName FROM MenuList WHERE MenuListId = ?"), {d[0]});
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_EQ(menu[0][0].toString(), d[1].toString());
        const Rows form = catalogue(QStringLiteral("SELECT FormName FROM FormList WHERE FormListId = ?"), {d[2]});
        ASSERT_EQ(form.size(), 1u);
        EXPECT_EQ(form[0][0].toString(), d[3].toString());
        // Only the length of the option text is checked, at least 20 characters, not its content.
        EXPECT_GE(d[4].toString().size(), 20);
    }
    // The pharma forms read their options by form name.
    for (const char* form : {"FrmSalesPhrmI", "FrmPurPhrmI", "FrmSalRetPhrm", "FrmPurRetPhrm", "FrmDCPhrm",
                             "FrmSalCounter", "frmSalBilNew"})
        EXPECT_EQ(settings(QStringLiteral("SELECT Ext1 FROM FormDef WHERE Trim(Upper(FormName)) = '%1' AND NewId = 1 "
                                          "AND OldId = 1")
                               .arg(QString::fromLatin1(form).toUpper()))
                      .size(),
                  1u)
            << form;
    // The print-format window finds a variant by its name, trimmed and upper-cased.
    EXPECT_TRUE(catalogue(QStringLiteral("SELECT Upper(Trim(FormUsrName)) FROM FormList GROUP BY Upper(Trim(FormUsrName)) "
                                         "HAVING Count(*) > 1"))
                    .empty());
    // The ledger drill-down opens the standard bill and challan through these rows.
    EXPECT_EQ(settings(QStringLiteral("SELECT FormName FROM FormDef WHERE MenuName = 'mnuSales1'")).at(0).at(0).toString(),
              QStringLiteral("frmSalesBill"));
    EXPECT_EQ(settings(QStringLiteral("SELECT FormName FROM FormDef WHERE MenuName = 'mnuDC1'")).at(0).at(0).toString(),
              QStringLiteral("frmDC"));
}

TEST_F(Seeds, CustomisationResetFindsTemplateRowsForEachForm)
{
    // These are FormDef1Id values, the key under which the template rows of one form are grouped
    // in FormDef2. A further form needs its key here and a higher count at the end of the test.
    for (int key : {4, 5, 6}) {
        SCOPED_TRACE(key);
        const Rows rows = settings(QStringLiteral("SELECT Required, CtrlType, CtrlName2 FROM FormDef2 WHERE FormDef1Id = %1")
                                       .arg(key));
        ASSERT_FALSE(rows.empty());
        for (const auto& r : rows) {
            EXPECT_EQ(r[0].toInt(), 1);   // a reset shows every optional control
            // For this control type CtrlName2 is text that must hold a positive number. toInt
            // gives 0 for text that is no number, so the comparison rejects such text along with
            // zero and negative values.
            if (r[1].toString() == QLatin1String("FG")) {
                EXPECT_GT(r[2].toString().toInt(), 0);
            }
        }
    }
    EXPECT_EQ(settings(QStringLiteral("SELECT Count(*) FROM FormDef1")).at(0).at(0).toInt(), 3);
}

TEST_F(Seeds, EveryTextFormatHasItsPageMargins)
{
    // A text layout refuses to print a document type without a margin row.
    const Rows types = catalogue(QStringLiteral("SELECT DISTINCT DocId FROM FrmtList WHERE WinText = 'T'"));
    // Without any text format the loop would have nothing to check and would pass.
    ASSERT_FALSE(types.empty());
    for (const auto& t : types)
        EXPECT_EQ(Query(path(QStringLiteral("QNDATFR.MDB")), QStringLiteral("SELECT FrmtId FROM Frmt1 WHERE DocId = ?"), {t[0]})
                      .size(),
                  1u)
            << t[0].toInt();
    // Formats are offered only for catalogued document types.
    EXPECT_TRUE(catalogue(QStringLiteral("SELECT FrmtListId FROM FrmtList WHERE DocId NOT IN (SELECT DocId FROM DocIdDef)"))
                    .empty());
}

TEST(SeedFiles, EverySeedFileBelongsToADefinedTable)
{
    // Collects the path each defined table would have for its seed file, then checks the files
    // present against that set. The check runs one way: a table may have no seed file, but a file
    // left behind after a table was renamed or removed is reported.
    QSet<QString> known;
    for (const schema::DataFileDef& f : schema::Definition())
        for (const schema::TableDef& t : f.tables)
            known.insert(schema::SeedResourcePath(f, t));
    const QStringList present = schema::SeedResourcePaths();
    // If the resources were not built into the test program the list would be empty and the loop
    // below would pass unnoticed.
    ASSERT_FALSE(present.isEmpty());
    for (const QString& p : present)
        EXPECT_TRUE(known.contains(p)) << p.toStdString();
}

namespace {

// UnitCnv serves both reader tests because its columns cover a key, a real number and a date:
// UnitCnvId, Factor and DocDate.
const schema::TableDef& unitTable()
{
    return *schema::FindDataFile(QStringLiteral("QNDATM1.MDB"))->table(QStringLiteral("UnitCnv"));
}

} // namespace

TEST(SeedFiles, CellsBecomeTypedValuesNullsAndEmptyTexts)
{
    const schema::TableDef& t = *schema::FindDataFile(QStringLiteral("QNDATF.MDB"))->table(QStringLiteral("PrdEnt"));
    // The C++ literal is unescaped before the reader sees it: \t here is a real tab that separates
    // cells, while \\t reaches the reader as a backslash and a t. The second row thus has the
    // cells 2, a\tb\\c, \N and an empty one, which must become the key 2, the text a, tab, b,
    // backslash, c, then a null and an empty text. The comment line and the blank line are
    // skipped, and the next line names the columns.
    const schema::SeedRows seed = schema::ParseSeedRows(
        QStringLiteral("# batches\n\nPrdEntId\tRgEntNo\tRgPgNo\tPrdExt3\n"
                       "1\tB-01\t31/Mar/2012\t\"\"\n"
                       "2\ta\\tb\\\\c\t\\N\t\n"),
        t, QStringLiteral("test"));
    EXPECT_EQ(seed.columns, (QStringList{"PrdEntId", "RgEntNo", "RgPgNo", "PrdExt3"}));
    ASSERT_EQ(seed.rows.size(), 2u);
    // The key must arrive as an integer value, not as the text "1" it was read from.
    EXPECT_EQ(seed.rows[0][0], db::Value(1LL));
    EXPECT_EQ(seed.rows[0][2].toString(), QStringLiteral("31/Mar/2012"));   // expiry keeps its text form
    // The type is checked separately because an empty string alone would not tell an empty text
    // from a null.
    EXPECT_TRUE(seed.rows[0][3].isText());
    EXPECT_TRUE(seed.rows[0][3].toString().isEmpty());
    EXPECT_EQ(seed.rows[1][1].toString(), QStringLiteral("a\tb\\c"));
    EXPECT_TRUE(seed.rows[1][2].isNull());
    // The line ends with a tab, so its last cell exists but is empty. In a text column that gives
    // an empty text; only \N gives a null.
    EXPECT_TRUE(seed.rows[1][3].isText());

    // Conversion follows the column's kind: 2.5 must become a real number, and the ISO date keeps
    // its form when read back as text.
    const schema::SeedRows cnv = schema::ParseSeedRows(
        QStringLiteral("UnitCnvId\tFactor\tDocDate\n7\t2.5\t2010-04-01\n"), unitTable(), QStringLiteral("test"));
    EXPECT_EQ(cnv.rows.at(0).at(1), db::Value(2.5));
    EXPECT_EQ(cnv.rows.at(0).at(2).toString(), QStringLiteral("2010-04-01"));
}

TEST(SeedFiles, FaultsInTheTextAreErrorsNotSilentValues)
{
    // Each text is wrong in one way only, so a failure points to a single rule. Whether a cell is
    // valid depends on its column: 31/Mar/2012 is accepted above because RgPgNo is text, while
    // 31/03/2011 is refused here in a date column.
    const char* const bad[] = {
        "UnitCnvId\tNoSuchColumn\n1\tx\n",        // unknown column
        "UnitCnvId\tUnitCnvId\n1\t1\n",           // column named twice
        "UnitCnvId\tFactor\n1\n",                 // too few cells
        "UnitCnvId\tFactor\n1\t2\t3\n",           // too many cells
        "UnitCnvId\tFactor\nx\t2\n",              // key not a number
        "UnitCnvId\tFactor\n1\t\n",               // empty number
        "UnitCnvId\tFactor\n1\t\"\"\n",           // empty text in a number column
        "UnitCnvId\tDocDate\n1\t31/03/2011\n",    // date not in ISO form
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The type of the exception matters as well: throwing anything not derived from
        // std::runtime_error fails the test, as does returning the rows that could be read.
        EXPECT_THROW(schema::ParseSeedRows(QString::fromLatin1(text), unitTable(), QStringLiteral("test")),
                     std::runtime_error);
    }
}
