// The import of products, customers and suppliers from Import.mdb.
#include "transfer_fixture.h"

#include "datatransfer/FrmImpPrd.h"
#include "datatransfer/PartyImport.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <gtest/gtest.h>

using datatransfer::ImportFromFolder;
using datatransfer::ImportKind;

// Gives each test its own copy of Import.mdb in importDir, so fill can add rows and a test can
// damage the file while the program folder's empty one stays as it was. ImportFromFolder is given
// the folder and not the file, so the copy keeps the name Import.mdb.
class PartyImportTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // An ASSERT that fails in SetUp makes GoogleTest skip the test body, so no test runs
        // without its import file.
        ASSERT_TRUE(QFile::exists(path(QStringLiteral("Import.mdb"))));   // the empty one of the program folder
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("Import.mdb")), importDir.filePath(QStringLiteral("Import.mdb"))));
    }
    void fill(const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(importDir.filePath(QStringLiteral("Import.mdb")));
        cn.Execute(sql, params);
    }
    QTemporaryDir importDir;
};

// The stored name is the parts joined with dashes, and an empty part adds no dash: the second
// product has no company and becomes DCRUZ-TAB. The second import has to look up that built name;
// the raw "D'CRUZ " would not be found and the product would be added again.
TEST_F(PartyImportTest, AProductIsBuiltFromItsPartsAndASecondImportAddsNothing)
{
    fill(QStringLiteral("insert into Products (Name, Type, Company, BaseUnit, SubGroup) values "
                        "('Zincovit', 'SYP', 'Rao & Sons', 'BTL', 'Syrups'), (?, 'TAB', '', ' btl ', 'Syrups')"),
         {QStringLiteral("D'CRUZ ")});
    const auto first = ImportFromFolder(importDir.path(), ImportKind::Products);
    ASSERT_TRUE(first.ok()) << first.refusal().text.toStdString();
    EXPECT_EQ(first.value(), 2);
    // The inner joins drop a product whose unit, sub group or main group is not found, so two rows
    // also show that these references were filled. The unit ' btl ' is taken as the BTL of the
    // first product.
    EXPECT_EQ(Rows(QStringLiteral("select p.PrdName, p.PrdId3, u.UnitName, g.PrdGrpName, m.PrdGrpMnName, p.PrdType, p.PrdNoCtrl, "
                                  "p.PrdCode, g.PrdGrpCode, m.PrdGrpMnCode from Mst.PrdMst p join Mst.UnitMst u on u.UnitId = "
                                  "p.PrdUnit1Id join Mst.PrdGrpMst g on g.PrdGrpId = p.PrdGrpId join Mst.PrdGrpMn m on "
                                  "m.PrdGrpMnId = g.PrdGrpMnId order by p.PrdId")),
              QStringLiteral("Zincovit-SYP-Rao & Sons|0|BTL|Syrups|MAIN GROUP|3|0|||\n"
                             "DCRUZ-TAB|0|BTL|Syrups|MAIN GROUP|3|0|||"));
    // The empty company of the second product adds no row to PrdMst4.
    EXPECT_EQ(Rows(QStringLiteral("select PrdName4 from Mst.PrdMst4")), QStringLiteral("Rao & Sons"));
    // The year file's copies follow.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from PrdMst where PrdName like 'Zincovit%'")), QStringLiteral("1"));

    QStringList counts;
    for (const char* t : {"Mst.PrdMst", "Mst.PrdMst1", "Mst.PrdMst2", "Mst.PrdMst4", "Mst.UnitMst", "Mst.PrdGrpMst", "Mst.PrdGrpMn"})
        counts << QString::number(Count(QLatin1String(t)));
    const auto again = ImportFromFolder(importDir.path(), ImportKind::Products);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), 0);
    QStringList countsAgain;
    for (const char* t : {"Mst.PrdMst", "Mst.PrdMst1", "Mst.PrdMst2", "Mst.PrdMst4", "Mst.UnitMst", "Mst.PrdGrpMst", "Mst.PrdGrpMn"})
        countsAgain << QString::number(Count(QLatin1String(t)));
    EXPECT_EQ(countsAgain, counts);
}

TEST_F(PartyImportTest, CustomersAndSuppliersGoToTheirGroupsOnceAndANameTooLongForItsColumnIsFoundAgain)
{
    // Of these 60 letters 50 are stored. A later import has to look up the cut name too, since 60
    // letters cannot equal the 50 in the table and the customer would be added once more.
    const QString longName = QString(60, QLatin1Char('K'));
    fill(QStringLiteral("insert into Customers (Name, Code, City) values ('Kumar Medicals', 'KM1', 'Pune'), (?, '', ''), "
                        "(?, 'X', '')"),
         {longName, QStringLiteral("O'Neil Chemists")});
    fill(QStringLiteral("insert into Suppliers (Name, Address1) values ('Apex Pharma', '1 Road')"));
    const auto customers = ImportFromFolder(importDir.path(), ImportKind::Customers);
    ASSERT_TRUE(customers.ok()) << customers.refusal().text.toStdString();
    EXPECT_EQ(customers.value(), 3);
    ASSERT_TRUE(ImportFromFolder(importDir.path(), ImportKind::Suppliers).ok());
    // Customers go to group 4 and suppliers to group 5. The fresh company's own accounts end at
    // 30, so ActId > 30 picks the imported ones. Apex Pharma has a detail row because of its
    // Address1, which is not among the columns shown.
    EXPECT_EQ(Rows(QStringLiteral("select a.ActName, a.ActGrpId, a.Mstts, a.ActUsrCode1, d.MCity, d.MAdd3, d.MEmail from Mst.ActMst a "
                                  "join Mst.ActDet d on d.ActId = a.ActId where a.ActId > 30 order by a.ActId")),
              QStringLiteral("Kumar Medicals|4|1|KM1|Pune||\nApex Pharma|5|1||||"));
    // Without an address, city, PIN, phone or tax number: no detail row.
    EXPECT_EQ(Rows(QStringLiteral("select ActName, ActGrpId from Mst.ActMst where ActId > 30 and ActId not in "
                                  "(select ActId from Mst.ActDet) order by ActId")),
              QString(50, QLatin1Char('K')) + QStringLiteral("|4\nO'Neil Chemists|4"));
    const auto again = ImportFromFolder(importDir.path(), ImportKind::Customers);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), 0);
}

TEST_F(PartyImportTest, AFileThatIsNotTheImportDatabaseIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        ImportKind kind;
        const char* text;
    };
    const QString file = importDir.filePath(QStringLiteral("Import.mdb"));
    const std::vector<Case> cases = {
        {"no file", [&] { QFile::remove(file); }, ImportKind::Products,
         "Database 'Import.mdb' not found in the Selected path."},
        {"a text file",
         [&] {
             QFile::remove(file);
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("Name,City\r\nKumar Medicals,Pune\r\n");
         },
         ImportKind::Customers, "Import.mdb"},
        {"customers without a city",
         [&] {
             fill(QStringLiteral("insert into Customers (Name) values ('Kumar Medicals')"));
             fill(QStringLiteral("alter table Customers drop column City"));
         },
         ImportKind::Customers, "City"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite, so the file left by the case before is removed first.
        // Each case then spoils a good copy.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("Import.mdb")), file));
        c.spoil();
        const std::int64_t accounts = Count(QStringLiteral("Mst.ActMst"));
        const auto r = ImportFromFolder(importDir.path(), c.kind);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refusal().text.contains(QLatin1String(c.text))) << r.refusal().text.toStdString();
        EXPECT_EQ(Count(QStringLiteral("Mst.ActMst")), accounts);
    }
}

TEST_F(PartyImportTest, TheWindowImportsTheChosenKindAndSaysSo)
{
    fill(QStringLiteral("insert into Suppliers (Name) values ('Apex Pharma')"));
    datatransfer::FrmImpPrd w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Import Products"));
    EXPECT_TRUE(w.optPrd->isChecked());
    EXPECT_TRUE(w.PgBar1->isHidden());
    w.Dir1->setText(QDir::toNativeSeparators(importDir.path()));
    w.optSupp->setChecked(true);
    // The answer is set before the click because CmdOk_Click shows its box before it returns.
    boxes.AnswerDefault();
    w.CmdOk_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Data Imported succesfully."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    // Group 5 shows that the ticked option decided the kind: with Products, ticked at the start,
    // there would be no account at all.
    EXPECT_EQ(Rows(QStringLiteral("select ActGrpId from Mst.ActMst where ActName = 'Apex Pharma'")), QStringLiteral("5"));
}
