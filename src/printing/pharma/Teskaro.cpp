// The Teskaro retail tax invoice (code "18", page file Teskaro.txt): "TAX INVOICE (CASH)" or
// "(CREDIT)" at the right of the company name, a short party block with two-digit-year dates,
// the challan-grouped item lines, and a footer of 12 lines: the gross, the 5 % and 12.5 % tax
// rows beside discount, tax, other additions and deductions, round-off and net, the net in
// words, the party's ledger balance, and the VAT declaration.

#include "printing/pharma/RetailTaxBills.h"

#include "lib/AppState.h"
#include "printing/pharma/ChallanLines.h"
#include "printing/pharma/PhBill8X6.h"

namespace printing::pharma {

namespace {

// The declaration ends with the maker's credit.
const char* const kCredit = " (Printed by Tarvelo Pharma Retail)";

class Teskaro {
public:
    explicit Teskaro(const BillToPrint& bill) : b_(bill), inv_(b_, RateTable::None) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("Teskaro.txt"), {93, 210}))
            return false;
        return inv_.Print(Head(), 12, [this] { Foot(); });
    }

private:
    QStringList Head() const
    {
        const lib::AppState& s = App::state();
        const BillParty p = HeadingParty(b_);
        const QString title = b_.Party().cash ? QStringLiteral("TAX INVOICE (CASH)") : QStringLiteral("TAX INVOICE (CREDIT)");
        const auto t = int(title.size());
        QStringList h;
        h << " " + SO + SI + L(64 - t, s.strCompName) + " " + R(t, title);
        h << DC2 + " " + L(32, s.strCompAdd1) + B(2) + L(25, "To:" + p.name) + " " + L(15, "Inv. No:" + b_.DocNoText());
        const QString city = " " + L(32, s.strCompCity + " - " + s.strCompPin);
        const QString phone = " " + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2);
        if (p.hasDet) {
            h << city + B(2) + L(25, p.add1 + ", " + p.add2) + " " +
                     L(15, "Date:" + b_.Sp("DocDate").toDate().toString(QStringLiteral("dd/MM/yy")));
            h << phone + B(2) + L(25, p.city + "-" + p.pin) + " " +
                     L(15, "DueDt:" + BillDueDate(b_).toString(QStringLiteral("dd/MM/yy")));
            h << " " + SI + L(57, s.strCompCSTNo + " " + s.strCompSSTNo) + " " +
                     L(44, "BST No: " + p.bstNo + "  CST No: " + p.cstNo) + " " + L(26, "DEL/TRP.: " + b_.SpText("DispThrough"));
            h << B(2) + SI + L(57, "DL No.: " + s.strCompExRegNo) + " " + L(44, "DL No.: " + p.exRegNo);
        } else {
            h << city << phone;
            h << " " + SI + L(58, s.strCompSSTNo + " " + s.strCompCSTNo);
            h << DC2 + " " + SI + L(58, "DL No.: " + s.strCompExRegNo) + " " + B(30) + L(30, "DEL/TRP.: " + b_.SpText("DispThrough"));
        }
        h << DC2 + Rule('-', 80) << GroupedColumns() << DC2 + Rule('-', 80);
        return h;
    }

    // The left part of a tax row: the rate's taxable value and tax, or 35 blanks.
    static QString TaxRow(const char* label, const RateSum& sum)
    {
        if (!sum.HasValue())
            return B(35);
        return B(2) + SI + R(4, QString::fromLatin1(label)) + " " + R(10, N(sum.base)) + " " + R(8, N(sum.tax)) + DC2 + B(19);
    }

    // The rows of the tax table, discount, tax, add and less other, round-off and net are
    // written on every bill, so every footer has 12 lines and the net always shows.
    void Foot()
    {
        const lib::AppState& s = App::state();
        const GroupedTotals& t = inv_.Totals();
        const RateSums& r = inv_.Sums();
        const QString words = b_.NetWords();
        const QString decl = DeclarationText() + QString::fromLatin1(kCredit);
        b_.Out(DC2 + Rule('-', 55) + B(3) + L(10, QStringLiteral("GR.AMT : ")) + R(10, N(t.gross)));
        b_.Out(B(2) + SI + R(4, QStringLiteral("Tax")) + " " + R(10, QStringLiteral("Bas Value")) + " " + R(8, QStringLiteral("Tax Amt")) +
               DC2 + B(19) + L(10, QStringLiteral("Discount : ")) + R(10, N(t.disc)) + B(3) + L(10, QStringLiteral("Add Oth : ")) +
               R(10, N(b_.SpNum("AddOthVal"))));
        b_.Out(TaxRow("5%", r.five) + L(10, QStringLiteral("TAX : ")) + R(10, N(t.tax)) + B(3) + L(10, QStringLiteral("Less Oth : ")) +
               R(10, N(b_.SpNum("DiscVal") + b_.SpNum("LessOthVal"))));
        b_.Out(TaxRow("12.5", r.twelveHalf) + L(10, QStringLiteral("Round Up : ")) + R(10, N(b_.SpNum("RoundUp"))) + B(3) +
               L(10, QStringLiteral("Net Amt : ")) + R(10, N(b_.Net())));
        const QStringList lines = WordLines(words, {45, 53});
        b_.Out(B(2) + L(53, "Amount: " + lines[0]));
        b_.Out(B(2) + LeftFill(53, lines[1]));
        b_.Out(B(2) + L(25, "Ledger Bal: " + LedgerBalance(b_)) + " " + R(50, s.strCompName));
        b_.Out(Rule('-', 80));
        b_.Out(SI + B(2) + L(132, decl.left(129)));
        b_.Out(SI + B(2) + L(132, decl.mid(129, 132)));
        b_.Out(SI + B(2) + L(132, decl.mid(261, 131)));
        b_.Out(SI + B(2) + L(132, decl.mid(392, 130)));
    }

    PharmaBill b_;
    GroupedInvoice inv_;
};

} // namespace

bool PrintTeskaro(const BillToPrint& bill)
{
    return Teskaro(bill).Print();
}

} // namespace printing::pharma
