// The plain 80-column bill (code "1") of the documents other than the sales invoice: the
// challan against its golden page, each type's heading and footer, and the invoice heading's
// number and terms of delivery.

#include "pharma_fixture.h"
#include "printing/pharma/DocHeads.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;

class PharmaPlain : public PharmaPrintDb {
protected:
    void AddAddress()
    {
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MCity, MPin) values "
                                        "(?, '4 Station Rd', 'Near Depot', 'Pune', '411002')"),
                         {kParty});
    }
    // A document of the party: 3 rolls at 5.00 and 4 at 2.00 (23.00), its references filled.
    std::int32_t Document(int docId, const QString& terms = QStringLiteral("Door delivery by our van"))
    {
        Bill b;
        b.docId = docId;
        b.pref = QStringLiteral("DC");
        b.no = 3;
        b.party = kParty;
        Line one = Cotton(3);
        one.rate = 5;
        Line two = Cotton(4);
        two.rate = 2;
        const std::int32_t sp = WriteBill(b, {one, two});
        year().Execute(QStringLiteral("update SP set DueDays = 15, PONo = 'PO-9', PODate = ?, DispDocNo = 'LR-1', "
                                      "DispDocDate = ?, DispThrough = 'Road', Destination = 'Nashik', TermsDelevary = ?, "
                                      "BillNo = 'PB-4', BillDate = ? where SPId = ?"),
                       {QDate(2010, 4, 1), QDate(2010, 4, 11), terms, QDate(2010, 4, 2), sp});
        return sp;
    }
};

TEST_F(PharmaPlain, ChallanPrintsItsHeadingLinesAndShortFooterEqualToTheGoldenPage)
{
    AddAddress();
    SetCode(95, QStringLiteral("1"));
    ASSERT_TRUE(pharma::PrintSavedBill(95, Document(95)));
    const QByteArray page = Page(QStringLiteral("pur.txt"));
    EXPECT_EQ(page, testsupport::FileBytes(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/pharma_golden/PlainChallan.txt")))
        << page.toStdString();
    EXPECT_EQ(testsupport::FileBytes(Port()), page);
}

// Each document type's title, heading length (a party without an address row has no address
// lines) and footer: the invoice footer's gross or the short footer's lines total.
TEST_F(PharmaPlain, EachTypePrintsItsOwnHeadingAndFooter)
{
    const struct {
        int docId;
        const char* title;
        int headLines;
        const char* footLabel;
    } cases[] = {
        {8, "                         \x0ePURCHASE VOUCHER", 15, "Gross : "},
        {92, "                         \x0ePURCHASE VOUCHER", 15, "Gross : "},
        {9, "                       \x0eGOODS RECEIVED NOTE", 14, "Net Amount : "},
        {94, "                       \x0eGOODS RECEIVED NOTE", 14, "Net Amount : "},
        {10, "                         \x0e" "DELIVERY CHALLAN", 18, "Net Amount : "},
        {11, "                         \x0eSALES RETURN", 14, "Gross : "},
        {96, "                         \x0eSALES RETURN", 14, "Gross : "},
        {12, "                         \x0ePURCHASE RETURN", 19, "Gross : "},
        {97, "                         \x0ePURCHASE RETURN", 19, "Gross : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docId);
        SetCode(c.docId, QStringLiteral("1"));
        ASSERT_TRUE(pharma::PrintSavedBill(c.docId, Document(c.docId)));
        const QStringList lines = PageLines(QStringLiteral("pur.txt"));
        const bool shortFoot = QLatin1String(c.footLabel) == QLatin1String("Net Amount : ");
        ASSERT_EQ(lines.size(), c.headLines + 25 + 1 + (shortFoot ? 15 : 20));
        EXPECT_EQ(lines[1], QString::fromLatin1(c.title));
        EXPECT_EQ(lines[c.headLines - 2], pharma::PlainColumns());
        EXPECT_EQ(lines[c.headLines], QStringLiteral("  1  COTTON ROLL") + pharma::B(29) + QStringLiteral("   3.00        5.00        15.00"));
        EXPECT_EQ(lines[c.headLines + 26], pharma::R(45, QStringLiteral("Total : ")) + pharma::R(7, QStringLiteral("7.00")) +
                                               pharma::R(12, QString::fromLatin1(c.footLabel)) + pharma::R(13, QStringLiteral("23.00")));
        EXPECT_TRUE(Page(QStringLiteral("pur.txt")).contains("Rupees Twenty- Three"));
    }
}

// The purchase shows the party's bill and its date; the goods received note the order's date.
TEST_F(PharmaPlain, PurchaseAndNoteShowTheirOwnReferences)
{
    AddAddress();
    SetCode(92, QStringLiteral("1"));
    ASSERT_TRUE(pharma::PrintSavedBill(92, Document(92)));
    QStringList lines = PageLines(QStringLiteral("pur.txt"));
    EXPECT_EQ(lines[10], pharma::B(2) + pharma::L(38, QStringLiteral(" M/s. D'Souza Traders")) + pharma::B(2) +
                             pharma::L(18, QStringLiteral("Party Bill No")) + ": " + pharma::L(18, QStringLiteral("PB-4")));
    EXPECT_EQ(lines[11], pharma::B(2) + pharma::L(38, QStringLiteral(" 4 Station Rd")) + pharma::B(2) +
                             pharma::L(18, QStringLiteral("Dated")) + ": " + pharma::L(18, QStringLiteral("02/04/2010")));
    SetCode(94, QStringLiteral("1"));
    ASSERT_TRUE(pharma::PrintSavedBill(94, Document(94)));
    lines = PageLines(QStringLiteral("pur.txt"));
    EXPECT_EQ(lines[8], QString(40, QLatin1Char('-')) + pharma::B(2) + pharma::L(18, QStringLiteral("Dated")) + ": " +
                            pharma::L(18, QStringLiteral("01/04/2010")));
    EXPECT_EQ(lines.size(), 17 + 25 + 1 + 15);
}

// The invoice heading: a number without prefix after one blank; terms of delivery of 18
// characters on their line alone, of 19 with the last on a line of 50 blanks.
TEST_F(PharmaPlain, InvoiceHeadingNumberAndTermsOfDelivery)
{
    SetCode(93, QStringLiteral("1"));
    const struct {
        const char* terms;
        std::optional<QString> line16;
    } cases[] = {
        {"Ex works, Pune pay", std::nullopt},
        {"Ex works, Pune payX", pharma::B(50) + QStringLiteral("X")},
    };
    Bill b;
    b.docId = 93;
    b.pref = QString();
    b.no = 12;
    const std::int32_t sp = WriteBill(b, {Cotton(1)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terms);
        year().Execute(QStringLiteral("update SP set TermsDelevary = ? where SPId = ?"), {QString::fromLatin1(c.terms), sp});
        ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
        const QStringList lines = PageLines(QStringLiteral("pur.txt"));
        EXPECT_EQ(lines[1], QString(80, QLatin1Char('-')));   // no title line for the pharma invoice
        EXPECT_TRUE(lines[3].endsWith(pharma::L(18, QStringLiteral(" 12")))) << lines[3].toStdString();
        EXPECT_EQ(lines[13], pharma::B(42) + pharma::L(18, QStringLiteral("Terms of Delivery")) + ": " +
                                 pharma::L(18, QStringLiteral("Ex works, Pune pay")));
        EXPECT_EQ(lines[14], c.line16 ? *c.line16 : QString(80, QLatin1Char('-')));
    }
}

// The 8x6 layouts' challan columns: condensed, 124 characters after the control byte.
TEST(PharmaHeads, CondensedColumnsOfTheChallanHeading)
{
    EXPECT_EQ(pharma::CondensedColumns(),
              QString(QChar(15)) + QStringLiteral(" Sr Medicine Name                            Unit Batch No   Exp. Date  MRP "
                                                  "Rate       Qty    Scm       Rate     Amount"));
}

// A transfer has no sections in the plain bill: its box, nothing sent.
TEST_F(PharmaPlain, TransferIsRefused)
{
    SetCode(191, QStringLiteral("1"));
    const std::int32_t sp = Document(191);
    boxes.Expect(QStringLiteral("This print format has no layout for this document. Nothing was printed."));
    EXPECT_FALSE(pharma::PrintSavedBill(191, sp));
    EXPECT_FALSE(QFile::exists(Port()));
    EXPECT_FALSE(QFile::exists(PageFile(QStringLiteral("pur.txt"))));
}

} // namespace
