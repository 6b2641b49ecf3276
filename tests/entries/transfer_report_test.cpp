// The inter-godown transfer report: its rows for a year with two transfers (heading, lines,
// group total, blank row, grand total), the filters of godown and product, its heading lines,
// the dialog's checks, and the list printed in text mode.

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Tag.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "printing/transfer/RptGdnTransfer.h"
#include "printing/transfer/TransferReport.h"
#include "transfer_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;
using printing::GdnTransferFilter;
using printing::GdnTransferRow;

// Saves two transfers and checks the report made of them at each stage: the rows, the heading
// texts, the dialog that gathers the filter, and the list that shows and prints. SetUp stores T/1
// and T/2 through SaveTransfer, so the report reads what a real entry leaves in the books.
// BuildGdnTransferRows turns a GdnTransferFilter into typed rows of text cells; the dialog
// supplies such a filter and the list takes one in Build. Both transfers go from godown 1 to
// godown 2, which the filter cases depend on.
class TransferReportTest : public TransferDb {
protected:
    void SetUp() override
    {
        TransferDb::SetUp();
        // The report prints godown names, so both godowns need one that the expected headings can
        // rely on.
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'G2', 1)"));
        master().Execute(QStringLiteral("update GdnMst set GdnName = 'G1' where GdnId = 1"));
        // T/1 of 10 June: 20 of B1; T/2 of 5 July: 10 of R1 and 5 of R2.
        TransferDoc t1 = T1();
        ASSERT_TRUE(SaveTransfer(t1).ok());
        // Starting from T1() keeps the prefix, godowns and cost centres; only number, date and
        // lines change. The quantities stay within the 40 of R1 and 20 of R2 bought on 1 May.
        TransferDoc t2 = T1();
        t2.docNo = 2;
        t2.docDate = QDate(2010, 7, 5);
        t2.lines = {Line(kR, QStringLiteral("R"), r1, QStringLiteral("R1"), QStringLiteral("31/Dec/2012"), 10, 12),
                    Line(kR, QStringLiteral("R"), r2, QStringLiteral("R2"), QStringLiteral("30/Nov/2012"), 5, 12)};
        // Only this line carries tax, so the rows can show both the filled and the blank form of
        // the tax cells.
        t2.lines[1].taxCode = QStringLiteral("6");
        t2.lines[1].sTaxRate = 5;
        ASSERT_TRUE(SaveTransfer(t2).ok());
    }
    static GdnTransferFilter Year()
    {
        GdnTransferFilter f;
        f.fromDate = QDate(2010, 4, 1);
        f.toDate = QDate(2011, 3, 31);
        return f;
    }
    // Shortens a row to its first cell and its quantity. value() gives an empty string for a
    // missing cell, so a short row fails the comparison instead of stopping the run.
    static QStringList FirstCells(const std::vector<GdnTransferRow>& rows)
    {
        QStringList out;
        for (const GdnTransferRow& r : rows)
            out << r.cells.value(0) + QLatin1Char('|') + r.cells.value(3);
        return out;
    }
};

// The groups come in date order, with a blank row between them but none before the grand total.
// The sums are 10 + 5 = 15 for T/2 and 20 + 15 = 35 for both.
TEST_F(TransferReportTest, TwoTransfersOfTheYear)
{
    const std::vector<GdnTransferRow> rows = printing::BuildGdnTransferRows(Year());
    EXPECT_EQ(FirstCells(rows), (QStringList{
                                    "G1 - G2 10-Jun-2010 T1| ",
                                    "P|20.00",
                                    "Group Total|20.00",
                                    " | ",
                                    "G1 - G2 05-Jul-2010 T2| ",
                                    "R|10.00",
                                    "R|5.00",
                                    "Group Total|15.00",
                                    "Grand Total|35.00",
                                }));
    // A fatal check, because the lines below index up to row 8.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].kind, GdnTransferRow::Kind::Heading);
    EXPECT_EQ(rows[1].cells, (QStringList{"P", "B1", "31-12-2012", "20.00", "TAB", "25.00", "25.00", " ", "0.00"}));
    // Cells 7 and 8 hold the tax name and rate: code 6 reads as VATI at 5.00, while the untaxed
    // row above has a space and 0.00.
    EXPECT_EQ(rows[6].cells.mid(7), (QStringList{"VATI", "5.00"}));
    EXPECT_EQ(rows[3].kind, GdnTransferRow::Kind::Blank);
    EXPECT_EQ(rows[8].kind, GdnTransferRow::Kind::GrandTotal);
}

// An id of 0 leaves that filter open. When nothing matches, a grand total of 0.00 still comes,
// with no heading or blank row. The grand total sums only the chosen rows: product R alone gives
// 15.00, not 35.00.
TEST_F(TransferReportTest, FiltersLeaveOutWhatTheyDoNotChoose)
{
    struct Case {
        const char* name;
        QDate from, to;
        std::int32_t fromGdn, toGdn, prdId;
        QStringList rows;
    };
    const Case cases[] = {
        {"an empty period", QDate(2010, 4, 1), QDate(2010, 5, 31), 0, 0, 0, {"Grand Total|0.00"}},
        {"product R only", QDate(2010, 4, 1), QDate(2011, 3, 31), 0, 0, kR,
         {"G1 - G2 05-Jul-2010 T2| ", "R|10.00", "R|5.00", "Group Total|15.00", "Grand Total|15.00"}},
        {"to godown 1: none", QDate(2010, 4, 1), QDate(2011, 3, 31), 0, 1, 0, {"Grand Total|0.00"}},
        {"from godown 1, June", QDate(2010, 6, 1), QDate(2010, 6, 30), 1, 2, 0,
         {"G1 - G2 10-Jun-2010 T1| ", "P|20.00", "Group Total|20.00", "Grand Total|20.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdnTransferFilter f;
        f.fromDate = c.from;
        f.toDate = c.to;
        f.fromGdnId = c.fromGdn;
        f.toGdnId = c.toGdn;
        f.prdId = c.prdId;
        EXPECT_EQ(FirstCells(printing::BuildGdnTransferRows(f)), c.rows);
    }
}

// The ids decide, not the names: both names are filled from the start, yet with ids of 0 the text
// says "Any Godown". The full stop belongs to that wording on the "to" side, so a chosen "to"
// godown ends the line without one.
TEST_F(TransferReportTest, HeadingLinesByTheGodownOptions)
{
    GdnTransferFilter f = Year();
    f.fromGdnName = QStringLiteral("G1");
    f.toGdnName = QStringLiteral("G2");
    EXPECT_EQ(printing::GdnTransferHeading(f),
              QStringLiteral("Inter Godown Stock Transfer report from - Any Godown to - Any Godown."));
    f.toGdnId = 2;
    EXPECT_EQ(printing::GdnTransferHeading(f), QStringLiteral("Inter Godown Stock Transfer report from - Any Godown to - G2"));
    f.fromGdnId = 1;
    f.toGdnId = 0;
    EXPECT_EQ(printing::GdnTransferHeading(f),
              QStringLiteral("Inter Godown Stock Transfer report from - G1 to - Any Godown."));
    EXPECT_EQ(printing::GdnTransferPeriod(f), QStringLiteral("Between date 01/04/2010 and 31/03/2011."));
}

// The form is never shown, so Form_Load is called by hand to set the title and controls. The
// "from" list starts disabled, and the untouched form is valid because any godown is allowed on
// both sides.
TEST_F(TransferReportTest, DialogRefusesTheSameGodownOnBothSides)
{
    printing::RptGdnTransfer dialog;
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inter Godown Transfer Report"));
    EXPECT_FALSE(dialog.cmbFrGdn->isEnabled());
    EXPECT_TRUE(dialog.ValidForm());

    dialog.optSel->setChecked(true);
    // Each expected box is announced just before the ValidForm call that raises it. Choosing the
    // option without picking a godown is refused first; then G1 on both sides is refused, and
    // changing one side to G2 clears the error.
    boxes.Expect(QStringLiteral("Please select From Godown"));
    EXPECT_FALSE(dialog.ValidForm());
    dialog.cmbFrGdn->setCurrentIndex(dialog.cmbFrGdn->findText(QStringLiteral("G1")));
    dialog.OptToSel->setChecked(true);
    dialog.CmbToGdn->setCurrentIndex(dialog.CmbToGdn->findText(QStringLiteral("G1")));
    boxes.Expect(QStringLiteral("From Godown and To Godown cannot be same."));
    EXPECT_FALSE(dialog.ValidForm());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    dialog.CmbToGdn->setCurrentIndex(dialog.CmbToGdn->findText(QStringLiteral("G2")));
    EXPECT_TRUE(dialog.ValidForm());
    EXPECT_EQ(dialog.Filter().toGdnId, 2);
}

TEST_F(TransferReportTest, ListShowsAndPrintsInTextMode)
{
    // This fixture sets no port itself, so LPT1 is pointed at a file in the program folder before
    // printing. The temporary QSettings is destroyed at the end of the statement, which writes the
    // value out.
    QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Printing/LPT1"), sys::InProgramFolder(QStringLiteral("lpt1.out")));
    printing::LvwGdnTransfer list;
    list.Build(Year());
    EXPECT_EQ(list.lblHdng->text(), QStringLiteral("Inter Godown Stock Transfer report from - Any Godown to - Any Godown."));
    // The same nine rows as in the test of the whole year, one list item for each, including the
    // blank one.
    ASSERT_EQ(list.lvwGdn->topLevelItemCount(), 9);
    // Row 0 is a transfer heading and row 1 a product line, so bold type is shown to follow the
    // kind of row.
    EXPECT_TRUE(list.lvwGdn->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(list.lvwGdn->topLevelItem(1)->font(0).bold());
    list.cmdPrint_Click();
    // Checks the page file that the print leaves in the program folder, not the port output; the
    // first heading line and the grand total stand for the top and the end of the list.
    QFile file(sys::InProgramFolder(QString::fromLatin1(printing::kLvwPrintFile)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("Inter Godown Stock Transfer report from - Any Godown to - Any Godown.")));
    EXPECT_TRUE(page.contains(QStringLiteral("Grand Total")));
}
