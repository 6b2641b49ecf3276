// The Vornakel invoice (code "7") and the TravikMed two-part bill (codes "9" and "11"): whole
// pages against golden files, the Vornakel page turn and footer labels, the two-part challan of
// each code, and the free-only line that has no net rate.

#include "pharma_fixture.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;

class PharmaRetail : public PharmaPrintDb {
protected:
    void SetUp() override
    {
        PharmaPrintDb::SetUp();
        // Product 1 of the parts PARACETAMOL, (none), 500MG, the maker ZENLAB PHARMA and the
        // fifth part STRIP; the party with its address and tax numbers.
        const char* parts[] = {"PARACETAMOL", "", "500MG", "ZENLAB PHARMA", "STRIP"};
        for (int i = 1; i <= 5; ++i) {
            master().Execute(QStringLiteral("insert into PrdMst%1 (PrdId%1, NewId, PrdName%1) values (?, 1, ?)").arg(i),
                             {10 + i, QString::fromLatin1(parts[i - 1])});
            master().Execute(QStringLiteral("update PrdMst set PrdId%1 = ? where PrdId = 1").arg(i), {10 + i});
        }
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MCity, MPin, BSTNo, CSTNo, ExRegNo) values "
                                        "(?, 'Shop 4', 'Station Road', 'Satara', '415001', 'B-77', 'C-88', 'DL-99')"),
                         {kParty});
    }

    // Item 1 as the example: 10 at 2.00, 1.00 off, the retail rate 1.50 in Disc2Val,
    // 0.95 tax: 19.95.
    static Line Tablets()
    {
        Line l;
        l.prdId = 1;
        l.qty = 10;
        l.qty1 = 1;
        l.rate = 2;
        l.mrp = 2.5;
        l.disc1Val = 1;
        l.disc2Val = 1.5;
        l.exPUnit = 0.95;
        l.exRate = 5;
        l.batch = QStringLiteral("BT2201");
        l.expiry = QStringLiteral("30/Jun/2012");
        return l;
    }
    std::int32_t CreditBill(int docId, const std::vector<Line>& lines, double posted)
    {
        Bill b;
        b.docId = docId;
        b.pref = docId == 95 ? QStringLiteral("DC") : QStringLiteral("SI");
        b.no = 5;
        b.party = kParty;
        b.discVal = 0.95;
        b.posted = posted;
        const std::int32_t sp = WriteBill(b, lines);
        year().Execute(QStringLiteral("update SP set DueDays = 30, DispThrough = 'By hand' where SPId = ?"), {sp});
        return sp;
    }
};

// Code "7": a credit bill of the party with its address row, one page, equal to the golden page
// and sent whole; the name keeps both hyphens of an empty part and the amount is the line's
// (Disc2Val is the retail rate, not a discount).
TEST_F(PharmaRetail, VornakelBillEqualsItsGoldenPage)
{
    SetCode(93, QStringLiteral("7"));
    const std::int32_t sp = CreditBill(93, {Tablets(), Cotton(3)}, 22.00);
    ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
    const QByteArray page = Page(QStringLiteral("Vornakel.txt"));
    EXPECT_EQ(page, GoldenFile("Vornakel.txt")) << page.toStdString();
    EXPECT_EQ(testsupport::FileBytes(Port()), page);
    const QStringList lines = PageLines(QStringLiteral("Vornakel.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_TRUE(lines[11].contains(QStringLiteral("PARACETAMOL--500MG "))) << lines[11].toStdString();
    EXPECT_TRUE(lines[11].endsWith(QStringLiteral("5% ") + pharma::R(10, QStringLiteral("19.95"))));
    EXPECT_TRUE(lines[3].endsWith(pharma::L(17, QStringLiteral("Due Dt:10/05/2010"))));
}

// Both margins 0 and 14 one-line items: page 1 holds 13 and ends with the C/F line, eight empty
// lines and its number; page 2 the heading, the B/F line, item 14, 11 empty lines and the
// footer with the posted net.
TEST_F(PharmaRetail, VornakelTurnsThePageAfterThirteenItems)
{
    SetCode(210, QStringLiteral("7"));
    std::vector<Line> items;
    for (int k = 1; k <= 14; ++k)
        items.push_back(Cotton(k));
    Bill b;
    b.posted = 105.40;
    ASSERT_TRUE(pharma::PrintSavedBill(210, WriteBill(b, items)));
    const QStringList lines = PageLines(QStringLiteral("Vornakel.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[11].startsWith(pharma::SI + QStringLiteral("    1  "))) << lines[11].toStdString();
    EXPECT_TRUE(lines[23].startsWith(pharma::SI + QStringLiteral("   13  ")));
    const QString cf = pharma::SI + pharma::R(92, QStringLiteral(" C/F ")) + pharma::R(6, QStringLiteral("91.00")) + " " +
                       pharma::R(6, QStringLiteral("0.00")) + pharma::B(17) + pharma::R(10, QStringLiteral("91.00"));
    EXPECT_EQ(lines[25], cf);
    for (int i = 27; i < 35; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_EQ(lines[35], pharma::SI + pharma::B(45) + pharma::R(57, QStringLiteral("Page No 1")) + pharma::DC2);
    EXPECT_EQ(lines[36], lines[0]);
    QString bf = cf;
    EXPECT_EQ(lines[47], bf.replace(QStringLiteral(" C/F "), QStringLiteral(" B/F ")));
    EXPECT_TRUE(lines[48].startsWith(pharma::SI + QStringLiteral("   14  ")));
    for (int i = 49; i < 60; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_TRUE(lines[62].endsWith(pharma::L(12, QStringLiteral("Net Amount: ")) + pharma::R(10, QStringLiteral("105.40"))))
        << lines[62].toStdString();
    EXPECT_TRUE(lines[64].contains(printing::QnToWords(105.40, 0).left(45)));
}

// The footer's tax label follows SP.STaxType at every print; the discount total is the lines'
// and the bill's, the tax total the lines', the footer tax and the free goods value.
TEST_F(PharmaRetail, VornakelFooterLabelsTheTaxByTheBillsType)
{
    SetCode(93, QStringLiteral("7"));
    const std::int32_t sp = CreditBill(93, {Tablets()}, 20.00);
    year().Execute(QStringLiteral("update SP set STaxVal = 2, TOTVal = 0.5 where SPId = ?"), {sp});
    const struct {
        const char* type;
        const char* label;
    } cases[] = {{"1", "Total VAT "}, {"2", "LST "}, {"3", "CST "}, {"4", "RST "}, {"9", "VAT "}, {"", "VAT "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        year().Execute(QStringLiteral("update SP set STaxType = ? where SPId = ?"), {QString::fromLatin1(c.type), sp});
        ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
        const QStringList lines = PageLines(QStringLiteral("Vornakel.txt"));
        EXPECT_TRUE(lines[25].startsWith(pharma::DC2 + " " + pharma::L(10, QStringLiteral("Discount")) + ": " +
                                         pharma::R(10, QStringLiteral("1.95")) + pharma::B(2) +
                                         pharma::L(10, QString::fromLatin1(c.label)) + ": " + pharma::R(10, QStringLiteral("3.45"))))
            << lines[25].toStdString();
    }
}

// A document the layout has no sections for: one box, nothing written or sent.
TEST_F(PharmaRetail, TypesWithoutSectionsAreRefused)
{
    const struct {
        const char* code;
        int docId;
        const char* file;
    } cases[] = {{"7", 95, "Vornakel.txt"}, {"9", 92, "TravikMedDC.txt"}, {"11", 96, "TravikMedDC.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(c.docId, QString::fromLatin1(c.code));
        const std::int32_t sp = CreditBill(c.docId, {Cotton(1)}, 1.00);
        boxes.Expect(QString::fromLatin1(pharma::PharmaBill::kTypeRefused));
        EXPECT_FALSE(pharma::PrintSavedBill(c.docId, sp));
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        EXPECT_FALSE(QFile::exists(PageFile(QString::fromLatin1(c.file))));
        EXPECT_FALSE(QFile::exists(Port()));
    }
}

// Code "9", a challan with a free-only line (Qty 0, free 2): the two-part lines print, the free
// line's net-rate column is blank, and the page goes to the printer whole.
TEST_F(PharmaRetail, TwoPartChallanOfCodeNineEqualsItsGoldenPage)
{
    SetCode(95, QStringLiteral("9"));
    Line free = Cotton(0);
    free.qty1 = 2;
    const std::int32_t sp = CreditBill(95, {Tablets(), free}, 19.00);
    ASSERT_TRUE(pharma::PrintSavedBill(95, sp));
    const QByteArray page = Page(QStringLiteral("TravikMedDC.txt"));
    EXPECT_EQ(page, GoldenFile("TravikMedDC.txt")) << page.toStdString();
    EXPECT_EQ(testsupport::FileBytes(Port()), page);
    const QStringList lines = PageLines(QStringLiteral("TravikMedDC.txt"));
    // The tablets' name runs on a line of its own from its 16th character.
    ASSERT_EQ(lines.size(), 10 + 3 + 5);
    EXPECT_TRUE(lines[10].contains(QStringLiteral("  |  1   ZENL PARACETAMOL-500 ")));
    EXPECT_TRUE(lines[12].endsWith(pharma::R(6, QStringLiteral("0.00")) + " " + pharma::B(6) + " " +
                                   pharma::R(6, QStringLiteral("0.00")) + " " + pharma::R(4, QStringLiteral("0"))))
        << lines[12].toStdString();
    EXPECT_TRUE(lines[14].endsWith(pharma::R(35, QStringLiteral("19.00"))));
}

// Code "11" leaves the company, "Received By" and the jurisdiction out of the challan; a party
// without an address row leaves its address blank and its city line out.
TEST_F(PharmaRetail, TwoPartChallanCodesDifferInTheirCompanyLines)
{
    master().Execute(QStringLiteral("delete from ActDet where ActId = ?"), {kParty});
    const std::int32_t sp = CreditBill(95, {Cotton(2)}, 2.00);
    const struct {
        const char* code;
        int headLines, footLines;
    } cases[] = {{"9", 9, 5}, {"11", 7, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(95, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(95, sp));
        const QStringList lines = PageLines(QStringLiteral("TravikMedDC.txt"));
        ASSERT_EQ(lines.size(), c.headLines + 1 + c.footLines);
        EXPECT_EQ(lines[c.headLines - 4], pharma::SI + pharma::B(25) + " Dt: " + pharma::L(12, QStringLiteral("10/04/2010")) +
                                               pharma::B(67) + "DC Dt: " + pharma::L(11, QStringLiteral("10/04/2010")));
        EXPECT_EQ(lines.join(QString()).contains(QStringLiteral("Received By")), c.footLines == 5);
        EXPECT_EQ(lines[c.headLines + 3], pharma::SI + pharma::B(2) + pharma::L(40, QStringLiteral("Remark: 27-1111, 27-2222")) +
                                              pharma::B(5) + pharma::L(80, QStringLiteral("Remark: 27-1111, 27-2222")));
    }
}

// An invoice of the cash account: the cash memo title, and a name of 31 characters (with the
// fifth part) on two continuation lines written in both copies.
TEST_F(PharmaRetail, TwoPartInvoiceOfTheCashAccountWrapsALongName)
{
    master().Execute(QStringLiteral("update PrdMst2 set PrdName2 = 'FORTE' where PrdId2 = 12"));
    master().Execute(QStringLiteral("update PrdMst5 set PrdName5 = 'STRIPXY' where PrdId5 = 15"));
    SetCode(93, QStringLiteral("9"));
    Bill b;
    b.docId = 93;
    b.posted = 19.95;
    ASSERT_TRUE(pharma::PrintSavedBill(93, WriteBill(b, {Tablets()})));
    const QStringList lines = PageLines(QStringLiteral("TravikMedDC.txt"));
    ASSERT_EQ(lines.size(), 12 + 3 + 12);
    EXPECT_EQ(lines[0], pharma::B(15) + pharma::SO + QStringLiteral("TAX INVOICE  (CASH MEMO)"));
    // PARACETAMOL-FORTE-500MG-STRIPXY: characters 16 to 30, then the 31st.
    EXPECT_EQ(lines[13], pharma::SI + pharma::B(2) + pharma::L(15, QStringLiteral("TE-500MG-STRIPX")) + pharma::B(39) +
                             pharma::L(15, QStringLiteral("TE-500MG-STRIPX")));
    EXPECT_EQ(lines[14], pharma::SI + pharma::B(2) + pharma::L(15, QStringLiteral("Y")) + pharma::B(39) + pharma::L(15, QStringLiteral("Y")));
    EXPECT_TRUE(lines[17].contains(QStringLiteral("Net Amount: ") + pharma::R(10, QStringLiteral("19.95"))));
}

} // namespace
