// The pharma text layouts other than the 8x6 bill: the page turns of the counter bill and of the
// 4x6 memo, the plain bill's fixed item area and net, and the net every layout prints.

#include "pharma_fixture.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/sales/RptSales.h"

#include <QRadioButton>
#include <memory>
#include "printing/text/mdlTextPrint.h"

#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;

const QString SI = QString(QChar(15));
const QString DC2 = QString(QChar(18));

class PharmaLayouts : public PharmaPrintDb {
protected:
    std::int32_t CottonBill(int items, Bill b = Bill{})
    {
        std::vector<Line> lines;
        for (int k = 1; k <= items; ++k)
            lines.push_back(Cotton(k));
        return WriteBill(b, lines);
    }
    static double Sum(int items) { return items * (items + 1) / 2.0; }
};

// Code "3", margins 0: 14 item lines to a page, the C/F line with the quantity and amount, eight
// empty lines and the page number; the next page repeats the whole heading.
TEST_F(PharmaLayouts, CounterBillOfFifteenItemsTurnsAfterTheFourteenth)
{
    SetCode(210, QStringLiteral("3"));
    Bill b;
    b.vehNo = QStringLiteral("Dr. Menon");
    b.tptName = QStringLiteral("Asha Rao");
    b.posted = Sum(15);
    ASSERT_TRUE(pharma::PrintSavedBill(210, CottonBill(15, b)));
    const QStringList lines = PageLines(QStringLiteral("Cntr8X6.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[10].startsWith(SI + QStringLiteral(" 1  "))) << lines[10].toStdString();
    EXPECT_TRUE(lines[23].startsWith(SI + QStringLiteral(" 14 ")));
    EXPECT_EQ(lines[25], SI + pharma::R(87, QStringLiteral(" C/F ")) + pharma::R(8, QStringLiteral("105.00")) + " " + DC2 +
                             pharma::R(25, QStringLiteral("105.00")));
    for (int i = 27; i < 35; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_EQ(lines[35], SI + pharma::B(45) + pharma::R(57, QStringLiteral("Page No 1")) + DC2);
    // Page 2: the heading with the doctor and the patient, B/F, item 15, 12 empty lines, footer.
    EXPECT_EQ(lines[36], lines[0]);
    EXPECT_TRUE(lines[41].contains(QStringLiteral("Dr. Name    : Dr. Menon")));
    EXPECT_TRUE(lines[42].contains(QStringLiteral("Patient Name: Asha Rao")));
    EXPECT_TRUE(lines[46].startsWith(SI + pharma::R(87, QStringLiteral(" B/F ")) + pharma::R(8, QStringLiteral("105.00"))));
    EXPECT_TRUE(lines[47].startsWith(SI + QStringLiteral(" 15 ")));
    for (int i = 48; i < 60; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_TRUE(lines[61].endsWith(DC2 + pharma::R(22, QStringLiteral("120.00")))) << lines[61].toStdString();
}

// Code "15", the cash account, margins 0: 10 items and a footer with the gross so far and no
// net on page 1; items 11 and 12, eight empty lines and the whole bill's footer on page 2.
TEST_F(PharmaLayouts, FeltombMemoOfTwelveItemsPrintsTheNetOnTheLastPageOnly)
{
    SetCode(210, QStringLiteral("15"));
    Bill b;
    b.roundUp = 46.50;   // the net 124.50 is printed as it is
    b.posted = 124.50;
    ASSERT_TRUE(pharma::PrintSavedBill(210, CottonBill(12, b)));
    const QString file = sys::InProgramFolder(QStringLiteral("FeltombHospital.txt"));
    const QStringList lines = QString::fromLatin1(testsupport::FileBytes(file)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 49);   // 48 lines and the end of the last
    EXPECT_TRUE(lines[9].startsWith(SI + QStringLiteral("1   ")));
    EXPECT_TRUE(lines[18].startsWith(SI + QStringLiteral("10  ")));
    EXPECT_EQ(lines[20], SI + pharma::L(65, QStringLiteral("Gross : 55.00")));
    EXPECT_EQ(lines[24 + 4], lines[4]);
    EXPECT_TRUE(lines[24 + 4].contains(QStringLiteral("Cash Memo No. CB7")));
    EXPECT_TRUE(lines[33].startsWith(SI + QStringLiteral("11  ")));
    EXPECT_TRUE(lines[34].startsWith(SI + QStringLiteral("12  ")));
    for (int i = 35; i < 43; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_EQ(lines[44], SI + pharma::L(65, QStringLiteral("Gross : 78.00")) + pharma::R(20, QStringLiteral("Net : 124.50")));
    EXPECT_EQ(testsupport::FileBytes(Port()), testsupport::FileBytes(file));
}

// Code "1", a standard bill of three short lines with 0.40 of round-off: the heading, the items,
// 22 empty lines to fill 25, a rule and the 20 footer lines; the net and its words hold the 0.40.
TEST_F(PharmaLayouts, PlainBillFillsItsItemAreaAndNetsTheRoundOff)
{
    SetCode(7, QStringLiteral("1"));
    Bill b;
    b.docId = 7;
    b.party = kParty;
    b.roundUp = 0.40;
    Line one = Cotton(1);
    one.rate = 10;
    Line two = Cotton(2);
    two.rate = 5;
    Line three = Cotton(3);
    three.rate = 2;
    ASSERT_TRUE(pharma::PrintSavedBill(7, WriteBill(b, {one, two, three})));
    const QStringList lines = PageLines(QStringLiteral("pur.txt"));
    ASSERT_EQ(lines.size(), 18 + 3 + 22 + 1 + 20);
    EXPECT_EQ(lines[1], pharma::B(25) + QChar(14) + QStringLiteral("SALES INVOICE"));
    EXPECT_TRUE(lines[4].endsWith(pharma::L(18, QStringLiteral("CB 7"))));
    EXPECT_TRUE(lines[10].contains(QStringLiteral(" M/s. D'Souza Traders")));
    EXPECT_EQ(lines[18], QStringLiteral("  1  COTTON ROLL") + pharma::B(29) + QStringLiteral("   1.00       10.00        10.00"));
    for (int i = 21; i < 43; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_EQ(lines[43], QString(80, QLatin1Char('-')));
    EXPECT_EQ(lines[51], pharma::B(45) + pharma::L(18, QStringLiteral("  Net Amount")) + pharma::R(14, QStringLiteral("26.40")));
    const QString words = printing::QnToWords(26.40, 0);
    EXPECT_TRUE(words.contains(QStringLiteral("Paise")));
    EXPECT_EQ(lines[47].mid(2, 43).trimmed(), words.left(43).trimmed());
}

// The standard bill's print dialog prints its code "1" through the same plain layout.
TEST_F(PharmaLayouts, TheStandardBillDialogPrintsCodeOneInThePlainLayout)
{
    SetCode(7, QStringLiteral("1"));
    Bill b;
    b.docId = 7;
    b.party = kParty;
    const std::int32_t sp = WriteBill(b, {Cotton(2)});
    auto w = std::make_unique<printing::RptSales>();
    w->intDocId = 7;
    w->lngPrnTrnId = sp;
    w->Form_Load();
    w->optPrinter->setChecked(true);
    w->optTextMode->setChecked(true);
    EXPECT_TRUE(w->cmdOk_Click());
    const QStringList lines = PageLines(QStringLiteral("pur.txt"));
    ASSERT_EQ(lines.size(), 18 + 1 + 24 + 1 + 20);
    EXPECT_TRUE(lines[18].startsWith(QStringLiteral("  1  COTTON ROLL")));
    EXPECT_EQ(testsupport::FileBytes(Port()), Page(QStringLiteral("pur.txt")));
}

// Every layout prints the net the bill's voucher posted, round-off included.
TEST_F(PharmaLayouts, EveryLayoutPrintsThePostedNet)
{
    Bill b;
    b.roundUp = 0.40;
    b.posted = Sum(3) + 0.40;
    const std::int32_t sp = CottonBill(3, b);
    const struct {
        const char* code;
        const char* file;
        const char* net;
    } cases[] = {{"1", "pur.txt", "6.40"},         {"2", "Bill8X6.txt", "6.40"},   {"3", "Cntr8X6.txt", "6.40"},
                 {"4", "Brevant.txt", "6.40"},     {"5", "Dovrin8X6.txt", "6.40"}, {"6", "Dovrin5X6.txt", "6.40"},
                 {"10", "TravikMedCash.txt", "6.40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(210, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
        const QString page = QString::fromLatin1(Page(QString::fromLatin1(c.file)));
        EXPECT_TRUE(page.contains(QString::fromLatin1(c.net))) << page.toStdString();
        EXPECT_EQ(testsupport::FileBytes(Port()), Page(QString::fromLatin1(c.file)));
        if (QLatin1String(c.code) != QLatin1String("10")) {
            EXPECT_TRUE(page.contains(printing::QnToWords(6.40, 0).left(40))) << page.toStdString();
        }
    }
}

// A layout that prints sales invoices only refuses a challan with one box (the plain bill prints it).
TEST_F(PharmaLayouts, AChallanInAnInvoiceLayoutIsRefused)
{
    Bill b;
    b.docId = 95;
    const std::int32_t sp = CottonBill(2, b);
    for (const char* code : {"2", "3", "4", "5", "6", "10"}) {
        SCOPED_TRACE(code);
        SetCode(95, QString::fromLatin1(code));
        QFile::remove(Port());
        boxes.Expect(QStringLiteral("This print format has no layout for this document. Nothing was printed."));
        EXPECT_FALSE(pharma::PrintSavedBill(95, sp));
        EXPECT_FALSE(QFile::exists(Port()));
    }
}

} // namespace
