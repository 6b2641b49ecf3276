/*
 * Prints the same kinds of document as the 6x6 layout on an 80-column page, with the item lines in
 * normal width and a unit column. The entry functions refuse types without a layout and pass a
 * file name to RunBillText, which calls back with pager and rows. Print sets the line budget and
 * page hooks, and the heading chosen by type fills in the party and title that later pages reuse.
 * Rows add to the running sums, which the page hooks print as carried amounts and the footer turns
 * into the net.
 */
#include "printing/sales/Print8X6.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace print8x6 {

using namespace billtext;

// Lines of a page outside the item area besides the margins, by document type.
int FixedCount(int docId)
{
    // Types 7 and 11 have 8 heading and 11 footer lines, 19 together. Types 77 and 9 have the 8
    // lines of DocHeading8X6 and 7 of DocFoot, 15 together. Type 10 has 6 and 8, which makes 14.
    // PageEnd and PageStart must keep to the same lengths.
    switch (docId) {
    case 7:
    case 11: return 19;
    case 77:
    case 9: return 15;
    case 10:
    case 171: return 14;
    default: return -1;
    }
}

// The carried- or brought-forward sums, and the footer's total line, in the same columns.
QString SumLine(const QString& label, double qty, double amount)
{
    // The widths repeat the item line: its quantity ends at column 47 (1+3+1+35+1+6), as 40+7 does
    // here, and its amount ends at column 77, as 47+18+12 does. A changed item column needs a
    // change here too.
    return R(40, label) + R(7, N(qty)) + B(18) + R(12, N(amount));
}

class Bill8X6 {
public:
    explicit Bill8X6(BillPrint& p) : p_(p), pager_(p.pager), doc_(p.doc)
    {
        const lib::AppState& s = App::state();
        nameLine_ = WideName(s.strCompName, 78);
        cityLine_ = kDC2 + C(78, s.strCompCity + QStringLiteral("  Ph : ") + s.strCompPhone + QStringLiteral(", ") +
                                     s.strCompPhone2);
    }

    void Print()
    {
        const int docId = doc_.docId;
        const Margins& m = pager_.margins();
        pager_.SetFixedLines(m.top + m.bottom + FixedCount(docId));
        const bool neverTurns = docId == 171;
        const int itemArea = pager_.ItemArea();
        if (neverTurns)
            pager_.SetFixedLines(pager_.PageLength());
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] { PageStart(); };
        totals_.disc = doc_.discVal;
        // The heading also writes the top margin and sets party_ and title_. It has to run before
        // WriteRows, because a page turn there makes PageStart print both again.
        if (docId == 7)
            SalesHead();
        else if (docId == 10 || docId == 171)
            ChallanHead();
        else
            DocHead();
        // Further name pieces are indented by 5, the blank, three serial digits and blank of the
        // first line, so they stand under the name.
        WriteRows(
            pager_, p_.rows, 35, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                return B(1) + R(3, QString::number(sr)) + B(1) + L(35, name) + B(1) + R(6, N(r.qty)) + B(1) + L(5, r.unit) +
                       B(1) + R(10, N(r.rate)) + B(1) + R(12, N(r.amount));
            },
            [](const QString& piece) { return B(5) + L(35, piece); });
        // For 171 the pager's own item area was given up to stop page turns, so the blanks are
        // worked out from the area saved before that.
        if (neverTurns)
            p_.job.Blank(itemArea - pager_.ItemLines());
        else
            pager_.FillItemArea();
        net_ = BillNetOf(doc_, totals_.amount);
        words_ = WordsOnly(net_);
        if (docId == 7 || docId == 11)
            SalesFoot();
        else
            DocFoot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }
    QString Date() const { return D(doc_.date); }

    QString BillLine() const
    {
        // Condensed print is left on at the end; CustomerLine, which follows wherever this line is
        // printed, opens with DC2 to end it. Without a DC number the date stays empty, as an order
        // date does without an order number.
        return QStringLiteral(" Bill No.: ") + L(15, doc_.BillNo()) + QStringLiteral(" Date: ") + Date() + B(3) + kSI +
               QStringLiteral("DC No   : ") + L(15, doc_.dcNo) + QStringLiteral(" Date: ") +
               (doc_.dcNo.isEmpty() ? QString() : D(doc_.dcDate));
    }
    QString CustomerLine() const
    {
        return kDC2 + QStringLiteral(" Customer: ") + L(35, party_.left(35)) + kSI + QStringLiteral("Order No: ") +
               L(15, doc_.poNo) + QStringLiteral(" Date: ") + (doc_.poNo.isEmpty() ? QString() : D(doc_.poDate)) + kDC2;
    }

    void SalesHead()
    {
        pager_.TopMargin();
        party_ = ActName(doc_.cntId);
        title_ = DocTitle(doc_);
        Fixed(C(78, title_));
        Fixed(nameLine_);
        Fixed(cityLine_);
        Fixed(BillLine());
        Fixed(CustomerLine());
        Fixed(Rule());
        Fixed(ColumnHeading8X6(QStringLiteral("UNIT")));
        Fixed(kDC2 + Rule());
    }

    // A sales return, quotation or goods received note.
    void DocHead()
    {
        pager_.TopMargin();
        party_ = ActName(doc_.act1Id);
        title_ = DocTitle(doc_);
        for (const QString& line : DocHeading8X6(doc_, title_, party_))
            Fixed(line);
    }

    // The 16 characters of DELIVERY CHALLAN take 32 columns in double width, so 23 blanks centre
    // them in 78 columns: 23+32+23.
    QString ChallanTitleLine() const { return B(23) + kSO + title_ + kDC2; }

    void ChallanHead()
    {
        pager_.TopMargin();
        party_ = ActName(doc_.act1Id);
        title_ = DocTitle(doc_);
        Fixed(kDC2 + QStringLiteral("  Bill No.       : ") + L(20, doc_.BillNo()) + B(20) + QStringLiteral("Date: ") + Date());
        Fixed(QStringLiteral("  Customer/Party : ") + party_);
        Fixed(ChallanTitleLine());
        Fixed(Rule());
        Fixed(ColumnHeading8X6(QStringLiteral("UNIT")));
        Fixed(kDC2 + Rule());
    }

    // The block that closes a full page, as long as the footer it stands for.
    void PageEnd()
    {
        Fixed(kDC2 + Rule());
        Fixed(SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule());
        const QString pageNo = QStringLiteral("Page No ") + QString::number(pager_.Page());
        const int docId = doc_.docId;
        // The page number goes where the matching footer has it. For types 7 and 11 that is the
        // fourth line, with 7 blanks after it to make 11; for the others it is the last line, so
        // the blanks come first and the block is 8 lines for type 10 and 7 for types 77 and 9.
        if (docId == 7 || docId == 11) {
            Fixed(R(78, pageNo));
            p_.job.Blank(7);
            return;
        }
        p_.job.Blank(docId == 10 ? 4 : 3);
        Fixed(kSI + B(45) + R(57, pageNo) + kDC2);
    }

    // The next page's heading and the brought-forward sums.
    void PageStart()
    {
        const int docId = doc_.docId;
        if (docId == 10) {
            Fixed(QStringLiteral("  Doc No.        : ") + L(20, doc_.BillNo()) + B(20) + QStringLiteral("Date: ") + Date());
            Fixed(QStringLiteral("  Customer/Party : ") + party_);
            Fixed(ChallanTitleLine());
        } else {
            Fixed(kDC2 + C(78, title_));
            Fixed(nameLine_);
            Fixed(cityLine_);
            // Both branches write two lines, so the heading stays at 8 whether or not the DC and
            // order details are repeated.
            if (docId == 7) {
                Fixed(BillLine());
                Fixed(CustomerLine());
            } else {
                Fixed(QStringLiteral("  Doc No.  : ") + L(20, doc_.BillNo()) + B(20) + QStringLiteral("Date: ") + Date());
                Fixed(QStringLiteral("  Customer : ") + party_);
            }
        }
        Fixed(Rule());
        Fixed(ColumnHeading8X6(docId == 7 ? QStringLiteral("Unit") : QStringLiteral("UNIT")));
        Fixed(kDC2 + Rule());
        // Written as an item and not as a fixed line, since FixedCount leaves it out; later pages
        // have one line less for rows.
        pager_.Item(SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
    }

    QString TotalLine() const
    {
        const QString label = (totals_.disc > 0 ? QStringLiteral("Discount: ") + N(totals_.disc) + QLatin1Char(' ') : QString()) +
                              QStringLiteral(" Total: ");
        return SumLine(label, totals_.qty, net_);
    }
    // The last page is numbered only when an earlier page was turned, so a document of one page
    // carries no number.
    QString PageNoAfter(int width) const
    {
        return pager_.Page() > 1 ? R(width, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString();
    }

    void SalesFoot()
    {
        const lib::AppState& s = App::state();
        const bool bill = doc_.docId == 7;
        Fixed(kDC2 + Rule());
        Fixed(TotalLine());
        Fixed(Rule());
        Fixed(QStringLiteral("  Amount In Words : ") + PageNoAfter(57));
        Fixed(kDC2 + QStringLiteral("  ") + kSI + WordsPart1(words_, 100));
        Fixed(kDC2 + QStringLiteral("  ") + kSI + WordsPart2(words_, 100));
        // Each 40-character field includes its label: "Destination : " takes 14 and leaves 26 for
        // the place, and "Dispatch Through : " takes 19 and leaves 21. A return prints an empty
        // line instead, to keep the footer at 11 lines.
        Fixed(bill ? QStringLiteral("  ") + kSI + L(40, QStringLiteral("Destination : ") + doc_.destination) + QStringLiteral("  ") +
                         L(40, QStringLiteral("Dispatch Through : ") + doc_.dispThrough) + QStringLiteral("  Payment Terms: ") +
                         QString::number(doc_.dueDays) + QStringLiteral(" Days")
                   : QString());
        Fixed(bill && doc_.freightVal > 0 && doc_.freightType == QLatin1String("1")
                  ? kDC2 + QStringLiteral("  ") + kSI + QStringLiteral("Freight : ") + R(10, N(doc_.freightVal))
                  : QString());
        Fixed(kDC2 + QStringLiteral("  ") + kSI + L(40, s.strCompSSTNo));
        Fixed(kDC2 + QStringLiteral("  ") + kSI + L(40, s.strCompCSTNo) + kDC2 + QLatin1Char(' ') +
              R(40, QStringLiteral("For ") + s.strCompName));
        Fixed(kDC2 + Rule());
    }

    // The footer of a quotation, goods received note or challan.
    void DocFoot()
    {
        Fixed(kDC2 + Rule());
        Fixed(TotalLine());
        Fixed(Rule());
        Fixed(QStringLiteral("  ") + kSI + WordsPart1(words_, 100));
        Fixed(QStringLiteral("  ") + kSI + WordsPart2(words_, 100));
        // Only type 10 has this line, which makes its footer 8 lines against 7 for types 77 and 9.
        if (doc_.docId == 10)
            Fixed(QStringLiteral("  ") + kSI + L(48, QStringLiteral("Destination : ") + doc_.destination) + QStringLiteral("  ") +
                  L(48, QStringLiteral("Dispatch Through : ") + doc_.dispThrough));
        Fixed(kDC2 + Rule());
        Fixed(kSI + CreditText() + PageNoAfter(57) + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    Totals totals_;
    QString nameLine_, cityLine_, title_, party_, words_;
    double net_ = 0;
};

} // namespace print8x6

bool PrintBill8X6As(int docId, std::int32_t spId, const QString& fileName)
{
    // FixedCount doubles as the list of printable types, so a refused type ends here before any
    // margin or row is read. The layout itself goes by the type in the SP row, which must be the
    // docId passed in.
    if (print8x6::FixedCount(docId) < 0) {
        ui::MsgBox(billtext::NotPrintedHere(), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    return billtext::RunBillText(docId, spId, fileName, [](billtext::BillPrint& p) { print8x6::Bill8X6(p).Print(); });
}

bool PrintBill8X6(int docId, std::int32_t spId)
{
    return PrintBill8X6As(docId, spId, QStringLiteral("Bill8X6.txt"));
}

} // namespace printing
