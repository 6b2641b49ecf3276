// The 8x6 pharma tax invoice (code "2", page file Bill8X6.txt): 36-line pages of a 13-line
// heading, the item lines in 133 condensed columns, and a 14-line footer with the VAT
// declaration, or, on a page followed by another, the carried-forward block and the page number.

#include "printing/pharma/PhBill8X6.h"

#include "lib/AppState.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// The pieces are joined with nothing between them, so the blank that ends each one but the last
// keeps the words apart. The footers cut the joined text at fixed positions, so a change in length
// moves the later cuts; six slices of 75 hold at most 450 characters.
const char* const kDeclaration[] = {
    "I /We hereby certify that my/our registration certificate under ",
    "the Maharashtra Value Added Tax Act 2005 is in force on the date ",
    "on which the sale of goods specified in this Tax Invoice made by me/us ",
    "and that the transaction of sale covered by this tax invoice has been ",
    "effected by me/us and it shall be accounted for in the turnover of sales ",
    "while filling of return and the due tax. If any, payable on the sale has ",
    "been paid or shall be paid.",
};

} // namespace

// The value is trimmed first, so " 3 " also gives the CST label, and an empty value falls through
// to VAT.
QString TaxLabel(const QString& sTaxType)
{
    const QString t = sTaxType.trimmed();
    if (t == QLatin1String("2"))
        return QStringLiteral("  LST ");
    if (t == QLatin1String("3"))
        return QStringLiteral("  CST ");
    if (t == QLatin1String("4"))
        return QStringLiteral("  RST ");
    return QStringLiteral("  VAT ");
}

QString DeclarationText()
{
    QString text;
    for (const char* piece : kDeclaration)
        text += QString::fromLatin1(piece);
    return text;
}

// Slice 1 starts at character 75 and slice 5 at 375, where only 68 characters are left. Past the
// end mid gives an empty string, so a higher slice prints blank.
QString DeclarationSlice(int slice)
{
    return DeclarationText().mid(slice * 75, 75);
}

// The widths must stay equal to those of ItemLines8X6 and CarriedLine, which both count 87 columns
// up to Qty.
QString ItemHeader8X6()
{
    return SI + QStringLiteral(" Sr  ") + L(40, QStringLiteral("Medicine Name")) + " " + L(5, QStringLiteral("Unit")) + " " +
           L(10, QStringLiteral("Batch No")) + " " + L(12, QStringLiteral("Exp. Date")) + " " +
           R(10, QStringLiteral("MRP Rate")) + " " + R(8, QStringLiteral("Qty")) + " " + R(8, QStringLiteral("Scm")) + " " +
           R(12, QStringLiteral("Rate")) + " " + R(15, QStringLiteral("Amount"));
}

// A name of up to 40 characters gives one line. Continuation lines carry no SI: they rely on the
// condensed mode left on by the item line or, after a page turn, by the brought-forward line.
QStringList ItemLines8X6(const BillLine& l)
{
    QStringList lines{SI + " " + L(3, QString::number(l.srNo)) + " " + L(40, l.prdName.left(40)) + " " +
                      L(5, l.unitSName.left(5)) + " " + L(10, l.batch.left(10)) + " " + L(12, l.expiry.left(12)) + " " +
                      R(10, N(l.mrpRate)) + " " + R(8, N(l.qty)) + " " + R(8, N(l.qty1)) + " " + R(12, N(l.rate)) + " " +
                      R(15, N(l.amount))};
    const QString rest = l.prdName.mid(40);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 38))
            lines << B(7) + L(38, piece);
    return lines;
}

// Writes six lines, which InvFoot counts among its 14, so a line added here has to be added to the
// fixed lines too.
void WordsAndSignature(PharmaBill& b)
{
    const lib::AppState& s = App::state();
    const QStringList words = WordLines(b.NetWords(), {45, 76});
    b.Out("  Amount Chargable (In Words) : " + L(47, words[0]));
    b.Out(B(2) + LeftFill(76, words[1]));
    b.Out(DC2 + B(2) + SI + "LST No. : " + s.strCompSSTNo + " ,  SST No. : " + s.strCompCSTNo);
    b.Out(DC2 + B(2) + SI + L(45, "Drug License No. : " + s.strCompExRegNo) + DC2 + B(2) + R(50, s.strCompName + B(2)));
    b.Out(DC2 + B(2) + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + " " + R(32, QStringLiteral("Authorised Signatory  ")));
    b.Out(Rule('-', 80));
}

// The 14 blanks stand for the Rate column and the blank on either side of it (1 + 12 + 1), which
// brings the amount under Amount.
QString CarriedLine(const char* label, const RunningTotals& t)
{
    return SI + R(87, QString::fromLatin1(label)) + R(8, N(t.qty)) + " " + R(8, N(t.free)) + B(14) + R(15, N(t.amount));
}

QString Carried134(const char* label, double qty, double free, double amount)
{
    return SI + R(92, QString::fromLatin1(label)) + R(6, N(qty)) + " " + R(6, N(free)) + B(17) + R(10, N(amount));
}

// Each range starts where the one before ends: 129, then 129 + 132 = 261, then 261 + 131 = 392.
// The last asks for 132 characters, gets the 51 that are left, and L pads them.
QStringList Declaration132()
{
    const QString decl = DeclarationText();
    QStringList lines;
    for (const auto& [from, count] : {std::pair{0, 129}, {129, 132}, {261, 131}, {392, 132}})
        lines << SI + B(2) + L(132, decl.mid(from, count));
    return lines;
}

// Gives four lines with or without an address row, so the height of a heading does not depend on
// the party.
QStringList CompanyBesideParty(const PharmaBill& b)
{
    const lib::AppState& s = App::state();
    const BillParty& p = b.Party();
    const auto beside = [&p](const QString& value) { return p.hasDet ? B(2) + L(45, value) : QString(); };
    QStringList lines{" " + L(32, s.strCompCity + " - " + s.strCompPin) + beside(p.add2),
                      " " + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2) + beside(p.city)};
    if (p.hasDet)
        lines << " " + SI + L(58, s.strCompCSTNo + " " + s.strCompSSTNo) + " " +
                     L(75, "B.S.T. No.: " + p.bstNo + "  C.S.T. No.: " + p.cstNo) + " ";
    else
        lines << " " + SI + L(58, s.strCompSSTNo + " " + s.strCompCSTNo);
    // DC2 ends the condensed mode of the line before. The 30 blanks keep DEL/TRP. in its column
    // when the party has no address row.
    lines << DC2 + " " + SI + L(58, "DL No.: " + s.strCompExRegNo) + " " + (p.hasDet ? L(30, "DL No.: " + p.exRegNo) : B(30)) +
                 L(30, "DEL/TRP.: " + b.SpText("DispThrough"));
    return lines;
}

QStringList WordsAndCourt(const PharmaBill& b)
{
    const lib::AppState& s = App::state();
    const QStringList words = WordLines(b.NetWords(), {45, 76});
    return {"  Amount Chargable (In Words) : " + L(47, words[0]), B(2) + LeftFill(76, words[1]),
            B(2) + SI + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + B(2) + DC2 + R(50, s.strCompName + B(2)),
            Rule('-', 80)};
}

namespace {

class PhBill8X6 {
public:
    explicit PhBill8X6(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("Bill8X6.txt"), {93, 210}))
            return false;
        // 27 is the 13 lines of InvHead plus the 14 of InvFoot. PageEnd writes 14 lines as well,
        // so both kinds of page leave the same item area: 36 - 27 = 9 lines, less the margins.
        return b_.PrintInvoice({27, [this] { InvHead(); }, ItemLines8X6, [this] { PageEnd(); },
                                [this] { return CarriedLine(" B/F ", b_.Totals()); }, [this] { InvFoot(); }});
    }

private:
    void InvHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& party = b_.Party();
        b_.Out(InvoiceTitle(party));
        b_.Out(Rule('-', 80));
        b_.Out(SO + SI + B(2) + s.strCompName);
        // 2 + 18 + 2 + 18 makes 40 columns, the right half of the page beside a left half of 2 +
        // 38.
        const auto field = [](const char* label, const QString& value) {
            return B(2) + L(18, QString::fromLatin1(label)) + ": " + L(18, value);
        };
        // A date is printed only when its document number is filled in, whatever the date column
        // holds.
        const auto dated = [this](const char* no, const char* date) {
            return b_.SpText(no).trimmed().isEmpty() ? QString() : D(b_.Sp(date));
        };
        b_.Out(DC2 + B(2) + L(38, s.strCompAdd1) + field("DocNo", b_.DocNoText()));
        b_.Out(B(2) + L(38, s.strCompAdd2) + field("Dated", D(b_.Sp("DocDate"))));
        b_.Out(B(2) + L(38, s.strCompCity + " - " + s.strCompPin) +
               field("Delivery Note", b_.SpText("DcNo") + " " + dated("DcNo", "DcDate")));
        b_.Out(B(2) + L(38, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2) + field("Buyer's Order No", b_.SpText("PONo")));
        b_.Out(Rule('-', 40) + field("Dated", dated("PONo", "PODate")));
        b_.Out(B(2) + L(38, " M/s. " + party.name) + field("Dispatch Doc No", b_.SpText("DispDocNo")));
        const QString dispDated = field("Dated", dated("DispDocNo", "DispDocDate"));
        b_.Out(party.hasDet ? B(2) + L(38, " " + party.city + " - " + party.pin) + dispDated : B(40) + dispDated);
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(ItemHeader8X6());
        b_.Out(DC2 + Rule('-', 80));
    }

    void PageEnd()
    {
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(CarriedLine(" C/F ", b_.Totals()));
        b_.Out(DC2 + Rule('-', 80));
        // Ten blank lines and the four others make up the 14 lines of the footer this block
        // replaces.
        for (int i = 0; i < 10; ++i)
            b_.Out();
        // The closing DC2 lets the next page's heading start in normal width.
        b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
    }

    void InvFoot()
    {
        b_.Out(DC2 + Rule('-', 80));
        // 77 + 10 columns lead up to Qty and "Gross : " fills the 14 before the amount, so the
        // totals stand where CarriedLine puts them.
        b_.Out(SI + L(77, "  " + DeclarationSlice(0)) + R(10, QStringLiteral("  Total : ")) + R(8, N(b_.Totals().qty)) + " " +
               R(8, N(b_.Totals().free)) + R(14, QStringLiteral("Gross : ")) + R(15, N(b_.Totals().amount)));
        const std::pair<QString, double> charges[] = {
            {QStringLiteral("  Discount "), b_.SpNum("DiscVal")},   {TaxLabel(b_.SpText("STaxType")), b_.SpNum("STaxVal")},
            {QStringLiteral("  Add Other "), b_.SpNum("AddOthVal")}, {QStringLiteral("  Less Other"), b_.SpNum("LessOthVal")},
            {QStringLiteral("  Net Amount"), b_.Net()},
        };
        // Slice 0 is on the totals line above, and the five charges take slices 1 to 5, which
        // complete the declaration. One more charge would make the footer a line too long.
        int slice = 1;
        // 2 + 80 + 1 condensed columns come before each label, the same 83 that the round-off line
        // leaves blank.
        for (const auto& [label, value] : charges)
            b_.Out(SI + B(2) + L(80, DeclarationSlice(slice++)) + " " + DC2 + L(13, label) + R(17, N(value)));
        // The round-off under the charges, in place of the rule.
        b_.Out(b_.RoundOffOr(SI + B(83) + DC2, L(13, QStringLiteral("  Round Off")), 17, DC2 + Rule('-', 80)));
        WordsAndSignature(b_);
    }

    PharmaBill b_;
};

} // namespace

bool PrintPhBill8X6(const BillToPrint& bill)
{
    return PhBill8X6(bill).Print();
}

} // namespace printing::pharma
