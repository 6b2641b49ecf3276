// The Vornakel tax invoice (code "7", page file Vornakel.txt): 36-line pages of 11 heading lines,
// the item lines and a 12-line footer (or, on a page followed by another, the carried-forward
// block and the page number); every bottom-margin line holds [DC2].

#include "printing/pharma/Vornakel.h"

#include "lib/AppState.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// The footer's tax label by SP.STaxType.
QString VornakelTaxLabel(const QString& sTaxType)
{
    const QString t = sTaxType.trimmed();
    if (t == QLatin1String("1"))
        return QStringLiteral("Total VAT ");
    if (t == QLatin1String("2"))
        return QStringLiteral("LST ");
    if (t == QLatin1String("3"))
        return QStringLiteral("CST ");
    if (t == QLatin1String("4"))
        return QStringLiteral("RST ");
    return QStringLiteral("VAT ");
}

QString VornakelColumns()
{
    return SI + " " + L(5, QStringLiteral("Sr No")) + " " + L(6, QStringLiteral("MFR BY")) + " " +
           L(40, QStringLiteral("Medicine Name")) + " " + L(5, QStringLiteral("Unit")) + " " + L(12, QStringLiteral("Batch No")) +
           " " + L(9, QStringLiteral("Exp.Date")) + " " + R(9, QStringLiteral("MRP Rate")) + " " + R(6, QStringLiteral("Qty")) +
           " " + R(6, QStringLiteral("Free")) + " " + R(8, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("Tax")) + " " +
           R(10, QStringLiteral("Amount"));
}

// The item line in 134 condensed columns, then the rest of the name in pieces of 38 after 16
// blanks. The name keeps both hyphens when a part is empty.
QStringList VornakelItemLines(const BillLine& l)
{
    const QString name = PartsName(l, true);
    QStringList lines{SI + " " + R(5, QString::number(l.srNo) + " ") + " " + L(6, Maker(l, 6)) + " " + L(40, name) + " " +
                      L(5, l.unitSName.left(5)) + " " + L(12, l.batch.left(12)) + " " +
                      L(9, ExpiryAs(l.expiry, QStringLiteral("MMM/yyyy"))) + " " + R(9, N(l.mrpRate)) + " " + R(6, N(l.qty)) +
                      " " + R(6, N(l.qty1)) + " " + R(8, N(l.rate)) + " " + R(6, QString::number(l.exRate) + "%") + " " +
                      R(10, N(l.amount))};
    const QString rest = name.mid(40);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 38))
            lines << B(16) + L(38, piece);
    return lines;
}

QString VornakelCarried(const char* label, const RunningTotals& t)
{
    return Carried134(label, t.qty, t.free, t.amount);
}

class Vornakel {
public:
    explicit Vornakel(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("Vornakel.txt"), {93, 210}))
            return false;
        b_.pager().bottomMarginLine = DC2;
        return b_.PrintInvoice({23, [this] { InvHead(); }, VornakelItemLines, [this] { PageEnd(); },
                                [this] { return VornakelCarried(" B/F ", b_.Totals()); }, [this] { InvFoot(); }});
    }

private:
    void InvHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& party = b_.Party();
        const QDate date = b_.Sp("DocDate").toDate();
        b_.Out(Rule('-', 80));
        b_.Out(SO + SI + " " + L(45, s.strCompName) + L(12, QStringLiteral("TAX INVOICE")));
        b_.Out(DC2 + " " + L(32, s.strCompAdd1) + B(2) + L(24, "Inv. No:" + b_.DocNoText()) + " " +
               L(20, "Bill Date:" + D(b_.Sp("DocDate"))));
        const QString due = date.isValid() ? date.addDays(b_.Sp("DueDays").toInt()).toString(QStringLiteral("dd/MM/yyyy")) : QString();
        b_.Out(" " + L(32, s.strCompAdd2) + B(2) + L(27, "Name: " + party.name) + " " + L(17, "Due Dt:" + due));
        for (const QString& line : CompanyBesideParty(b_))
            b_.Out(line);
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(VornakelColumns());
        b_.Out(DC2 + Rule('-', 80));
    }

    void PageEnd()
    {
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(VornakelCarried(" C/F ", b_.Totals()));
        b_.Out(DC2 + Rule('-', 80));
        for (int i = 0; i < 8; ++i)
            b_.Out();
        b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
    }

    void InvFoot()
    {
        const RunningTotals& t = b_.Totals();
        // The line discounts (the retail rate in Disc2Val is none) and the bill's; the line
        // taxes, the footer tax and the free goods value.
        double disc = b_.SpNum("DiscVal");
        double tax = b_.SpNum("STaxVal") + b_.SpNum("TOTVal");
        for (const BillLine& l : b_.Lines()) {
            disc += l.disc1Val + l.disc3Val;
            tax += l.exPUnit;
        }
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(DC2 + " " + L(10, QStringLiteral("Discount")) + ": " + R(10, N(disc)) + B(2) +
               L(10, VornakelTaxLabel(b_.SpText("STaxType"))) + ": " + R(10, N(tax)) + " " + SI + R(10, QStringLiteral("  Item :  ")) +
               R(8, N(t.qty)) + " " + R(6, N(t.free)) + B(17) + R(10, N(t.amount)));
        b_.Out(DC2 + " " + L(12, QStringLiteral("Add Other : ")) + R(10, N(b_.SpNum("AddOthVal"))) + B(2) +
               L(12, QStringLiteral("Less Other: ")) + R(10, N(b_.SpNum("LessOthVal"))) + B(2) + L(12, QStringLiteral("Net Amount: ")) +
               R(10, N(b_.Net())));
        // The round-off under "Less Other", in place of the rule.
        b_.Out(b_.RoundOffOr(DC2 + B(25), L(12, QStringLiteral("Round Off : ")), 10, DC2 + Rule('-', 80)));
        for (const QStringList& block : {WordsAndCourt(b_), Declaration132()})
            for (const QString& line : block)
                b_.Out(line);
    }

    PharmaBill b_;
};

} // namespace

bool PrintVornakel(const BillToPrint& bill)
{
    return Vornakel(bill).Print();
}

} // namespace printing::pharma
