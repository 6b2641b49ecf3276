// The other text layouts of a saved sales bill through the print dialog's codes: the discount
// column bill (16) and its refusal of a return, the Wemsly bill with its linked return (21)
// and without (18), the retail 5x6 memo (10), the counter strip (4) and the Fendrax bill (6).

#include "printing/sales/Print6X6.h"
#include "printing/sales/Print8X6Disc.h"
#include "printing/sales/PrintTovasco.h"
#include "printing/sales/RptSales.h"
#include "printing/text/mdlTextPrint.h"
#include "sales_textbill_fixture.h"

#include <QFile>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace textbill;

// Prints bills of type 7 through the dialog with a chosen layout code. The other document types
// are printed by calling the layout's function directly, since PrintCode gives the dialog type 7
// each time.
class TextLayouts : public SalesTextBill {
protected:
    void TearDown() override
    {
        delete dialog_;
        SalesTextBill::TearDown();
    }
    // Prints the bill through the dialog with the text layout `code`; its page file's lines.
    QStringList PrintCode(const QString& code, std::int32_t sp, const QString& file)
    {
        lib::AppState& s = App::state();
        // Leaves exactly one PrnFrmt row for type 7, with the wanted code. Calling PrintCode again
        // in the same test therefore replaces the layout, as the Wemsly test does with 21 and then
        // 18.
        s.cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 7"));
        s.cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values (902, 1, 2, 7, ?)"),
                            {code});
        // Each print gets a new dialog, loaded after the code row is in place, and the one before
        // it is deleted. The last one stays in dialog_, so a test can read its fields or press OK
        // again.
        delete dialog_;
        dialog_ = new printing::RptSales;
        dialog_->intDocId = 7;
        dialog_->lngPrnTrnId = sp;
        dialog_->Form_Load();
        dialog_->optPrinter->setChecked(true);
        dialog_->optTextMode->setChecked(true);
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void. A
        // refused print fails the test here but the function still goes on to read the file; the
        // box texts in the message tell why.
        EXPECT_TRUE(dialog_->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        const QStringList lines = Lines(file);
        // Compares the port with the page file for each layout printed this way, so the tests
        // themselves need to check only the lines.
        EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(printed(file)));
        return lines;
    }
    printing::RptSales* dialog_ = nullptr;
};

TEST_F(TextLayouts, DiscountBillShowsTheRatePerCentTheTaxUnderItsCaptionAndAZeroRoundOff)
{
    App::state().cnSetting.Execute(QStringLiteral("insert into CapSet (CapSetId, NewId, DocId, FldCap2) values (1, 1, 7, 'VAT')"));
    Head h;
    h.sTaxVal = 3.5;
    // 4 x 20.00 less 12.5 per cent (10.00).
    const std::int32_t sp = WriteBill(h, {{2, 4, 20, 10, 12.5}});
    const QStringList lines = PrintCode(QStringLiteral("16"), sp, QStringLiteral("BillDisc8X6.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[6], DC2 + QStringLiteral("  Sr ") + Left(30, QStringLiteral("PARTICULARS")) + QStringLiteral("    QTY UNIT  ") +
                            Right(10, QStringLiteral("RATE")) + QStringLiteral(" Disc%") + Right(13, QStringLiteral("AMOUNT")));
    // The rate is shown before the discount and the amount after it: 4 x 20.00 - 10.00 = 70.00.
    EXPECT_EQ(lines[8], QStringLiteral("   1 ") + Left(30, QStringLiteral("COTTON ROLL")) + QStringLiteral("   4.00 TAB   ") +
                            Right(10, QStringLiteral("20.00")) + QStringLiteral(" 12.50") + Right(12, QStringLiteral("70.00")));
    // 15 item lines, then the footer: the lines' total, the tax, the round-off, the net.
    EXPECT_EQ(lines[24], Right(35, QStringLiteral(" Total: ")) + Right(7, QStringLiteral("4.00")) + Sp(24) +
                             Right(12, QStringLiteral("70.00")));
    EXPECT_EQ(lines[25], Right(66, QStringLiteral("VAT : ")) + Right(12, QStringLiteral("3.50")));
    EXPECT_EQ(lines[26], Right(66, QStringLiteral("Round Off : ")) + Right(12, QStringLiteral("0.00")));
    EXPECT_EQ(lines[27], Right(66, QStringLiteral("Net Amount : ")) + Right(12, QStringLiteral("73.50")));
    EXPECT_EQ(lines[29], QStringLiteral("  ") + SI + QStringLiteral("Rupees Seventy- Three And Paise Fifty- Only"));
}

TEST_F(TextLayouts, ASalesReturnSentToTheDiscountBillIsRefusedAndNothingQueued)
{
    // The return has its margins, so the refusal cannot be put down to a missing margins row and
    // must come from the document type.
    SetMargins(11, 0, 0);
    Head h;
    h.docId = 11;
    const std::int32_t sp = WriteBill(h, {{2, 1, 10}});
    boxes.Expect(QStringLiteral("This text layout does not print this kind of document. Nothing was printed."));
    EXPECT_FALSE(printing::PrintBill8X6Disc(11, sp));
    EXPECT_FALSE(QFile::exists(printed(QStringLiteral("BillDisc8X6.txt"))));
    EXPECT_FALSE(QFile::exists(port()));
}

// A challan of 19 rows, each 10.00 less 1.00: 18 fill page 1, the 19th turns it.
TEST_F(TextLayouts, DiscountLayoutPrintsAChallanWithItsDiscountsAndTheReceiversSignature)
{
    SetMargins(10, 0, 0);
    Head h;
    h.docId = 10;
    // Each row is worth 10.00 - 1.00 = 9.00. The totals carried after 18 rows are thus 18.00 and
    // 162.00, and the final ones 19.00 and 19 x 9.00 = 171.00, with 19.00 of discount.
    const std::int32_t sp = WriteBill(h, std::vector<Row>(19, Row{2, 1, 10, 1}));
    ASSERT_TRUE(printing::PrintBill8X6Disc(10, sp)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = Lines(QStringLiteral("BillDisc8X6.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("DELIVERY CHALLAN"));
    EXPECT_EQ(lines[3], QStringLiteral(" DC No.: ") + Left(15, QStringLiteral("SB1")) + QStringLiteral(" Date: 10/04/2010"));
    EXPECT_EQ(lines[27], Right(40, QStringLiteral(" C/F ")) + Right(7, QStringLiteral("18.00")) + Sp(18) +
                             Right(12, QStringLiteral("162.00")));
    EXPECT_EQ(lines[35], SI + Sp(45) + Right(57, QStringLiteral("Page No 1")) + DC2);
    EXPECT_EQ(lines[44], Right(40, QStringLiteral(" B/F ")) + Right(7, QStringLiteral("18.00")) + Sp(18) +
                             Right(12, QStringLiteral("162.00")));
    EXPECT_EQ(lines[63], Right(40, QStringLiteral("Discount: 19.00  Total: ")) + Right(7, QStringLiteral("19.00")) + Sp(18) +
                             Right(12, QStringLiteral("171.00")));
    EXPECT_TRUE(lines[67].endsWith(DC2 + QStringLiteral("  Receivers Signature")));
    EXPECT_TRUE(lines[71].endsWith(Right(57, QStringLiteral("Page No 2")) + DC2));
}

// The Tovasco formats: a return in the standard format "33", a bill on the pre-printed "48".
TEST_F(TextLayouts, TovascoPrintsTheOtherChargesUnderTheCaptionsAndTheNetWithoutTheTax)
{
    SetMargins(11, 0, 0);
    // The captions are saved for type 7, yet the return of type 11 printed below is expected to
    // show them as well.
    App::state().cnSetting.Execute(
        QStringLiteral("insert into CapSet (CapSetId, NewId, DocId, FldCap3, FldCap4) values (1, 1, 7, 'Freight', 'Rebate')"));
    master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1) values (?, '5 Station Road')"), {kApex});
    Head r;
    r.docId = 11;
    r.addOthVal = 5;
    r.sTaxVal = 3;   // never in this layout's net
    const std::int32_t ret = WriteBill(r, {{2, 4, 20, 10, 12.5}});
    ASSERT_TRUE(printing::PrintSal8X6Tovasco(11, ret, QStringLiteral("33"))) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    QStringList lines = Lines(QStringLiteral("BillDisc8X6.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Sales Return"));
    EXPECT_EQ(lines[3], QStringLiteral(" Customer: ") + Left(34, QStringLiteral("Apex Chemists")) + Sp(8) + QStringLiteral(" Bill No.: ") +
                            Left(15, QStringLiteral("SB1")));
    EXPECT_EQ(lines[4], Sp(11) + Left(40, QStringLiteral("5 Station Road")) + Sp(7) + QStringLiteral(" Date: 10/04/2010"));
    EXPECT_EQ(lines[8], QStringLiteral("  1 ") + Left(30, QStringLiteral("COTTON ROLL")) + QStringLiteral("   4.00 TAB  ") +
                            Right(8, QStringLiteral("20.00")) + QStringLiteral(" 12.50   10.00      70.00"));
    EXPECT_EQ(lines[24], Right(35, QStringLiteral(" Total: ")) + Right(7, QStringLiteral("4.00")) + Right(23, QStringLiteral("Amount: ")) +
                             Right(13, QStringLiteral("70.00")));
    EXPECT_EQ(lines[25], Right(66, QStringLiteral("Freight:  ")) + Right(12, QStringLiteral("5.00")));
    EXPECT_EQ(lines[26], Right(66, QStringLiteral("Rebate:  ")) + Right(12, QStringLiteral("0.00")));
    // 70.00 + 5.00 = 75.00. If the tax of 3.00 were taken in, this line would read 78.00.
    EXPECT_EQ(lines[27], Right(66, QStringLiteral("Net Amount:  ")) + Right(12, QStringLiteral("75.00")));
    EXPECT_TRUE(lines[31].isEmpty());

    // Both formats write BillDisc8X6.txt, so the lines are read again after the second print. The
    // pre-printed form has 30 lines, the standard one 36.
    Head h;
    h.no = 2;
    h.addOthVal = 5;
    const std::int32_t bill = WriteBill(h, {{2, 4, 20, 10, 12.5}});
    ASSERT_TRUE(printing::PrintSal8X6Tovasco(7, bill, QStringLiteral("48")));
    lines = Lines(QStringLiteral("BillDisc8X6.txt"));
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[0], Sp(8) + Left(34, QStringLiteral("Apex Chemists")) + Sp(35) + Left(15, QStringLiteral("SB2")));
    EXPECT_EQ(lines[4], QStringLiteral("  1 ") + Left(40, QStringLiteral("COTTON ROLL")) + QStringLiteral("   4.00   20.00  12.50   10.00") +
                            Right(11, QStringLiteral("70.00")));
    // On the pre-printed form the words for 75.00 come without Rupees in front and share their
    // line with the first charge.
    EXPECT_EQ(lines[20], Sp(13) + Left(51, QStringLiteral("Seventy- Five Only")) + Right(12, QStringLiteral(" Freight")) +
                             Right(9, QStringLiteral("5.00")));
    EXPECT_EQ(lines[26], Sp(73) + Right(12, QStringLiteral("75.00")));
}

// Invoice rows of 100, 200 and 300 and a return of 50 and 25 linked by SP.LinkId.
TEST_F(TextLayouts, WemslyWithTheLinkedReturnNetsItOffAndHandsTheWordsBack)
{
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (50, 1, 'Ravi Kumar', 9)"));
    Head r;
    r.docId = 11;
    r.pref = QStringLiteral("SR");
    // The return is saved first because the invoice needs its SPId as linkId.
    const std::int32_t ret = WriteBill(r, {{2, 1, 50}, {2, 1, 25}});
    Head h;
    h.linkId = ret;
    h.sManId = 50;
    const std::int32_t sp = WriteBill(h, {{2, 1, 100}, {2, 1, 200}, {2, 1, 300}});
    // The return's rows are numbered from 1 again below the divider, so this is its second row, of
    // 25.00, and not the invoice's row 2.
    const QString row2 = SI + Sp(3) + QStringLiteral("2   ") + Left(32, QStringLiteral("COTTON ROLL")) + QLatin1Char(' ') +
                         Right(15, QStringLiteral("1.00 TAB")) + QLatin1Char(' ') + Right(14, QStringLiteral("25.00")) + QLatin1Char(' ') +
                         Right(14, QStringLiteral("25.00"));

    // Both codes print the same saved bill. Code 21 takes the return off, 600.00 - 75.00 = 525.00,
    // while code 18 leaves the link out of account and shows the full 600.00.
    struct Case {
        const char* code;
        bool withReturn;
        QString net;
    } cases[] = {{"21", true, QStringLiteral("525.00")}, {"18", false, QStringLiteral("600.00")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QStringList lines = PrintCode(QString::fromLatin1(c.code), sp, QStringLiteral("WemslyBill.txt"));
        ASSERT_EQ(lines.size(), 36);
        EXPECT_EQ(lines[0], DC2 + Sp(43) + QStringLiteral("SB1"));
        EXPECT_EQ(lines[4], DC2 + Sp(22) + QStringLiteral("Apex Chemists"));
        const qsizetype divider = lines.indexOf(DC2 + Sp(15) + QString(20, QLatin1Char('-')) + Sp(15));
        if (c.withReturn) {
            ASSERT_EQ(divider, 12);
            EXPECT_EQ(lines[13], Sp(15) + QStringLiteral("    Sales Return    ") + Sp(15));
            EXPECT_TRUE(lines[14].endsWith(QStringLiteral("50.00")) && lines[14].startsWith(SI + Sp(3) + QStringLiteral("1 ")));
            EXPECT_EQ(lines[15], row2);
            EXPECT_EQ(lines[35], SI + Sp(60) + Left(20, QStringLiteral("Ravi Kumar")));
        } else {
            EXPECT_EQ(divider, -1);
        }
        const QString words = printing::QnToWords(c.net.toDouble(), 0);
        // With the return the footer starts one line earlier, and the salesman's name is checked
        // on the page's last line.
        const int foot = c.withReturn ? 32 : 33;
        EXPECT_EQ(lines[foot], SI + Right(70, QStringLiteral("Discount : ")) + Right(15, QStringLiteral("0.00")));
        // The page shows at most the first 45 characters of the words; the dialog's strAmtInWords
        // must hold the whole text.
        EXPECT_EQ(lines[foot + 1], SI + Sp(10) + Left(45, words.left(45)) + Sp(15) + Right(15, c.net));
        EXPECT_EQ(dialog_->strAmtInWords, words);
    }
    // The cases above take their expected words from this same function, so a fixed text is needed
    // to pin the wording, double space included.
    EXPECT_EQ(printing::QnToWords(525, 0), QStringLiteral("Rupees Five Hundred  Twenty- Five"));
}

// The divider needs three lines: with two left the page is filled and turned (36 lines each).
TEST_F(TextLayouts, WemslyReturnDividerOpensTheNextPageWhenTwoLinesAreLeft)
{
    Head r;
    r.docId = 11;
    r.pref = QStringLiteral("SR");
    const std::int32_t ret = WriteBill(r, {{2, 1, 50}});
    Head h;
    h.linkId = ret;
    const std::int32_t sp = WriteBill(h, std::vector<Row>(21, Row{2, 1, 10}));
    const QStringList lines = PrintCode(QStringLiteral("21"), sp, QStringLiteral("WemslyBill.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[30].isEmpty() && lines[31].isEmpty());
    EXPECT_EQ(lines[33], SI + Sp(55) + Left(15, QStringLiteral("C/F")) + Right(15, QStringLiteral("210.00")));
    EXPECT_EQ(lines[36 + 9], SI + Sp(55) + Left(15, QStringLiteral("B/F")) + Right(15, QStringLiteral("210.00")));
    // The divider stands directly below the B/F line. The 210.00 brought forward is the invoice's
    // 21 x 10.00, with the return's 50.00 not yet taken off.
    EXPECT_EQ(lines[36 + 10], DC2 + Sp(15) + QString(20, QLatin1Char('-')) + Sp(15));
}

TEST_F(TextLayouts, RetailMemoOfABankGroupIsACardMemoWithTheMessageAndTheSalesman)
{
    lib::AppState& s = App::state();
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (50, 1, 'Ravi Kumar', 9)"));
    master().Execute(QStringLiteral("insert into MsgMst (NewId, DocId, Msg) values (1, 7, 'Get well soon'), (1, 8, 'Other')"));
    s.strCompAdd1 = QStringLiteral("12 Main Road");
    s.strCompAdd2 = QStringLiteral("Ward 4");
    Head h;
    h.no = 3;
    // Apex Chemists stays in account group 4, so the CARD MEMO heading follows the bill's Grp1Id
    // and not the party's group.
    h.grp1Id = 3;
    h.sManId = 50;
    const std::int32_t sp = WriteBill(h, {{2, 2, 15}});
    const QStringList lines = PrintCode(QStringLiteral("10"), sp, QStringLiteral("Retl5X6.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[3], QStringLiteral(" Bill No.:") + Left(10, QStringLiteral("SB3")) + QStringLiteral(" CARD MEMO ") +
                            QStringLiteral(" Date: 10/04/2010"));
    EXPECT_EQ(lines[4], QStringLiteral(" Customer : Apex Chemists"));
    EXPECT_EQ(lines[8], SI + QStringLiteral("    1 ") + Left(43, QStringLiteral("COTTON ROLL")) + Right(9, QStringLiteral("2.00")) +
                            Right(12, QStringLiteral("15.00")) + Right(13, QStringLiteral("30.00")));
    // 13 item lines, then the 15-line footer.
    EXPECT_EQ(lines[22], Right(27, QStringLiteral(" Total: ")) + Right(7, QStringLiteral("2.00")) + Right(15, QStringLiteral("30.00")));
    EXPECT_EQ(lines[26], QStringLiteral("  ") + SI + QStringLiteral("Get well soon"));
    EXPECT_EQ(lines[33], DC2 + QStringLiteral("  Salesman Name : Ravi Kumar"));
}

// One row, margins 0: the row, then 18 fill lines that still carry the side panel.
TEST_F(TextLayouts, UmbrisaKeepsTheSidePanelOnItsPlacesThroughTheFill)
{
    master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'APX01' where ActId = ?"), {kApex});
    const std::int32_t sp = WriteBill(Head{}, {{2, 2, 15}});
    const QStringList lines = PrintCode(QStringLiteral("17"), sp, QStringLiteral("RetlUmbrisa8X6.txt"));
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[0], Sp(10) + Left(17, QStringLiteral("Apex Chemists")));
    EXPECT_EQ(lines[4], Sp(10) + QStringLiteral("APX01"));
    EXPECT_EQ(lines[5], Sp(10) + QStringLiteral("SB1"));
    EXPECT_EQ(lines[9], SI + Sp(5) + Right(10, QStringLiteral("2.00")) + QStringLiteral("  ") + Left(50, QStringLiteral("COTTON ROLL")) +
                            Right(14, QStringLiteral("15.00")) + Right(19, QStringLiteral("30.00")));
    // A fill line is not empty: it is SI and 100 blanks, after which a panel entry adds its own
    // codes and 8 blanks. Lines with no entry keep the bare fill, as 12 and 27 show.
    const QString fill = SI + Sp(100);
    const QString side = SO + SI + Sp(8);
    EXPECT_EQ(lines[10], fill + side + QStringLiteral("SB1"));
    EXPECT_EQ(lines[11], fill + side + QStringLiteral("10-04-2010"));
    EXPECT_EQ(lines[12], fill);
    EXPECT_EQ(lines[17], fill + side + QStringLiteral("2.00"));
    EXPECT_EQ(lines[27], fill);
    EXPECT_EQ(lines[34], Sp(82) + Right(18, QStringLiteral("30.00")));
}

TEST_F(TextLayouts, SixBySixBillAndQuotationNumberTheirPagesOnlyWhenThereAreSeveral)
{
    // The sales bill through the dialog's code "5".
    const std::int32_t bill = WriteBill(Head{}, {{2, 2, 15}});
    const QStringList billLines = PrintCode(QStringLiteral("5"), bill, QStringLiteral("Bill6X6.txt"));
    ASSERT_EQ(billLines.size(), 36);
    EXPECT_EQ(billLines[3], QStringLiteral("  Bill No.:SB1          Date: 10/04/2010"));
    EXPECT_EQ(billLines[8], SI + QStringLiteral("    1 ") + Left(43, QStringLiteral("COTTON ROLL")) + Right(9, QStringLiteral("2.00")) +
                                Right(12, QStringLiteral("15.00")) + Right(13, QStringLiteral("30.00")));
    EXPECT_TRUE(billLines.filter(QStringLiteral("Page No")).isEmpty());

    // Quotations: 20 rows fill one page, the 21st turns it.
    SetMargins(77, 0, 0);
    // The two counts stand on either side of the page's limit. Both prints go to Bill6X6.txt, and
    // the second must replace the first.
    for (int rows : {20, 21}) {
        SCOPED_TRACE(rows);
        Head h;
        h.docId = 77;
        h.no = rows;
        const std::int32_t sp = WriteBill(h, std::vector<Row>(size_t(rows), Row{2, 1, 10}));
        ASSERT_TRUE(printing::PrintBill6X6(77, sp)) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        const QStringList lines = Lines(QStringLiteral("Bill6X6.txt"));
        ASSERT_EQ(lines.size(), rows == 20 ? 36 : 72);
        EXPECT_EQ(lines[0], Sp(15) + SO + QStringLiteral("QUOTATION") + DC2);
        if (rows == 20) {
            // The whole line is compared, so this also proves that no page number follows the
            // words on a one-page quotation.
            EXPECT_EQ(lines[31], QStringLiteral("  Amount In Words : "));
            EXPECT_TRUE(lines.filter(QStringLiteral("Page No")).isEmpty());
        } else {
            EXPECT_EQ(lines[29], Right(27, QStringLiteral(" C/F ")) + Right(7, QStringLiteral("20.00")) +
                                     Right(15, QStringLiteral("200.00")));
            EXPECT_EQ(lines[31], Right(48, QStringLiteral("Page No 1")));
            // The last page's number shares the line of the words, while page 1 has its number
            // alone on the same line of the page: 67 = 36 + 31.
            EXPECT_EQ(lines[67], QStringLiteral("  Amount In Words : ") + Right(27, QStringLiteral("Page No 2")));
        }
    }
}

// 22 one-line rows: 21 fill page 1, whose page end is as long as the footer.
TEST_F(TextLayouts, FiveBySixTurnsAfterRow21OnA36LinePageAndEndsWithTheMessageAndThanks)
{
    master().Execute(QStringLiteral("insert into MsgMst (NewId, DocId, Msg) values (1, 7, 'Get well soon')"));
    const std::int32_t sp = WriteBill(Head{}, std::vector<Row>(22, Row{2, 1, 10}));
    const QStringList lines = PrintCode(QStringLiteral("7"), sp, QStringLiteral("BillZelmoor.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[5], QStringLiteral(" ") + Left(23, QStringLiteral("Apex Chemists")) + QStringLiteral("Date:     10-04-2010     "));
    EXPECT_TRUE(lines[29].startsWith(DC2 + QStringLiteral(" ") + SI + QStringLiteral("21 ")));
    EXPECT_EQ(lines[30], DC2 + Right(20, QStringLiteral(" C/F ")) + Right(7, QStringLiteral("21.00")) + Right(21, QStringLiteral("210.00")));
    EXPECT_EQ(lines[32], DC2 + Right(47, QStringLiteral("Page No 1")));
    EXPECT_EQ(lines[45], DC2 + Right(20, QStringLiteral(" B/F ")) + Right(7, QStringLiteral("21.00")) + Right(21, QStringLiteral("210.00")));
    EXPECT_EQ(lines[68], Left(15, QStringLiteral("Amount In Words")) + QStringLiteral("  ") +
                             Right(33, QStringLiteral("Net Amount: 220.00")));
    EXPECT_EQ(lines[70], QStringLiteral("  ") + SI + QStringLiteral("Get well soon"));
    EXPECT_EQ(lines[71], DC2 + Sp(30) + QStringLiteral("Thanks! Visit Again"));

    // OK is pressed again on the dialog that PrintCode left open, now that its bill is gone. The
    // first print's page file is removed beforehand, as otherwise it would hide whether the
    // refused print wrote one.
    year().Execute(QStringLiteral("delete from SP where SPId = ?"), {sp});
    QFile::remove(printed(QStringLiteral("BillZelmoor.txt")));
    boxes.Expect(QStringLiteral("Bill not found."));
    EXPECT_FALSE(dialog_->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_FALSE(QFile::exists(printed(QStringLiteral("BillZelmoor.txt"))));
}

TEST_F(TextLayouts, CounterStripPrintsTheSavedRatesAndTheBillsTotals)
{
    // No margins are needed: the strip has no pages.
    App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 7"));
    // 5 x 10.00 = 50.00 and 3 x 20.00 - 5.00 = 55.00, so the strip must total 2 items, a quantity
    // of 8.00 and 105.00. Products 1 and 2 are not created here; their names come with the base
    // fixture's data.
    const std::int32_t sp = WriteBill(Head{}, {{1, 5, 10}, {2, 3, 20, 5}});
    const QStringList lines = PrintCode(QStringLiteral("4"), sp, QStringLiteral("SalesBill99.txt"));
    ASSERT_EQ(lines.size(), 22);
    // The strip puts a blank between prefix and number, where the other layouts tested here print
    // them joined.
    EXPECT_EQ(lines[5], QStringLiteral("  Bill No.:SB 1") + Sp(20) + QStringLiteral("Date: 10/04/2010"));
    EXPECT_EQ(lines[10], SI + QStringLiteral(" 1  ") + Left(30, QStringLiteral("PARACETAMOL-TAB-500MG")) + Right(10, QStringLiteral("5.00")) +
                             Right(10, QStringLiteral("10.00")) + Sp(10) + Right(10, QStringLiteral("50.00")));
    EXPECT_EQ(lines[11], SI + QStringLiteral(" 2  ") + Left(30, QStringLiteral("COTTON ROLL")) + Right(10, QStringLiteral("3.00")) +
                             Right(10, QStringLiteral("20.00")) + Sp(10) + Right(10, QStringLiteral("55.00")));
    EXPECT_EQ(lines[13], SI + Right(74, QStringLiteral("  ITEMS: 2   Total Qty: 8.00   Total Amt: 105.00")));
    EXPECT_EQ(lines[15], SI + Right(74, QStringLiteral("Amount Received: 105.00")));
}

TEST_F(TextLayouts, FendraxPrintsNoSerialAndItsDiscountLineOnlyWhenThereIsOne)
{
    struct Case {
        double discVal;
        int lines;
    } cases[] = {{0, 35}, {5, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discVal);
        Head h;
        h.no = int(c.discVal) + 1;
        h.discVal = c.discVal;
        const std::int32_t sp = WriteBill(h, {{2, 2, 15}});
        // The remark holds a line break. The narration must come out on one line with a single
        // blank in its place, or the lines below it would move.
        year().Execute(QStringLiteral("update SP set DocRmk = ? where SPId = ?"), {QStringLiteral("Deliver\r\nby noon"), sp});
        const QStringList lines = PrintCode(QStringLiteral("6"), sp, QStringLiteral("FendraxBill6X6.txt"));
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], Sp(10) + Left(20, QStringLiteral("SB%1").arg(h.no)) + Sp(7) + QStringLiteral("10 04 2010"));
        EXPECT_EQ(lines[3], SI + Sp(6) + Left(27, QStringLiteral("COTTON ROLL")) + Right(14, QStringLiteral("2.00 TAB")) +
                                Right(15, QStringLiteral("15.00")) + Right(21, QStringLiteral("30.00")));
        EXPECT_EQ(lines[33], SI + Sp(5) + QStringLiteral("  Narration : Deliver by noon"));
        // last() is used because the total's line number depends on the case. The amount is 30.00,
        // or 30.00 - 5.00 = 25.00 with the discount.
        EXPECT_EQ(lines.last(), DC2 + Sp(25) + Left(7, QStringLiteral("2.00")) + Sp(6) +
                                    Right(10, QString::number(30 - c.discVal, 'f', 2)));
    }
}

} // namespace
