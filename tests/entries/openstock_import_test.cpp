// The import of opening stock lines from OpeningStock.xls: tiny workbooks are written with
// python3-xlwt into the program folder.

#include "openstock_fixture.h"

#include "entries/openstock/FrmOpStkPhrm.h"
#include "entries/openstock/OpStkImport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/sheet/XlsSheet.h"
#include "platform/sys/ProgramFolder.h"
#include "support/XlsFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using entries::OpStkImportRefused;
using testsupport::WriteXls;

namespace {

// A header row and data rows A..O.
const QString kHeader = QStringLiteral("['Code','Name','Batch','Expiry','Qty','Unit','Rate','SRate','RRate','MRP',"
                                       "'Tax','Tax%','TaxVal','SubGrp','MainGrp']");

} // namespace

// Runs the import on the fixture's company, whose one product AMOX 250 stands for a product
// already known. Sheet() writes the workbook under the name that PopulateExcelData() looks for,
// and the counts on the master database show what a run added.
class OpStkImportTest : public OpStkDb {
protected:
    // Takes the data rows as Python list literals, text in quotes and numbers bare. The header
    // becomes sheet row 1, so the first data row is row 2, and the From and To given to the import
    // count the same way. A second call in one test writes to the same path again.
    void Sheet(const QStringList& dataRows)
    {
        WriteXls(sys::InProgramFolder(QStringLiteral("OpeningStock.xls")), QStringList{kHeader} + dataRows);
    }
    // The twin of Count() for the master database, where products, groups and units are kept.
    std::int64_t MasterCount(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return Scalar(master(), QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
};

// The import rests on these reader rules: rows count from 1, columns go by letter, and numbers and
// dates come back as text. A cell outside the data reads as empty instead of failing, which is how
// short rows can be imported or refused by name.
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
    // Column letters count in base 26 without a zero: A is 1, Z is 26, so AA is 26 + 1 = 27.
    EXPECT_EQ(sheet::XlsSheet::ColumnNumber(QStringLiteral("AA")), 27);
    QString error;
    EXPECT_FALSE(sheet::XlsSheet::Open(sys::InProgramFolder(QStringLiteral("none.xls")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// Imports the known product alone, then together with a new one, so that what the second run adds
// can be told from what it finds again. The rows carry mixed case, stray blanks and apostrophes to
// show which cells are tidied.
TEST_F(OpStkImportTest, OneRowFillsOneLineWithANewProductAndItsMasters)
{
    Sheet({QStringLiteral("['A250', \"AMOX 250\", 'AX1', 'D:2027-6-30', 20, 'strip', 4, 0, 0, 6, 'vat', 5, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']"),
           QStringLiteral("['C500', \"CEF 'X' 500\", ' cb1 ', 'D:2027-1-31', 10, 'TUBE', 5, 0, 0, 9, ' VAT', 12, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']")});
    // Row 3 is left out here, so CEF is not made yet.
    const auto r = entries::PopulateExcelData(2, 2);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    ASSERT_EQ(r.value().size(), 1u);
    const entries::OpStkLine& l = r.value()[0];
    EXPECT_EQ(l.prdId, kAmox) << "found by name, case-blind";
    EXPECT_EQ(l.unitId, kStrip) << "the unit found by its short name";
    EXPECT_EQ(l.expiry, "30/Jun/2027");
    EXPECT_EQ(l.qty, 20);
    EXPECT_EQ(l.taxType, 1);
    EXPECT_EQ(l.taxName, "VATE") << "shown and stored as the program's tax type";
    // 20 x 4 x 5 / 100 = 4; the 0 in column M counts as no value given.
    EXPECT_EQ(l.taxVal, 4) << "no tax value in M: quantity x rate x tax %";
    // 20 x 4 = 80, where adding the tax would give 84.
    EXPECT_DOUBLE_EQ(l.value(), 80) << "the value leaves the tax out";
    // The groups are added even though the row's product was already in the master.
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 1);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMst")), 1);

    // Row 2 is read a second time and must find its groups instead of adding them again.
    const auto both = entries::PopulateExcelData(2, 3);
    ASSERT_TRUE(both.ok()) << both.refusal().text.toStdString();
    ASSERT_EQ(both.value().size(), 2u);
    const entries::OpStkLine& cef = both.value()[1];
    EXPECT_EQ(cef.prdName, "CEF X 500") << "apostrophes dropped";
    EXPECT_EQ(cef.batch, "cb1");
    // The blanks around ' cb1 ' are dropped but the one in ' VAT' is not, so the name matches no
    // tax type, while 'vat' above gave type 1. The row is still imported.
    EXPECT_EQ(cef.taxType, 0) << "a tax type with a leading blank has no code";
    EXPECT_EQ(cef.taxName, "");
    EXPECT_EQ(Scalar(master(), QStringLiteral("select PrdCode from PrdMst where PrdId = ?"), {cef.prdId}).toString(),
              "C500");
    EXPECT_EQ(MasterCount(QStringLiteral("UnitMst"), QStringLiteral("UnitSName = 'TUBE'")), 1);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 1) << "groups found again";

    // Saved as they are.
    auto in = In(kMain, both.value());
    // Lines from the import go to the save unchanged, the one with tax type 0 included, and give
    // one OpStk row each.
    EXPECT_TRUE(entries::SaveOpStk(in).ok());
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 2);
}

// Each case gives a range and rows that must be refused, with the kind and exact text of the
// refusal.
TEST_F(OpStkImportTest, RunsThatStop)
{
    // In "no main group" the row ends after the unit, so the rate and all later cells read as
    // empty, yet the main group is what the refusal names. In "another product's code" the typed
    // a250 clashes with the stored A250, so codes are compared without regard to case, and the
    // message shows the code as typed.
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
         2, 2, OpStkImportRefused::BadCell, QStringLiteral("Row 2, column B (product name) is empty.")},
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
    // The one product is the fixture's AMOX 250. It is counted after the loop, so a product made
    // by any of the cases would show.
    EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 1) << "no product made by a stopped row";
}

// A cell that does not hold what its column takes stops the run before anything is written,
// wherever the row stands, and the box names the row, the column and the value.
TEST_F(OpStkImportTest, ABadCellStopsTheRunBeforeAnythingIsWritten)
{
    // The limit is 10 to the power 12. The messages that use this text put the cell's value in
    // front of it.
    const QString kBeyond = QStringLiteral("is beyond the largest quantity, rate or amount taken (1000000000000).");
    // A good row of a new product, groups and unit, then the row under test.
    const QString good = QStringLiteral("['N1', 'NEW ONE', 'B1', 'D:2027-1-31', 5, 'TUBE', 2, 0, 0, 3, 'VAT', 5, 0, "
                                        "'SUBNEW', 'MAINNEW']");
    // The arguments are Python literals for columns E, G, D and B, in that order and not the
    // sheet's. Text must bring its own quotes: "-20" makes a number cell, "'4,50'" a text cell.
    auto row = [](const char* e, const char* g, const char* d, const char* b) {
        return QStringLiteral("['N2', %1, 'B2', %2, %3, 'TUBE', %4, 0, 0, 3, 'VAT', 5, 0, 'SUBNEW', 'MAINNEW']")
            .arg(QLatin1String(b), QLatin1String(d), QLatin1String(e), QLatin1String(g));
    };
    // Text 1e400 does not fit a double and is called not a number, while 1e308 fits and fails on
    // the limit. A number cell is quoted as the reader gives it (1e13 as 10000000000000), a text
    // cell as typed. In the product case both numbers are within the limit alone, but 1000000 x
    // 2000000 is 2 x 10 to the power 12. The MRP case is cut from the good row because row() has
    // no argument for column J.
    struct Case {
        const char* name;
        QString row;
        QString text;
    } cases[] = {
        {"quantity in words", row("'ten'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): 'ten' is not a number.")},
        {"a decimal comma", row("'4,50'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '4,50' is not a number.")},
        {"a negative quantity", row("-20", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '-20' is below zero.")},
        {"no quantity", row("0", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '0' is not above zero.")},
        {"an empty quantity", row("''", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity) is empty.")},
        {"a quantity of text inf", row("'inf'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): 'inf' is not a number.")},
        {"a quantity of text -Infinity", row("'-Infinity'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '-Infinity' is not a number.")},
        {"a number cell holding infinity", row("float('inf')", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): 'inf' is not a number.")},
        {"a quantity of text NaN", row("'NaN'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): 'NaN' is not a number.")},
        {"a rate of text nan", row("1", "'nan'", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column G (rate): 'nan' is not a number.")},
        {"a rate in words", row("1", "'two'", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column G (rate): 'two' is not a number.")},
        // Numbers beyond what the totals and printed columns hold.
        {"a quantity of 1e308", row("1e308", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '1e+308' ") + kBeyond},
        {"a quantity of text 1e400", row("'1e400'", "2", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column E (quantity): '1e400' is not a number.")},
        {"a rate of 1e13", row("1", "1e13", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column G (rate): '10000000000000' ") + kBeyond},
        {"an MRP of text 1e13", QString(good).replace(QStringLiteral("'NEW ONE', 'B1'"), QStringLiteral("'TWO', 'B2'"))
                                     .replace(QStringLiteral("0, 0, 3, 'VAT'"), QStringLiteral("0, 0, '1e13', 'VAT'")),
         QStringLiteral("Row 3, column J (MRP): '1e13' ") + kBeyond},
        {"a quantity times rate beyond", row("1000000", "2000000", "'D:2027-1-31'", "'TWO'"),
         QStringLiteral("Row 3, column G (rate): '2000000' times the quantity 1000000 ") + kBeyond},
        {"an expiry that is no date", row("1", "2", "'soon'", "'TWO'"),
         QStringLiteral("Row 3, column D (expiry date): 'soon' is not a date.")},
        {"a name of blanks", row("1", "2", "'D:2027-1-31'", "'  '"),
         QStringLiteral("Row 3, column B (product name) is empty.")},
    };
    // Compared with a count taken beforehand, as the fixture does not empty UnitMst and so does
    // not fix how many units there are.
    const std::int64_t units = MasterCount(QStringLiteral("UnitMst"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good row stands first on purpose. An import that wrote row by row would already have
        // made NEW ONE, its groups and the unit TUBE on reaching the bad row 3, and the counts
        // below would show it.
        Sheet({good, c.row});
        const auto r = entries::PopulateExcelData(2, 3);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.refused(OpStkImportRefused::BadCell));
        EXPECT_EQ(r.refusal().text, c.text);
        EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 1);
        EXPECT_EQ(MasterCount(QStringLiteral("PrdMst1")), 0);
        EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 0);
        EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMst")), 0);
        EXPECT_EQ(MasterCount(QStringLiteral("UnitMst")), units);
    }
    // The same sheet mended imports both rows.
    Sheet({good, row("1.5", "2", "'D:2027-1-31'", "'TWO'")});
    const auto r = entries::PopulateExcelData(2, 3);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    ASSERT_EQ(r.value().size(), 2u);
    // A fractional quantity is taken and kept as it is.
    EXPECT_EQ(r.value()[1].qty, 1.5);
    // AMOX 250, NEW ONE and TWO. The two new products name the same groups, so one main group
    // serves both.
    EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 3);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMn")), 1);
}

// Rows of one new name make one product; masters met again are found, not added twice; a new
// product may not take a code another new row gave first.
TEST_F(OpStkImportTest, EachNewNameIsAddedOnceAndACodeServesOneProduct)
{
    // Rows 2 and 3 name the same product, unit and groups in different case and with stray blanks,
    // so they match only if both are ignored. Row 4 has no code, which is accepted because its
    // product is found by name.
    Sheet({QStringLiteral("['N1', 'NEW ONE', 'B1', 'D:2027-1-31', 5, 'tube', 2, 0, 0, 3, '', 0, 0, 'S', 'M']"),
           QStringLiteral("['N1', ' new one ', 'B2', 'D:2027-2-28', 5, 'TUBE ', 2, 0, 0, 3, '', 0, 0, 's', 'm']"),
           QStringLiteral("['', 'AMOX 250', 'B3', 'D:2027-3-31', 5, 'STRIP', 2, 0, 0, 3, '', 0, 0, 'S', 'M']")});
    const auto r = entries::PopulateExcelData(2, 4);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    ASSERT_EQ(r.value().size(), 3u);
    EXPECT_EQ(r.value()[0].prdId, r.value()[1].prdId);
    EXPECT_EQ(r.value()[2].prdId, kAmox);
    EXPECT_EQ(r.value()[2].unitId, kStrip);
    // AMOX 250 and the single NEW ONE.
    EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 2);
    // Upper() makes the count take in 'tube' and 'TUBE' alike, so a second unit differing only in
    // case would be noticed.
    EXPECT_EQ(MasterCount(QStringLiteral("UnitMst"), QStringLiteral("Upper(UnitSName) = 'TUBE'")), 1);
    EXPECT_EQ(MasterCount(QStringLiteral("PrdGrpMst")), 1);

    // Neither product is in the master, so the clash of X9 and x9 can be found only by comparing
    // the rows of the run with each other.
    Sheet({QStringLiteral("['X9', 'FIRST', 'B1', 'D:2027-1-31', 5, 'TUBE', 2, 0, 0, 3, '', 0, 0, 'S', 'M']"),
           QStringLiteral("['x9', 'SECOND', 'B1', 'D:2027-1-31', 5, 'TUBE', 2, 0, 0, 3, '', 0, 0, 'S', 'M']")});
    const auto taken = entries::PopulateExcelData(2, 3);
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.refusal().text, "Product code x9 of row 3 belongs to product FIRST.");
    // Still the two products of the first import: FIRST is not made either, though nothing is
    // wrong with its own row.
    EXPECT_EQ(MasterCount(QStringLiteral("PrdMst")), 2) << "neither is made";
}

// Does not call Sheet(), and needs a program folder without OpeningStock.xls. This refusal has a
// title of its own and the critical icon, unlike the refusals over rows and cells.
TEST_F(OpStkImportTest, MissingFile)
{
    const auto r = entries::PopulateExcelData(2, 2);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refusal().text, "File 'OpeningStock.xls' not found in the Selected path.");
    EXPECT_EQ(r.refusal().title, "Validation Message");
    EXPECT_EQ(r.refusal().icon, ui::vbCritical);
}

// Needs no company, hence a plain TEST. The 85 characters split into 40 + 40 + 5, and the list
// still has five entries, the unused ones after them being empty strings.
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

// The window's totals after an import, after its save and after Show are one figure: the
// lines' quantity times rate, as the grid's Value column shows them.
TEST_F(OpStkImportTest, TheWindowShowsOneAmountTotalAfterImportSaveAndShow)
{
    // The second rate has three decimals on purpose. 2.5 x 4.336 is 10.84, but the value expected
    // below is 10.85, which is 2.5 x 4.34, the rate at two decimals. A total added up from
    // unrounded rates would differ from the Value column by 0.01.
    Sheet({QStringLiteral("['A250', 'AMOX 250', 'AX1', 'D:2027-6-30', 20, 'STRIP', 12, 0, 0, 16, 'vat', 12, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']"),
           QStringLiteral("['C500', 'CEF 500', 'CB1', 'D:2027-1-31', 2.5, 'TUBE', 4.336, 0, 0, 9, 'VATI', 5, 0, "
                          "'ANTIBIOTIC', 'ETHICAL']")});
    App::state().intBackEnd = 4;   // the window reads the shared product lists afresh
    entries::FrmOpStkPhrm w;
    w.TxtFrom->setText(QStringLiteral("2"));
    w.TxtTo->setText(QStringLiteral("3"));
    w.cmdExcel->click();
    // The heading row, the two imported lines and one row after them.
    ASSERT_EQ(w.FG->Rows(), 4);
    // Column 15 is the value, 20 x 12 = 240.00, and column 14 the tax, 240 x 12 / 100 = 28.80.
    // Column 12 shows VATE for the sheet's 'vat'.
    EXPECT_EQ(w.FG->TextMatrix(1, 15), QStringLiteral("240.00"));
    EXPECT_EQ(w.FG->TextMatrix(1, 14), QStringLiteral("28.80"));
    EXPECT_EQ(w.FG->TextMatrix(1, 12), QStringLiteral("VATE"));
    EXPECT_EQ(w.FG->TextMatrix(2, 15), QStringLiteral("10.85"));
    // Kept as text, to be compared with the label again after Show. It is 240.00 + 10.85; the tax
    // is not in it.
    const QString total = w.LblTotAmt->text();
    EXPECT_EQ(total, QStringLiteral("250.85"));
    EXPECT_EQ(w.lblTotQty->text(), QStringLiteral("22.50"));

    // The answer has to be scripted before the click, because the box comes up while the click is
    // being handled.
    boxes.Expect(QStringLiteral("Records Saved."));
    w.CmdSave->click();
    // The VATE line is stored with tax type 1; the VATI line must not be counted with it.
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("TaxType = '1'")), 1);
    // The ids are put into Tag by hand, after the index is set, so that nothing reacting to the
    // index change can overwrite them. They name GENERAL and MAIN of the fixture.
    w.CboCost->setCurrentIndex(0);
    w.CboCost->setProperty("Tag", QString::number(kGeneral));
    w.CboGdn->setCurrentIndex(0);
    w.CboGdn->setProperty("Tag", QString::number(kMain));
    w.CmdShow->click();
    // Now the figures come from the saved rows, so a rate or value stored differently from what
    // the grid showed would change the total.
    EXPECT_EQ(w.LblTotAmt->text(), total);
    EXPECT_EQ(w.FG->TextMatrix(1, 12), QStringLiteral("VATE"));
    EXPECT_EQ(w.FG->TextMatrix(1, 15), QStringLiteral("240.00"));
}
