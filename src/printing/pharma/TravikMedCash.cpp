// The TravikMed cash memo (code "10", page file TravikMedCash.txt): 45 normal or 76 condensed
// columns, the patient and the prescribing doctor, one run of item lines without page turns, and
// the net under "Total: ".

#include "printing/pharma/SmallMemos.h"

#include "lib/AppState.h"
#include "printing/pharma/PharmaBill.h"

#include <cmath>

namespace printing::pharma {

namespace {

// Holds one bill for one pass over the memo. Print is the entry point, and the private methods
// write lines straight to b_, so the order of their calls is the order on paper.
class TravikMedCash {
public:
    explicit TravikMedCash(const BillToPrint& bill) : b_(bill) {}

    // Opens the page file before anything is written; when Open refuses, nothing goes out and the
    // caller gets false. Otherwise the result is that of Send.
    bool Print()
    {
        if (!b_.Open(QStringLiteral("TravikMedCash.txt"), {93, 210}))
            return false;
        InvHead();
        for (const BillLine& l : b_.Lines())
            ItemLines(l);
        InvFoot();
        return b_.Send();
    }

private:
    void CompHead()
    {
        const lib::AppState& s = App::state();
        for (int i = 0; i < b_.margins().top; ++i)
            b_.Out();
        b_.Out(SI + L(30, s.strCompCSTNo) + C(12, QStringLiteral("CASH-MEMO")) + R(30, s.strCompSSTNo));
        // The name takes 6/5 of a normal column per character, so a name of 20 characters counts
        // as 24 columns and is indented by (45 - 24) / 2 = 10.
        const int w = int(std::lround(s.strCompName.size() * 6.0 / 5.0));
        b_.Out(DC2 + B((45 - w) / 2) + SO + SI + s.strCompName + DC2);
        b_.Out(C(45, QStringLiteral("(Chemist & Drugist)")));
        b_.Out(SI + C(70, s.strCompAdd1 + " " + s.strCompAdd2));
        b_.Out(SI + C(70, s.strCompCity + "-" + s.strCompPin + ", " + ". Phone: " + s.strCompPhone + ", " + s.strCompPhone2));
        b_.Out(DC2 + Rule('-', 45));
    }

    void InvHead()
    {
        CompHead();
        b_.Out(SI + B(5) + L(50, "No.: " + b_.DocNoText()) + R(16, "Date: " + D(b_.Sp("DocDate"))));
        b_.Out(SI + B(5) + "Patient: " + b_.SpText("TPTName"));
        b_.Out(SI + B(5) + "Address: ");
        b_.Out(SI + B(5) + "Prescribed By: " + b_.SpText("VehNo"));
        b_.Out(DC2 + Rule('-', 45));
        b_.Out(SI + B(2) + L(8, QStringLiteral("Qty")) + B(2) + L(30, QStringLiteral("Particulars")) + " " + L(7, QStringLiteral("Mfg.")) +
               " " + L(9, QStringLiteral("Batch No")) + " " + L(6, QStringLiteral("Exp.Dt")) + " " + R(8, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 45));
    }

    void ItemLines(const BillLine& l)
    {
        const QString qty = QString::number(l.qty);
        // Batch, expiry and amount form the same 26 columns for both kinds of line. With the 50
        // columns before them they make the 76 of the heading.
        const QString tail = " " + L(9, l.batch.left(9)) + " " + L(6, ExpiryAs(l.expiry, QStringLiteral("MMM yy"))) + " " +
                             R(8, N(l.amount));
        // A line without a product keeps its quantity and amount. Blanks of 30 and 7 stand in for
        // name and maker, so the tail stays in its columns.
        if (!l.hasProduct) {
            b_.Out(SI + B(2) + R(8, (qty + l.unitSName).left(8)) + B(2) + B(30) + " " + B(7) + tail);
            return;
        }
        const QString name = PartsName(l, false, true);
        b_.Out(SI + B(2) + L(8, (qty + " " + l.unitSName).left(8)) + B(2) + L(30, name) + " " + L(7, Maker(l, 7)) + tail);
        // Empty for a name of up to 30 characters. A name of 50 leaves 20 for the lines below,
        // which carry no other column.
        const QString rest = name.mid(30);
        if (!rest.isEmpty())
            for (const QString& piece : WrapText(rest, 30))
                b_.Out(B(11) + L(30, piece));
    }

    void InvFoot()
    {
        const lib::AppState& s = App::state();
        b_.Out(DC2 + Rule('-', 45));
        // 68 + 8 columns put the net's right edge at column 76, under Amount. The figure comes
        // from the bill, not from a sum kept in ItemLines.
        b_.Out(SI + R(68, QStringLiteral("Total: ")) + R(8, N(b_.Net())));
        b_.Out(DC2 + Rule('-', 45));
        b_.Out(SI + B(5) + "Over Charges through," + R(45, QStringLiteral("Regd. Pharm's Signature")));
        b_.Out(SI + B(5) + "if any will be refunded." + "(Subject to " + s.strCompCity + " jurisdiction.)");
        for (int i = 0; i < b_.margins().bottom; ++i)
            b_.Out(DC2);
    }

    PharmaBill b_;
};

} // namespace

bool PrintTravikMedCash(const BillToPrint& bill)
{
    return TravikMedCash(bill).Print();
}

} // namespace printing::pharma
