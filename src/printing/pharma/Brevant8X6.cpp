// The Brevant pharma bill (code "4", page file Brevant.txt): a tax invoice in 132 condensed
// columns with the payment term beside the bill number, the party's tax and licence numbers,
// manufacturer and tax-rate columns, and a 12-line footer that closes with the VAT declaration.

#include "printing/pharma/Brevant8X6.h"

#include "lib/AppState.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// The first entry is the item's own line, 132 columns wide without the SI code; later entries
// carry only the rest of a name longer than 40 characters.
QStringList BrevantItemLines(const BillLine& l)
{
    const QString name = PartsName(l, true);
    QStringList lines{SI + " " + R(5, QString::number(l.srNo) + " ") + " " + L(6, Maker(l, 6)) + " " + L(40, name.left(40)) +
                      " " + L(5, l.unitSName.left(5)) + " " + L(12, l.batch.left(10)) + " " +
                      L(8, ExpiryAs(l.expiry, QStringLiteral("MM/yyyy"))) + R(9, N(l.mrpRate)) + " " + R(6, N(l.qty)) + " " +
                      R(6, N(l.qty1)) + " " + R(8, N(l.rate)) + " " + R(6, QString::number(l.exRate) + "%") + " " +
                      R(10, N(l.amount))};
    // The name starts at column 14 of the item line. Its further lines are indented by 16 and 38
    // wide, so they end at column 54 like the name column. They carry no SI of their own and count
    // on the pitch already being condensed.
    const QString rest = name.mid(40);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 38))
            lines << B(16) + L(38, piece);
    return lines;
}

// Open loads and checks the bill, then PrintInvoice takes over and calls back for heading, item
// lines, page end, carried totals and footer. The callbacks capture this object, so they may run
// only while it exists.
class Brevant8X6 {
public:
    explicit Brevant8X6(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("Brevant.txt"), {93, 210}))
            return false;
        b_.pager().bottomMarginLine = DC2;
        return b_.PrintInvoice({23, [this] { InvHead(); }, BrevantItemLines, [this] { PageEnd(); },
                                [this] { return Carried(" B/F "); }, [this] { InvFoot(); }});
    }

private:
    // Reads the running totals at the moment of the call, so the same method serves the foot of
    // one page and the top of the next.
    QString Carried(const char* label) const
    {
        const RunningTotals& t = b_.Totals();
        return Carried134(label, t.qty, t.free, t.amount);
    }

    void InvHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& p = b_.Party();
        const QString memoType = p.cash ? QStringLiteral("CASH") : QStringLiteral("CREDIT");
        b_.Out(Rule('-', 80));
        b_.Out(SO + SI + " " + s.strCompName);
        // The widths add up to the 80 columns of normal pitch (1 + 32 + 2 + 17 + 1 + 15 + 1 + 11);
        // "TERM:CREDIT" fills its 11 exactly. DC2 ends the condensed print begun by the company
        // name.
        b_.Out(DC2 + " " + L(32, s.strCompAdd1.left(32)) + B(2) + L(17, "Inv. No:" + b_.DocNoText()) + " " +
               L(15, "Date:" + D(b_.Sp("DocDate"))) + " " + L(11, "TERM:" + memoType));
        b_.Out(" " + L(32, s.strCompAdd2) + B(2) + L(45, "Name: " + p.name));
        for (const QString& line : CompanyBesideParty(b_))
            b_.Out(line);
        b_.Out(DC2 + Rule('-', 80));
        // Same column widths as BrevantItemLines; change both together or the headings no longer
        // stand over their values.
        b_.Out(SI + " " + L(5, QStringLiteral("Sr No")) + " " + L(6, QStringLiteral("MFR BY")) + " " +
               L(40, QStringLiteral("Medicine Name")) + " " + L(5, QStringLiteral("Unit")) + " " + L(12, QStringLiteral("Batch No")) +
               " " + L(8, QStringLiteral("Exp.Date")) + " " + R(8, QStringLiteral("MRP Rate")) + " " + R(6, QStringLiteral("Qty")) +
               " " + R(6, QStringLiteral("Fr Qty")) + " " + R(8, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("Tax Rt")) + " " +
               R(10, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 80));
    }

    // Two rules, the carried line, 8 blank lines and the page number make 12 lines, the same
    // height as the invoice footer that closes the last page.
    void PageEnd()
    {
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(Carried(" C/F "));
        b_.Out(DC2 + Rule('-', 80));
        for (int i = 0; i < 8; ++i)
            b_.Out();
        b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
    }

    void InvFoot()
    {
        const RunningTotals& t = b_.Totals();
        const QString label = TaxLabel(b_.SpText("STaxType")).trimmed() + " ";
        b_.Out(DC2 + Rule('-', 80));
        // Starts in normal pitch for discount and tax, then changes to condensed within the line
        // for the totals; the next line's DC2 changes back.
        b_.Out(DC2 + " " + L(10, QStringLiteral("Discount")) + ": " + R(10, N(b_.SpNum("DiscVal"))) + B(2) + L(10, label) + ": " +
               R(10, N(b_.SpNum("STaxVal"))) + " " + SI + R(8, QStringLiteral("  Total:  ")) + R(6, N(t.qty)) +
               " " + R(6, N(t.free)) + B(17) + R(10, N(t.amount)));
        b_.Out(DC2 + " " + L(12, QStringLiteral("Add Other: ")) + R(10, N(b_.SpNum("AddOthVal"))) + B(2) +
               L(12, QStringLiteral("Less Other: ")) + R(10, N(b_.SpNum("LessOthVal"))) + B(2) + L(12, QStringLiteral("Net Amount: ")) +
               R(10, N(b_.Net())));
        // The free goods and the round-off the net holds, when it holds any, in place of the rule.
        const double free = b_.SpNum("TOTVal"), roundOff = b_.SpNum("RoundUp");
        // Either branch writes exactly one line, so the footer keeps its height whether or not
        // there are free goods or a round-off.
        if (free != 0 || roundOff != 0)
            b_.Out(DC2 + " " + L(12, QStringLiteral("Free Goods: ")) + R(10, N(free)) + B(2) +
                   L(12, QStringLiteral("Round Off: ")) + R(10, N(roundOff)));
        else
            b_.Out(DC2 + Rule('-', 80));
        for (const QStringList& block : {WordsAndCourt(b_), Declaration132()})
            for (const QString& line : block)
                b_.Out(line);
    }

    PharmaBill b_;
};

} // namespace

bool PrintBrevant8X6(const BillToPrint& bill)
{
    return Brevant8X6(bill).Print();
}

} // namespace printing::pharma
