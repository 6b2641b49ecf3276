// The counter-sale pharma bill (code "3", page file Cntr8X6.txt): the 8x6 frame with a centred
// company block, the doctor and patient of the bill, the tax rate where the 8x6 bill prints the
// free quantity, and a 12-line footer with the net beside the quantity total.

#include "printing/pharma/Cntr8X6Ph.h"

#include "lib/AppState.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// Passed to PrintInvoice as the item formatter, so it needs nothing from the bill object: the
// first string holds the columns, and a name too long for its column adds strings that hold only
// the rest of it.
QStringList CntrItemLines(const BillLine& l)
{
    // The widths and blanks before the quantity add up to 87, the same 87 that Carried and InvFoot
    // put before their quantity totals. Changing a width here means changing it in those two and
    // in the labels of InvHead as well.
    QStringList lines{SI + " " + L(3, QString::number(l.srNo)) + " " + L(40, l.prdName.left(40)) + " " +
                      L(5, l.unitSName.left(5)) + " " + L(10, l.batch.left(10)) + " " + L(12, l.expiry.left(12)) + " " +
                      R(10, N(l.mrpRate)) + " " + R(8, N(l.qty)) + " " + R(12, N(l.rate)) + " " +
                      R(8, N(l.exRate) + " %") + " " + R(15, N(l.amount))};
    // The name column runs from 5 to 45, and the continuation, 7 blanks and 38 characters, ends at
    // the same 45. A name of 100 characters leaves 60 to be wrapped; one of exactly 40 leaves
    // nothing and stays on one line.
    const QString rest = l.prdName.mid(40);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 38))
            lines << B(7) + L(38, piece);
    return lines;
}

class Cntr8X6Ph {
public:
    explicit Cntr8X6Ph(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("Cntr8X6.txt"), {93, 210}))
            return false;
        // The 22 is the 10 lines of InvHead plus the 12 of InvFoot. PageEnd writes 12 as well, so
        // a page that turns is as long as the last one; a line added to any of them must be
        // balanced here.
        return b_.PrintInvoice({22, [this] { InvHead(); }, CntrItemLines, [this] { PageEnd(); },
                                [this] { return Carried(" B/F "); }, [this] { InvFoot(); }});
    }

private:
    QString Carried(const char* label) const
    {
        return SI + R(87, QString::fromLatin1(label)) + R(8, N(b_.Totals().qty)) + " " + DC2 + R(25, N(b_.Totals().amount));
    }

    void InvHead()
    {
        const lib::AppState& s = App::state();
        b_.Out(CentredCompanyName(s.strCompName));
        b_.Out(DC2 + C(78, s.strCompAdd1 + ", " + s.strCompAdd2));
        b_.Out(DC2 + C(78, s.strCompCity + "  Ph : " + s.strCompPhone + ", " + s.strCompPhone2));
        b_.Out(InvoiceTitle(b_.Party()));
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(DC2 + B(2) + L(50, "Dr. Name    : " + b_.SpText("VehNo")) + B(2) + L(25, "DocNo: " + b_.DocNoText()));
        b_.Out(DC2 + B(2) + L(50, "Patient Name: " + b_.SpText("TPTName")) + B(2) + L(25, "Dated: " + D(b_.Sp("DocDate"))));
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SI + QStringLiteral(" Sr  ") + L(40, QStringLiteral("Medicine Name")) + " " + L(5, QStringLiteral("Unit")) + " " +
               L(10, QStringLiteral("Batch No")) + " " + L(12, QStringLiteral("Exp. Date")) + " " +
               R(10, QStringLiteral("MRP Rate")) + " " + R(8, QStringLiteral("Qty")) + " " + R(12, QStringLiteral("Rate")) + " " +
               R(8, QStringLiteral("Tax Rate")) + " " + R(15, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 80));
    }

    void PageEnd()
    {
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(Carried(" C/F "));
        b_.Out(DC2 + Rule('-', 80));
        // Three lines above, these eight and the page number below make the 12 lines that InvFoot
        // takes.
        for (int i = 0; i < 8; ++i)
            b_.Out();
        b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
    }

    void InvFoot()
    {
        // The declaration is cut at fixed positions, 68, 202 and 336, not at words. A text of 400
        // characters gives pieces of 68, 134, 134 and 64; a short one still writes all four lines,
        // which keeps the footer's height.
        const QString decl = DeclarationText();
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SI + L(77, decl.left(68) + B(2)) + R(10, QStringLiteral("  Total : ")) + R(8, N(b_.Totals().qty)) + " " + DC2 +
               R(22, N(b_.Net())));
        b_.Out(SI + B(2) + L(135, decl.mid(68, 134)));
        b_.Out(SI + B(2) + L(135, decl.mid(202, 134)));
        b_.Out(SI + B(2) + L(135, decl.mid(336)));
        b_.Out(DC2 + Rule('-', 80));
        WordsAndSignature(b_);
    }

    PharmaBill b_;
};

} // namespace

bool PrintCntr8X6Ph(const BillToPrint& bill)
{
    return Cntr8X6Ph(bill).Print();
}

} // namespace printing::pharma
