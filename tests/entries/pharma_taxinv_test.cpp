// The 72-line tax invoices (codes "13" and "14"): the page turn at the body's last line with a
// footer of the totals so far, the net and its words on the last page only, the margins of the
// type (or none after a box), the tax summary, and a whole page against its golden file.

#include "entries/document/SalesSave.h"
#include "pharma_fixture.h"
#include "platform/sys/Clock.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/text/mdlTextPrint.h"
#include "support/MachineDay.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;

class PharmaTaxInv : public PharmaPrintDb {
protected:
    // A bill of `items` cotton lines (item k: k rolls at 1.00, no tax) of the party.
    std::int32_t CottonBill(int items, double posted, int docId = 93)
    {
        std::vector<Line> lines;
        for (int k = 1; k <= items; ++k)
            lines.push_back(Cotton(k));
        Bill b;
        b.docId = docId;
        b.no = nextNo_++;
        b.party = kParty;
        b.posted = posted;
        return WriteBill(b, lines);
    }
    int nextNo_ = 1;
    static void SetMargins(int docId, int top, int bottom)
    {
        App::state().cnFormat.Execute(QStringLiteral("update Frmt1 set TopMargin = ?, BotMargin = ? where DocId = ?"),
                                      {top, bottom, docId});
    }
    // The lines of a footer written from `first` (code 13: 32 lines).
    static QString Joined(const QStringList& lines, int first, int count) { return lines.mid(first, count).join(QLatin1Char('\n')); }
};

// Code "13", margins 0, 30 body lines: 144 lines; page 1 the heading, items 1-27 and a footer of
// their totals without net, words or account summary; page 2 the heading, items 28-30, 24 empty
// lines and the footer with the posted net and its words. Without the type's Frmt1 row: the box,
// then the same print.
TEST_F(PharmaTaxInv, CodeThirteenTurnsAfterTwentySevenBodyLinesAndNetsOnTheLastPage)
{
    SetCode(93, QStringLiteral("13"));
    const std::int32_t sp = CottonBill(30, 465.40);
    QByteArray withRow;
    for (const bool rowDeleted : {false, true}) {
        SCOPED_TRACE(rowDeleted);
        if (rowDeleted) {
            App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 93"));
            boxes.Expect(QStringLiteral("You have not define Print format for this document."));
        }
        ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        const QStringList lines = PageLines(QStringLiteral("TaxInv.txt"));
        ASSERT_EQ(lines.size(), 144);
        EXPECT_TRUE(lines[13].startsWith(pharma::SI + pharma::L(5, QStringLiteral("1")) + " ")) << lines[13].toStdString();
        EXPECT_TRUE(lines[39].startsWith(pharma::SI + pharma::L(5, QStringLiteral("27")) + " "));
        // Page 1's footer: its account summary blank, the totals of 27 items, no net, no words.
        for (int i = 40; i < 45; ++i)
            EXPECT_EQ(lines[i], pharma::SI) << i;
        EXPECT_EQ(lines[48], pharma::SI + pharma::L(20, QStringLiteral("Total No. of Product")) + " " + pharma::L(20, QStringLiteral("27.00")) +
                                 " " + pharma::L(30, QStringLiteral("Total Qty + Free Qty :")) + " " +
                                 pharma::L(26, QStringLiteral("378.00")) + " " + pharma::R(37, QStringLiteral("378.00")));
        EXPECT_FALSE(Joined(lines, 40, 32).contains(QStringLiteral("Net Amount")));
        EXPECT_FALSE(Joined(lines, 40, 32).contains(QStringLiteral("Rupees")));
        EXPECT_EQ(lines[72], lines[0]);
        EXPECT_TRUE(lines[85].startsWith(pharma::SI + pharma::L(5, QStringLiteral("28")) + " "));
        EXPECT_TRUE(lines[87].startsWith(pharma::SI + pharma::L(5, QStringLiteral("30")) + " "));
        for (int i = 88; i < 112; ++i)
            EXPECT_TRUE(lines[i].isEmpty()) << i;
        EXPECT_EQ(lines[112], pharma::SI + pharma::C(70, QStringLiteral("Account Summery")));
        const QString words = printing::QnToWords(465.40, 0) + " Only";
        EXPECT_TRUE(lines[122].startsWith(pharma::SI + pharma::L(100, words.left(100)) + " ")) << lines[122].toStdString();
        EXPECT_TRUE(lines[124].endsWith(pharma::L(15, QStringLiteral("Net Amount")) + " " + pharma::R(20, QStringLiteral("465.40"))));
        if (rowDeleted) {
            EXPECT_EQ(Page(QStringLiteral("TaxInv.txt")), withRow);
        }
        withRow = Page(QStringLiteral("TaxInv.txt"));
    }
}

// Code "14", margins 0, 40 lines of VAT 5 % with the tax in the lines and 10.00 of free goods:
// 144 lines; items 1-32 on page 1 under a footer without net; items 33-40, the summary with
// "VAT 5%", 20 empty lines and the footer with 40 products and the posted net on page 2.
TEST_F(PharmaTaxInv, CodeFourteenOfFortyTaxedLinesSummarisesVatFiveOnItsLastPage)
{
    SetCode(93, QStringLiteral("14"));
    std::vector<Line> items;
    for (int k = 1; k <= 40; ++k) {
        Line l = Cotton(1);
        l.rate = 20;
        l.exRate = 5;
        l.exPUnit = 1;
        items.push_back(l);
    }
    Bill b;
    b.docId = 93;
    b.party = kParty;
    b.posted = 840.00;
    const std::int32_t sp = WriteBill(b, items);
    year().Execute(QStringLiteral("update SP set TOTVal = 10 where SPId = ?"), {sp});
    ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
    const QStringList lines = PageLines(QStringLiteral("TaxInvNew.txt"));
    ASSERT_EQ(lines.size(), 144);
    EXPECT_TRUE(lines[44].startsWith(pharma::SI + pharma::L(5, QStringLiteral("32")) + " "));
    EXPECT_EQ(lines[52], pharma::SI + QString(100, QLatin1Char('-')));
    EXPECT_TRUE(lines[85].startsWith(pharma::SI + pharma::L(5, QStringLiteral("33")) + " "));
    EXPECT_TRUE(lines[92].startsWith(pharma::SI + pharma::L(5, QStringLiteral("40")) + " "));
    const QString in = pharma::SI + pharma::B(89);
    EXPECT_EQ(lines[94], in + pharma::L(15, QStringLiteral("Tax")) + " " + pharma::R(15, QStringLiteral("Basic")) + " " +
                             pharma::R(15, QStringLiteral("Tax Amt")));
    EXPECT_EQ(lines[96], in + pharma::L(15, QStringLiteral("VAT 5%")) + " " + pharma::R(15, QStringLiteral("800.00")) + " " +
                             pharma::R(15, QStringLiteral("40.00")));
    for (int i = 97; i < 117; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    EXPECT_TRUE(lines[120].startsWith(pharma::SI + pharma::L(20, QStringLiteral("Total No. of Product")) + " " +
                                      pharma::L(20, QStringLiteral("40.00"))))
        << lines[120].toStdString();
    EXPECT_TRUE(lines[120].endsWith(pharma::R(37, QStringLiteral("840.00"))));
    EXPECT_TRUE(lines[124].endsWith(pharma::L(15, QStringLiteral("Net Amount")) + " " + pharma::R(20, QStringLiteral("840.00"))));
    EXPECT_EQ(testsupport::FileBytes(Port()), Page(QStringLiteral("TaxInvNew.txt")));
}

// The page geometry by the type's margins: every page is 72 lines, opens with the top margin's
// [pharma::DC2] lines and ends with the bottom margin's; a body filled exactly still turns the page, so
// the last page holds only empty body lines above its footer.
TEST_F(PharmaTaxInv, EveryPageIsSeventyTwoLinesWhateverTheMargins)
{
    const struct {
        const char* code;
        const char* file;
        int top, bottom, items, pages;
        int lastPageItems;
    } cases[] = {
        {"13", "TaxInv.txt", 0, 0, 20, 1, 20},  {"14", "TaxInvNew.txt", 0, 0, 20, 1, 20},
        {"13", "TaxInv.txt", 2, 1, 24, 2, 0},   {"13", "TaxInv.txt", 0, 0, 27, 2, 0},
        {"14", "TaxInvNew.txt", 1, 1, 31, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3 %4 items").arg(c.code).arg(c.top).arg(c.bottom).arg(c.items).toStdString());
        SetCode(93, QString::fromLatin1(c.code));
        SetMargins(93, c.top, c.bottom);
        ASSERT_TRUE(pharma::PrintSavedBill(93, CottonBill(c.items, 1)));
        const QStringList lines = PageLines(QString::fromLatin1(c.file));
        ASSERT_EQ(lines.size(), 72 * c.pages);
        for (int p = 0; p < c.pages; ++p) {
            for (int i = 0; i < c.top; ++i)
                EXPECT_EQ(lines[72 * p + i], pharma::DC2);
            for (int i = 0; i < c.bottom; ++i)
                EXPECT_EQ(lines[72 * p + 71 - i], pharma::DC2);
            EXPECT_TRUE(lines[72 * p + c.top].contains(QStringLiteral("Alpha")));
        }
        const int lastBody = 72 * (c.pages - 1) + c.top + 13;
        EXPECT_EQ(lines[lastBody].isEmpty(), c.lastPageItems == 0) << lines[lastBody].toStdString();
    }
}

// Code "13": the last footer's account summary holds the party's balance at the bill's date
// (the bill's debit less the receipts up to that date), the balance before the bill and the
// latest receipt on or before the date; a receipt after the date counts for none of them.
TEST_F(PharmaTaxInv, CodeThirteenSummarisesThePartysAccountAtTheBillsDate)
{
    SetCode(93, QStringLiteral("13"));
    const std::int32_t sp = CottonBill(3, 6.00);
    year().Execute(QStringLiteral("update File1 set ActEffect = '1' where DocId = '93'"));
    const struct {
        int day;
        double amount;
    } receipts[] = {{1, 20}, {5, 50}, {20, 70}};
    for (const auto& r : receipts) {
        const auto f1 = Max(year(), QStringLiteral("File1"), QStringLiteral("File1Id")) + 1;
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocDate, ActId, ActEffect, DocAmt) "
                                      "values (?, '67', 1, 1, ?, 1, '1', ?)"),
                       {f1, QDate(2010, 4, r.day), r.amount});
        year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, ?, ?, '2', ?)"),
                       {Max(year(), QStringLiteral("File2"), QStringLiteral("File2Id")) + 1, f1, kParty, r.amount});
    }
    ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
    const QStringList lines = PageLines(QStringLiteral("TaxInv.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[40], pharma::SI + pharma::C(70, QStringLiteral("Account Summery")));
    EXPECT_EQ(lines[42], pharma::SI + pharma::L(20, QStringLiteral("Previous Balance: ")) + pharma::R(15, QStringLiteral("-70.00  ")) +
                             pharma::L(20, QStringLiteral("Last Payment Amt: ")) + pharma::R(15, QStringLiteral("50.00")));
    EXPECT_EQ(lines[43], pharma::SI + pharma::L(20, QStringLiteral("Total Balance: ")) + pharma::R(15, QStringLiteral("-64.00  ")) +
                             pharma::L(20, QStringLiteral("Last Payment Date: ")) + pharma::R(15, QStringLiteral("05-Apr-2010")));
}

// The footer names who saved the bill: the built-in user as "Super User", another by its
// UserMst name, one no longer there by nothing.
TEST_F(PharmaTaxInv, TheFooterNamesTheUserWhoSavedTheBill)
{
    App::state().cnSecurity.Execute(QStringLiteral("insert into UserMst (UserId, NewId, UserName) values (3, 1, 'Meera')"));
    SetCode(93, QStringLiteral("14"));
    const std::int32_t sp = CottonBill(1, 1.00);
    const struct {
        db::Value userId;
        const char* preparer;
    } cases[] = {{db::Value(-1), "Super User"}, {db::Value(), "Super User"}, {db::Value(3), "Meera"}, {db::Value(9), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preparer);
        year().Execute(QStringLiteral("update SP set UserId = ? where SPId = ?"), {c.userId, sp});
        ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
        const QStringList lines = PageLines(QStringLiteral("TaxInvNew.txt"));
        ASSERT_EQ(lines.size(), 72);
        EXPECT_EQ(lines[69], pharma::SI + pharma::B(100) + pharma::L(20, QStringLiteral("Checked by: ")) + " " +
                                 pharma::L(20, QStringLiteral("Prep by: ") + QString::fromLatin1(c.preparer)));
    }
}

// The tax summary's class of a line by its tax type and rate: the 5 % class exists in code 14
// only (code 13 counts such a line under "Oth. Tax"); a line without tax starts no summary.
TEST_F(PharmaTaxInv, TheTaxSummaryClassesALineByItsTypeAndRate)
{
    const struct {
        const char* code;
        const char* file;
        const char* taxType;
        double exRate, exPUnit;
        const char* summary;   // "": no summary
        int indent;
    } cases[] = {
        {"13", "TaxInv.txt", "1", 5, 1, "Oth. Tax", 90},     {"14", "TaxInvNew.txt", "1", 5, 1, "VAT 5%", 89},
        {"14", "TaxInvNew.txt", "1", 4, 1, "VAT 4%", 89},    {"13", "TaxInv.txt", "2", 3, 1, "CST", 90},
        {"14", "TaxInvNew.txt", "9", 10, 1, "S.Tax", 89},    {"13", "TaxInv.txt", "1", 6, 0, "", 90},
        {"14", "TaxInvNew.txt", "0", 0, 0, "", 89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.code, c.taxType).arg(c.exRate).toStdString());
        Line l = Cotton(1);
        l.rate = 20;
        l.prdExt5 = QString::fromLatin1(c.taxType);
        l.exRate = c.exRate;
        l.exPUnit = c.exPUnit;
        Bill b;
        b.docId = 93;
        b.no = nextNo_++;
        b.posted = 20 + c.exPUnit;
        SetCode(93, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(93, WriteBill(b, {l})));
        const QStringList lines = PageLines(QString::fromLatin1(c.file));
        ASSERT_EQ(lines.size(), 72);
        if (QLatin1String(c.summary).isEmpty()) {
            EXPECT_TRUE(lines[14].isEmpty()) << lines[14].toStdString();
            continue;
        }
        EXPECT_EQ(lines[17], pharma::SI + pharma::B(c.indent) + pharma::L(15, QString::fromLatin1(c.summary)) + " " +
                                 pharma::R(15, QStringLiteral("20.00")) + " " + pharma::R(15, QStringLiteral("1.00")));
        EXPECT_TRUE(lines[18].isEmpty());
    }
}

// A copy to the printer that fails is reported (the page stays in the print folder whole).
TEST_F(PharmaTaxInv, AFailedCopyToThePrinterIsReported)
{
    QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Printing/LPT1"), QString());
    ini.sync();
    SetCode(93, QStringLiteral("13"));
    const std::int32_t sp = CottonBill(2, 3.00);
    boxes.Expect(QStringLiteral("Invalid Printer Name."));
    EXPECT_FALSE(pharma::PrintSavedBill(93, sp));
    EXPECT_EQ(boxes.PendingAnswers(), 0);
    EXPECT_EQ(PageLines(QStringLiteral("TaxInv.txt")).size(), 72);
}

// A bill without lines prints nothing, as a deleted one.
TEST_F(PharmaTaxInv, ABillWithoutLinesIsReportedAndNotPrinted)
{
    SetCode(93, QStringLiteral("13"));
    const std::int32_t sp = CottonBill(0, 0);
    boxes.Expect(QStringLiteral("Bill is deleted by somebody."));
    EXPECT_FALSE(pharma::PrintSavedBill(93, sp));
    EXPECT_FALSE(QFile::exists(PageFile(QStringLiteral("TaxInv.txt"))));
    EXPECT_FALSE(QFile::exists(Port()));
}

// Code "14", one page: the party is SP.CNTId's (its third address line before its city), the
// lines come in line-number order with the invoice's amounts, the summary by tax class, the
// narration on one line; equal to the golden page.
TEST_F(PharmaTaxInv, CodeFourteenPageEqualsItsGoldenPage)
{
    lib::AppState& s = App::state();
    s.strCompState = QStringLiteral("Maharashtra");
    s.strCompEccNo = QStringLiteral("FDA-5150");
    s.strCompROAdd1 = QStringLiteral("Regd. Office: 3 Hill Road");
    s.strCompROAdd2 = QStringLiteral("Pune 411004");
    master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity, MPin) values "
                                    "(?, 'Shop 4', 'Station Road', 'Near Bus Stand', 'Satara', '415001')"),
                     {kParty});
    const char* parts[] = {"PARACETAMOL 500", "10X10", "", "ZENLAB PHARMA"};
    for (int i = 1; i <= 4; ++i) {
        master().Execute(QStringLiteral("insert into PrdMst%1 (PrdId%1, NewId, PrdName%1) values (?, 1, ?)").arg(i),
                         {20 + i, QString::fromLatin1(parts[i - 1])});
        master().Execute(QStringLiteral("update PrdMst set PrdId%1 = ? where PrdId = 1").arg(i), {20 + i});
    }
    Line vat12 = Paracetamol();
    vat12.exRate = 12.5;
    vat12.exPUnit = 15;
    Line cst = Cotton(2);
    cst.prdExt5 = QStringLiteral("2");
    cst.exRate = 2;
    cst.exPUnit = 0.04;
    Line free = Cotton(3);
    free.qty1 = 1;
    Bill b;
    b.docId = 93;
    b.party = 1;
    b.discVal = 10;
    b.addOthVal = 5;
    b.roundUp = -0.29;
    b.posted = 261.00;
    const std::int32_t sp = WriteBill(b, {Paracetamol(), vat12, cst, free});
    year().Execute(QStringLiteral("update SP set CNTId = ?, DueDays = 15, DispThrough = 'Road', LRNo = 'LR-9', "
                                  "LRDate = ?, PONo = 'PO-3', PODate = ?, TermsDelevary = 'Door delivery', "
                                  "DocRmk = ?, Destination = '2 boxes' where SPId = ?"),
                   {kParty, QDate(2010, 4, 11), QDate(2010, 4, 2), QStringLiteral("Urgent\r\nfragile"), sp});
    SetCode(93, QStringLiteral("14"));
    ASSERT_TRUE(pharma::PrintSavedBill(93, sp));
    const QByteArray page = Page(QStringLiteral("TaxInvNew.txt"));
    EXPECT_EQ(page, GoldenFile("TaxInvNew.txt")) << page.toStdString();
    const QStringList lines = PageLines(QStringLiteral("TaxInvNew.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[6].startsWith(pharma::SI + pharma::L(70, QStringLiteral("M/s D'Souza Traders"))));
    EXPECT_TRUE(lines[9].startsWith(pharma::SI + pharma::L(70, QStringLiteral("Near Bus Stand Satara - 415001"))));
    EXPECT_TRUE(lines[52].endsWith(pharma::R(20, QStringLiteral("261.00"))));
}

// A bill of a past year, saved while the machine's date lies after the year, prints its own
// dates: the invoice date, the due date (its date plus its due days) and the L.R. date.
TEST_F(PharmaTaxInv, ABillOfAPastYearPrintsItsOwnDates)
{
    sys::SetToday(testsupport::kMachineDay);
    SetCode(93, QStringLiteral("14"));
    entries::SalesBill bill = SalesDb::Bill({SalesDb::Cotton(2, 100)});
    bill.header.docDate = QDate(2010, 6, 22);
    bill.header.dueDate = QDate(2010, 7, 22);
    const lib::Result<entries::BillCheck> check =
        entries::BillValid(bill, {}, [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(check);
    const lib::Result<entries::SalesBillKeys> saved = entries::SaveBill(bill, {}, salesfx::Wholesale(), check.value());
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    ASSERT_TRUE(pharma::PrintSavedBill(93, saved->spId));
    const QStringList lines = PageLines(QStringLiteral("TaxInvNew.txt"));
    const auto line = [&](const QString& label) {
        for (const QString& l : lines)
            if (l.contains(label))
                return l;
        return QString();
    };
    const auto dated = [](const QString& label, const QString& day) { return pharma::L(11, label) + " : " + pharma::L(24, day); };
    EXPECT_TRUE(line(QStringLiteral("Inv. No.")).endsWith(dated(QStringLiteral("Date"), QStringLiteral("22-06-2010"))));
    EXPECT_TRUE(line(QStringLiteral("Transport")).endsWith(dated(QStringLiteral("Due Date"), QStringLiteral("22-07-2010"))));
    EXPECT_TRUE(line(QStringLiteral("L.R No.")).endsWith(dated(QStringLiteral("Date"), QStringLiteral("22-06-2010"))))
        << line(QStringLiteral("L.R No.")).toStdString();
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("15-12-2026")));
}

} // namespace
