// The TravikMed general (page file TravikMedGen.txt) and Pumbleth (PumblethMedical.txt) retail
// tax invoices: "TAX INVOICE (CASH MEMO)" or "(CREDIT MEMO)" beside the company name, the
// party's address, tax and licence numbers, the challan-grouped item lines with their
// tax-by-rate table, and one 12-line footer: line discounts and taxes, totals, net, the net in
// words with the party's balance, the jurisdiction and the VAT declaration.

#include "printing/pharma/RetailTaxBills.h"

#include "lib/AppState.h"
#include "printing/pharma/ChallanLines.h"
#include "printing/pharma/PhBill8X6.h"

namespace printing::pharma {

namespace {

QString MemoTitle(const PharmaBill& b)
{
    return QStringLiteral("TAX INVOICE (") + (b.Party().cash ? QStringLiteral("CASH") : QStringLiteral("CREDIT")) +
           QStringLiteral(" MEMO)");
}

// The footer both layouts print; without `balance` the words' line ends after the words.
void MemoFoot(PharmaBill& b, const GroupedTotals& t, bool balance)
{
    // Eight lines are written here, then the declaration's. The callers give Print 12 as the
    // footer's length, so a line added or taken out must change that number too.
    const lib::AppState& s = App::state();
    const QString label = TaxLabel(b.SpText("STaxType")).trimmed() + " ";
    // One width for each line of the words: 45 beside the balance, then 76 on a line of their own.
    // The second line is written even when the words are short, which keeps the footer's length
    // fixed.
    const QStringList words = WordLines(b.NetWords(), {45, 76});
    b.Out(DC2 + Rule('-', 80));
    // The tax figure is the item lines' tax plus the bill's own TOTVal and STaxVal: 40, 5 and 3
    // print as 48.
    b.Out(DC2 + " " + L(10, QStringLiteral("Discount")) + ": " + R(10, N(t.disc)) + B(2) + L(4, label) + SI +
          QStringLiteral("             :") + DC2 + R(10, N(t.tax + b.SpNum("TOTVal") + b.SpNum("STaxVal"))) + " " + SI +
          R(8, QStringLiteral("  Total:  ")) + R(6, N(t.qty)) + " " + R(6, N(t.free)) + B(17) + R(10, N(t.gross)));
    // The bill's own discount goes into Less Other: a DiscVal of 20 and a LessOthVal of 5 show as
    // 25.
    b.Out(DC2 + " " + L(12, QStringLiteral("Add Other : ")) + R(10, N(b.SpNum("AddOthVal"))) + B(2) +
          L(12, QStringLiteral("Less Other: ")) + R(10, N(b.SpNum("DiscVal") + b.SpNum("LessOthVal"))) + B(2) +
          L(12, QStringLiteral("Net Amount: ")) + R(10, N(b.Net())));
    b.Out(DC2 + Rule('-', 80));
    b.Out("  Amount: " + L(45, words[0]) + (balance ? " Total bal: " + LedgerBalance(b) : QString()));
    b.Out(B(2) + LeftFill(76, words[1]));
    // DC2 ends the condensed print before the company name, so the rule below, which has no
    // control code of its own, comes out at normal width.
    b.Out(B(2) + SI + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + B(2) + DC2 + R(50, s.strCompName + B(2)));
    b.Out(Rule('-', 80));
    for (const QString& line : Declaration132())
        b.Out(line);
}

QStringList TravikMedHead(const PharmaBill& b)
{
    const lib::AppState& s = App::state();
    const BillParty p = HeadingParty(b);
    QStringList h;
    h << SO + SI + " " + s.strCompName + B(6) + MemoTitle(b);
    h << DC2 + " " + L(32, s.strCompAdd1.left(32)) + B(2) + L(20, "Inv. No:" + b.DocNoText()) + " " +
             L(20, "Date:" + D(b.Sp("DocDate")));
    h << " " + L(32, s.strCompAdd2) + B(2) + L(45, "Name: " + p.name);
    const QString city = " " + L(32, s.strCompCity + " - " + s.strCompPin);
    const QString phone = " " + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2);
    if (p.hasDet) {
        // The cut at 45 keeps a long address inside the 80 columns: 1 + 32 + 2 + 45.
        h << city + B(2) + L(45, (p.add1 + ", " + p.add2).left(45));
        h << phone + B(2) + L(45, (p.add3 + ", " + p.city + "-" + p.pin).left(45));
        // Set condensed because its 136 characters (1 + 58 + 1 + 75 + 1) do not fit 80 columns.
        h << " " + SI + L(58, s.strCompCSTNo + " " + s.strCompSSTNo) + " " +
                 L(75, "BST No: " + p.bstNo + "  CST No: " + p.cstNo + "  DueDate: " +
                           BillDueDate(b).toString(QStringLiteral("dd-MM-yyyy"))) +
                 " ";
    } else {
        // This branch adds three lines like the one above, so the heading has ten lines with or
        // without party details.
        h << city << phone;
        h << " " + SI + L(58, s.strCompSSTNo + " " + s.strCompCSTNo);
    }
    // The 30 blanks stand in for the party's licence number, so DEL/TRP. keeps its column without
    // party details.
    h << DC2 + " " + SI + L(58, "DL No.: " + s.strCompExRegNo) + " " + (p.hasDet ? L(30, "DL No.: " + p.exRegNo) : B(30)) +
             L(30, "DEL/TRP.: " + b.SpText("DispThrough"));
    h << DC2 + Rule('-', 80) << GroupedColumns() << DC2 + Rule('-', 80);
    return h;
}

QStringList PumblethHead(const PharmaBill& b)
{
    const lib::AppState& s = App::state();
    const BillParty p = HeadingParty(b);
    QStringList h;
    h << SO + SI + " " + s.strCompName + B(25) + MemoTitle(b);
    // Unlike the TravikMed heading, the document's number and dates take a middle column of 18 and
    // the party runs down a right-hand one of 22: 1 + 32 + 2 + 18 + 1 + 22 is 76 columns.
    h << DC2 + " " + L(32, s.strCompAdd1) + B(2) + L(18, "Inv. No:" + b.DocNoText()) + " " + L(22, "To:" + p.name);
    const QString city = " " + L(32, s.strCompCity + " - " + s.strCompPin);
    const QString phone = " " + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2);
    if (p.hasDet) {
        h << " " + L(32, s.strCompAdd2) + B(2) + L(18, "Date:" + D(b.Sp("DocDate"))) + " " + L(22, p.add1 + ", " + p.add2);
        h << city + B(2) + L(18, "DueDate:" + BillDueDate(b).toString(QStringLiteral("dd-MM-yyyy"))) + " " +
                 L(22, p.add3 + ", " + p.city + "-" + p.pin);
        h << phone + B(22) + SI + L(22, "BST No: " + p.bstNo + "  CST No: " + p.cstNo);
        h << " " + SI + L(64, s.strCompCSTNo + " " + s.strCompSSTNo) + " " + B(28) + L(44, "DL No.: " + p.exRegNo);
        h << " " + SI + L(64, "DL No.: " + s.strCompExRegNo) + " " + B(28) + L(44, "DEL/TRP.: " + b.SpText("DispThrough"));
    } else {
        h << city << phone;
        h << " " + SI + L(58, s.strCompSSTNo + " " + s.strCompCSTNo);
        h << DC2 + " " + SI + L(58, "DL No.: " + s.strCompExRegNo) + " " + B(30) + L(30, "DEL/TRP.: " + b.SpText("DispThrough"));
    }
    h << DC2 + Rule('-', 80) << GroupedColumns() << DC2 + Rule('-', 80);
    return h;
}

} // namespace

bool PrintTravikMedGen(const BillToPrint& bill, int code)
{
    PharmaBill b(bill);
    if (!b.Open(QStringLiteral("TravikMedGen.txt"), {93, 210}))
        return false;
    GroupedInvoice inv(b, RateTable::ZeroFourFiveTwelveOther);
    // The footer is passed as a function so that Totals() is read when Print runs it, not at the
    // call. Only code 16 drops the balance.
    return inv.Print(TravikMedHead(b), 12, [&] { MemoFoot(b, inv.Totals(), code != 16); });
}

bool PrintPumbleth(const BillToPrint& bill)
{
    PharmaBill b(bill);
    if (!b.Open(QStringLiteral("PumblethMedical.txt"), {93, 210}))
        return false;
    // The rate table differs from TravikMed's; the footer is the same one, with the balance always
    // on.
    GroupedInvoice inv(b, RateTable::ZeroFourTwelveOther);
    return inv.Print(PumblethHead(b), 12, [&] { MemoFoot(b, inv.Totals(), true); });
}

} // namespace printing::pharma
