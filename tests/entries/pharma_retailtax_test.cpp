// The retail tax invoices with challan-grouped item lines: TravikMed general (codes "8", "12",
// "16"), Pumbleth ("17") and Teskaro ("18"). Whole pages against golden files, the page turn,
// the party of a cash bill, the balance line, the net the voucher posted, and the discount that
// never counts the batch's retail rate.

#include "pharma_fixture.h"
#include "printing/pharma/ChallanLines.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <gtest/gtest.h>

namespace retailtax {

namespace pharma = printing::pharma;
using pharma::DC2;
using pharma::SI;

QByteArray Golden(const QString& name)
{
    return testsupport::FileBytes(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/pharma_golden/") + name);
}

class PharmaRetailTax : public PharmaPrintDb {
protected:
    static constexpr std::int32_t kCash = 1;

    void SetUp() override
    {
        PharmaPrintDb::SetUp();
        // Product 1 of the parts PARACETAMOL, TAB, 500MG by the maker ZENLABS; product 3 of a
        // name of 62 characters, which runs on to a second line.
        master().Execute(QStringLiteral("insert into PrdMst1 (PrdId1, NewId, PrdName1) values (1, 1, 'PARACETAMOL'), "
                                        "(2, 1, 'COTTON ROLL'), (3, 1, 'AMOXYCILLIN AND POTASSIUM')"));
        master().Execute(QStringLiteral("insert into PrdMst2 (PrdId2, NewId, PrdName2) values (1, 1, 'TAB'), "
                                        "(3, 1, 'CLAVULANATE DISPERSIBLE')"));
        master().Execute(QStringLiteral("insert into PrdMst3 (PrdId3, NewId, PrdName3) values (1, 1, '500MG'), (3, 1, '')"));
        master().Execute(QStringLiteral("insert into PrdMst4 (PrdId4, NewId, PrdName4) values (1, 1, 'ZENLABS')"));
        master().Execute(QStringLiteral("insert into PrdMst5 (PrdId5, NewId, PrdName5) values (3, 1, 'KID TABLETS')"));
        master().Execute(QStringLiteral("update PrdMst set PrdId1 = 1, PrdId2 = 1, PrdId3 = 1, PrdId4 = 1 where PrdId = 1"));
        master().Execute(QStringLiteral("update PrdMst set PrdId1 = 2 where PrdId = 2"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdId1, PrdId2, PrdId3, "
                                        "PrdId5) values (3, 1, 'AMOXYCILLIN', '0101003', 1, 3, 3, 3, 3)"));
        // The customer C: the debtor D'Souza Traders with an address row.
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity, MPin, BSTNo, CSTNo, ExRegNo) "
                                        "values (?, 'Shop 4', 'MG Road', 'Camp', 'Pune', '411002', 'B-77', 'C-88', 'DL-99')"),
                         {kParty});
        for (int docId : {93, 210})
            App::state().cnFormat.Execute(QStringLiteral("update Frmt1 set TopMargin = 0, BotMargin = 0 where DocId = ?"),
                                          {docId});
    }

    // C's earlier debt of 250.00 as an opening balance of the year.
    void Owes(std::int32_t actId, double amount)
    {
        year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, CostId, ActId, OpAmt) values "
                                      "((select coalesce(max(OpBalId), 0) + 1 from OpBal), 1, 1, 0, ?, ?)"),
                       {actId, amount});
    }
    void SetSp(std::int32_t sp, const QString& assignments, const db::Params& values)
    {
        db::Params params = values;
        params.emplace_back(sp);
        year().Execute(QStringLiteral("update SP set ") + assignments + QStringLiteral(" where SPId = ?"), params);
    }
    // The lines of serial numbers `srNos` were taken from the challan `challan` numbered `no`.
    void FromChallan(std::int32_t sp, std::initializer_list<int> srNos, std::int32_t challan, const QString& no)
    {
        for (int srNo : srNos)
            year().Execute(QStringLiteral("update SPDet set LnkTrnId = ?, LnkDocNo = ? where SPId = ? and SrNo = ?"),
                           {challan, no, sp, srNo});
    }
    std::int32_t Challan(const QDate& date)
    {
        Bill c;
        c.docId = 95;
        c.pref = QStringLiteral("DC");
        c.no = 3;
        c.date = date;
        c.party = kParty;
        return WriteBill(c, {});
    }

    static Line Taxed(int k, double exRate)
    {
        Line l = Cotton(k);
        l.rate = 10;
        l.exRate = exRate;
        l.exPUnit = k * 10 * exRate / 100;
        return l;
    }

    // The shared bill of the golden pages: a credit bill of C of four lines (one without
    // challan, two from DC3 of 02/04/2010, the long name), 5 %, 12.5 % and 4 % tax, a footer
    // discount of 2.00, the batch's retail rate 15.00 in Disc2Val of line 1, posted 181.30;
    // C owes 250.00 from the year's opening.
    std::int32_t GoldenBill()
    {
        const std::int32_t challan = Challan(QDate(2010, 4, 2));
        Line amox = Taxed(2, 12.5);
        amox.prdId = 3;
        amox.batch = QStringLiteral("AMX0012345X");
        amox.expiry = QStringLiteral("15/Mar/2012");
        amox.mrp = 14.5;
        amox.disc3Val = 1;
        Line cotton = Taxed(3, 4);
        cotton.qty1 = 1;
        Bill b;
        b.party = kParty;
        b.discVal = 2;
        b.roundUp = 0.35;
        b.posted = 181.30;
        Owes(kParty, 250);
        const std::int32_t sp = WriteBill(b, {Paracetamol(), amox, cotton, Cotton(4)});
        SetSp(sp, QStringLiteral("DueDays = ?, DispThrough = ?"), {30, QStringLiteral("By hand")});
        FromChallan(sp, {2, 3}, challan, QStringLiteral("DC3"));
        return sp;
    }
};

// Each layout's whole page of the same bill, byte for byte.
TEST_F(PharmaRetailTax, GoldenPages)
{
    const std::int32_t sp = GoldenBill();
    const struct {
        const char* code;
        const char* file;
        const char* golden;
    } cases[] = {{"8", "TravikMedGen.txt", "TravikMedGen.txt"},
                 {"16", "TravikMedGen.txt", "TravikMedGen16.txt"},
                 {"17", "PumblethMedical.txt", "PumblethMedical.txt"},
                 {"18", "Teskaro.txt", "Teskaro.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(210, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
        const QByteArray page = Page(QString::fromLatin1(c.file));
        EXPECT_EQ(page, Golden(QString::fromLatin1(c.golden))) << page.toStdString();
        EXPECT_EQ(testsupport::FileBytes(Port()), page);
        EXPECT_EQ(PageLines(QString::fromLatin1(c.file)).size(), 36);
    }
}

// Margins 0 and one-line items without challans: the page turns when the item area is full and
// the next item is still to print; page 1 ends with the C/F block and "Page No 1", page 2
// repeats the heading, brings the totals forward and ends with the footer. A party without an
// address row has a heading one line shorter and one item line more: its pages stay 36 lines.
TEST_F(PharmaRetailTax, PageTurnsWhenTheItemAreaIsFull)
{
    const struct {
        const char* code;
        const char* file;
        std::int32_t party;
        int headLines;
        int items;   // one more than page 1 holds
    } cases[] = {{"8", "TravikMedGen.txt", kParty, 10, 15},
                 {"17", "PumblethMedical.txt", kParty, 10, 15},
                 {"17", "PumblethMedical.txt", kCash, 9, 16},
                 {"18", "Teskaro.txt", kParty, 9, 16},
                 {"18", "Teskaro.txt", kCash, 9, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " party " + std::to_string(c.party));
        SetCode(210, QString::fromLatin1(c.code));
        std::vector<Line> lines;
        for (int k = 1; k <= c.items; ++k)
            lines.push_back(Taxed(1, 5));
        Bill b;
        b.no = int(&c - cases) + 1;
        b.party = c.party;
        b.posted = c.items * 10.5;
        ASSERT_TRUE(pharma::PrintSavedBill(210, WriteBill(b, lines)));
        const QStringList page = PageLines(QString::fromLatin1(c.file));
        ASSERT_GE(page.size(), 72);
        const int last = c.items - 1;   // the items page 1 holds
        const int cf = c.headLines + last + 1;
        EXPECT_TRUE(page[c.headLines + last - 1].startsWith(SI + " " + pharma::R(5, QString::number(last) + " ")));
        EXPECT_EQ(page[cf], SI + pharma::R(92, QStringLiteral(" C/F ")) + pharma::R(6, QString::number(last) + ".00") + " " +
                                pharma::R(6, QStringLiteral("0.00")) + pharma::B(17) +
                                pharma::R(10, QString::number(last * 10) + ".00"));
        EXPECT_EQ(page[35], SI + pharma::B(45) + pharma::R(57, QStringLiteral("Page No 1")) + DC2);
        for (int i = 0; i < c.headLines; ++i)
            EXPECT_EQ(page[36 + i], page[i]) << i;
        EXPECT_EQ(page[36 + c.headLines], QString(page[cf]).replace(QStringLiteral(" C/F "), QStringLiteral(" B/F ")));
        EXPECT_TRUE(page[37 + c.headLines].startsWith(SI + " " + pharma::R(5, QString::number(c.items) + " ")));
        EXPECT_EQ(page.size(), 72);
        EXPECT_TRUE(page[72 - 12].startsWith(DC2 + QStringLiteral("---"))) << page[60].toStdString();
    }
}

// The margins of the type are empty lines above the heading and [DC2] lines below the footer
// and below the page-end block; pages stay 36 lines.
TEST_F(PharmaRetailTax, MarginsFramePageTurnAndFooter)
{
    App::state().cnFormat.Execute(QStringLiteral("update Frmt1 set TopMargin = 1, BotMargin = 2 where DocId = 210"));
    SetCode(210, QStringLiteral("18"));
    std::vector<Line> lines;
    for (int k = 1; k <= 13; ++k)
        lines.push_back(Taxed(1, 5));
    Bill b;
    b.posted = 136.50;
    ASSERT_TRUE(pharma::PrintSavedBill(210, WriteBill(b, lines)));
    const QStringList page = PageLines(QStringLiteral("Teskaro.txt"));
    ASSERT_EQ(page.size(), 72);
    for (int top : {0, 36})
        EXPECT_TRUE(page[top].isEmpty()) << top;
    for (int bottom : {34, 35, 70, 71})
        EXPECT_EQ(page[bottom], DC2) << bottom;
    EXPECT_EQ(page[33], SI + pharma::B(45) + pharma::R(57, QStringLiteral("Page No 1")) + DC2);
    EXPECT_TRUE(page[21].startsWith(SI + QStringLiteral("   12 "))) << page[21].toStdString();
    EXPECT_TRUE(page[47].startsWith(SI + QStringLiteral("   13 "))) << page[47].toStdString();
}

// The party a heading names and the balance a footer shows: a cash bill (the cash account
// in SP.Act1Id, the customer in SP.CNTId) names the customer and shows the cash account's
// balance; a credit bill names and balances the customer; code "16" shows no balance.
TEST_F(PharmaRetailTax, CashAndCreditBillsNameThePartyAndShowTheLedgerBalance)
{
    Owes(kParty, 250);
    Owes(kCash, 75);
    const struct {
        const char* code;
        const char* file;
        std::int32_t act1Id;
        const char* title;      // in the first heading line
        const char* balance;    // the footer's balance text; "" for none
        int balanceLine;
    } cases[] = {{"8", "TravikMedGen.txt", kCash, "TAX INVOICE (CASH MEMO)", " Total bal: 75.00 Dr", 28},
                 {"8", "TravikMedGen.txt", kParty, "TAX INVOICE (CREDIT MEMO)", " Total bal: 250.00 Dr", 28},
                 {"12", "TravikMedGen.txt", kParty, "TAX INVOICE (CREDIT MEMO)", " Total bal: 250.00 Dr", 28},
                 {"16", "TravikMedGen.txt", kParty, "TAX INVOICE (CREDIT MEMO)", "", 28},
                 {"17", "PumblethMedical.txt", kCash, "TAX INVOICE (CASH MEMO)", " Total bal: 75.00 Dr", 28},
                 {"17", "PumblethMedical.txt", kParty, "TAX INVOICE (CREDIT MEMO)", " Total bal: 250.00 Dr", 28},
                 {"18", "Teskaro.txt", kCash, "TAX INVOICE (CASH)", "  Ledger Bal: 75.00 Dr ", 30},
                 {"18", "Teskaro.txt", kParty, "TAX INVOICE (CREDIT)", "  Ledger Bal: 250.00 Dr ", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.title);
        SetCode(210, QString::fromLatin1(c.code));
        Bill b;
        b.no = int(&c - cases) + 1;
        b.party = c.act1Id;
        b.posted = 10;
        const std::int32_t sp = WriteBill(b, {Taxed(1, 4)});
        SetSp(sp, QStringLiteral("CNTId = ?"), {kParty});
        ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
        const QStringList page = PageLines(QString::fromLatin1(c.file));
        ASSERT_EQ(page.size(), 36);
        EXPECT_TRUE(page[0].endsWith(QString::fromLatin1(c.title))) << page[0].toStdString();
        const QString head = page.mid(0, 6).join(QLatin1Char('\n'));
        EXPECT_TRUE(head.contains(QStringLiteral("D'Souza Traders"))) << head.toStdString();
        EXPECT_TRUE(head.contains(QStringLiteral("Shop 4, MG Road"))) << head.toStdString();
        const QString words = page[c.balanceLine];
        if (*c.balance)
            EXPECT_TRUE(words.contains(QString::fromLatin1(c.balance))) << words.toStdString();
        else
            EXPECT_EQ(words, QStringLiteral("  Amount: ") + pharma::L(45, printing::QnToWords(10, 0)));
    }
}

// Teskaro's footer of a bill with only 4 % lines still has its three rows: the tax columns
// blank, the discount, tax, round-off and the net the voucher posted; 12 lines, 36 a page.
TEST_F(PharmaRetailTax, TeskaroFooterWithoutFiveOrTwelveAndHalfPercentLines)
{
    Owes(kParty, 250);
    SetCode(210, QStringLiteral("18"));
    Bill b;
    b.party = kParty;
    b.roundUp = -0.40;
    b.posted = 41.00;   // what the voucher posted, not refigured from the lines (41.20 - 0.40)
    ASSERT_TRUE(pharma::PrintSavedBill(210, WriteBill(b, {Taxed(1, 4), Taxed(3, 4)})));
    const QStringList page = PageLines(QStringLiteral("Teskaro.txt"));
    ASSERT_EQ(page.size(), 36);
    EXPECT_EQ(page[24], DC2 + QString(55, QLatin1Char('-')) + pharma::B(3) + QStringLiteral("GR.AMT :       40.00"));
    EXPECT_TRUE(page[25].contains(QStringLiteral("Discount :      0.00   Add Oth :       0.00")));
    EXPECT_EQ(page[26], pharma::B(35) + QStringLiteral("TAX :           1.60   Less Oth :      0.00"));
    EXPECT_EQ(page[27], pharma::B(35) + QStringLiteral("Round Up :     -0.40   Net Amt :      41.00"));
    EXPECT_EQ(page[28], pharma::B(2) + pharma::L(53, QStringLiteral("Amount: ") + printing::QnToWords(41, 0).left(45)));
    EXPECT_TRUE(page[30].startsWith(QStringLiteral("  Ledger Bal: 250.00 Dr ")));
}

// The footer's figures: quantity totals with their decimals (the item line shows a part of a
// unit too), a line's discount Disc1Val + Disc3Val and never its retail rate (Disc2Val), the footer
// discount inside "Less Other", and the net as posted.
TEST_F(PharmaRetailTax, MemoFooterFigures)
{
    Line half = Taxed(1, 5);
    half.qty = 12.5;
    half.qty1 = 0.5;
    half.exPUnit = 6.25;
    half.disc1Val = 2;
    half.disc3Val = 1.5;
    half.disc2Val = 99;   // the batch's retail rate
    Bill b;
    b.party = kParty;
    b.discVal = 3;
    b.lessOthVal = 1;
    b.posted = 123.75;
    const std::int32_t sp = WriteBill(b, {half});
    for (const char* code : {"8", "17"}) {
        SCOPED_TRACE(code);
        SetCode(210, QString::fromLatin1(code));
        ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
        const QStringList page = PageLines(QString::fromLatin1(QLatin1String(code) == QLatin1String("8") ? "TravikMedGen.txt"
                                                                                                         : "PumblethMedical.txt"));
        ASSERT_EQ(page.size(), 36);
        EXPECT_TRUE(page[10].contains(QStringLiteral("   12.5    0.5    10.00     5%     125.00"))) << page[10].toStdString();
        EXPECT_EQ(page[25], DC2 + QStringLiteral(" Discount  :       3.50  VAT ") + SI + QStringLiteral("             :") + DC2 +
                                QStringLiteral("      6.25 ") + SI + QStringLiteral("  Total: 12.50   0.50") + pharma::B(17) +
                                QStringLiteral("    125.00"));
        EXPECT_EQ(page[26], DC2 + QStringLiteral(" Add Other :       0.00  Less Other:       4.00  Net Amount:     123.75"));
    }
}

// A line whose product is gone prints blank maker and name columns and its batch one column
// further left; a name of 40 characters has no continuation line.
TEST_F(PharmaRetailTax, ItemLineWithoutItsProductRow)
{
    pharma::BillLine gone;
    gone.qty = 2;
    gone.rate = 3;
    gone.unitSName = QStringLiteral("STRIP");
    gone.batch = QStringLiteral("BATCH12345XYZ");
    const QStringList lines = pharma::GroupedInvoice::ItemLines(gone, 7);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], SI + QStringLiteral("    7  ") + pharma::B(47) + QStringLiteral(" STRIP BATCH12345   ") + pharma::B(8) +
                            QStringLiteral("     0.00      2      0     3.00     0%       6.00"));
    EXPECT_EQ(lines[0].size(), 133);
    pharma::BillLine forty;
    forty.hasProduct = true;
    forty.parts[0] = QString(40, QLatin1Char('A'));
    EXPECT_EQ(pharma::GroupedInvoice::ItemLines(forty, 1).size(), 1);
    forty.parts[1] = QStringLiteral("B");
    const QStringList two = pharma::GroupedInvoice::ItemLines(forty, 1);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1], pharma::B(16) + pharma::L(38, QStringLiteral(" B")));
}

// A tax-by-rate table that does not fit into the last item area goes on on the next page: no
// page runs long.
TEST_F(PharmaRetailTax, RateTablePastTheItemAreaTurnsThePage)
{
    SetCode(210, QStringLiteral("17"));
    std::vector<Line> lines;
    for (int k = 1; k <= 13; ++k)
        lines.push_back(Taxed(1, 4));
    Bill b;
    b.posted = 135.20;
    ASSERT_TRUE(pharma::PrintSavedBill(210, WriteBill(b, lines)));
    const QStringList page = PageLines(QStringLiteral("PumblethMedical.txt"));
    ASSERT_EQ(page.size(), 72);
    // The cash account has no address row: 9 heading lines, 15 item lines a page.
    EXPECT_EQ(page[22], pharma::B(5) + QString(37, QLatin1Char('-')));
    EXPECT_EQ(page[23], pharma::B(5) + QStringLiteral("  Tax") + " " + pharma::R(15, QStringLiteral("Basic Value")) + " " +
                            pharma::R(15, QStringLiteral("Tax Amt")));
    EXPECT_EQ(page[35], SI + pharma::B(45) + pharma::R(57, QStringLiteral("Page No 1")) + DC2);
    EXPECT_TRUE(page[45].startsWith(SI + pharma::R(92, QStringLiteral(" B/F ")))) << page[45].toStdString();
    EXPECT_EQ(page[46], pharma::B(5) + QStringLiteral("   4%") + " " + pharma::R(15, QStringLiteral("130.00")) + " " +
                            pharma::R(15, QStringLiteral("5.20")));
}

// The counter bill (type 93) prints in the same layouts as the sales invoice.
TEST_F(PharmaRetailTax, CounterBillsPrintToo)
{
    Bill b;
    b.docId = 93;
    b.posted = 10.40;
    const std::int32_t sp = WriteBill(b, {Taxed(1, 4)});
    const struct {
        const char* code;
        const char* file;
    } cases[] = {{"8", "TravikMedGen.txt"}, {"17", "PumblethMedical.txt"}, {"18", "Teskaro.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(93, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
        const QStringList page = PageLines(QString::fromLatin1(c.file));
        EXPECT_EQ(page.size(), 36);
        EXPECT_TRUE(page.join(QLatin1Char('\n')).contains(QStringLiteral("     10.40"))) << page.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(testsupport::FileBytes(Port()), Page(QString::fromLatin1(c.file)));
    }
}

// A challan or any type but the sales bills: one box, no page sent.
TEST_F(PharmaRetailTax, OtherDocumentTypesAreRefused)
{
    Bill b;
    b.docId = 95;
    const std::int32_t sp = WriteBill(b, {Cotton(1)});
    for (const char* code : {"8", "12", "16", "17", "18"}) {
        SCOPED_TRACE(code);
        SetCode(95, QString::fromLatin1(code));
        QFile::remove(Port());
        boxes.Expect(QString::fromLatin1(pharma::PharmaBill::kTypeRefused));
        EXPECT_FALSE(pharma::PrintSavedBill(95, sp));
        EXPECT_FALSE(QFile::exists(Port()));
    }
}

} // namespace retailtax
