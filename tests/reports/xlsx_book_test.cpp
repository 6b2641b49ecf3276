// The one-sheet workbook writer: what each text becomes in the file (a number cell with its
// decimals, a date cell in its own format, a text), the columns' widths, and cells set in any
// order or outside the sheet.
#include "platform/sheet/XlsxBook.h"
#include "workbook_reader.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

using testsupport::ReadWorkbook;
using testsupport::Sheet;
using testsupport::WorkbookFaults;

class XlsxBookTest : public ::testing::Test {
protected:
    Sheet Written(const sheet::XlsxBook& book)
    {
        const QString path = dir_.filePath(QStringLiteral("book.xlsx"));
        QString error;
        EXPECT_TRUE(book.Save(path, &error)) << error.toStdString();
        EXPECT_EQ(WorkbookFaults(path), QStringList());
        return ReadWorkbook(path);
    }
    QTemporaryDir dir_;
};

TEST_F(XlsxBookTest, EachTextBecomesANumberADateOrAText)
{
    struct Case {
        const char* text;
        bool isText;
        const char* value;    // as the sheet holds it
        const char* format;   // the cell's number format
    };
    const Case cases[] = {
        {"1250.50", false, "1250.5", "0.00"},
        {"  -3.125 ", false, "-3.125", "0.000"},
        {"-0.00", false, "-0", "0.00"},
        {"0.5", false, "0.5", "0.0"},
        {"007.10", false, "7.1", "0.00"},
        {"31-Mar-2011", false, "40633", "dd-mmm-yyyy"},
        {"01/04/2010", false, "40269", "dd/mm/yyyy"},
        {"15-06-2010", false, "40344", "dd-mm-yyyy"},
        {"0042", true, "0042", ""},           // a code keeps its leading zeros
        {"12.", true, "12.", ""},
        {".50", true, ".50", ""},
        {"1,250.50", true, "1,250.50", ""},
        {"1.2.3", true, "1.2.3", ""},
        {"31-Feb-2011", true, "31-Feb-2011", ""},
        {"PARTY 10001", true, "PARTY 10001", ""},   // as long as a date, and no date
        {"R&D Pharma", true, "R&D Pharma", ""},
    };
    sheet::XlsxBook book;
    int row = 1;
    for (const Case& c : cases)
        book.Set(row++, 1, QString::fromUtf8(c.text));
    // The same date again further down: read as the first one was.
    book.Set(row, 1, QStringLiteral("31-Mar-2011"));
    const Sheet sheet = Written(book);
    row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto it = sheet.cells.find(QStringLiteral("A%1").arg(row++));
        ASSERT_NE(it, sheet.cells.end());
        EXPECT_EQ(it->second.text, c.isText);
        EXPECT_EQ(it->second.value, QString::fromUtf8(c.value));
        if (!c.isText)
            EXPECT_EQ(QString(it->second.format).remove(QLatin1Char('\\')), QString::fromUtf8(c.format));
    }
    EXPECT_EQ(sheet.cells.at(QStringLiteral("A%1").arg(row)).value, QStringLiteral("40633"));
}

// An amount cell holds the number its text reads as (QString::toDouble): short amounts,
// long ones, many decimals, and the half-paisa texts that are hardest to round.
TEST_F(XlsxBookTest, AnAmountCellHoldsTheNumberItsTextReads)
{
    QStringList texts = {QStringLiteral("0.07"), QStringLiteral("0.1"), QStringLiteral("-1234567.89"),
                         QStringLiteral("999999999999.995"), QStringLiteral("98765432109876.54"),
                         QStringLiteral("123456789012345678.25"), QStringLiteral("0.000000000000001"),
                         QStringLiteral("4503599627370495.5")};
    std::mt19937_64 rnd(80);
    for (int i = 0; i < 400; ++i) {
        const int decimals = 1 + int(rnd() % 6);
        const std::uint64_t whole = rnd() % (std::uint64_t(1) << (rnd() % 50));
        QString fraction = QString::number(rnd() % 1000000).rightJustified(6, QLatin1Char('0')).left(decimals);
        texts << (rnd() % 4 == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + QLatin1Char('.') + fraction;
    }
    sheet::XlsxBook book;
    for (int i = 0; i < texts.size(); ++i)
        book.Set(i + 1, 1, texts[i]);
    const Sheet sheet = Written(book);
    for (int i = 0; i < texts.size(); ++i) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.16G", texts[i].toDouble());
        const testsupport::SheetCell& cell = sheet.cells.at(QStringLiteral("A%1").arg(i + 1));
        EXPECT_FALSE(cell.text) << texts[i].toStdString();
        EXPECT_EQ(cell.value, QString::fromLatin1(expected)) << texts[i].toStdString();
    }
}

// A number or date widens its column; a text does only when the cell to its right holds
// something (an empty one lets it run on); an empty text is no cell.
TEST_F(XlsxBookTest, ColumnsWidenForFiguresAndForTextsThatCannotRunOn)
{
    sheet::XlsxBook book;
    book.Set(1, QStringLiteral("C"), QStringLiteral("A long company name that runs on over the row"));
    book.Set(10, 1, QStringLiteral("31-Mar-2011"));
    book.Set(10, 2, QStringLiteral("Party with a long name"));
    book.Set(10, 3, QStringLiteral("123456789.50"));
    book.Set(11, 2, QStringLiteral("Longer party name with nothing right"));
    book.Set(11, 3, QString());
    book.Set(11, 4, QStringLiteral("1.00"));
    const Sheet sheet = Written(book);
    EXPECT_EQ(sheet.widths.count(1), 1u);
    // The file keeps a width with the writer's padding: its whole characters are ours.
    const auto chars = [&sheet](int col) { return int(sheet.widths.at(col)); };
    EXPECT_EQ(chars(1), 11 + 2);
    EXPECT_EQ(chars(2), QStringLiteral("Party with a long name").size() + 2);
    EXPECT_EQ(chars(3), 12 + 2) << "the amount, not the title above it";
    EXPECT_EQ(sheet.widths.count(4), 0u) << "a short figure keeps the default width";
    EXPECT_EQ(sheet.cells.count(QStringLiteral("C11")), 0u);
}

// Cells set out of order, set again, or outside the sheet: the last text of each cell inside
// it is what the file holds.
TEST_F(XlsxBookTest, CellsSetInAnyOrderAndOutsideTheSheet)
{
    sheet::XlsxBook book;
    book.Set(5, 2, QStringLiteral("later row"));
    book.Set(2, 1, QStringLiteral("first"));
    book.Set(2, 1, QStringLiteral("second"));
    book.Set(0, 1, QStringLiteral("no row 0"));
    book.Set(1, 0, QStringLiteral("no column 0"));
    book.Set(sheet::XlsxBook::kMaxRows + 1, 1, QStringLiteral("below the sheet"));
    book.Set(1, sheet::XlsxBook::kMaxColumns + 1, QStringLiteral("right of the sheet"));
    EXPECT_EQ(book.Cell(2, 1), QStringLiteral("second"));
    EXPECT_EQ(book.Cell(5, 2), QStringLiteral("later row"));
    EXPECT_EQ(book.Cell(5, 9), QString());
    EXPECT_EQ(book.Cell(99, 1), QString());
    const Sheet sheet = Written(book);
    EXPECT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(sheet.cells.at(QStringLiteral("A2")).value, QStringLiteral("second"));
    EXPECT_EQ(sheet.cells.at(QStringLiteral("B5")).value, QStringLiteral("later row"));
}

} // namespace
