// The print windows of the stock documents: the opening stock of every godown to a PDF file,
// the file name refused when empty, and the print table.

#include "openstock_fixture.h"

#include "printing/stock/RptStockWindows.h"
#include "shell/frame/ReportHandOver.h"
#include "support/Reports.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Drives the opening stock print window from choosing a document to the finished PDF, and checks
// the table that maps a document id to its window, template and heading. The window test first
// stores lines for two godowns and hands over document id 99, then opens the window, is refused
// once for an empty file name and prints on the second try. The table test needs no database and
// calls the lookup directly.
class OpStkPrintTest : public OpStkDb {};

TEST_F(OpStkPrintTest, OpeningStockOfBothGodownsToAPdf)
{
    entries::OpStkLine inBoxes = Ax1(3);
    inBoxes.unitId = kBox;
    inBoxes.rate = 40;
    Save(In(kMain, {Ax1()}));
    Save(In(kStore2, {inBoxes}));
    // The document id is handed over before the window is built, and the window then titles itself
    // for that document.
    shell::ReportHandOver::Get().intDocId = 99;

    printing::RptPhrmStock w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Opening Stock");
    w.optFile->setChecked(true);
    w.txtFileName->clear();
    // The message box is announced before the click, because it comes up inside cmdOk_Click, which
    // then returns false.
    boxes.Expect(QStringLiteral("Please enter correct file name."));
    EXPECT_FALSE(w.cmdOk_Click());

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("opening.pdf"));
    w.txtFileName->setText(pdf);
    ASSERT_TRUE(w.cmdOk_Click());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = testsupport::PdfText(pdf);
    // Each line's amount is in its own unit: 20 strips at 4 give 80.00, 3 boxes at 40 give 120.00,
    // and together they give 200.00.
    for (const char* expected : {"Opening Stock", "Godown : MAIN", "Godown : STORE2", "AMOX 250", "AX1", "30/Jun/2027",
                                 "20.00", "3.00", "80.00", "120.00", "200.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    w.close();
}

TEST(StockPrintTable, FiveRows)
{
    struct Case {
        int docId;
        const char* window;
        const char* templateName;
        const char* heading;
    } cases[] = {
        {82, "RptStock", "RptShortStk", "Shortage Of Stock"},
        {83, "RptStock", "RptShortStk", "Excess Of Stock"},
        {99, "RptPhrmStock", "RptPhrmOpStk", nullptr},
        {100, "RptPhrmStock", "RptPhrmShortStk", "Shortage Of Stock"},
        {101, "RptPhrmStock", "RptPhrmShortStk", "Excess Of Stock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        const printing::StockPrintRow* row = printing::StockPrintRowOf(c.docId);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->window, c.window);
        EXPECT_STREQ(row->templateName, c.templateName);
        EXPECT_EQ(row->heading == nullptr, c.heading == nullptr);
        if (c.heading) {
            EXPECT_STREQ(row->heading, c.heading);
        }
    }
    // An id without a row gives a null pointer, so a caller must test the result before reading
    // it.
    EXPECT_EQ(printing::StockPrintRowOf(93), nullptr);
}
