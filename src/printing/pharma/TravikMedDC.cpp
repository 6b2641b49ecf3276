// The TravikMed two-part bill (codes "9" and "11", page file TravikMedDC.txt): no margins, no
// page turns, no filler lines. Each item line carries a short record copy on the left and the
// customer's full copy on the right; the challan's heading and footer do the same.

#include "printing/pharma/Vornakel.h"

#include "lib/AppState.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// The rule of the two-part form, in normal print.
QString TwoPartRule()
{
    // 24 dashes for the record copy, 3 blanks and 50 dashes for the customer's copy, 77 normal
    // columns in all.
    return DC2 + Rule('-', 24) + B(3) + Rule('-', 50);
}

// One item on one line, then the rest of its name from the 16th character in pieces of 15,
// each written in both copies. A line of no quantity (free goods only) has no net rate.
QStringList TwoPartLines(const BillLine& l)
{
    const QString name = PartsName(l, false, true);
    const QString batch = l.batch.left(8);
    // The amount is spread over the charged quantity and the free quantity plays no part: 10
    // charged, 2 free and an amount of 90 give 9. The test for zero also keeps the division from
    // running on such a line.
    const QString netRate = l.qty == 0 ? QString() : N(l.amount / l.qty);
    // The record copy fills 42 condensed columns, the bar with its blanks 5 and the customer's
    // copy 80, together 127. DcHead repeats these widths for its column titles, so a width changed
    // here has to change there too.
    QStringList lines{SI + B(2) + L(15, name) + " " + L(8, batch) + " " + R(4, StoredNumber(l.qty)) + " " + R(3, StoredNumber(l.qty1)) + " " +
                      R(6, StoredNumber(l.mrpRate)) + B(2) + "|" + B(2) + L(3, QString::number(l.srNo)) + " " + L(4, Maker(l, 4)) +
                      " " + L(15, name) + " " + L(5, l.unitSName.left(5)) + " " + L(8, batch) + " " +
                      L(5, ExpiryAs(l.expiry, QStringLiteral("MM/yy"))) + " " + R(4, StoredNumber(l.qty)) + " " + R(3, StoredNumber(l.qty1)) +
                      " " + R(6, N(l.mrpRate)) + " " + R(6, netRate) + " " + R(6, N(l.amount)) + " " + R(4, StoredNumber(l.exRate))};
    // Both copies show the same first 15 characters, so one remainder serves both. A name of 40
    // leaves 25 characters to wrap, and one of 15 or fewer adds no line.
    const QString rest = name.mid(15);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 15))
            lines << SI + B(2) + L(15, piece) + B(39) + L(15, piece);
    return lines;
}

// The invoice footer's tax label by SP.STaxType.
QString TwoPartTaxLabel(const QString& sTaxType)
{
    // Trimmed so that a padded code still matches. Whatever is not 2, 3 or 4, an empty code
    // included, falls through to VAT.
    const QString t = sTaxType.trimmed();
    if (t == QLatin1String("2"))
        return QStringLiteral("LST ");
    if (t == QLatin1String("3"))
        return QStringLiteral("CST ");
    if (t == QLatin1String("4"))
        return QStringLiteral("RST ");
    return QStringLiteral("VAT ");
}

// Prints two kinds of document through the same item lines. The document type picks the heading
// and footer pair, while fmtCode_ matters just inside the challan's pair.
class TravikMedDC {
public:
    TravikMedDC(const BillToPrint& bill, int fmtCode) : b_(bill), fmtCode_(fmtCode) {}

    bool Print()
    {
        // No margins are read: the layout writes none.
        if (!b_.Open(QStringLiteral("TravikMedDC.txt"), {93, 210, 95}, kTextPageLines, false))
            return false;
        // The type is read once, so heading and footer cannot disagree about the form.
        const bool challan = b_.DocId() == 95;
        if (challan)
            DcHead();
        else
            InvHead();
        for (const BillLine& l : b_.Lines()) {
            // Summed while the items are written, because InvFoot prints these totals and so has
            // to run after the loop.
            totals_.Add(l);
            for (const QString& line : TwoPartLines(l))
                b_.Out(line);
        }
        if (challan)
            DcFoot();
        else
            InvFoot();
        return b_.Send();
    }

private:
    void InvHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& party = b_.Party();
        // The title is printed double width, so each character counts twice in the indent below.
        // The cash title has 24 characters and gets (78 - 48) / 2 = 15 blanks; the credit title
        // has 26 and gets 13.
        const QString title = QStringLiteral("TAX INVOICE  ") + (party.cash ? QStringLiteral("(CASH MEMO)") : QStringLiteral("(CREDIT MEMO)"));
        b_.Out(B((78 - 2 * int(title.size())) / 2) + SO + title);
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SO + SI + " " + s.strCompName);
        b_.Out(DC2 + " " + L(32, s.strCompAdd1) + B(2) + L(20, "Inv. No:" + b_.DocNoText()) + " " + L(20, "Date:" + D(b_.Sp("DocDate"))));
        b_.Out(" " + L(32, s.strCompAdd2) + B(2) + L(45, "Name: " + party.name));
        for (const QString& line : CompanyBesideParty(b_))
            b_.Out(line);
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SI + " " + L(5, QStringLiteral("Sr No")) + " " + L(6, QStringLiteral("Mfg")) + " " + L(40, QStringLiteral("Product")) + " " +
               L(5, QStringLiteral("Pack")) + " " + L(12, QStringLiteral("Batch No")) + " " + L(8, QStringLiteral("Exp.Date")) + " " +
               R(8, QStringLiteral("MRP")) + " " + R(6, QStringLiteral("Qty")) + " " + R(6, QStringLiteral("Free")) + " " +
               R(8, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("Tax Rt")) + " " + R(10, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 80));
    }

    // Draws on two sources: discount, tax, other charges and net come from the saved bill, whereas
    // quantity, free quantity and amount come from totals_.
    void InvFoot()
    {
        b_.Out(DC2 + Rule('-', 80));
        // The tax label heads the footer tax and the free goods value together.
        b_.Out(DC2 + " " + L(10, QStringLiteral("Discount")) + ": " + R(10, N(b_.SpNum("DiscVal"))) + B(2) +
               L(4, TwoPartTaxLabel(b_.SpText("STaxType"))) + SI + "(Free Good)" + DC2 + ": " +
               R(10, N(b_.SpNum("TOTVal") + b_.SpNum("STaxVal"))) + " " + SI + R(8, QStringLiteral("  Total:  ")) +
               R(6, N(totals_.qty)) + " " + R(6, N(totals_.free)) + B(17) + R(10, N(totals_.amount)));
        b_.Out(DC2 + " " + L(12, QStringLiteral("Add Other : ")) + R(10, N(b_.SpNum("AddOthVal"))) + B(2) +
               L(12, QStringLiteral("Less Other: ")) + R(10, N(b_.SpNum("LessOthVal"))) + B(2) + L(12, QStringLiteral("Net Amount: ")) +
               R(10, N(b_.Net())));
        // The round-off under "Less Other", in place of the rule.
        b_.Out(b_.RoundOffOr(DC2 + B(25), L(12, QStringLiteral("Round Off : ")), 10, DC2 + Rule('-', 80)));
        for (const QStringList& block : {WordsAndCourt(b_), Declaration132()})
            for (const QString& line : block)
                b_.Out(line);
    }

    // Writes each challan line as two halves. The condensed lines keep the 42 + 5 + 80 split of
    // TwoPartLines, so that the record copy ends, and the customer's copy starts, at the same
    // column from heading to footer.
    void DcHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& party = b_.Party();
        const QString no = b_.DocNoText();
        const QString date = D(b_.Sp("DocDate"));
        b_.Out(SI + B(10) + "Delivery Challan Record Copy" + B(30) + "Delivery Challan Customer Copy");
        b_.Out();
        if (fmtCode_ == 9) {
            // This line is in normal print, so it is measured differently: 2 + 25 columns, a gap
            // of 3, then at most 50 for the second name.
            b_.Out(DC2 + B(2) + L(25, s.strCompName) + B(3) + s.strCompName.left(50));
            b_.Out(SI + B(2) + L(40, s.strCompAdd1 + ", " + s.strCompCity) + B(5) +
                   L(80, s.strCompAdd1 + ", " + s.strCompCity + "-" + s.strCompPin + " Ph." + s.strCompPhone));
        }
        // The left half is 2 + 23 + 5 + 12 = 42 columns and the right half 60 + 2 + 7 + 11 = 80,
        // counting the labels with their blanks.
        b_.Out(SI + B(2) + L(23, "To: " + party.name) + " No: " + L(12, no) + B(5) + L(60, "To: " + party.name) + B(2) + "DC No: " +
               L(11, no));
        if (party.hasDet) {
            b_.Out(SI + B(2) + L(23, party.add1) + " Dt: " + L(12, date) + B(5) + L(60, party.add1) + B(2) + "DC Dt: " + L(11, date));
            b_.Out(SI + B(2) + L(40, party.add2 + ", " + party.city) + B(5) + L(80, party.add2 + ", " + party.city));
        } else {
            // Without party details the blanks replace the address: 25 is the 2 + 23 before the
            // first date, and 67 is the 5 + 60 + 2 between the dates. Both dates therefore keep
            // the place they have in the other branch.
            b_.Out(SI + B(25) + " Dt: " + L(12, date) + B(67) + "DC Dt: " + L(11, date));
        }
        b_.Out(TwoPartRule());
        // The titles use the widths and separators of TwoPartLines, bar included, so they stand
        // over their figures.
        b_.Out(SI + B(2) + L(15, QStringLiteral("Name of Product")) + " " + L(8, QStringLiteral("Batch No")) + " " +
               R(4, QStringLiteral("Qty")) + " " + R(3, QStringLiteral("Fr")) + " " + R(6, QStringLiteral("M.R.P")) + B(2) + "|" + B(2) +
               L(3, QStringLiteral("Sr.")) + " " + L(4, QStringLiteral("Mfg.")) + " " + L(15, QStringLiteral("Name of Product")) + " " +
               L(5, QStringLiteral("Pack.")) + " " + L(8, QStringLiteral("Batch No")) + " " + L(5, QStringLiteral("Exp.")) + " " +
               R(4, QStringLiteral("Qty.")) + " " + R(3, QStringLiteral("Fr.")) + " " + R(6, QStringLiteral("M.R.P")) + " " +
               R(6, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("Amount")) + " " + R(4, QStringLiteral("Tax%")));
        b_.Out(TwoPartRule());
    }

    // Closes both copies; the net is printed once, in the customer's half.
    void DcFoot()
    {
        const lib::AppState& s = App::state();
        const QString remark = "Remark: " + s.strCompSSTNo + ", " + s.strCompCSTNo;
        // The 35 columns start after column 87 under either code, so the net ends at column 122,
        // the right edge of the Amount column.
        const QString net = R(35, N(b_.Net()));
        b_.Out(TwoPartRule());
        if (fmtCode_ == 9) {
            // Cut to 25 characters because a long company name would otherwise widen the 40-column
            // block, which is used twice on the line, and push the net out of place.
            const QString signer = L(15, QStringLiteral("Received By")) + R(25, ("For " + s.strCompName).left(25));
            b_.Out(SI + B(2) + signer + B(5) + signer + net);
        } else {
            // 87 blanks equal the 2 + 40 + 5 + 40 columns that the signer line uses before the
            // net.
            b_.Out(SI + B(87) + net);
        }
        b_.Out(SI + B(2) + L(40, remark) + B(5) + L(80, remark));
        if (fmtCode_ == 9) {
            const QString court = "Subject to " + s.strCompCity + " Jurisdiction";
            b_.Out(SI + B(2) + L(40, court) + B(5) + L(80, court));
        }
        b_.Out();
    }

    PharmaBill b_;
    // Tested against 9 alone; any other code gives the shorter challan.
    int fmtCode_;
    // Starts empty and is filled by Print, so one object serves one run.
    RunningTotals totals_;
};

} // namespace

bool PrintTravikMedDC(const BillToPrint& bill, int fmtCode)
{
    return TravikMedDC(bill, fmtCode).Print();
}

} // namespace printing::pharma
