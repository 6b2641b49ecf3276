// The import of opening stock lines from OpeningStock.xls: tiny workbooks are written with
// python3-xlwt into the program folder.

#include "openstock_fixture.h"

#include "entries/openstock/OpStkImport.h"
#include "platform/sheet/XlsSheet.h"
#include "platform/sys/ProgramFolder.h"
#include "support/XlsFile.h"

#include <gtest/gtest.h>

using entries::OpStkImportRefused;
using testsupport::WriteXls;

namespace {

// A header row and data rows A..O.
const QString kHeader = QStringLiteral("['Code','Name','Batch','Expiry','Qty','Unit','Rate','SRate','RRate','MRP',"
                                       "'Tax','Tax%','TaxVal','SubGrp','MainGrp']");

} // namespace

class OpStkImportTest : public OpStkDb {
protected:
    void Sheet(const QStringList& dataRows)
    {
        WriteXls(sys::InProgramFolder(QStringLiteral("OpeningStock.xls")), QStringList{kHeader} + dataRows);
    }
    std::int64_t MasterCount(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return Scalar(master(), QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
};

TEST_F(OpStkImportTest, ReaderGivesTextsNumbersAndDates)
{
    Sheet({QStringLiteral("['A250', 'AMOX 250', 'AX1', 'D:2027-6-30', 20, 'STRIP', 4.5]")});
    const auto sh = sheet::XlsSheet::Open(sys::InProgramFolder(QStringLiteral("OpeningStock.xls")));
    ASSERT_TRUE(sh.has_value());
    EXPECT_EQ(sh->Rows(), 2);
    EXPECT_EQ(sh->Cell(1, QStringLiteral("B")), "Name");
    EXPECT_EQ(sh->Cell(2, QStringLiteral("D")), "2027-06-30");
    EXPECT_EQ(sh->Cell(2, QStringLiteral("E")), "20");
    EXPECT_EQ(sh->Cell(2, QStringLiteral("G")), "4.5");
    EXPECT_EQ(sh->Cell(2, QStringLiteral("O")), "") << "past the row's last cell";
    EXPECT_EQ(sh->Cell(9, QStringLiteral("A")), "") << "past the sheet's last row";
    EXPECT_EQ(sheet::XlsSheet::ColumnNumber(QStringLiteral("AA")), 27);
    QString error;
    EXPECT_FALSE(sheet::XlsSheet::Open(sys::InProgramFolder(QStringLiteral("none.xls")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(OpStkImportTest, OneRowFillsOneLineWithANewProductAndItsMasters)
{
    Sheet({QStringLiteral("['A250', \"AMOX 250\", 'AX1', 'D:2027-6-30', 20, 'strip', 4, 0, 0, 6, 'vat', 5, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']"),
           QStringLiteral("['C500', \"CEF 'X' 500\", ' cb1 ', 'D:2027-1-31', 10, 'TUBE', 5, 0, 0, 9, ' VAT', 12, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']")});
    const auto r = entries::PopulateExcelData(2, 2);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    ASSERT_EQ(r.value().size(), 1u);
    const entries::OpStkLine& l = r.value()[0];
    EXPECT_EQ(l.prdId, kAmox) << "found by name, case-blind";
    EXPECT_EQ(l.unitId, kStrip) << "the unit found by its short name";
    EXPECT_EQ(l.expiry, "30/Jun/2027");
    EXPECT_EQ(l.qty, 20);
    EXPECT_EQ(l.taxType, 1);
    EXPECT_EQ(l.taxName, "vat");
    EXPECT_EQ(l.taxVal, 4) << "no tax value in M: quantity x rate x tax %";
    EXPECT_DOUBLE_EQ(l.value(), 84);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 1);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMst")), 1);

    const auto both = entries::PopulateExcelData(2, 3);
    ASSERT_TRUE(both.ok()) << both.refusal().text.toStdString();
    ASSERT_EQ(both.value().size(), 2u);
    const entries::OpStkLine& cef = both.value()[1];
    EXPECT_EQ(cef.prdName, "CEF X 500") << "apostrophes dropped";
    EXPECT_EQ(cef.batch, "cb1");
    EXPECT_EQ(cef.taxType, 0) << "a tax type with a leading blank has no code";
    EXPECT_EQ(cef.taxName, "");
    EXPECT_EQ(Scalar(master(), QStringLiteral("select PrdCode from PrdMst where PrdId = ?"), {cef.prdId}).toString(),
              "C500");
    EXPECT_EQ(MasterCount(QStringLiteral("UnitMst"), QStringLiteral("UnitSName = 'TUBE'")), 1);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 1) << "groups found again";

    // Saved as they are.
    auto in = In(kMain, both.value());
    EXPECT_TRUE(entries::SaveOpStk(in).ok());
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 2);
}

TEST_F(OpStkImportTest, RunsThatStop)
{
    struct Case {
        const char* name;
        QStringList rows;
        int from, to;
        OpStkImportRefused why;
        QString text;
    } cases[] = {
        {"To before From", {}, 3, 2, OpStkImportRefused::NoRows, QStringLiteral("There is no record to import")},
        {"no unit", {QStringLiteral("['N1', 'NEW ONE', 'B', 'D:2027-1-31', 1, '', 1, 0, 0, 1, 'VAT', 0, 0, 'S', 'M']")},
         2, 2, OpStkImportRefused::MissingValue, QStringLiteral("Please Unit for Product - NEW ONE")},
        {"no main group", {QStringLiteral("['N1', 'NEW ONE', 'B', 'D:2027-1-31', 1, 'STRIP']")}, 2, 2,
         OpStkImportRefused::MissingValue, QStringLiteral("Please provide Main Group for Product - NEW ONE")},
        {"no name", {QStringLiteral("['N1', '', 'B', 'D:2027-1-31', 1, 'STRIP', 1, 0, 0, 1, 'VAT', 0, 0, 'S', 'M']")},
         2, 2, OpStkImportRefused::NoName, QStringLiteral("Please provide Product Name in row 2.")},
        {"another product's code",
         {QStringLiteral("['a250', 'NEW ONE', 'B', 'D:2027-1-31', 1, 'STRIP', 1, 0, 0, 1, 'VAT', 0, 0, 'S', 'M']")}, 2,
         2, OpStkImportRefused::CodeTaken, QStringLiteral("Product code a250 of row 2 belongs to product AMOX 250.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet(c.rows);
        const auto r = entries::PopulateExcelData(c.from, c.to);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refused(c.why));
        EXPECT_EQ(r.refusal().text, c.text);
        EXPECT_EQ(r.refusal().title, "Information Message");
    }
    EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 1) << "no product made by a stopped row";
}

TEST_F(OpStkImportTest, MissingFile)
{
    const auto r = entries::PopulateExcelData(2, 2);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, "File 'OpeningStock.xls' not found in the Selected path.");
    EXPECT_EQ(r.refusal().title, "Validation Message");
    EXPECT_EQ(r.refusal().icon, ui::vbCritical);
}

TEST(OpStkNameParts, FortyCharactersAPart)
{
    const QString name = QString(85, QLatin1Char('x'));
    const QStringList parts = entries::PrdNameParts(name);
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].size(), 40);
    EXPECT_EQ(parts[1].size(), 40);
    EXPECT_EQ(parts[2].size(), 5);
    EXPECT_TRUE(parts[3].isEmpty());
}
