// Printed pages a customer can add up: a figure never loses digits in a column too narrow for
// it, the amount in words breaks between words and is printed to its end, and the layouts that
// print a net beside its parts print the round-off it holds.

#include "pharma_fixture.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;
using printing::QnSpcmnge;
using printing::WordLines;

TEST(PrintedColumns, AFigureKeepsEveryDigitAndAnyOtherTextIsCut)
{
    const struct {
        int width;
        const char* text;
        int align;
        const char* printed;
    } cases[] = {
        {6, "12345.67", 1, "12345.67"},   // wider: whole, the line moves on
        {6, "-1234.5", 0, "-1234.5"},     {5, "112.5%", 1, "112.5%"},
        {4, " 12345 ", 1, "12345"},       // its outer blanks give way first
        {6, "123.45", 1, "123.45"},       // as wide as the column: as before
        {8, "12.50", 1, "   12.50"},      {8, "12.50", 2, " 12.50 "},
        {6, "ABCDEFGH", 0, "ABCDEF"},     // texts are still cut
        {6, "10/04/2010", 0, "10/04/"},   {3, "1.2.3", 0, "1.2"},
        {3, "DC12345", 1, "DC1"},         {2, "-", 0, "- "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QnSpcmnge(c.width, QString::fromLatin1(c.text), c.align), QString::fromLatin1(c.printed))
            << c.width << " '" << c.text << "'";
}

TEST(PrintedColumns, WordsBreakBetweenWordsAndRunToTheirEnd)
{
    const struct {
        const char* text;
        std::initializer_list<int> widths;
        QStringList lines;
    } cases[] = {
        // A break inside a word moves back to the blank before it.
        {"Rupees Two Hundred And Paise Sixty- Seven", {33, 20}, {"Rupees Two Hundred And Paise ", "Sixty- Seven"}},
        // A break beside a blank stays where it was.
        {"Rupees Two Hundred Forty", {18, 20}, {"Rupees Two Hundred", " Forty"}},
        {"Rupees Two Hundred Forty", {19, 20}, {"Rupees Two Hundred ", "Forty"}},
        // The last line takes the rest, however long; lines the words do not reach are empty.
        {"aa bb cc dd ee", {3, 4}, {"aa ", "bb cc dd ee"}},
        {"aa bb", {10, 10, 10}, {"aa bb", "", ""}},
        // A word longer than a whole line is cut at the line's end.
        {"abcdefgh ij", {4, 10}, {"abcd", "efgh ij"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordLines(QString::fromLatin1(c.text), c.widths), c.lines) << c.text;
    // Any amount: the lines put together are the words, and no line but the last ends inside a word.
    for (const double amount : {12345.67, 98765432.61, 777777.77, 0.67}) {
        const QString words = printing::QnToWords(amount, 0) + QStringLiteral(" Only");
        const QStringList lines = WordLines(words, {45, 76});
        EXPECT_EQ(lines.join(QString()), words);
        EXPECT_LE(lines[0].size(), 45);
        if (!lines[1].isEmpty()) {
            EXPECT_TRUE(lines[0].endsWith(QLatin1Char(' ')) || lines[1].startsWith(QLatin1Char(' ')))
                << lines[0].toStdString() << "|" << lines[1].toStdString();
        }
    }
}

class PrintedFigures : public PharmaPrintDb {
protected:
    // One line of 2 rolls at 124.80 (249.60) with 5.00 of discount, 3.00 of freight, `free` of
    // free goods and 0.40 of round-off: the net the voucher posted adds them up.
    std::int32_t RoundedBill(int docId, double free)
    {
        Line l = Cotton(2);
        l.rate = 124.80;
        Bill b;
        b.docId = docId;
        b.party = kParty;
        b.discVal = 5;
        b.addOthVal = 3;
        b.roundUp = 0.40;
        b.posted = 249.60 - 5 + 3 + free + 0.40;
        const std::int32_t sp = WriteBill(b, {l});
        year().Execute(QStringLiteral("update SP set TOTVal = ? where SPId = ?"), {free, sp});
        return sp;
    }
    // A line of 2.5 rolls at 4938.268: 12345.67.
    std::int32_t WideLineBill(int docId)
    {
        Line l;
        l.qty = 2.5;
        l.rate = 4938.268;
        Bill b;
        b.docId = docId;
        b.posted = 12345.67;
        return WriteBill(b, {l});
    }
};

// The code-13 tax invoice shows the round-off beside the net: 249.60 - 5.00 + 3.00 + 0.40.
TEST_F(PrintedFigures, TheTaxInvoiceShowsTheRoundOffItsNetHolds)
{
    SetCode(93, QStringLiteral("13"));
    ASSERT_TRUE(pharma::PrintSavedBill(93, RoundedBill(93, 0)));
    const QStringList lines = PageLines(QStringLiteral("TaxInv.txt"));
    const auto at = [&](const QString& text) {
        for (const QString& line : lines)
            if (line.contains(text))
                return line;
        return QString();
    };
    EXPECT_TRUE(at(QStringLiteral("Discount")).endsWith(pharma::R(20, QStringLiteral("5.00"))));
    EXPECT_TRUE(at(QStringLiteral("Frieght")).endsWith(pharma::R(20, QStringLiteral("3.00"))));
    EXPECT_EQ(at(QStringLiteral("Net Amount")),
              QString(QChar(15)) + QString(63, QLatin1Char('-')) + " " + pharma::L(15, QStringLiteral("Round Off")) + " " +
                  pharma::R(20, QStringLiteral("0.40")) + " " + pharma::L(15, QStringLiteral("Net Amount")) + " " +
                  pharma::R(20, QStringLiteral("248.00")));
}

// The Brevant bill shows the tax under its label, and the free goods and the round-off beside
// the net's other parts: 249.60 - 5.00 + 0.00 + 3.00 + 2.00 + 0.40 = 250.00.
TEST_F(PrintedFigures, TheBrevantBillShowsTheFreeGoodsApartFromTheTaxAndTheRoundOff)
{
    SetCode(210, QStringLiteral("4"));
    ASSERT_TRUE(pharma::PrintSavedBill(210, RoundedBill(210, 2)));
    const QStringList lines = PageLines(QStringLiteral("Brevant.txt"));
    int net = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("Net Amount: ")))
            net = i;
    ASSERT_GT(net, 1);
    EXPECT_TRUE(lines[net - 1].contains(pharma::L(10, QStringLiteral("VAT ")) + ": " + pharma::R(10, QStringLiteral("0.00"))))
        << lines[net - 1].toStdString();
    EXPECT_TRUE(lines[net].endsWith(pharma::R(10, QStringLiteral("250.00")))) << lines[net].toStdString();
    EXPECT_EQ(lines[net + 1], QString(QChar(18)) + " " + pharma::L(12, QStringLiteral("Free Goods: ")) +
                                  pharma::R(10, QStringLiteral("2.00")) + pharma::B(2) +
                                  pharma::L(12, QStringLiteral("Round Off: ")) + pharma::R(10, QStringLiteral("0.40")));
}

// The challan-grouped lines (TravikMed general, code "8") print a quantity of 2.5 as it is.
TEST_F(PrintedFigures, TheGroupedLinesKeepAPartOfAUnit)
{
    SetCode(210, QStringLiteral("8"));
    ASSERT_TRUE(pharma::PrintSavedBill(210, WideLineBill(210)));
    QString item;
    for (const QString& line : PageLines(QStringLiteral("TravikMedGen.txt")))
        if (line.startsWith(QString(QChar(15)) + "    1 "))
            item = line;
    EXPECT_TRUE(item.contains(pharma::R(6, QStringLiteral("2.5")) + " " + pharma::R(6, QStringLiteral("0")) + " " +
                              pharma::R(8, QStringLiteral("4938.27"))))
        << item.toStdString();
}

// The TravikMed challan (code "9"): an amount of 12345.67 takes two columns more than its six
// in the customer's copy, and the tax rate after it moves on by as much.
TEST_F(PrintedFigures, TheTwoPartChallanKeepsAWideAmount)
{
    SetCode(95, QStringLiteral("9"));
    ASSERT_TRUE(pharma::PrintSavedBill(95, WideLineBill(95)));
    QString item;
    for (const QString& line : PageLines(QStringLiteral("TravikMedDC.txt")))
        if (line.contains(QStringLiteral("|  1 ")))
            item = line;
    EXPECT_TRUE(item.endsWith(QStringLiteral(" 12345.67    0"))) << item.toStdString();
    EXPECT_TRUE(item.contains(QStringLiteral(" 2.5 "))) << item.toStdString();
}

// A net whose words run over two lines, the old breaks falling inside words: every layout
// prints each of its words whole, as many times as the words hold it.
TEST_F(PrintedFigures, EveryLayoutPrintsTheWordsOfALongNetWordByWord)
{
    const double net = 77777777.77;
    const QStringList words = printing::QnToWords(net, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const struct {
        int docId;
        const char* code;
        const char* file;
    } cases[] = {{210, "2", "Bill8X6.txt"},      {210, "4", "Brevant.txt"},          {210, "5", "Dovrin8X6.txt"},
                 {210, "6", "Dovrin5X6.txt"},    {210, "8", "TravikMedGen.txt"},     {210, "17", "PumblethMedical.txt"},
                 {210, "18", "Teskaro.txt"},     {93, "13", "TaxInv.txt"}};
    int no = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Bill b;
        b.no = ++no;
        b.docId = c.docId;
        b.party = kParty;
        b.posted = net;
        SetCode(c.docId, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(c.docId, WriteBill(b, {Cotton(1)})));
        const QString page = QString::fromLatin1(Page(QString::fromLatin1(c.file)));
        const QStringList printed = page.split(QRegularExpression(QStringLiteral("[\\s\\x0e\\x0f\\x12]+")), Qt::SkipEmptyParts);
        for (const QString& word : words)
            EXPECT_GE(printed.count(word), words.count(word)) << word.toStdString() << "\n" << page.toStdString();
    }
}

// A bill of 249.60 with 5.00 of discount, 3.00 of freight, 1.50 of other charges taken off and
// the round-off given: every layout that prints the net's parts prints the round-off under (or,
// on the tax invoices, beside) the other charges, its figure in their column, so the page adds
// up to the net; the tax invoices print the charges taken off beside the net, where they have
// no line of their own.
TEST_F(PrintedFigures, EveryLayoutShowsTheChargesTakenOffAndTheRoundOffItsNetHolds)
{
    const struct {
        int docId;
        const char* code;
        const char* file;
        double roundUp;
        const char* net;
    } cases[] = {{210, "2", "Bill8X6.txt", 0.40, "246.50"},     {210, "7", "Vornakel.txt", 0.40, "246.50"},
                 {210, "5", "Dovrin8X6.txt", -0.10, "246.00"},  {210, "6", "Dovrin5X6.txt", 0.40, "246.50"},
                 {210, "11", "TravikMedDC.txt", 0.40, "246.50"}, {93, "13", "TaxInv.txt", 0.40, "246.50"},
                 {93, "14", "TaxInvNew.txt", 0, "246.10"},       {210, "2", "Bill8X6.txt", 0, "246.10"}};
    int no = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.file);
        Line l = Cotton(2);
        l.rate = 124.80;
        Bill b;
        b.no = ++no;
        b.docId = c.docId;
        b.party = kParty;
        b.discVal = 5;
        b.addOthVal = 3;
        b.lessOthVal = 1.50;
        b.roundUp = c.roundUp;
        b.posted = 249.60 - 5 + 3 - 1.50 + c.roundUp;
        SetCode(c.docId, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(c.docId, WriteBill(b, {l})));
        const QStringList lines = PageLines(QString::fromLatin1(c.file));
        const QString roundOff = pharma::N(c.roundUp);
        int less = -1, round = -1, net = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QStringLiteral("Less Other")))
                less = i;
            if (lines[i].contains(QStringLiteral("Round Off")))
                round = i;
            if (lines[i].contains(QStringLiteral("Net Amount")))
                net = i;
        }
        ASSERT_GE(less, 0);
        ASSERT_GE(net, 0);
        const QString& lessLine = lines[less];
        EXPECT_TRUE(lines[net].contains(QStringLiteral(" ") + QString::fromLatin1(c.net))) << lines[net].toStdString();
        if (c.roundUp == 0) {
            EXPECT_EQ(round, -1);
            continue;
        }
        ASSERT_GE(round, 0);
        const QString& roundLine = lines[round];
        if (c.docId == 93) {
            // One line: the rule, the charges taken off, the round-off, the net.
            EXPECT_EQ(less, net);
            EXPECT_EQ(round, net);
            EXPECT_TRUE(roundLine.contains(pharma::L(15, QStringLiteral("Less Other")) + " " + pharma::R(20, QStringLiteral("1.50")) +
                                           " " + pharma::L(15, QStringLiteral("Round Off")) + " " + pharma::R(20, roundOff) + " " +
                                           pharma::L(15, QStringLiteral("Net Amount"))))
                << roundLine.toStdString();
            EXPECT_TRUE(roundLine.startsWith(QString(QChar(15)) + QStringLiteral("-----"))) << roundLine.toStdString();
        } else {
            // A line of its own after the net's, its figure ending where the charges' figure ends.
            EXPECT_GT(round, net);
            EXPECT_GT(round, less);
            EXPECT_TRUE(roundLine.endsWith(QStringLiteral(" ") + roundOff)) << roundLine.toStdString();
            EXPECT_EQ(roundLine.size(), lessLine.indexOf(QStringLiteral(" 1.50")) + 5)
                << roundLine.toStdString() << "\n" << lessLine.toStdString();
        }
    }
}

} // namespace
